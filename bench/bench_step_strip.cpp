// Benchmark of the step strip offscreen: a 200-step program with 56 patched RGB fixtures.
// BM_StripRedrawAll is a repaint of the whole strip after its layout changed (the colours of
// all 11,200 cells read, drawn into the strip's image and painted); BM_StripUpdateOneStep is an
// edit of one level (the colours read again, one column drawn and painted); BM_StripNoChange is
// an update that finds nothing changed, as after a step change.
#include "bench_main.h"
#include "pictures/step_strip.h"
#include "pictures/widgets/step_strip_widget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

using namespace tz58;

namespace
{

constexpr int ProgramA = 40;
constexpr int ProgramB = 41;

struct Bench {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    StepStrip strip;
    StepStripWidget widget{strip};
    QPixmap target;

    Bench()
    {
        const char *rgb[] = {"r", "g", "b"};
        for (int f = 1; f <= FixtureCount; ++f) {
            show->FixtureStartAddress[f] = Integer(1 + 9 * (f - 1));
            show->FixtureChannelCount[f] = 3;
            for (int c = 1; c <= 3; ++c)
                show->ChannelRemark[f][c] = QString::fromLatin1(rgb[c - 1]);
        }
        for (int p : {ProgramA, ProgramB}) {
            show->ProgramStepCount[p] = MaxStepsPerProgram;
            for (int s = 1; s <= MaxStepsPerProgram; ++s) {
                show->StepDuration[p][s] = Integer(1 + (s * 13 + p) % 60);
                for (int f = 1; f <= FixtureCount; ++f)
                    for (int c = 1; c <= 3; ++c)
                        show->ChannelValue(p, f, s, c) = std::int16_t((s * 7 + f * 3 + c * 50 + p) % 256);
            }
        }
        widget.apply(strip.update(*show, ProgramA), 1);
        target = QPixmap(widget.size());
    }
    void paint(const QRect &area) { widget.render(&target, area.topLeft(), QRegion(area)); }
};

void BM_StripRedrawAll(benchmark::State &state)
{
    Bench b;
    int program = ProgramA;
    for (auto _ : state) {
        program = program == ProgramA ? ProgramB : ProgramA;
        const StepStrip::Change change = b.strip.update(*b.show, program);
        b.widget.apply(change, 1);
        b.paint(b.widget.rect());
    }
    state.counters["width_px"] = b.strip.width();
}
BENCHMARK(BM_StripRedrawAll)->Unit(benchmark::kMillisecond);

void BM_StripUpdateOneStep(benchmark::State &state)
{
    Bench b;
    int level = 0;
    for (auto _ : state) {
        level = (level + 1) % 256;
        b.show->ChannelValue(ProgramA, 30, 120, 2) = std::int16_t(level);
        const StepStrip::Change change = b.strip.update(*b.show, ProgramA);
        b.widget.apply(change, 120);
        b.paint(b.strip.columnRect(120));
    }
}
BENCHMARK(BM_StripUpdateOneStep)->Unit(benchmark::kMicrosecond);

void BM_StripNoChange(benchmark::State &state)
{
    Bench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.strip.update(*b.show, ProgramA).any());
}
BENCHMARK(BM_StripNoChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tz58::bench::runBenchmarksIn<QApplication>(argc, argv);
}
