// _isatty on the C runtime's standard error descriptor.
#include "platform/terminal.h"

#include <cstdio>
#include <io.h>

namespace tz58::platform
{

bool standardErrorIsTerminal()
{
    return ::_isatty(::_fileno(stderr)) != 0;
}

} // namespace tz58::platform
