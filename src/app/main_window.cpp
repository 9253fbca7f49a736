// The main window.
#include "app/main_window.h"

#include "app/dock_area_widget.h"
#include "app/download_window.h"
#include "app/help_texts.h"
#include "app/help_window.h"
#include "app/screen_fit.h"
#include "app/serial_connect_dialog.h"
#include "app/tool_texts.h"
#include "app/venue_window.h"
#include "app/wifi_connect_dialog.h"
#include "common/product.h"
#include "download/show_download.h"
#include "editor/editor_state.h"
#include "editor/widgets/program_editor_window.h"
#include "link/link.h"
#include "preview/preview_cycle.h"
#include "preview/widgets/run_window.h"
#include "scenes/widgets/global_settings_window.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "show/show_document.h"
#include "show/show_edit.h"
#include "show/show_history.h"
#include "ui/message_service.h"
#include "ui/twips.h"
#include "ui/widget_kit.h"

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

namespace
{
// A child window stays hidden until it is docked, also when the main window is shown later.
template <typename W> W *createdHidden(W *window)
{
    window->hide();
    return window;
}
} // namespace

QColor menuBarColour()
{
    return QColor(255, 5, 4);
}

void Fun_ColourMenuBar(QMainWindow &window)
{
    const QString colour = menuBarColour().name();
    window.menuBar()->setStyleSheet(
        QStringLiteral("QMenuBar { background-color: %1; }"
                       "QMenuBar::item { background: transparent; padding: 4px 2px; }"
                       "QMenuBar::item:selected { background: rgba(0, 0, 0, 40); }"
                       "QMenuBar::item:disabled { color: #ffb0b0; }"
                       "QMenu { background-color: %1; border: 1px solid #800000; }"
                       "QMenu::item { padding: 4px 20px; }"
                       "QMenu::item:selected { background: rgba(0, 0, 0, 40); }"
                       "QMenu::item:disabled { color: #ffb0b0; }"
                       "QMenu::separator { height: 1px; background: #800000; }")
            .arg(colour));
}

QSize MainWindow::clientSize()
{
    // The editor's step strip below its controls adds to the height, so the docked editor shows
    // whole.
    return {twipsToPixels(14280), twipsToPixels(10545 + ProgramEditorWindow::StripAreaHeightTwips)};
}

MainWindow::MainWindow(const ToolParts &parts, QWidget *parent)
    : QMainWindow(parent), parts_(parts), downloadFeedback_(parts.download, QStringLiteral("下载到设备：")),
      gate_(parts.settings.settingsPath()), close_(parts.link.manager(), parts.messages),
      recent_(parts.settings.settingsPath()),
      fileActions_(parts.show, parts.document, parts.image, parts.fileDialogs, parts.messages, recent_),
      venue_(QDir(parts.settings.folder()).filePath(QString::fromLatin1(RoomList::FileName)), parts.clock,
             parts.link.serialPort().directory(), parts.link, parts.download)
{
    setObjectName(QStringLiteral("MDIForm主窗体"));
    dockArea_ = new DockAreaWidget(parts_.editor.EditorMode, this);
    setCentralWidget(dockArea_);
    buildMenus();

    downloadStatusLabel_ = label(this, QStringLiteral("Label下载状态"), QString());
    statusBar()->setObjectName(QStringLiteral("StatusBar主窗体"));
    statusBar()->addWidget(downloadStatusLabel_, 1);
    connect(&downloadFeedback_, &DownloadFeedback::statusBarTextChanged, downloadStatusLabel_,
            &QLabel::setText);
    // Told over whatever window is in front; a failure before its status line changes.
    connect(&downloadFeedback_, &DownloadFeedback::ended, this,
            [this](const QString &message) { parts_.messages.information(message); });

    connect(&gate_, &MenuGate::changed, this, &MainWindow::applyGate);
    LinkManager &manager = parts_.link.manager();
    connect(&manager, &LinkManager::captionChanged, this, [this](LinkCaption caption) {
        linkCaption_ = linkCaptionText(caption);
        showCaption();
    });
    connect(&parts_.document, &ShowDocument::changed, this, &MainWindow::showCaption);
    connect(&manager, &LinkManager::menusUnlocked, this, [this] {
        bool enable = true;
        fun_开始不能看界面(enable);
    });
    connect(&parts_.download, &ShowDownload::stepChanged, this,
            [this] { gate_.setDownloadRunning(parts_.download.isRunning()); });
    connect(&parts_.history, &ShowHistory::restored, this, &MainWindow::showRestoredShow);
    connect(&close_, &CloseSequence::declined, this, &MainWindow::CD全局设置_Click);
    connect(&close_, &CloseSequence::accepted, this, [this] { setEnabled(false); });
    connect(&close_, &CloseSequence::quitRequested, this, &MainWindow::quitRequested);
    // A modified show is settled before the close question; giving up brings back the window
    // the user was working in.
    close_.setUnsavedCheck([this] { return fileActions_.settleUnsavedChanges(); });
    connect(&close_, &CloseSequence::cancelled, this,
            [this] { Fun_DockWindow(dockedBeforeClose_ ? dockedBeforeClose_ : &globalSettingsWindow()); });

    load();
    menuBar()->ensurePolished();
    fitToScreen();
}

