// ColourPalette: the logic of the palette frame Frame取色板 of the program editor: its size
// (collapsed or expanded by a double-click), the 15 swatches Label1取色板 (0..14) with their
// places and colours, and the writes of a swatch click into the red, green and blue channels
// (labelled "r"/"R", "g"/"G", "b"/"B") of the current fixture.
#pragma once

#include "editor/fader_box_texts.h"

#include <QRect>
#include <array>

namespace tz58
{

struct Swatch {
    int index = 0;    // n of Label1取色板 (n)
    RgbColour colour; // also the swatch's back colour
    QRect place;      // in twips within the frame
};

class ColourPalette
{
public:
    static constexpr int SwatchCount = 15;
    static constexpr int SwatchWidth = 495;
    static constexpr int SwatchHeight = 255;
    static constexpr int CollapsedSize = 300;
    static constexpr int ExpandedWidth = 2600;
    static constexpr int ExpandedHeight = 1700;

    // Swatch n (0..14).
    static Swatch swatch(int n);
    static const std::array<Swatch, SwatchCount> &swatches();

    // Size of the frame in twips; the editor's load leaves it collapsed, as it starts here.
    int width() const { return width_; }
    int height() const { return height_; }
    bool expanded() const { return height_ != CollapsedSize; }
    // Double-click on the frame outside the swatches: collapse when expanded, else expand.
    void doubleClick();

    // Swatch click: the red, green and blue levels of swatch n as writes into the value boxes of
    // the three colour channels, in that order; nothing unless all three channels are labelled.
    static ValueBoxWrites applySwatch(int n, const FaderBoxTexts &boxes);

private:
    int width_ = CollapsedSize;
    int height_ = CollapsedSize;
};

} // namespace tz58
