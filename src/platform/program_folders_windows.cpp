// Program Files (both of them), the Windows folder and the per-user programs folder; the roaming
// application data folder for settings.
#include "platform/program_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tz58::platform
{

QStringList systemProgramFolders()
{
    QStringList folders;
    const auto add = [&folders](const QString &path) {
        const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty() && !folders.contains(canonical, Qt::CaseInsensitive))
            folders << canonical;
    };
    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot"})
        add(qEnvironmentVariable(variable));
    // A per-user install (without administrator rights) goes below %LOCALAPPDATA%\Programs, which
    // its uninstaller removes: settings kept there would be lost with it.
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!local.isEmpty())
        add(QDir(local).filePath(QStringLiteral("Programs")));
    return folders;
}

bool isSystemProgramFolder(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        return false;
    for (const QString &system : systemProgramFolders()) {
        if (path.compare(system, Qt::CaseInsensitive) == 0 ||
            path.startsWith(system + QLatin1Char('/'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString userSettingsFolder()
{
    // The roaming application data folder: %APPDATA%\<program>.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace tz58::platform
