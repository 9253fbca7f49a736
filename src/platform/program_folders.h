// The system's own folders for programs and for a user's settings.
#pragma once

#include <QString>
#include <QStringList>

namespace tz58::platform
{

// The folders the system installs programs in, shared by many of them: a program there keeps its
// settings in userSettingsFolder(), even when it may write beside itself. Only those that exist,
// as canonical paths.
QStringList systemProgramFolders();

// True when `folder` is one of systemProgramFolders() or, where programs get a folder of their
// own inside those (Windows), lies below one of them.
bool isSystemProgramFolder(const QString &folder);

// The folder for the settings of the running program when they cannot be kept beside it
// (~/.config/<program> on Linux, %APPDATA%\<program> on Windows). Needs a QCoreApplication with
// its application name set.
QString userSettingsFolder();

} // namespace tz58::platform
