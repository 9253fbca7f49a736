// Start-up of the desktop tool beside a bare window, offscreen, in one run: the time from
// building DesktopTool (as the program does, with its settings in a fresh folder) to the first
// frame the main window paints, and the time a bare QMainWindow of the same size, carrying a
// copy of the tool's menu bar (the same menus, entries, shortcuts and colours), takes to its first
// frame. Each iteration starts both, in turns first, so that caches warm both alike. Reports the
// medians and their ratio, the figure to watch.
#include "../tests/support/service_fakes.h"
#include "app/desktop_tool.h"
#include "app/main_window.h"
#include "bench_main.h"
#include "common/clock.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace tz58;

namespace
{

// Runs the event loop until `window` has painted its first frame; false when that takes more
// than `limitMs`.
bool waitForFirstFrame(QWidget &window, int limitMs = 30000)
{
    class PaintWatch final : public QObject
    {
    public:
        explicit PaintWatch(QEventLoop &loop) : loop_(loop) {}
        bool painted = false;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                QTimer::singleShot(0, &loop_, &QEventLoop::quit);
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        QEventLoop &loop_;
    };
    QEventLoop loop;
    PaintWatch watch(loop);
    window.installEventFilter(&watch);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    window.removeEventFilter(&watch);
    return watch.painted;
}

// A menu bar's entries as plain data, so that a bare window can be given the same one.
struct MenuEntry {
    QString text;
    QList<QKeySequence> keys;
    bool separator = false;
    std::vector<MenuEntry> entries; // the entries of a menu
    bool menu = false;
};

std::vector<MenuEntry> entriesOf(const QList<QAction *> &actions)
{
    std::vector<MenuEntry> entries;
    for (const QAction *action : actions) {
        MenuEntry entry{action->text(), action->shortcuts(), action->isSeparator(), {}, action->menu() != nullptr};
        if (action->menu())
            entry.entries = entriesOf(action->menu()->actions());
        entries.push_back(std::move(entry));
    }
    return entries;
}

void addEntries(QWidget &menu, const std::vector<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        if (entry.menu) {
            auto *sub = new QMenu(entry.text, &menu);
            addEntries(*sub, entry.entries);
            menu.addAction(sub->menuAction());
        } else if (entry.separator) {
            auto *separator = new QAction(&menu);
            separator->setSeparator(true);
            menu.addAction(separator);
        } else {
            auto *action = new QAction(entry.text, &menu);
            action->setShortcuts(entry.keys);
            menu.addAction(action);
        }
    }
}

struct Tool {
    QTemporaryDir dir;
    SteadyClock clock;
    test::RecordingMessages messages;
    test::ScriptedFileDialogs dialogs;
    std::unique_ptr<DesktopTool> tool;

    // Builds and starts the tool; the time runs from here.
    MainWindow &start()
    {
        tool = std::make_unique<DesktopTool>(
            DesktopTool::Environment{clock, SettingsLocation(dir.path(), dir.path()),
                                     SerialPortDirectory(QDir(dir.path()).filePath(QStringLiteral("ports")),
                                                         QDir(dir.path()).filePath(QStringLiteral("dev"))),
                                     messages, dialogs});
        return tool->start();
    }
};

// The tool's menu bar and window size, taken once from a tool started for the purpose.
struct Reference {
    std::vector<MenuEntry> menuBar;
    QSize size;
};

Reference reference()
{
    Tool t;
    MainWindow &window = t.start();
    waitForFirstFrame(window);
    return {entriesOf(window.menuBar()->actions()), window.size()};
}

// Milliseconds from building the tool to its first frame; -1 when it never paints.
double toolStartMs()
{
    auto t = std::make_unique<Tool>();
    QElapsedTimer timer;
    timer.start();
    MainWindow &window = t->start();
    const bool painted = waitForFirstFrame(window);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return painted ? ms : -1;
}

// The same for the bare window with the tool's menu bar.
double bareStartMs(const Reference &ref)
{
    QElapsedTimer timer;
    timer.start();
    QMainWindow window;
    addEntries(*window.menuBar(), ref.menuBar);
    Fun_ColourMenuBar(window);
    window.resize(ref.size);
    window.show();
    const bool painted = waitForFirstFrame(window);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return painted ? ms : -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartupBesideBareWindow(benchmark::State &state)
{
    const Reference ref = reference();
    std::vector<double> tool;
    std::vector<double> bare;
    bool toolFirst = false;
    for (auto _ : state) {
        double toolMs = 0;
        double bareMs = 0;
        if (toolFirst) {
            toolMs = toolStartMs();
            bareMs = bareStartMs(ref);
        } else {
            bareMs = bareStartMs(ref);
            toolMs = toolStartMs();
        }
        toolFirst = !toolFirst;
        if (toolMs < 0 || bareMs < 0) {
            state.SkipWithError("a window never painted");
            return;
        }
        tool.push_back(toolMs);
        bare.push_back(bareMs);
        state.SetIterationTime(toolMs / 1000);
    }
    const double toolMedian = median(tool);
    const double bareMedian = median(bare);
    state.counters["tool_ms"] = toolMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0 ? toolMedian / bareMedian : 0;
}
BENCHMARK(BM_StartupBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarksIn<QApplication>(argc, argv);
}
