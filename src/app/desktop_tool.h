// DesktopTool, the composition root of the desktop tool: it owns the show, the editing context,
// the editor state, the image coder, the controller link with its download, the scheduler, the
// preview cycle, the show-file actions, the venue and the main window, and hands references
// down. Nothing else in the tool holds process-wide state. The program builds it with the
// desktop's clock, settings folder, message boxes and file dialogs; the GUI tests and the
// benchmarks hand in their own.
#pragma once

#include "app/show_file_actions.h"
#include "app/venue_model.h"
#include "common/scheduler.h"
#include "download/show_download.h"
#include "editor/editor_state.h"
#include "link/link.h"
#include "preview/editor_mode_access.h"
#include "preview/preview_cycle.h"
#include "settings/recent_files.h"
#include "settings/settings_location.h"
#include "show/device_image.h"
#include "show/editing_context.h"
#include "show/show_data.h"
#include "show/show_document.h"
#include "show/show_history.h"

#include <QDir>
#include <memory>

namespace tz58
{

class Clock;
class FileDialogs;
class MainWindow;
class MessageService;
class ShowAutosave;
class UserActionWatch;

class DesktopTool final : private RunHost
{
public:
    // What the tool runs in: its clock, where set.ini lives, the devices that serial port
    // numbers stand for, and the services that talk to the user. The clock and the services
    // must outlive the tool.
    struct Environment {
        const Clock &clock;
        SettingsLocation settings;
        SerialPortDirectory ports;
        MessageService &messages;
        FileDialogs &fileDialogs;
    };

    // The tool as the user runs it: a steady clock, set.ini beside the program (or in the user's
    // configuration folder) with the ports folder beside it, message boxes and file dialogs
    // over the main window, and Qt's own texts in Chinese when that translation is installed.
    // Needs a QApplication.
    DesktopTool();
    explicit DesktopTool(Environment environment);
    ~DesktopTool() override;
    DesktopTool(const DesktopTool &) = delete;
    DesktopTool &operator=(const DesktopTool &) = delete;

    // The start-up: puts the application in the tool's style, builds the main window (which
    // checks set.ini, gates the menus and docks
    // the global settings), starts the scheduler and the undo history, shows the window, and
    // offers the shows that ended copies left unsaved in their recovery files. The autosave then
    // runs on the application tick. Once only.
    MainWindow &start();

    // The main window; start() must have run.
    MainWindow &window() { return *window_; }
    bool started() const { return window_ != nullptr; }

    ShowData &show() { return *show_; }
    // The show's file and modified state.
    ShowDocument &document() { return document_; }
    // The show's undo history.
    ShowHistory &history() { return history_; }
    EditingContext &editing() { return editing_; }
    EditorState &editor() { return editor_; }
    DeviceImage &image() { return image_; }
    const SettingsLocation &settings() const { return environment_.settings; }
    Link &link() { return link_; }
    ShowDownload &download() { return download_; }
    Scheduler &scheduler() { return scheduler_; }
    PreviewCycle &preview() { return preview_; }
    // Opening and saving the show file, and the recent files.
    ShowFileActions &fileActions() { return fileActions_; }
    // The rooms of the venue and the downloads to them.
    VenueModel &venue() { return venue_; }
    // The autosave; start() must have run.
    ShowAutosave &autosave() { return *autosave_; }
    // What tells the history where user actions end; start() must have run.
    const UserActionWatch &actionWatch() const { return *actionWatch_; }

private:
    class DesktopServices;

    // The run display's host: the run engine docks and fills the windows through the main window.
    void dockRunWindow() override;
    void dockEditorWindow() override;
    void showMessage(const QString &text) override;
    void showRunDisplay(const RunDisplay &display) override;
    // Offers the recovery files that copies of the tool which have ended left behind, one at a
    // time: restores one and makes it this copy's, or removes it.
    void offerRecovery();

    // Set only for the desktop: the clock and services that environment_ refers to.
    std::unique_ptr<DesktopServices> desktop_;
    Environment environment_;
    std::unique_ptr<ShowData> show_ = std::make_unique<ShowData>();
    ShowDocument document_;
    EditingContext editing_;
    ShowHistory history_{*show_, editing_, document_};
    EditorState editor_;
    DeviceImage image_;
    Link link_{environment_.clock, environment_.ports};
    ShowDownload download_{link_.protocol(), environment_.clock};
    Scheduler scheduler_{environment_.clock};
    EditorModeCell editorMode_{editor_.EditorMode};
    // The preview cycle queues its frames on the link, which the link cycle then sends.
    PreviewCycle preview_{*show_, editing_, editorMode_,
                          [this](const QString &command) { link_.protocol().Fun_QueueCommand(command); },
                          *this};
    RecentFiles recent_{environment_.settings.settingsPath()};
    ShowFileActions fileActions_{*show_, document_, image_, environment_.fileDialogs, environment_.messages,
                                 recent_};
    // The rooms of the venue and the downloads to them, each over a link of its own.
    VenueModel venue_{QDir(environment_.settings.folder()).filePath(QString::fromLatin1(RoomList::FileName)),
                      environment_.clock, link_.serialPort().directory(), link_, download_};
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ShowAutosave> autosave_;
    // Tells the history where each user action ends; made with the main window.
    std::unique_ptr<UserActionWatch> actionWatch_;
};

} // namespace tz58
