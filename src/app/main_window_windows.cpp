// The main window's child windows, each made on first use (hidden until it is docked) and
// wired to the parts of the tool it shows.
#include "app/dock_area_widget.h"
#include "app/download_window.h"
#include "app/help_texts.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/serial_connect_dialog.h"
#include "app/tool_texts.h"
#include "app/venue_model.h"
#include "app/venue_window.h"
#include "app/wifi_connect_dialog.h"
#include "editor/widgets/program_editor_window.h"
#include "preview/preview_cycle.h"
#include "preview/widgets/run_window.h"
#include "scenes/widgets/global_settings_window.h"
#include "settings/settings_location.h"
#include "show/device_image.h"
#include "show/show_document.h"
#include "show/show_history.h"
#include "ui/message_service.h"

#include <QFileInfo>
#include <QTimer>

namespace tz58
{

namespace
{
// A child window stays hidden until it is docked, also when the main window is shown later.
template <typename W> W *createdHidden(W *window)
{
    // Returns the same pointer, so the call can wrap the new expression in the member's
    // assignment.
    window->hide();
    return window;
}
} // namespace

// A null member means the window is not made yet: the first call builds it and later calls return
// the same one. The help window is parented to the main window, not the dock surface, and does not
// go through createdHidden.
HelpWindow &MainWindow::helpWindow()
{
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(helpText(parts_.settings.settingsPath(), recoveryPath_), this);
    return *helpWindow_;
}

GlobalSettingsWindow &MainWindow::globalSettingsWindow()
{
    if (!globalSettings_)
        globalSettings_ = createdHidden(new GlobalSettingsWindow(parts_.show, dockArea_->surface()));
    return *globalSettings_;
}

SerialConnectDialog &MainWindow::serialDialog()
{
    if (!serialDialog_) {
        serialDialog_ = createdHidden(
            new SerialConnectDialog(parts_.settings.settingsPath(), parts_.link, dockArea_->surface()));
        // Runs after serialDialog_ is set, because applyGate reaches the dialog through that
        // member. The connect button then starts in the gate's current state.
        applyGate();
    }
    return *serialDialog_;
}

WifiConnectDialog &MainWindow::wifiDialog()
{
    if (!wifiDialog_) {
        wifiDialog_ = createdHidden(
            new WifiConnectDialog(parts_.settings.settingsPath(), parts_.link, dockArea_->surface()));
        applyGate();
    }
    return *wifiDialog_;
}

DownloadWindow &MainWindow::downloadWindow()
{
    if (!downloadWindow_) {
        downloadWindow_ = createdHidden(
            new DownloadWindow(parts_.download, parts_.show, parts_.image, dockArea_->surface()));
        // Two downloads never go to one controller at once.
        downloadWindow_->setStartCheck([this] {
            // An empty result lets the download start. Otherwise the room it names is reported and
            // the start is refused.
            const auto room = parts_.venue.busyWithMainLine();
            if (room)
                parts_.messages.information(
                    QStringLiteral("场馆正在下载到房间“%1”，请等它结束！").arg(*room));
            return !room;
        });
    }
    return *downloadWindow_;
}

VenueWindow &MainWindow::venueWindow()
{
    if (!venueWindow_) {
        venueWindow_ = createdHidden(new VenueWindow(
            parts_.venue, parts_.messages, parts_.fileDialogs,
            [this] {
                // The image is built again from the current show each time the venue window asks
                // for it.
                const ImageBuildResult built = parts_.image.Fun_BuildImage(parts_.show);
                // A show with no file path is shown as "（未保存）"; otherwise only the file name is
                // shown.
                const QString file = parts_.document.filePath().isEmpty()
                                         ? QStringLiteral("（未保存）")
                                         : QFileInfo(parts_.document.filePath()).fileName();
                return VenueWindow::ShowImage{built.image, file, showProblemText(built.problem)};
            },
            dockArea_->surface()));
        // The rooms file is loaded once, when the window is made. A problem is shown with the
        // rooms path in front, and the window is made anyway.
        if (const QString problem = parts_.venue.load(); !problem.isEmpty())
            parts_.messages.information(QStringLiteral("房间文件 %1：").arg(parts_.venue.roomsPath()) +
                                        problem);
    }
    return *venueWindow_;
}

SceneWindow &MainWindow::sceneWindow()
{
    if (!sceneWindow_) {
        sceneWindow_ = createdHidden(new SceneWindow(parts_.show, parts_.editing, parts_.clock,
                                                     parts_.settings.sceneRemarkPath(), parts_.messages,
                                                     dockArea_->surface()));
        // Opening a program from a scene goes through Fun_进入程序编辑 with the request as given.
        sceneWindow_->setOpenProgramAction(
            [this](const OpenProgramRequest &request) { Fun_进入程序编辑(request); });
        // A press on a program button toggles it only when its double-press wait is over,
        // after the mouse action has ended: that toggle is an action of its own.
        connect(&sceneWindow_->pressTimer(), &QTimer::timeout, this, [this] { parts_.history.commit(); });
    }
    return *sceneWindow_;
}

ProgramEditorWindow &MainWindow::programEditorWindow()
{
    if (!programEditorWindow_) {
        programEditorWindow_ = createdHidden(new ProgramEditorWindow(
            parts_.show, parts_.editing, parts_.editor, parts_.settings.settingsPath(), parts_.messages,
            parts_.fileDialogs, dockArea_->surface()));
        // "返回" goes back to the scenes, which redraw for the current scene.
        programEditorWindow_->setReturnAction([this] { CD场景编辑_Click(); });
        // The editor's run button starts the run on the preview cycle.
        programEditorWindow_->setRunAction([this] { parts_.preview.run().Fun_StartRun(); });
        // The live preview is given a pointer to the editor's fonts, set once when the editor is
        // first made.
        parts_.preview.live().setButtonFonts(&programEditorWindow_->buttonFonts());
        // The editor's buttons reuse the menu handlers, so both behave the same, including the DMX
        // monitor's show and hide toggle.
        programEditorWindow_->setPatchOverviewAction([this] { onPatchOverviewTriggered(); });
        programEditorWindow_->setDmxMonitorAction([this] { onDmxMonitorTriggered(); });
        programEditorWindow_->setEffectsAction([this] { onEffectsTriggered(); });
    }
    return *programEditorWindow_;
}

RunWindow &MainWindow::runWindow()
{
    if (!runWindow_)
        runWindow_ = createdHidden(new RunWindow(parts_.preview.run(), dockArea_->surface()));
    return *runWindow_;
}

QWidget &MainWindow::closingWindow()
{
    if (!closingWindow_) {
        // A plain widget on the dock surface; only its name, title and background filling are set.
        closingWindow_ = createdHidden(new QWidget(dockArea_->surface()));
        closingWindow_->setObjectName(QStringLiteral("Form关闭时显示"));
        closingWindow_->setWindowTitle(QStringLiteral("Form1"));
        closingWindow_->setAutoFillBackground(true);
    }
    return *closingWindow_;
}

} // namespace tz58
