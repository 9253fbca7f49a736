// _isatty on the C runtime's standard error descriptor; _setmode for binary streams.
#include "platform/terminal.h"

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>

namespace tz58::platform
{

bool standardErrorIsTerminal()
{
    return ::_isatty(::_fileno(stderr)) != 0;
}

void useBinaryStandardStreams()
{
    for (std::FILE *stream : {stdin, stdout, stderr})
        ::_setmode(::_fileno(stream), _O_BINARY);
}

} // namespace tz58::platform
