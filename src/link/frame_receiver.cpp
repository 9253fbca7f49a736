// Finding frames in the received bytes.
#include "link/frame_receiver.h"

#include "link/frame_codec.h"

#include <cstring>

namespace tz58
{

void FrameReceiver::append(QByteArrayView bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() > Capacity)
        buffer_.clear();
}

std::optional<QByteArray> FrameReceiver::takeFrame()
{
    const auto *data = reinterpret_cast<const unsigned char *>(buffer_.constData());
    const qsizetype size = buffer_.size();

    // Skipped bytes are counted first and removed once, so a long run of garbage costs one
    // pass over the buffer.
    qsizetype at = 0;
    std::optional<QByteArray> body;
    while (size - at >= FrameHeaderSize + 2) {
        if (std::memcmp(data + at, FrameHeader.data(), FrameHeaderSize) != 0) {
            ++at;
            continue;
        }
        const int length = (data[at + 5] << 8) | data[at + 6];
        if (length < MinLength || length > MaxLength) {
            ++at;
            continue;
        }
        if (size - at >= FrameHeaderSize + length) {
            body = buffer_.mid(at + FrameHeaderSize, length);
            at += FrameHeaderSize + length;
        }
        break;
    }
    buffer_.remove(0, at);
    return body;
}

} // namespace tz58
