// The frame format shared by the tool and the controller: header AA 55 AA 55 A5, a big-endian
// length (payload length + 4), the payload (command or reply code first), and a big-endian
// checksum over the length bytes and the payload. Also the handshake command.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tz58
{

// The code of the connect handshake: the tool sends it three times as one payload, the
// controller answers with a frame whose code is the same byte.
inline constexpr quint8 HandshakeCode = 0x60;

// Codes of the other commands the tool sends.
inline constexpr quint8 RestartCode = 0xF4;
inline constexpr quint8 EraseStartCode = 0x90;
inline constexpr quint8 EraseCheckCode = 0x91;
inline constexpr quint8 WriteBlockCode = 0x92;
inline constexpr quint8 DownloadEndCode = 0x98;
inline constexpr quint8 LiveFrameCode = 0x51;

inline constexpr int FrameHeaderSize = 5;
// Header, length field and checksum around the payload.
inline constexpr int FrameOverhead = 9;
// The largest payload whose length still fits the 16-bit length field.
inline constexpr int MaxPayloadSize = 0xFFFF - 4;

// The five header bytes AA 55 AA 55 A5.
QByteArray frameHeader();

// Sum of the bytes modulo 65536.
quint16 frameChecksum(const QByteArray &bytes);
// The whole frame around a payload of 1..MaxPayloadSize bytes; empty for any other size.
QByteArray buildFrame(const QByteArray &payload);

// The checksum of a hex text (blanks allowed) as four upper-case hex digits; empty when the
// text is not hex.
QString Fun_FrameChecksum(const QString &hex);
// The frame around a payload given as hex text, as hex text with one blank after every digit
// pair; empty when the payload is not hex or has no allowed size.
QString Fun_BuildFrame(const QString &payloadHex);

// The handshake command as hex text: HandshakeCode three times.
QString handshakeCommand();

} // namespace tz58
