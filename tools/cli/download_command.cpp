// "tz58-cli download": every target gets its own link and download; one scheduler runs all
// their link cycles, and the command ends when every target has finished.
#include "download_command.h"

#include "common/scheduler.h"
#include "download_args.h"
#include "download_progress_view.h"
#include "download_target.h"
#include "show/show_file.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace tz58::cli
{

namespace
{

bool writeAll(QIODevice &device, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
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

int runDownloadCommand(const QStringList &args)
{
    QFile out;
    QFile err;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                  QFileDevice::DontCloseHandle) ||
        !err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return 1;
    return runDownloadCommand(args, out, err, isatty(STDOUT_FILENO) == 1);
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

    // Checked as the desktop tool loads it, into a show of its own.
    const auto show = std::make_unique<ShowData>();
    DeviceImage coder;
    if (const QString problem = Fun_LoadShowFile(parsed.showFile, *show, coder); !problem.isEmpty()) {
        writeAll(err, QStringLiteral("tz58-cli: %1: %2\n").arg(parsed.showFile, problem));
        return 1;
    }

    SteadyClock clock;
    std::vector<std::unique_ptr<DownloadTarget>> targets;
    std::vector<DownloadTarget *> view;
    for (const DownloadEndpoint &endpoint : parsed.targets) {
        targets.push_back(std::make_unique<DownloadTarget>(endpoint, clock, *show, coder));
        view.push_back(targets.back().get());
    }
    DownloadProgressView progress(out, terminal, view);
    QEventLoop loop;
    auto allFinished = [&] {
        return std::all_of(targets.begin(), targets.end(), [](const auto &t) { return t->finished(); });
    };
    for (const auto &target : targets) {
        QObject::connect(target.get(), &DownloadTarget::statusChanged, &loop, [&] { progress.update(); });
        QObject::connect(target.get(), &DownloadTarget::stepChanged, &loop, [&] { progress.update(); });
        QObject::connect(target.get(), &DownloadTarget::done, &loop, [&] {
            progress.update(true);
            if (allFinished())
                loop.quit();
        });
    }

    Scheduler scheduler(clock);
    scheduler.setLinkCycle([&targets] {
        for (const auto &target : targets)
            target->linkCycle();
    });
    progress.update(true);
    for (const auto &target : targets)
        target->start();
    if (!allFinished()) {
        scheduler.start();
        loop.exec();
        scheduler.stop();
    }
    progress.update(true);

    int failed = 0;
    for (const auto &target : targets) {
        if (target->phase() == DownloadTarget::Phase::Succeeded)
            continue;
        ++failed;
        writeAll(err, QStringLiteral("tz58-cli: %1: failed at %2\n")
                          .arg(target->endpoint().label(), target->failureText()));
    }
    return failed == 0 ? 0 : 1;
}

} // namespace tz58::cli
