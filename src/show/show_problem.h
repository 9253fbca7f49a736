// ShowProblem: what went wrong when a show was built into its device image, when bytes were
// checked as an image, or when a show file was saved or loaded. It carries the numbers and the
// path that the words need; the desktop tool and the command line each turn it into words of
// their own.
#pragma once

#include <QString>
#include <utility>

namespace tz58
{

struct ShowProblem {
    enum Kind {
        None,
        // Building an image.
        ChannelCountOutOfRange, // fixture `index` has channels outside 0..`limit`
        StepCountOutOfRange,    // program `index` has steps outside 0..`limit`
        StepOffsetTooLarge,     // the `count` steps before program `index` reach past `limit`
        StepDataTooLarge,       // the step data would exceed `limit` bytes
        ImageTooLarge,          // the image would be `count` bytes, more than `limit`
        // Checking bytes as an image.
        ImageTooShort,          // shorter than the header
        NotAShow,               // the magic number is wrong
        ImageLengthTooLarge,    // the length field is beyond `limit`
        ImageCutShort,          // the length field is beyond the bytes
        SettingsDamaged,        // the settings section lies outside the image
        FixtureTableDamaged,    // the fixture section lies outside the image
        FixtureChannelsDamaged, // fixture `index` claims more than `limit` channels
        ProgramStepsDamaged,    // program `index` claims more than `limit` steps
        // The show file at `path`.
        FileTooLarge, // larger than `limit` bytes
        CannotOpen,
        ReadFailed,
        CannotCreate,
        WriteFailed,
    };
    ShowProblem() = default;
    ShowProblem(Kind what, int number = 0, qint64 amount = 0, qint64 most = 0, QString file = {})
        : kind(what), index(number), count(amount), limit(most), path(std::move(file))
    {
    }

    Kind kind = None;
    int index = 0; // the fixture or program concerned
    qint64 count = 0;
    qint64 limit = 0;
    QString path;

    bool failed() const { return kind != None; }
};

} // namespace tz58
