// Benchmarks of the JSON interchange on two extreme shows that fit an image: the largest image
// (all 56 fixtures patched with 20 channels, every level non-zero, most channels fading, steps
// added until the image builder refuses one more) and the largest JSON (the most steps a program
// table can address, 56 fixtures of 16 channels, all levels 0, which cost the image one byte per
// fixture and step). The second shows how far the export stays below the import's input cap.
#include "show/device_image.h"
#include "show/show_json.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

using namespace tz58;

namespace
{

// Gives the first `total` steps (programs filled in order, 200 each) their levels and fades.
void setStepCount(ShowData &s, int total)
{
    for (int p = 1; p <= ProgramCount; ++p) {
        const int steps = std::clamp(total - (p - 1) * MaxStepsPerProgram, 0, MaxStepsPerProgram);
        for (int st = s.ProgramStepCount[p] + 1; st <= steps; ++st) {
            s.StepDuration[p][st] = Integer(1 + st % 250);
            s.StepBassMode[p][st] = Integer(st % 4);
            for (int f = 1; f <= FixtureCount; ++f)
                for (int c = 1; c <= ChannelsPerFixture; ++c) {
                    s.ChannelValue(p, f, st, c) = std::int16_t(1 + (p * 7 + f * 3 + st + c) % 255);
                    s.ChannelFade(p, f, st, c) = std::int16_t((st + c) % 3 != 0 ? 1 : 0);
                }
        }
        s.ProgramStepCount[p] = Integer(steps);
    }
}

struct LargestShow {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    int steps = 0;
    qsizetype imageLength = 0;
};

LargestShow makeLargestShow()
{
    LargestShow largest;
    ShowData &s = *largest.show;
    for (int f = 1; f <= FixtureCount; ++f) {
        s.FixtureStartAddress[f] = Integer(1 + (f - 1) * 9);
        s.FixtureChannelCount[f] = ChannelsPerFixture;
        s.FixtureRemark[f] = QStringLiteral("灯具%1").arg(f);
        for (int c = 1; c <= ChannelsPerFixture; ++c)
            s.ChannelRemark[f][c] = QStringLiteral("通道%1").arg(c);
    }
    for (int i = 0; i < DeviceImage::ReservedSettingsCount; ++i)
        s.reservedSettings[i] = std::uint8_t(i + 1);

    // Binary search for the most steps that still build: lo builds, hi does not.
    DeviceImage image;
    int lo = 0;
    int hi = ProgramCount * MaxStepsPerProgram + 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        auto trial = std::make_unique<ShowData>();
        // Only the step counts matter for the length; the cells are filled for the chosen count.
        for (int f = 1; f <= FixtureCount; ++f) {
            trial->FixtureStartAddress[f] = s.FixtureStartAddress[f];
            trial->FixtureChannelCount[f] = s.FixtureChannelCount[f];
            trial->FixtureRemark[f] = s.FixtureRemark[f];
            for (int c = 1; c <= ChannelsPerFixture; ++c)
                trial->ChannelRemark[f][c] = s.ChannelRemark[f][c];
        }
        setStepCount(*trial, mid);
        (image.Fun_BuildImage(*trial).ok() ? lo : hi) = mid;
    }
    setStepCount(s, lo);
    largest.steps = lo;
    largest.imageLength = image.Fun_BuildImage(s).image.size();
    return largest;
}

// 6,553 steps in programs 1..33 (the most whose first-step offsets fit 16 bits) and 200 in 130.
LargestShow makeLongestShow()
{
    LargestShow longest;
    ShowData &s = *longest.show;
    for (int f = 1; f <= FixtureCount; ++f) {
        s.FixtureStartAddress[f] = Integer(f);
        s.FixtureChannelCount[f] = 16;
    }
    int left = DeviceImage::MaxProgramStepOffset / 10;
    for (int p = 1; p < ProgramCount; ++p) {
        s.ProgramStepCount[p] = Integer(std::min(left, MaxStepsPerProgram));
        left -= s.ProgramStepCount[p];
    }
    s.ProgramStepCount[ProgramCount] = MaxStepsPerProgram;
    for (int p = 1; p <= ProgramCount; ++p)
        for (int st = 1; st <= s.ProgramStepCount[p]; ++st)
            s.StepDuration[p][st] = 250;
    longest.steps = DeviceImage::MaxProgramStepOffset / 10 + MaxStepsPerProgram;
    longest.imageLength = DeviceImage().Fun_BuildImage(s).image.size();
    return longest;
}

void registerShow(const char *name, const LargestShow &show, const QByteArray &json)
{
    std::printf("%s: %d steps, image %lld bytes, JSON %lld bytes (input cap %lld)\n", name, show.steps,
                static_cast<long long>(show.imageLength), static_cast<long long>(json.size()),
                static_cast<long long>(ShowJson::MaxInputSize));
    benchmark::RegisterBenchmark((std::string("Export/") + name).c_str(), [&](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ShowJson::exportShow(*show.show));
        state.SetBytesProcessed(state.iterations() * json.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Import/") + name).c_str(), [&](benchmark::State &state) {
        for (auto _ : state) {
            const ShowJsonImport imported = ShowJson::importShow(json);
            if (!imported.ok())
                state.SkipWithError(qPrintable(imported.error));
        }
        state.SetBytesProcessed(state.iterations() * json.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("RoundTrip/") + name).c_str(), [&](benchmark::State &state) {
        // Export, import and build the image again: what `tz58-cli export` then `import` do.
        DeviceImage image;
        for (auto _ : state) {
            const ShowJsonImport imported = ShowJson::importShow(ShowJson::exportShow(*show.show));
            if (!imported.ok() || image.Fun_BuildImage(*imported.show).image.size() != show.imageLength)
                state.SkipWithError("round trip changed the show");
        }
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const LargestShow largest = makeLargestShow();
    const QByteArray largestJson = ShowJson::exportShow(*largest.show);
    registerShow("LargestImage", largest, largestJson);
    const LargestShow longest = makeLongestShow();
    const QByteArray longestJson = ShowJson::exportShow(*longest.show);
    registerShow("LargestJson", longest, longestJson);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
