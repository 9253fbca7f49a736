// Building frames and their checksums.
#include "link/frame_codec.h"

#include "common/hex_text.h"

namespace tz58
{

// Builds outgoing frames and reads the payload back out of a received body, with one 16-bit
// running byte sum as the checksum. Example: for payload 01 02 the length is 6, the body is 00 06
// 01 02, the checksum is 0+6+1+2 = 00 09, and the frame is the header, then 00 06 01 02 00 09.
quint16 Fun_FrameChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (char c : bytes)
        sum = (sum + static_cast<quint8>(c)) & 0xFFFF;
    return static_cast<quint16>(sum);
}

QByteArray Fun_BuildFrame(const QByteArray &payload)
{
    if (payload.isEmpty() || payload.size() > MaxPayloadSize)
        return {};
    // This cannot overflow 16 bits: MaxPayloadSize plus FrameLengthExtra is exactly 0xFFFF.
    const auto length = static_cast<quint16>(payload.size() + FrameLengthExtra);
    QByteArray body;
    body.reserve(payload.size() + 2);
    body.append(static_cast<char>(length >> 8));
    body.append(static_cast<char>(length & 0xFF));
    body.append(payload);
    const quint16 sum = Fun_FrameChecksum(body);

    QByteArray frame;
    frame.reserve(payload.size() + FrameOverhead);
    frame.append(reinterpret_cast<const char *>(FrameHeader.data()), FrameHeaderSize);
    frame.append(body);
    frame.append(static_cast<char>(sum >> 8));
    frame.append(static_cast<char>(sum & 0xFF));
    return frame;
}

std::optional<QByteArray> framePayload(const QByteArray &body)
{
    if (body.size() < FrameLengthExtra + 1)
        return std::nullopt;
    const int length = (static_cast<quint8>(body[0]) << 8) | static_cast<quint8>(body[1]);
    // A length larger than the body means the body is cut short; a length below 5 would leave no
    // code byte.
    if (length < FrameLengthExtra + 1 || length > body.size())
        return std::nullopt;
    // Example: body 00 06 01 AA 12 34 has length 6, so mid(2, 2) gives 01 AA and leaves out the
    // two checksum bytes.
    return body.mid(2, length - FrameLengthExtra);
}

QString handshakeCommand()
{
    return bytesToHex(handshakePayload());
}

} // namespace tz58
