// Whole-file reads and atomic whole-file writes for user data (show files, program files,
// set.ini, JSON exports).
#pragma once

#include <QByteArray>
#include <QString>

namespace tz58
{

struct FileReadResult {
    enum Status { Read, Missing, NotRegular, CannotOpen, TooLarge, ReadFailed };
    Status status = Missing;
    QByteArray bytes;
    bool ok() const { return status == Read; }
};

enum class Oversize { Refuse, ReadPrefix };

// Reads a regular file of at most maxBytes. FIFOs, devices and folders are refused, since
// reading them could block or never end. A larger file is refused unread, or with
// Oversize::ReadPrefix its first maxBytes are read.
FileReadResult readRegularFile(const QString &path, qint64 maxBytes, Oversize oversize = Oversize::Refuse);

enum class FileWriteStatus { Written, CannotCreate, WriteFailed };

// Replaces the file with `bytes` through a QSaveFile: on any failure the old file stays as it
// was and no temporary file is left behind. An existing file that may be written but whose
// folder may not (so no temporary file can be made beside it) is written in place instead
// (truncated, written, flushed and synced); a failure then is still reported as WriteFailed,
// but the old content is gone.
FileWriteStatus writeFileAtomically(const QString &path, const QByteArray &bytes);

// Whether writeFileAtomically() could write the file now, found out the same way without
// changing anything (a temporary file beside it is made and removed again): empty when it
// could, otherwise the system's reason.
QString fileWriteProblem(const QString &path);

// Lets a write past the file-size limit (ulimit -f) fail with an error instead of ending the
// process with SIGXFSZ, so that the writers report it and the data held in memory survives. Each
// program calls this once at start-up.
void ignoreFileSizeLimitSignal();

} // namespace tz58
