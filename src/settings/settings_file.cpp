// File access of the settings file: thin wrappers around the line rules of settings_text.
#include "settings/settings_file.h"

#include "settings/settings_text.h"

#include "common/file_io.h"

#include <QFileInfo>
#include <QtDebug>
#include <array>
#include <span>
#include <utility>

namespace tz58
{

namespace
{

// Reads the settings file whole through readRegularFile, capped at MaxSettingsFileSize, and sorts
// the outcome into missing, read or refused; SettingFileLines then does every key lookup and
// rewrite on those bytes. Readers turn any outcome but a read into empty values. Writers go on
// from a missing file as from an empty one but stop on a refused one, so a file that is too large
// or fails to read is never overwritten. A write applies all its pairs in memory and writes the
// result once through writeFileAtomically; the single-key calls wrap the multi-key ones.
struct FileBytes {
    enum Status { Missing, Read, Refused } status = Missing;
    QByteArray bytes;
};

FileBytes readWholeFile(const QString &path)
{
    FileReadResult file = readRegularFile(path, MaxSettingsFileSize);
    switch (file.status) {
    case FileReadResult::Read:
        return {FileBytes::Read, std::move(file.bytes)};
    case FileReadResult::Missing:
        return {FileBytes::Missing, {}};
    case FileReadResult::TooLarge:
        qWarning("%s is larger than %lld bytes and is not read", qPrintable(path),
                 static_cast<long long>(MaxSettingsFileSize));
        return {FileBytes::Refused, {}};
    // Any other read outcome is refused without a warning, so writeSettings leaves such a file as
    // it is.
    default:
        return {FileBytes::Refused, {}};
    }
}

} // namespace

// Applies key=value pairs to the file's lines in order and writes the result once. The lines
// stay bytes, so whatever the file holds besides the keys written comes back unchanged.
bool writeSettings(const QString &path, std::span<const std::pair<QString, QString>> pairs)
{
    const FileBytes current = readWholeFile(path);
    // A missing file goes on with empty bytes, so the pairs become the only lines of the new file.
    if (current.status == FileBytes::Refused)
        return false;
    SettingFileLines lines(current.bytes);
    for (const auto &[key, value] : pairs)
        lines.setValue(key, value);
    return writeFileAtomically(path, lines.toBytes()) == FileWriteStatus::Written;
}

QStringList readSettings(const QString &path, const QStringList &keys)
{
    const FileBytes file = readWholeFile(path);
    QStringList values;
    values.reserve(keys.size());
    // Missing and refused both give one empty value per key, so the result still lines up with
    // `keys`.
    if (file.status != FileBytes::Read) {
        for (qsizetype i = 0; i < keys.size(); ++i)
            values << QString();
        return values;
    }
    const SettingFileLines lines(file.bytes);
    for (const QString &key : keys)
        values << lines.value(key);
    return values;
}

QString Fun_ReadSetting(const QString &path, const QString &key)
{
    const FileBytes file = readWholeFile(path);
    if (file.status != FileBytes::Read)
        return {};
    return SettingFileLines(file.bytes).value(key);
}

bool Fun_WriteSetting(const QString &path, const QString &key, const QString &value)
{
    const std::pair<QString, QString> pair{key, value};
    // A span of one element over the local pair, which lives until writeSettings returns.
    return writeSettings(path, {&pair, 1});
}

bool fun_检测load文件(const QString &path, const QString &version)
{
    // A file that exists but is refused also reads an empty version, so the defaults fall due;
    // writeSettings then refuses it too, and the check returns false.
    if (QFileInfo::exists(path) && Fun_ReadSetting(path, QStringLiteral("版本")) == version)
        return true;
    const std::array<std::pair<QString, QString>, 6> defaults{{
        {QStringLiteral("版本"), version},
        {QStringLiteral("串口"), QStringLiteral("1")},
        {QStringLiteral("波特率"), QStringLiteral("9600")},
        {QStringLiteral("IP"), QStringLiteral("192.168.1.219")},
        {QStringLiteral("端口"), QStringLiteral("3219")},
        {QStringLiteral("直接测试"), QStringLiteral("8")},
    }};
    return writeSettings(path, defaults);
}

} // namespace tz58
