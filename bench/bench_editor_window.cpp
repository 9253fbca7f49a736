// Benchmark of the program editor window when switching steps: a 20-channel fixture selected
// in a 200-step program, so all 20 fader columns show. One iteration is a click on ">" or "<",
// which runs the editor refresh and applies the view to the window's controls; the painting
// variant also lets the window repaint what changed. Runs offscreen; reports µs per refresh.
#include "../tests/support/service_fakes.h"
#include "bench_main.h"
#include "bench_support.h"
#include "editor/widgets/program_editor_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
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
    test::RecordingMessages messages;
    test::ScriptedFileDialogs dialogs;
    std::unique_ptr<ProgramEditorWindow> window;
    QPushButton *next = nullptr;
    QPushButton *previous = nullptr;

    Bench()
    {
        bench::fillLargestProgram(*show, Program);
        window = std::make_unique<ProgramEditorWindow>(
            *show, context, state, dir.filePath(QStringLiteral("set.ini")), messages, dialogs);
        window->show();
        window->openProgram({QStringLiteral("快拍程序 10"), Program, false});
        window->findChild<QPushButton *>(QStringLiteral("Command灯具_1"))->click();
        next = window->findChild<QPushButton *>(QStringLiteral("Command下一步"));
        previous = window->findChild<QPushButton *>(QStringLiteral("Command上一步"));
        next->click();
        QApplication::processEvents();
    }
};

void switchSteps(benchmark::State &state, bool paint)
{
    Bench b;
    bool forward = true;
    for (auto _ : state) {
        (forward ? b.next : b.previous)->click();
        forward = !forward;
        if (paint)
            QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WindowSwitchStep(benchmark::State &state)
{
    switchSteps(state, false);
}
BENCHMARK(BM_WindowSwitchStep)->Unit(benchmark::kMicrosecond);

void BM_WindowSwitchStepAndPaint(benchmark::State &state)
{
    switchSteps(state, true);
}
BENCHMARK(BM_WindowSwitchStepAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tz58::bench::runBenchmarksIn<QApplication>(argc, argv);
}
