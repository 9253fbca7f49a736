// The receive buffer of one link and the step that finds the next frame in it.
#pragma once

#include "link/frame_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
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
    // An incomplete frame is given up once no byte has arrived for longer than this. The
    // controller writes each reply at once, so its bytes follow each other closely on any line;
    // a frame that long without a byte is not coming (a false header or a lost tail).
    static constexpr qint64 SilenceLimitMs = 1000;

    // Appends bytes that arrived at `nowMs` (monotonic milliseconds). The time only matters to
    // dropStalledFrame(); a reader that never drops stalled frames may leave it out.
    void append(QByteArrayView bytes, qint64 nowMs = 0);

    // Skips bytes that do not start a frame, then takes the first complete frame off the
    // buffer and returns its body (length field, payload, checksum). Nothing when the buffer
    // holds no complete frame; an incomplete one stays and waits for more bytes. A header
    // whose length field is out of range is not a frame: its first byte is skipped.
    std::optional<QByteArray> takeFrame();

    // Drops the first frame of the buffer, from its header on, when it is incomplete and no
    // byte has arrived for more than SilenceLimitMs before `nowMs`. True when it dropped one.
    // A complete frame still waiting for its turn is never dropped.
    bool dropStalledFrame(qint64 nowMs);

    const QByteArray &buffered() const { return buffer_; }
    void clear() { buffer_.clear(); }

private:
    // Where the first usable header starts and its length field; length 0 when the buffer
    // holds none, and `at` is then where the search stopped (before a possible partial header).
    struct HeaderAt {
        qsizetype at = 0;
        int length = 0;
    };
    HeaderAt findHeader() const;

    QByteArray buffer_;
    qint64 lastArrivalMs_ = 0;
};

} // namespace tz58
