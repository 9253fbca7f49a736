// Whole-step moves inside a program.
#include "show/step_moves.h"

namespace tz58
{

namespace
{

void copyStep(ShowData &show, int p, int from, int to)
{
    show.StepDuration[p][to] = show.StepDuration[p][from];
    show.StepRepeatToStep[p][to] = show.StepRepeatToStep[p][from];
    show.StepRepeatCount[p][to] = show.StepRepeatCount[p][from];
    show.StepBassMode[p][to] = show.StepBassMode[p][from];
    show.StepBassOverlayIndex[p][to] = show.StepBassOverlayIndex[p][from];
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            show.ChannelValue(p, f, to, c) = show.ChannelValue(p, f, from, c);
            show.ChannelFade(p, f, to, c) = show.ChannelFade(p, f, from, c);
        }
    }
}

// Adds `shift` to every repeat target of steps 1..count that names a step from `first` to `count`.
// Targets outside the program (stale ones above their own step, which the editor clears when it
// shows that step) are left alone.
void renumberTargets(ShowData &show, int p, int count, int first, int shift)
{
    for (int s = 1; s <= count; ++s) {
        Integer &target = show.StepRepeatToStep[p][s];
        if (target >= first && target <= count)
            target = Integer(target + shift);
    }
}

bool inStorage(int p)
{
    return p >= 0 && p <= ProgramCount;
}

} // namespace

void openStepGap(ShowData &show, int program, int at, int count)
{
    openStepGap(show, program, at, count, 1);
}

void openStepGap(ShowData &show, int program, int at, int count, int width)
{
    if (!inStorage(program) || count < 0 || width < 1 || count + width > StepStorageBound || at < 1 ||
        at > count + 1)
        return;
    renumberTargets(show, program, count, at, width);
    for (int k = count; k >= at; --k)
        copyStep(show, program, k, k + width);
}

void closeStepGap(ShowData &show, int program, int at, int count)
{
    if (!inStorage(program) || count > StepStorageBound || at < 1 || at > count)
        return;
    renumberTargets(show, program, count, at + 1, -1);
    for (int k = at; k < count; ++k)
        copyStep(show, program, k + 1, k);
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            show.ChannelValue(program, f, count, c) = 0;
            show.ChannelFade(program, f, count, c) = 0;
        }
    }
    show.StepRepeatToStep[program][count] = 0;
    show.StepRepeatCount[program][count] = 0;
    show.StepBassMode[program][count] = 0;
    show.StepBassOverlayIndex[program][count] = 0;
}

} // namespace tz58
