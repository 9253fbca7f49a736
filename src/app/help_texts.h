// The texts of 帮助: the guide that F1 opens (a task guide for a first show, with pictures of
// the windows compiled into the program) and the 关于 box (version, build date and where the
// settings live).
#pragma once

#include <QString>

namespace tz58
{

// The day this program was built, as yyyy-MM-dd.
QString buildDate();

// The 关于 box: program, version, build date, the folder of set.ini and the recovery file.
QString aboutText(const QString &settingsPath);

// The guide, as simple HTML: the tasks of a first show in short numbered steps, where the other
// tools are, how to try the tool with the simulator, and where set.ini (at `settingsPath`) and
// the recovery file are. Each section starts with the anchor helpAnchor() gives; the pictures
// are resources under helpPicturePrefix().
QString helpText(const QString &settingsPath, const QString &recoveryPath);

// Where the guide's pictures are among the program's resources (":/help").
QString helpPicturePrefix();
// Makes the guide's pictures available as resources. The library that holds them is linked
// statically, so its resources are registered by this call rather than at load time; calling it
// again does no harm.
void registerHelpPictures();

} // namespace tz58
