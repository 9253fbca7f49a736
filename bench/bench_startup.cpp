// Start-up of the desktop tool beside a bare window, offscreen, in one run: the time from
// building DesktopTool (as the program does, with its settings in a fresh folder) to the first
// frame the main window paints, and the time a bare QMainWindow of the same size, carrying a
// copy of the tool's menu bar (the same menus, entries, shortcuts and colours), takes to its first
// frame. Each iteration starts both, in turns first, so that caches warm both alike. Reports the
// medians and their ratio, the figure to watch, on the wall clock and on the CPU clock (the one
// to read on a machine busy with other work).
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
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <vector>

using namespace tz58;

namespace
{

// Watches, from its making, for the first frame that a main window paints (a paint event that
// reaches it or any widget in it: a main window covered by its central widget may get none
// itself). Made before the window, so that a frame painted while the window is being built and
// shown counts too.
class FirstFrame final : public QObject
{
public:
    FirstFrame() { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstFrame() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Runs the event loop until the frame has been painted; false when that takes more than
    // `limitMs`.
    bool wait(int limitMs = 30000)
    {
        if (!painted_) {
            QTimer::singleShot(limitMs, &loop_, &QEventLoop::quit);
            loop_.exec();
        }
        return painted_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() &&
            qobject_cast<QMainWindow *>(static_cast<QWidget *>(watched)->window())) {
            painted_ = true;
            // The rest of the frame paints before the loop looks at its queue again.
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop loop_;
    bool painted_ = false;
};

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
        MenuEntry entry{
            action->text(), action->shortcuts(), action->isSeparator(), {}, action->menu() != nullptr};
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
    // The settings of a tool that has run before, so that the start-up finds them as it does on
    // a user's machine and writes nothing.
    Tool()
    {
        QFile settings(QDir(dir.path()).filePath(QStringLiteral("set.ini")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(QStringLiteral("版本=20160427\r\n串口=1\r\n波特率=9600\r\nIP=192.168.1.219\r\n"
                                          "端口=3219\r\n直接测试=8\r\n")
                               .toUtf8());
    }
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
    FirstFrame frame;
    MainWindow &window = t.start();
    frame.wait();
    return {entriesOf(window.menuBar()->actions()), window.size()};
}

// The time a start took: on the wall clock, and on the process's CPU clock (which a machine
// busy with other work does not stretch).
struct StartTime {
    double wallMs = -1; // -1: the window never painted
    double cpuMs = 0;
};

double cpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// From building the tool to its first frame.
StartTime toolStart()
{
    auto t = std::make_unique<Tool>();
    FirstFrame frame;
    const double cpuStart = cpuMs();
    QElapsedTimer timer;
    timer.start();
    t->start();
    if (qEnvironmentVariableIsSet("TZ58_STARTUP_TRACE"))
        qInfo("start() took %.1f ms", double(timer.nsecsElapsed()) / 1e6);
    const bool painted = frame.wait();
    return {painted ? double(timer.nsecsElapsed()) / 1e6 : -1, cpuMs() - cpuStart};
}

// The same for the bare window with the tool's menu bar.
StartTime bareStart(const Reference &ref)
{
    FirstFrame frame;
    const double cpuStart = cpuMs();
    QElapsedTimer timer;
    timer.start();
    QMainWindow window;
    addEntries(*window.menuBar(), ref.menuBar);
    Fun_ColourMenuBar(window);
    window.resize(ref.size);
    window.show();
    const bool painted = frame.wait();
    return {painted ? double(timer.nsecsElapsed()) / 1e6 : -1, cpuMs() - cpuStart};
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
    std::vector<double> toolWall, bareWall, toolCpu, bareCpu;
    bool toolFirst = false;
    for (auto _ : state) {
        StartTime tool;
        StartTime bare;
        if (toolFirst) {
            tool = toolStart();
            bare = bareStart(ref);
        } else {
            bare = bareStart(ref);
            tool = toolStart();
        }
        toolFirst = !toolFirst;
        if (tool.wallMs < 0 || bare.wallMs < 0) {
            state.SkipWithError("a window never painted");
            return;
        }
        toolWall.push_back(tool.wallMs);
        bareWall.push_back(bare.wallMs);
        toolCpu.push_back(tool.cpuMs);
        bareCpu.push_back(bare.cpuMs);
        state.SetIterationTime(tool.wallMs / 1000);
    }
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    state.counters["tool_ms"] = median(toolWall);
    state.counters["bare_ms"] = median(bareWall);
    state.counters["ratio"] = ratio(median(toolWall), median(bareWall));
    state.counters["tool_cpu_ms"] = median(toolCpu);
    state.counters["bare_cpu_ms"] = median(bareCpu);
    state.counters["cpu_ratio"] = ratio(median(toolCpu), median(bareCpu));
}
BENCHMARK(BM_StartupBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarksIn<QApplication>(argc, argv);
}
