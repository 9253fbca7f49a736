// Helpers of the end-to-end tests: tz58-sim as a child process (its event lines, its TCP port,
// a clean stop), socat pseudo-terminal pairs, and show files made in code.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"
#include "show/show_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace tz58::e2e
{

inline QString binary(const char *name)
{
    return QDir(QStringLiteral(TZ58_BIN_DIR)).filePath(QLatin1String(name));
}

// Starts `process` under a file-size limit (ulimit -f) with SIGXFSZ at its default action, which
// ends a program that does not ignore it, as a shell started with that limit would.
inline void runUnderFileSizeLimit(QProcess &process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// A child process that is always ended and waited for, also when a test fails half-way.
class ChildProcess
{
public:
    ChildProcess() { process_.setProcessChannelMode(QProcess::SeparateChannels); }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    QProcess &process() { return process_; }

    // SIGTERM, then SIGKILL when it does not end within two seconds. True when it ended by
    // itself on SIGTERM with exit code 0.
    bool stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.terminate();
        if (process_.waitForFinished(2000))
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.kill();
        process_.waitForFinished(2000);
        return false;
    }

private:
    QProcess process_;
};

// tz58-sim with its event lines.
class Sim
{
public:
    // Starts the simulator with `args` and waits for its "listening" lines: one for TCP when
    // `tcp` is set, one for the serial line otherwise.
    bool start(const QStringList &args, bool tcp = true)
    {
        child_.process().start(binary("tz58-sim"), args);
        if (!child_.process().waitForStarted(5000))
            return false;
        const QString prefix = tcp ? QStringLiteral("listening tcp ") : QStringLiteral("listening serial ");
        const auto line = waitForLine(prefix, 5000);
        if (!line)
            return false;
        if (tcp)
            port_ = line->section(QLatin1Char(':'), -1).toUShort();
        return true;
    }
    // Call before start().
    void limitFileSize(rlim_t bytes) { runUnderFileSizeLimit(child_.process(), bytes); }
    quint16 port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // Every line printed so far.
    const QStringList &lines()
    {
        collect();
        return lines_;
    }
    // The first line starting with `prefix`, waiting up to `timeoutMs` for it.
    std::optional<QString> waitForLine(const QString &prefix, int timeoutMs)
    {
        std::optional<QString> found;
        (void)QTest::qWaitFor(
            [&] {
                collect();
                for (const QString &l : lines_)
                    if (l.startsWith(prefix)) {
                        found = l;
                        return true;
                    }
                return child_.process().state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }
    int count(const QString &prefix)
    {
        collect();
        return int(std::count_if(lines_.begin(), lines_.end(),
                                 [&](const QString &l) { return l.startsWith(prefix); }));
    }
    bool stop()
    {
        const bool clean = child_.stop();
        collect();
        return clean;
    }

private:
    void collect()
    {
        partial_ += child_.process().readAllStandardOutput();
        for (qsizetype nl; (nl = partial_.indexOf('\n')) >= 0;) {
            lines_ << QString::fromUtf8(partial_.left(nl));
            partial_.remove(0, nl + 1);
        }
    }

    ChildProcess child_;
    QByteArray partial_;
    QStringList lines_;
    quint16 port_ = 0;
};

// A socat pseudo-terminal pair; the ends are links `a` and `b` in a temporary folder.
class PtyPair
{
public:
    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

    bool start()
    {
        if (!dir_.isValid())
            return false;
        child_.process().start(QStringLiteral("socat"),
                               {QStringLiteral("-d"), QStringLiteral("-d"),
                                QStringLiteral("pty,raw,echo=0,link=%1").arg(endA()),
                                QStringLiteral("pty,raw,echo=0,link=%1").arg(endB())});
        if (!child_.process().waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&] { return QFileInfo::exists(endA()) && QFileInfo::exists(endB()); }, 5000);
    }
    QString endA() const { return dir_.filePath(QStringLiteral("a")); }
    QString endB() const { return dir_.filePath(QStringLiteral("b")); }

private:
    QTemporaryDir dir_;
    ChildProcess child_;
};

// A show with `fixtures` patched fixtures and `steps` steps in program 1 with levels set, so
// that its image carries step data.
inline std::unique_ptr<ShowData> patchedShow(int fixtures, int programs, int steps)
{
    auto s = std::make_unique<ShowData>();
    for (int f = 1; f <= fixtures; ++f) {
        s->FixtureStartAddress[f] = Integer(1 + (f - 1) * 20);
        s->FixtureChannelCount[f] = Integer(f % 2 ? 20 : 8);
        s->FixtureRemark[f] = QStringLiteral("灯%1").arg(f);
    }
    for (int p = 1; p <= programs; ++p) {
        s->ProgramStepCount[p] = Integer(steps);
        for (int st = 1; st <= steps; ++st) {
            s->StepDuration[p][st] = Integer(10 + st % 50);
            for (int f = 1; f <= fixtures; ++f)
                for (int c = 1; c <= s->FixtureChannelCount[f]; ++c)
                    s->ChannelValue(p, f, st, c) = Integer((p * 31 + st * 7 + f * 13 + c * 3) % 256);
        }
    }
    return s;
}

// Writes the show as a show file and returns its image (empty on failure).
inline QByteArray saveShow(const QString &path, const ShowData &show)
{
    const DeviceImage coder;
    if (!Fun_SaveShowFile(path, show, coder).isEmpty())
        return {};
    return coder.Fun_BuildImage(show).image;
}

} // namespace tz58::e2e
