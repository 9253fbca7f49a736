// Knob placement and dragging of the fader tracks.
#include "editor/fader_knobs.h"

#include <cmath>

namespace tz58
{

FaderKnobs::FaderKnobs(float trackHeight) : height_(trackHeight) {}

void FaderKnobs::Fun_DrawKnob(int i, float y)
{
    if (valid(i))
        KnobTop[std::size_t(i)] = y;
}

void FaderKnobs::Fun_SetKnobValue(int i, double level)
{
    if (level < 0 || level > FaderGeometry::MaxLevel)
        return;
    const double r = (double(height_) - FaderGeometry::KnobHeight) / FaderGeometry::MaxLevel;
    Fun_DrawKnob(i, float(r * (FaderGeometry::MaxLevel - level)));
}

int FaderKnobs::Fun_KnobValue(int i) const
{
    // The same scale as Fun_SetKnobValue, in double precision, and a small allowance for the
    // single-precision knob top: a knob placed for a level reads back as that level, so grabbing
    // a knob without moving it never changes the level.
    const double r = (double(height_) - FaderGeometry::KnobHeight) / FaderGeometry::MaxLevel;
    const double a = double(knobTop(i)) / r;
    if (a > FaderGeometry::MaxLevel)
        return 0;
    return int(std::floor(FaderGeometry::MaxLevel - a + 1e-3));
}

FaderKnobs::Press FaderKnobs::Fun_KnobPress(int i, Qt::MouseButton button, float y)
{
    if (!valid(i))
        return Press::None;
    if (button == Qt::RightButton)
        return Press::PasteValue;
    if (button != Qt::LeftButton)
        return Press::None;
    const float top = KnobTop[std::size_t(i)];
    DragFader = i;
    if (top < y && y < top + FaderGeometry::KnobHeight) {
        GrabY = y;
        GrabKnobTop = top;
        return Press::Grabbed;
    }
    dragTo(i, y - FaderGeometry::EndMargin);
    return Press::Moved;
}

bool FaderKnobs::Fun_KnobDrag(int i, float y)
{
    if (DragFader <= 0 || !valid(i))
        return false;
    dragTo(i, y);
    return true;
}

void FaderKnobs::Fun_KnobRelease(int)
{
    DragFader = 0;
}

void FaderKnobs::dragTo(int i, float y)
{
    if (y < 0) {
        Fun_DrawKnob(i, 0);
        return;
    }
    if (y > height_ - FaderGeometry::EndMargin) {
        Fun_DrawKnob(i, bottom());
        return;
    }
    const float t = GrabKnobTop + y - GrabY;
    if (t >= 0 && t <= bottom())
        Fun_DrawKnob(i, t);
}

} // namespace tz58
