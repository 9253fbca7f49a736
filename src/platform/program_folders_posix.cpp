// /usr/bin and the like; the XDG configuration folder.
#include "platform/program_folders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tz58::platform
{

// canonicalFilePath resolves links and is empty for missing paths. Folders that do not exist are
// therefore dropped, and /bin linked to /usr/bin is listed once.
QStringList systemProgramFolders()
{
    static constexpr const char *shared[] = {"/bin",           "/sbin",           "/usr/bin",  "/usr/sbin",
                                             "/usr/local/bin", "/usr/local/sbin", "/usr/games"};
    QStringList folders;
    for (const char *candidate : shared) {
        const QString path = QFileInfo(QString::fromLatin1(candidate)).canonicalFilePath();
        if (!path.isEmpty() && !folders.contains(path))
            folders << path;
    }
    return folders;
}

bool isSystemProgramFolder(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    // Only an exact match counts: a folder below /usr/bin is not one of these.
    return !path.isEmpty() && systemProgramFolders().contains(path);
}

QString userSettingsFolder()
{
    // Qt's writable per-application configuration folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace tz58::platform