void MainWindow::fitToScreen()
{
    const QSize design(clientSize().width(), clientSize().height() + menuBar()->sizeHint().height() +
                                                 statusBar()->sizeHint().height());
    const QScreen *screen = this->screen();
    if (!screen) {
        resize(design);
        return;
    }
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const ScreenFit fit = fitOnScreen(screen->availableGeometry(), design, frame);
    resize(fit.clientSize);
    move(fit.framePosition);
    // The frame's size is known only once the window is shown; a window manager fits a
    // maximised window into the screen with it.
    if (fit.shrunk)
        setWindowState(windowState() | Qt::WindowMaximized);
}

MainWindow::~MainWindow() = default;

void MainWindow::load()
{
    fun_检测load文件(parts_.settings.settingsPath(), QString::fromLatin1(SettingsVersion));
    bool enable = false;
    fun_开始不能看界面(enable);
    linkCaption_ = NotConnectedText() + ModelText();
    showCaption();
    Fun_DockWindow(&globalSettingsWindow());
    Fun_ColourMenuBar(*this);
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *device = namedMenu(bar->addMenu(QStringLiteral("    设备    ")), QStringLiteral("CD连接设备"));
    connect(addEntry(device, QStringLiteral("CD串口连接"), QStringLiteral(" 串口连接 ")), &QAction::triggered,
            this, &MainWindow::CD串口连接_Click);
    connect(addEntry(device, QStringLiteral("CDWifi连接"), QStringLiteral(" Wifi连接 ")), &QAction::triggered,
            this, &MainWindow::CDWifi连接_Click);
    addEntry(device, QStringLiteral("空1040"), QString())->setSeparator(true);
    connect(addEntry(device, QStringLiteral("CD重启设备"), QStringLiteral(" 重启设备 ")), &QAction::triggered,
            this, &MainWindow::CD重启设备_Click);
    addEntry(device, QStringLiteral("cd阿斯蒂芬"), QString())->setSeparator(true);
    connect(addEntry(device, QStringLiteral("CD离线编辑"), QStringLiteral(" 离线编辑 ")), &QAction::triggered,
            this, &MainWindow::onOfflineEditTriggered);

    connect(addTopEntry(bar, QStringLiteral("CD全局设置"), QStringLiteral(" 全局设置 ")), &QAction::triggered,
            this, &MainWindow::CD全局设置_Click);
    connect(addTopEntry(bar, QStringLiteral("CD场景编辑"), QStringLiteral("    场景    ")),
            &QAction::triggered, this, &MainWindow::CD场景编辑_Click);
    connect(addTopEntry(bar, QStringLiteral("CD下载到设备"), QStringLiteral("  下载到设备  ")),
            &QAction::triggered, this, &MainWindow::CD下载到设备_Click);
    QAction *read = addTopEntry(bar, QStringLiteral("CD读取电脑文件"), QStringLiteral(" 读取电脑文件 "));
    read->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(read, &QAction::triggered, this, &MainWindow::CD读取电脑文件_Click);
    // " 保存到电脑 " always asks for a name: it is the "save as" of the tool.
    QAction *saveAs = addTopEntry(bar, QStringLiteral("CD保存到电脑"), QStringLiteral(" 保存到电脑 "));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &MainWindow::CD保存到电脑_Click);

    QMenu *programs = namedMenu(bar->addMenu(QStringLiteral("程序操作")), QStringLiteral("程序操作"));
    // Program files are saved and read in the program editor; these two entries do nothing.
    addEntry(programs, QStringLiteral("保存程序"), QStringLiteral("保存程序"))->setEnabled(false);
    addEntry(programs, QStringLiteral("读取程序"), QStringLiteral("读取程序"))->setEnabled(false);

    QMenu *edit = namedMenu(bar->addMenu(QStringLiteral(" 编辑 ")), QStringLiteral("CD编辑"));
    QAction *undo = addEntry(edit, QStringLiteral("CD撤销"), QStringLiteral(" 撤销 "));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = addEntry(edit, QStringLiteral("CD重做"), QStringLiteral(" 重做 "));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo, &QAction::triggered, this, &MainWindow::onUndoTriggered);
    connect(redo, &QAction::triggered, this, &MainWindow::onRedoTriggered);
    // Enabled only while there is something to undo or redo.
    undo->setEnabled(parts_.history.canUndo());
    redo->setEnabled(parts_.history.canRedo());
    connect(&parts_.history, &ShowHistory::canUndoChanged, undo, &QAction::setEnabled);
    connect(&parts_.history, &ShowHistory::canRedoChanged, redo, &QAction::setEnabled);
    connect(addEntry(edit, QStringLiteral("CD配接总览"), QStringLiteral(" 配接总览 ")), &QAction::triggered,
            this, &MainWindow::onPatchOverviewTriggered);
    connect(addEntry(edit, QStringLiteral("CDDMX监视"), QStringLiteral(" DMX监视 ")), &QAction::triggered,
            this, &MainWindow::onDmxMonitorTriggered);

    QMenu *file = namedMenu(bar->addMenu(QStringLiteral(" 文件 ")), QStringLiteral("CD文件"));
    QAction *save = addEntry(file, QStringLiteral("CD保存"), QStringLiteral(" 保存 "));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &MainWindow::onSaveTriggered);
    recentMenu_ = namedMenu(file->addMenu(QStringLiteral(" 最近文件 ")), QStringLiteral("CD最近文件"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    fillRecentMenu();

    connect(addTopEntry(bar, QStringLiteral("CD场馆"), QStringLiteral("  场馆  ")), &QAction::triggered, this,
            &MainWindow::onVenueTriggered);

    QMenu *help = namedMenu(bar->addMenu(QStringLiteral(" 帮助 ")), QStringLiteral("CD帮助"));
    QAction *guide = addEntry(help, QStringLiteral("CD使用说明"), QStringLiteral(" 使用说明 "));
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    connect(guide, &QAction::triggered, this, &MainWindow::onGuideTriggered);
    connect(addEntry(help, QStringLiteral("CD关于"), QStringLiteral(" 关于 ")), &QAction::triggered, this,
            &MainWindow::onAboutTriggered);
}

void MainWindow::fillRecentMenu()
{
    for (QAction *old : recentMenu_->actions())
        actions_.erase(old->objectName());
    recentMenu_->clear();
    const QStringList paths = recent_.paths();
    if (paths.isEmpty()) {
        recentMenu_->addAction(QStringLiteral("（无）"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // "&1 room12.TZ58  (/home/…/shows)": the number is the entry's key.
        QAction *entry = addEntry(
            recentMenu_, QStringLiteral("CD最近文件_%1").arg(i + 1),
            QStringLiteral("&%1 %2  (%3)")
                .arg(i + 1)
                .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
}

QAction *MainWindow::addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *entry = menu->addAction(caption);
    entry->setObjectName(name);
    actions_[name] = entry;
    return entry;
}

QMenu *MainWindow::namedMenu(QMenu *menu, const QString &name)
{
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_[name] = menu->menuAction();
    return menu;
}

QAction *MainWindow::addTopEntry(QMenuBar *bar, const QString &name, const QString &caption)
{
    QAction *entry = bar->addAction(caption);
    entry->setObjectName(name);
    actions_[name] = entry;
    return entry;
}

QAction *MainWindow::action(const QString &name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::fun_开始不能看界面(bool &enable)
{
    gate_.fun_开始不能看界面(enable);
}

void MainWindow::applyGate()
{
    using E = MenuGate::Entry;
    action(QStringLiteral("CD读取电脑文件"))->setEnabled(gate_.isEnabled(E::ReadShowFile));
    action(QStringLiteral("CD保存到电脑"))->setEnabled(gate_.isEnabled(E::SaveShowFile));
    action(QStringLiteral("CD下载到设备"))->setEnabled(gate_.isEnabled(E::Download));
    action(QStringLiteral("CD场景编辑"))->setEnabled(gate_.isEnabled(E::SceneEdit));
    action(QStringLiteral("CD保存"))->setEnabled(gate_.isEnabled(E::SaveShowFile));
    action(QStringLiteral("CD最近文件"))->setEnabled(gate_.isEnabled(E::ReadShowFile));
    action(QStringLiteral("CD离线编辑"))->setEnabled(!gate_.unlocked());
    const bool connect = gate_.connectEnabled();
    action(QStringLiteral("CD串口连接"))->setEnabled(connect);
    action(QStringLiteral("CDWifi连接"))->setEnabled(connect);
    if (serialDialog_)
        serialDialog_->setConnectEnabled(connect);
    if (wifiDialog_)
        wifiDialog_->setConnectEnabled(connect);
}

void MainWindow::showCaption()
{
    setWindowTitle(linkCaption_ + parts_.document.captionSuffix());
}

void MainWindow::Fun_DockWindow(QWidget *window)
{
    dockArea_->Fun_DockWindow(window);
}

QWidget *MainWindow::dockedWindow() const
{
    return dockArea_->dockedWindow();
}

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

void MainWindow::CD下载到设备_Click()
{
    parts_.editor.EditorMode = EditorModeOther;
    DownloadWindow &window = downloadWindow();
    window.Fun_Form下载上传_初始化();
    Fun_DockWindow(&window);
    window.Command下载_Click();
}

void MainWindow::CD读取电脑文件_Click()
{
    if (fileActions_.Fun_LoadShowFile())
        CD场景编辑_Click();
}

void MainWindow::CD保存到电脑_Click()
{
    fileActions_.Fun_SaveShowFile();
}

void MainWindow::onOfflineEditTriggered()
{
    bool enable = true;
    fun_开始不能看界面(enable);
}

void MainWindow::onSaveTriggered()
{
    fileActions_.saveToCurrentFile();
}

void MainWindow::openRecentFile(const QString &path)
{
    if (fileActions_.loadRecentFile(path))
        CD场景编辑_Click();
}

void MainWindow::onGuideTriggered()
{
    HelpWindow &window = helpWindow();
    window.show();
    window.raise();
    window.activateWindow();
}

void MainWindow::onAboutTriggered()
{
    parts_.messages.information(aboutText(parts_.settings.settingsPath()));
}

HelpWindow &MainWindow::helpWindow()
{
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(helpText(parts_.settings.settingsPath(), recoveryPath_), this);
    return *helpWindow_;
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
            const auto room = venue_.busyWithMainLine();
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
            venue_, parts_.messages, parts_.fileDialogs,
            [this] {
                const ImageBuildResult built = parts_.image.Fun_BuildImage(parts_.show);
                const QString file = parts_.document.filePath().isEmpty()
                                         ? QStringLiteral("（未保存）")
                                         : QFileInfo(parts_.document.filePath()).fileName();
                return VenueWindow::ShowImage{built.image, file, showProblemText(built.problem)};
            },
            dockArea_->surface()));
        if (const QString problem = venue_.load(); !problem.isEmpty())
            parts_.messages.information(QStringLiteral("房间文件 %1：").arg(venue_.roomsPath()) + problem);
    }
    return *venueWindow_;
}

SceneWindow &MainWindow::sceneWindow()
{
    if (!sceneWindow_) {
        sceneWindow_ = createdHidden(new SceneWindow(parts_.show, parts_.editing, parts_.clock,
                                                     parts_.settings.sceneRemarkPath(), parts_.messages,
                                                     dockArea_->surface()));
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
        programEditorWindow_->setRunAction([this] { parts_.preview.run().Fun_StartRun(); });
        parts_.preview.live().setButtonFonts(&programEditorWindow_->buttonFonts());
        programEditorWindow_->setPatchOverviewAction([this] { onPatchOverviewTriggered(); });
        programEditorWindow_->setDmxMonitorAction([this] { onDmxMonitorTriggered(); });
    }
    return *programEditorWindow_;
}

RunWindow &MainWindow::runWindow()
{
    if (!runWindow_)
        runWindow_ = createdHidden(new RunWindow(parts_.preview.run(), dockArea_->surface()));
    return *runWindow_;
}

void MainWindow::Fun_进入程序编辑(const OpenProgramRequest &request)
{
    ProgramEditorWindow &editor = programEditorWindow();
    Fun_DockWindow(&editor);
    editor.openProgram(request);
}

QWidget &MainWindow::closingWindow()
{
    if (!closingWindow_) {
        closingWindow_ = createdHidden(new QWidget(dockArea_->surface()));
        closingWindow_->setObjectName(QStringLiteral("Form关闭时显示"));
        closingWindow_->setWindowTitle(QStringLiteral("Form1"));
        closingWindow_->setAutoFillBackground(true);
    }
    return *closingWindow_;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (close_.asking() || close_.ending())
        return;
    QWidget &cover = closingWindow();
    if (dockedWindow() != &cover)
        dockedBeforeClose_ = dockedWindow();
    // A blank surface over the whole client area while the question is open.
    cover.resize(dockArea_->viewport()->size());
    Fun_DockWindow(&cover);
    close_.run();
}

void exitOnQuitRequest(MainWindow &window)
{
    QObject::connect(&window, &MainWindow::quitRequested, &window, [] { QCoreApplication::exit(0); });
}

} // namespace tz58
