// Benchmarks of the device image on the largest show that fits: all 56 fixtures patched with
// 20 channels, every level non-zero and fading, programs filled with steps one after the other
// until the image limit is reached. Reports image bytes per second.
#include "show/device_image.h"
#include "show/show_data.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tz58;

namespace
{

void fillProgram(ShowData &show, int p)
{
    for (int s = 1; s <= MaxStepsPerProgram; ++s)
        for (int f = 1; f <= FixtureCount; ++f)
            for (int c = 1; c <= ChannelsPerFixture; ++c) {
                show.ChannelValue(p, f, s, c) = std::int16_t(1 + (p * 7 + s * 3 + f + c) % 255);
                show.ChannelFade(p, f, s, c) = 1;
            }
    for (int s = 1; s <= MaxStepsPerProgram; ++s)
        show.StepDuration[p][s] = 10;
}

// The largest show that still builds: whole programs of 200 steps, then as many steps of the
// next program as fit.
std::unique_ptr<ShowData> largestShow()
{
    auto show = std::make_unique<ShowData>();
    for (int f = 1; f <= FixtureCount; ++f) {
        show->FixtureStartAddress[f] = Integer(1 + 9 * (f - 1));
        show->FixtureChannelCount[f] = ChannelsPerFixture;
    }
    const DeviceImage image;
    for (int p = 1; p <= ProgramCount; ++p) {
        fillProgram(*show, p);
        show->ProgramStepCount[p] = MaxStepsPerProgram;
        if (image.Fun_BuildImage(*show).ok())
            continue;
        int fits = 0, tooMany = MaxStepsPerProgram;
        while (tooMany - fits > 1) {
            const int mid = (fits + tooMany) / 2;
            show->ProgramStepCount[p] = Integer(mid);
            (image.Fun_BuildImage(*show).ok() ? fits : tooMany) = mid;
        }
        show->ProgramStepCount[p] = Integer(fits);
        break;
    }
    return show;
}

int totalSteps(const ShowData &show)
{
    int steps = 0;
    for (int p = 1; p <= ProgramCount; ++p)
        steps += show.ProgramStepCount[p];
    return steps;
}

void BM_BuildLargestImage(benchmark::State &state)
{
    const auto show = largestShow();
    const DeviceImage image;
    qsizetype length = 0;
    for (auto _ : state) {
        ImageBuildResult r = image.Fun_BuildImage(*show);
        length = r.image.size();
        benchmark::DoNotOptimize(r.image.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * length);
    state.counters["image_bytes"] = double(length);
    state.counters["steps"] = totalSteps(*show);
}

// Check and read into a show that already holds the same tables (the reader's own cost).
void BM_ParseLargestImage(benchmark::State &state)
{
    const auto show = largestShow();
    const QByteArray bytes = DeviceImage().Fun_BuildImage(*show).image;
    auto target = std::make_unique<ShowData>();
    DeviceImage image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(!DeviceImage::checkImage(bytes).failed());
        image.Fun_ParseImage(bytes, *target);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
    state.counters["image_bytes"] = double(bytes.size());
}

// What loading a show file does after reading it: check, clear the show, read.
void BM_LoadLargestImage(benchmark::State &state)
{
    const auto show = largestShow();
    const QByteArray bytes = DeviceImage().Fun_BuildImage(*show).image;
    auto target = std::make_unique<ShowData>();
    DeviceImage image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(!DeviceImage::checkImage(bytes).failed());
        target->Fun_ClearShow();
        image.Fun_ParseImage(bytes, *target);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

} // namespace

BENCHMARK(BM_BuildLargestImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLargestImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargestImage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
