// ColourPaletteWidget: the palette frame Frame取色板 of the program editor with its 15 swatch
// labels Label1取色板 (0..14), each at its place in the colour it stands for. It takes its size
// from the ColourPalette logic and reports swatch clicks and double-clicks on the frame outside
// the swatches.
#pragma once

#include "editor/colour_palette.h"

#include <QFrame>
#include <array>

class QLabel;

namespace tz58
{

class ColourPaletteWidget : public QFrame
{
    Q_OBJECT
public:
    // `palette` must outlive the widget.
    explicit ColourPaletteWidget(const ColourPalette &palette, QWidget *parent = nullptr);

    // Takes the palette's size (collapsed or expanded).
    void syncSize();

signals:
    void swatchClicked(int n);
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ColourPalette &palette_;
    std::array<QLabel *, ColourPalette::SwatchCount> swatches_{};
};

} // namespace tz58
