// Saving and loading show files.
#include "show/show_file.h"

#include "common/file_io.h"

#include <QDir>

namespace tz58
{

namespace
{
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

QString Fun_SaveShowFile(const QString &path, const ShowData &show, const DeviceImage &image)
{
    const ImageBuildResult built = image.Fun_BuildImage(show);
    if (!built.ok())
        return built.error;

    switch (writeFileAtomically(path, built.image)) {
    case FileWriteStatus::Written:
        return {};
    case FileWriteStatus::CannotCreate:
        return QStringLiteral("无法创建文件 %1！").arg(shown(path));
    case FileWriteStatus::WriteFailed:
        break;
    }
    return QStringLiteral("写入文件 %1 失败！").arg(shown(path));
}

QString Fun_LoadShowFile(const QString &path, ShowData &show, DeviceImage &image)
{
    const FileReadResult file = readRegularFile(path, DeviceImage::MaxImageLength);
    switch (file.status) {
    case FileReadResult::Read:
        break;
    case FileReadResult::TooLarge:
        return QStringLiteral("文件超过%1字节，不是有效的演出文件！").arg(DeviceImage::MaxImageLength);
    case FileReadResult::ReadFailed:
        return QStringLiteral("读取文件 %1 失败！").arg(shown(path));
    default:
        return QStringLiteral("无法打开文件 %1！").arg(shown(path));
    }
    const QByteArray &bytes = file.bytes;
    if (QString problem = DeviceImage::checkImage(bytes); !problem.isEmpty())
        return problem;
    show.Fun_ClearShow();
    image.Fun_ParseImage(bytes, show);
    return {};
}

} // namespace tz58
