// tz58-sim run as a child process for the GUI tests: on an ephemeral TCP port or on one end of
// a pseudo-terminal pair, with every line it prints kept for the test to look at.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace tz58::test
{

class SimProcess
{
public:
    SimProcess()
    {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { readLines(); });
    }
    ~SimProcess() { stop(); }

    static QString program() { return QStringLiteral(TZ58_BIN_DIR "/tz58-sim"); }

    // Starts listening on 127.0.0.1 with a free port; false when it did not come up.
    bool startTcp(const QStringList &options = {})
    {
        if (!launch(QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")} + options,
                    QStringLiteral("listening tcp")))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening tcp [^ ]+:(\\d+)"));
        for (const QString &line : lines) {
            if (const auto match = listening.match(line); match.hasMatch())
                port_ = quint16(match.captured(1).toUInt());
        }
        return port_ != 0;
    }
    // Starts answering on a serial device or pseudo-terminal.
    bool startSerial(const QString &path, const QStringList &options = {})
    {
        return launch(QStringList{QStringLiteral("--serial"), path} + options,
                      QStringLiteral("listening serial"));
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    quint16 port() const { return port_; }
    // How many lines contain `text`.
    int count(const QString &text) const { return int(lines.filter(text).size()); }

    QStringList lines;

private:
    bool launch(const QStringList &arguments, const QString &readyLine)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program(), arguments);
        if (!process_.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && count(readyLine) == 0; ++i) {
            if (!process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning)
                return false;
            readLines();
        }
        return count(readyLine) > 0;
    }
    void readLines()
    {
        while (process_.canReadLine())
            lines << QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
    quint16 port_ = 0;
};

} // namespace tz58::test
