// VirtualAlloc with reserve and commit: committed pages are zero and get physical memory on
// first touch. Decommitting and committing again makes them zero once more.
#include "platform/zeroed_pages.h"

#include <cstdlib>
#include <windows.h>

namespace tz58::platform
{

void *allocateZeroedPages(std::size_t bytes)
{
    return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseZeroedPages(void *block, std::size_t /*bytes*/) noexcept
{
    if (block)
        ::VirtualFree(block, 0, MEM_RELEASE);
}

bool rezeroPages(void *block, std::size_t bytes) noexcept
{
    if (!block || !::VirtualFree(block, bytes, MEM_DECOMMIT))
        return false;
    // The range stays reserved, so committing it again cannot collide with another allocation;
    // should the commit still fail the block would be unusable, so the process stops.
    if (::VirtualAlloc(block, bytes, MEM_COMMIT, PAGE_READWRITE) != block)
        std::abort();
    return true;
}

} // namespace tz58::platform
