// EffectSettings: what an effect is to write — its kind, colours and shape, and its timing
// (steps per cycle, cycles, step duration, direction, fades) and where its steps go in the
// program. Plain values, shared by the generator, the window's model and the command line.
#pragma once

#include "editor/fader_box_texts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tz58
{

enum class EffectKind : std::uint8_t {
    Chase,       // 单色追逐
    Rainbow,     // 彩虹
    ColourFade,  // 颜色渐变
    Strobe,      // 频闪
    Breathe,     // 呼吸
    Twinkle,     // 随机闪烁
    Wipe,        // 擦除
    Circle,      // 圆
    FigureEight, // 8字
    Line,        // 直线
};
inline constexpr int EffectKindCount = 10;

// True for the effects that move the x/y (pan/tilt) channels instead of writing colours.
constexpr bool isShapeEffect(EffectKind kind)
{
    return kind == EffectKind::Circle || kind == EffectKind::FigureEight || kind == EffectKind::Line;
}

// The order in which one cycle's frames are written: as made, reversed, or there and back
// (frames 1..n, then n-1..2, so a cycle of n frames takes 2n-2 steps).
enum class EffectDirection : std::uint8_t { Forward, Backward, Bounce };

// Where the steps go: in place of the program's steps, behind the editor's current step, or
// behind the last step.
enum class EffectPlacement : std::uint8_t { Replace, InsertAfterCurrent, Append };

struct EffectSettings {
    static constexpr int MaxColours = 8;
    static constexpr int MinColourFadeColours = 2;
    static constexpr int MaxStepsPerCycle = 200;
    static constexpr int MaxCycles = 200;
    static constexpr int MinDuration = 1; // tenths of a second, as the editor keeps them
    static constexpr int MaxDuration = 250;

    EffectKind kind = EffectKind::Chase;

    // Colours: the chase, strobe, breathe, twinkle and wipe colour is the first; the colour
    // fade runs through all of them (2..8).
    std::vector<RgbColour> colours{{255, 0, 0}};
    // What the fixtures not lit show (chase, strobe, twinkle, wipe).
    RgbColour background{0, 0, 0};
    // Chase: how many neighbouring fixtures are lit together.
    int blockSize = 1;
    // Rainbow, colour fade, breathe and the shapes: how far the last fixture's phase lies
    // behind the first one's, in degrees of a cycle; the fixtures between are spread evenly.
    // 0 runs all fixtures together.
    int spread = 360;
    // Strobe: neighbouring fixtures flash in turn instead of together.
    bool alternate = false;
    // Twinkle: the seed of the random choice, and the share of fixtures lit in a step (1..100).
    std::uint32_t seed = 1;
    int density = 30;
    // Shapes: centre and size (half the width and height) in levels of the x and y channels.
    int centreX = 128;
    int centreY = 128;
    int sizeX = 64;
    int sizeY = 64;

    int stepsPerCycle = 8;
    int cycles = 1;
    int duration = 5;
    EffectDirection direction = EffectDirection::Forward;
    bool fade = false;
    EffectPlacement placement = EffectPlacement::Replace;

    // Steps one cycle takes in the program (bounce goes there and back).
    int stepsPerWrittenCycle() const;
    // Steps the whole effect takes: stepsPerWrittenCycle() x cycles.
    int totalSteps() const;
};

// The settings a new choice of effect starts from for `fixtureCount` fixtures: steps per cycle,
// fades and colours that suit it. Placement, duration and cycles are kept from `current`.
EffectSettings defaultSettings(EffectKind kind, int fixtureCount, const EffectSettings &current = {});

// What is wrong with settings, before anything is generated.
enum class EffectSettingsProblem : std::uint8_t {
    None,
    StepsPerCycle, // outside 1..200
    Cycles,        // outside 1..200
    Duration,      // outside 1..250
    Colours,       // no colour, more than 8, or fewer than 2 for a colour fade
    BlockSize,     // below 1
    Density,       // outside 1..100
    Level,         // a colour component, centre or size outside 0..255
    Spread,        // outside 0..360
};
EffectSettingsProblem checkSettings(const EffectSettings &settings);

} // namespace tz58
