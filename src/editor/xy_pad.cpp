// The XY pad's geometry, drawing and mouse handling.
#include "editor/xy_pad.h"

#include <cmath>

namespace tz58
{

double XYPad::levelToPosition(Long level, int usable)
{
    // Computed in float: level 128 with usable 3300 gives 128 x 3300 / 255, about 1656.5.
    return double(float(level) * float(usable) / 255.0F);
}

Long XYPad::positionToLevel(double position, int usable)
{
    // A pad with no usable width gives level 0 instead of dividing by zero.
    if (usable <= 0)
        return 0;
    // Rounds down, then clamps: position 1650 of 3300 gives 127.5, so 127; 3400 gives about 262.7,
    // so 255; negative positions give 0.
    const double level = std::floor(position * 255.0 / usable);
    if (level >= 255.0)
        return 255;
    if (level < 0.0)
        return 0;
    return Long(level);
}

PadDrawing XYPad::fun_画坐标(Long x, Long y, int w, int h, float px, float py)
{
    PadDrawing d;
    PadShape text;
    text.kind = PadShape::Kind::Text;
    // The text takes the colour from before this drawing's change to red, so the first drawing's
    // text is in FirstTextColour.
    text.colour = drawingColour_;
    text.text = QStringLiteral("X=%1  Y=%2").arg(x).arg(y);
    d.shapes.push_back(text);

    const QPointF centre(w / 2.0, h / 2.0);
    // Fields in order: kind, at, to, radius, line width, colour, text; the centre circle has
    // radius 50 and width 5.
    d.shapes.push_back({PadShape::Kind::Circle, centre, {}, 50, 5, Blue, {}});
    d.shapes.push_back({PadShape::Kind::Line, QPointF(0, h / 2.0), QPointF(w, h / 2.0), 0, 1, Blue, {}});
    d.shapes.push_back({PadShape::Kind::Line, QPointF(w / 2.0, 0), QPointF(w / 2.0, h), 0, 1, Blue, {}});
    d.shapes.push_back({PadShape::Kind::Circle, QPointF(px, py), {}, 100, 2, Red, {}});

    // The drawing colour stays red, so every later text is red.
    drawingColour_ = Red;
    last_ = d;
    return d;
}

void XYPad::findChannels(const FaderBoxTexts &boxes)
{
    xChannel_ = findLabelledChannel(boxes, QLatin1Char('x'), QLatin1Char('X'));
    yChannel_ = findLabelledChannel(boxes, QLatin1Char('y'), QLatin1Char('Y'));
}

std::optional<PadDrawing> XYPad::fun_xy选择(const FaderBoxTexts &boxes)
{
    findChannels(boxes);
    // A channel number of 0 counts as not found, and with either one missing there is nothing to
    // draw.
    if (xChannel_ == 0 || yChannel_ == 0)
        return std::nullopt;
    const int w = usableSize();
    const Long x = valueBoxNumber(boxes.valueText(xChannel_));
    const Long y = valueBoxNumber(boxes.valueText(yChannel_));
    const auto px = float(levelToPosition(x, w));
    const auto py = float(levelToPosition(y, w));
    PadDrawing d = fun_画坐标(x, y, w, w, px, py);
    // The marker is drawn a second time, as the editor always did.
    d.shapes.push_back({PadShape::Kind::Circle, QPointF(px, py), {}, 100, 2, Red, {}});
    last_ = d;
    return d;
}

PadMoveResult XYPad::mouseMove(double x, double y, const FaderBoxTexts &boxes)
{
    PadMoveResult result;
    result.drawing = fun_xy选择(boxes);
    // Without a press, the result keeps the drawing at the stored levels and has no writes.
    if (pressed_ == 0 || xChannel_ == 0 || yChannel_ == 0)
        return result;
    const int w = usableSize();
    const Long levelX = positionToLevel(x, w);
    const Long levelY = positionToLevel(y, w);
    // The marker sits at the raw pointer position, while the text shows the clamped levels.
    result.drawing = fun_画坐标(levelX, levelY, w, w, float(x), float(y));
    result.writes = {{int(xChannel_), QString::number(levelX)}, {int(yChannel_), QString::number(levelY)}};
    return result;
}

std::optional<PadDrawing> XYPad::doubleClick(const FaderBoxTexts &boxes)
{
    if (size_ != ExpandedSize) {
        size_ = ExpandedSize;
        return fun_xy选择(boxes);
    }
    size_ = CollapsedSize;
    // Collapsing leaves last_ as it is, so the widget keeps painting the previous drawing.
    xChannel_ = 0;
    yChannel_ = 0;
    return std::nullopt;
}

} // namespace tz58
