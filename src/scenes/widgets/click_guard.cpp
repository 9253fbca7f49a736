// The click guard.
#include "scenes/widgets/click_guard.h"

#include "common/clock.h"

#include <QApplication>
#include <QMouseEvent>

namespace tz58
{

// Arming again while already armed only moves the place, the deadline and the holding state;
// armed_ makes sure the application-wide filter is installed once, so a single disarm() removes
// it.
void ClickGuard::arm(QPoint globalPos, bool buttonHeld)
{
    place_ = globalPos;
    // The guard lasts one double-click interval from now. For example, armed at 10000 ms with a
    // 400 ms interval, a press up to 10400 ms can still be dropped as the second click.
    untilMs_ = clock_.nowMs() + QApplication::doubleClickInterval();
    holding_ = buttonHeld;
    if (!armed_)
        qApp->installEventFilter(this);
    armed_ = true;
}

void ClickGuard::disarm()
{
    qApp->removeEventFilter(this);
    armed_ = false;
}

bool ClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if ((!press && type != QEvent::MouseButtonRelease) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const bool late = clock_.nowMs() > untilMs_;
    // A release lost outside the application must not hold the guard beyond its time.
    if (press && late)
        holding_ = false;
    bool drop = holding_;
    if (press && !drop) {
        const QPoint moved = mouse->globalPosition().toPoint() - place_;
        drop = !late && moved.manhattanLength() <= QApplication::startDragDistance();
    }
    // While a dropped event leaves a button down, the guard keeps holding, so the release that
    // belongs to it is dropped too. It disarms once nothing is held and either the time is over or
    // a press was let through.
    holding_ = drop && mouse->buttons() != Qt::NoButton;
    if (!holding_ && (late || !drop))
        disarm();
    return drop;
}

} // namespace tz58
