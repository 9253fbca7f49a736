// Saving and reading the open program as a program file.
#include "editor/program_file_buttons.h"

#include "show/program_file.h"

namespace tz58
{

QString ProgramFileButtons::saveProgram(const QString &path)
{
    if (path.isEmpty())
        return {};
    return saveProgramFile(path, s_.show, s_.context.CurrentProgram);
}

QString ProgramFileButtons::loadProgram(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString failure = loadProgramFile(path, s_.show, s_.context);
    if (!failure.isEmpty())
        return failure;
    s_.refresh();
    return {};
}

} // namespace tz58
