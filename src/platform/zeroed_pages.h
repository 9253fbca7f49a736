// Large blocks of memory that read as zero and cost real memory only for the pages written:
// the system hands out zero pages on first touch.
#pragma once

#include <cstddef>

namespace tz58::platform
{

// `bytes` of zeroed memory, or nullptr when the system refuses.
void *allocateZeroedPages(std::size_t bytes);

// Gives the block back; `bytes` is the size it was allocated with.
void releaseZeroedPages(void *block, std::size_t bytes) noexcept;

// Makes the whole block read as zero again by handing its pages back, which costs only as much
// as the pages that were written. False when the system cannot do that in place; the block is
// then unchanged.
bool rezeroPages(void *block, std::size_t bytes) noexcept;

} // namespace tz58::platform
