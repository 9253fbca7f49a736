// tz58-cli: command-line companion of the desktop tool (show file info, JSON export and import,
// download to controllers).
#include "cli_commands.h"
#include "common/file_io.h"
#include "common/version.h"
#include "platform/terminal.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    tz58::ignoreFileSizeLimitSignal();
    // The same bytes on Windows as on Linux: JSON and text end their lines in "\n" alone.
    tz58::platform::useBinaryStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tz58::VersionText));
    QFile out;
    QFile err;
    QFile in;
    // Standard input is read only for "-"; a closed one is reported then.
    (void)in.open(0, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    if (!out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle) ||
        !err.open(2, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return tz58::cli::ExitFailed;
    tz58::cli::CliIo io{out, err, in.isOpen() ? &in : nullptr};
    return tz58::cli::runCli(QCoreApplication::arguments().mid(1), io);
}
