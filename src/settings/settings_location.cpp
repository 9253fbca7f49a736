// The choice of the settings folder, and the copy of a set.ini left beside a read-only program.
#include "settings/settings_location.h"

#include "common/file_io.h"
#include "platform/program_folders.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace tz58
{

namespace
{

// Picks the set.ini path once, in the constructor, and keeps it together with the executable
// folder for the path queries. The executable folder wins when the given check allows writing
// there. Otherwise the config folder is used and created, and a set.ini found beside the
// executable is copied into it so that its values still apply. folder(), sceneRemarkPath() and
// portsFolders() all work from the chosen path and so follow that choice.
QString settingsFileIn(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(SettingsFileName));
}

// False unless the source is read within the settings size cap and the target reports Written.
bool copySettingsFile(const QString &from, const QString &to)
{
    const FileReadResult file = readRegularFile(from, MaxSettingsFileSize);
    return file.ok() && writeFileAtomically(to, file.bytes) == FileWriteStatus::Written;
}

} // namespace

bool SettingsLocation::isWritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // An empty folder name never counts as writable, whatever QFileInfo says of it.
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

bool SettingsLocation::isSharedProgramFolder(const QString &folder)
{
    return platform::isSystemProgramFolder(folder);
}

bool SettingsLocation::isOwnWritableFolder(const QString &folder)
{
    return isWritableFolder(folder) && !isSharedProgramFolder(folder);
}

SettingsLocation::SettingsLocation(const QString &executableFolder, const QString &configFolder,
                                   const FolderCheck &writable)
    : executableFolder_(executableFolder)
{
    const QString besideExecutable =
        executableFolder.isEmpty() ? QString() : settingsFileIn(executableFolder);
    // An empty executable folder skips the check and goes straight to the config folder.
    if (!executableFolder.isEmpty() && writable(executableFolder)) {
        settingsPath_ = besideExecutable;
        return;
    }
    settingsPath_ = settingsFileIn(configFolder);
    // The folder is made before any copy, so that the copy has somewhere to land.
    QDir().mkpath(configFolder);
    // Settings placed beside a program that may not write there (a preset address, the direct
    // test switch) are the ones to use; the copy takes the writes the program cannot make there.
    if (besideExecutable.isEmpty() || !QFileInfo(besideExecutable).isFile())
        return;
    if (!copySettingsFile(besideExecutable, settingsPath_)) {
        qWarning("%s cannot be copied to %s; its settings are read but changes are not stored",
                 qPrintable(besideExecutable), qPrintable(settingsPath_));
        // Falling back to the original keeps its values readable even though writes to it may not
        // be stored.
        settingsPath_ = besideExecutable;
    }
}

SettingsLocation SettingsLocation::forApplication()
{
    return SettingsLocation(QCoreApplication::applicationDirPath(), platform::userSettingsFolder(),
                            isOwnWritableFolder);
}

QString SettingsLocation::folder() const
{
    return QFileInfo(settingsPath_).path();
}

QString SettingsLocation::sceneRemarkPath() const
{
    const QString name = QString::fromUtf8(SceneRemarkFileName);
    if (!executableFolder_.isEmpty()) {
        QString besideExecutable = QDir(executableFolder_).filePath(name);
        // A remark file beside the executable takes precedence even when set.ini lives in the
        // config folder.
        if (QFileInfo(besideExecutable).isFile())
            return besideExecutable;
    }
    return QDir(folder()).filePath(name);
}

QStringList SettingsLocation::portsFolders() const
{
    const QString ports = QLatin1String(PortsFolderName);
    QStringList folders;
    if (!executableFolder_.isEmpty())
        folders << QDir(executableFolder_).filePath(ports);
    const QString besideSettings = QDir(folder()).filePath(ports);
    // When set.ini sits beside the executable, both ports paths are the same, so the folder is
    // listed once rather than searched twice.
    if (!folders.contains(besideSettings))
        folders << besideSettings;
    return folders;
}

} // namespace tz58
