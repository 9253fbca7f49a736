// Test helpers shared by the step-record and program-file tests: fill a program with values
// that differ per step, fixture and channel, and compare two programs step by step.
#pragma once

#include "show/show_data.h"

#include <QString>

namespace tz58::testing
{

// Every field, level and fade flag of steps first..last of `program`, from `seed`. Levels stay
// within 0..255 and fields within their byte ranges, as the editor keeps them.
inline void fillSteps(ShowData &show, int program, int first, int last, int seed)
{
    for (int s = first; s <= last; ++s) {
        show.StepDuration[program][s] = Integer(1 + (s + seed) % 250);
        show.StepRepeatToStep[program][s] = Integer((s * 3 + seed) % (s + 1));
        show.StepRepeatCount[program][s] = Integer((s + seed) % 21);
        show.StepBassMode[program][s] = Integer((s + seed) % 4);
        show.StepBassOverlayIndex[program][s] = Integer((s * 5 + seed) % 7);
        for (int f = 1; f <= FixtureCount; ++f) {
            for (int c = 1; c <= ChannelsPerFixture; ++c) {
                show.ChannelValue(program, f, s, c) = std::int16_t((f * 7 + c * 13 + s * 3 + seed) % 256);
                show.ChannelFade(program, f, s, c) = std::int16_t((f + c + s + seed) % 2);
            }
        }
    }
}

// Empty when steps first..last of program p equal those of program q, otherwise the first difference.
inline QString compareSteps(const ShowData &show, int p, int q, int first, int last)
{
    for (int s = first; s <= last; ++s) {
        if (show.StepDuration[p][s] != show.StepDuration[q][s] ||
            show.StepRepeatToStep[p][s] != show.StepRepeatToStep[q][s] ||
            show.StepRepeatCount[p][s] != show.StepRepeatCount[q][s] ||
            show.StepBassMode[p][s] != show.StepBassMode[q][s] ||
            show.StepBassOverlayIndex[p][s] != show.StepBassOverlayIndex[q][s])
            return QStringLiteral("fields of step %1").arg(s);
        for (int f = 1; f <= FixtureCount; ++f)
            for (int c = 1; c <= ChannelsPerFixture; ++c)
                if (show.ChannelValue(p, f, s, c) != show.ChannelValue(q, f, s, c) ||
                    show.ChannelFade(p, f, s, c) != show.ChannelFade(q, f, s, c))
                    return QStringLiteral("step %1 fixture %2 channel %3").arg(s).arg(f).arg(c);
    }
    return {};
}

// True when every field, level and fade flag of the step is 0.
inline bool stepIsZero(const ShowData &show, int p, int s)
{
    if (show.StepDuration[p][s] || show.StepRepeatToStep[p][s] || show.StepRepeatCount[p][s] ||
        show.StepBassMode[p][s] || show.StepBassOverlayIndex[p][s])
        return false;
    for (int f = 1; f <= FixtureCount; ++f)
        for (int c = 1; c <= ChannelsPerFixture; ++c)
            if (show.ChannelValue(p, f, s, c) || show.ChannelFade(p, f, s, c))
                return false;
    return true;
}

} // namespace tz58::testing
