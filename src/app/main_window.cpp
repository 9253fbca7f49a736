// The main window: its start-up, the docking, the caption, the menu actions and the close. The
// menu bar is built in main_window_menus.cpp, the child windows are made in
// main_window_windows.cpp, the pictures of the patch and the frame in main_window_pictures.cpp.
#include "app/main_window.h"

#include "app/dock_area_widget.h"
#include "app/download_window.h"
#include "app/help_sections.h"
#include "app/help_texts.h"
#include "app/help_window.h"
#include "app/screen_fit.h"
#include "app/serial_connect_dialog.h"
#include "app/show_file_actions.h"
#include "app/tool_texts.h"
#include "app/venue_model.h"
#include "app/venue_window.h"
#include "app/wifi_connect_dialog.h"
#include "common/product.h"
#include "download/show_download.h"
#include "editor/editor_state.h"
#include "editor/widgets/program_editor_window.h"
#include "link/link.h"
#include "pictures/widgets/dmx_monitor_window.h"
#include "preview/preview_cycle.h"
#include "preview/widgets/run_window.h"
#include "scenes/scene_buttons.h"
#include "scenes/widgets/global_settings_window.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "show/program_file.h"
#include "show/show_document.h"
#include "show/show_edit.h"
#include "show/show_history.h"
#include "ui/message_service.h"
#include "ui/twips.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace tz58
{

// The width and height are design sizes in twips turned into pixels by twipsToPixels, so the pixel
// size follows whatever scale that conversion uses; fitToScreen adds the menu bar and status bar
// to this client size.
QSize MainWindow::clientSize()
{
    // The editor's step strip below its controls adds to the height, so the docked editor shows
    // whole.
    return {twipsToPixels(14280), twipsToPixels(10545 + ProgramEditorWindow::StripAreaHeightTwips)};
}

// The members are built in their declared order (parts_, downloadFeedback_, gate_, close_), and
// the later ones are given the `parts` argument rather than parts_.
MainWindow::MainWindow(const ToolParts &parts, QWidget *parent)
    : QMainWindow(parent), parts_(parts), downloadFeedback_(parts.download, QStringLiteral("下载到设备：")),
      gate_(parts.settings.settingsPath()), close_(parts.link.manager(), parts.messages)
{
    setObjectName(QStringLiteral("MDIForm主窗体"));
    // Fun_DockWindow and dockedWindow only forward to this area, so it has to exist before load()
    // docks the first window.
    dockArea_ = new DockAreaWidget(parts_.editor.EditorMode, this);
    setCentralWidget(dockArea_);
    buildMenus();

    // The download text takes the stretchable left part of the status bar. The autosave notice
    // sits as a permanent widget on the right and stays hidden until setAutosaveNotice gives it
    // text.
    downloadStatusLabel_ = label(this, QStringLiteral("Label下载状态"), QString());
    statusBar()->setObjectName(QStringLiteral("StatusBar主窗体"));
    statusBar()->addWidget(downloadStatusLabel_, 1);
    connect(&downloadFeedback_, &DownloadFeedback::statusBarTextChanged, downloadStatusLabel_,
            &QLabel::setText);
    autosaveNotice_ = label(this, QStringLiteral("Label自动保存"), QString());
    autosaveNotice_->setStyleSheet(QStringLiteral("color: #c00000;"));
    autosaveNotice_->hide();
    statusBar()->addPermanentWidget(autosaveNotice_);
    // Told over whatever window is in front; a failure before its status line changes.
    connect(&downloadFeedback_, &DownloadFeedback::ended, this,
            [this](const QString &message) { parts_.messages.information(message); });

    // Connected before load() so that any change the gate signals during start-up already reaches
    // the menu entries.
    connect(&gate_, &MenuGate::changed, this, &MainWindow::applyGate);
    LinkManager &manager = parts_.link.manager();
    // The title is rebuilt whole from two parts: linkCaption_ keeps the link's part, and
    // showCaption adds the show's suffix each time either side changes.
    connect(&manager, &LinkManager::captionChanged, this, [this](LinkCaption caption) {
        linkCaption_ = linkCaptionText(caption);
        showCaption();
    });
    connect(&parts_.document, &ShowDocument::changed, this, &MainWindow::showCaption);
    // Unlocked menus open the gated entries with the same call that 离线编辑 uses.
    connect(&manager, &LinkManager::menusUnlocked, this, [this] {
        bool enable = true;
        fun_开始不能看界面(enable);
    });
    // The gate re-reads whether the download runs at every step change, so it follows both the
    // start and the end of a download.
    connect(&parts_.download, &ShowDownload::stepChanged, this,
            [this] { gate_.setDownloadRunning(parts_.download.isRunning()); });
    connect(&parts_.history, &ShowHistory::restored, this, &MainWindow::showRestoredShow);
    connect(&parts_.document, &ShowDocument::replaced, this, [this] {
        if (programEditorWindow_)
            programEditorWindow_->showReplacedShow();
    });
    // A declined close docks the global settings window. An accepted one disables the whole
    // window, so no input reaches it while the program ends.
    connect(&close_, &CloseSequence::declined, this, &MainWindow::CD全局设置_Click);
    connect(&close_, &CloseSequence::accepted, this, [this] { setEnabled(false); });
    connect(&close_, &CloseSequence::quitRequested, this, &MainWindow::quitRequested);
    // A modified show is settled before the close question; giving up brings back the window
    // the user was working in.
    close_.setUnsavedCheck([this] { return parts_.fileActions.settleUnsavedChanges(); });
    // When no window was recorded at the start of the close, the global settings window is docked
    // instead.
    connect(&close_, &CloseSequence::cancelled, this,
            [this] { Fun_DockWindow(dockedBeforeClose_ ? dockedBeforeClose_ : &globalSettingsWindow()); });
    // The three hooks give the count of running downloads, stop them, and name the report files.
    // The close sequence calls them; this window never calls them itself.
    close_.setDownloadHooks({[this] { return runningDownloads(); }, [this] { stopDownloadsForClose(); },
                             [this] { return downloadReportPlaces(); }});

    // load() runs after every connection is made. The menu bar is polished before fitToScreen so
    // that its size hint, which goes into the design height, is final.
    load();
    menuBar()->ensurePolished();
    fitToScreen();
}

void MainWindow::fitToScreen()
{
    // The design height is the client height plus the heights the menu bar and status bar ask for.
    const QSize design(clientSize().width(), clientSize().height() + menuBar()->sizeHint().height() +
                                                 statusBar()->sizeHint().height());
    const QScreen *screen = this->screen();
    // Without a screen the window only gets its design size: it is not moved, and placedAt_ stays
    // empty.
    if (!screen) {
        resize(design);
        return;
    }
    // The frame margins are read only when a native window exists; otherwise zero margins are
    // used, as they are before the window is first shown.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const ScreenFit fit = fitOnScreen(screen->availableGeometry(), design, frame);
    resize(fit.clientSize);
    move(fit.framePosition);
    // The corner set here is kept so that a later position elsewhere can be told apart as the
    // user's own move.
    placedAt_ = fit.framePosition;
    // The frame's size is known only once the window is shown; a window manager fits a
    // maximised window into the screen with it.
    if (fit.shrunk)
        setWindowState(windowState() | Qt::WindowMaximized);
}

MainWindow::~MainWindow() = default;

void MainWindow::load()
{
    // set.ini is checked against this build's settings version before any window is docked.
    fun_检测load文件(parts_.settings.settingsPath(), QString::fromLatin1(SettingsVersion));
    bool enable = false;
    fun_开始不能看界面(enable);
    // The caption starts with the not-connected text until LinkManager reports its first caption.
    linkCaption_ = NotConnectedText() + ModelText();
    showCaption();
    Fun_DockWindow(&globalSettingsWindow());
    Fun_ColourMenuBar(*this);
}

void MainWindow::fun_开始不能看界面(bool &enable)
{
    gate_.fun_开始不能看界面(enable);
}

// The autosave mark comes from the label's own text, so the label must be set before this runs.
// The null check covers a call made before the label exists.
void MainWindow::showCaption()
{
    const QString notice = autosaveNotice_ && !autosaveNotice_->text().isEmpty()
                               ? QStringLiteral(" （自动保存失败）")
                               : QString();
    setWindowTitle(linkCaption_ + parts_.document.captionSuffix() + notice);
}

void MainWindow::setAutosaveNotice(const QString &notice)
{
    // The text is set first because showCaption, called last, reads it back from the label.
    autosaveNotice_->setText(notice);
    autosaveNotice_->setToolTip(notice);
    autosaveNotice_->setVisible(!notice.isEmpty());
    showCaption();
}

void MainWindow::Fun_DockWindow(QWidget *window)
{
    dockArea_->Fun_DockWindow(window);
}

QWidget *MainWindow::dockedWindow() const
{
    return dockArea_->dockedWindow();
}

// The dialog is docked and shown before the connect is run, as if its own connect button had been
// pressed.
void MainWindow::CD串口连接_Click()
{
    SerialConnectDialog &dialog = serialDialog();
    Fun_DockWindow(&dialog);
    dialog.showFrame();
    dialog.Command串口连接_Click();
}

void MainWindow::CDWifi连接_Click()
{
    WifiConnectDialog &dialog = wifiDialog();
    Fun_DockWindow(&dialog);
    dialog.Commandtcp连接_Click();
}

void MainWindow::CD重启设备_Click()
{
    parts_.link.manager().Fun_RestartDevice();
}

void MainWindow::CD全局设置_Click()
{
    parts_.editor.EditorMode = EditorModeOther;
    GlobalSettingsWindow &window = globalSettingsWindow();
    Fun_DockWindow(&window);
    window.Fun_Form全局设置_初始化();
}

void MainWindow::CD场景编辑_Click()
{
    parts_.editor.EditorMode = EditorModeOther;
    SceneWindow &window = sceneWindow();
    Fun_DockWindow(&window);
    window.Fun_进入场景界面();
}

// The download window is initialised before it is docked, and the download starts only once the
// window is in front.
void MainWindow::CD下载到设备_Click()
{
    parts_.editor.EditorMode = EditorModeOther;
    DownloadWindow &window = downloadWindow();
    window.Fun_Form下载上传_初始化();
    Fun_DockWindow(&window);
    window.Command下载_Click();
}

// Only a load that succeeds moves to scene editing; a cancelled or failed one leaves the docked
// window as it was.
void MainWindow::CD读取电脑文件_Click()
{
    if (parts_.fileActions.Fun_LoadShowFile())
        CD场景编辑_Click();
}

void MainWindow::CD保存到电脑_Click()
{
    parts_.fileActions.Fun_SaveShowFile();
}

void MainWindow::onOfflineEditTriggered()
{
    bool enable = true;
    fun_开始不能看界面(enable);
}

void MainWindow::onSaveTriggered()
{
    parts_.fileActions.saveToCurrentFile();
}

void MainWindow::openRecentFile(const QString &path)
{
    if (parts_.fileActions.loadRecentFile(path))
        CD场景编辑_Click();
}

void MainWindow::openShowFile(const QString &path)
{
    if (parts_.fileActions.loadGivenFile(path))
        CD场景编辑_Click();
}

void MainWindow::openProgramFile(const QString &path)
{
    // sceneProgramRequest yields nothing when the current program cannot be opened, and the editor
    // then falls back to program 1.
    std::optional<OpenProgramRequest> request = sceneProgramRequest(parts_.editing.CurrentProgram);
    if (!request)
        request = sceneProgramRequest(1);
    Fun_进入程序编辑(*request);
    // Whatever opening the editor tidied in the show is a step of its own, so that 撤销 takes
    // back exactly the read.
    parts_.history.commit();
    // The second commit happens only when the file was read. A refused file therefore adds no
    // history step beyond the tidy-up commit.
    if (programEditorWindow().readProgramFile(path))
        parts_.history.commit();
}

void MainWindow::openGivenFile(const QString &path)
{
    if (isProgramFilePath(path))
        openProgramFile(path);
    else
        openShowFile(path);
}

void MainWindow::onGuideTriggered()
{
    HelpWindow &window = helpWindow();
    // The section about the window in front: the DMX monitor when it is the active window (F1
    // reaches the main window's shortcuts from that tool window), else the docked one.
    const QWidget *active = QApplication::activeWindow();
    // When there is neither a DMX monitor in front nor a docked window, an empty object name is
    // looked up.
    const QWidget *front = dmxMonitor_ && active == dmxMonitor_ ? active : dockedWindow();
    // The section is set before show(), which showSection allows while the window is still hidden.
    window.showSection(helpAnchor(helpSectionForWindow(front ? front->objectName() : QString())));
    window.show();
    window.raise();
    window.activateWindow();
}

void MainWindow::onAboutTriggered()
{
    parts_.messages.information(aboutText(parts_.settings.settingsPath()));
}

void MainWindow::onUndoTriggered()
{
    parts_.history.undo();
}

void MainWindow::onRedoTriggered()
{
    parts_.history.redo();
}

void MainWindow::onVenueTriggered()
{
    parts_.editor.EditorMode = EditorModeOther;
    Fun_DockWindow(&venueWindow());
}

// `areas` is a bit mask, and only its Patch bit is passed on to the editor. Only the docked window
// is refreshed; hidden windows are not touched here.
void MainWindow::showRestoredShow(unsigned areas)
{
    QWidget *docked = dockedWindow();
    // The run display goes back to the editor, which then shows what its logic holds.
    const bool editorOpen = docked && (docked == programEditorWindow_ || docked == runWindow_);
    if (programEditorWindow_ && editorOpen)
        programEditorWindow_->showRestoredShow((areas & ShowEdit::Patch) != 0);
    if (sceneWindow_ && docked == sceneWindow_)
        sceneWindow_->Fun_进入场景界面();
    if (globalSettings_ && docked == globalSettings_)
        globalSettings_->Fun_Form全局设置_初始化();
}

void MainWindow::Fun_进入程序编辑(const OpenProgramRequest &request)
{
    ProgramEditorWindow &editor = programEditorWindow();
    Fun_DockWindow(&editor);
    editor.openProgram(request);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Every close is refused here. While a close is being asked or is ending, a repeated close
    // request does nothing more.
    event->ignore();
    if (close_.asking() || close_.ending())
        return;
    QWidget &cover = closingWindow();
    // The cover is never recorded as the window to bring back, so a cancelled close cannot restore
    // the blank surface.
    if (dockedWindow() != &cover)
        dockedBeforeClose_ = dockedWindow();
    // A blank surface over the whole client area while the question is open.
    cover.resize(dockArea_->viewport()->size());
    Fun_DockWindow(&cover);
    close_.run();
}

QString MainWindow::downloadLogPath() const
{
    return QDir(parts_.settings.folder()).filePath(QStringLiteral("downloads.log"));
}

CloseSequence::RunningDownloads MainWindow::runningDownloads() const
{
    // The main download counts as one controller. It counts as lacking a complete show once it is
    // past ClearingLink and Preparing. For example, a main download in WriteBlocks plus a venue
    // reporting 2 controllers and 1 erased gives 3 controllers, 2 without a complete show.
    CloseSequence::RunningDownloads running;
    if (parts_.download.isRunning()) {
        ++running.controllers;
        const ShowDownload::Step step = parts_.download.step();
        if (step != ShowDownload::Step::ClearingLink && step != ShowDownload::Step::Preparing)
            ++running.withoutCompleteShow;
    }
    const VenueModel::Unfinished venue = parts_.venue.unfinished();
    running.controllers += venue.controllers;
    running.withoutCompleteShow += venue.erased;
    return running;
}

QString MainWindow::downloadReportPlaces()
{
    QStringList places;
    if (parts_.download.isRunning())
        places << QDir::toNativeSeparators(downloadLogPath());
    // Written even if the venue's downloads end while the question is open.
    venueReportPromised_ = parts_.venue.isRunning();
    if (venueReportPromised_)
        places << QDir::toNativeSeparators(parts_.venue.closeReportPath());
    // With both downloads running, the two paths are joined by " 和 "; with neither running, the
    // result is empty.
    return places.join(QStringLiteral(" 和 "));
}

void MainWindow::stopDownloadsForClose()
{
    ShowDownload &download = parts_.download;
    if (download.isRunning()) {
        const LinkManager &manager = parts_.link.manager();
        // The controller and the block are read before cancel(), while the link and the step still
        // describe the stopped download. blocksDone 4 of 10 reads "第 5/10 块", the block being
        // written.
        const QString controller = manager.linkKind() == LinkKind::Serial
                                       ? QStringLiteral("串口 %1").arg(manager.serialPortNumber())
                                       : manager.wifiHost() + QLatin1Char(':') + manager.wifiPort();
        const QString where =
            download.step() == ShowDownload::Step::WriteBlocks
                ? QStringLiteral("第 %1/%2 块").arg(download.blocksDone() + 1).arg(download.blockCount())
                : QStringLiteral("开始写入之前");
        download.cancel();
        const QString line =
            QStringLiteral("程序关闭时停止下载到 %1（%2），请重新下载").arg(controller, where);
        // When the log file cannot be appended to, the same line goes to the debug output with the
        // log's path.
        if (!CloseSequence::appendLogLine(downloadLogPath(), line))
            qWarning("%s: %s", qPrintable(downloadLogPath()), qPrintable(line));
    }
    // The venue is stopped when it runs or when its report was promised; a report that cannot be
    // written is only warned about.
    if ((parts_.venue.isRunning() || venueReportPromised_) && !parts_.venue.stopForClose())
        qWarning("%s cannot be written", qPrintable(parts_.venue.closeReportPath()));
}

void exitOnQuitRequest(MainWindow &window)
{
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(&window, &MainWindow::quitRequested, &window, [] { QCoreApplication::exit(0); });
}

} // namespace tz58
