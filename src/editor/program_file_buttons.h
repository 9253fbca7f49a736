// ProgramFileButtons: "保存程序文件" and "读取程序文件" of the program editor, on the program file.
// The window asks for the path with the file dialogs and passes it on; an empty path (a
// cancelled dialog) does nothing. They also tell whether the open program changed since it was
// opened in the editor or last read from or saved to a program file, so that reading another
// program file over it can ask first.
#pragma once

#include "editor/editor_session.h"

#include <QByteArray>
#include <QString>

namespace tz58
{

class ProgramFileButtons
{
public:
    static QString UnsavedQuestion() { return QStringLiteral("程序已修改，是否保存？"); }

    explicit ProgramFileButtons(EditorSession &session) : s_(session) {}

    // Saves CurrentProgram to `path`. Returns the text to show when the save failed (the file
    // is then left as it was), empty otherwise: a save that worked shows nothing.
    QString saveProgram(const QString &path);
    // Reads the program file at `path` into CurrentProgram, puts the editor on step 1 (0 for an
    // empty program) and refreshes. Returns the text to show when the file was refused
    // ("版本信息不对！" among others; the program is then unchanged), empty otherwise.
    QString loadProgram(const QString &path);

    // The open program as it is now counts as unchanged: the editor opened it, or it was read
    // or saved.
    void markUnchanged();
    // True when the open program differs from what markUnchanged() last saw.
    bool programModified() const;

private:
    EditorSession &s_;
    int cleanProgram_ = -1;
    QByteArray cleanBytes_;
};

} // namespace tz58
