// Writing an effect's steps into the open program.
#include "effects/effect_writer.h"

#include "show/step_moves.h"

#include <algorithm>

namespace tz58
{

namespace
{

bool validProgram(int p)
{
    return p >= 1 && p <= ProgramCount;
}

int stepCount(const ShowData &show, int p)
{
    // The stored count is kept within 0..MaxStepsPerProgram before it is used for bounds or
    // arithmetic.
    return std::clamp<int>(show.ProgramStepCount[std::size_t(p)], 0, MaxStepsPerProgram);
}

void writeStep(ShowData &show, int p, int s, const EffectStep &step)
{
    show.StepDuration[p][s] = step.duration;
    // The repeat and bass fields are reset, so a written step does not keep a loop or overlay from
    // the step it overwrites. Every fixture and channel is written, not only the effect's.
    show.StepRepeatToStep[p][s] = 0;
    show.StepRepeatCount[p][s] = 0;
    show.StepBassMode[p][s] = 0;
    show.StepBassOverlayIndex[p][s] = 0;
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            show.ChannelValue(p, f, s, c) = step.level(f, c);
            show.ChannelFade(p, f, s, c) = step.fade(f, c);
        }
    }
}

// Zeroes everything in the step except its duration.
void clearStep(ShowData &show, int p, int s)
{
    show.StepRepeatToStep[p][s] = 0;
    show.StepRepeatCount[p][s] = 0;
    show.StepBassMode[p][s] = 0;
    show.StepBassOverlayIndex[p][s] = 0;
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            show.ChannelValue(p, f, s, c) = 0;
            show.ChannelFade(p, f, s, c) = 0;
        }
    }
}

} // namespace

EffectBase effectBase(const ShowData &show, const EditingContext &context, EffectPlacement placement)
{
    const int p = context.CurrentProgram;
    if (!validProgram(p))
        return {};
    const int count = stepCount(show, p);
    // Appended steps start from the last step, or from 0 levels in an empty program. Otherwise
    // they start from the current step when it lies within the program, and from 0 when it does
    // not.
    if (placement == EffectPlacement::Append)
        return {p, count};
    const int current = context.CurrentStep;
    return {p, current >= 1 && current <= count ? current : 0};
}

int freeSteps(const ShowData &show, int program, EffectPlacement placement)
{
    if (!validProgram(program))
        return 0;
    // Replace may use the whole program; the other placements only the steps not yet used.
    return placement == EffectPlacement::Replace ? MaxStepsPerProgram
                                                 : MaxStepsPerProgram - stepCount(show, program);
}

EffectOutcome writeEffectSteps(ShowData &show, EditingContext &context, EffectPlacement placement,
                               const std::vector<EffectStep> &steps)
{
    EffectOutcome out;
    const int p = context.CurrentProgram;
    if (!validProgram(p)) {
        out.problem = EffectProblem::NoProgram;
        return out;
    }
    out.needed = int(steps.size());
    out.free = freeSteps(show, p, placement);
    // The fit is checked before anything in the show changes, so a refusal leaves the program as
    // it was.
    if (out.needed > out.free) {
        out.problem = EffectProblem::TooManySteps;
        return out;
    }
    const int count = stepCount(show, p);
    int at = 1;
    switch (placement) {
    case EffectPlacement::Replace:
        // Old steps beyond the new end are zeroed, so no stale data lies past the new step count.
        for (int s = out.needed + 1; s <= count; ++s)
            clearStep(show, p, s);
        break;
    case EffectPlacement::InsertAfterCurrent: {
        // A current step of 0 (or below) inserts at the front; one past the count is held to the
        // count.
        const int current = std::clamp<int>(context.CurrentStep, 0, count);
        at = current + 1;
        openStepGap(show, p, at, count, out.needed);
        break;
    }
    case EffectPlacement::Append:
        at = count + 1;
        break;
    }
    for (int k = 0; k < out.needed; ++k)
        writeStep(show, p, at + k, steps[std::size_t(k)]);
    // Replace makes the effect the whole program, while the other placements add to the existing
    // count.
    show.ProgramStepCount[p] =
        Integer(placement == EffectPlacement::Replace ? out.needed : count + out.needed);
    out.firstStep = at;
    // The editor is moved to the first step written.
    context.CurrentStep = Integer(at);
    return out;
}

EffectOutcome applyEffect(ShowData &show, EditingContext &context, std::span<const int> fixtures,
                          const EffectSettings &settings)
{
    EffectOutcome out;
    const int p = context.CurrentProgram;
    if (!validProgram(p)) {
        out.problem = EffectProblem::NoProgram;
        return out;
    }
    out.needed = settings.totalSteps();
    out.free = freeSteps(show, p, settings.placement);
    // Refused before anything is generated: a result that cannot fit is never made.
    if (checkSettings(settings) == EffectSettingsProblem::None && out.needed > out.free) {
        out.problem = EffectProblem::TooManySteps;
        return out;
    }
    EffectGeneration generated =
        generateEffect(show, effectBase(show, context, settings.placement), fixtures, settings);
    if (!generated.ok()) {
        out.problem = generated.problem;
        out.settingsProblem = generated.settingsProblem;
        return out;
    }
    // Writing checks the fit again, against the steps actually generated.
    return writeEffectSteps(show, context, settings.placement, generated.steps);
}

} // namespace tz58
