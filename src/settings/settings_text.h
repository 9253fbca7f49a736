// The line rules of set.ini and of the scene remark file, on text held in memory: lines of
// key "=" value, read by key (the last matching line wins) and rewritten by key (every matching
// line replaced, every other line kept in its place). Also the byte form of such files: read as
// UTF-8 when the bytes are valid UTF-8, otherwise as GB18030; written as GB18030.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tz58
{

// The lines of `text`. A line ends at CR LF, LF or CR; a line break at the very end closes the
// last line rather than opening an empty one.
QStringList splitSettingLines(QStringView text);

// The lines joined, each followed by CR LF (the form in which the files are written).
QString joinSettingLines(const QStringList &lines);

// True when `line` starts with exactly `key` (case included) and "=" follows right after it.
bool settingLineMatches(QStringView line, QStringView key);

// The value of the last line of `text` that matches `key`: everything after the "=" that follows
// the key, blanks and further "=" included. Empty when no line matches.
QString readSettingFromText(QStringView text, QStringView key);

// Replaces every line that matches `key` by key "=" value; when none matches, appends that line.
// Returns true when a line was replaced.
bool writeSettingToLines(QStringList &lines, const QString &key, const QString &value);

// File bytes to text: UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is
// dropped), otherwise GB18030, whose byte form agrees with GBK for every GBK character.
QString decodeSettingBytes(const QByteArray &bytes);

// Text to file bytes in GB18030.
QByteArray encodeSettingText(const QString &text);

} // namespace tz58
