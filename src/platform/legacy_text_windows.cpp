// GB18030 through the Windows code page 54936. Where the system lacks it (Wine has no table for
// it), code page 936 (GBK) gives the one- and two-byte forms, the euro sign takes its GB18030
// form (A2 E3, where 936 has 80), and the planes beyond the first take GB18030's four-byte forms,
// which follow from the code point alone. The four-byte forms of the first plane's characters
// outside GBK need GB18030's table: that fallback writes "?" for them and reads them as U+FFFD.
#include "platform/legacy_text.h"

#include <QList>
#include <cstdint>
#include <limits>
#include <windows.h>

namespace tz58::platform
{

namespace
{
// 54936 is the full GB18030 code page; 936 is GBK, used by the fallback.
constexpr UINT Gb18030CodePage = 54936;
constexpr UINT GbkCodePage = 936;
constexpr char32_t Euro = 0x20AC;

// Calls the system twice: once with no buffer to learn the length, then again to fill it. Empty
// input, or input too long for an int length, gives an empty string. A failure gives an empty
// string too.
QString decodeWith(UINT codePage, DWORD flags, QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return {};
    const int inLength = static_cast<int>(bytes.size());
    const int outLength = ::MultiByteToWideChar(codePage, flags, bytes.data(), inLength, nullptr, 0);
    if (outLength <= 0)
        return {};
    QString text(outLength, Qt::Uninitialized);
    const int written = ::MultiByteToWideChar(codePage, flags, bytes.data(), inLength,
                                              reinterpret_cast<wchar_t *>(text.data()), outLength);
    // Trims the string to what the second call wrote; a failed second call leaves it empty.
    text.resize(written > 0 ? written : 0);
    return text;
}

// Same two-call scheme as decodeWith, from UTF-16 to the code page.
QByteArray encodeWith(UINT codePage, QStringView text)
{
    if (text.isEmpty() || text.size() > std::numeric_limits<int>::max())
        return {};
    const auto *in = reinterpret_cast<const wchar_t *>(text.utf16());
    const int inLength = static_cast<int>(text.size());
    const int outLength = ::WideCharToMultiByte(codePage, 0, in, inLength, nullptr, 0, nullptr, nullptr);
    if (outLength <= 0)
        return {};
    QByteArray bytes(outLength, Qt::Uninitialized);
    const int written =
        ::WideCharToMultiByte(codePage, 0, in, inLength, bytes.data(), outLength, nullptr, nullptr);
    bytes.resize(written > 0 ? written : 0);
    return bytes;
}

// One character of the first plane through code page 936, or nothing when GBK lacks it.
QByteArray gbkForm(char16_t ch)
{
    const wchar_t in = static_cast<wchar_t>(ch);
    char out[4];
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS keeps a character GBK lacks from being mapped to a look-alike.
    // usedDefault then reports that the default character was written, and the empty result makes
    // the caller write "?".
    const int n =
        ::WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, &in, 1, out, 4, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return {};
    return QByteArray(out, n);
}

QByteArray encodeFallback(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // toUcs4 joins surrogate pairs, so each character beyond the first plane arrives as one code
    // point.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        if (cp < 0x80) {
            bytes += char(cp);
        } else if (cp == Euro) {
            bytes += "\xA2\xE3";
        } else if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Four bytes counted from 90 30 81 30: 10 x 126 x 10 values per lead byte.
            std::uint32_t index = cp - 0x10000;
            // U+10000 gives index 0, which is 90 30 81 30. U+1F600 gives index 62976, with b4 =
            // 36, b3 = FC, b2 = 39 and b1 = 94, so its bytes are 94 39 FC 36.
            const char b4 = char(0x30 + index % 10);
            index /= 10;
            const char b3 = char(0x81 + index % 126);
            index /= 126;
            const char b2 = char(0x30 + index % 10);
            const char b1 = char(0x90 + index / 10);
            bytes += b1;
            bytes += b2;
            bytes += b3;
            bytes += b4;
        } else if (const QByteArray gbk = cp <= 0xFFFF ? gbkForm(char16_t(cp)) : QByteArray();
                   !gbk.isEmpty()) {
            bytes += gbk;
        } else {
            bytes += '?';
        }
    }
    return bytes;
}

