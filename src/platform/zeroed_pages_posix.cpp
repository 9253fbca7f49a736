// An anonymous private mapping; madvise(MADV_DONTNEED) makes its pages zero again.
#include "platform/zeroed_pages.h"

#include <sys/mman.h>

namespace tz58::platform
{

void *allocateZeroedPages(std::size_t bytes)
{
    // Mapped directly rather than through calloc (which maps such a size anyway): a sanitizer's
    // allocator would otherwise poison and unpoison the shadow memory of the whole block on
    // every allocation and free.
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void releaseZeroedPages(void *block, std::size_t bytes) noexcept
{
    if (block)
        ::munmap(block, bytes);
}

bool rezeroPages(void *block, std::size_t bytes) noexcept
{
    return block && ::madvise(block, bytes, MADV_DONTNEED) == 0;
}

} // namespace tz58::platform
