// Benchmark of the program editor window when switching steps: a 20-channel fixture selected
// in a 200-step program, so all 20 fader columns show. One iteration is a click on ">" or "<",
// which runs the editor refresh and applies the view to the window's controls; the painting
// variant also lets the window repaint what changed. Runs offscreen; reports µs per refresh.
#include "bench_main.h"
#include "editor/widgets/program_editor_window.h"
#include "ui/file_dialogs.h"
#include "ui/message_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

using namespace tz58;

namespace
{

constexpr int Program = 60;

struct SilentMessages final : MessageService {
    void information(const QString &) override {}
    bool askYesNo(const QString &) override { return false; }
};

struct NoDialogs final : FileDialogs {
    QString Fun_OpenFileDialog(const QString &) override { return {}; }
    QString Fun_SaveFileDialog(const QString &) override { return {}; }
};

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    EditorState state;
    SilentMessages messages;
    NoDialogs dialogs;
    std::unique_ptr<ProgramEditorWindow> window;
    QPushButton *next = nullptr;
    QPushButton *previous = nullptr;

    Bench()
    {
        for (int f = 1; f <= FixtureCount; ++f) {
            show->FixtureStartAddress[f] = Integer(1 + 9 * (f - 1));
            show->FixtureChannelCount[f] = ChannelsPerFixture;
            show->FixtureRemark[f] = QStringLiteral("灯%1").arg(f);
            for (int c = 1; c <= ChannelsPerFixture; ++c)
                show->ChannelRemark[f][c] = QStringLiteral("通道%1").arg(c);
        }
        show->ProgramStepCount[Program] = MaxStepsPerProgram;
        show->ProgramTrigger[Program] = 1; // the bass fields are shown and filled as well
        for (int s = 1; s <= MaxStepsPerProgram; ++s) {
            show->StepDuration[Program][s] = Integer(1 + s % 250);
            show->StepRepeatToStep[Program][s] = Integer(s / 2);
            for (int f = 1; f <= FixtureCount; ++f)
                for (int c = 1; c <= ChannelsPerFixture; ++c) {
                    show->ChannelValue(Program, f, s, c) = std::int16_t((s * 7 + f * 3 + c) % 256);
                    show->ChannelFade(Program, f, s, c) = std::int16_t((s + c) % 2);
                }
        }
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
