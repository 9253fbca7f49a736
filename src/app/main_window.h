// MDIForm主窗体, the frame of the desktop tool: the menu bar with its gating, the caption that
// shows the link status, the central area into which every other window is docked, the
// start-up sequence and the close sequence. Each child window is created on first use and
// lives as long as the main window. The window holds no logic of its own: the composition root
// (DesktopTool) owns the show, the link and the preview cycle and hands them in.
#pragma once

#include "app/close_sequence.h"
#include "app/download_feedback.h"
#include "app/menu_gate.h"
#include "app/tool_parts.h"
#include "download/show_download.h"
#include "effects/effects_model.h"
#include "scenes/widgets/scene_window.h"

#include <QMainWindow>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace tz58
{

class DmxMonitorWindow;
class DockAreaWidget;
class DownloadWindow;
class EffectsWindow;
class GlobalSettingsWindow;
class HelpWindow;
class PatchOverviewWindow;
class ProgramEditorWindow;
class RunWindow;
class SerialConnectDialog;
class VenueWindow;
class WifiConnectDialog;

// The colour of the menu bar and of every menu: red 255, green 5, blue 4.
QColor menuBarColour();
// Paints the menu bar of `window` and all its menus in menuBarColour().
void Fun_ColourMenuBar(QMainWindow &window);

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The design size of the client area: 14280 × 10545 twips, plus the height of the editor's
    // step strip.
    static QSize clientSize();

    // Everything in `parts` must outlive the window. The start-up sequence runs here: set.ini is
    // checked, the gated entries are set, the caption shows "[未连接]" and the model text, and
    // the global settings window is docked. The window then fits its screen.
    explicit MainWindow(const ToolParts &parts, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Gives the window its design size, or as much of it as its screen has room for (then
    // maximised), with the whole window on the screen. The constructor runs it.
    void fitToScreen();

    // Brings a window to the front of the central area (EditorMode becomes 0).
    void Fun_DockWindow(QWidget *window);
    QWidget *dockedWindow() const;
    DockAreaWidget &dockArea() const { return *dockArea_; }

    // Sets the four gated entries (see MenuGate).
    void fun_开始不能看界面(bool &enable);

    // The menu actions.
    void CD串口连接_Click();
    void CDWifi连接_Click();
    void CD重启设备_Click();
    void CD全局设置_Click();
    // The scene-edit action; the show-file loader runs it after a load.
    void CD场景编辑_Click();
    void CD下载到设备_Click();
    void CD读取电脑文件_Click();
    void CD保存到电脑_Click();
    // 设备 → 离线编辑: the four gated entries for the rest of the run, as "直接测试" = "47" gives.
    void onOfflineEditTriggered();
    // 文件 → 保存 (Ctrl+S): the show's current file, or a name asked for when it has none.
    void onSaveTriggered();
    // 文件 → 最近文件 → a show.
    void openRecentFile(const QString &path);
    // A show named on the command line (a double click on a .TZ58 file): loaded as 读取电脑文件
    // loads the file picked in its dialog, asking first when the open show is modified.
    void openShowFile(const QString &path);
    // A program file named on the command line (a double click on a .TZ58_CX file): the program
    // editor opens on the program edited last (program 1 when none was) and reads the file into
    // it as "读取程序文件" does. The read is one step of the history: the show is modified and
    // 撤销 takes the read back. A refused file is told as that button tells it, and the program
    // stays as it was.
    void openProgramFile(const QString &path);
    // A file named on the command line: a program file by its ending, otherwise a show.
    void openGivenFile(const QString &path);
    // 帮助 → 使用说明 (F1) and 关于.
    void onGuideTriggered();
    void onAboutTriggered();
    // Where the recovery file is, for the guide; set by the composition root.
    void setRecoveryPath(const QString &path) { recoveryPath_ = path; }
    // While the autosave fails: its notice in the status bar and a mark in the caption; empty
    // takes them away.
    void setAutosaveNotice(const QString &notice);
    // 编辑 → 撤销 and 重做: the show's history.
    void onUndoTriggered();
    void onRedoTriggered();
    // 场馆: the venue window.
    void onVenueTriggered();

    // 编辑 → 配接总览 (also the editor's button): docks the patch overview.
    void onPatchOverviewTriggered();
    // 编辑 → DMX监视 (also the editor's button): shows the DMX monitor beside the main window, or
    // hides it when shown.
    void onDmxMonitorTriggered();
    // 编辑 → 效果生成… (also the editor's button): the effect window, beside the main window,
    // writing into the program open in the editor.
    void onEffectsTriggered();
    EffectsWindow &effectsWindow();
    // A fixture chosen in the patch overview: back in the editor, chosen in its patch panel.
    void openFixtureInEditor(int fixture);

    // The child windows, each created (and loaded) on first use.
    GlobalSettingsWindow &globalSettingsWindow();
    SerialConnectDialog &serialDialog();
    WifiConnectDialog &wifiDialog();
    DownloadWindow &downloadWindow();
    SceneWindow &sceneWindow();
    // Form程序调试; the scene window docks it and opens a program in it.
    ProgramEditorWindow &programEditorWindow();
    // Form演示DMX512, docked by the editor's "运行".
    RunWindow &runWindow();
    // Form场馆; its rooms are read from rooms.csv beside set.ini when it is first made.
    VenueWindow &venueWindow();
    QWidget &closingWindow();
    // The guide, created on first use.
    HelpWindow &helpWindow();
    // 配接总览, docked; DMX监视, a tool window of its own beside the main window.
    PatchOverviewWindow &patchOverviewWindow();
    DmxMonitorWindow &dmxMonitorWindow();

    // Fun_进入程序编辑: docks the editor, then opens the program in it.
    void Fun_进入程序编辑(const OpenProgramRequest &request);

    // The menu entry of that objectName, or nullptr.
    QAction *action(const QString &name) const;
    const MenuGate &gate() const { return gate_; }
    const CloseSequence &closeSequence() const { return close_; }
    const DownloadFeedback &downloadFeedback() const { return downloadFeedback_; }

signals:
    // The user confirmed the close and the restart frames have left: the program is to end.
    void quitRequested();

protected:
    // A close request is always refused; the close sequence decides what happens.
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's load: checks the settings file, gates the menus, sets the caption, docks the
    // global settings window and colours the menu bar.
    void load();
    void buildMenus();
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption);
    QAction *addTopEntry(QMenuBar *bar, const QString &name, const QString &caption);
    // Names a menu (and its entry in the bar or the parent menu) `name`, so it is found like an
    // entry.
    QMenu *namedMenu(QMenu *menu, const QString &name);
    void applyGate();
    // Lists the recent files in the 最近文件 submenu (when it opens).
    void fillRecentMenu();
    // The caption: the link's status and model text, then the show's file and modified mark.
    void showCaption();
    // After an undo or redo: the windows that show the restored areas show the show anew.
    void showRestoredShow(unsigned areas);
    // The downloads a close would stop, where their report goes, and the stop itself: the main
    // download's end is logged in downloads.log beside set.ini, the venue's rooms in its report.
    CloseSequence::RunningDownloads runningDownloads() const;
    QString downloadReportPlaces();
    void stopDownloadsForClose();
    QString downloadLogPath() const;

    ToolParts parts_;
    // The download's step, percentage and end, shown in the status bar whatever is docked.
    DownloadFeedback downloadFeedback_;
    MenuGate gate_;
    CloseSequence close_;
    QMenu *recentMenu_ = nullptr;
    QString recoveryPath_;
    // Where the tool last put the window (its frame's corner); a window elsewhere was moved by
    // the user, and the tool leaves it there.
    std::optional<QPoint> placedAt_;
    // The close question named the venue's report, which is then written whatever happens.
    bool venueReportPromised_ = false;
    // The window docked when a close began; a close given up brings it back.
    QWidget *dockedBeforeClose_ = nullptr;
    DockAreaWidget *dockArea_ = nullptr;
    std::map<QString, QAction *> actions_;
    QString linkCaption_;

    GlobalSettingsWindow *globalSettings_ = nullptr;
    SerialConnectDialog *serialDialog_ = nullptr;
    WifiConnectDialog *wifiDialog_ = nullptr;
    DownloadWindow *downloadWindow_ = nullptr;
    SceneWindow *sceneWindow_ = nullptr;
    ProgramEditorWindow *programEditorWindow_ = nullptr;
    RunWindow *runWindow_ = nullptr;
    VenueWindow *venueWindow_ = nullptr;
    QWidget *closingWindow_ = nullptr;
    HelpWindow *helpWindow_ = nullptr;
    PatchOverviewWindow *patchOverview_ = nullptr;
    DmxMonitorWindow *dmxMonitor_ = nullptr;
    std::unique_ptr<EffectsModel> effects_;
    EffectsWindow *effectsWindow_ = nullptr;
    QLabel *downloadStatusLabel_ = nullptr;
    QLabel *autosaveNotice_ = nullptr;
};

// Ends the application's event loop when `window` asks to quit. It exits rather than quits:
// Qt 6's quit() first asks every window to close, and the main window refuses every close.
void exitOnQuitRequest(MainWindow &window);

} // namespace tz58
