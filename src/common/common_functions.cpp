// The small text helpers that every part of the tool uses.
#include "common/common_functions.h"

namespace tz58
{

QString Fun_PadLeft(const QString &text, int width, const QString &pad)
{
    QString result;
    // Adds one pad per missing character, so Fun_ZeroPad("7", 3) gives "007". Text already at or
    // past `width` comes back unchanged, and a pad longer than one character makes the result
    // longer than `width`.
    for (qsizetype i = text.size(); i < width; ++i)
        result += pad;
    return result + text;
}

QString Fun_ZeroPad(const QString &text, int width)
{
    return Fun_PadLeft(text, width, QStringLiteral("0"));
}

int Fun_KeyFilter(int keyCode, int mode)
{
    const bool digit = keyCode >= '0' && keyCode <= '9';
    const bool hexLetter = (keyCode >= 'a' && keyCode <= 'f') || (keyCode >= 'A' && keyCode <= 'F');
    // A result of 0 swallows the key. Codes 8 and 13 are backspace and carriage return, and any
    // other mode passes every key through.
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
