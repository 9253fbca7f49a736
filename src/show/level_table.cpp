// LevelTable storage: calloc gives zero pages that the kernel commits only on first write.
#include "show/level_table.h"

#include <cstdio>
#include <cstdlib>
#include <new>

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

void LevelTable::clear()
{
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
