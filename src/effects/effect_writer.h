// Writing generated steps into a program: in place of its steps, behind the editor's current
// step, or behind its last step. A result that would pass 200 steps is refused with the steps it
// needs and the steps free, and nothing is written. The show's tables are written directly, as
// every editing action writes them, so the edit history records the whole write as one action.
#pragma once

#include "effects/effect_generator.h"
#include "show/editing_context.h"

namespace tz58
{

struct EffectOutcome {
    EffectProblem problem = EffectProblem::None;
    EffectSettingsProblem settingsProblem = EffectSettingsProblem::None;
    int needed = 0;    // steps the effect takes
    int free = 0;      // steps the program has room for with this placement
    int firstStep = 0; // the first step written
    bool ok() const { return problem == EffectProblem::None; }
};

// The step the effect starts from for a placement: the current step when replacing or inserting,
// the last step when appending (0 when there is none).
EffectBase effectBase(const ShowData &show, const EditingContext &context, EffectPlacement placement);

// Steps free for `placement` in program p: 200 when replacing, otherwise 200 less its steps.
int freeSteps(const ShowData &show, int program, EffectPlacement placement);

// Writes `steps` into program context.CurrentProgram at `placement` and puts the editor's current
// step on the first step written. Replacing drops the program's other steps (cleared like a
// deleted step); inserting moves the steps behind the current one up, with their repeat targets.
// The written steps have no repeat and bass mode 0.
EffectOutcome writeEffectSteps(ShowData &show, EditingContext &context, EffectPlacement placement,
                               const std::vector<EffectStep> &steps);

// Generates the effect for the open program and writes it: the whole action of "生成".
EffectOutcome applyEffect(ShowData &show, EditingContext &context, std::span<const int> fixtures,
                          const EffectSettings &settings);

} // namespace tz58
