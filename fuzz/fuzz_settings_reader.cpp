// Fuzz target: arbitrary bytes as the contents of set.ini. Reads a few keys, writes one, and
// checks that the write changed that key alone and kept every other line in its place.
#include "settings/settings_text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

using namespace tz58;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeSettingBytes(bytes);

    const QString key = QStringLiteral("串口");
    const QString others[] = {QStringLiteral("版本"), QStringLiteral("IP"), QStringLiteral("直接测试"),
                              QStringLiteral("联动是完全同步")};
    QString before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = readSettingFromText(text, others[i]);

    const QStringList original = splitSettingLines(text);
    QStringList lines = original;
    const bool replaced = writeSettingToLines(lines, key, QStringLiteral("5"));
    if (lines.size() != original.size() + (replaced ? 0 : 1))
        std::abort();
    for (qsizetype i = 0; i < original.size(); ++i) {
        const bool matches = settingLineMatches(original[i], key);
        if (lines[i] != (matches ? QStringLiteral("串口=5") : original[i]))
            std::abort();
    }

    const QString written = joinSettingLines(lines);
    if (splitSettingLines(written) != lines)
        std::abort();
    if (readSettingFromText(written, key) != QStringLiteral("5"))
        std::abort();
    for (int i = 0; i < 4; ++i)
        if (readSettingFromText(written, others[i]) != before[i])
            std::abort();

    // The bytes that would be stored, read back as the next start would read them.
    const QByteArray stored = encodeSettingText(written);
    (void)readSettingFromText(decodeSettingBytes(stored), key);
    return 0;
}
