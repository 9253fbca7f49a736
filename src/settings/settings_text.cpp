// Line rules and byte form of the key=value text files.
#include "settings/settings_text.h"

#include <QStringDecoder>
#include <algorithm>

namespace tz58
{

namespace
{
constexpr QByteArrayView Utf8ByteOrderMark("\xEF\xBB\xBF");

// The same test that decodeSettingBytes() makes, so that reading and rewriting agree.
bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() only describes the work; turning it into a QString runs it.
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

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

QString decodeSettingBytes(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end of the bytes counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Without a GB18030 converter the files fall back to UTF-8, which still reads and writes every
    // character, only not in the old tool's bytes.
    const platform::Gb18030Codec legacy;
    if (!legacy.isValid())
        return text;
    return legacy.decode(bytes);
}

QByteArray encodeSettingText(const QString &text)
{
    const platform::Gb18030Codec legacy;
    if (!legacy.isValid())
        return text.toUtf8();
    return legacy.encode(text);
}

SettingFileLines::SettingFileLines(QByteArrayView bytes)
    // A byte-order mark is taken off the file's start only; one that begins a later line is a
    // character of that line, as it is for decodeSettingBytes().
    : utf8Decoder_(QStringDecoder::Utf8,
                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
    // The same choice as decodeSettingBytes() makes for the whole file, except that a file of
    // plain ASCII gets GB18030 lines: it reads the same either way, and GBK is the tool's form.
    utf8_ = isValidUtf8(bytes) && (bytes.startsWith(Utf8ByteOrderMark) || !isAscii(bytes));
    if (utf8_ && bytes.startsWith(Utf8ByteOrderMark)) {
        byteOrderMark_ = Utf8ByteOrderMark.toByteArray();
        bytes = bytes.sliced(Utf8ByteOrderMark.size());
    }
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = bytes[i];
        if (ch != '\r' && ch != '\n')
            continue;
        lines_.append(bytes.sliced(start, i - start).toByteArray());
        if (ch == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines_.append(bytes.sliced(start).toByteArray());
}

QString SettingFileLines::value(QStringView key) const
{
    for (auto line = lines_.crbegin(); line != lines_.crend(); ++line) {
        const QString text = decode(*line);
        if (settingLineMatches(text, key))
            return text.mid(key.size() + 1);
    }
    return {};
}

bool SettingFileLines::setValue(const QString &key, const QString &value)
{
    const QByteArray replacement = encode(key + u'=' + value);
    bool matched = false;
    for (QByteArray &line : lines_) {
        if (settingLineMatches(decode(line), key)) {
            line = replacement;
            matched = true;
        }
    }
    if (!matched)
        lines_.append(replacement);
    return matched;
}

QByteArray SettingFileLines::toBytes() const
{
    QByteArray bytes = byteOrderMark_;
    qsizetype length = bytes.size();
    for (const QByteArray &line : lines_)
        length += line.size() + 2;
    bytes.reserve(length);
    for (const QByteArray &line : lines_) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

QString SettingFileLines::decode(const QByteArray &line) const
{
    if (utf8_ || !legacy_.isValid())
        return utf8Decoder_.decode(line);
    return legacy_.decode(line);
}

QByteArray SettingFileLines::encode(const QString &text) const
{
    if (utf8_ || !legacy_.isValid())
        return text.toUtf8();
    return legacy_.encode(text);
}

} // namespace tz58
