// The frame format shared by the tool and the controller: header AA 55 AA 55 A5, a big-endian
// length (payload length + 4), the payload (command or reply code first), and a big-endian
// checksum over the length bytes and the payload. Also the handshake command.
#pragma once

#include "common/command_codes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace tz58
{

// The five bytes in front of every frame, in both directions.
inline constexpr std::array<quint8, 5> FrameHeader = {0xAA, 0x55, 0xAA, 0x55, 0xA5};
inline constexpr int FrameHeaderSize = int(FrameHeader.size());
// The length field counts the payload, itself (2 bytes) and the checksum (2 bytes).
inline constexpr int FrameLengthExtra = 4;
// Header, length field and checksum around the payload.
inline constexpr int FrameOverhead = FrameHeaderSize + FrameLengthExtra;
// The largest payload whose length still fits the 16-bit length field.
inline constexpr int MaxPayloadSize = 0xFFFF - FrameLengthExtra;

// Sum of the bytes modulo 65536.
quint16 Fun_FrameChecksum(const QByteArray &bytes);
// The whole frame around a payload of 1..MaxPayloadSize bytes; empty for any other size.
QByteArray Fun_BuildFrame(const QByteArray &payload);
// The payload of a frame body (length field, payload, checksum): as long as the length field
// says, and at least the code byte; nothing when the body does not hold that much.
std::optional<QByteArray> framePayload(const QByteArray &body);

// The handshake command as hex text: HandshakeCode three times.
QString handshakeCommand();

} // namespace tz58
