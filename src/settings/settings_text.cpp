// Line rules and byte form of the key=value text files.
#include "settings/settings_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tz58
{

namespace
{
// GB18030 comes from ICU inside QtCore. Without it (a Qt built without ICU) the files fall back
// to UTF-8, which still reads and writes every character, only not in the old tool's bytes.
constexpr const char *LegacyEncoding = "GB18030";
} // namespace

QStringList splitSettingLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

QString joinSettingLines(const QStringList &lines)
{
    QString text;
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 2;
    text.reserve(length);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

bool settingLineMatches(QStringView line, QStringView key)
{
    return line.size() > key.size() && line.startsWith(key, Qt::CaseSensitive) && line[key.size()] == u'=';
}

QString readSettingFromText(QStringView text, QStringView key)
{
    // Walks the lines in place instead of splitting, so a large remark file costs no copies.
    QStringView value;
    bool found = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        if (!end && text[i] != u'\r' && text[i] != u'\n')
            continue;
        const QStringView line = text.mid(start, i - start);
        if (settingLineMatches(line, key)) {
            value = line.mid(key.size() + 1);
            found = true;
        }
        if (!end && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return found ? value.toString() : QString();
}

bool writeSettingToLines(QStringList &lines, const QString &key, const QString &value)
{
    const QString replacement = key + u'=' + value;
    bool matched = false;
    for (QString &line : lines) {
        if (settingLineMatches(line, key)) {
            line = replacement;
            matched = true;
        }
    }
    if (!matched)
        lines.append(replacement);
    return matched;
}

QString decodeSettingBytes(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end of the bytes counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder legacy(LegacyEncoding, QStringDecoder::Flag::Stateless);
    if (!legacy.isValid())
        return text;
    return legacy.decode(bytes);
}

QByteArray encodeSettingText(const QString &text)
{
    QStringEncoder legacy(LegacyEncoding, QStringEncoder::Flag::Stateless);
    if (!legacy.isValid())
        return text.toUtf8();
    return legacy.encode(text);
}

} // namespace tz58
