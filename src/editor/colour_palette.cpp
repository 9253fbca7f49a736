// The colour palette's swatches and their writes.
#include "editor/colour_palette.h"

namespace tz58
{

namespace
{
// These are the left edges of the four columns and the top edges of the four rows, in twips.
// Columns lie 600 apart and rows 360 apart, so the 495×255 swatches leave gaps of 105 both ways.
constexpr int ColumnLeft[] = {120, 720, 1320, 1920};
constexpr int RowTop[] = {120, 480, 840, 1200};

// Swatch index, colour, column and row (1-based); the cell of column 4, row 4 stays empty.
struct SwatchSpec {
    int index;
    RgbColour colour;
    int column;
    int row;
};
// The specs are listed row by row, not by index; makeSwatches puts each one at its `index`. The 15
// entries cover 0..14 once each.
constexpr SwatchSpec SwatchSpecs[] = {
    {0, {0, 0, 0}, 1, 1},        {1, {255, 0, 0}, 2, 1},  {11, {0, 0, 255}, 3, 1},  {7, {0, 255, 0}, 4, 1},
    {10, {255, 255, 255}, 1, 2}, {2, {80, 0, 0}, 2, 2},   {13, {0, 0, 80}, 3, 2},   {14, {0, 80, 0}, 4, 2},
    {8, {0, 255, 255}, 1, 3},    {6, {255, 48, 0}, 2, 3}, {12, {0, 48, 255}, 3, 3}, {9, {0, 255, 48}, 4, 3},
    {3, {255, 0, 255}, 1, 4},    {4, {255, 0, 48}, 2, 4}, {5, {255, 255, 0}, 3, 4},
};

std::array<Swatch, ColourPalette::SwatchCount> makeSwatches()
{
    std::array<Swatch, ColourPalette::SwatchCount> out{};
    for (const SwatchSpec &s : SwatchSpecs)
        out[std::size_t(s.index)] = {s.index, s.colour,
                                     QRect(ColumnLeft[s.column - 1], RowTop[s.row - 1],
                                           ColourPalette::SwatchWidth, ColourPalette::SwatchHeight)};
    return out;
}
} // namespace

const std::array<Swatch, ColourPalette::SwatchCount> &ColourPalette::swatches()
{
    // The array is built once, on the first call, and every later call returns the same one.
    static const std::array<Swatch, SwatchCount> all = makeSwatches();
    return all;
}

Swatch ColourPalette::swatch(int n)
{
    // Out of range, the result is a default Swatch: index 0, a default colour and an empty rect.
    if (n < 0 || n >= SwatchCount)
        return {};
    return swatches()[std::size_t(n)];
}

void ColourPalette::doubleClick()
{
    // Only the height is tested, since collapsed means 300 in both dimensions.
    if (height_ != CollapsedSize) {
        width_ = CollapsedSize;
        height_ = CollapsedSize;
    } else {
        width_ = ExpandedWidth;
        height_ = ExpandedHeight;
    }
}

ValueBoxWrites ColourPalette::applySwatch(int n, const FaderBoxTexts &boxes)
{
    if (n < 0 || n >= SwatchCount)
        return {};
    const int red = findLabelledChannel(boxes, QLatin1Char('r'), QLatin1Char('R'));
    const int green = findLabelledChannel(boxes, QLatin1Char('g'), QLatin1Char('G'));
    const int blue = findLabelledChannel(boxes, QLatin1Char('b'), QLatin1Char('B'));
    // A 0 counts as no channel carrying that label. One missing colour channel cancels all three
    // writes.
    if (red == 0 || green == 0 || blue == 0)
        return {};
    const RgbColour c = swatch(n).colour;
    // For example, swatch 6 writes "255", "48" and "0" into the red, green and blue boxes.
    return {
        {red, QString::number(c.red)}, {green, QString::number(c.green)}, {blue, QString::number(c.blue)}};
}

} // namespace tz58
