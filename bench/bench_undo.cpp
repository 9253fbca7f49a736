// Benchmarks of the show's undo history with the largest actions the editor has: deleting all
// 200 steps of a program whose 56 fixtures have 20 channels each, and pasting 30 such steps.
// Reports the time of one undo and one redo of each (each should stay under 10 ms), the time to
// end such an action (record it as a step), the time to end a one-level action, and the memory
// that 100 of the largest actions hold in the history.
#include "editor/program_editor.h"
#include "show/show_document.h"
#include "show/show_history.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <random>

using namespace tz58;

namespace
{

constexpr int Program = 60;

enum Action { DeleteAll = 0, Paste30 = 1 };

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    EditorState state;
    ShowDocument document;
    std::unique_ptr<ProgramEditor> editor;
    std::unique_ptr<ShowHistory> history;

    Bench()
    {
        for (int f = 1; f <= FixtureCount; ++f) {
            show->FixtureStartAddress[f] = Integer(1 + 9 * (f - 1));
            show->FixtureChannelCount[f] = ChannelsPerFixture;
        }
        fill(1);
        editor =
            std::make_unique<ProgramEditor>(*show, context, state, dir.filePath(QStringLiteral("set.ini")));
        editor->windowLoaded();
        editor->Fun_OpenProgramEditor(QStringLiteral("快拍程序 10"), Program);
        history = std::make_unique<ShowHistory>(*show, context, document);
    }

    // Every level and fade of 200 steps, drawn anew for each seed: levels compress no better
    // than real ones do.
    void fill(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> level(0, 255);
        show->ProgramStepCount[Program] = MaxStepsPerProgram;
        for (int s = 1; s <= MaxStepsPerProgram; ++s) {
            show->StepDuration[Program][s] = Integer(1 + s % 250);
            for (int f = 1; f <= FixtureCount; ++f)
                for (int c = 1; c <= ChannelsPerFixture; ++c) {
                    const int v = level(random);
                    show->ChannelValue(Program, f, s, c) = std::int16_t(v);
                    show->ChannelFade(Program, f, s, c) = std::int16_t(v % 2);
                }
        }
    }

    void act(Action action)
    {
        if (action == DeleteAll) {
            editor->stepList().deleteAllSteps(DeleteAllAnswer::Yes);
        } else {
            editor->steps().stepPicked(1);
            editor->stepList().copySteps(QStringLiteral("30"));
            history->commit();
            editor->steps().stepPicked(150);
            editor->stepList().pasteSteps(QStringLiteral("30"));
        }
    }
};

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Undo (range 0) or redo (range 1) of the action (range 1): only that half is timed.
void BM_UndoRedo(benchmark::State &state)
{
    const bool redo = state.range(0) == 1;
    Bench b;
    b.act(Action(state.range(1)));
    b.history->commit();
    for (auto _ : state) {
        if (redo)
            b.history->undo();
        const auto start = std::chrono::steady_clock::now();
        redo ? b.history->redo() : b.history->undo();
        state.SetIterationTime(seconds(start));
        if (!redo)
            b.history->redo();
    }
    state.SetLabel(std::string(redo ? "redo " : "undo ") +
                   (state.range(1) == DeleteAll ? "delete all" : "paste 30"));
}
BENCHMARK(BM_UndoRedo)
    ->ArgsProduct({{0, 1}, {DeleteAll, Paste30}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Ending the largest action: the recorder finds what changed and packs it into a step.
void BM_EndLargestAction(benchmark::State &state)
{
    Bench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.history->undo();
        b.editor->stepList().deleteAllSteps(DeleteAllAnswer::Yes);
        state.ResumeTiming();
        b.history->commit();
    }
}
BENCHMARK(BM_EndLargestAction)->Unit(benchmark::kMillisecond);

// Ending an action that changed one level, as after every fader drag: what every mouse release
// and key press costs.
void BM_EndOneLevelAction(benchmark::State &state)
{
    Bench b;
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.show->ChannelValue(Program, 1, 1, 1) = std::int16_t(++level % 256);
        state.ResumeTiming();
        b.history->commit();
    }
}
BENCHMARK(BM_EndOneLevelAction)->Unit(benchmark::kMicrosecond);

// 100 of the largest actions in a row (the program filled anew and deleted again): the memory
// the history then holds, in megabytes, beside its limit of 64 MB.
void BM_MemoryOf100LargestActions(benchmark::State &state)
{
    for (auto _ : state) {
        Bench b;
        // Filling a program is as large an action as deleting it: the history ends with 100
        // steps of either kind.
        for (int i = 0; i < ShowHistory::StepLimit; ++i) {
            b.fill(unsigned(i + 2));
            b.history->commit();
            b.act(DeleteAll);
            b.history->commit();
        }
        state.counters["steps"] = b.history->steps();
        state.counters["history_MB"] = double(b.history->bytes()) / (1 << 20);
        state.counters["limit_MB"] = double(ShowHistory::MemoryLimit) / (1 << 20);
    }
}
BENCHMARK(BM_MemoryOf100LargestActions)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
