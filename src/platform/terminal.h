// The standard streams: whether one goes to a terminal (a console window on Windows), and their
// bytes passed through unchanged.
#pragma once

namespace tz58::platform
{

bool standardErrorIsTerminal();

// Makes standard input, output and error carry bytes as they are, so that a program writes the
// same bytes on every system. Windows' C runtime otherwise turns "\n" into "\r\n" on output (and
// back on input); elsewhere there is nothing to do.
void useBinaryStandardStreams();

} // namespace tz58::platform
