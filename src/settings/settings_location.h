// Where set.ini and the scene remark file live: beside the executable when that folder is
// writable (as the tool always kept them), otherwise in the user's configuration folder, with a
// set.ini found beside the executable copied there so that its settings still count. Also the
// ports folders that give serial port numbers their devices.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tz58
{

inline constexpr auto SettingsFileName = "set.ini";
inline constexpr auto SceneRemarkFileName = "场景备注.txt";
inline constexpr auto PortsFolderName = "ports";

class SettingsLocation
{
public:
    // Tells whether new files can be made in a folder.
    using FolderCheck = std::function<bool(const QString &folder)>;
    // The check of the running program: an existing folder that this user may write to.
    static bool isWritableFolder(const QString &folder);
    // Tells whether a folder is one the system keeps the programs of all packages in (/usr/bin
    // and the like; on Windows the Program Files folders and what lies below them). A program
    // installed there shares the folder with everything else, so its settings go to the user's
    // configuration folder even when the folder is writable (as it is for root or an
    // administrator).
    static bool isSharedProgramFolder(const QString &folder);
    // The check forApplication() uses: writable and not a shared program folder.
    static bool isOwnWritableFolder(const QString &folder);

    // `executableFolder` holds set.ini when `writable` says it may be written, `configFolder`
    // otherwise; the choice is made here, once, and the config folder is created when it is
    // chosen. A set.ini beside the executable is read in either case: when its folder may not be
    // written, it is copied over the one in `configFolder` here, before anything writes to it,
    // and the copy is used from then on. When no copy can be made it is used as it is (its
    // settings read, nothing stored).
    SettingsLocation(const QString &executableFolder, const QString &configFolder,
                     const FolderCheck &writable = isWritableFolder);

    // The folders of the running program: QCoreApplication::applicationDirPath() and the user's
    // settings folder of the system (~/.config/tz58-config, %APPDATA%\tz58-config), with
    // isOwnWritableFolder() as the check. Needs a QCoreApplication.
    static SettingsLocation forApplication();

    // The folder that holds the set.ini in use.
    QString folder() const;
    // The path of the set.ini in use.
    const QString &settingsPath() const { return settingsPath_; }
    // The path of 场景备注.txt: beside the executable when a file of that name is there, otherwise
    // in folder(). The file need not exist (a missing file reads as empty for every key).
    QString sceneRemarkPath() const;
    // The ports folders in the order they are searched: beside the executable first, then
    // beside set.ini when that is elsewhere. They need not exist.
    QStringList portsFolders() const;

private:
    QString executableFolder_;
    QString settingsPath_;
};

} // namespace tz58