QString decodeFallback(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b1 = at(i);
        if (b1 < 0x80) {
            text += QChar(b1);
            ++i;
            continue;
        }
        // 80 and FF never start a multi-byte form, and a lead byte in the last position has no
        // partner. Each such byte becomes U+FFFD, and reading moves on by one byte.
        if (b1 == 0x80 || b1 == 0xFF || i + 1 >= n) {
            text += QChar(QChar::ReplacementCharacter);
            ++i;
            continue;
        }
        const unsigned char b2 = at(i + 1);
        // A digit in the second byte marks a four-byte form, never a GBK pair.
        if (b2 >= 0x30 && b2 <= 0x39) {
            // A four-byte form.
            if (i + 3 >= n || at(i + 2) < 0x81 || at(i + 2) > 0xFE || at(i + 3) < 0x30 || at(i + 3) > 0x39) {
                text += QChar(QChar::ReplacementCharacter);
                ++i;
                continue;
            }
            // Lead bytes 90 to E3 hold the planes beyond the first, reversing encodeFallback: 94
            // 39 FC 36 gives U+1F600. Lead bytes 81 to 8F hold first-plane characters, which need
            // the missing table, so all four bytes become one U+FFFD.
            if (b1 >= 0x90 && b1 <= 0xE3) {
                const std::uint32_t index =
                    (((b1 - 0x90) * 10u + (b2 - 0x30)) * 126u + (at(i + 2) - 0x81)) * 10u +
                    (at(i + 3) - 0x30);
                const char32_t cp = 0x10000 + index;
                // E3 32 9A 35 is the last valid form, U+10FFFF; higher forms in the E3 range
                // become U+FFFD.
                if (cp <= 0x10FFFF)
                    text += QString::fromUcs4(&cp, 1);
                else
                    text += QChar(QChar::ReplacementCharacter);
            } else {
                text += QChar(QChar::ReplacementCharacter);
            }
            i += 4;
            continue;
        }
        // Handled here so that code page 936 is never asked about this pair.
        if (b1 == 0xA2 && b2 == 0xE3) {
            text += QChar(char16_t(Euro));
            i += 2;
            continue;
        }
        // MB_ERR_INVALID_CHARS makes an invalid pair fail instead of being replaced. Only a result
        // of exactly one character is accepted; otherwise just the lead byte is skipped, and the
        // second byte is tried as a new lead.
        const QString pair = decodeWith(GbkCodePage, MB_ERR_INVALID_CHARS, bytes.sliced(i, 2));
        if (pair.size() == 1) {
            text += pair;
            i += 2;
        } else {
            text += QChar(QChar::ReplacementCharacter);
            ++i;
        }
    }
    return text;
}
} // namespace

struct Gb18030Codec::Converters {
    // Records once, at construction, which of the two code pages the system has; every later call
    // only reads these flags.
    bool full = ::IsValidCodePage(Gb18030CodePage) != 0;
    bool gbk = ::IsValidCodePage(GbkCodePage) != 0;
};

Gb18030Codec::Gb18030Codec() : converters_(std::make_unique<Converters>()) {}
Gb18030Codec::~Gb18030Codec() = default;
Gb18030Codec::Gb18030Codec(Gb18030Codec &&) noexcept = default;
Gb18030Codec &Gb18030Codec::operator=(Gb18030Codec &&) noexcept = default;

bool Gb18030Codec::isValid() const
{
    // Either code page is enough to convert, with the fallback covering less.
    return converters_ && (converters_->full || converters_->gbk);
}

bool Gb18030Codec::coversAllCharacters() const
{
    return converters_ && converters_->full;
}

QString Gb18030Codec::decode(QByteArrayView bytes) const
{
    if (!isValid())
        return {};
    // The full code page goes straight to the system; otherwise the hand-written GBK-based
    // fallback is used.
    return converters_->full ? decodeWith(Gb18030CodePage, 0, bytes) : decodeFallback(bytes);
}

QByteArray Gb18030Codec::encode(QStringView text) const
{
    if (!isValid())
        return {};
    return converters_->full ? encodeWith(Gb18030CodePage, text) : encodeFallback(text);
}

} // namespace tz58::platform
