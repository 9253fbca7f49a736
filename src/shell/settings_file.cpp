// File access of the settings file: thin wrappers around the line rules of settings_text.
#include "shell/settings_file.h"

#include "shell/settings_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
    const QFileInfo info(path);
    if (!info.exists())
        return {FileText::Missing, {}};
    // Only regular files: opening a FIFO or a device could block or never end.
    if (!info.isFile())
        return {FileText::Refused, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileText::Refused, {}};
    const QByteArray bytes = file.read(MaxSettingsFileSize + 1);
    if (bytes.size() > MaxSettingsFileSize) {
        qWarning("%s is larger than %lld bytes and is not read", qPrintable(path),
                 static_cast<long long>(MaxSettingsFileSize));
        return {FileText::Refused, {}};
    }
    if (file.error() != QFileDevice::NoError)
        return {FileText::Refused, {}};
    return {FileText::Read, decodeSettingBytes(bytes)};
}

bool saveLines(const QString &path, const QStringList &lines)
{
    const QByteArray bytes = encodeSettingText(joinSettingLines(lines));
    QSaveFile file(path);
    // Unbuffered: with Qt's write buffer a short write (disk full, size limit) during the final
    // flush is dropped silently and commit() still succeeds with a cut file. Written directly,
    // write() returns the short count and the save is cancelled.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

} // namespace tz58
