// Fuzz target: arbitrary bytes into the JSON import and, when the import accepts them, into the
// image builder. Neither may crash, hang or read out of bounds; an accepted show either builds
// or is refused with a reason.
#include "show/show_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Documents beyond this add no new paths: every key, type and range check is reached by shorter
// ones (the refusal of input above ShowJson::MaxInputSize is a size check alone).
constexpr std::size_t MaxInputSize = 64 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > MaxInputSize)
        return -1;
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const tz58::ShowJsonBuild built = tz58::ShowJson::buildImage(json);
    if (built.ok() == built.image.isEmpty())
        std::abort();
    return 0;
}
