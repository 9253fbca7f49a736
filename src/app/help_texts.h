// The texts of 帮助: the short guide that F1 opens and the 关于 box (version, build date and
// where the settings live).
#pragma once

#include <QString>

namespace tz58
{

// The day this program was built, as yyyy-MM-dd.
QString buildDate();

// The 关于 box: program, version, build date, the folder of set.ini and the recovery file.
QString aboutText(const QString &settingsPath);

// The guide, as simple HTML: what each menu does, how to try the tool with the simulator, and
// where set.ini (at `settingsPath`) and the recovery file are.
QString helpText(const QString &settingsPath, const QString &recoveryPath);

} // namespace tz58
