// The command table of tz58-cli and the top-level help and dispatch.
#include "cli_commands.h"

#include "common/version.h"
#include "download_command.h"

#include <array>
#include <unistd.h>

namespace tz58::cli
{

namespace
{

// The order here is the order of the top-level help, and runCli tests the names in this order and
// takes the first that matches, so each name must be unique. In the help the names are padded to
// eight columns; leftJustified only pads, so a longer name pushes its summary to the right.
constexpr std::array Commands{
    CliCommand{"info", "print a short summary of a show file", runInfo},
    CliCommand{"export", "write a show file as JSON", runExport},
    CliCommand{"import", "build a show file from JSON", runImport},
    CliCommand{"download", "download a show file into one or more controllers", runDownload},
    CliCommand{"effect", "write an effect (chase, rainbow, circle, ...) into a program", runEffect},
};

QString generalHelp()
{
    QString text = QStringLiteral("Usage: tz58-cli COMMAND [ARGUMENTS]\n\n"
                                  "Command-line companion of tz58-config for TZ-58 show files (.TZ58).\n\n"
                                  "Commands:\n");
    for (const CliCommand &c : Commands)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1StringView(c.name).toString().leftJustified(8), QLatin1StringView(c.summary));
    text += QStringLiteral("\nRun \"tz58-cli COMMAND --help\" for the arguments of a command, "
                           "\"tz58-cli --version\" for the version.\n");
    return text;
}

// Prints the problem, a blank line and the whole general help to standard error; the result of
// that write is ignored and the exit code is always ExitUsage.
int usageError(CliIo &io, const QString &problem)
{
    writeText(io.err, QStringLiteral("tz58-cli: %1\n\n").arg(problem) + generalHelp());
    return ExitUsage;
}

} // namespace

int runDownload(const QStringList &args, CliIo &io)
{
    // isatty returns 1 only when standard error is a terminal, so the download command learns
    // whether standard error is a terminal; every other subcommand gets the CliIo unchanged.
    return runDownloadCommand(args, io.out, io.err, isatty(STDERR_FILENO) == 1);
}

std::span<const CliCommand> cliCommands()
{
    return Commands;
}

// Only the first argument is examined here: --help, -h and --version are checked before the table,
// and a --help that follows a command name goes to that command. The command's name is dropped
// with args.mid(1) before its run function is called.
int runCli(const QStringList &args, CliIo &io)
{
    if (args.isEmpty())
        return usageError(io, QStringLiteral("no command given"));
    const QString &name = args.first();
    if (name == QLatin1StringView("--help") || name == QLatin1StringView("-h"))
        return writeText(io.out, generalHelp()) ? ExitOk : ExitFailed;
    if (name == QLatin1StringView("--version"))
        return writeText(io.out, QStringLiteral("tz58-cli %1\n").arg(QLatin1StringView(VersionText)))
                   ? ExitOk
                   : ExitFailed;
    for (const CliCommand &c : Commands)
        if (name == QLatin1StringView(c.name))
            return c.run(args.mid(1), io);
    return usageError(io, QStringLiteral("unknown command \"%1\"").arg(name));
}

} // namespace tz58::cli
