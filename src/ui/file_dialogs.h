// The file dialogs of the tool (one to pick an existing file, one to name a file to save, each
// showing the files of one extension) behind an interface that tests replace, and their naming
// rules.
#pragma once

#include <QString>

namespace tz58
{

// The extension words in use: show files and program files.
inline QString ShowFileExtension()
{
    return QStringLiteral("TZ58");
}
inline QString ProgramFileExtension()
{
    return QStringLiteral("TZ58_CX");
}

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The full path of an existing file of that extension, or an empty text when cancelled.
    virtual QString Fun_OpenFileDialog(const QString &extension) = 0;
    // The full path to save to, ending in "." and the extension, or an empty text when
    // cancelled. Replacing an existing file is not asked about: the callers replace it.
    virtual QString Fun_SaveFileDialog(const QString &extension) = 0;
};

// The dialogs' titles.
inline QString OpenDialogTitle()
{
    return QStringLiteral("打开文件(Open)");
}
inline QString SaveDialogTitle()
{
    return QStringLiteral("保存文件(Save)");
}

// The dialogs' single filter: "文件 (*.TZ58)" for the extension TZ58.
QString fileDialogFilter(const QString &extension);

// What a dialog returned, as the tool uses it: trailing blanks removed, then a trailing NUL.
QString cleanDialogResult(const QString &chosen);

// The save dialog's extension rule: a name that does not end in exactly "." and the extension
// (case included) gets them appended; an empty name stays empty.
QString withExtension(const QString &path, const QString &extension);

} // namespace tz58
