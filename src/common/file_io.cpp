// Whole-file reads and atomic whole-file writes, with writing in place as the fallback.
#include "common/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <csignal>
#include <unistd.h>

namespace tz58
{

FileReadResult readRegularFile(const QString &path, qint64 maxBytes, Oversize oversize)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {FileReadResult::Missing, {}};
    if (!info.isFile())
        return {FileReadResult::NotRegular, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileReadResult::CannotOpen, {}};
    const bool refuse = oversize == Oversize::Refuse;
    if (refuse && file.size() > maxBytes)
        return {FileReadResult::TooLarge, {}};
    // One byte more than allowed, so that a file growing while it is read is still caught.
    QByteArray bytes = file.read(refuse ? maxBytes + 1 : maxBytes);
    if (file.error() != QFileDevice::NoError)
        return {FileReadResult::ReadFailed, {}};
    if (bytes.size() > maxBytes)
        return {FileReadResult::TooLarge, {}};
    return {FileReadResult::Read, std::move(bytes)};
}

namespace
{

// Truncates the file and writes it anew, then makes sure the bytes reached the disk. Used only
// when no temporary file can be made beside the target, so a failure here leaves the file cut.
FileWriteStatus writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileWriteStatus::CannotCreate;
    const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return written && file.error() == QFileDevice::NoError ? FileWriteStatus::Written
                                                           : FileWriteStatus::WriteFailed;
}

} // namespace

FileWriteStatus writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: with Qt's write buffer a short write (disk full, file size limit) during the
    // final flush is dropped silently and commit() still succeeds with a cut file. Written
    // directly, write() returns the short count and the save is cancelled.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // No temporary file could be made beside the target. When that is because the user may
        // not add files to its folder, an existing file that may be written is replaced in
        // place, as a plain save would do it. Any other cause (a full disk) keeps the old file.
        const QFileInfo target(path);
        if (target.isFile() && target.isWritable() &&
            !QFileInfo(QFileInfo(target.canonicalFilePath()).absolutePath()).isWritable())
            return writeInPlace(path, bytes);
        return FileWriteStatus::CannotCreate;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return FileWriteStatus::WriteFailed;
    }
    return file.commit() ? FileWriteStatus::Written : FileWriteStatus::WriteFailed;
}

QString fileWriteProblem(const QString &path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.cancelWriting();
        return {};
    }
    const QFileInfo target(path);
    if (target.isFile() && target.isWritable() &&
        !QFileInfo(QFileInfo(target.canonicalFilePath()).absolutePath()).isWritable())
        return {};
    return file.errorString();
}

void ignoreFileSizeLimitSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace tz58
