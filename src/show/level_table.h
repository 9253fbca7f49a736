// LevelTable: one of the two big per-channel tables (levels and fade flags), 131 x 57 x 211 x 21
// signed 16-bit cells. The storage is allocated zeroed without touching its pages, so memory is
// committed only where steps are actually edited. Cells are laid out program, fixture, step,
// channel, so the steps of one fixture in one program lie side by side. A write observer hears of
// each program before its cells are first handed out for writing, so an edit history can keep the
// program as it was without copying the whole table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tz58
{

class LevelTable
{
public:
    static constexpr int Programs = 130;
    static constexpr int Fixtures = 56;
    static constexpr int Steps = 210;
    static constexpr int Channels = 20;
    static constexpr std::size_t CellCount =
        std::size_t(Programs + 1) * (Fixtures + 1) * (Steps + 1) * (Channels + 1);

    // The cells of one program, fixture by fixture, step by step, channel by channel.
    static constexpr std::size_t ProgramCells = std::size_t(Fixtures + 1) * (Steps + 1) * (Channels + 1);

    // Told that cells of program p are about to be handed out for writing (p = -1: every cell
    // of the table is about to change). It hears of each program once until it is rearmed.
    class WriteObserver
    {
    public:
        virtual void programAboutToChange(const LevelTable &table, int p) = 0;

    protected:
        ~WriteObserver() = default;
    };

    LevelTable();

    // Cell (program, fixture, step, channel); each index may run from 0 to its bound. The
    // writable cell counts as written.
    std::int16_t &operator()(int p, int f, int s, int c)
    {
        noteWrite(p);
        return cells_.get()[index(p, f, s, c)];
    }
    std::int16_t operator()(int p, int f, int s, int c) const { return cells_.get()[index(p, f, s, c)]; }

    // The cells of channels 0..Channels of (program, fixture, step), which lie side by side.
    const std::int16_t *channelCells(int p, int f, int s) const { return cells_.get() + index(p, f, s, 0); }

    // True when every index is within its storage bound.
    static bool inRange(int p, int f, int s, int c)
    {
        return p >= 0 && p <= Programs && f >= 0 && f <= Fixtures && s >= 0 && s <= Steps && c >= 0 &&
               c <= Channels;
    }

    // Program p's ProgramCells cells (p = 0..Programs); the writable block counts as written.
    const std::int16_t *programCells(int p) const { return cells_.get() + programStart(p); }
    std::int16_t *programCells(int p)
    {
        noteWrite(p);
        return cells_.get() + programStart(p);
    }

    // Sets every cell to 0 by handing the old pages back and taking fresh zero pages.
    void clear();

    // Sets every channel (index 0 included) of steps `first`..`last` of fixture `f` in program
    // `p` to 0 by writing zeros, so pages already committed stay so: cheaper than clear() for a
    // caller that refills and clears the same few steps over and over. An empty or out-of-range
    // range changes nothing; a range that changes cells counts as written.
    void clearSteps(int p, int f, int first, int last);

    // One observer at most (nullptr: none); setting it rearms it. It must outlive the table or
    // be taken away first.
    void setWriteObserver(WriteObserver *observer);
    // The observer hears of every program again.
    void rearmWriteObserver() { reported_.fill(false); }

private:
    void noteWrite(int p)
    {
        if (observer_ && p >= 0 && p <= Programs && !reported_[std::size_t(p)]) [[unlikely]]
            report(p);
    }
    void report(int p);
    static std::size_t programStart(int p)
    {
#ifndef NDEBUG
        if (p < 0 || p > Programs)
            outOfRange(p, 0, 0, 0);
#endif
        return std::size_t(p) * ProgramCells;
    }

    static std::size_t index(int p, int f, int s, int c)
    {
#if !defined(NDEBUG) || defined(TZ58_CHECK_INDEXES)
        if (!inRange(p, f, s, c))
            outOfRange(p, f, s, c);
#endif
        return ((std::size_t(p) * (Fixtures + 1) + std::size_t(f)) * (Steps + 1) + std::size_t(s)) *
                   (Channels + 1) +
               std::size_t(c);
    }
    [[noreturn]] static void outOfRange(int p, int f, int s, int c);

    struct Release {
        void operator()(std::int16_t *p) const noexcept;
    };
    std::unique_ptr<std::int16_t, Release> cells_;
    WriteObserver *observer_ = nullptr;
    std::array<bool, Programs + 1> reported_{};
};

// 131 x 57 x 211 x 21 cells, about 66 MB per table.
static_assert(LevelTable::CellCount == 33086277);

} // namespace tz58
