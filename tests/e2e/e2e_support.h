// Helpers of the end-to-end tests: child processes that are always ended, the simulator
// launcher and the socat pseudo-terminal pairs of tests/support, and show files made in code.
#pragma once

#include "../support/sim_process.h"
#include "../support/socat_pair.h"
#include "show/device_image.h"
#include "show/show_data.h"
#include "show/show_file.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace tz58::e2e
{

using test::SimProcess;
using test::SocatPair;

inline QString binary(const char *name)
{
    return QDir(QStringLiteral(TZ58_BIN_DIR)).filePath(QLatin1String(name));
}

// Starts `process` under a file-size limit (ulimit -f) with SIGXFSZ at its default action, which
// ends a program that does not ignore it, as a shell started with that limit would.
inline std::function<void()> fileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}
inline void runUnderFileSizeLimit(QProcess &process, rlim_t bytes)
{
    process.setChildProcessModifier(fileSizeLimit(bytes));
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

    // SIGTERM, then SIGKILL when it does not end within 30 seconds. True when it ended by
    // itself on SIGTERM with exit code 0.
    bool stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.terminate();
        if (process_.waitForFinished(30000))
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.kill();
        process_.waitForFinished(30000);
        return false;
    }

private:
    QProcess process_;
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
    if (Fun_SaveShowFile(path, show, coder).failed())
        return {};
    return coder.Fun_BuildImage(show).image;
}

} // namespace tz58::e2e
