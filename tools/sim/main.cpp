// tz58-sim: a TZ-58 controller simulator on TCP and/or a serial line, for trying the tool and
// the command line without hardware.
#include "common/file_io.h"
#include "common/signal_watcher.h"
#include "common/version.h"
#include "sim_options.h"
#include "sim_venue.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tz58::sim;
using tz58::blockTerminationSignals;
using tz58::SignalWatcher;

namespace
{
void printLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

int main(int argc, char *argv[])
{
    // Before Qt starts any thread, so that every thread leaves these signals to the signalfd.
    blockTerminationSignals();
    tz58::ignoreFileSizeLimitSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tz58::VersionText));

    const SimOptionsResult parsed = parseSimOptions(QCoreApplication::arguments());
    if (parsed.help) {
        printLine(stdout, simUsage());
        return 0;
    }
    if (parsed.version) {
        printLine(stdout, QStringLiteral("tz58-sim ") + QCoreApplication::applicationVersion());
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        printLine(stderr, QStringLiteral("tz58-sim: ") + parsed.error);
        printLine(stderr, simUsage());
        return 2;
    }

    SignalWatcher watcher;
    SimVenue server(parsed.options, [](const QString &line) { printLine(stdout, line); });
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &app, [&](int signalNumber) {
        printLine(stdout, QStringLiteral("stopping on signal %1").arg(signalNumber));
        server.stop();
        QCoreApplication::quit();
    });
    if (const QString error = server.start(); !error.isEmpty()) {
        printLine(stderr, QStringLiteral("tz58-sim: ") + error);
        return 1;
    }
    return QCoreApplication::exec();
}
