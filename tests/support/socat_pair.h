// A pseudo-terminal pair made by socat for serial tests: the two ends appear as links `a` and
// `b` in a temporary folder.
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
