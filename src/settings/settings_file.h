// The settings file set.ini (and the scene remark file, read the same way): key=value lines read
// and written one key at a time, or several keys in one read or one write, each call opening and
// closing the file, plus the start-up check that writes the defaults of the current settings
// version.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <utility>

namespace tz58
{

// The settings version that the start-up check stamps into the file.
inline constexpr auto SettingsVersion = "20160427";

// Files larger than this are not read (and therefore not rewritten): set.ini holds a handful of
// lines, so anything this big is not a settings file and reading it would only cost memory.
inline constexpr qint64 MaxSettingsFileSize = qint64(4) * 1024 * 1024;

// The value of the last line holding `key`, or an empty text when the file is missing, cannot be
// read, is larger than MaxSettingsFileSize or has no such line.
QString Fun_ReadSetting(const QString &path, const QString &key);

// Sets `key` to `value`: every line holding the key is replaced and every other line kept in its
// place, byte for byte; when none held it, key=value is appended. A missing file is created with
// that one line. The file is written anew (each line ending in CR LF, the lines written in
// GB18030 unless the file is UTF-8 already) through a QSaveFile, so a failed write leaves the
// old file as it was. An existing file that cannot be read, or is larger than
// MaxSettingsFileSize, is left untouched. Callers may ignore the result (true when stored).
bool Fun_WriteSetting(const QString &path, const QString &key, const QString &value);

// The values of `keys` in that order, as Fun_ReadSetting gives each, from one read of the file.
QStringList readSettings(const QString &path, const QStringList &keys);

// Sets each key to its value, in order, and writes the file once: the same file as
// Fun_WriteSetting for each pair in turn (and the same rules), but one write, so that the keys
// change together or not at all. True when stored.
bool writeSettings(const QString &path, std::span<const std::pair<QString, QString>> pairs);

// Start-up check: when the file is missing or its "版本" differs from `version`, sets 版本, 串口,
// 波特率, IP, 端口 and 直接测试 to their defaults, in that order, keeping every other line.
// The six keys are applied in memory and written in one go, which leaves the same file as six
// single writes. Returns false only when the defaults were due but could not be stored.
bool fun_检测load文件(const QString &path, const QString &version);

} // namespace tz58
