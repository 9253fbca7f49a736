// The effect generator: a pure function from the show (for the channel remarks and the levels
// the effect starts from), the fixtures in their order in the room and the effect's settings to
// ordinary steps — a duration, and a level and a fade flag for every fixture and channel. The
// channels the effect does not use keep the levels and fade flags of the step it starts from.
#pragma once

#include "effects/effect_settings.h"
#include "show/show_data.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tz58
{

// One generated step, laid out like the cells of a step: fixture f, channel c at
// f * (ChannelsPerFixture + 1) + c (index 0 of each unused).
struct EffectStep {
    static constexpr int Stride = ChannelsPerFixture + 1;
    static constexpr int CellCount = (FixtureCount + 1) * Stride;
    static constexpr int at(int f, int c) { return f * Stride + c; }

    Integer duration = 10;
    std::array<std::int16_t, CellCount> levels{};
    std::array<std::int16_t, CellCount> fades{};

    std::int16_t level(int f, int c) const { return levels[std::size_t(at(f, c))]; }
    std::int16_t fade(int f, int c) const { return fades[std::size_t(at(f, c))]; }
};

// Why nothing was generated.
enum class EffectProblem : std::uint8_t {
    None,
    Settings,      // the settings are out of range (see EffectSettingsProblem)
    NoFixtures,    // no patched fixture given
    NoMovingHeads, // a shape effect, and no fixture given has both an x and a y channel
    NoProgram,     // no program is open
    TooManySteps,  // the program would pass 200 steps
};

struct EffectGeneration {
    EffectProblem problem = EffectProblem::None;
    EffectSettingsProblem settingsProblem = EffectSettingsProblem::None;
    std::vector<EffectStep> steps;
    bool ok() const { return problem == EffectProblem::None; }
};

// The step the effect starts from: program and step whose levels the unused channels keep
// (step 0, or a step outside the tables, gives levels and fade flags of 0).
struct EffectBase {
    int program = 0;
    int step = 0;
};

// Generates the steps. `fixtures` are fixture numbers in room order; unpatched ones, numbers
// outside 1..56 and repeats are left out. The fixture at position i of n (those left) runs
// i / n of the settings' spread behind the first one.
EffectGeneration generateEffect(const ShowData &show, const EffectBase &base, std::span<const int> fixtures,
                                const EffectSettings &settings);

// The patched fixtures of `fixtures`, in their order, without repeats.
std::vector<int> patchedFixtures(const ShowData &show, std::span<const int> fixtures);

} // namespace tz58
