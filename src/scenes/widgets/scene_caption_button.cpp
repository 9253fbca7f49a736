// The scene button with its fitted caption.
#include "scenes/widgets/scene_caption_button.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <algorithm>

namespace tz58
{

QStringList fitCaption(const QString &caption, const QFont &font, const QSize &area)
{
    const QFontMetrics metrics(font);
    const int width = std::max(1, area.width());
    // room is how many lines fit in the height. The leading is added because the last line needs
    // none below it. For example, height 40, lineSpacing 16 and leading 1 give (40 + 1) / 16 = 2
    // lines, and never fewer than one.
    const int room = std::max(1, (area.height() + metrics.leading()) / std::max(1, metrics.lineSpacing()));
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // When the line about to be laid out is the last that fits, it takes all the remaining
        // caption, elided with "…" only if wider than the area. Layout then stops, so no text is
        // left out without the ellipsis.
        if (lines.size() + 1 == room) {
            lines << metrics.elidedText(caption.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << caption.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

SceneCaptionButton::SceneCaptionButton(const QString &caption, QWidget *parent) : QPushButton(parent)
{
    setCaption(caption);
}

void SceneCaptionButton::setCaption(const QString &caption)
{
    setText(caption);
    setToolTip(caption);
}

QStringList SceneCaptionButton::shownLines() const
{
    return fitCaption(text(), font(), textArea().size());
}

QRect SceneCaptionButton::textArea() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

// The bevel is drawn with its text cleared, so QPushButton's single line does not show under the
// fitted lines. text() still holds the whole caption that shownLines() works from.
void SceneCaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    const QRect area = textArea();
    painter.drawText(area, Qt::AlignCenter, shownLines().join(QLatin1Char('\n')));
}

} // namespace tz58
