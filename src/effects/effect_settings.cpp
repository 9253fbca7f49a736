// Effect settings: step counts, defaults per effect, range checks.
#include "effects/effect_settings.h"

#include <algorithm>

namespace tz58
{

int EffectSettings::stepsPerWrittenCycle() const
{
    const int s = std::max(1, stepsPerCycle);
    // A bounce repeats neither end frame, so 5 frames take 8 steps. One frame stays 1 step,
    // because 2*1-2 would give none.
    return direction == EffectDirection::Bounce && s > 1 ? 2 * s - 2 : s;
}

int EffectSettings::totalSteps() const
{
    // A cycle count below 1 still writes one cycle.
    return stepsPerWrittenCycle() * std::max(1, cycles);
}

EffectSettings defaultSettings(EffectKind kind, int fixtureCount, const EffectSettings &current)
{
    EffectSettings s;
    s.kind = kind;
    s.placement = current.placement;
    s.duration = current.duration;
    s.cycles = current.cycles;
    // The fixture count is kept within 1..100, so the wipe's 2n steps never pass the 200 allowed
    // per cycle.
    const int n = std::clamp(fixtureCount, 1, EffectSettings::MaxStepsPerCycle / 2);
    switch (kind) {
    case EffectKind::Chase:
        // One frame per fixture, so the chase head moves exactly one fixture each step.
        s.stepsPerCycle = n;
        s.colours = {{255, 0, 0}};
        break;
    case EffectKind::Rainbow:
        s.stepsPerCycle = 24;
        s.fade = true;
        break;
    case EffectKind::ColourFade:
        s.colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        s.stepsPerCycle = 3;
        s.spread = 0;
        s.fade = true;
        break;
    case EffectKind::Strobe:
        s.colours = {{255, 255, 255}};
        s.stepsPerCycle = 2;
        // The shortest duration allowed, a tenth of a second per flash.
        s.duration = 1;
        break;
    case EffectKind::Breathe:
        s.colours = {{255, 255, 255}};
        s.stepsPerCycle = 8;
        s.spread = 0;
        s.fade = true;
        break;
    case EffectKind::Twinkle:
        s.colours = {{255, 255, 255}};
        s.stepsPerCycle = 16;
        break;
    case EffectKind::Wipe:
        s.colours = {{0, 0, 255}};
        s.stepsPerCycle = 2 * n;
        break;
    case EffectKind::Circle:
    case EffectKind::FigureEight:
    case EffectKind::Line:
        s.stepsPerCycle = 16;
        s.spread = 0;
        s.fade = true;
        break;
    }
    return s;
}

EffectSettingsProblem checkSettings(const EffectSettings &s)
{
    const auto inLevels = [](int v) { return v >= 0 && v <= 255; };
    const auto colourOk = [&inLevels](const RgbColour &c) {
        return inLevels(c.red) && inLevels(c.green) && inLevels(c.blue);
    };
    // The checks run in a fixed order and only the first problem found is returned.
    if (s.stepsPerCycle < 1 || s.stepsPerCycle > EffectSettings::MaxStepsPerCycle)
        return EffectSettingsProblem::StepsPerCycle;
    if (s.cycles < 1 || s.cycles > EffectSettings::MaxCycles)
        return EffectSettingsProblem::Cycles;
    if (s.duration < EffectSettings::MinDuration || s.duration > EffectSettings::MaxDuration)
        return EffectSettingsProblem::Duration;
    const int minColours = s.kind == EffectKind::ColourFade ? EffectSettings::MinColourFadeColours : 1;
    if (int(s.colours.size()) < minColours || int(s.colours.size()) > EffectSettings::MaxColours)
        return EffectSettingsProblem::Colours;
    // There is no upper limit here; a block at least as large as the fixture count lights every
    // fixture in every frame.
    if (s.blockSize < 1)
        return EffectSettingsProblem::BlockSize;
    if (s.density < 1 || s.density > 100)
        return EffectSettingsProblem::Density;
    if (!std::all_of(s.colours.begin(), s.colours.end(), colourOk) || !colourOk(s.background) ||
        !inLevels(s.centreX) || !inLevels(s.centreY) || !inLevels(s.sizeX) || !inLevels(s.sizeY))
        return EffectSettingsProblem::Level;
    if (s.spread < 0 || s.spread > 360)
        return EffectSettingsProblem::Spread;
    return EffectSettingsProblem::None;
}

} // namespace tz58
