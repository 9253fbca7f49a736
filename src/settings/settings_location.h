// Where set.ini and the scene remark file live: beside the executable when that folder is
// writable (as the tool always kept them), otherwise in the user's configuration folder.
#pragma once

#include <QString>

namespace tz58
{

inline constexpr auto SettingsFileName = "set.ini";
inline constexpr auto SceneRemarkFileName = "场景备注.txt";

class SettingsLocation
{
public:
    // `executableFolder` is used when it is a writable folder, `configFolder` otherwise; the
    // choice is made here, once, and the config folder is created when it is chosen.
    SettingsLocation(const QString &executableFolder, const QString &configFolder);

    // The folders of the running program: QCoreApplication::applicationDirPath() and
    // QStandardPaths::AppConfigLocation. Needs a QCoreApplication.
    static SettingsLocation forApplication();

    // The folder that holds set.ini.
    const QString &folder() const { return folder_; }
    // The path of set.ini.
    QString settingsPath() const;
    // The path of 场景备注.txt: beside the executable when a file of that name is there, otherwise
    // in folder(). The file need not exist (a missing file reads as empty for every key).
    QString sceneRemarkPath() const;

private:
    QString executableFolder_;
    QString folder_;
};

} // namespace tz58
