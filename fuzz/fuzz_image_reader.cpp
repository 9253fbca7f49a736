// libFuzzer target: arbitrary bytes through the image checker and, when they are accepted, the
// reader and the builder. Whatever the reader makes of an accepted image must build an image
// that is accepted again and reads back to the same image.
#include "show/device_image.h"
#include "show/show_data.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One show for the whole run: its two level tables are 66 MB each.
    static const auto show = std::make_unique<tz58::ShowData>();

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!tz58::DeviceImage::checkImage(bytes).isEmpty())
        return 0;
    show->Fun_ClearShow();
    tz58::DeviceImage image;
    image.Fun_ParseImage(bytes, *show);
    const tz58::ImageBuildResult built = image.Fun_BuildImage(*show);
    if (!built.ok())
        return 0;
    if (!tz58::DeviceImage::checkImage(built.image).isEmpty())
        __builtin_trap();
    show->Fun_ClearShow();
    image.Fun_ParseImage(built.image, *show);
    const tz58::ImageBuildResult again = image.Fun_BuildImage(*show);
    if (!again.ok() || again.image != built.image)
        __builtin_trap();
    return 0;
}
