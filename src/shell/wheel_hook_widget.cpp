// The wheel hook.
#include "shell/wheel_hook_widget.h"

#include "shell/wheel_step.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace tz58
{

WheelHook::WheelHook(EditorState &state, BoxResolver resolver, QObject *parent)
    : QObject(parent), state_(state), resolver_(std::move(resolver))
{
}

void WheelHook::Fun_HookWheel(QLineEdit *box)
{
    if (box)
        box->installEventFilter(this);
    // Hooking any box, even a null one, resets WheelTarget to 1, so fader value box 1 takes the
    // next notch until the target is changed.
    state_.WheelTarget = 1;
}

bool WheelHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // Only these four keys count as held; other modifier bits, such as the keypad flag, are masked
    // off so they never block a notch.
    const Qt::KeyboardModifiers keys =
        wheel->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool held = keys != Qt::NoModifier || wheel->buttons() != Qt::NoButton;
    const QPoint delta = wheel->angleDelta();
    // A turn with any horizontal part gives no notch, so a tilted wheel changes nothing.
    const WheelNotch notch = delta.x() == 0 ? wheelNotch(delta.y(), held) : WheelNotch::None;
    if (QLineEdit *target = resolver_ ? resolver_(state_.WheelTarget) : nullptr) {
        if (const auto text = Fun_WheelStep(state_.WheelTarget, target->text(), notch))
            target->setText(*text);
    }
    // Every wheel event is swallowed, stepped or not, so the box never scrolls on its own.
    return true;
}

} // namespace tz58
