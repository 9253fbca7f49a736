// Where user actions end.
#include "app/user_action_watch.h"

#include "show/show_history.h"
#include "ui/unapplied_typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QThread>
#include <QWidget>
#include <QWindow>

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
        // The keys of the history's entries never reach a line edit's own undo, unless the box
        // holds typing the show has not taken yet: that is undone first.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((isUndoKey(*key) || isRedoKey(*key)) && inWindow(watched) &&
            !typingTakesUndoKey(watched, isRedoKey(*key)))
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
        // show instead, unless the box holds typing the show has not taken yet.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((isUndoKey(*key) || isRedoKey(*key)) && inWindow(watched) &&
            !typingTakesUndoKey(watched, isRedoKey(*key)))
            return true;
        break;
    }
    case QEvent::WindowUnblocked:
        // A modal question over the window was answered, by mouse or by key. What the answer
        // sets off runs once the question's event loop has returned; the action ends after it.
        if (watched == static_cast<QObject *>(window_.windowHandle())) {
            modalLevel_ = QThread::currentThread()->loopLevel();
            endLater(nullptr);
        }
        break;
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
    // Still inside the event loop of the question just answered: the answer has not acted yet.
    // Inside the loop of the next question the action ends when that one is answered.
    if (modalLevel_ && QThread::currentThread()->loopLevel() >= *modalLevel_) {
        if (!QGuiApplication::modalWindow())
            end_.start();
        return;
    }
    modalLevel_.reset();
    buttonHeld_ = false;
    ending_ = false;
    history_.commit(joinKey_);
}

} // namespace tz58
