// Saving and reading the open program as a program file.
#include "editor/program_file_buttons.h"

#include "show/program_file.h"

namespace tz58
{

QString ProgramFileButtons::saveProgram(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString failure = saveProgramFile(path, s_.show, s_.context.CurrentProgram);
    if (failure.isEmpty())
        markUnchanged();
    return failure;
}

QString ProgramFileButtons::loadProgram(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString failure = loadProgramFile(path, s_.show, s_.context);
    if (!failure.isEmpty())
        return failure;
    s_.refresh();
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
    if (cleanProgram_ != s_.context.CurrentProgram)
        return false;
    return buildProgramBytes(s_.show, cleanProgram_) != cleanBytes_;
}

} // namespace tz58
