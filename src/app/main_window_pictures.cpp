// The main window's pictures of the patch and of the frame sent: the patch overview, docked
// like every child window, and the DMX monitor, a tool window beside the main window that
// follows the preview cycle.
#include "app/dock_area_widget.h"
#include "app/main_window.h"
#include "editor/editor_state.h"
#include "editor/widgets/program_editor_window.h"
#include "pictures/widgets/dmx_monitor_window.h"
#include "pictures/widgets/patch_overview_window.h"
#include "preview/preview_cycle.h"
#include "show/show_history.h"

#include <QScreen>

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
    // Right of the main window when the screen has room there. Else over the main window's
    // lower right, where it leaves the menu bar (and so this entry) in view.
    const QRect frame = frameGeometry();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    QPoint at(frame.right() + 1, frame.top());
    if (screen.isValid() && at.x() + monitor.width() > screen.right()) {
        at.setX(std::max(screen.left(), screen.right() - monitor.width()));
        at.setY(std::max(frame.top(), screen.bottom() - monitor.frameGeometry().height()));
    }
    monitor.move(at);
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
