// The line rules of set.ini and of the scene remark file: lines of key "=" value, read by key
// (the last matching line wins) and rewritten by key (every matching line replaced, every other
// line kept in its place, byte for byte). Also the byte form of such files: read as UTF-8 when
// the bytes are valid UTF-8, otherwise as GB18030; lines are written as GB18030 unless the file
// is UTF-8 already.
#pragma once

#include "platform/legacy_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

namespace tz58
{

// True when `line` starts with exactly `key` (case included) and "=" follows right after it.
bool settingLineMatches(QStringView line, QStringView key);

// The value of the last line of `text` that matches `key`: everything after the "=" that follows
// the key, blanks and further "=" included. Empty when no line matches.
QString readSettingFromText(QStringView text, QStringView key);

// File bytes to text: UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is
// dropped), otherwise GB18030, whose byte form agrees with GBK for every GBK character.
QString decodeSettingBytes(const QByteArray &bytes);

// Text to file bytes in GB18030.
QByteArray encodeSettingText(const QString &text);

// A settings file held as its lines of bytes, for reading and rewriting keys. Lines are decoded
// only to compare their keys and to read values, so every line that is not rewritten comes back byte for
// byte, also when its bytes are no valid text in the file's encoding (a UTF-8 line in a GBK file, stray
// bytes). The lines written take the file's encoding, so that the file reads back as before: UTF-8 for a file
// whose bytes are valid UTF-8 and go beyond ASCII (or start with a byte-order mark, which is kept), GB18030
// otherwise, also for an empty or new file.
class SettingFileLines
{
public:
    // A line ends at CR LF, LF or CR; a line break at the very end closes the last line rather
    // than opening an empty one.
    explicit SettingFileLines(QByteArrayView bytes);

    // The value of the last line that matches `key`: everything after the "=" that follows the
    // key. Empty when no line matches. Each line is decoded on its own, so a line reads the same
    // before and after the file is rewritten, also where its bytes are no valid text.
    QString value(QStringView key) const;

    // Replaces every line that matches `key` by key "=" value; when none matches, appends that
    // line. Returns true when a line was replaced.
    bool setValue(const QString &key, const QString &value);

    // The file: the byte-order mark it started with, then every line followed by CR LF.
    QByteArray toBytes() const;

    const QList<QByteArray> &lines() const { return lines_; }
    bool isUtf8() const { return utf8_; }

private:
    QString decode(const QByteArray &line) const;
    QByteArray encode(const QString &text) const;

    QByteArray byteOrderMark_;
    QList<QByteArray> lines_;
    bool utf8_ = false;
    // Stateless, so one decoder of each serves every line.
    mutable QStringDecoder utf8Decoder_;
    platform::Gb18030Codec legacy_;
};

} // namespace tz58
