// Building frames and their checksums.
#include "link/frame_codec.h"

#include "common/hex_text.h"

namespace tz58
{

QByteArray frameHeader()
{
    return QByteArray::fromRawData("\xAA\x55\xAA\x55\xA5", FrameHeaderSize);
}

quint16 frameChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (char c : bytes)
        sum = (sum + static_cast<quint8>(c)) & 0xFFFF;
    return static_cast<quint16>(sum);
}

QByteArray buildFrame(const QByteArray &payload)
{
    if (payload.isEmpty() || payload.size() > MaxPayloadSize)
        return {};
    const auto length = static_cast<quint16>(payload.size() + 4);
    QByteArray body;
    body.reserve(payload.size() + 2);
    body.append(static_cast<char>(length >> 8));
    body.append(static_cast<char>(length & 0xFF));
    body.append(payload);
    const quint16 sum = frameChecksum(body);

    QByteArray frame;
    frame.reserve(payload.size() + FrameOverhead);
    frame.append(frameHeader());
    frame.append(body);
    frame.append(static_cast<char>(sum >> 8));
    frame.append(static_cast<char>(sum & 0xFF));
    return frame;
}

QString Fun_FrameChecksum(const QString &hex)
{
    const auto bytes = hexToBytes(hex);
    if (!bytes)
        return {};
    return QStringLiteral("%1").arg(frameChecksum(*bytes), 4, 16, QLatin1Char('0')).toUpper();
}

QString Fun_BuildFrame(const QString &payloadHex)
{
    const auto payload = hexToBytes(payloadHex);
    if (!payload)
        return {};
    return bytesToHex(buildFrame(*payload), true);
}

QString handshakeCommand()
{
    const QByteArray code(3, static_cast<char>(HandshakeCode));
    return bytesToHex(code);
}

} // namespace tz58
