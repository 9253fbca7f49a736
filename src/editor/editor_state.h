// EditorState: the program editor's own state beside the show and the editing context: which
// window is in front (EditorMode, read by the preview cycle), the duration new steps take, the
// box the mouse wheel adjusts, whether the keyboard shortcuts are live, the full-sync tick and
// the clipboards of the number boxes and of "复制通道". One instance, owned by the application.
#pragma once

#include "preview/editor_mode_access.h"
#include "show/show_data.h"

#include <array>

namespace tz58
{

// WheelTarget: 1..20 is the value box of that fader, this is the duration box.
inline constexpr Long WheelTargetDuration = 100;

struct EditorState {
    // Set to 0 by every docking of a window, to 1 when a program is opened in the editor.
    Integer EditorMode = EditorModeOther;
    // The duration (tenths of a second) last shown; new steps take it.
    Integer LastDuration = 0;
    Long WheelTarget = 1;
    // The "," and "." keys step through the program only once the window has loaded.
    bool KeysReady = false;
    // The tick "联动时完全同步": linked fixtures follow on all 20 channels.
    bool FullSync = false;

    Integer DurationClipboard = 0;
    Integer ValueClipboard = 0;
    // Levels copied by "复制通道", by channel 1..20, with the bass mode of their step.
    std::array<Integer, ChannelsPerFixture + 1> ChannelClipboard{};
    Integer ChannelClipboardBassMode = 0;
};

} // namespace tz58
