// tz58-sim as a child process, the one way the end-to-end tests, the GUI tests and the
// benchmarks start the simulator: on a free loopback TCP port or on a serial device (one end of
// a socat pseudo-terminal pair), with every line it prints kept as it comes. The lines arrive
// while the event loop runs; lines(), count() and waitForLine() also collect what is waiting.
// The process is always ended and waited for, also when a test fails half-way.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

namespace tz58::test
{

class SimProcess
{
public:
    SimProcess()
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { collect(); });
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // The simulator beside the running program (the benchmarks are built into bin/ with it),
    // which also holds where the build folder's own path means nothing (a Windows build run
    // under Wine); otherwise the one in the build's bin/ folder.
    static QString program()
    {
#ifdef Q_OS_WIN
        const QString name = QStringLiteral("tz58-sim.exe");
#else
        const QString name = QStringLiteral("tz58-sim");
#endif
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        if (QFileInfo::exists(beside))
            return beside;
        return QDir(QStringLiteral(TZ58_BIN_DIR)).filePath(name);
    }

    // Called with every line as it is read, after it has been kept (set before starting).
    void onLine(std::function<void(const QString &)> handler)
    {
        onLine_ = std::move(handler);
    }

#ifdef Q_OS_UNIX
    // Runs `modifier` in the child process before the simulator starts (a resource limit, say).
    void setChildProcessModifier(const std::function<void()> &modifier)
    {
        process_.setChildProcessModifier(modifier);
    }
#endif

    // Listens on 127.0.0.1 with a free port, with further `options`; false when it did not come
    // up within 30 seconds.
    bool startTcp(const QStringList &options = {})
    {
        return startTcpOn(0, options);
    }
    // The same on a given port (0: a free one), e.g. to start another simulator in the place of
    // one that was stopped.
    bool startTcpOn(quint16 port, const QStringList &options = {})
    {
        const auto line =
            launch(QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(port)} + options,
                   QStringLiteral("listening tcp "));
        if (line)
            port_ = line->section(QLatin1Char(':'), -1).toUShort();
        return port_ != 0;
    }
    // `rooms` controllers on consecutive free ports (--rooms); their ports, or none when they did
    // not come up. Their lines start with "room K: ".
    QList<quint16> startRooms(int rooms, const QStringList &options = {})
    {
        const QStringList arguments{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"),
                                    QStringLiteral("--rooms"), QString::number(rooms)};
        if (!launch(arguments + options, QStringLiteral("room %1: listening tcp ").arg(rooms)))
            return {};
        QList<quint16> ports;
        for (int room = 1; room <= rooms; ++room)
            if (const auto line = firstLine(QStringLiteral("room %1: listening tcp ").arg(room)))
                ports << line->section(QLatin1Char(':'), -1).toUShort();
        return ports;
    }
    // Answers on the serial device or pseudo-terminal at `path`, with further `options`.
    bool startSerial(const QString &path, const QStringList &options = {})
    {
        return launch(QStringList{QStringLiteral("--serial"), path} + options,
                      QStringLiteral("listening serial "))
            .has_value();
    }

    quint16 port() const
    {
        return port_;
    }
    // "127.0.0.1:PORT", as tz58-cli takes it.
    QString address() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(port_);
    }

    // Every line printed so far.
    const QStringList &lines() const
    {
        collect();
        return lines_;
    }
    // How many lines start with `prefix`.
    int count(const QString &prefix) const
    {
        collect();
        return int(std::count_if(lines_.begin(), lines_.end(),
                                 [&](const QString &line) { return line.startsWith(prefix); }));
    }
    // The first line starting with `prefix`, waiting up to `timeoutMs` for it while the event
    // loop runs; nothing when it did not come or the simulator ended.
    std::optional<QString> waitForLine(const QString &prefix, int timeoutMs)
    {
        std::optional<QString> found;
        (void)QTest::qWaitFor(
            [&] {
                found = firstLine(prefix);
                return found || process_.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found ? found : firstLine(prefix);
    }

    // SIGTERM, then SIGKILL when it has not ended within 30 seconds (on Windows: ended at once).
    // True when it ended by itself with exit code 0 (or was not running and had ended so).
    bool stop()
    {
        bool clean = true;
        if (process_.state() != QProcess::NotRunning) {
#ifdef Q_OS_WIN
            // terminate() asks a program's windows to close, and the console simulator has none:
            // it is ended at once, and that is not a clean end.
            process_.kill();
            process_.waitForFinished(30000);
            clean = false;
#else
            process_.terminate();
            if (!process_.waitForFinished(30000)) {
                process_.kill();
                process_.waitForFinished(30000);
                clean = false;
            }
#endif
        }
        collect();
        return clean && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

private:
    std::optional<QString> launch(const QStringList &arguments, const QString &readyPrefix)
    {
        process_.start(program(), arguments);
        if (!process_.waitForStarted(30000))
            return std::nullopt;
        // The "listening" line comes first; read it without the event loop, for as long as a
        // loaded machine may take to start the simulator.
        QDeadlineTimer deadline(30000);
        while (count(readyPrefix) == 0 && !deadline.hasExpired()) {
            if (!process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning)
                break;
        }
        return firstLine(readyPrefix);
    }
    std::optional<QString> firstLine(const QString &prefix) const
    {
        collect();
        const auto line = std::find_if(lines_.begin(), lines_.end(),
                                       [&](const QString &l) { return l.startsWith(prefix); });
        return line == lines_.end() ? std::nullopt : std::optional<QString>(*line);
    }
    // Reading what has arrived changes no observable state, so the queries above stay const.
    void collect() const
    {
        partial_ += process_.readAllStandardOutput();
        for (qsizetype nl; (nl = partial_.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(partial_.left(nl)).trimmed();
            partial_.remove(0, nl + 1);
            lines_ << line;
            if (onLine_)
                onLine_(line);
        }
    }

    mutable QProcess process_;
    mutable QByteArray partial_;
    mutable QStringList lines_;
    quint16 port_ = 0;
    std::function<void(const QString &)> onLine_;
};

} // namespace tz58::test
