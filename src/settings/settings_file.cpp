// File access of the settings file: thin wrappers around the line rules of settings_text.
#include "settings/settings_file.h"

#include "settings/settings_text.h"

#include "common/file_io.h"

#include <QFileInfo>
#include <QStringList>
#include <QtDebug>
#include <array>
#include <span>
#include <utility>

namespace tz58
{

namespace
{

struct FileText {
    enum Status { Missing, Read, Refused } status = Missing;
    QString text;
};

FileText readWholeFile(const QString &path)
{
    const FileReadResult file = readRegularFile(path, MaxSettingsFileSize);
    switch (file.status) {
    case FileReadResult::Read:
        return {FileText::Read, decodeSettingBytes(file.bytes)};
    case FileReadResult::Missing:
        return {FileText::Missing, {}};
    case FileReadResult::TooLarge:
        qWarning("%s is larger than %lld bytes and is not read", qPrintable(path),
                 static_cast<long long>(MaxSettingsFileSize));
        return {FileText::Refused, {}};
    default:
        return {FileText::Refused, {}};
    }
}

bool saveLines(const QString &path, const QStringList &lines)
{
    const QByteArray bytes = encodeSettingText(joinSettingLines(lines));
    return writeFileAtomically(path, bytes) == FileWriteStatus::Written;
}

// Applies key=value pairs to the file's lines in order and writes the result once.
bool writeSettings(const QString &path, std::span<const std::pair<QString, QString>> pairs)
{
    const FileText current = readWholeFile(path);
    if (current.status == FileText::Refused)
        return false;
    QStringList lines = splitSettingLines(current.text);
    for (const auto &[key, value] : pairs)
        writeSettingToLines(lines, key, value);
    return saveLines(path, lines);
}

} // namespace

QString Fun_ReadSetting(const QString &path, const QString &key)
{
    const FileText file = readWholeFile(path);
    if (file.status != FileText::Read)
        return {};
    return readSettingFromText(file.text, key);
}

bool Fun_WriteSetting(const QString &path, const QString &key, const QString &value)
{
    const std::pair<QString, QString> pair{key, value};
    return writeSettings(path, {&pair, 1});
}

bool fun_检测load文件(const QString &path, const QString &version)
{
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

bool Fun_WriteTextFile(const QString &path, const QString &text)
{
    return writeFileAtomically(path, encodeSettingText(text + QStringLiteral("\r\n"))) ==
           FileWriteStatus::Written;
}

} // namespace tz58
