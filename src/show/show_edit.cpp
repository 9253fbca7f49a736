// Packing, applying and folding show edits. The blobs are made here and never read from
// outside, so their layout is trusted.
#include "show/show_edit.h"

#include "show/show_cells.h"

#include <algorithm>
#include <map>

namespace tz58
{

namespace
{

// Below this size a blob is not worth compressing.
constexpr qsizetype CompressFrom = 2048;
// Byte 0 holds the width and bytes 1 to 4 the run count, little-endian as put32 writes it.
constexpr std::size_t HeadBytes = 5; // width and run count
constexpr std::size_t RunBytes = 8;  // start and length

// One width serves every value of the blob and is chosen from the largest before or after value: 0
// and 1 take one bit (fade flags), 200 takes 8, 300 takes 16, 70000 takes 32.
int widthFor(std::uint32_t largest)
{
    if (largest <= 1)
        return 1;
    if (largest <= 0xFF)
        return 8;
    if (largest <= 0xFFFF)
        return 16;
    return 32;
}

// Low byte first, the order read32 reads back.
void put32(unsigned char *p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Writes value number `cell` at `width` bits. The one-bit case only ever sets bits, so it relies
// on the buffer starting zeroed.
void putValue(unsigned char *values, std::uint64_t cell, int width, std::uint32_t v)
{
    switch (width) {
    case 1:
        if (v)
            values[cell / 8] = static_cast<unsigned char>(values[cell / 8] | (1U << (cell % 8)));
        break;
    case 8:
        values[cell] = static_cast<unsigned char>(v);
        break;
    case 16:
        values[2 * cell] = static_cast<unsigned char>(v);
        values[2 * cell + 1] = static_cast<unsigned char>(v >> 8);
        break;
    default:
        put32(values + 4 * cell, v);
        break;
    }
}

// Converting through the unsigned type of T turns the bit pattern made by between() back into the
// same signed value, e.g. 0xFFFF back into Integer -1.
template <typename T> void setCell(T &cell, std::uint32_t v)
{
    cell = T(std::make_unsigned_t<T>(v));
}

// The changes of `a` followed by those of `b`: a cell changed by both goes from a's before to
// b's after, and drops out when that is no change.
CellChangeList combined(const CellChangeList &a, const CellChangeList &b)
{
    CellChangeList out;
    out.reserve(a.size() + b.size());
    auto i = a.begin();
    auto j = b.begin();
    // Both lists are in index order, so this merge keeps the result in index order, as the
    // CellChanges constructor needs.
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->index < j->index)) {
            out.push_back(*i++);
        } else if (i == a.end() || j->index < i->index) {
            out.push_back(*j++);
        } else {
            // For a cell in both lists, 3→5 then 5→7 becomes 3→7, while 3→5 then 5→3 drops out.
            if (i->before != j->after)
                out.push_back({i->index, i->before, j->after});
            ++i;
            ++j;
        }
    }
    return out;
}

} // namespace

