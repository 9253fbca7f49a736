// tz58-cli info SHOW: a short summary of a show file.
#include "cli_commands.h"
#include "english_texts.h"

#include "show/device_image.h"
#include "show/show_file.h"
#include "show/show_summary.h"

#include <QFile>
#include <QtEndian>
#include <memory>

namespace tz58::cli
{

namespace
{
// No -o and no help text for it; parseCommandArgs takes exactly one file.
const CommandSyntax Syntax{
    "info",
    "SHOW",
    "Prints the image length and the number of patched fixtures, programs with steps,\n"
    "steps and scenes with programs of the show file SHOW.",
    1,
    CommandSyntax::NoOutput,
    nullptr};
// The image length from the header of a file that has just loaded as a show (the file may hold
// bytes after the image).
qint64 imageLength(const QString &path)
{
    // Returns -1 when the file cannot be opened or holds fewer than eight bytes. Otherwise the
    // length is the big-endian 32-bit value in bytes 4..7: 00 00 10 00 gives 4096.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(8);
    return head.size() == 8 ? qint64(qFromBigEndian<quint32>(head.constData() + 4)) : -1;
}
} // namespace

// The file is loaded first, so that it is known to be a valid show, and then opened a second time
// just to read the header length.
int runInfo(const QStringList &args, CliIo &io)
{
    int exitCode = ExitOk;
    const auto parsed = parseCommandArgs(Syntax, args, io, exitCode);
    if (!parsed)
        return exitCode;
    const QString &path = parsed->files.first();

    auto show = std::make_unique<ShowData>();
    DeviceImage image;
    if (const ShowProblem problem = Fun_LoadShowFile(path, *show, image); problem.failed())
        return reportFailure(io, path, english::showProblemText(problem));

    const qint64 length = imageLength(path);
    if (length < 0)
        return reportFailure(io, path, QStringLiteral("cannot read the file"));
    // All four counts come from ShowSummary; only the image length is read from the file itself.
    const ShowSummary sum = ShowSummary::of(*show);
    const QString text = QStringLiteral("image length: %1 bytes\n"
                                        "patched fixtures: %2\n"
                                        "programs with steps: %3\n"
                                        "total steps: %4\n"
                                        "scenes with programs: %5\n")
                             .arg(length)
                             .arg(sum.patchedFixtures)
                             .arg(sum.programsWithSteps)
                             .arg(sum.totalSteps)
                             .arg(sum.scenesWithPrograms);
    // A failed write to standard output is reported as a failure of "<stdout>" and gives
    // ExitFailed.
    return writeText(io.out, text)
               ? ExitOk
               : reportFailure(io, QStringLiteral("<stdout>"), QStringLiteral("write failed"));
}

} // namespace tz58::cli
