// Saving and loading show files.
#include "show/show_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("无法创建文件 %1！").arg(shown(path));
    if (file.write(built.image) != built.image.size()) {
        file.cancelWriting();
        return QStringLiteral("写入文件 %1 失败！").arg(shown(path));
    }
    if (!file.commit())
        return QStringLiteral("写入文件 %1 失败！").arg(shown(path));
    return {};
}

QString Fun_LoadShowFile(const QString &path, ShowData &show, DeviceImage &image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法打开文件 %1！").arg(shown(path));
    if (file.size() > DeviceImage::MaxImageLength)
        return QStringLiteral("文件超过2097001字节，不是有效的演出文件！");
    // Read one byte more than an image may hold, so a file that grows or lies about its size
    // is still caught.
    const QByteArray bytes = file.read(DeviceImage::MaxImageLength + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("读取文件 %1 失败！").arg(shown(path));
    if (bytes.size() > DeviceImage::MaxImageLength)
        return QStringLiteral("文件超过2097001字节，不是有效的演出文件！");
    file.close();

    if (const QString problem = DeviceImage::Fun_CheckImage(bytes); !problem.isEmpty())
        return problem;
    show.Fun_ClearShow();
    image.Fun_ParseImage(bytes, show);
    return {};
}

} // namespace tz58
