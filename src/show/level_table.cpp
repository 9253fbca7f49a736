// LevelTable storage: calloc gives zero pages that the kernel commits only on first write.
#include "show/level_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tz58 {

namespace {
std::int16_t *allocateZeroed()
{
    auto *p = static_cast<std::int16_t *>(std::calloc(LevelTable::CellCount, sizeof(std::int16_t)));
    if (!p)
        throw std::bad_alloc();
    return p;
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
#ifdef __linux__
    // Handing the whole pages back to the system costs only as much as the pages that were
    // touched, and they read back as zero; just the partial pages at both ends are written.
    // This also spares a sanitizer build from re-poisoning 66 MB on every free and calloc.
    const long page = sysconf(_SC_PAGESIZE);
    const auto begin = reinterpret_cast<std::uintptr_t>(cells_.get());
    const std::uintptr_t end = begin + CellCount * sizeof(std::int16_t);
    if (page > 0) {
        const auto mask = std::uintptr_t(page) - 1;
        const std::uintptr_t first = (begin + mask) & ~mask;
        const std::uintptr_t last = end & ~mask;
        if (first < last && madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) == 0) {
            std::memset(cells_.get(), 0, first - begin);
            std::memset(reinterpret_cast<void *>(last), 0, end - last);
            return;
        }
    }
#endif
    // Freeing and re-allocating is far cheaper than writing 66 MB of zeros, and it gives the
    // touched pages back to the system.
    cells_.reset(allocateZeroed());
}

void LevelTable::outOfRange(int p, int f, int s, int c)
{
    std::fprintf(stderr, "LevelTable index out of range: (%d, %d, %d, %d)\n", p, f, s, c);
    std::abort();
}

void LevelTable::FreeDeleter::operator()(std::int16_t *p) const noexcept { std::free(p); }

} // namespace tz58
