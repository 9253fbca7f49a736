// Where user actions end.
#include "app/user_action_watch.h"

#include "show/show_history.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace tz58
{

UserActionWatch::UserActionWatch(ShowHistory &history, QWidget &window) : history_(history), window_(window)
{
    end_.setSingleShot(true);
    end_.setInterval(0);
    connect(&end_, &QTimer::timeout, this, &UserActionWatch::end);
    QCoreApplication::instance()->installEventFilter(this);
}

UserActionWatch::~UserActionWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool UserActionWatch::isUndoKey(const QKeyEvent &key)
{
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool UserActionWatch::isRedoKey(const QKeyEvent &key)
{
    const QKeyCombination combination = key.keyCombination();
    return combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

bool UserActionWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        buttonHeld_ = true;
        break;
    case QEvent::MouseButtonRelease:
        buttonHeld_ = false;
        endLater(nullptr);
        break;
    case QEvent::KeyPress: {
        // The keys of the history's entries never reach a line edit's own undo.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((isUndoKey(*key) || isRedoKey(*key)) && inWindow(watched))
            return true;
        endLater(QApplication::focusWidget());
        break;
    }
    case QEvent::Wheel:
        endLater(QApplication::focusWidget());
        break;
    case QEvent::Shortcut:
        endLater(nullptr);
        break;
    case QEvent::ShortcutOverride: {
        // A line edit claims these keys for its own undo; in the watched window they undo the
        // show instead.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((isUndoKey(*key) || isRedoKey(*key)) && inWindow(watched))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool UserActionWatch::inWindow(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == &window_;
}

void UserActionWatch::endLater(const void *joinKey)
{
    // Inputs handled before the history was told make one action, which joins nothing.
    joinKey_ = !ending_ || joinKey_ == joinKey ? joinKey : nullptr;
    ending_ = true;
    end_.start();
}

void UserActionWatch::end()
{
    // A button still held (a drag under way) ends the action at its release.
    if (buttonHeld_ && QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    buttonHeld_ = false;
    ending_ = false;
    history_.commit(joinKey_);
}

} // namespace tz58
