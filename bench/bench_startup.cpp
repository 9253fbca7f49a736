// Start-up of the desktop tool beside a bare window, offscreen, in one run, measured two ways.
// In a process of its own, as a user starts the program: the time from launching it to the first
// frame of its main window, beside a process that shows the bare window (both are this
// benchmark's program, run with --start-one, so the tool's libraries are loaded by both and the
// difference is what the tool does before its first frame). And within one process: the time from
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
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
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

// The menu bar as lines of text, for the bare window of a process of its own: per entry its
// depth, its kind (m: menu, s: separator, a: action), its shortcuts and its text, tab-separated.
void writeEntries(QTextStream &out, const std::vector<MenuEntry> &entries, int depth = 0)
{
    for (const MenuEntry &entry : entries) {
        const QChar kind = entry.menu ? u'm' : entry.separator ? u's' : u'a';
        out << depth << '\t' << kind << '\t' << QKeySequence::listToString(entry.keys) << '\t' << entry.text
            << '\n';
        if (entry.menu)
            writeEntries(out, entry.entries, depth + 1);
    }
}

std::vector<MenuEntry> readEntries(QTextStream &in)
{
    std::vector<MenuEntry> top;
    std::vector<std::vector<MenuEntry> *> open{&top};
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 4)
            continue;
        const int depth = std::clamp(fields.at(0).toInt(), 0, int(open.size()) - 1);
        open.resize(std::size_t(depth) + 1);
        MenuEntry entry;
        entry.menu = fields.at(1) == u"m";
        entry.separator = fields.at(1) == u"s";
        entry.keys = QKeySequence::listFromString(fields.at(2));
        entry.text = fields.mid(3).join(u'\t');
        open.back()->push_back(std::move(entry));
        if (open.back()->back().menu)
            open.push_back(&open.back()->back().entries);
    }
    return top;
}

// The child process: shows the tool, or the bare window with the menu bar in `menuFile`, says
// "painted" on its standard output at the first frame and ends.
int startOne(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString what = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<Tool> tool;
    std::unique_ptr<QMainWindow> bare;
    FirstFrame frame;
    if (what == u"tool") {
        tool = std::make_unique<Tool>();
        tool->start();
    } else {
        QFile menus(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
        if (!menus.open(QIODevice::ReadOnly | QIODevice::Text))
            return 2;
        QTextStream in(&menus);
        bare = std::make_unique<QMainWindow>();
        addEntries(*bare->menuBar(), readEntries(in));
        Fun_ColourMenuBar(*bare);
        bare->resize(QSize(QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]).toInt()));
        bare->show();
    }
    if (!frame.wait())
        return 1;
    QTextStream(stdout) << "painted" << Qt::endl;
    return 0;
}

// Launches this program with `arguments` and returns the milliseconds until it said "painted",
// or -1.
double launchToFirstFrame(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    double ms = -1;
    while (child.waitForReadyRead(30000)) {
        if (child.readAll().contains("painted")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    child.waitForFinished(30000);
    return ms;
}

void BM_LaunchBesideBareWindow(benchmark::State &state)
{
    const Reference ref = reference();
    QTemporaryDir dir;
    const QString menuPath = QDir(dir.path()).filePath(QStringLiteral("menus.txt"));
    {
        QFile menus(menuPath);
        if (!menus.open(QIODevice::WriteOnly | QIODevice::Text)) {
            state.SkipWithError("cannot write the menu bar's file");
            return;
        }
        QTextStream out(&menus);
        writeEntries(out, ref.menuBar);
    }
    const QStringList toolArgs{QStringLiteral("--start-one"), QStringLiteral("tool")};
    const QStringList bareArgs{QStringLiteral("--start-one"), QStringLiteral("bare"), menuPath,
                               QString::number(ref.size.width()), QString::number(ref.size.height())};
    std::vector<double> toolWall, bareWall;
    bool toolFirst = false;
    for (auto _ : state) {
        double tool = 0;
        double bare = 0;
        if (toolFirst) {
            tool = launchToFirstFrame(toolArgs);
            bare = launchToFirstFrame(bareArgs);
        } else {
            bare = launchToFirstFrame(bareArgs);
            tool = launchToFirstFrame(toolArgs);
        }
        toolFirst = !toolFirst;
        if (tool < 0 || bare < 0) {
            state.SkipWithError("a window never painted");
            return;
        }
        toolWall.push_back(tool);
        bareWall.push_back(bare);
        state.SetIterationTime(tool / 1000);
    }
    state.counters["tool_ms"] = median(toolWall);
    state.counters["bare_ms"] = median(bareWall);
    state.counters["ratio"] = median(bareWall) > 0 ? median(toolWall) / median(bareWall) : 0;
}
BENCHMARK(BM_LaunchBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--start-one") == 0)
        return startOne(argc, argv);
    return bench::runBenchmarksIn<QApplication>(argc, argv);
}
