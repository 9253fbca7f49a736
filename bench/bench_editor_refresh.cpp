// Benchmark of the program editor refresh: switching steps with a 20-channel fixture selected,
// so all 20 fader columns are loaded, in a 200-step program, with and without linked fixtures.
// Reports the time per refresh.
#include "bench_support.h"
#include "editor/program_editor.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

using namespace tz58;

namespace
{

constexpr int Program = 60;

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    EditorState state;
    std::unique_ptr<ProgramEditor> editor;

    explicit Bench(int linked)
    {
        bench::fillLargestProgram(*show, Program);
        editor =
            std::make_unique<ProgramEditor>(*show, context, state, dir.filePath(QStringLiteral("set.ini")));
        editor->windowLoaded();
        editor->Fun_OpenProgramEditor(QStringLiteral("快拍程序 10"), Program);
        editor->patch().fixtureClicked(1);
        for (int f = 2; f <= 1 + linked; ++f)
            editor->patch().fixtureRightPressed(f);
        editor->steps().stepPicked(100);
    }
};

// ">" and "<" in turn: every iteration is one step switch with a full refresh.
void BM_SwitchStep(benchmark::State &state)
{
    Bench b(int(state.range(0)));
    StepController &steps = b.editor->steps();
    bool forward = true;
    for (auto _ : state) {
        forward ? steps.nextStep() : steps.previousStep();
        forward = !forward;
        benchmark::DoNotOptimize(b.editor->view().faders[20].valueText.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwitchStep)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// Picks across the whole step list (the list itself is kept as it is).
void BM_PickStep(benchmark::State &state)
{
    Bench b(0);
    StepController &steps = b.editor->steps();
    int step = 0;
    for (auto _ : state) {
        steps.stepPicked(1 + step);
        step = (step + 37) % MaxStepsPerProgram;
        benchmark::DoNotOptimize(b.editor->view().durationText.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
