// The show file: the device image of the whole show, stored on disk byte for byte.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"
#include "show/show_problem.h"

#include <QString>

namespace tz58
{

// Builds the image of `show` and writes exactly it to `path`, replacing the file only once the
// whole image is written. Returns no problem on success; a show that does not fit or a failed
// write leaves an existing file as it was.
ShowProblem Fun_SaveShowFile(const QString &path, const ShowData &show, const DeviceImage &image);

// Reads the show file at `path` into `show`. The file is checked before anything of `show` is
// touched: an unreadable, oversized or damaged file gives its problem and leaves the show as it
// was. Otherwise the show is cleared and the image read, and no problem is returned.
ShowProblem Fun_LoadShowFile(const QString &path, ShowData &show, DeviceImage &image);

} // namespace tz58
