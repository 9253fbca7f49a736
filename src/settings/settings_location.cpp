// The choice of the settings folder.
#include "settings/settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tz58
{

namespace
{
bool isWritableFolder(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable();
}
} // namespace

SettingsLocation::SettingsLocation(const QString &executableFolder, const QString &configFolder)
    : executableFolder_(executableFolder)
{
    if (isWritableFolder(executableFolder)) {
        folder_ = executableFolder;
    } else {
        folder_ = configFolder;
        QDir().mkpath(configFolder);
    }
}

SettingsLocation SettingsLocation::forApplication()
{
    return SettingsLocation(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString SettingsLocation::settingsPath() const
{
    return QDir(folder_).filePath(QLatin1String(SettingsFileName));
}

QString SettingsLocation::sceneRemarkPath() const
{
    const QString name = QString::fromUtf8(SceneRemarkFileName);
    if (!executableFolder_.isEmpty()) {
        const QString besideExecutable = QDir(executableFolder_).filePath(name);
        if (QFileInfo(besideExecutable).isFile())
            return besideExecutable;
    }
    return QDir(folder_).filePath(name);
}

} // namespace tz58
