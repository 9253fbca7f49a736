// SceneCaptionButton: a scene button of the scene window. Its caption, the scene number followed
// by the remark of the remark file, is often wider than the button: it is broken into as many
// lines as the button has room for, between words or inside a word that is too long, and the
// last line ends in "…" when the caption goes on. The number opens the first line, so it always
// stays in view; the whole caption is the button's tooltip.
#pragma once

#include <QPushButton>
#include <QStringList>

class QFont;

namespace tz58
{

// The lines `caption` is shown in within `area` in `font`: each no wider than the area, no more
// than fit its height (at least one), the last one elided when the caption does not fit.
QStringList fitCaption(const QString &caption, const QFont &font, const QSize &area);

class SceneCaptionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SceneCaptionButton(const QString &caption, QWidget *parent = nullptr);

    // Shows `caption` and makes it the tooltip.
    void setCaption(const QString &caption);
    // The lines the button draws now.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
};

} // namespace tz58
