// The wheel hook.
#include "ui/wheel_hook.h"

#include "ui/wheel_notch.h"

#include <QWheelEvent>
#include <QWidget>

namespace tz58
{

WheelHook::WheelHook(NotchHandler onNotch, QObject *parent) : QObject(parent), onNotch_(std::move(onNotch)) {}

void WheelHook::Fun_HookWheel(QWidget *box)
{
    if (box)
        box->installEventFilter(this);
}

bool WheelHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const Qt::KeyboardModifiers keys =
        wheel->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool held = keys != Qt::NoModifier || wheel->buttons() != Qt::NoButton;
    const QPoint delta = wheel->angleDelta();
    // A turn with any sideways part is never a notch, even when its vertical delta is exactly
    // ±120.
    const WheelNotch notch = delta.x() == 0 ? wheelNotch(delta.y(), held) : WheelNotch::None;
    if (notch != WheelNotch::None && onNotch_)
        onNotch_(notch == WheelNotch::Up);
    // Every wheel event is consumed, notch or not, so the box never sees one.
    return true;
}

} // namespace tz58
