// Fuzz target: arbitrary bytes as the contents of set.ini. Reads a few keys, writes one, and
// checks that the write changed that key alone and kept every other line, byte for byte, in its
// place.
#include "settings/settings_text.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace tz58;

namespace
{
// Files beyond this add no new paths: the reader works line by line, and a few lines reach every
// rule.
constexpr std::size_t MaxInputSize = 16 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > MaxInputSize)
        return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const SettingFileLines original(bytes);

    const QString key = QStringLiteral("串口");
    const QString others[] = {QStringLiteral("版本"), QStringLiteral("IP"), QStringLiteral("直接测试"),
                              QStringLiteral("联动是完全同步")};
    QString before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = original.value(others[i]);
    // The whole-file reader of the remark file agrees wherever the bytes are valid text.
    const QString text = decodeSettingBytes(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        for (int i = 0; i < 4; ++i)
            if (readSettingFromText(text, others[i]) != before[i])
                std::abort();

    SettingFileLines lines(bytes);
    const bool replaced = lines.setValue(key, QStringLiteral("5"));
    const QByteArray replacement =
        lines.isUtf8() ? QStringLiteral("串口=5").toUtf8() : encodeSettingText(QStringLiteral("串口=5"));
    if (lines.lines().size() != original.lines().size() + (replaced ? 0 : 1))
        std::abort();
    for (qsizetype i = 0; i < original.lines().size(); ++i) {
        const QByteArray &was = original.lines()[i];
        const QByteArray &now = lines.lines()[i];
        if (now != was && now != replacement)
            std::abort();
    }
    if (!replaced && lines.lines().last() != replacement)
        std::abort();

    // The bytes that would be stored, read back as the next start would read them.
    const QByteArray written = lines.toBytes();
    const SettingFileLines stored(written);
    if (stored.lines() != lines.lines())
        std::abort();
    if (stored.value(key) != QStringLiteral("5"))
        std::abort();
    for (int i = 0; i < 4; ++i)
        if (stored.value(others[i]) != before[i])
            std::abort();
    return 0;
}
