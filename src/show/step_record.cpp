// Conversion between a step of the show and its StepRecord, for both kinds of buffer.
#include "show/step_record.h"

#include <limits>

namespace tz58
{

namespace
{

// With Size = 2250, a position above max − 2250 jumps straight to max, so repeated calls past a
// failed record never wrap to a small or negative value that fits() would accept.
void advance(Long &position)
{
    // Saturates instead of overflowing; a position that large fits no buffer anyway.
    constexpr Long limit = std::numeric_limits<Long>::max() - StepRecord::Size;
    position = position > limit ? std::numeric_limits<Long>::max() : position + StepRecord::Size;
}

// `put(offset, value)` stores one value of the record.
template <typename Put> void emitRecord(const ShowData &show, int p, int s, Put put)
{
    put(StepRecord::DurationPos, show.StepDuration[p][s]);
    put(StepRecord::RepeatToStepPos, show.StepRepeatToStep[p][s]);
    put(StepRecord::RepeatCountPos, show.StepRepeatCount[p][s]);
    put(StepRecord::BassModePos, show.StepBassMode[p][s]);
    put(StepRecord::BassOverlayIndexPos, show.StepBassOverlayIndex[p][s]);
    // The reserved cells are written as 0, and absorbRecord never reads them back.
    for (int i = 0; i < StepRecord::ReservedCount; ++i)
        put(StepRecord::ReservedPos + i, Integer(0));
    // Each fixture takes 40 cells, a level then a fade flag per channel; fixture 2, channel 1
    // lands at level cell 50 and fade cell 51.
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            put(StepRecord::levelPos(f, c), show.ChannelValue(p, f, s, c));
            put(StepRecord::fadePos(f, c), show.ChannelFade(p, f, s, c));
        }
    }
}

// `get(offset)` returns one value of the record as an Integer.
template <typename Get> void absorbRecord(ShowData &show, int p, int s, Get get)
{
    // Only the step's fields, levels and fade flags are assigned; ProgramStepCount is left as it
    // was.
    show.StepDuration[p][s] = get(StepRecord::DurationPos);
    show.StepRepeatToStep[p][s] = get(StepRecord::RepeatToStepPos);
    show.StepRepeatCount[p][s] = get(StepRecord::RepeatCountPos);
    show.StepBassMode[p][s] = get(StepRecord::BassModePos);
    show.StepBassOverlayIndex[p][s] = get(StepRecord::BassOverlayIndexPos);
    for (int f = 1; f <= FixtureCount; ++f) {
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            show.ChannelValue(p, f, s, c) = get(StepRecord::levelPos(f, c));
            show.ChannelFade(p, f, s, c) = get(StepRecord::fadePos(f, c));
        }
    }
}

} // namespace

bool Fun_一步信息(QByteArray &buffer, Long &position, const ShowData &show, int program, int step)
{
    // The start is taken before advancing, so the position moves on by one record even when the
    // checks below fail and nothing is written.
    const Long start = position;
    advance(position);
    if (!StepRecord::inStorage(program, step) || !StepRecord::fits(buffer.size(), start))
        return false;
    char *record = buffer.data() + start;
    // Only the low byte of each value is kept, so 256 would be stored as 0 and read back as 0.
    emitRecord(show, program, step,
               [record](int offset, Integer value) { record[offset] = char(std::uint8_t(value)); });
    return true;
}

bool Fun_一步信息(StepClipboard &buffer, Long &position, const ShowData &show, int program, int step)
{
    const Long start = position;
    advance(position);
    if (!StepRecord::inStorage(program, step) || !StepRecord::fits(buffer.size(), start))
        return false;
    // A record at position 1 spans cells 1..2250, and the next one starts at cell 2251.
    std::int16_t *record = buffer.data() + start;
    emitRecord(show, program, step, [record](int offset, Integer value) { record[offset] = value; });
    return true;
}

bool Fun_还原一步信息(const QByteArray &buffer, Long &position, ShowData &show, int program, int step)
{
    const Long start = position;
    advance(position);
    if (!StepRecord::inStorage(program, step) || !StepRecord::fits(buffer.size(), start))
        return false;
    const char *record = buffer.constData() + start;
    // Bytes are read unsigned, so a stored 0xC8 comes back as 200, not −56.
    absorbRecord(show, program, step, [record](int offset) { return Integer(std::uint8_t(record[offset])); });
    return true;
}

bool Fun_还原一步信息(const StepClipboard &buffer, Long &position, ShowData &show, int program, int step)
{
    const Long start = position;
    advance(position);
    if (!StepRecord::inStorage(program, step) || !StepRecord::fits(buffer.size(), start))
        return false;
    const std::int16_t *record = buffer.data() + start;
    // No low-byte masking here: each cell is handed over as its 16-bit value.
    absorbRecord(show, program, step, [record](int offset) { return record[offset]; });
    return true;
}

} // namespace tz58
