// fsync, and SIGXFSZ ignored.
#include "platform/file_sync.h"

#include <csignal>
#include <unistd.h>

namespace tz58::platform
{

bool syncToDisk(int fd)
{
    return fd >= 0 && ::fsync(fd) == 0;
}

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tz58::platform
