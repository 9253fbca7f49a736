// DeviceImage: the builder and reader of the device image, the one binary form of the whole show
// (a fixed header with section offsets, then ten tagged sections). The settings bytes 38..100,
// which the tool does not use, are read into the show's reservedSettings and built from them.
#pragma once

#include "show/show_data.h"
#include "show/show_problem.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace tz58
{

// The outcome of a build: the image, or the limit the show exceeds.
struct ImageBuildResult {
    QByteArray image;
    ShowProblem problem;
    bool ok() const { return !problem.failed(); }
};

class DeviceImage
{
public:
    static constexpr qsizetype MaxImageLength = 2097001;    // ImageBuffer holds bytes 0..2,097,000
    static constexpr qsizetype MaxStepDataLength = 6097000; // StepDataBuffer holds bytes 1..6,097,000
    static constexpr int MaxProgramStepOffset = 65535;      // the first-step offset is a 16-bit field
    static constexpr qsizetype EmptyImageLength = 3401;
    static constexpr std::uint32_t Magic = 0x20160524;
    static constexpr int ReservedSettingsFirst = 38; // settings bytes 38..100 are carried
    static constexpr int ReservedSettingsCount = ShowData::ReservedSettingsCount;
    using ReservedSettings = ShowData::ReservedSettings;
    // A fixture or channel remark keeps its first this many UTF-16 code units in the image.
    static constexpr int RemarkLength = 10;

    // Builds the image of `show` without changing it. A show that does not fit (image, step data
    // or a program's first-step offset beyond its limit) gives an error and no image.
    ImageBuildResult Fun_BuildImage(const ShowData &show) const;

    // No problem when `bytes` can be read as a show image; otherwise the reason (wrong magic,
    // length field beyond the bytes or the limit, settings or fixture sections outside the bytes,
    // values no image of the tool can hold). Callers check before they clear the show.
    static ShowProblem checkImage(const QByteArray &bytes);

    // Reads an image that passed checkImage into `show` (after the caller's Fun_ClearShow).
    // Never reads outside the image's bytes: a field whose bytes are missing keeps its value.
    void Fun_ParseImage(const QByteArray &bytes, ShowData &show);
};

} // namespace tz58
