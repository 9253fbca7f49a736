// tz58-cli export SHOW [-o FILE]: a show file as JSON.
#include "cli_commands.h"
#include "english_texts.h"

#include "common/file_io.h"

#include "show/device_image.h"
#include "show/show_file.h"
#include "show/show_json.h"

#include <memory>

namespace tz58::cli
{

namespace
{
// One positional SHOW and an optional -o; parseCommandArgs enforces both.
const CommandSyntax Syntax{
    "export",
    "SHOW [-o FILE]",
    "Writes the show file SHOW as JSON (format \"tz58-show\", version 1) to standard\n"
    "output, or to FILE. SHOW \"-\" reads the show file from standard input; FILE \"-\"\n"
    "is standard output.",
    1,
    CommandSyntax::OptionalOutput,
    "write the JSON to FILE instead of standard output"};
} // namespace

int runExport(const QStringList &args, CliIo &io)
{
    int exitCode = ExitOk;
    const auto parsed = parseCommandArgs(Syntax, args, io, exitCode);
    if (!parsed)
        return exitCode;
    const QString &path = parsed->files.first();

    auto show = std::make_unique<ShowData>();
    DeviceImage image;
    if (isStdStream(path)) {
        // readStdin may hand back one byte more than MaxImageLength, and that extra byte is what
        // the size check below catches.
        const auto bytes = readStdin(io, DeviceImage::MaxImageLength);
        if (!bytes)
            return reportFailure(io, QStringLiteral("<stdin>"), QStringLiteral("cannot read"));
        if (bytes->size() > DeviceImage::MaxImageLength)
            return reportFailure(io, QStringLiteral("<stdin>"),
                                 QStringLiteral("more than %1 bytes").arg(DeviceImage::MaxImageLength));
        // Standard input cannot go through Fun_LoadShowFile, which takes a path, so the image is
        // checked here and only then parsed into a show that has just been cleared.
        if (const ShowProblem problem = DeviceImage::checkImage(*bytes); problem.failed())
            return reportFailure(io, QStringLiteral("<stdin>"), english::showProblemText(problem));
        show->Fun_ClearShow();
        image.Fun_ParseImage(*bytes, *show);
    } else if (const ShowProblem problem = Fun_LoadShowFile(path, *show, image); problem.failed()) {
        return reportFailure(io, path, english::showProblemText(problem));
    }
    const QByteArray json = ShowJson::exportShow(*show);

    // Without -o, or with "-", the raw JSON goes to standard output; a short write counts as a
    // failure.
    if (parsed->output.isEmpty() || isStdStream(parsed->output)) {
        if (io.out.write(json) != json.size())
            return reportFailure(io, QStringLiteral("<stdout>"), QStringLiteral("write failed"));
        return ExitOk;
    }
    // WriteFailed leaves the switch and reaches the final report below, like any other status not
    // handled inside it.
    switch (writeFileAtomically(parsed->output, json)) {
    case FileWriteStatus::Written:
        return ExitOk;
    case FileWriteStatus::CannotCreate:
        return reportFailure(io, parsed->output, QStringLiteral("cannot create the file"));
    case FileWriteStatus::WriteFailed:
        break;
    }
    return reportFailure(io, parsed->output, QStringLiteral("write failed"));
}

} // namespace tz58::cli
