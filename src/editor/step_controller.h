// StepController: the step part of the program editor window — step navigation (the buttons,
// the step list, the "," and "." keys), the duration box and scroll bar, the repeat and bass
// fields of the current step, the program's run mode and external trigger, and the two
// mic-shake ticks. Every handler stands for one user action on one control.
#pragma once

#include "editor/editor_session.h"

#include <QString>

namespace tz58
{

class StepController
{
public:
    explicit StepController(EditorSession &session) : s_(session) {}

    // "<" and ">": one step back or on, within the program, then the refresh.
    void previousStep();
    void nextStep();
    // A pick of step n in Combo当前步 (its items are 1..ProgramStepCount).
    void stepPicked(int n);
    // The window sees every key press before its controls: once KeysReady is set, "," acts as
    // "<" and "." as ">". Returns true when it acted; the key still goes on to the control that
    // has the focus either way.
    bool windowKey(int characterCode);

    // Duration box Text时长: the key filter (true lets the key through; c and v do their
    // clipboard work here and are discarded), a change the user made, a double click (writes the
    // clipboard), getting the focus (the wheel then adjusts this box).
    bool durationKey(int characterCode);
    void durationEdited(const QString &text);
    void durationDoubleClicked();
    void durationFocused();
    // HScrol时长 moved or scrolled to `position`.
    void durationScrolled(int position);

    // Combo重复步数 picked number n, Combo重复次数 picked number n.
    void repeatToStepPicked(int n);
    void repeatCountPicked(int n);
    // Combo步低音模式 picked entry 0..3.
    void bassModePicked(int index);
    // Combo模式 picked entry 0..1, Combo外部触发 picked entry 0..2.
    void runModePicked(int index);
    void triggerPicked(int index);
    // Check摇麦持续 and Check摇麦叠加 clicked by the user.
    void micShakeStayClicked(bool ticked);
    void micShakeOverlayClicked(bool ticked);

private:
    EditorSession &s_;
};

} // namespace tz58
