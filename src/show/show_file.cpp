// Saving and loading show files.
#include "show/show_file.h"

#include "common/file_io.h"

namespace tz58
{

ShowProblem Fun_SaveShowFile(const QString &path, const ShowData &show, const DeviceImage &image)
{
    // The image is built before the file is touched, so a show that does not fit returns its
    // problem and leaves the file alone.
    const ImageBuildResult built = image.Fun_BuildImage(show);
    if (!built.ok())
        return built.problem;

    switch (writeFileAtomically(path, built.image)) {
    case FileWriteStatus::Written:
        return {};
    case FileWriteStatus::CannotCreate:
        return {ShowProblem::CannotCreate, 0, 0, 0, path};
    case FileWriteStatus::WriteFailed:
        // Breaks to the final return, which also reports WriteFailed for any status not listed.
        break;
    }
    return {ShowProblem::WriteFailed, 0, 0, 0, path};
}

ShowProblem Fun_LoadShowFile(const QString &path, ShowData &show, DeviceImage &image)
{
    const FileReadResult file = readRegularFile(path, DeviceImage::MaxImageLength);
    switch (file.status) {
    case FileReadResult::Read:
        break;
    case FileReadResult::TooLarge:
        // The problem carries the size limit it exceeded.
        return {ShowProblem::FileTooLarge, 0, 0, DeviceImage::MaxImageLength, path};
    case FileReadResult::ReadFailed:
        return {ShowProblem::ReadFailed, 0, 0, 0, path};
    // Any other read status is reported as CannotOpen.
    default:
        return {ShowProblem::CannotOpen, 0, 0, 0, path};
    }
    const QByteArray &bytes = file.bytes;
    // The check runs before Fun_ClearShow, so a damaged file leaves the show untouched.
    if (ShowProblem problem = DeviceImage::checkImage(bytes); problem.failed())
        return problem;
    show.Fun_ClearShow();
    image.Fun_ParseImage(bytes, show);
    return {};
}

} // namespace tz58
