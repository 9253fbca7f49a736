// Argument parsing, help texts and failure reports shared by the tz58-cli subcommands.
#include "cli_command.h"

#include <QCommandLineParser>

namespace tz58::cli
{

namespace
{

// The line ends in a newline, so the callers can append further text directly.
QString usageLine(const CommandSyntax &syntax)
{
    return QStringLiteral("Usage: tz58-cli %1 %2\n")
        .arg(QLatin1StringView(syntax.name), QLatin1StringView(syntax.synopsis));
}

// The text holds the usage line, a blank line, the description and then the options. The -o line
// is listed only for commands that take an output file.
QString helpText(const CommandSyntax &syntax)
{
    QString text =
        usageLine(syntax) + u'\n' + QLatin1StringView(syntax.description) + QStringLiteral("\n\nOptions:\n");
    if (syntax.output != CommandSyntax::NoOutput)
        text += QStringLiteral("  -o, --output FILE   %1\n").arg(QLatin1StringView(syntax.outputHelp));
    text += QStringLiteral("  -h, --help          show this help\n");
    return text;
}

// The message goes to io.err as the problem, the usage line and a pointer to --help; it gives
// ExitUsage.
int usageError(const CommandSyntax &syntax, CliIo &io, const QString &problem)
{
    writeText(
        io.err,
        QStringLiteral("tz58-cli %1: %2\n").arg(QLatin1StringView(syntax.name), problem) + usageLine(syntax) +
            QStringLiteral("Run \"tz58-cli %1 --help\" for more.\n").arg(QLatin1StringView(syntax.name)));
    return ExitUsage;
}

} // namespace

// Gives the parsed arguments, or nullopt with exitCode set. Printed help also ends in nullopt,
// with ExitOk when the help could be written. The checks run in order: parse errors, --help, the
// file count, -o and then empty names.
std::optional<CommandArgs> parseCommandArgs(const CommandSyntax &syntax, const QStringList &args, CliIo &io,
                                            int &exitCode)
{
    QCommandLineParser parser;
    // The descriptions stay empty because helpText writes the help, not the parser.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    parser.addOption(help);
    // For commands without output, -o is not registered, so parse() rejects it as an unknown
    // option.
    if (syntax.output != CommandSyntax::NoOutput)
        parser.addOption(output);

    // QCommandLineParser takes the first element as the program name, hence the prepended
    // "tz58-cli".
    if (!parser.parse(QStringList(QStringLiteral("tz58-cli")) + args)) {
        exitCode = usageError(syntax, io, parser.errorText());
        return std::nullopt;
    }
    // --help comes before the count checks, so "tz58-cli NAME --help" prints help even with no
    // files given.
    if (parser.isSet(help)) {
        exitCode = writeText(io.out, helpText(syntax)) ? ExitOk : ExitFailed;
        return std::nullopt;
    }
    CommandArgs parsed;
    parsed.files = parser.positionalArguments();
    // The command needs exactly syntax.files positional arguments. With syntax.files 1 and none
    // given, the report is "missing argument"; with two given, "too many arguments".
    if (parsed.files.size() != syntax.files) {
        exitCode = usageError(syntax, io,
                              parsed.files.size() < syntax.files ? QStringLiteral("missing argument")
                                                                 : QStringLiteral("too many arguments"));
        return std::nullopt;
    }
    const bool outputGiven = syntax.output != CommandSyntax::NoOutput && parser.isSet(output);
    if (outputGiven) {
        const QStringList values = parser.values(output);
        // values() returns every occurrence, so "-o a -o b" is refused rather than one of them
        // being chosen.
        if (values.size() > 1) {
            exitCode = usageError(syntax, io, QStringLiteral("-o given more than once"));
            return std::nullopt;
        }
        parsed.output = values.first();
        if (parsed.output.isEmpty()) {
            exitCode = usageError(syntax, io, QStringLiteral("-o needs a file name"));
            return std::nullopt;
        }
    }
    // A command whose output is RequiredOutput refuses to run without -o.
    if (syntax.output == CommandSyntax::RequiredOutput && !outputGiven) {
        exitCode = usageError(syntax, io, QStringLiteral("-o FILE is required"));
        return std::nullopt;
    }
    for (const QString &file : parsed.files) {
        if (file.isEmpty()) {
            exitCode = usageError(syntax, io, QStringLiteral("empty file name"));
            return std::nullopt;
        }
    }
    return parsed;
}

// Line breaks in the file name or the problem become blanks, so each failure stays a single line
// on io.err; it gives ExitFailed.
int reportFailure(CliIo &io, const QString &file, const QString &problem)
{
    QString line = QStringLiteral("tz58-cli: %1: %2").arg(file, problem);
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    writeText(io.err, line + u'\n');
    return ExitFailed;
}

// Gives nullopt when there is no input device. Otherwise it gives at most maxBytes + 1 bytes, so a
// size above maxBytes tells the caller that the input was too long.
std::optional<QByteArray> readStdin(CliIo &io, qint64 maxBytes)
{
    if (!io.in)
        return std::nullopt;
    QByteArray bytes;
    // A pipe gives its bytes in pieces (a blocking read gives nothing only at its end); read
    // until its end or one byte past the limit.
    while (bytes.size() <= maxBytes) {
        // The read asks only for what is still missing. With maxBytes 10 and 4 bytes read so far,
        // it asks for 7, and the total never passes 11.
        const QByteArray piece = io.in->read(maxBytes + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

// The text is written as UTF-8, and the result is true only when every byte was accepted.
bool writeText(QIODevice &device, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

} // namespace tz58::cli
