// tz58-cli import JSON -o SHOW: builds the image of a JSON show and saves it as a show file.
#include "cli_commands.h"
#include "english_texts.h"

#include "show/device_image.h"
#include "show/show_file.h"
#include "show/show_json.h"

#include <QFile>

namespace tz58::cli
{

namespace
{
const CommandSyntax Syntax{
    "import",
    "JSON -o SHOW",
    "Reads the JSON show JSON (format \"tz58-show\", version 1), builds its device\n"
    "image and writes it as the show file SHOW. JSON \"-\" reads standard input; SHOW\n"
    "\"-\" writes the show file to standard output.",
    1,
    CommandSyntax::RequiredOutput,
    "the show file to write"};

QString tooLarge()
{
    return QStringLiteral("file is larger than %1 MiB").arg(ShowJson::MaxInputSize / (qint64(1024) * 1024));
}
} // namespace

int runImport(const QStringList &args, CliIo &io)
{
    int exitCode = ExitOk;
    const auto parsed = parseCommandArgs(Syntax, args, io, exitCode);
    if (!parsed)
        return exitCode;
    const bool fromStdin = isStdStream(parsed->files.first());
    const QString jsonPath = fromStdin ? QStringLiteral("<stdin>") : parsed->files.first();

    QByteArray json;
    if (fromStdin) {
        const auto bytes = readStdin(io, ShowJson::MaxInputSize);
        if (!bytes)
            return reportFailure(io, jsonPath, QStringLiteral("cannot read"));
        json = *bytes;
    } else {
        QFile file(jsonPath);
        if (!file.open(QIODevice::ReadOnly))
            return reportFailure(io, jsonPath, file.errorString());
        if (file.size() > ShowJson::MaxInputSize)
            return reportFailure(io, jsonPath, tooLarge());
        // Read one byte past the limit: a pipe or a device has no size to check beforehand.
        json = file.read(ShowJson::MaxInputSize + 1);
        if (file.error() != QFileDevice::NoError)
            return reportFailure(io, jsonPath, file.errorString());
    }
    if (json.size() > ShowJson::MaxInputSize)
        return reportFailure(io, jsonPath, tooLarge());

    const ShowJsonImport imported = ShowJson::importShow(json);
    if (!imported.ok())
        return reportFailure(io, jsonPath, imported.error);
    DeviceImage image;
    // The builder's refusal (a show that does not fit) is a fault of the JSON, not of SHOW.
    const ImageBuildResult built = image.Fun_BuildImage(*imported.show);
    if (!built.ok())
        return reportFailure(io, jsonPath, english::showProblemText(built.problem));
    if (isStdStream(parsed->output)) {
        if (io.out.write(built.image) != built.image.size())
            return reportFailure(io, QStringLiteral("<stdout>"), QStringLiteral("write failed"));
        return ExitOk;
    }
    if (const ShowProblem problem = Fun_SaveShowFile(parsed->output, *imported.show, image); problem.failed())
        return reportFailure(io, parsed->output, english::showProblemText(problem));
    return ExitOk;
}

} // namespace tz58::cli
