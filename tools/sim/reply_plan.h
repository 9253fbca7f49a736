// How a reply goes on the line when faults are asked for: after a delay, behind random bytes,
// in two pieces. Pure, so that the plan can be tested without a line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

namespace tz58::sim
{

struct LineFaults {
    int replyDelayMs = 0;   // before each reply
    int garbageBytes = 0;   // random bytes in front of each reply
    bool split = false;     // each reply in two writes
    bool duplicate = false; // each reply frame twice in one write, as some serial bridges do
};

// One write: `bytes` go out `delayMs` after the previous write of the same plan (the first one
// after the reply was decided).
struct PlannedWrite {
    int delayMs = 0;
    QByteArray bytes;
};

// The pause between the two pieces of a split reply, long enough for them to arrive apart.
inline constexpr int SplitPauseMs = 3;

// The writes of one reply frame (the frame twice when duplicate). Garbage bytes are never AA, so
// they can never look like the start of a frame header.
QList<PlannedWrite> planReply(const QByteArray &frame, const LineFaults &faults, QRandomGenerator &random);

} // namespace tz58::sim
