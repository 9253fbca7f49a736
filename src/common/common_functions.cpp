// The small text and bit helpers that every part of the tool uses.
#include "common/common_functions.h"

namespace tz58 {

QString Fun_PadLeft(const QString &text, int width, const QString &pad)
{
    QString result;
    for (qsizetype i = text.size(); i < width; ++i)
        result += pad;
    return result + text;
}

QString Fun_ZeroPad(const QString &text, int width) { return Fun_PadLeft(text, width, QStringLiteral("0")); }

QString Fun_Hex2(std::int64_t number)
{
    const auto bits = static_cast<std::uint32_t>(number);
    const QString digits = QString::number(bits, 16).toUpper();
    return digits.size() == 1 ? QLatin1Char('0') + digits : digits;
}

std::int32_t Fun_ShiftLeft(std::int32_t value, int n)
{
    if (n < 0 || n > 31)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << n);
}

bool Fun_BitTest(std::int32_t value, int n)
{
    return n >= 0 && n <= 31 && ((static_cast<std::uint32_t>(value) >> n) & 1U) != 0;
}

std::int32_t Fun_BitSet(std::int32_t value, int n)
{
    if (n < 0 || n > 31)
        return value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | (1U << n));
}

int Fun_KeyFilter(int keyCode, int mode)
{
    const bool digit = keyCode >= '0' && keyCode <= '9';
    const bool hexLetter = (keyCode >= 'a' && keyCode <= 'f') || (keyCode >= 'A' && keyCode <= 'F');
    switch (mode) {
    case KeyDigits:
        return digit ? keyCode : 0;
    case KeyHexDigits:
        return digit || hexLetter ? keyCode : 0;
    case KeyHexDigitsAndEditing:
        return digit || hexLetter || keyCode == 8 || keyCode == 13 ? keyCode : 0;
    default:
        return keyCode;
    }
}

} // namespace tz58
