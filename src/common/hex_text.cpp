// Conversions between bytes and hex text.
#include "common/hex_text.h"

namespace tz58
{

namespace
{
// Gives the value 0..15 of one hex digit in either case, or -1 for any other character; a -1 makes
// hexToBytes refuse the whole text.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

QString hexRemoveBlanks(const QString &hex)
{
    QString out;
    out.reserve(hex.size());
    for (QChar c : hex)
        if (c != QLatin1Char(' '))
            out += c;
    return out;
}

QString bytesToHex(const QByteArray &bytes, bool spaced)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * (spaced ? 3 : 2));
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // The high nibble comes first: byte 0x3C gives "3C", or "3C " with spaced, so spaced text
        // also ends in a blank.
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0x0F]);
        if (spaced)
            out += QLatin1Char(' ');
    }
    return out;
}

std::optional<QByteArray> hexToBytes(const QString &hex)
{
    QByteArray out;
    out.reserve(hex.size() / 2);
    // -1 means no digit is waiting; otherwise high holds the first digit of a pair until its
    // second arrives. Blanks are skipped even between the two digits, so "A B" gives 0xAB.
    int high = -1;
    for (QChar c : hex) {
        if (c == QLatin1Char(' '))
            continue;
        const int v = hexValue(c);
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>((high << 4) | v);
            high = -1;
        }
    }
    // A digit still waiting means an odd count of digits, e.g. "ABC", and the whole text is
    // refused rather than cut short.
    if (high >= 0)
        return std::nullopt;
    return out;
}

} // namespace tz58
