// The main window's menu bar: its menus and entries, each named as the tool's controls are, the
// recent-files submenu, the gating of the entries and the red of the bar.
#include "app/main_window.h"

#include "app/serial_connect_dialog.h"
#include "app/wifi_connect_dialog.h"
#include "settings/recent_files.h"
#include "show/show_history.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>

namespace tz58
{

// The red used for both the bar's background and the drop-down menus' background in the style
// sheet set by Fun_ColourMenuBar.
QColor menuBarColour()
{
    return QColor(255, 5, 4);
}

// One style sheet on the bar fills %1 with the same colour name for the bar and for the QMenu
// rules. Selected items get a translucent black layer over the red. Disabled items turn light pink
// so they stay readable on red.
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

// Builds the bar left to right in the order of these calls. Each entry and menu gets an object
// name, and that name is its key in actions_. applyGate and action() find entries only by these
// names, so renaming one here means renaming it in applyGate as well.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // namedMenu stores the drop-down's menu action under CD连接设备, so the whole menu can be found by
    // name like an entry.
    QMenu *device = namedMenu(bar->addMenu(QStringLiteral("    设备    ")), QStringLiteral("CD连接设备"));
    connect(addEntry(device, QStringLiteral("CD串口连接"), QStringLiteral(" 串口连接 ")), &QAction::triggered,
            this, &MainWindow::CD串口连接_Click);
    connect(addEntry(device, QStringLiteral("CDWifi连接"), QStringLiteral(" Wifi连接 ")), &QAction::triggered,
            this, &MainWindow::CDWifi连接_Click);
    // Separators also go through addEntry, so they take a name and a slot in actions_. The caption
    // is empty because a separator shows no text.
    addEntry(device, QStringLiteral("空1040"), QString())->setSeparator(true);
    connect(addEntry(device, QStringLiteral("CD重启设备"), QStringLiteral(" 重启设备 ")), &QAction::triggered,
            this, &MainWindow::CD重启设备_Click);
    addEntry(device, QStringLiteral("cd阿斯蒂芬"), QString())->setSeparator(true);
    connect(addEntry(device, QStringLiteral("CD离线编辑"), QStringLiteral(" 离线编辑 ")), &QAction::triggered,
            this, &MainWindow::onOfflineEditTriggered);

    // addTopEntry puts a plain action straight on the bar: a click runs the slot with no
    // drop-down.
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
    // Ctrl+Shift+S goes to "save as", which leaves Ctrl+S for the 保存 entry of the 文件 menu.
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &MainWindow::CD保存到电脑_Click);

    // Unlike the other menus, its name has no CD prefix.
    QMenu *programs = namedMenu(bar->addMenu(QStringLiteral("程序操作")), QStringLiteral("程序操作"));
    // Program files are saved and read in the program editor; these two entries do nothing.
    addEntry(programs, QStringLiteral("保存程序"), QStringLiteral("保存程序"))->setEnabled(false);
    addEntry(programs, QStringLiteral("读取程序"), QStringLiteral("读取程序"))->setEnabled(false);

    QMenu *edit = namedMenu(bar->addMenu(QStringLiteral(" 编辑 ")), QStringLiteral("CD编辑"));
    QAction *undo = addEntry(edit, QStringLiteral("CD撤销"), QStringLiteral(" 撤销 "));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = addEntry(edit, QStringLiteral("CD重做"), QStringLiteral(" 重做 "));
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo, &QAction::triggered, this, &MainWindow::onUndoTriggered);
    connect(redo, &QAction::triggered, this, &MainWindow::onRedoTriggered);
    // Enabled only while there is something to undo or redo.
    undo->setEnabled(parts_.history.canUndo());
    redo->setEnabled(parts_.history.canRedo());
    // The signal's bool goes straight into setEnabled, with no slot of the window in between.
    connect(&parts_.history, &ShowHistory::canUndoChanged, undo, &QAction::setEnabled);
    connect(&parts_.history, &ShowHistory::canRedoChanged, redo, &QAction::setEnabled);
    connect(addEntry(edit, QStringLiteral("CD配接总览"), QStringLiteral(" 配接总览 ")), &QAction::triggered,
            this, &MainWindow::onPatchOverviewTriggered);
    connect(addEntry(edit, QStringLiteral("CDDMX监视"), QStringLiteral(" DMX监视 ")), &QAction::triggered,
            this, &MainWindow::onDmxMonitorTriggered);
    // onEffectsTriggered only opens the window while CurrentProgram is a valid program number;
    // otherwise it shows a message.
    connect(addEntry(edit, QStringLiteral("CD效果生成"), QStringLiteral(" 效果生成… ")), &QAction::triggered,
            this, &MainWindow::onEffectsTriggered);

    QMenu *file = namedMenu(bar->addMenu(QStringLiteral(" 文件 ")), QStringLiteral("CD文件"));
    QAction *save = addEntry(file, QStringLiteral("CD保存"), QStringLiteral(" 保存 "));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &MainWindow::onSaveTriggered);
    // Registered through namedMenu, so applyGate's "CD最近文件" enables or greys the whole submenu
    // through its menu action.
    recentMenu_ = namedMenu(file->addMenu(QStringLiteral(" 最近文件 ")), QStringLiteral("CD最近文件"));
    // Filled from set.ini each time it opens, not at start-up.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);

    connect(addTopEntry(bar, QStringLiteral("CD场馆"), QStringLiteral("  场馆  ")), &QAction::triggered, this,
            &MainWindow::onVenueTriggered);

    QMenu *help = namedMenu(bar->addMenu(QStringLiteral(" 帮助 ")), QStringLiteral("CD帮助"));
    QAction *guide = addEntry(help, QStringLiteral("CD使用说明"), QStringLiteral(" 使用说明 "));
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    connect(guide, &QAction::triggered, this, &MainWindow::onGuideTriggered);
    connect(addEntry(help, QStringLiteral("CD关于"), QStringLiteral(" 关于 ")), &QAction::triggered, this,
            &MainWindow::onAboutTriggered);
}

