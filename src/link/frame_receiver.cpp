// Finding frames in the received bytes.
#include "link/frame_receiver.h"

#include "link/frame_codec.h"

#include <cstring>

namespace tz58
{

// Keeps the received bytes in one buffer and scans it for the next header that has an in-range
// length. takeFrame and dropStalledFrame share findHeader and differ only in what they remove.
// lastArrivalMs_ changes only on a non-empty append, so silence is measured from the last real
// bytes.
void FrameReceiver::append(QByteArrayView bytes, qint64 nowMs)
{
    if (bytes.isEmpty())
        return;
    lastArrivalMs_ = nowMs;
    buffer_.append(bytes);
    // On overflow everything is dropped, partial frames included, not just the oldest bytes.
    if (buffer_.size() > Capacity)
        buffer_.clear();
}

FrameReceiver::HeaderAt FrameReceiver::findHeader() const
{
    const auto *data = reinterpret_cast<const unsigned char *>(buffer_.constData());
    const qsizetype size = buffer_.size();

    qsizetype at = 0;
    // A candidate can only be judged once the five header bytes and two length bytes are present.
    // Fewer remaining bytes end the scan and stay in the buffer.
    while (size - at >= FrameHeaderSize + 2) {
        if (std::memcmp(data + at, FrameHeader.data(), FrameHeaderSize) == 0) {
            const int length = (data[at + 5] << 8) | data[at + 6];
            if (length >= MinLength && length <= MaxLength)
                return {at, length};
        }
        ++at;
    }
    return {at, 0};
}

std::optional<QByteArray> FrameReceiver::takeFrame()
{
    // Skipped bytes are counted first and removed once, so a long run of garbage costs one
    // pass over the buffer.
    HeaderAt found = findHeader();
    std::optional<QByteArray> body;
    if (found.length > 0 && buffer_.size() - found.at >= FrameHeaderSize + found.length) {
        body = buffer_.mid(found.at + FrameHeaderSize, found.length);
        found.at += FrameHeaderSize + found.length;
    }
    // When no frame is found, this still removes the skipped garbage but keeps a possible partial
    // header at the end.
    buffer_.remove(0, found.at);
    return body;
}

bool FrameReceiver::dropStalledFrame(qint64 nowMs)
{
    if (buffer_.isEmpty() || nowMs - lastArrivalMs_ <= SilenceLimitMs)
        return false;
    const HeaderAt found = findHeader();
    if (found.length == 0 || buffer_.size() - found.at >= FrameHeaderSize + found.length)
        return false;
    // Everything from the stalled header on is cut off; bytes before it were already skipped by
    // findHeader.
    buffer_.truncate(found.at);
    return true;
}

} // namespace tz58
