// Hex text: the form in which commands, payloads and received bytes pass between the parts of
// the tool. Pairs of hexadecimal digits, upper case when the tool makes them; blanks between
// pairs are allowed on input and removed before use.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tz58
{

// The text without any blanks.
QString hexRemoveBlanks(const QString &hex);
// Bytes as upper-case hex digits; with `spaced`, each pair is followed by one blank.
QString bytesToHex(const QByteArray &bytes, bool spaced = false);
// Hex text (blanks allowed anywhere) to bytes; nothing when a character is not a hex digit or
// the number of digits is odd.
std::optional<QByteArray> hexToBytes(const QString &hex);

} // namespace tz58
