// Which turns of the mouse wheel count as one notch for the editor's number boxes: exactly one
// notch (±120) with no key or mouse button held. Anything else does nothing to the boxes.
#pragma once

namespace tz58
{

enum class WheelNotch { None, Down, Up };

// The notch of a wheel turn: exactly -120 is one notch towards the user (down), exactly +120
// one away (up); any other delta, or any key or mouse button held, is none.
WheelNotch wheelNotch(int delta, bool keyOrButtonHeld);

} // namespace tz58
