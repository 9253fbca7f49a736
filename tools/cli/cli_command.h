// The pieces every tz58-cli subcommand shares: where output goes, the exit codes, the entry in
// the command table, argument parsing with --help, and the one-line failure report.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

namespace tz58::cli
{

// Standard output and standard error (buffers in tests), and standard input for "-".
struct CliIo {
    QIODevice &out;
    QIODevice &err;
    QIODevice *in = nullptr;
};

// "-" as a file name stands for standard input or output.
inline bool isStdStream(const QString &path)
{
    return path == QLatin1String("-");
}
// Reads at most `maxBytes` + 1 bytes of standard input, so that a caller sees when it holds
// more than `maxBytes`; nothing when there is no standard input or reading failed.
std::optional<QByteArray> readStdin(CliIo &io, qint64 maxBytes);

enum CliExit : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// One subcommand. `run` gets the arguments after the subcommand's name and returns the exit code.
struct CliCommand {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &args, CliIo &io);
};

// What a subcommand takes, for parsing and for its help text.
struct CommandSyntax {
    const char *name;        // "export"
    const char *synopsis;    // "SHOW [-o FILE]"
    const char *description; // one paragraph, lines already broken
    int files;               // number of positional file arguments
    enum Output { NoOutput, OptionalOutput, RequiredOutput } output;
    const char *outputHelp; // text for -o, --output FILE
};

struct CommandArgs {
    QStringList files;
    QString output; // empty when -o was not given
};

// Parses `args` for `syntax`. Returns nothing when the command must stop at once; `exitCode` is
// then ExitOk after --help (help printed to standard output) or ExitUsage after a usage error
// (the problem and the usage printed to standard error).
std::optional<CommandArgs> parseCommandArgs(const CommandSyntax &syntax, const QStringList &args, CliIo &io,
                                            int &exitCode);

// Writes "tz58-cli: FILE: problem" as one line to standard error and returns ExitFailed.
int reportFailure(CliIo &io, const QString &file, const QString &problem);

// Writes UTF-8 text; false when the device took less than all of it.
bool writeText(QIODevice &device, const QString &text);

} // namespace tz58::cli
