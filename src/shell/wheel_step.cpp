// The wheel step rule.
#include "shell/wheel_step.h"

namespace tz58
{

namespace
{
// One notch in angle-delta units. A delta of 60 or 240 matches neither ±120 and gives no notch.
constexpr int NotchDelta = 120;
constexpr int ValueMin = 0;
constexpr int ValueMax = 255;
constexpr int DurationMin = 1;
constexpr int DurationMax = 250;
// The WheelTarget of the duration box (the editor's WheelTargetDuration); 1..20 are value boxes.
constexpr int DurationTarget = 100;
} // namespace

WheelNotch wheelNotch(int delta, bool keyOrButtonHeld)
{
    if (keyOrButtonHeld)
        return WheelNotch::None;
    if (delta == -NotchDelta)
        return WheelNotch::Down;
    if (delta == NotchDelta)
        return WheelNotch::Up;
    return WheelNotch::None;
}

std::optional<QString> Fun_WheelStep(int wheelTarget, const QString &boxText, WheelNotch notch)
{
    if (notch == WheelNotch::None)
        return std::nullopt;
    bool ok = false;
    // Trimming lets " 12 " parse as 12. Text that does not parse returns nothing, so the box keeps
    // its text.
    const int value = boxText.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Every target other than 100 takes the 0..255 value range, including targets outside 1..20.
    const bool duration = wheelTarget == DurationTarget;
    const int low = duration ? DurationMin : ValueMin;
    const int high = duration ? DurationMax : ValueMax;
    // At a limit nothing is returned: "250" in the duration box gives nothing on Up, but "250" in
    // a value box gives "251". A value already past a limit, such as 300, can still step Down to
    // 299.
    if (notch == WheelNotch::Down && value > low)
        return QString::number(value - 1);
    if (notch == WheelNotch::Up && value < high)
        return QString::number(value + 1);
    return std::nullopt;
}

} // namespace tz58
