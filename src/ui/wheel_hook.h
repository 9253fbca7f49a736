// The mouse-wheel hook of the editor's number boxes, as an event filter. Every wheel event on a
// hooked box is swallowed, so the box never scrolls or changes on its own; one notch with no
// key or button held is handed to the owner (the editor steps the box that WheelTarget names).
// It lives with the widgets because it works on widget boxes and their events.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace tz58
{

class WheelHook : public QObject
{
    Q_OBJECT
public:
    // Called with true for one notch up (away from the user), false for one notch down.
    using NotchHandler = std::function<void(bool up)>;

    explicit WheelHook(NotchHandler onNotch, QObject *parent = nullptr);

    // Hooks one box. The hook stays for the box's lifetime.
    void Fun_HookWheel(QWidget *box);

protected:
    // Fun_WheelProc: wheel events are handled here and never passed on; everything else is.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NotchHandler onNotch_;
};

} // namespace tz58
