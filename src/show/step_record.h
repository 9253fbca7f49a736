// StepRecord: the flat image of one step of a program (its five fields, then the level and fade
// flag of every fixture and channel), and the two buffers that hold such records: the byte
// buffer of the program file and the 16-bit step clipboard of the program editor.
#pragma once

#include "show/show_data.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace tz58
{

// Layout of one record of 2250 values.
struct StepRecord {
    static constexpr int Size = 2250;
    static constexpr int DurationPos = 0;
    static constexpr int RepeatToStepPos = 1;
    static constexpr int RepeatCountPos = 2;
    static constexpr int BassModePos = 3;
    static constexpr int BassOverlayIndexPos = 4;
    static constexpr int ReservedPos = 5; // 5..9 are written as 0 and ignored when read
    static constexpr int ReservedCount = 5;
    static constexpr int LevelsPos = 10;

    // Position of the level of fixture f, channel c (f = 1..56, c = 1..20); the fade flag follows.
    static constexpr int levelPos(int f, int c) { return LevelsPos + 40 * (f - 1) + 2 * (c - 1); }
    static constexpr int fadePos(int f, int c) { return levelPos(f, c) + 1; }

    // True when a record starting at `position` lies wholly inside a buffer of `bufferSize` values.
    static bool fits(qsizetype bufferSize, Long position)
    {
        return position >= 0 && qsizetype(position) <= bufferSize - Size;
    }
    // True when program and step lie within the storage bounds of the step tables (0..130 and
    // 0..210; index 0 exists in storage, and pasting into an empty program writes step 0).
    static bool inStorage(int program, int step)
    {
        return program >= 0 && program <= ProgramCount && step >= 0 && step <= StepStorageBound;
    }
};

static_assert(StepRecord::fadePos(FixtureCount, ChannelsPerFixture) == StepRecord::Size - 1);

// The editor's step clipboard: 858,611 signed 16-bit cells, all 0 at first. Records are kept
// from cell 1 on; at most 30 of them are used.
class StepClipboard
{
public:
    static constexpr qsizetype CellCount = 858611;

    StepClipboard() : cells_(CellCount, 0) {}

    qsizetype size() const { return qsizetype(cells_.size()); }
    std::int16_t *data() { return cells_.data(); }
    const std::int16_t *data() const { return cells_.data(); }
    std::int16_t at(qsizetype i) const { return cells_.at(std::size_t(i)); }

private:
    std::vector<std::int16_t> cells_;
};

// Writes the StepRecord of (program, step) into `buffer` from `position` on and advances the
// position by 2250. In the byte buffer each value is stored as its low byte (the tables keep
// them within 0..255). A record that would not lie wholly inside the buffer, or a program or
// step outside storage, writes nothing and returns false; the position advances all the same,
// so the records behind it keep their places.
bool Fun_一步信息(QByteArray &buffer, Long &position, const ShowData &show, int program, int step);
bool Fun_一步信息(StepClipboard &buffer, Long &position, const ShowData &show, int program, int step);

// The reverse: reads 2250 values from `position` into the step's fields, levels and fade flags
// and advances the position by 2250. Bytes read as 0..255, clipboard cells as they are. A record
// outside the buffer, or a program or step outside storage, changes nothing and returns false;
// the position advances all the same.
bool Fun_还原一步信息(const QByteArray &buffer, Long &position, ShowData &show, int program, int step);
bool Fun_还原一步信息(const StepClipboard &buffer, Long &position, ShowData &show, int program, int step);

} // namespace tz58
