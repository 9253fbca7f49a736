// The desktop tool put together as the composition root does it, in a temporary settings folder
// or in the folders given (with the ports folders they imply and an empty device folder, so no
// real serial device is probed), with the message boxes and file dialogs replaced by recorders.
#pragma once

#include "../shell/shell_fakes.h"
#include "common/clock.h"
#include "editor/editor_state.h"
#include "link/link.h"
#include "link/show_download.h"
#include "shell/main_window.h"
#include "shell/scheduler.h"
#include "shell/settings_location.h"
#include "show/device_image.h"
#include "show/show_data.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace tz58::test
{

class ToolFixture
{
public:
    ToolFixture() { QDir(dir.path()).mkpath(QStringLiteral("dev")); }
    // With the settings where `location` puts them; the serial ports are looked up in its ports
    // folders.
    explicit ToolFixture(SettingsLocation location) : settings(std::move(location))
    {
        QDir(dir.path()).mkpath(QStringLiteral("dev"));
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

    // Starts the scheduler and creates and shows the main window (its start-up runs).
    MainWindow &start()
    {
        scheduler.setLinkCycle([this] { link.Fun_LinkCycle(); });
        scheduler.start();
        window = std::make_unique<MainWindow>(
            ToolParts{clock, *show, editing, image, editor, settings, link, download, messages, dialogs});
        scheduler.setPreviewCycle([this] { window->Fun_PreviewCycle(); });
        window->show();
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
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext editing;
    DeviceImage image;
    EditorState editor;
    SettingsLocation settings{dir.path(), dir.path()};
    Link link{clock, SerialPortDirectory(settings.portsFolders(), dir.filePath(QStringLiteral("dev")))};
    ShowDownload download{link.protocol(), clock};
    Scheduler scheduler{clock};
    RecordingMessages messages;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

} // namespace tz58::test
