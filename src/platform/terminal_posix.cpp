// isatty on the standard error descriptor.
#include "platform/terminal.h"

#include <unistd.h>

namespace tz58::platform
{

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void useBinaryStandardStreams() {}

} // namespace tz58::platform
