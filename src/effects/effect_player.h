// EffectPlayer: plays generated steps as the controller would, at their real durations and with
// their fades (a fading channel moves evenly towards its level in the following step, the last
// step fading towards the first), looping. It gives the levels of any fixture at any moment,
// for the preview swatches and for the frames the live preview sends.
#pragma once

#include "effects/effect_generator.h"
#include "preview/preview_frame.h"

#include <QtGlobal>
#include <vector>

namespace tz58
{

class EffectPlayer
{
public:
    // Where in the steps a moment falls.
    struct Position {
        int step = 0;      // 0-based; -1 when there are no steps
        qint64 intoMs = 0; // time since the step began
        qint64 stepMs = 0; // the step's length
    };

    void setSteps(std::vector<EffectStep> steps);
    const std::vector<EffectStep> &steps() const { return steps_; }
    bool isEmpty() const { return steps_.empty(); }
    // One pass through every step, in milliseconds (a duration counts a tenth of a second).
    qint64 lengthMs() const { return lengthMs_; }

    // The position `ms` after the start, looping.
    Position positionAt(qint64 ms) const;
    // Level of channel c of fixture f at `at`.
    int level(const Position &at, int f, int c) const;
    // Levels of channels 1..count of fixture f at `at` into out[0..count-1].
    void levels(const Position &at, int f, int count, Long *out) const;
    // The frame of every patched fixture at `at` (as the live frame builds the edited step's).
    void fillFrame(const ShowData &show, const Position &at, PreviewFrame &frame) const;

private:
    std::vector<EffectStep> steps_;
    std::vector<qint64> startsMs_;
    qint64 lengthMs_ = 0;
};

} // namespace tz58
