// The mouse-wheel hook of the editor's number boxes, as an event filter. Every wheel event on a
// hooked box is swallowed, so the box never scrolls or changes on its own; one notch with no
// key or button held steps the box that WheelTarget names, by the rule of Fun_WheelStep. It
// lives with the widgets because it works on widget boxes and their events.
#pragma once

#include "editor/editor_state.h"

#include <QObject>
#include <functional>

class QLineEdit;

namespace tz58
{

class WheelHook : public QObject
{
    Q_OBJECT
public:
    // The box a WheelTarget value stands for, or nullptr.
    using BoxResolver = std::function<QLineEdit *(int wheelTarget)>;

    // The state must outlive the hook.
    WheelHook(EditorState &state, BoxResolver resolver, QObject *parent = nullptr);

    // Hooks one box and sets WheelTarget to 1. The hook stays for the box's lifetime.
    void Fun_HookWheel(QLineEdit *box);

protected:
    // Fun_WheelProc: wheel events are handled here and never passed on; everything else is.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditorState &state_;
    BoxResolver resolver_;
};

} // namespace tz58
