// The state that tells the timed parts of the tool which window is in front: EditorMode (0 a
// window other than the editor, 1 the program editor with its live frame, 2 the run display)
// and WheelTarget, the number box that a turn of the mouse wheel adjusts. The composition root
// owns one and hands it to the main window and the editor windows.
#pragma once

#include "show/show_data.h"

namespace tz58
{

struct EditorState {
    // 0: no editor in front; every docking sets it back to 0.
    Integer EditorMode = 0;
    // 1..20: the fader value box with that index; 100: the duration box.
    Integer WheelTarget = 1;
};

// The WheelTarget value that names the duration box.
inline constexpr Integer WheelTargetDuration = 100;

} // namespace tz58
