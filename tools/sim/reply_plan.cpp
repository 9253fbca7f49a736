// Planning the writes of one reply.
#include "reply_plan.h"

#include "link/frame_codec.h"

namespace tz58::sim
{

QList<PlannedWrite> planReply(const QByteArray &frame, const LineFaults &faults, QRandomGenerator &random)
{
    QByteArray bytes;
    bytes.reserve(faults.garbageBytes + 2 * frame.size());
    for (int i = 0; i < faults.garbageBytes; ++i) {
        auto b = static_cast<char>(random.bounded(256));
        // A random byte equal to FrameHeader[0] becomes 0x00, so the garbage can never open a
        // frame.
        if (static_cast<quint8>(b) == FrameHeader[0])
            b = 0x00;
        bytes.append(b);
    }
    bytes.append(frame);
    if (faults.duplicate)
        bytes.append(frame);
    const int delay = std::max(faults.replyDelayMs, 0);
    // With split, all the bytes (garbage, frame and any duplicate) are cut in half. For example, 9
    // bytes go out as 4 after the delay and 5 after SplitPauseMs. Fewer than 2 bytes stay in one
    // write.
    if (!faults.split || bytes.size() < 2)
        return {{delay, bytes}};
    const qsizetype half = bytes.size() / 2;
    return {{delay, bytes.left(half)}, {SplitPauseMs, bytes.mid(half)}};
}

} // namespace tz58::sim
