// ScenePressTracker: tells single presses from double presses on the scene window's program
// buttons, as a state machine on the millisecond clock. A left press waits 300 ms: when no second
// press on the same index came meanwhile, its button toggles at the end of the wait; a second
// press on the same index of the same family opens the editor at once and toggles nothing; a
// right press opens the editor at once. Presses that arrive during a wait nest inside it: the
// waits end innermost first, all at the moment the innermost one ends, and each then toggles its
// button only when its family's record still says a first press is waiting.
#pragma once

#include "scenes/scene_buttons.h"
#include "show/show_data.h"

#include <Qt>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace tz58
{

// The pending-press record of one family: State 0 idle, 1 a first press is waiting, 2 the press
// became a double press; Index is the button index of the waiting press.
struct PendingClick {
    Integer State = 0;
    Integer Index = 0;
};

class ScenePressTracker
{
public:
    // A wait ends once more than this has passed since its press.
    static constexpr qint64 WaitMs = 300;

    enum class Action { Wait, OpenEditor };
    // A press on `button` at `nowMs`. OpenEditor: open the pressed button's program now.
    Action press(SceneButton button, Qt::MouseButton mouse, qint64 nowMs);

    // Ends the waits that are over at `nowMs` and returns the buttons to toggle now, in order.
    std::vector<SceneButton> expire(qint64 nowMs);

    // When expire() next has work to do; empty while no press waits.
    std::optional<qint64> deadlineMs() const;
    bool waiting() const { return !waits_.empty(); }

    const PendingClick &pending(PressFamily family) const { return pending_[std::size_t(family)]; }

private:
    struct Wait {
        SceneButton button;
        qint64 startMs;
    };
    PendingClick &record(SceneButtonArray array) { return pending_[std::size_t(pressFamily(array))]; }

    // ProgramPendingClick, FullOverlayPendingClick, MicShakePendingClick.
    std::array<PendingClick, 3> pending_{};
    // The waits under way, innermost last.
    std::vector<Wait> waits_;
};

} // namespace tz58
