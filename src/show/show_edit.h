// ShowEdit: what one action changed in the show, kept small enough that a long undo history
// fits in a few megabytes. Changed number cells keep their value before and after, packed to
// the fewest bits the values need (a fade flag takes one bit, a level one byte) and compressed
// when that pays; texts keep both versions. Undo and redo set the cells to the kept values, so
// an edit restores exactly what the action found and left.
#pragma once

#include "show/show_data.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace tz58
{

// One changed cell of a flat row: its index and its value before and after, as unsigned bits.
struct CellChange {
    std::uint32_t index = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    bool operator==(const CellChange &) const = default;
};
// Changed cells in index order.
using CellChangeList = std::vector<CellChange>;

// The changes of one flat row of cells, packed.
class CellChanges
{
public:
    CellChanges() = default;
    // `changes` must be in index order.
    explicit CellChanges(const CellChangeList &changes);

    // The cells where `before` and `after` (same length) differ.
    template <typename T> static CellChangeList between(std::span<const T> before, std::span<const T> after);
    // The same into `changes`, which is cleared first and keeps its capacity: a caller that
    // compares large blocks again and again reuses one list instead of growing a new one each
    // time (on Windows every large block freshly allocated costs page faults on first touch).
    template <typename T>
    static void between(std::span<const T> before, std::span<const T> after, CellChangeList &changes);

    bool isEmpty() const { return blob_.isEmpty(); }
    std::size_t bytes() const { return std::size_t(blob_.size()); }
    CellChangeList changes() const;
    // Calls set(index, value) for every changed cell in index order, with its value before
    // (`after` false) or after the change.
    template <typename F> void forEach(bool after, F &&set) const
    {
        forEachChange(
            [&](const CellChange &change) { set(change.index, after ? change.after : change.before); });
    }

private:
    // The blob taken apart.
    struct Unpacked {
        QByteArray raw; // keeps the bytes below alive
        int width = 0;  // bits per value: 1, 8, 16 or 32
        std::uint32_t runCount = 0;
        std::uint64_t cellCount = 0;
        const unsigned char *runs = nullptr;   // runCount pairs of 32-bit start and length
        const unsigned char *values = nullptr; // every cell of every run before, then after
    };
    Unpacked unpacked() const;
    static std::uint32_t read32(const unsigned char *p)
    {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    static std::uint32_t readValue(const unsigned char *values, std::uint64_t cell, int width);
    // Calls use(change) for every changed cell in index order. Runs may hold unchanged cells
    // between two changes; they are stored with equal values before and after and skipped.
    template <typename F> void forEachChange(F &&use) const;

    // width, run count, runs (start, length), then the values; compressed when flagged.
    QByteArray blob_;
    bool compressed_ = false;
};

class ShowEdit
{
public:
    // The parts of the show an edit touches, for the windows that show them.
    enum Area : unsigned {
        Patch = 1,    // fixture addresses, channel counts and remarks
        Programs = 2, // program and step fields, levels and fades
        Scenes = 4,   // scene assignment
        Settings = 8, // global settings
    };

    // Changes of one program's block in a level table (LevelTable::programCells).
    struct LevelChanges {
        bool fades = false; // ChannelFade; otherwise ChannelValue
        int program = 0;
        CellChanges cells;
    };
    // A text cell (ShowCells::texts) with its content before and after.
    struct TextChange {
        std::uint32_t index = 0;
        QString before;
        QString after;
    };

    bool isEmpty() const { return integers.isEmpty() && longs.isEmpty() && levels.empty() && texts.empty(); }
    // Memory the edit holds, in bytes.
    std::size_t bytes() const;

    // Puts every cell the edit changed back as the edit found it, or as it left it.
    void undo(ShowData &show) const { apply(show, false); }
    void redo(ShowData &show) const { apply(show, true); }

    // Folds `later`, the edit made right after this one, into this edit: the result leads from
    // the show before this edit to the show after `later`.
    void absorb(const ShowEdit &later);

    // Cells of ShowCells::integers and ::longs, level blocks and texts.
    CellChanges integers;
    CellChanges longs;
    std::vector<LevelChanges> levels;
    std::vector<TextChange> texts;
    unsigned areas = 0; // Area flags

private:
    void apply(ShowData &show, bool after) const;
};

template <typename T>
void CellChanges::between(std::span<const T> before, std::span<const T> after, CellChangeList &changes)
{
    using U = std::make_unsigned_t<T>;
    changes.clear();
    const std::size_t n = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < n; ++i)
        if (before[i] != after[i])
            changes.push_back({std::uint32_t(i), std::uint32_t(U(before[i])), std::uint32_t(U(after[i]))});
}

template <typename T> CellChangeList CellChanges::between(std::span<const T> before, std::span<const T> after)
{
    CellChangeList changes;
    between(before, after, changes);
    return changes;
}

inline std::uint32_t CellChanges::readValue(const unsigned char *values, std::uint64_t cell, int width)
{
    switch (width) {
    case 1:
        return (values[cell / 8] >> (cell % 8)) & 1U;
    case 8:
        return values[cell];
    case 16:
        return std::uint32_t(values[2 * cell]) | std::uint32_t(values[2 * cell + 1]) << 8;
    default:
        return read32(values + 4 * cell);
    }
}

template <typename F> void CellChanges::forEachChange(F &&use) const
{
    if (blob_.isEmpty())
        return;
    const Unpacked u = unpacked();
    // The after values start on a whole byte behind the before values.
    const std::uint64_t half = (u.cellCount * std::uint64_t(u.width) + 7) / 8;
    const unsigned char *before = u.values;
    const unsigned char *after = u.values + half;
    std::uint64_t cell = 0;
    for (std::uint32_t r = 0; r < u.runCount; ++r) {
        const std::uint32_t start = read32(u.runs + 8 * std::size_t(r));
        const std::uint32_t length = read32(u.runs + 8 * std::size_t(r) + 4);
        for (std::uint32_t k = 0; k < length; ++k, ++cell) {
            const std::uint32_t b = readValue(before, cell, u.width);
            const std::uint32_t a = readValue(after, cell, u.width);
            if (a != b)
                use(CellChange{start + k, b, a});
        }
    }
}

} // namespace tz58
