// The naming rules of the file dialogs.
#include "ui/file_dialogs.h"

#include <QFileInfo>

namespace tz58
{

QString fileDialogFilter(const QString &extension)
{
    return QStringLiteral("文件 (*.") + extension + QStringLiteral(")");
}

QString cleanDialogResult(const QString &chosen)
{
    QString result = chosen;
    // Blanks go first, then at most one NUL: "a.TZ58\0 " becomes "a.TZ58", while "a.TZ58 \0" keeps
    // its blank as "a.TZ58 ".
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    if (result.endsWith(QChar(u'\0')))
        result.chop(1);
    return result;
}

QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty())
        return path;
    const QString ending = QStringLiteral(".") + extension;
    // Case counts, so "show.tz58" with the extension TZ58 becomes "show.tz58.TZ58".
    return path.endsWith(ending, Qt::CaseSensitive) ? path : path + ending;
}

QString FileDialogs::chosen(const QString &path)
{
    if (!path.isEmpty()) {
        // Drops a source not yet asked, so a later startFolder() cannot replace the chosen folder
        // with what it returns.
        startFolderSource_ = nullptr;
        startFolder_ = QFileInfo(path).absolutePath();
        if (folderListener_)
            folderListener_(startFolder_);
    }
    return path;
}

} // namespace tz58
