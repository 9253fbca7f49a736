// Playing generated steps with their durations and fades.
#include "effects/effect_player.h"

#include <algorithm>

namespace tz58
{

namespace
{
constexpr qint64 MsPerTenth = 100;
}

void EffectPlayer::setSteps(std::vector<EffectStep> steps)
{
    steps_ = std::move(steps);
    startsMs_.clear();
    startsMs_.reserve(steps_.size());
    lengthMs_ = 0;
    for (const EffectStep &s : steps_) {
        startsMs_.push_back(lengthMs_);
        // A duration below 1 still counts as one tenth of a second, so every step has some length.
        // Durations 5 and 10 give starts 0 and 500 and a length of 1500.
        lengthMs_ += std::max<qint64>(1, s.duration) * MsPerTenth;
    }
}

EffectPlayer::Position EffectPlayer::positionAt(qint64 ms) const
{
    if (steps_.empty())
        return {-1, 0, 0};
    // Wraps any moment into one pass, negative moments included, e.g. -100 with a length of 1500
    // becomes 1400.
    const qint64 t = ((ms % lengthMs_) + lengthMs_) % lengthMs_;
    const auto next = std::upper_bound(startsMs_.begin(), startsMs_.end(), t);
    // upper_bound finds the first step starting after t, and the step wanted is the one before it.
    // With starts 0 and 500, t 500 gives step 1.
    const int step = int(next - startsMs_.begin()) - 1;
    const qint64 end = next == startsMs_.end() ? lengthMs_ : *next;
    return {step, t - startsMs_[std::size_t(step)], end - startsMs_[std::size_t(step)]};
}

int EffectPlayer::level(const Position &at, int f, int c) const
{
    if (at.step < 0 || at.step >= int(steps_.size()))
        return 0;
    const EffectStep &now = steps_[std::size_t(at.step)];
    const int from = now.level(f, c);
    // Only a fade flag of exactly 1 makes a channel move; any other value holds the level for the
    // whole step.
    if (now.fade(f, c) != 1 || at.stepMs <= 0)
        return from;
    const EffectStep &then = steps_[std::size_t((at.step + 1) % int(steps_.size()))];
    const int to = then.level(f, c);
    // Integer interpolation truncates towards zero. From 0 to 255, 250 ms into a 500 ms step gives
    // 127.
    return from + int((to - from) * at.intoMs / at.stepMs);
}

void EffectPlayer::levels(const Position &at, int f, int count, Long *out) const
{
    for (int c = 1; c <= count; ++c)
        out[c - 1] = level(at, f, c);
}

void EffectPlayer::fillFrame(const ShowData &show, const Position &at, PreviewFrame &frame) const
{
    frame.clear();
    for (int f = 1; f <= FixtureCount; ++f) {
        if (!show.isPatched(f))
            continue;
        const int start = show.FixtureStartAddress[f];
        // Channels past ChannelsPerFixture are not in the steps, so they are not sent. Fixture
        // channel c goes to address start + c - 1.
        const int channels = std::min<int>(show.FixtureChannelCount[f], ChannelsPerFixture);
        for (int c = 1; c <= channels; ++c)
            frame.set(start + c - 1, level(at, f, c));
    }
}

} // namespace tz58
