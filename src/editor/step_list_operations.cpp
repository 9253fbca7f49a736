// Adding, deleting, copying and pasting steps of the open program.
#include "editor/step_list_operations.h"

#include "editor/editor_texts.h"
#include "show/step_moves.h"

#include <algorithm>

namespace tz58
{

std::optional<int> StepListOperations::copyCount(const QString &countField)
{
    bool ok = false;
    // Only a whole number after trimming blanks is taken, so "2.0" or "x" are refused, and so is
    // any value above MaxCopyCount.
    const int n = countField.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > EditorText::MaxCopyCount)
        return std::nullopt;
    return n;
}

bool StepListOperations::atStepLimit() const
{
    // Adding is refused once the program holds MaxStepsPerProgram steps.
    return s_.show.ProgramStepCount[s_.context.CurrentProgram] >= MaxStepsPerProgram;
}

void StepListOperations::copyLevels(int from, int to)
{
    const int p = s_.context.CurrentProgram;
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            s_.show.ChannelValue(p, f, to, c) = s_.show.ChannelValue(p, f, from, c);
            // Levels and fades are copied for every fixture and channel, patched or not.
            s_.show.ChannelFade(p, f, to, c) = s_.show.ChannelFade(p, f, from, c);
        }
    }
}

void StepListOperations::fun_清0一步通道信息(int step)
{
    // Steps outside 0..StepStorageBound are ignored, which keeps the show indexes in range.
    if (step < 0 || step > StepStorageBound)
        return;
    const int p = s_.context.CurrentProgram;
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            s_.show.ChannelValue(p, f, step, c) = 0;
            s_.show.ChannelFade(p, f, step, c) = 0;
        }
    }
}

void StepListOperations::initialiseAddedStep(int bassMode, int bassOverlayIndex)
{
    const int p = s_.context.CurrentProgram;
    const int step = s_.context.CurrentStep;
    // An added step takes LastDuration, not the duration of any existing step.
    s_.show.StepDuration[p][step] = s_.state.LastDuration;
    s_.show.StepRepeatToStep[p][step] = 0;
    s_.show.StepRepeatCount[p][step] = 0;
    s_.show.StepBassMode[p][step] = Integer(bassMode);
    s_.show.StepBassOverlayIndex[p][step] = Integer(bassOverlayIndex);
}

QString StepListOperations::addStep()
{
    if (atStepLimit()) {
        // At the limit the refresh still runs, so the window shows the unchanged program alongside
        // the message.
        s_.refresh();
        return QString::fromUtf8(EditorText::StepLimitReached);
    }
    const int p = s_.context.CurrentProgram;
    // The gap opens after the current step: with 4 steps, on step 2, the old steps 3..4 move to
    // 4..5, the new step becomes 3 and the count 5.
    openStepGap(s_.show, p, s_.context.CurrentStep + 1, s_.show.ProgramStepCount[p]);
    ++s_.context.CurrentStep;
    fun_清0一步通道信息(s_.context.CurrentStep);
    initialiseAddedStep(0, 0);
    ++s_.show.ProgramStepCount[p];
    s_.refresh();
    return {};
}

QString StepListOperations::copyAndAddStep()
{
    if (atStepLimit()) {
        s_.refresh();
        return QString::fromUtf8(EditorText::StepLimitReached);
    }
    const int p = s_.context.CurrentProgram;
    // The source step is recorded before CurrentStep moves on to the new step.
    const int source = s_.context.CurrentStep;
    openStepGap(s_.show, p, source + 1, s_.show.ProgramStepCount[p]);
    ++s_.context.CurrentStep;
    fun_清0一步通道信息(s_.context.CurrentStep);
    copyLevels(source, s_.context.CurrentStep);
    // The copy takes the source's levels, fades and bass settings, but not its duration or repeat
    // settings.
    initialiseAddedStep(s_.show.StepBassMode[p][source], s_.show.StepBassOverlayIndex[p][source]);
    ++s_.show.ProgramStepCount[p];
    s_.refresh();
    return {};
}

void StepListOperations::deleteStep()
{
    const int p = s_.context.CurrentProgram;
    Integer &count = s_.show.ProgramStepCount[p];
    if (count == 0)
        return;
    const int step = s_.context.CurrentStep;
    // The gap is closed while count still holds the old length, before it is lowered below.
    closeStepGap(s_.show, p, step, count);
    if (count == 1) {
        count = 0;
        s_.context.CurrentStep = 0;
    } else if (step == count) {
        --count;
        s_.context.CurrentStep = count;
    } else {
        // Deleting a middle step moves the editor back one step, unless it is on step 1: deleting
        // step 3 of 5 leaves 4 steps, on step 2.
        if (s_.context.CurrentStep > 1)
            --s_.context.CurrentStep;
        --count;
    }
    s_.refresh();
}

void StepListOperations::deleteAllSteps(DeleteAllAnswer answer)
{
    // Any answer other than Yes leaves the program untouched.
    if (answer != DeleteAllAnswer::Yes)
        return;
    const int p = s_.context.CurrentProgram;
    for (int step = 1; step <= MaxStepsPerProgram; ++step) {
        fun_清0一步通道信息(step);
        // Every step slot up to the limit is reset, with duration 10, not only the program's
        // steps.
        s_.show.StepDuration[p][step] = 10;
        s_.show.StepRepeatToStep[p][step] = 0;
        s_.show.StepRepeatCount[p][step] = 0;
        s_.show.StepBassMode[p][step] = 0;
        s_.show.StepBassOverlayIndex[p][step] = 0;
    }
    s_.context.CurrentStep = 0;
    s_.show.ProgramRunMode[p] = 0;
    s_.show.ProgramTrigger[p] = 0;
    s_.show.ProgramStepCount[p] = 0;
    s_.refresh();
}

int StepListOperations::copySteps(const QString &countField)
{
    const int p = s_.context.CurrentProgram;
    // Copying stops at the program's end: with 6 steps, on step 4, asking for 5 copies 3. The copy
    // field is then rewritten to show 3.
    const int remaining = std::max(0, s_.show.ProgramStepCount[p] - s_.context.CurrentStep + 1);
    const int n = std::min(copyCount(countField).value_or(0), remaining);
    s_.view.copyCountText = s_.numberText(n);
    Long position = 1;
    for (int k = s_.context.CurrentStep; k < s_.context.CurrentStep + n; ++k)
        Fun_一步信息(*s_.stepClipboard, position, s_.show, p, k);
    return n;
}

int StepListOperations::pasteSteps(const QString &countField)
{
    const int p = s_.context.CurrentProgram;
    // The count comes from the field alone, and each pasted step is read from the step clipboard's
    // records, starting at position 1.
    const int n = copyCount(countField).value_or(0);
    s_.view.copyCountText = s_.numberText(n);
    // Step 0 belongs to no step: an empty program takes the records from step 1 on.
    const int first = std::max<int>(1, s_.context.CurrentStep);
    Long position = 1;
    for (int k = first; k < first + n && k <= MaxStepsPerProgram; ++k) {
        // A step pasted past the program's end lengthens it by one. With 3 steps, on step 2,
        // pasting 4 writes steps 2..5 and leaves 5 steps.
        if (s_.show.ProgramStepCount[p] < k)
            ++s_.show.ProgramStepCount[p];
        Fun_还原一步信息(*s_.stepClipboard, position, s_.show, p, k);
    }
    // A paste into an empty program puts the editor on step 1, its first pasted step.
    if (n > 0 && s_.context.CurrentStep < 1)
        s_.context.CurrentStep = 1;
    s_.refresh();
    return n;
}

} // namespace tz58
