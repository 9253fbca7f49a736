// tz58-cli export SHOW [-o FILE]: a show file as JSON.
#include "cli_commands.h"

#include "show/device_image.h"
#include "show/show_file.h"
#include "show/show_json.h"

#include <QSaveFile>
#include <memory>

namespace tz58::cli
{

namespace
{
const CommandSyntax Syntax{"export",
                           "SHOW [-o FILE]",
                           "Writes the show file SHOW as JSON (format \"tz58-show\", version 1) to standard\n"
                           "output, or to FILE.",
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
    const QString error = Fun_LoadShowFile(path, *show, image);
    if (!error.isEmpty())
        return reportFailure(io, path, error);
    const QByteArray json = ShowJson::exportShow(*show, image.reservedSettings());

    if (parsed->output.isEmpty()) {
        if (io.out.write(json) != json.size())
            return reportFailure(io, QStringLiteral("<stdout>"), QStringLiteral("write failed"));
        return ExitOk;
    }
    QSaveFile file(parsed->output);
    if (!file.open(QIODevice::WriteOnly))
        return reportFailure(io, parsed->output, file.errorString());
    if (file.write(json) != json.size() || !file.commit())
        return reportFailure(io, parsed->output, file.errorString());
    return ExitOk;
}

} // namespace tz58::cli
