// LevelTable storage: zeroed pages that the system backs with memory only on first write.
#include "show/level_table.h"

#include "platform/zeroed_pages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tz58
{

namespace
{
constexpr std::size_t StorageBytes = LevelTable::CellCount * sizeof(std::int16_t);

std::int16_t *allocateZeroed()
{
    void *p = platform::allocateZeroedPages(StorageBytes);
    if (!p)
        throw std::bad_alloc();
    return static_cast<std::int16_t *>(p);
}
} // namespace

LevelTable::LevelTable() : cells_(allocateZeroed()) {}

void LevelTable::setWriteObserver(WriteObserver *observer)
{
    observer_ = observer;
    rearmWriteObserver();
}

void LevelTable::report(int p)
{
    reported_[std::size_t(p)] = true;
    observer_->programAboutToChange(*this, p);
}

void LevelTable::clear()
{
    if (observer_) {
        reported_.fill(true);
        observer_->programAboutToChange(*this, -1);
    }
    // Handing the pages back costs only as much as the pages that were touched, and they read
    // back as zero.
    if (platform::rezeroPages(cells_.get(), StorageBytes))
        return;
    // Re-allocating is far cheaper than writing 66 MB of zeros, and it gives the touched pages
    // back to the system too.
    cells_.reset(allocateZeroed());
}

void LevelTable::clearSteps(int p, int f, int first, int last)
{
    if (first > last || !inRange(p, f, first, 0) || !inRange(p, f, last, 0))
        return;
    noteWrite(p);
    // The steps of one fixture lie side by side, channels within them.
    const std::size_t count = std::size_t(last - first + 1) * (Channels + 1);
    std::memset(cells_.get() + index(p, f, first, 0), 0, count * sizeof(std::int16_t));
}

void LevelTable::outOfRange(int p, int f, int s, int c)
{
    std::fprintf(stderr, "LevelTable index out of range: (%d, %d, %d, %d)\n", p, f, s, c);
    std::abort();
}

void LevelTable::Release::operator()(std::int16_t *p) const noexcept
{
    platform::releaseZeroedPages(p, StorageBytes);
}

} // namespace tz58
