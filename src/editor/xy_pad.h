// XYPad: the logic of the pad Framexy of the program editor, which sets the pan and tilt
// channels (labelled "x"/"X" and "y"/"Y") of the current fixture by dragging a point. It keeps
// the pad's size and pressed state, converts between pad positions (twips, y downwards) and
// levels, describes each drawing as shapes for the widget to paint, and hands back the
// value-box writes of a drag.
#pragma once

#include "editor/fader_box_texts.h"

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace tz58
{

// One element of a pad drawing, in twips.
struct PadShape {
    enum class Kind { Text, Line, Circle };
    Kind kind = Kind::Text;
    QPointF at;        // text origin (top left), line start or circle centre
    QPointF to;        // line end
    double radius = 0; // circle radius
    int lineWidth = 1;
    RgbColour colour;
    QString text;
    friend bool operator==(const PadShape &, const PadShape &) = default;
};

// A whole drawing: the pad is cleared to its back colour, then the shapes are drawn in order.
struct PadDrawing {
    std::vector<PadShape> shapes;
    friend bool operator==(const PadDrawing &, const PadDrawing &) = default;
};

// What a mouse move over the pad asks of the window: the drawing to show (none when the pad
// has no x and y channel), then the value-box writes, x first.
struct PadMoveResult {
    std::optional<PadDrawing> drawing;
    ValueBoxWrites writes;
};

class XYPad
{
public:
    // The pad and its frame Frame旋转xy are square: 300 twips collapsed, 3500 expanded.
    static constexpr int CollapsedSize = 300;
    static constexpr int ExpandedSize = 3500;
    // The part of the pad beyond width - 200 and height - 200 gives level 255.
    static constexpr int Margin = 200;
    static constexpr RgbColour BackColour{128, 255, 128};
    static constexpr RgbColour Blue{0, 0, 255};
    static constexpr RgbColour Red{255, 0, 0};
    // The pad's drawing colour before its first drawing.
    static constexpr RgbColour FirstTextColour{0, 0, 0};

    // Side of the pad and of its frame, in twips.
    int size() const { return size_; }
    bool expanded() const { return size_ == ExpandedSize; }
    // w and h of the geometry: the side less the margin (3300 expanded, 100 collapsed).
    int usableSize() const { return size_ - Margin; }

    Long XYPressed() const { return pressed_; }
    Long XChannel() const { return xChannel_; }
    Long YChannel() const { return yChannel_; }

    // Level 0..255 to position: level x usable / 255, in single precision.
    static double levelToPosition(Long level, int usable);
    // Position to level: the integer part of position x 255 / usable, kept within 0..255.
    static Long positionToLevel(double position, int usable);

    // fun_画坐标: the text "X=x  Y=y" at (0, 0) in the current drawing colour, the blue centre
    // circle and cross, and the red marker of radius 100 at (px, py).
    PadDrawing fun_画坐标(Long x, Long y, int w, int h, float px, float py);
    // fun_xy选择: looks up the x and y channels; when both exist, the drawing with the marker at
    // the levels their value boxes hold.
    std::optional<PadDrawing> fun_xy选择(const FaderBoxTexts &boxes);

    // Mouse press and release on the pad.
    void press() { pressed_ = 1; }
    void release() { pressed_ = 0; }
    // Mouse move to (x, y) in twips. Always redraws at the stored levels; while pressed and
    // with both channels found, draws the marker under the pointer and writes the two levels.
    PadMoveResult mouseMove(double x, double y, const FaderBoxTexts &boxes);
    // Double-click: expands a collapsed pad and draws it, or collapses an expanded one and
    // forgets the channels (the next move finds them again).
    std::optional<PadDrawing> doubleClick(const FaderBoxTexts &boxes);

    // The last drawing made, for repainting.
    const std::optional<PadDrawing> &lastDrawing() const { return last_; }

private:
    void findChannels(const FaderBoxTexts &boxes);

    int size_ = CollapsedSize;
    Long pressed_ = 0;
    Long xChannel_ = 0;
    Long yChannel_ = 0;
    RgbColour drawingColour_ = FirstTextColour;
    std::optional<PadDrawing> last_;
};

} // namespace tz58
