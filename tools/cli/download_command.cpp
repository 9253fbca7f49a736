// "tz58-cli download": one MultiDownload carries the image to every controller at once; the
// command ends when every one has finished, then writes the report if one was asked for. On
// SIGINT or SIGTERM it stops the downloads and still writes the report and the summary, with
// where each controller stood.
#include "download_command.h"

#include "common/file_io.h"
#include "download/controller_address.h"
#include "download/download_report.h"
#include "download/multi_download.h"
#include "download_args.h"
#include "download_progress_view.h"
#include "english_texts.h"
#include "platform/termination_watcher.h"
#include "show/show_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <csignal>
#include <memory>

namespace tz58::cli
{

namespace
{

bool writeAll(QIODevice &device, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

QString programPortsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ports"));
}

// How a target is named in a message: its label, or its room name and link.
QString targetName(const Room &room)
{
    return room.name == room.endpoint.label()
               ? room.name
               : QStringLiteral("%1 (%2)").arg(room.name, room.endpoint.text());
}

// The exit status of a run ended by SIGINT or SIGTERM, as a shell reports Ctrl+C.
constexpr int ExitInterrupted = 130;

} // namespace

const char *downloadCommandSummary()
{
    return "download a show file into one or more controllers";
}

QString downloadCommandHelp()
{
    return downloadHelp();
}

int runDownloadCommand(const QStringList &args, QIODevice &out, QIODevice &err, bool terminal)
{
    const DownloadArgs parsed = parseDownloadArgs(args);
    if (parsed.help)
        return writeAll(out, downloadHelp()) ? 0 : 1;
    if (!parsed.error.isEmpty()) {
        writeAll(err, QStringLiteral("tz58-cli download: %1\n\n").arg(parsed.error) + downloadHelp());
        return 2;
    }
    if (!QCoreApplication::instance()) {
        writeAll(err, QStringLiteral("tz58-cli download: no application object\n"));
        return 1;
    }
    // SIGINT and SIGTERM (Ctrl+C and a closed console on Windows) reach the watcher alone: set up
    // before any thread starts (the host lookups below and the sockets may start some).
    platform::prepareTerminationWatch();
    platform::TerminationWatcher terminationWatcher;

    // The report is the record of what was written where: a run whose report cannot be kept
    // does not touch any controller.
    if (!parsed.reportFile.isEmpty()) {
        if (const QString problem = fileWriteProblem(parsed.reportFile); !problem.isEmpty()) {
            writeAll(err, QStringLiteral("tz58-cli: %1: the report cannot be written (%2)\n")
                              .arg(parsed.reportFile, problem));
            return 1;
        }
    }
    const SerialPortDirectory ports(programPortsFolder());
    {
        // One controller given twice (another spelling of its address, or a port number and the
        // device it stands for) would get two downloads interleaved.
        QList<DownloadEndpoint> endpoints;
        for (const Room &room : parsed.targets)
            endpoints << room.endpoint;
        if (const auto same = findSameController(endpoints, ports)) {
            const Room &a = parsed.targets.at(same->first);
            const Room &b = parsed.targets.at(same->second);
            const QString place = ControllerAddress::of(a.endpoint, ports)
                                      .commonPlace(ControllerAddress::of(b.endpoint, ports));
            writeAll(err, QStringLiteral("tz58-cli download: %1 and %2 are the same controller (%3); give "
                                         "it once\n\n")
                                  .arg(targetName(a), targetName(b), place) +
                              downloadHelp());
            return 2;
        }
    }

    // Checked as the desktop tool loads it, into a show of its own, and built once for all.
    QByteArray image;
    {
        const auto show = std::make_unique<ShowData>();
        DeviceImage coder;
        if (const ShowProblem problem = Fun_LoadShowFile(parsed.showFile, *show, coder); problem.failed()) {
            writeAll(
                err,
                QStringLiteral("tz58-cli: %1: %2\n").arg(parsed.showFile, english::showProblemText(problem)));
            return 1;
        }
        const ImageBuildResult built = coder.Fun_BuildImage(*show);
        if (!built.ok()) {
            writeAll(err, QStringLiteral("tz58-cli: %1: %2\n")
                              .arg(parsed.showFile, english::showProblemText(built.problem)));
            return 1;
        }
        image = built.image;
    }

    SteadyClock clock;
    MultiDownload download(clock, ports);
    QList<DownloadEndpoint> endpoints;
    QStringList names;
    for (const Room &room : parsed.targets) {
        endpoints << room.endpoint;
        names << room.name;
    }
    DownloadProgressView progress(err, terminal, download, names, clock, [] {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    });
    QList<QDateTime> endTimes(parsed.targets.size());
    QEventLoop loop;
    QObject::connect(&download, &MultiDownload::targetChanged, &loop, [&] { progress.update(); });
    QObject::connect(&download, &MultiDownload::targetFinished, &loop, [&](int index) {
        endTimes[index] = QDateTime::currentDateTime();
        progress.update(true);
    });
    QObject::connect(&download, &MultiDownload::finished, &loop, &QEventLoop::quit);
    // Where each controller stood when the run was stopped from outside (empty: it had ended).
    QStringList stoppedAt(parsed.targets.size());
    int interruptedBy = 0;
    QObject::connect(&terminationWatcher, &platform::TerminationWatcher::terminationRequested, &loop,
                     [&](int signalNumber) {
                         if (interruptedBy != 0)
                             return;
                         interruptedBy = signalNumber;
                         // The targets' ends that the stop brings about are not reported as failures.
                         QObject::disconnect(&download, nullptr, &loop, nullptr);
                         const QDateTime now = QDateTime::currentDateTime();
                         for (int i = 0; i < download.size(); ++i) {
                             stoppedAt[i] = english::stopPointText(download.target(i).stopPoint());
                             if (!stoppedAt.at(i).isEmpty())
                                 endTimes[i] = now;
                         }
                         download.cancel();
                         loop.quit();
                     });
    progress.update(true);
    download.start(endpoints, image);
    if (download.isRunning())
        loop.exec();
    if (interruptedBy == 0)
        progress.update(true);

    QList<DownloadReportRow> rows;
    for (int i = 0; i < download.size(); ++i) {
        const DownloadTarget &t = download.target(i);
        const QString result = t.succeeded() ? QStringLiteral("succeeded")
                               : !stoppedAt.at(i).isEmpty()
                                   ? stoppedAt.at(i)
                                   : QStringLiteral("failed at ") + english::targetFailureText(t.failure());
        rows << DownloadReportRow{
            names.at(i),  t.endpoint().text(), endTimes.at(i), QFileInfo(parsed.showFile).fileName(),
            image.size(), imageCrc32(image),   t.succeeded(),  result};
        if (!t.succeeded())
            writeAll(err, QStringLiteral("tz58-cli: %1: %2\n").arg(names.at(i), result));
    }
    if (interruptedBy != 0)
        writeAll(err,
                 QStringLiteral("tz58-cli: stopped by %1\n")
                     .arg(interruptedBy == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
    writeAll(err,
             DownloadProgressView::summary(download.succeededCount(), download.size(), download.elapsedMs()) +
                 QLatin1Char('\n'));
    if (!parsed.reportFile.isEmpty()) {
        const QByteArray report = parsed.reportFormat == DownloadArgs::ReportFormat::Json
                                      ? downloadReportJson(rows)
                                      : downloadReportCsv(rows);
        if (writeFileAtomically(parsed.reportFile, report) != FileWriteStatus::Written) {
            writeAll(err, QStringLiteral("tz58-cli: %1: cannot write the report\n").arg(parsed.reportFile));
            return interruptedBy != 0 ? ExitInterrupted : 1;
        }
    }
    if (interruptedBy != 0)
        return ExitInterrupted;
    return download.succeededCount() == download.size() ? 0 : 1;
}

} // namespace tz58::cli
