// The wheel notch rule.
#include "ui/wheel_notch.h"

namespace tz58
{

namespace
{
// One standard wheel notch in Qt's angleDelta units, which are eighths of a degree.
constexpr int NotchDelta = 120;
} // namespace

WheelNotch wheelNotch(int delta, bool keyOrButtonHeld)
{
    if (keyOrButtonHeld)
        return WheelNotch::None;
    if (delta == -NotchDelta)
        return WheelNotch::Down;
    if (delta == NotchDelta)
        return WheelNotch::Up;
    // A half-notch turn such as -60, or two notches at once (-240), gives None.
    return WheelNotch::None;
}

} // namespace tz58
