// Single and double presses of the scene window's program buttons.
#include "scenes/scene_press_tracker.h"

namespace tz58
{

ScenePressTracker::Action ScenePressTracker::press(SceneButton button, Qt::MouseButton mouse, qint64 nowMs)
{
    PendingClick &p = record(button.array);
    if (mouse == Qt::RightButton) {
        p.State = 0;
        return Action::OpenEditor;
    }
    Action action = Action::Wait;
    if (p.State == 0) {
        p.State = 1;
        p.Index = Integer(button.index);
    } else if (p.Index == button.index) {
        p.State = 2;
        action = Action::OpenEditor;
    }
    waits_.push_back(Wait{button, nowMs});
    return action;
}

std::vector<SceneButton> ScenePressTracker::expire(qint64 nowMs)
{
    std::vector<SceneButton> toggles;
    // An outer wait started earlier than the inner one, so it is over as soon as the inner one is.
    while (!waits_.empty() && nowMs - waits_.back().startMs > WaitMs) {
        const Wait wait = waits_.back();
        waits_.pop_back();
        PendingClick &p = record(wait.button.array);
        if (p.State == 1)
            toggles.push_back(wait.button);
        p.State = 0;
    }
    return toggles;
}

std::optional<qint64> ScenePressTracker::deadlineMs() const
{
    if (waits_.empty())
        return std::nullopt;
    return waits_.back().startMs + WaitMs + 1;
}

} // namespace tz58
