// ShowJson: the JSON interchange form of a show ("tz58-show", version 1). Export writes every
// fixture, program and scene in a fixed layout; import checks every value and fills a fresh show.
//
// Import rules in short:
// - "format" must be "tz58-show" and "version" 1; every other top-level key may be left out.
// - Fixtures, programs and scenes may be given in any subset and order, each number at most once;
//   within an entry only its number is required. Missing values and the tail of a short array
//   are 0 (texts empty).
// - Levels, fade cells and every other byte field take 0..255, addresses 0..512, channel counts
//   0..20; a program has at most 200 steps.
// - "levels", "fades" and "channelRemarks" may only name a fixture that this JSON patches (start
//   address and channel count above 0), with at most as many values as its channel count: an
//   image carries nothing more, so anything else would be lost silently.
// - Unknown keys, wrong types and fractional numbers are errors. The first error found is
//   reported as "path: problem", the path written like programs[3].steps[7].levels["12"][4]
//   with 0-based array positions.
// - Input above MaxInputSize (64 MiB) is refused before parsing. Every show that fits an image
//   exports to less: the largest export, about 53 MB, is a show with the most steps the program
//   table can address (6,753), each with 56 fixtures of 16 channels all at 0. Parsing such a
//   document takes about ten times its size in memory.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace tz58
{

// The outcome of an import: a filled show (with its reserved settings bytes), or an error text.
struct ShowJsonImport {
    std::unique_ptr<ShowData> show; // null on error
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The outcome of an import and build: the image, or why there is none (the import's error by
// JSON path, or the builder's problem with a show that does not fit).
struct ShowJsonBuild {
    QByteArray image;
    QString error;
    ShowProblem problem;
    bool ok() const { return error.isEmpty() && !problem.failed(); }
};

class ShowJson
{
public:
    static constexpr qsizetype MaxInputSize = qsizetype(64) * 1024 * 1024;
    static constexpr int FormatVersion = 1;

    // The JSON text (UTF-8) of `show`, its reserved settings bytes included. The layout is fixed,
    // so equal shows give equal bytes. Meant for a show as read from an image: values are written
    // as the tables hold them.
    static QByteArray exportShow(const ShowData &show);

    // Reads JSON text into a fresh show; see the rules at the top of this file.
    static ShowJsonImport importShow(const QByteArray &json);

    // Imports `json` and builds the device image of the result, as a save or a download would.
    static ShowJsonBuild buildImage(const QByteArray &json);
};

} // namespace tz58
