// libFuzzer target: arbitrary bytes through the image checker and, when they are accepted, the
// reader and the builder. Whatever the reader makes of an accepted image must build an image
// that is accepted again and reads back to the same image.
#include "show/device_image.h"
#include "show/show_data.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace tz58;

namespace
{

// Images beyond this add no new paths: every section and limit check is reached by shorter ones,
// and the reader only repeats the same step and fixture records.
constexpr std::size_t MaxInputSize = 256 * 1024;
// Nor do shows with more steps, or more step records of patched fixtures, than these, which a
// short image can declare by a few count bytes and by pointing many steps at the same data: the
// reader and the builder only go through the same records again, and thousands of them cost
// milliseconds per input. Such an input is read once and kept out of the corpus. (The builder's
// limits that only such shows reach are tested in tst_device_image.)
constexpr int MaxSteps = 64;
constexpr int MaxFixtureSteps = 64;

bool tooLarge(const ShowData &show)
{
    int patched = 0;
    for (int f = 1; f <= FixtureCount; ++f)
        patched += show.isPatched(f) ? 1 : 0;
    int steps = 0;
    for (int p = 1; p <= ProgramCount; ++p)
        steps += std::min<int>(show.ProgramStepCount[p], MaxStepsPerProgram);
    return steps > MaxSteps || patched * steps > MaxFixtureSteps;
}

// Sets the show back to what Fun_ClearShow makes of it, as cheaply as the last read allows: the
// reader fills level and fade cells only for patched fixtures in steps 1..count of each program,
// so just those are zeroed, and their pages stay committed for the next input instead of being
// handed back.
void clearRead(ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f) {
        if (!show.isPatched(f))
            continue;
        for (int p = 1; p <= ProgramCount; ++p) {
            const int steps = std::min<int>(show.ProgramStepCount[p], MaxStepsPerProgram);
            show.ChannelValue.clearSteps(p, f, 1, steps);
            show.ChannelFade.clearSteps(p, f, 1, steps);
        }
    }
    show.clearShowExceptLevels();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > MaxInputSize)
        return -1;
    // One show for the whole run, kept cleared between inputs: its two level tables are 66 MB each.
    static const auto show = std::make_unique<ShowData>();

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (DeviceImage::checkImage(bytes).failed())
        return 0;
    DeviceImage image;
    image.Fun_ParseImage(bytes, *show);
    if (tooLarge(*show)) {
        clearRead(*show);
        return -1;
    }
    const ImageBuildResult built = image.Fun_BuildImage(*show);
    clearRead(*show);
    if (!built.ok())
        return 0;
    if (DeviceImage::checkImage(built.image).failed())
        __builtin_trap();
    image.Fun_ParseImage(built.image, *show);
    const ImageBuildResult again = image.Fun_BuildImage(*show);
    clearRead(*show);
    if (!again.ok() || again.image != built.image)
        __builtin_trap();
    return 0;
}
