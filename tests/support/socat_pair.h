// A pseudo-terminal pair made by socat for serial tests: the two ends appear as links `a` and
// `b` in a temporary folder. TZ58_NEED_SOCAT() at the top of a test skips it where socat is
// missing, or fails it when the run says socat must be there (TZ58_REQUIRE_SOCAT=1, as
// scripts/test sets), so that a machine without socat cannot pass the serial tests as skipped.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tz58::test
{

class SocatPair
{
public:
    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }
    static bool required() { return qEnvironmentVariable("TZ58_REQUIRE_SOCAT") == QLatin1String("1"); }

    // Starts socat and waits until both ends exist; false when that does not happen.
    bool start()
    {
        if (!dir_.isValid())
            return false;
        process_.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                 QStringLiteral("pty,raw,echo=0,link=%1").arg(endA()),
                                                 QStringLiteral("pty,raw,echo=0,link=%1").arg(endB())});
        if (!process_.waitForStarted(30000))
            return false;
        return QTest::qWaitFor([this] { return QFileInfo::exists(endA()) && QFileInfo::exists(endB()); },
                               30000);
    }

    // Ends socat, which closes both pseudo-terminals.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }

    ~SocatPair() { stop(); }

    QString folder() const { return dir_.path(); }
    QString endA() const { return dir_.filePath(QStringLiteral("a")); }
    QString endB() const { return dir_.filePath(QStringLiteral("b")); }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

} // namespace tz58::test

#define TZ58_NEED_SOCAT()                                                                                    \
    do {                                                                                                     \
        if (!::tz58::test::SocatPair::available()) {                                                         \
            if (::tz58::test::SocatPair::required())                                                         \
                QFAIL("socat is not installed, and this run requires it");                                   \
            QSKIP("socat is not installed");                                                                 \
        }                                                                                                    \
    } while (false)
