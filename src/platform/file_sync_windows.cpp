// _commit (FlushFileBuffers on the descriptor's handle); Windows has no file size signal.
#include "platform/file_sync.h"

#include <io.h>

namespace tz58::platform
{

bool syncToDisk(int fd)
{
    return fd >= 0 && ::_commit(fd) == 0;
}

void ignoreFileSizeLimitSignal() {}

} // namespace tz58::platform
