// "tz58-cli download": one MultiDownload carries the image to every controller at once; the
// command ends when every one has finished, then writes the report if one was asked for.
#include "download_command.h"

#include "common/file_io.h"
#include "download/download_report.h"
#include "download/multi_download.h"
#include "download_args.h"
#include "download_progress_view.h"
#include "english_texts.h"
#include "show/show_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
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
    MultiDownload download(clock, SerialPortDirectory(programPortsFolder()));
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
    progress.update(true);
    download.start(endpoints, image);
    if (download.isRunning())
        loop.exec();
    progress.update(true);

    QList<DownloadReportRow> rows;
    for (int i = 0; i < download.size(); ++i) {
        const DownloadTarget &t = download.target(i);
        rows << DownloadReportRow{names.at(i),
                                  t.endpoint().text(),
                                  endTimes.at(i),
                                  QFileInfo(parsed.showFile).fileName(),
                                  image.size(),
                                  imageCrc32(image),
                                  t.succeeded(),
                                  t.succeeded() ? QStringLiteral("succeeded")
                                                : QStringLiteral("failed at ") +
                                                      english::targetFailureText(t.failure())};
        if (!t.succeeded())
            writeAll(err, QStringLiteral("tz58-cli: %1: failed at %2\n")
                              .arg(names.at(i), english::targetFailureText(t.failure())));
    }
    writeAll(err,
             DownloadProgressView::summary(download.succeededCount(), download.size(), download.elapsedMs()) +
                 QLatin1Char('\n'));
    if (!parsed.reportFile.isEmpty()) {
        const QByteArray report = parsed.reportFormat == DownloadArgs::ReportFormat::Json
                                      ? downloadReportJson(rows)
                                      : downloadReportCsv(rows);
        if (writeFileAtomically(parsed.reportFile, report) != FileWriteStatus::Written) {
            writeAll(err, QStringLiteral("tz58-cli: %1: cannot write the report\n").arg(parsed.reportFile));
            return 1;
        }
    }
    return download.succeededCount() == download.size() ? 0 : 1;
}

} // namespace tz58::cli
