// Saving and reading the open program as a program file.
#include "editor/program_file_buttons.h"

#include "editor/editor_texts.h"
#include "show/program_file.h"

namespace tz58
{

QString ProgramFileButtons::saveProgram(const QString &path)
{
    if (path.isEmpty())
        return {};
    const ProgramFileProblem problem = saveProgramFile(path, s_.show, s_.context.CurrentProgram);
    // The baseline moves only after a successful save, so a failed save still counts as unsaved
    // work.
    if (problem == ProgramFileProblem::None)
        markUnchanged();
    return EditorText::programFileProblemText(problem);
}

QString ProgramFileButtons::loadProgram(const QString &path)
{
    if (path.isEmpty())
        return {};
    const ProgramFileProblem problem = loadProgramFile(path, s_.show, s_.context);
    if (problem != ProgramFileProblem::None)
        return EditorText::programFileProblemText(problem);
    s_.refresh();
    // The baseline is taken after the read and refresh, so the loaded program counts as unchanged.
    markUnchanged();
    return {};
}

void ProgramFileButtons::markUnchanged()
{
    cleanProgram_ = s_.context.CurrentProgram;
    cleanBytes_ = buildProgramBytes(s_.show, cleanProgram_);
}

bool ProgramFileButtons::programModified() const
{
    // A different program than the one the baseline was taken from counts as unchanged. That
    // includes the start, when cleanProgram_ is -1.
    if (cleanProgram_ != s_.context.CurrentProgram)
        return false;
    return buildProgramBytes(s_.show, cleanProgram_) != cleanBytes_;
}

} // namespace tz58
