// ProgramFileButtons: "保存程序文件" and "读取程序文件" of the program editor, on the program file.
// The window asks for the path with the file dialogs and passes it on; an empty path (a
// cancelled dialog) does nothing.
#pragma once

#include "editor/editor_session.h"

#include <QString>

namespace tz58
{

class ProgramFileButtons
{
public:
    explicit ProgramFileButtons(EditorSession &session) : s_(session) {}

    // Saves CurrentProgram to `path`. Returns the text to show when the save failed (the file
    // is then left as it was), empty otherwise: a save that worked shows nothing.
    QString saveProgram(const QString &path);
    // Reads the program file at `path` into CurrentProgram, puts the editor on step 1 (0 for an
    // empty program) and refreshes. Returns the text to show when the file was refused
    // ("版本信息不对！" among others; the program is then unchanged), empty otherwise.
    QString loadProgram(const QString &path);

private:
    EditorSession &s_;
};

} // namespace tz58
