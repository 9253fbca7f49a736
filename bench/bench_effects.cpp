// Benchmarks of the effects: generating 200 steps for a full patch (56 fixtures of 20
// channels, colour and pan/tilt channels labelled), writing them into a program, and one tick
// of the effect window's preview (the swatches of 56 fixtures and the live frame), which the
// window runs every 40 ms while the preview plays.
#include "effects/effects_model.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace tz58;

namespace
{
constexpr int Program = 33;

// 56 fixtures of 20 channels: red, green, blue, white, amber, dimmer, x, y, then unlabelled
// channels; step 1 holds levels everywhere.
std::unique_ptr<ShowData> fullShow()
{
    auto show = std::make_unique<ShowData>();
    const char *roles[] = {"r", "g", "b", "w", "a", "d", "x", "y"};
    for (int f = 1; f <= FixtureCount; ++f) {
        show->FixtureStartAddress[f] = Integer(1 + (f - 1) * 9);
        show->FixtureChannelCount[f] = ChannelsPerFixture;
        for (int c = 1; c <= 8; ++c)
            show->ChannelRemark[f][c] = QString::fromLatin1(roles[c - 1]);
        for (int c = 1; c <= ChannelsPerFixture; ++c)
            show->ChannelValue(Program, f, 1, c) = std::int16_t((f * 31 + c * 7) % 256);
    }
    show->ProgramStepCount[Program] = 1;
    return show;
}

std::vector<int> allFixtures()
{
    std::vector<int> out;
    for (int f = 1; f <= FixtureCount; ++f)
        out.push_back(f);
    return out;
}

EffectSettings settingsOf(EffectKind kind)
{
    EffectSettings s = defaultSettings(kind, FixtureCount);
    s.stepsPerCycle = 200;
    s.cycles = 1;
    s.fade = true;
    return s;
}

void BM_GenerateEffect(benchmark::State &state)
{
    const auto show = fullShow();
    const std::vector<int> fixtures = allFixtures();
    const EffectSettings s = settingsOf(EffectKind(state.range(0)));
    for (auto _ : state) {
        EffectGeneration g = generateEffect(*show, {Program, 1}, fixtures, s);
        benchmark::DoNotOptimize(g.steps.data());
    }
    state.SetLabel("200 steps, 56 fixtures x 20 channels");
}
BENCHMARK(BM_GenerateEffect)
    ->Arg(int(EffectKind::Rainbow))
    ->Arg(int(EffectKind::ColourFade))
    ->Arg(int(EffectKind::Twinkle))
    ->Arg(int(EffectKind::Circle))
    ->Unit(benchmark::kMillisecond);

// Generating and writing 200 steps in place of the program's steps, as "生成" does.
void BM_GenerateAndWrite(benchmark::State &state)
{
    const auto show = fullShow();
    const std::vector<int> fixtures = allFixtures();
    const EffectSettings s = settingsOf(EffectKind::Rainbow);
    for (auto _ : state) {
        EditingContext context{1, Program, 1, 0};
        const EffectOutcome out = applyEffect(*show, context, fixtures, s);
        benchmark::DoNotOptimize(out.firstStep);
    }
}
BENCHMARK(BM_GenerateAndWrite)->Unit(benchmark::kMillisecond);

// One preview tick: the colours of 56 swatches and the live frame, 40 ms on each time. The
// counter gives the share of a core the preview takes at that tick rate.
void BM_PreviewTick(benchmark::State &state)
{
    const auto show = fullShow();
    EditingContext context{1, Program, 1, 0};
    ManualClock clock;
    EffectsModel model(*show, context, clock);
    model.reloadFixtures();
    model.setSettings(settingsOf(EffectKind::Rainbow));
    model.play();
    PreviewFrame frame;
    for (auto _ : state) {
        clock.advance(40);
        const std::vector<RgbColour> colours = model.swatches();
        model.fillLiveFrame(frame);
        benchmark::DoNotOptimize(colours.data());
        benchmark::DoNotOptimize(frame.level(1));
    }
    // Time per tick x 25 ticks a second: the time the preview keeps a core busy in each second.
    state.counters["busy_per_second_at_25Hz"] = benchmark::Counter(
        1.0 / 25, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
