// The cadence of the live frames as the controller sees them: the desktop tool (DesktopTool, as
// the program builds it, offscreen) with its scheduler, link and preview cycle, connected over Wi-Fi to
// tz58-sim --dmx-log, a program open in the editor and fader 1's value box changed every 40 ms
// as a drag does, for 10 s. Reported from the simulator's own time stamps: the median and the
// 95th percentile of the intervals between received frames (the tool paces them at 110 to
// 125 ms), their extremes, and the share of frames that brought a new level.
#include "../tests/support/service_fakes.h"
#include "../tests/support/sim_process.h"
#include "app/desktop_tool.h"
#include "app/main_window.h"
#include "bench_main.h"
#include "bench_support.h"
#include "common/clock.h"
#include "editor/widgets/program_editor_window.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>
#include <vector>

using namespace tz58;

namespace
{

constexpr int RunMs = 10000;
constexpr int WarmUpMs = 500;
constexpr int DragStepMs = 40;

// fader 1's level (channel 1) of every live frame tz58-sim --dmx-log prints, with its time stamp.
struct DmxFrame {
    qint64 ms;
    int level;
};
std::optional<DmxFrame> dmxFrame(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!line.startsWith(QLatin1String("dmx frame")) || parts.size() < 3)
        return std::nullopt;
    int level = 0;
    for (const QString &pair : parts.mid(3))
        if (pair.startsWith(QLatin1String("1=")))
            level = pair.mid(2).toInt();
    return DmxFrame{parts[2].toLongLong(), level};
}

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    const auto rank = std::size_t(std::lround(p * double(sorted.size() - 1)));
    return sorted[std::min(rank, sorted.size() - 1)];
}

void BM_LiveFrameCadenceWhileDragging(benchmark::State &state)
{
    std::vector<DmxFrame> received; // before the simulator, whose last lines may still come
    test::SimProcess sim;
    sim.onLine([&received](const QString &line) {
        if (const auto frame = dmxFrame(line))
            received.push_back(*frame);
    });
    if (!sim.startTcp({QStringLiteral("--dmx-log")})) {
        state.SkipWithError("tz58-sim did not start");
        return;
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("dev"));
    {
        QFile settings(QDir(dir.path()).filePath(QStringLiteral("set.ini")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(
                QStringLiteral("版本=20160427\r\n串口=1\r\n波特率=9600\r\nIP=127.0.0.1\r\n端口=%1\r\n")
                    .arg(sim.port())
                    .toUtf8());
    }
    SteadyClock clock;
    test::RecordingMessages messages;
    test::ScriptedFileDialogs dialogs;
    DesktopTool tool(
        DesktopTool::Environment{clock, SettingsLocation(dir.path(), dir.path()),
                                 SerialPortDirectory(QDir(dir.path()).filePath(QStringLiteral("ports")),
                                                     QDir(dir.path()).filePath(QStringLiteral("dev"))),
                                 messages, dialogs});
    tool.show().FixtureStartAddress[1] = 1;
    tool.show().FixtureChannelCount[1] = 4;
    MainWindow &window = tool.start();
    Link &link = tool.link();

    window.CDWifi连接_Click();
    if (!bench::spin([&] { return link.manager().isConnected() && !link.manager().connectInProgress(); },
                     5000)) {
        state.SkipWithError("no handshake with tz58-sim");
        return;
    }
    window.CD场景编辑_Click();
    window.Fun_进入程序编辑(OpenProgramRequest{QStringLiteral("无低音程序 1"), 1, false});
    ProgramEditorWindow &editorWindow = window.programEditorWindow();
    editorWindow.findChild<QPushButton *>(QStringLiteral("Command加一步"))->click();
    editorWindow.findChild<QPushButton *>(QStringLiteral("Command灯具_1"))->click();
    QLineEdit *value = editorWindow.findChild<QLineEdit *>(QStringLiteral("Text数值_1"));
    if (!value || tool.editor().EditorMode != EditorModeEditing) {
        state.SkipWithError("the editor did not open the program");
        return;
    }

    int level = 0;
    QTimer drag;
    drag.setInterval(DragStepMs);
    QObject::connect(&drag, &QTimer::timeout, [&] {
        level = (level + 7) % 256;
        value->setText(QString::number(level));
    });

    std::vector<double> intervals;
    qsizetype frames = 0;
    qsizetype newLevels = 0;
    for (auto _ : state) {
        drag.start();
        const qint64 from = clock.nowMs() + WarmUpMs;
        const qint64 until = from + RunMs;
        bench::spin([&] { return clock.nowMs() > until + 300; }, RunMs + WarmUpMs + 2000);
        drag.stop();
        const DmxFrame *previous = nullptr;
        for (const DmxFrame &frame : received) {
            if (frame.ms < from || frame.ms > until)
                continue;
            ++frames;
            if (previous) {
                intervals.push_back(double(frame.ms - previous->ms));
                newLevels += frame.level != previous->level;
            }
            previous = &frame;
        }
        state.SetIterationTime(double(RunMs) / 1000.0);
    }
    std::sort(intervals.begin(), intervals.end());
    const auto inSpan =
        std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms >= 110 && ms <= 125; });
    state.counters["frames"] = double(frames);
    state.counters["median_ms"] = percentile(intervals, 0.5);
    state.counters["p95_ms"] = percentile(intervals, 0.95);
    state.counters["min_ms"] = intervals.empty() ? 0 : intervals.front();
    state.counters["max_ms"] = intervals.empty() ? 0 : intervals.back();
    state.counters["in_110_125_pct"] =
        intervals.empty() ? 0 : 100.0 * double(inSpan) / double(intervals.size());
    state.counters["new_level_pct"] =
        intervals.empty() ? 0 : 100.0 * double(newLevels) / double(intervals.size());
}
BENCHMARK(BM_LiveFrameCadenceWhileDragging)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tz58::bench::runBenchmarksIn<QApplication>(argc, argv);
}
