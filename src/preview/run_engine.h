// RunEngine: plays the open program from the PC (EditorMode 2). Each run cycle advances the
// tick, moves to the next step when the step's duration is reached (honouring repeats),
// computes every patched channel with its fade towards the following step, queues the frame as
// command 51 and hands the run window its step, time and level listing texts.
#pragma once

#include "preview/editor_mode_access.h"
#include "preview/preview_frame.h"
#include "show/editing_context.h"
#include "show/show_data.h"

#include <QString>

namespace tz58
{

// The texts of the run window Form演示DMX512 after a cycle.
struct RunDisplay {
    QString stepText; // Text第几步: RunStep "/" ProgramStepCount
    QString timeText; // Text时间: RunTick "/" StepDuration of RunStep
    QString listing;  // Text数值: one line per patched fixture, levels before masking
};

// What the run needs from the windows. The composition root implements it.
class RunHost
{
public:
    virtual ~RunHost() = default;
    // Docks the run window Form演示DMX512 (creating it on first use); docking sets EditorMode 0.
    virtual void dockRunWindow() = 0;
    // Docks the editor window Form程序调试 again; docking sets EditorMode 0.
    virtual void dockEditorWindow() = 0;
    // A message box with one OK button.
    virtual void showMessage(const QString &text) = 0;
    // Writes the texts into Text第几步, Text时间 and Text数值 of the run window.
    virtual void showRunDisplay(const RunDisplay &display) = 0;
};

class RunEngine
{
public:
    // Everything given must outlive the engine.
    RunEngine(const ShowData &show, const EditingContext &context, EditorModeAccess &mode,
              PreviewFrame &frame, CommandSink queueCommand, RunHost &host);

    static QString noStepsText() { return QStringLiteral("当前总步数为0，无法演示！"); }

    // "运行": with no step, shows noStepsText(); otherwise docks the run window, then sets
    // EditorMode 2, RunStep 1 and RunTick 1. RepeatCounter becomes 0 in both cases.
    void Fun_StartRun();
    // One run cycle; does nothing unless EditorMode is 2. True when a frame was queued.
    bool Fun_RunCycle();
    // Moves RunStep on: back to the repeat target while the step's repeats are not used up,
    // otherwise to the following step, after the last step to step 1. RunTick becomes 1.
    void Fun_NextStep();
    // "跳下一步": the next step at once, shown by a run cycle (so with tick 2).
    void jumpToNextStep();
    // "停止": docks the editor again and sets EditorMode 1, so the live frame resumes. The run
    // state keeps its values until the next start.
    void stopRun();

    // The level of a fading channel at `tick` of a step lasting `duration` cycles, moving from
    // `from` towards `to`: the distance covered so far is rounded to one decimal and the decimal
    // dropped. A duration of 0 or less (only damaged data holds one; the run leaves such a step
    // on its next cycle) gives `to`, as a one-cycle step reaches `to` at its only tick.
    static Integer Fun_FadeLevel(Integer from, Integer to, Long tick, Long duration);

    // One listing line: "地址 ", the address right-aligned in 3, " --- ", then each level
    // right-aligned in 3 followed by two blanks, then CR LF. Longer numbers are not cut.
    static QString listingLine(int address, const Long *levels, int count);
    static void appendListingLine(QString &out, int address, const Long *levels, int count);

    Long RunStep() const { return runStep_; }
    Long RunTick() const { return runTick_; }
    Long RepeatCounter() const { return repeatCounter_; }
    // The texts of the last cycle that ran.
    const RunDisplay &display() const { return display_; }
    // The show being played, and the frame the last cycle sent (masked as it was sent).
    const ShowData &show() const { return show_; }
    const PreviewFrame &frame() const { return frame_; }

private:
    int playableSteps() const;

    const ShowData &show_;
    const EditingContext &context_;
    EditorModeAccess &mode_;
    PreviewFrame &frame_;
    CommandSink queueCommand_;
    RunHost &host_;
    Long runStep_ = 0;
    Long runTick_ = 0;
    Long repeatCounter_ = 0;
    RunDisplay display_;
};

} // namespace tz58
