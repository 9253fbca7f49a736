// Generating the steps of an effect.
#include "effects/effect_generator.h"

#include "effects/effect_channels.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <numbers>

namespace tz58
{

namespace
{

// One full turn in radians, so that a phase given in turns maps straight to an angle.
constexpr double Tau = 2 * std::numbers::pi;

int roundLevel(double v)
{
    // Rounds to the nearest value first, so 255.6 becomes 256 and is then clamped to 255.
    return std::clamp(int(std::lround(v)), 0, 255);
}

// The fractional part, in [0, 1).
double wrap(double v)
{
    // Using floor keeps negative phases in range, e.g. -0.25 gives 0.75. This is what lets a
    // fixture's phase shift run behind 0.
    return v - std::floor(v);
}

RgbColour hueColour(double turns)
{
    // A fully saturated colour at full brightness, hue given in turns.
    const double h = wrap(turns) * 6;
    // The hue is split into six sectors, each ramping one component up or down, and min caps the
    // sector at 5. For example, 0.25 turns gives h 1.5, sector 1 and f 0.5, so fall is
    // round(127.5) = 128 and the colour is (128,255,0).
    const int sector = std::min(5, int(h));
    const double f = h - sector;
    const int rise = roundLevel(255 * f);
    const int fall = roundLevel(255 * (1 - f));
    switch (sector) {
    case 0:
        return {255, rise, 0};
    case 1:
        return {fall, 255, 0};
    case 2:
        return {0, 255, rise};
    case 3:
        return {0, fall, 255};
    case 4:
        return {rise, 0, 255};
    default:
        return {255, 0, fall};
    }
}

RgbColour mixColours(const RgbColour &a, const RgbColour &b, double f)
{
    // Each component moves linearly from a to b as f goes from 0 to 1, rounded and clamped.
    return {roundLevel(a.red + (b.red - a.red) * f), roundLevel(a.green + (b.green - a.green) * f),
            roundLevel(a.blue + (b.blue - a.blue) * f)};
}

RgbColour scaled(const RgbColour &c, double f)
{
    return {roundLevel(c.red * f), roundLevel(c.green * f), roundLevel(c.blue * f)};
}

// A well-mixed 64-bit hash (splitmix64), so that the twinkle of a seed is the same on every
// machine and for every build.
std::uint64_t mixBits(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool twinkleLit(std::uint32_t seed, int step, int position, int density)
{
    // The seed fills the high 32 bits, the step sits above the low 8 bits and the position fills
    // the low bits. The same seed, step and position therefore always give the same answer.
    const std::uint64_t key =
        (std::uint64_t(seed) << 32) ^ (std::uint64_t(step) << 8) ^ std::uint64_t(position);
    // A hash value modulo 100 below the density lights the fixture, so roughly density percent of
    // fixtures are lit in a step.
    return int(mixBits(key) % 100) < density;
}

// What the effect puts on one fixture in one frame: a colour, or a position of the x/y channels.
struct Look {
    // Picks which part of the look applies: the colour when false, the x/y position when true.
    bool moves = false;
    RgbColour colour;
    int x = 0;
    int y = 0;
};

// Frame k of one cycle of `frames` (as made, before the direction), for the fixture at
// position i of n, in step `step` of the whole effect (counted from 0).
Look lookOf(const EffectSettings &s, int k, int frames, int i, int n, int step)
{
    const double t = double(k) / frames;
    // The fraction of a cycle this fixture runs behind the first. For example, a spread of 360
    // with 4 fixtures puts fixture 1 at 0.25.
    const double shift = s.spread / 360.0 * i / n;
    const RgbColour &first = s.colours.front();
    Look look;
    switch (s.kind) {
    case EffectKind::Chase: {
        // The index of the fixture the chase head is on, done in 64-bit so k * n cannot overflow.
        // With 8 frames and 4 fixtures, frame 5 gives 2.
        const int at = int(std::int64_t(k) * n / frames);
        // Taking the modulo twice keeps the distance non-negative, so the lit block wraps past the
        // last fixture. With n 4, head 3 and block 2, fixtures 3 and 0 are lit.
        look.colour = ((i - at) % n + n) % n < s.blockSize ? first : s.background;
        break;
    }
    case EffectKind::Rainbow:
        // Subtracting the shift makes later fixtures show the hues that earlier ones showed
        // before.
        look.colour = hueColour(t - shift);
        break;
    case EffectKind::ColourFade: {
        const int m = int(s.colours.size());
        // x runs over 0..m across the cycle. With 3 colours at phase 0.5, x is 1.5, halfway
        // between colours 1 and 2. The last colour blends back into the first.
        const double x = wrap(t - shift) * m;
        const int j = std::min(m - 1, int(x));
        look.colour = mixColours(s.colours[std::size_t(j)], s.colours[std::size_t((j + 1) % m)], x - j);
        break;
    }
    case EffectKind::Strobe:
        // Even frames show the first colour. With alternate set, odd positions are offset by one
        // frame, so neighbours flash in turn.
        look.colour = (k + (s.alternate ? i : 0)) % 2 == 0 ? first : s.background;
        break;
    case EffectKind::Breathe:
        // (1 - cos)/2 goes from 0 up to 1 and back over a cycle: phase 0 is black and phase 0.5 is
        // full colour.
        look.colour = scaled(first, (1 - std::cos(Tau * (t - shift))) / 2);
        break;
    case EffectKind::Twinkle:
        // This uses the step of the whole effect, not the frame, so each written step draws
        // afresh, across cycles and bounces too.
        look.colour = twinkleLit(s.seed, step, i, s.density) ? first : s.background;
        break;
    case EffectKind::Wipe: {
        // u runs from 1 up to 2n over the cycle. The first half lights fixtures from the start and
        // the second half puts them out from the start. With 4 fixtures and 8 frames, u is k+1:
        // frame 3 lights all of them, frame 5 only 2 and 3, and frame 7 none.
        const int u = int(std::int64_t(k + 1) * 2 * n / frames);
        look.colour = (u <= n ? i < u : i >= u - n) ? first : s.background;
        break;
    }
    case EffectKind::Circle:
    case EffectKind::FigureEight:
    case EffectKind::Line: {
        look.moves = true;
        const double a = Tau * (t - shift);
        double dx = 0;
        double dy = 0;
        if (s.kind == EffectKind::Circle) {
            dx = std::cos(a);
            dy = std::sin(a);
        } else if (s.kind == EffectKind::FigureEight) {
            dx = std::sin(a);
            dy = std::sin(2 * a);
        } else {
            // Along the line at an even pace, from one end to the other and back.
            const double u = wrap(t - shift);
            // A triangle wave: -1 at 0, 0 at 0.25, 1 at 0.5 and 0 again at 0.75. Giving x and y
            // the same value traces a diagonal.
            dx = dy = u < 0.5 ? 4 * u - 1 : 3 - 4 * u;
        }
        // With centre 128 and size 64, the channel swings over 64..192. Anything past 0..255 is
        // clamped, which flattens the shape.
        look.x = roundLevel(s.centreX + s.sizeX * dx);
        look.y = roundLevel(s.centreY + s.sizeY * dy);
        break;
    }
    }
    return look;
}

// The frame of one cycle that written step q (0-based within the cycle) shows.
int frameOf(const EffectSettings &s, int q)
{
    const int frames = std::max(1, s.stepsPerCycle);
    switch (s.direction) {
    case EffectDirection::Forward:
        return q;
    case EffectDirection::Backward:
        return frames - 1 - q;
    case EffectDirection::Bounce:
        // A bounce plays the frames and then mirrors them back. With 5 frames the written cycle is
        // 0,1,2,3,4,3,2,1, so q 5 gives 3.
        return q < frames ? q : 2 * frames - 2 - q;
    }
    return q;
}

} // namespace

std::vector<int> patchedFixtures(const ShowData &show, std::span<const int> fixtures)
{
    std::vector<int> out;
    std::bitset<FixtureCount + 1> seen;
    for (const int f : fixtures) {
        // Only the first occurrence of a fixture number is kept, and the bitset tracks the numbers
        // already taken.
        if (f < 1 || f > FixtureCount || seen.test(std::size_t(f)) || !show.isPatched(f))
            continue;
        seen.set(std::size_t(f));
        out.push_back(f);
    }
    return out;
}

EffectGeneration generateEffect(const ShowData &show, const EffectBase &base, std::span<const int> fixtures,
                                const EffectSettings &settings)
{
    EffectGeneration out;
    // The settings are checked first because lookOf relies on them, for example on colours holding
    // at least one entry.
    out.settingsProblem = checkSettings(settings);
    if (out.settingsProblem != EffectSettingsProblem::None) {
        out.problem = EffectProblem::Settings;
        return out;
    }
    // A request that is too long is refused before any steps are allocated.
    if (settings.totalSteps() > MaxStepsPerProgram) {
        out.problem = EffectProblem::TooManySteps;
        return out;
    }
    const std::vector<int> order = patchedFixtures(show, fixtures);
    if (order.empty()) {
        out.problem = EffectProblem::NoFixtures;
        return out;
    }
    const int n = int(order.size());
    std::vector<EffectChannels> channels;
    channels.reserve(order.size());
    bool anyMoves = false;
    for (const int f : order) {
        channels.push_back(EffectChannels::ofFixture(show, f));
        anyMoves = anyMoves || channels.back().canMove();
    }
    const bool shape = isShapeEffect(settings.kind);
    // A shape effect needs at least one fixture with both pan and tilt; other fixtures are simply
    // skipped later.
    if (shape && !anyMoves) {
        out.problem = EffectProblem::NoMovingHeads;
        return out;
    }

    // The step the effect starts from, in the generated layout.
    EffectStep first;
    first.duration = Integer(settings.duration);
    // When the base step lies in the tables, the levels and fades of every fixture are copied, not
    // only the chosen ones. Otherwise every cell starts at 0.
    const bool baseInTables = base.step >= 1 && LevelTable::inRange(base.program, 1, base.step, 0);
    if (baseInTables) {
        for (int f = 1; f <= FixtureCount; ++f) {
            const std::int16_t *levels = show.ChannelValue.channelCells(base.program, f, base.step);
            const std::int16_t *fades = show.ChannelFade.channelCells(base.program, f, base.step);
            std::copy(levels, levels + EffectStep::Stride, first.levels.begin() + EffectStep::at(f, 0));
            std::copy(fades, fades + EffectStep::Stride, first.fades.begin() + EffectStep::at(f, 0));
        }
    }

    const int frames = std::max(1, settings.stepsPerCycle);
    const int perCycle = settings.stepsPerWrittenCycle();
    const int total = settings.totalSteps();
    const std::int16_t fadeFlag = settings.fade ? 1 : 0;
    // Every step starts as a copy of the base, which is how channels the effect does not write
    // keep their levels.
    out.steps.assign(std::size_t(total), first);
    for (int step = 0; step < total; ++step) {
        EffectStep &written = out.steps[std::size_t(step)];
        // First find the position within the written cycle, then map it through the direction to a
        // frame.
        const int k = frameOf(settings, step % perCycle);
        for (int i = 0; i < n; ++i) {
            const EffectChannels &ch = channels[std::size_t(i)];
            if (shape && !ch.canMove())
                continue;
            // Here i is the fixture's position in room order, while the cells are addressed by its
            // fixture number from order.
            const Look look = lookOf(settings, k, frames, i, n, step);
            std::int16_t *levels = written.levels.data() + EffectStep::at(order[std::size_t(i)], 0);
            std::int16_t *fades = written.fades.data() + EffectStep::at(order[std::size_t(i)], 0);
            const std::uint32_t used =
                look.moves ? ch.writePosition(look.x, look.y, levels) : ch.writeColour(look.colour, levels);
            // Only channels marked in the returned bit set get the fade flag; the others keep the
            // base step's flag.
            for (int c = 1; c <= ch.channelCount(); ++c)
                if (used & (1U << c))
                    fades[c] = fadeFlag;
        }
    }
    return out;
}

} // namespace tz58
