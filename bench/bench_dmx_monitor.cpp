// Benchmarks of the preview cycle with the DMX monitor shown (offscreen), on a full patch of
// 56 RGB-and-dimmer fixtures with a fan and the air conditioner: the logic of one cycle is the
// frame built, masked and queued, the monitor's cells read from it and the changed cells
// marked for repaint, and in a run the run window's fixture colours too. The painting itself
// happens later in the event loop and is measured apart (BM_MonitorPaint...).
//
// BM_LiveCycleWithMonitor:  live frame while a fader moves (one fixture's cells change);
// BM_RunCycleWithMonitor:   run with every channel fading (every cell changes) and the run
//                           window (colour row and level listing);
// BM_RunCycleWithMonitorNoListing: the same without the listing's text;
// BM_MonitorPaintAll:       the repaint of all 512 cells;
// BM_MonitorPaintOneFixture: the repaint of one fixture's cells.
#include "bench_main.h"
#include "common/clock.h"
#include "link/frame_protocol.h"
#include "pictures/widgets/dmx_monitor_widget.h"
#include "pictures/widgets/dmx_monitor_window.h"
#include "preview/preview_cycle.h"
#include "preview/widgets/run_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

using namespace tz58;

namespace
{
constexpr int Program = 77;

std::unique_ptr<ShowData> fullShow()
{
    auto show = std::make_unique<ShowData>();
    show->ProgramStepCount[Program] = 2;
    const char *remarks[] = {"d", "r", "g", "b", "w"};
    for (int s = 1; s <= 2; ++s)
        show->StepDuration[Program][s] = 25;
    for (int f = 1; f <= FixtureCount; ++f) {
        show->FixtureStartAddress[f] = Integer(1 + (f - 1) * 9);
        show->FixtureChannelCount[f] = 9;
        for (int c = 1; c <= 5; ++c)
            show->ChannelRemark[f][c] = QString::fromLatin1(remarks[c - 1]);
        for (int s = 1; s <= 2; ++s)
            for (int c = 1; c <= 9; ++c) {
                show->ChannelValue(Program, f, s, c) = Integer((f * 31 + c * 7 + s * 101) % 256);
                show->ChannelFade(Program, f, s, c) = Integer(s == 1);
            }
    }
    show->FanAddress[1] = 40;
    show->FanAddress[2] = 41;
    show->AirConAddress = 300;
    show->AirConChannelCount = 5;
    return show;
}

// The run display goes to a real run window; nothing is docked.
class WindowRunHost final : public RunHost
{
public:
    void dockRunWindow() override {}
    void dockEditorWindow() override {}
    void showMessage(const QString &) override {}
    void showRunDisplay(const RunDisplay &display) override
    {
        if (!window)
            return;
        if (listing)
            window->showRunDisplay(display);
        else
            window->showFrameColours();
    }
    RunWindow *window = nullptr;
    // The level listing of the run window is written too.
    bool listing = true;
};

struct Setup {
    std::unique_ptr<ShowData> show = fullShow();
    EditingContext context{1, Program, 1, 0};
    Integer modeCell = EditorModeEditing;
    EditorModeCell mode{modeCell};
    ManualClock clock;
    FrameProtocol protocol{clock};
    WindowRunHost host;
    PreviewCycle cycle{*show, context, mode, [this](const QString &hex) { protocol.Fun_QueueCommand(hex); },
                       host};
    RunWindow runWindow{cycle.run()};
    DmxMonitorWindow monitor{*show, cycle.frame()};
    QPixmap target{monitor.grid().size()};

    Setup()
    {
        host.window = &runWindow;
        monitor.show();
        cycle.setFrameListener([this](const PreviewFrame &) { monitor.frameSent(); });
        cycle.Fun_PreviewCycle();
        QCoreApplication::processEvents();
    }
    void paint(const QRect &area) { monitor.grid().render(&target, area.topLeft(), QRegion(area)); }
};
} // namespace

static void BM_LiveCycleWithMonitor(benchmark::State &state)
{
    Setup s;
    int level = 0;
    for (auto _ : state) {
        // A fader of fixture 30 moves.
        level = (level + 1) % 256;
        s.show->ChannelValue(Program, 30, 1, 3) = Integer(level);
        s.cycle.Fun_PreviewCycle();
    }
    state.counters["queued"] = double(s.protocol.queue().size());
}
BENCHMARK(BM_LiveCycleWithMonitor)->Unit(benchmark::kMicrosecond);

static void BM_RunCycleWithMonitor(benchmark::State &state)
{
    Setup s;
    s.runWindow.show();
    s.cycle.run().Fun_StartRun();
    for (auto _ : state)
        s.cycle.Fun_PreviewCycle();
    state.counters["queued"] = double(s.protocol.queue().size());
}
BENCHMARK(BM_RunCycleWithMonitor)->Unit(benchmark::kMicrosecond);

// The same without the run window's level listing, whose text the text box lays out anew each
// cycle: the engine, the frame, the monitor and the fixture colours.
static void BM_RunCycleWithMonitorNoListing(benchmark::State &state)
{
    Setup s;
    s.host.listing = false;
    s.runWindow.show();
    s.cycle.run().Fun_StartRun();
    for (auto _ : state)
        s.cycle.Fun_PreviewCycle();
}
BENCHMARK(BM_RunCycleWithMonitorNoListing)->Unit(benchmark::kMicrosecond);

static void BM_MonitorPaintAll(benchmark::State &state)
{
    Setup s;
    for (auto _ : state)
        s.paint(s.monitor.grid().rect());
}
BENCHMARK(BM_MonitorPaintAll)->Unit(benchmark::kMicrosecond);

static void BM_MonitorPaintOneFixture(benchmark::State &state)
{
    Setup s;
    const DmxMonitorWidget &grid = s.monitor.grid();
    const QRect cells = grid.cellRect(1 + 29 * 9).united(grid.cellRect(9 + 29 * 9));
    for (auto _ : state)
        s.paint(cells);
}
BENCHMARK(BM_MonitorPaintOneFixture)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return tz58::bench::runBenchmarksIn<QApplication>(argc, argv);
}
