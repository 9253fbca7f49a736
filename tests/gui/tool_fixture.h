// The desktop tool as the program builds it (DesktopTool), in a temporary settings folder or in
// the folders given (with the ports folders they imply and an empty device folder, so no real
// serial device is probed), with the message boxes and file dialogs replaced by recorders. The
// tool runs on the steady clock, or on a manual clock that only the test moves.
#pragma once

#include "../support/service_fakes.h"
#include "app/desktop_tool.h"
#include "app/main_window.h"
#include "common/clock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

namespace tz58::test
{

// The control of `window` with that objectName (windows keep their controls private; tests find
// them as any tool would); a warning names one that is missing.
template <typename T> T *control(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

class ToolFixture
{
public:
    // The clock the tool runs on: the steady one, or a manual one that only the test moves.
    enum class Time { Steady, Manual };

    explicit ToolFixture(Time time = Time::Steady) : ToolFixture(std::optional<SettingsLocation>(), time) {}
    // With the settings where `location` puts them; the serial ports are looked up in its ports
    // folders.
    explicit ToolFixture(SettingsLocation location)
        : ToolFixture(std::optional(std::move(location)), Time::Steady)
    {
    }

    QString settingsPath() const { return settings.settingsPath(); }
    QString portsFolder() const { return dir.filePath(QStringLiteral("ports")); }

    // Writes set.ini (UTF-8) before the tool starts.
    void writeSettings(const QString &text) const
    {
        QFile file(settingsPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    // The settings that point the Wi-Fi dialog at a local simulator.
    void writeWifiSettings(quint16 port, const QString &extra = QString()) const
    {
        writeSettings(QStringLiteral("版本=20160427\r\n串口=1\r\n波特率=9600\r\nIP=127.0.0.1\r\n端口=%1\r\n")
                          .arg(port) +
                      extra);
    }

    // Starts the tool with set.ini's direct-test switch on, which unlocks the menu entries that
    // otherwise wait for a controller.
    MainWindow &startUnlocked()
    {
        writeSettings(QStringLiteral("版本=20160427\r\n直接测试=47\r\n"));
        return start();
    }

    // The tool's start-up: the main window is created (its start-up sequence runs), the
    // scheduler started and the window shown.
    MainWindow &start()
    {
        window = &desktop.start();
        return *window;
    }

    // Waits until the scheduler has run `count` more preview cycles and then one more link
    // cycle, so that whatever those preview cycles queued has been handed to the link.
    bool waitForPreviewCycles(int count, int timeoutMs = 30000)
    {
        QSignalSpy previews(&scheduler, &Scheduler::previewCycleRan);
        if (!QTest::qWaitFor([&] { return previews.size() >= count; }, timeoutMs))
            return false;
        QSignalSpy links(&scheduler, &Scheduler::linkCycleRan);
        return QTest::qWaitFor([&] { return !links.isEmpty(); }, timeoutMs);
    }

    // On the manual clock (time passes for the tool only through these two): moves it on by `ms`, one
    // scheduler tick at a time, and lets each tick run (the scheduler's cycles, the running download, the
    // events that are due) before the next.
    void advanceClock(qint64 ms)
    {
        for (qint64 moved = 0; moved < ms;) {
            const qint64 step = std::min<qint64>(Scheduler::TickMs, ms - moved);
            manualClock.advance(step);
            moved += step;
            scheduler.Fun_SchedulerTick();
            if (download.isRunning())
                download.tick();
            QCoreApplication::processEvents();
        }
    }
    // On the manual clock: moves it on a tick for each tick of real time, so that a peer on the
    // other side of a socket keeps up, until `done` holds; false when `limitMs` of clock time
    // pass first.
    bool runClockUntil(const std::function<bool()> &done, qint64 limitMs = 30000)
    {
        const qint64 end = manualClock.nowMs() + limitMs;
        while (!done()) {
            if (manualClock.nowMs() >= end)
                return false;
            QTest::qWait(Scheduler::TickMs);
            advanceClock(Scheduler::TickMs);
        }
        return true;
    }

    QAction *action(const QString &name) const { return window->action(name); }
    bool gatedEntriesEnabled(bool enabled) const
    {
        for (const char16_t *name : {u"CD读取电脑文件", u"CD保存到电脑", u"CD下载到设备", u"CD场景编辑"}) {
            if (action(QString::fromUtf16(name))->isEnabled() != enabled)
                return false;
        }
        return true;
    }

private:
    ToolFixture(std::optional<SettingsLocation> location, Time time)
        : clock(time == Time::Manual ? static_cast<const Clock &>(manualClock) : steadyClock),
          desktop(environment(std::move(location)))
    {
        QDir(dir.path()).mkpath(QStringLiteral("dev"));
    }
    // The settings in the temporary folder unless given; the ports folders that the settings
    // imply, with an empty device folder.
    DesktopTool::Environment environment(std::optional<SettingsLocation> location)
    {
        SettingsLocation settings =
            location ? std::move(*location) : SettingsLocation(dir.path(), dir.path());
        SerialPortDirectory ports(settings.portsFolders(), dir.filePath(QStringLiteral("dev")));
        return DesktopTool::Environment{clock, std::move(settings), std::move(ports), messages, dialogs};
    }

public:
    QTemporaryDir dir;
    SteadyClock steadyClock;
    ManualClock manualClock;
    // The clock the tool reads: one of the two.
    const Clock &clock;
    RecordingMessages messages;
    ScriptedFileDialogs dialogs;
    DesktopTool desktop;
    // The parts of the tool, by the names the tests use.
    ShowData *const show = &desktop.show();
    EditingContext &editing = desktop.editing();
    DeviceImage &image = desktop.image();
    EditorState &editor = desktop.editor();
    const SettingsLocation &settings = desktop.settings();
    Link &link = desktop.link();
    ShowDownload &download = desktop.download();
    Scheduler &scheduler = desktop.scheduler();
    PreviewCycle &preview = desktop.preview();
    VenueModel &venue = desktop.venue();
    MainWindow *window = nullptr;
};

} // namespace tz58::test
