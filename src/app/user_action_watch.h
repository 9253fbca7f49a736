// UserActionWatch: tells the show's history where each user action ends. A mouse action ends
// with the release of its button (so a drag from press to release is one action), a key press
// or a wheel notch with itself, an answer to a modal question once the code that asked has acted
// on it; the history is told once the event and whatever it set off have run. Keys typed and
// notches turned on the same control join one step. While a line edit of the watched window has
// the focus, the undo and redo keys go to the history, not to the line edit's own undo, unless
// the box holds typing that waits for a button to reach the show (ui/unapplied_typing.h).
#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

class QKeyEvent;
class QWidget;

namespace tz58
{

class ShowHistory;

class UserActionWatch final : public QObject
{
public:
    // Watches every input event of the application; `window` is the window whose undo and redo
    // keys belong to the history. Both must outlive the watch.
    UserActionWatch(ShowHistory &history, QWidget &window);
    ~UserActionWatch() override;

    // The key sequences of the history's two entries.
    static bool isUndoKey(const QKeyEvent &key);
    static bool isRedoKey(const QKeyEvent &key);
    // An input has been handled and the history is yet to be told that its action ended.
    bool actionEnding() const { return ending_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inWindow(const QObject *object) const;
    // The action ends once the current event has been handled.
    void endLater(const void *joinKey);
    void end();

    ShowHistory &history_;
    QWidget &window_;
    QTimer end_;
    bool buttonHeld_ = false;
    // The event loop level of a modal question just answered; the action ends below it.
    std::optional<int> modalLevel_;
    bool ending_ = false;
    const void *joinKey_ = nullptr;
};

} // namespace tz58
