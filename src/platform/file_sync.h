// Making written bytes reach the disk, and keeping the file size limit from ending the process.
#pragma once

namespace tz58::platform
{

// Flushes what was written through the C runtime file descriptor `fd` (QFile::handle()) to the
// disk. True on success.
bool syncToDisk(int fd);

// Where the system ends a process that writes past its file size limit (SIGXFSZ), has it ignore
// that signal instead, so that the write fails with an error the caller can report. Elsewhere
// (Windows has no such signal) it does nothing.
void ignoreFileSizeLimitSignal();

} // namespace tz58::platform
