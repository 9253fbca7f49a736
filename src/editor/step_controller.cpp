// Step navigation, the duration controls and the step and program fields of the editor.
#include "editor/step_controller.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"

namespace tz58
{

namespace
{
constexpr int MaxDuration = 250;
} // namespace

void StepController::previousStep()
{
    // Step 1 is the floor and the program's step count the ceiling. The refresh runs even when the
    // step stayed put.
    if (s_.context.CurrentStep > 1)
        --s_.context.CurrentStep;
    s_.refresh();
}

void StepController::nextStep()
{
    if (s_.context.CurrentStep < s_.show.ProgramStepCount[s_.context.CurrentProgram])
        ++s_.context.CurrentStep;
    s_.refresh();
}

void StepController::stepPicked(int n)
{
    // The list offers exactly the program's steps; anything else would point past them.
    if (n < 1 || n > s_.show.ProgramStepCount[s_.context.CurrentProgram])
        return;
    s_.context.CurrentStep = Integer(n);
    // Keep leaves the step lists as they are, since the pick came from one of them.
    s_.refresh(EditorSession::StepLists::Keep);
}

bool StepController::windowKey(int characterCode)
{
    // Until KeysReady is set, "," and "." are not treated as step keys.
    if (!s_.state.KeysReady)
        return false;
    if (characterCode == KeyComma) {
        previousStep();
        return true;
    }
    if (characterCode == KeyPeriod) {
        nextStep();
        return true;
    }
    return false;
}

bool StepController::durationKey(int characterCode)
{
    switch (classifyNumberBoxKey(characterCode)) {
    case NumberBoxKey::Accept:
        return true;
    case NumberBoxKey::Copy:
        // The clipboard changes only when the box holds a number that fits; an emptied box keeps
        // the old value.
        if (const auto number = boxNumberForClipboard(s_.view.durationText))
            s_.state.DurationClipboard = *number;
        return false;
    case NumberBoxKey::Paste:
        // A paste goes through durationEdited like typing, so the range check there decides
        // whether the step's duration changes.
        durationEdited(s_.numberText(s_.state.DurationClipboard));
        return false;
    case NumberBoxKey::Discard:
        return false;
    }
    return false;
}

void StepController::durationEdited(const QString &text)
{
    s_.view.durationText = text;
    // The text is always kept, but the duration changes only for a number 0..250 checked before
    // rounding. "250.4" is refused, while "0.5" rounds half to even to 0 and is stored.
    if (const auto duration = boxNumberInRange(text, 0, MaxDuration)) {
        Integer d = Integer(*duration);
        s_.fun_时长变化显示(d);
    }
}

void StepController::durationDoubleClicked()
{
    Integer d = s_.state.DurationClipboard;
    s_.fun_时长变化显示(d);
}

void StepController::durationFocused()
{
    s_.state.WheelTarget = WheelTargetDuration;
}

void StepController::durationScrolled(int position)
{
    Integer d = Integer(position);
    s_.fun_时长变化显示(d);
}

void StepController::repeatToStepPicked(int n)
{
    // A repeat target past the current step, or a negative one, becomes 0. On step 3, picking 5
    // stores and shows 0.
    const int shown = n > s_.context.CurrentStep || n < 0 ? 0 : n;
    s_.view.repeatStepIndex = shown;
    s_.show.StepRepeatToStep[s_.context.CurrentProgram][s_.context.CurrentStep] = Integer(shown);
}

void StepController::repeatCountPicked(int n)
{
    if (n < 0 || n > EditorText::MaxRepeatCount)
        return;
    s_.view.repeatCountIndex = n;
    s_.show.StepRepeatCount[s_.context.CurrentProgram][s_.context.CurrentStep] = Integer(n);
}

void StepController::bassModePicked(int index)
{
    if (index < 0 || index > 3)
        return;
    s_.view.bassModeIndex = index;
    s_.show.StepBassMode[s_.context.CurrentProgram][s_.context.CurrentStep] = Integer(index);
    // Bass mode and trigger picks refresh the window, while run mode, repeat and mic-shake picks
    // only store their value.
    s_.refresh();
}

void StepController::runModePicked(int index)
{
    if (index < 0 || index > 1)
        return;
    s_.view.runModeIndex = index;
    s_.show.ProgramRunMode[s_.context.CurrentProgram] = Integer(index);
}

void StepController::triggerPicked(int index)
{
    if (index < 0 || index > 2)
        return;
    s_.view.triggerIndex = index;
    s_.show.ProgramTrigger[s_.context.CurrentProgram] = Integer(index);
    s_.refresh();
}

void StepController::micShakeStayClicked(bool ticked)
{
    const int scene = s_.context.CurrentScene;
    // Ticks act only while the current scene is in 0..SceneCount, which indexes the scene arrays.
    if (scene < 0 || scene > SceneCount)
        return;
    s_.view.micShakeStay = ticked;
    s_.show.SceneMicShakeStay[scene] = ticked ? 1 : 0;
}

void StepController::micShakeOverlayClicked(bool ticked)
{
    const int scene = s_.context.CurrentScene;
    if (scene < 0 || scene > SceneCount)
        return;
    s_.view.micShakeOverlay = ticked;
    s_.show.SceneMicShakeOverlay[scene] = ticked ? 1 : 0;
}

} // namespace tz58
