// Window load, the entry operation and the wheel of the program editor.
#include "editor/program_editor.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"

#include <algorithm>
#include <utility>

namespace tz58
{

ProgramEditor::ProgramEditor(ShowData &show, EditingContext &context, EditorState &state,
                             QString settingsPath)
    : session_(show, context, state, std::move(settingsPath)), steps_(session_), stepList_(session_),
      patch_(session_), faders_(session_), programFile_(session_)
{
}

void ProgramEditor::windowLoaded()
{
    // Knobs are numbered from 1, one for each channel of a fixture.
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        session_.knobs.Fun_SetKnobValue(i, 0);
    EditorView &view = session_.view;
    view.triggerIndex = 0;
    view.runModeIndex = 0;
    view.bassModeIndex = 0;
    // The wheel starts on value box 1 until another box takes the focus.
    session_.state.WheelTarget = 1;
    patch_.fun_灯具初始化();
    faders_.Check联动时完全同步_int();
}

void ProgramEditor::Fun_OpenProgramEditor(const QString &title, int program)
{
    EditorView &view = session_.view;
    ShowData &show = session_.show;
    view.micShakeVisible = false;
    // A program outside 1..ProgramCount leaves the editor in EditorModeOther with no program
    // loaded, though the title is still shown.
    if (program <= 0 || program > ProgramCount) {
        session_.state.EditorMode = EditorModeOther;
    } else {
        session_.state.EditorMode = EditorModeEditing;
        session_.context.CurrentProgram = Integer(program);
        // A stored run mode or trigger outside the list's range leaves the list on whatever entry
        // it showed before.
        if (show.ProgramRunMode[program] >= 0 && show.ProgramRunMode[program] <= 1)
            view.runModeIndex = show.ProgramRunMode[program];
        if (show.ProgramTrigger[program] >= 0 && show.ProgramTrigger[program] <= 2)
            view.triggerIndex = show.ProgramTrigger[program];
        Fun_ShowFirstStep();
    }
    view.programTitle = title;
    // The mic-shake frame is hidden at the start of every opening and comes back only for a title
    // with the prefix. Its ticks stay off when the current scene is outside 0..SceneCount.
    if (title.startsWith(QString::fromUtf8(EditorText::MicShakePrefix))) {
        const int scene = session_.context.CurrentScene;
        const bool known = scene >= 0 && scene <= SceneCount;
        view.micShakeOverlay = known && show.SceneMicShakeOverlay[scene] > 0;
        view.micShakeStay = known && show.SceneMicShakeStay[scene] > 0;
        view.micShakeVisible = true;
    }
    // What the editor opened is the program as the user found it.
    programFile_.markUnchanged();
}

void ProgramEditor::open(const OpenProgramRequest &request)
{
    Fun_OpenProgramEditor(request.title, request.program);
    // The reset applies only when a program was actually opened, because CurrentProgram indexes
    // ProgramTrigger.
    if (request.resetTrigger && session_.state.EditorMode == EditorModeEditing) {
        session_.show.ProgramTrigger[session_.context.CurrentProgram] = 0;
        session_.view.triggerIndex = 0;
        // The list now reads "关闭", so the bass fields go as they would after a pick.
        session_.refresh();
        // The reset belongs to the opening, not to the user's edits.
        programFile_.markUnchanged();
    }
}

void ProgramEditor::Fun_ShowFirstStep()
{
    EditingContext &context = session_.context;
    ShowData &show = session_.show;
    const int count = show.ProgramStepCount[context.CurrentProgram];
    // An empty program puts the editor on step 0, so the duration shown below is that of step slot
    // 0.
    context.CurrentStep = count > 0 ? 1 : 0;
    session_.view.currentStepText = session_.numberText(context.CurrentStep);
    // The count label is built from the program's step count, e.g. "共5步".
    session_.view.stepCountText = QStringLiteral("共%1步").arg(count);
    session_.fun_时长变化显示(show.StepDuration[context.CurrentProgram][context.CurrentStep]);
    session_.refresh();
    // Clearing the selection comes after the refresh, so the editor opens with no fixture column
    // shown.
    session_.Command清除选择_Click();
}

void ProgramEditor::showRestoredShow(bool patchChanged)
{
    EditingContext &context = session_.context;
    const int count = session_.show.ProgramStepCount[context.CurrentProgram];
    // The editor stays on its step within the new length: on step 7 of a program now 5 steps long
    // it moves to 5. From step 0 it moves to 1 once the program has steps, and it goes to 0 when
    // the program has none.
    context.CurrentStep = Integer(count == 0 ? 0 : std::clamp<int>(context.CurrentStep, 1, count));
    if (patchChanged)
        patch_.showRestoredPatch();
    session_.refresh();
}

void ProgramEditor::wheelNotch(bool up)
{
    const Long target = session_.state.WheelTarget;
    if (target == WheelTargetDuration) {
        // The wheel keeps the duration within 1..250, so a notch down at "1" does nothing even
        // though 0 may be typed.
        if (const auto text = wheelStepText(session_.view.durationText, up, 1, 250))
            steps_.durationEdited(*text);
    } else if (target >= 1 && target <= ChannelsPerFixture) {
        // The new text goes through valueBoxChanged, so a notch acts as if the user had typed it
        // into the value box.
        if (const auto text = wheelStepText(session_.view.faders[std::size_t(target)].valueText, up, 0,
                                            FaderGeometry::MaxLevel))
            session_.valueBoxChanged(int(target), *text);
    }
}

} // namespace tz58
