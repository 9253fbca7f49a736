// ProgramEditor: the logic of the program editor window Form程序调试, the one object its window
// talks to. It owns the session (control state, knobs, fixture marks, step clipboard) and the
// parts that handle the window's controls: steps() for step navigation and the step fields,
// stepList() for adding, deleting, copying and pasting steps, patch() for the fixture buttons
// and the patch fields, faders() for the fader bank, programFile() for the program-file buttons.
// After every call the window shows view(), knobs() and fixtureMarks().
#pragma once

#include "editor/editor_session.h"
#include "editor/fader_controller.h"
#include "editor/patch_controller.h"
#include "editor/program_file_buttons.h"
#include "editor/step_controller.h"
#include "editor/step_list_operations.h"

#include <QString>

namespace tz58
{

class ProgramEditor
{
public:
    // The show, the context and the state must outlive the editor; `settingsPath` is set.ini.
    ProgramEditor(ShowData &show, EditingContext &context, EditorState &state, QString settingsPath);

    // Window load, once: knobs at level 0, lists at their first entries, fixture buttons painted
    // from the patch with all fader columns hidden, the full-sync tick read from set.ini, and
    // KeysReady set at the end.
    void windowLoaded();

    // Fun_OpenProgramEditor, called after the editor window has been docked: opens `program`
    // (1..130; any other number opens nothing and leaves EditorMode 0) on its first step with no
    // fixture column shown, shows `title`, and shows the mic-shake frame with the current scene's
    // ticks when the title begins with "摇麦".
    void Fun_OpenProgramEditor(const QString &title, int program);
    // Opens as requested, then resets the program's external trigger when asked to.
    void open(const OpenProgramRequest &request);
    // Fun_ShowFirstStep: the editor on step 1 of CurrentProgram (0 when it has no step).
    void Fun_ShowFirstStep();

    // An undo or redo changed the show under the open program: the editor stays on its step
    // (the last one when the program has become shorter, step 1 when it has got its first) and
    // shows the show anew, the patch too when `patchChanged`.
    void showRestoredShow(bool patchChanged);

    // One wheel notch on the box that WheelTarget names (1..20 a value box, 100 the duration
    // box): up adds 1 below the box's maximum, down subtracts 1 above its minimum, through the
    // box's change handling.
    void wheelNotch(bool up);

    const EditorView &view() const { return session_.view; }
    const FaderKnobs &knobs() const { return session_.knobs; }
    const FixtureMarks &fixtureMarks() const { return session_.fixtures; }

    StepController &steps() { return steps_; }
    StepListOperations &stepList() { return stepList_; }
    PatchController &patch() { return patch_; }
    FaderController &faders() { return faders_; }
    ProgramFileButtons &programFile() { return programFile_; }
    EditorSession &session() { return session_; }

private:
    EditorSession session_;
    StepController steps_;
    StepListOperations stepList_;
    PatchController patch_;
    FaderController faders_;
    ProgramFileButtons programFile_;
};

} // namespace tz58
