// Docking.
#include "app/dock_area_widget.h"

#include "editor/editor_state.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

namespace tz58
{

DockAreaWidget::DockAreaWidget(Integer &editorMode, QWidget *parent)
    : QScrollArea(parent), editorMode_(editorMode), surface_(new QWidget)
{
    // The object names let the area and its surface be found by name, apart from the windows
    // docked on the surface.
    setObjectName(QStringLiteral("DockArea"));
    surface_->setObjectName(QStringLiteral("DockSurface"));
    // With resizing off, the surface keeps the size that Fun_DockWindow and the Resize filter give
    // it, which is the size of the window in front. The scroll bars therefore appear whenever the
    // frame is smaller than that window.
    setWidgetResizable(false);
    setWidget(surface_);
    setFrameShape(QFrame::NoFrame);
}

void DockAreaWidget::Fun_DockWindow(QWidget *window)
{
    // EditorMode is reset even when `window` is null, so docking nothing still leaves the editor's
    // mode.
    editorMode_ = EditorModeOther;
    if (!window)
        return;
    // Qt hides a widget when its parent changes, and window->show() below brings it back. A window
    // already on the surface keeps its parent.
    if (window->parentWidget() != surface_)
        window->setParent(surface_);
    // The filter on the window lets eventFilter see its Resize events.
    window->installEventFilter(this);
    window->move(0, 0);
    // Only widget children of the surface are hidden, and the window itself is skipped, so docking
    // the window in front again keeps it shown.
    for (QObject *child : surface_->children()) {
        auto *other = qobject_cast<QWidget *>(child);
        if (other && other != window)
            other->hide();
    }
    // docked_ is a QPointer, so it reads null once the docked window is destroyed, and the Resize
    // check in eventFilter then matches nothing.
    docked_ = window;
    surface_->resize(window->size());
    // Every window comes in from its top-left corner, wherever the one before was scrolled to.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    window->show();
    window->raise();
}

void DockAreaWidget::dockAfterClick(QWidget *window)
{
    Fun_DockWindow(window);
    // The guard filters the application's events only while it runs.
    if (!clickGuard_.isValid())
        qApp->installEventFilter(this);
    // Each call restarts the guard and sets a timer of its own, and a timer ends the guard only
    // once a full interval has passed since the latest start. With a 400 ms interval and calls at
    // 0 and 300 ms, the first timer fires at 400 ms with 100 ms elapsed and leaves the guard on;
    // the second fires at 700 ms and removes the filter.
    clickGuard_.start();
    const int interval = QApplication::doubleClickInterval();
    QTimer::singleShot(interval, this, [this, interval] {
        if (clickGuard_.isValid() && clickGuard_.elapsed() >= interval) {
            qApp->removeEventFilter(this);
            clickGuard_.invalidate();
        }
    });
}

bool DockAreaWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (clickGuard_.isValid()) {
        const QEvent::Type type = event->type();
        const bool button = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                            type == QEvent::MouseButtonDblClick;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only button events on the surface or on a widget inside it are eaten, so the scroll
        // bars, the menus and other top-level windows still take clicks.
        if (button && widget && surface_->isAncestorOf(widget))
            return true;
    }
    // The surface follows the size of the window in front, so the scroll bars fit it.
    if (event->type() == QEvent::Resize && watched == docked_)
        surface_->resize(docked_->size());
    // Every event not eaten above goes on to QScrollArea as usual.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace tz58
