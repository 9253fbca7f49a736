// What one turn of the mouse wheel does to the number box that WheelTarget names: one notch
// (±120) with no key or button held steps a fader value box within 0..255 or the duration box
// within 1..250; anything else changes nothing.
#pragma once

#include <QString>
#include <optional>

namespace tz58
{

enum class WheelNotch { None, Down, Up };

// The notch of a wheel turn: exactly -120 is one notch towards the user (down), exactly +120
// one away (up); any other delta, or any key or mouse button held, is none.
WheelNotch wheelNotch(int delta, bool keyOrButtonHeld);

// The box's new text after the step, or nothing when the box stays as it is (no notch, at its
// limit, or a text that is not a number).
std::optional<QString> Fun_WheelStep(int wheelTarget, const QString &boxText, WheelNotch notch);

} // namespace tz58
