// The desktop tool as the program builds it (DesktopTool), in a temporary settings folder (with
// its own ports folder and an empty device folder, so no real serial device is probed), with the
// message boxes and file dialogs replaced by recorders.
#pragma once

#include "../support/service_fakes.h"
#include "app/desktop_tool.h"
#include "app/main_window.h"
#include "common/clock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    ToolFixture() { QDir(dir.path()).mkpath(QStringLiteral("dev")); }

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

    // The tool's start-up: the main window is created (its start-up sequence runs), the
    // scheduler started and the window shown.
    MainWindow &start()
    {
        window = &desktop.start();
        return *window;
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

    QTemporaryDir dir;
    SteadyClock clock;
    RecordingMessages messages;
    ScriptedFileDialogs dialogs;
    DesktopTool desktop{DesktopTool::Environment{
        clock, SettingsLocation(dir.path(), dir.path()),
        SerialPortDirectory(portsFolder(), dir.filePath(QStringLiteral("dev"))), messages, dialogs}};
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
    MainWindow *window = nullptr;
};

} // namespace tz58::test