CellChanges::CellChanges(const CellChangeList &changes)
{
    // An empty list leaves blob_ empty, which isEmpty() and forEachChange read as no changes.
    if (changes.empty())
        return;
    std::uint32_t largest = 0;
    for (const CellChange &change : changes)
        largest = std::max({largest, change.before, change.after});
    const int width = widthFor(largest);
    // Unchanged cells between two changes join one run while they cost less than a run's head.
    const std::uint32_t joinGap = std::uint32_t(4 * RunBytes / std::size_t(width));

    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs; // start, length
    for (const CellChange &change : changes) {
        // The index minus the end of the last run counts the unchanged cells in between. With
        // width 8, joinGap is 4*8/8 = 4, so changes at 10 and 15 share one run of length 6, while
        // changes at 10 and 16 start a second run.
        if (!runs.empty() && change.index - (runs.back().first + runs.back().second) <= joinGap)
            runs.back().second = change.index - runs.back().first + 1;
        else
            runs.emplace_back(change.index, 1);
    }
    std::uint64_t cells = 0;
    for (const auto &run : runs)
        cells += run.second;
    // Bytes for one set of values, rounded up to a whole byte: 13 one-bit cells take 2 bytes. The
    // after values start right behind them.
    const std::uint64_t half = (cells * std::uint64_t(width) + 7) / 8;

    // The blob is zero-filled, so gap cells read equal before and after, and the one-bit case can
    // simply set bits.
    QByteArray blob(qsizetype(HeadBytes + RunBytes * runs.size() + 2 * half), '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(blob.data());
    bytes[0] = static_cast<unsigned char>(width);
    put32(bytes + 1, std::uint32_t(runs.size()));
    unsigned char *runBytes = bytes + HeadBytes;
    unsigned char *before = runBytes + RunBytes * runs.size();
    unsigned char *after = before + half;
    // `cell` counts values across all runs, so the values of one run follow straight on from those
    // of the run before.
    std::uint64_t cell = 0;
    auto change = changes.begin();
    // A cell between two changes of a run keeps equal values before and after (zero), which
    // marks it as no change.
    for (const auto &[start, length] : runs) {
        put32(runBytes, start);
        put32(runBytes + 4, length);
        runBytes += RunBytes;
        for (std::uint32_t i = start; i < start + length; ++i, ++cell) {
            // `change` advances together with i, so each change is written once, at its own
            // position inside its run.
            if (change != changes.end() && change->index == i) {
                putValue(before, cell, width, change->before);
                putValue(after, cell, width, change->after);
                ++change;
            }
        }
    }

    // Compression at level 1 is kept only when it saves more than a quarter. A 4000-byte blob, for
    // example, must pack below 3000 bytes.
    if (blob.size() >= CompressFrom) {
        QByteArray packed = qCompress(blob, 1);
        if (packed.size() < blob.size() - blob.size() / 4) {
            blob_ = std::move(packed);
            compressed_ = true;
            return;
        }
    }
    blob_ = std::move(blob);
}

CellChanges::Unpacked CellChanges::unpacked() const
{
    Unpacked u;
    // raw owns the bytes that the pointers set below point into; it is inflated first when
    // compressed_ is set.
    u.raw = compressed_ ? qUncompress(blob_) : blob_;
    const auto *bytes = reinterpret_cast<const unsigned char *>(u.raw.constData());
    u.width = bytes[0];
    u.runCount = read32(bytes + 1);
    u.runs = bytes + HeadBytes;
    // The sum of all run lengths, which fixes where the after values begin.
    for (std::uint32_t r = 0; r < u.runCount; ++r)
        u.cellCount += read32(u.runs + RunBytes * r + 4);
    u.values = u.runs + RunBytes * u.runCount;
    return u;
}

CellChangeList CellChanges::changes() const
{
    CellChangeList out;
    forEachChange([&](const CellChange &change) { out.push_back(change); });
    return out;
}

// The object sizes plus the packed blobs and both versions of each text at two bytes per QChar.
std::size_t ShowEdit::bytes() const
{
    std::size_t total = sizeof(ShowEdit) + integers.bytes() + longs.bytes();
    for (const LevelChanges &block : levels)
        total += sizeof(LevelChanges) + block.cells.bytes();
    for (const TextChange &text : texts)
        total += sizeof(TextChange) + std::size_t(text.before.size() + text.after.size()) * sizeof(QChar);
    return total;
}

void ShowEdit::apply(ShowData &show, bool after) const
{
    // The rows are built from the show being changed, so the stored indices land on its tables in
    // ShowCells' fixed order.
    ShowCells cells(show);
    integers.forEach(after, [&](std::uint32_t i, std::uint32_t v) { setCell(cells.integers(i), v); });
    longs.forEach(after, [&](std::uint32_t i, std::uint32_t v) { setCell(cells.longs(i), v); });
    for (const LevelChanges &block : levels) {
        // Level indices count within one program's block of the chosen table, not within a flat
        // row.
        std::int16_t *program =
            (block.fades ? show.ChannelFade : show.ChannelValue).programCells(block.program);
        block.cells.forEach(after, [&](std::uint32_t i, std::uint32_t v) { setCell(program[i], v); });
    }
    for (const TextChange &text : texts)
        cells.texts(text.index) = after ? text.after : text.before;
}

void ShowEdit::absorb(const ShowEdit &later)
{
    // Both sides are unpacked, merged and packed again, so the width and runs are chosen anew for
    // the combined values.
    integers = CellChanges(combined(integers.changes(), later.integers.changes()));
    longs = CellChanges(combined(longs.changes(), later.longs.changes()));

    // A later block for the same table and program is merged into the existing one; any other
    // block is appended.
    for (const LevelChanges &block : later.levels) {
        const auto same = std::find_if(levels.begin(), levels.end(), [&](const LevelChanges &mine) {
            return mine.fades == block.fades && mine.program == block.program;
        });
        if (same == levels.end())
            levels.push_back(block);
        else
            same->cells = CellChanges(combined(same->cells.changes(), block.cells.changes()));
    }
    // A block whose changes all cancel packs to an empty blob and is dropped here.
    std::erase_if(levels, [](const LevelChanges &block) { return block.cells.isEmpty(); });

    // The map keys texts by index, giving index order and one entry per cell. A later change to a
    // known cell keeps the earlier before and takes only the later after.
    std::map<std::uint32_t, TextChange> byIndex;
    for (const TextChange &text : texts)
        byIndex[text.index] = text;
    for (const TextChange &text : later.texts) {
        const auto found = byIndex.find(text.index);
        if (found == byIndex.end())
            byIndex[text.index] = text;
        else
            found->second.after = text.after;
    }
    // Texts that ended where they began, with before equal to after, are left out.
    texts.clear();
    for (auto &[index, text] : byIndex)
        if (text.before != text.after)
            texts.push_back(std::move(text));

    // The areas of both edits are kept, even where their changes cancelled out.
    areas |= later.areas;
}

} // namespace tz58
