// The receive buffer of one link and the step that finds the next frame in it.
#pragma once

#include "link/frame_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tz58
{

class FrameReceiver
{
public:
    // The most bytes the buffer holds (60000 hex digits); an append that grows it past this
    // empties it.
    static constexpr qsizetype Capacity = 30000;
    // Length fields outside this range cannot belong to a frame that fits the buffer.
    static constexpr int MinLength = FrameLengthExtra + 1;
    static constexpr int MaxLength = Capacity - 5;

    void append(QByteArrayView bytes);

    // Skips bytes that do not start a frame, then takes the first complete frame off the
    // buffer and returns its body (length field, payload, checksum). Nothing when the buffer
    // holds no complete frame; an incomplete one stays and waits for more bytes. A header
    // whose length field is out of range is not a frame: its first byte is skipped.
    std::optional<QByteArray> takeFrame();

    const QByteArray &buffered() const { return buffer_; }
    void clear() { buffer_.clear(); }

private:
    QByteArray buffer_;
};

} // namespace tz58
