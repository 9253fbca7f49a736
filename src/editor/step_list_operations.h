// StepListOperations: the buttons that change the list of steps of the open program — "加一步",
// "复制并加一步", "删除一步", "删除所有步", "复制步" and "粘贴步" — and the step clipboard they use.
// Inserting or deleting a step moves whole steps (fields, levels and fade flags together) and
// renumbers the repeat targets that name a moved step; copy and paste write records onto the
// step numbers they land on. Every operation except "复制步" ends with the editor refresh.
#pragma once

#include "editor/editor_session.h"

#include <QString>
#include <optional>

namespace tz58
{

enum class DeleteAllAnswer { Yes, No, Cancel };

class StepListOperations
{
public:
    explicit StepListOperations(EditorSession &session) : s_(session) {}

    // "加一步": an empty step behind the current one, with LastDuration as its duration, and the
    // editor on it; the steps behind it move up whole. At 200 steps nothing changes and the text
    // to show is returned.
    QString addStep();
    // "复制并加一步": like addStep, but the new step gets the current step's levels, bass mode and
    // bass overlay index (its repeat fields are 0, its duration LastDuration).
    QString copyAndAddStep();
    // "删除一步": deletes the current step and moves the steps behind it down; a repeat target
    // that named it now names the step that followed. Nothing at all in an empty program.
    void deleteStep();
    // "删除所有步" with the answer to EditorText::ConfirmDeleteAll (Yes, No, Cancel), which the
    // window asks first: on Yes every step 1..200 is cleared to duration 10 and the program's
    // step count, run mode and trigger become 0.
    void deleteAllSteps(DeleteAllAnswer answer);

    // "复制步" and "粘贴步" with the text of Combo复制步数's field. The count is the field's
    // whole number 0..30; a field holding anything else (emptied, say) counts as 0, so nothing
    // is copied or pasted. Both return the count they used and leave it in the field
    // (view.copyCountText); copying more steps than remain from the current one copies only
    // those, and the field then shows that number.
    int copySteps(const QString &countField);
    // Pastes the records from the clipboard onto the current step and on, adding steps as
    // needed and dropping whatever would land behind step 200. In an empty program the records
    // go to steps 1, 2, ... and the editor moves to step 1.
    int pasteSteps(const QString &countField);

    // fun_清0一步通道信息: levels and fade flags of every fixture and channel of the step of the
    // current program become 0; the step's fields stay.
    void fun_清0一步通道信息(int step);

    // The count a field of Combo复制步数 stands for, or empty when it holds no whole number 0..30.
    static std::optional<int> copyCount(const QString &countField);

private:
    bool atStepLimit() const;
    void copyLevels(int from, int to);
    // Step fields of the step added behind the current one.
    void initialiseAddedStep(int bassMode, int bassOverlayIndex);

    EditorSession &s_;
};

} // namespace tz58
