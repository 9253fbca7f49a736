// The file dialogs of the tool (one to pick an existing file, one to name a file to save, each
// showing the files of one extension) behind an interface that tests replace, and their naming
// rules.
#pragma once

#include <QString>
#include <functional>
#include <utility>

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
    // cancelled. Naming an existing file asks whether to replace it; a No is a cancel.
    virtual QString Fun_SaveFileDialog(const QString &extension) = 0;

    // The folder both dialogs open in. Each file chosen in either dialog makes its folder the
    // next one and tells the folder listener, which keeps it for the next run.
    const QString &startFolder() const
    {
        if (startFolderSource_) {
            const QString found = std::exchange(startFolderSource_, nullptr)();
            if (!found.isEmpty())
                startFolder_ = found;
        }
        return startFolder_;
    }
    void setStartFolder(const QString &folder)
    {
        startFolderSource_ = nullptr;
        startFolder_ = folder;
    }
    // Where the start folder is found (an empty text keeps the one set), asked once, when a
    // dialog first needs it: the start-up of the tool reads nothing for it.
    void setStartFolderSource(std::function<QString()> source) { startFolderSource_ = std::move(source); }
    void setFolderListener(std::function<void(const QString &folder)> listener)
    {
        folderListener_ = std::move(listener);
    }

protected:
    // What a dialog returns goes through here: a path that is not empty moves the start folder.
    QString chosen(const QString &path);

private:
    mutable QString startFolder_;
    mutable std::function<QString()> startFolderSource_;
    std::function<void(const QString &)> folderListener_;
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
