// PreviewCycle: what the scheduler runs every preview cycle (after more than 110 ms): the run
// display's cycle, then the live frame, each doing something only in its EditorMode. It owns
// the one PreviewFrame that both build.
#pragma once

#include "preview/editor_mode_access.h"
#include "preview/live_frame.h"
#include "preview/preview_frame.h"
#include "preview/run_engine.h"

#include <functional>

namespace tz58
{

class PreviewCycle
{
public:
    // Everything given must outlive the cycle. `queueCommand` is the send queue of the link
    // (FrameProtocol::Fun_QueueCommand), which keeps only the newest waiting live frame.
    PreviewCycle(const ShowData &show, const EditingContext &context, EditorModeAccess &mode,
                 const CommandSink &queueCommand, RunHost &runHost);
    PreviewCycle(const PreviewCycle &) = delete;
    PreviewCycle &operator=(const PreviewCycle &) = delete;

    // The run cycle (EditorMode 2), then the live frame (EditorMode 1); then, when either
    // queued a frame, the frame listener.
    void Fun_PreviewCycle()
    {
        const bool ran = run_.Fun_RunCycle();
        const bool live = live_.Fun_LiveFrame();
        if ((ran || live) && frameListener_)
            frameListener_(frame_);
    }

    // Called with the frame as it was queued (masked), after each cycle that queued one; a
    // view of the frame (the DMX monitor) follows the cycle's cadence through it. Empty: none.
    void setFrameListener(std::function<void(const PreviewFrame &)> listener)
    {
        frameListener_ = std::move(listener);
    }

    LiveFrame &live() { return live_; }
    RunEngine &run() { return run_; }
    const PreviewFrame &frame() const { return frame_; }

private:
    PreviewFrame frame_;
    LiveFrame live_;
    RunEngine run_;
    std::function<void(const PreviewFrame &)> frameListener_;
};

} // namespace tz58
