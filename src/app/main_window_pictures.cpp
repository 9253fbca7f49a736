// The main window's pictures of the patch and of the frame sent: the patch overview, docked
// like every child window, and the DMX monitor, a tool window beside the main window (over it,
// below its menu bar, where the screen has no room beside it) that follows the preview cycle.
#include "app/dock_area_widget.h"
#include "app/main_window.h"
#include "app/screen_fit.h"
#include "editor/editor_state.h"
#include "editor/widgets/program_editor_window.h"
#include "pictures/widgets/dmx_monitor_window.h"
#include "pictures/widgets/patch_overview_window.h"
#include "preview/preview_cycle.h"
#include "show/show_history.h"

#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace tz58
{

PatchOverviewWindow &MainWindow::patchOverviewWindow()
{
    if (!patchOverview_) {
        patchOverview_ = new PatchOverviewWindow(parts_.show, parts_.editing, dockArea_->surface());
        patchOverview_->hide();
        connect(patchOverview_, &PatchOverviewWindow::fixtureChosen, this, &MainWindow::openFixtureInEditor);
        // An undo or redo may change the patch or the room channels under the overview's eyes.
        connect(&parts_.history, &ShowHistory::restored, patchOverview_, [overview = patchOverview_] {
            if (overview->isVisible())
                overview->refresh();
        });
    }
    return *patchOverview_;
}

DmxMonitorWindow &MainWindow::dmxMonitorWindow()
{
    if (!dmxMonitor_) {
        dmxMonitor_ = new DmxMonitorWindow(parts_.show, parts_.preview.frame(), this);
        parts_.preview.setFrameListener(
            [monitor = dmxMonitor_](const PreviewFrame &) { monitor->frameSent(); });
    }
    return *dmxMonitor_;
}

void MainWindow::onPatchOverviewTriggered()
{
    Fun_DockWindow(&patchOverviewWindow());
}

void MainWindow::onDmxMonitorTriggered()
{
    DmxMonitorWindow &monitor = dmxMonitorWindow();
    // The menu entry and the editor's button show and hide it.
    if (monitor.isVisible()) {
        monitor.hide();
        return;
    }
    // Beside the main window when the screen has room, moving the main window aside if the
    // user has not placed it; else over it, below its menu bar, at the size the screen allows.
    const QScreen *screen = this->screen();
    if (screen) {
        // A frame is known once the window has been shown; until then the main window's is the
        // best guess.
        const QMargins frame = monitor.windowHandle() && monitor.windowHandle()->isVisible()
                                   ? monitor.windowHandle()->frameMargins()
                                   : (windowHandle() ? windowHandle()->frameMargins() : QMargins());
        const QRect mainFrame = frameGeometry();
        const bool mainMayMove = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                                 placedAt_ && *placedAt_ == mainFrame.topLeft();
        const int menuBottom = menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y();
        QSize wanted = monitor.naturalSize().grownBy(frame);
        BesidePlacement placed =
            placeBeside(screen->availableGeometry(), mainFrame, wanted, menuBottom, mainMayMove);
        // Cut in height, it scrolls up and down: room for that scroll bar saves one across.
        if (placed.tool.height() < wanted.height()) {
            wanted.rwidth() += monitor.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            placed = placeBeside(screen->availableGeometry(), mainFrame, wanted, menuBottom, mainMayMove);
        }
        if (placed.mainPosition != mainFrame.topLeft()) {
            move(placed.mainPosition);
            placedAt_ = placed.mainPosition;
        }
        monitor.resize(placed.tool.size().shrunkBy(frame));
        monitor.move(placed.tool.topLeft());
    }
    monitor.show();
    monitor.raise();
}

void MainWindow::openFixtureInEditor(int fixture)
{
    // The patch panel belongs to the program editor, which a program opens first.
    if (parts_.editing.CurrentProgram < 1 || parts_.editing.CurrentProgram > ProgramCount)
        return;
    ProgramEditorWindow &editor = programEditorWindow();
    dockArea_->dockAfterClick(&editor);
    // Back in the program it was editing, the live frame resumes, as after a run.
    parts_.editor.EditorMode = EditorModeEditing;
    editor.openFixture(fixture);
}

} // namespace tz58