// Rebuilds the submenu on every opening. It first drops the old entries' names from actions_, so
// the map keeps no pointers to the actions that clear() deletes. It then adds one entry per path,
// in the order parts_.recent gives them.
void MainWindow::fillRecentMenu()
{
    for (QAction *old : recentMenu_->actions())
        actions_.erase(old->objectName());
    recentMenu_->clear();
    const QStringList paths = parts_.recent.paths();
    if (paths.isEmpty()) {
        // The placeholder is added without a name or addEntry, so it never enters actions_.
        recentMenu_->addAction(QStringLiteral("（无）"))->setEnabled(false);
        return;
    }
    // Entries are numbered from 1: the first path gets "&1" as its caption and CD最近文件_1 as its
    // name. The later .arg call fills %2 and %3 together.
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // "&1 room12.TZ58  (/home/…/shows)": the number is the entry's key.
        QAction *entry = addEntry(
            recentMenu_, QStringLiteral("CD最近文件_%1").arg(i + 1),
            QStringLiteral("&%1 %2  (%3)")
                .arg(i + 1)
                .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        // The path is captured by value, so each entry opens the path it was built with.
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
}

// A second entry with the same name replaces the first in actions_, while the menu keeps showing
// both.
QAction *MainWindow::addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *entry = menu->addAction(caption);
    entry->setObjectName(name);
    actions_[name] = entry;
    return entry;
}

// Both the QMenu and its menu action take the name. actions_ keeps the menu action, so disabling
// it by name greys the title and blocks the whole drop-down.
QMenu *MainWindow::namedMenu(QMenu *menu, const QString &name)
{
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_[name] = menu->menuAction();
    return menu;
}

// Same as addEntry, but the action sits directly on the bar.
QAction *MainWindow::addTopEntry(QMenuBar *bar, const QString &name, const QString &caption)
{
    QAction *entry = bar->addAction(caption);
    entry->setObjectName(name);
    actions_[name] = entry;
    return entry;
}

// Returns null for a name that was never registered.
QAction *MainWindow::action(const QString &name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

// Copies the gate onto the named entries. buildMenus must have run first, since every name below
// must already be in actions_.
void MainWindow::applyGate()
{
    using E = MenuGate::Entry;
    action(QStringLiteral("CD读取电脑文件"))->setEnabled(gate_.isEnabled(E::ReadShowFile));
    action(QStringLiteral("CD保存到电脑"))->setEnabled(gate_.isEnabled(E::SaveShowFile));
    action(QStringLiteral("CD下载到设备"))->setEnabled(gate_.isEnabled(E::Download));
    action(QStringLiteral("CD场景编辑"))->setEnabled(gate_.isEnabled(E::SceneEdit));
    // 保存 follows the same gate entry as 保存到电脑, and the recent-files submenu follows the same one
    // as reading a file.
    action(QStringLiteral("CD保存"))->setEnabled(gate_.isEnabled(E::SaveShowFile));
    action(QStringLiteral("CD最近文件"))->setEnabled(gate_.isEnabled(E::ReadShowFile));
    // Offline editing is offered only while the gate is still locked; once unlocked, it greys out.
    action(QStringLiteral("CD离线编辑"))->setEnabled(!gate_.unlocked());
    const bool connect = gate_.connectEnabled();
    action(QStringLiteral("CD串口连接"))->setEnabled(connect);
    action(QStringLiteral("CDWifi连接"))->setEnabled(connect);
    // The dialogs are made on first use, so only those that already exist are updated here. A new
    // dialog gets its state from the applyGate call in its getter.
    if (serialDialog_)
        serialDialog_->setConnectEnabled(connect);
    if (wifiDialog_)
        wifiDialog_->setConnectEnabled(connect);
}

} // namespace tz58
