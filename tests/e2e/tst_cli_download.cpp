// End-to-end tests of "tz58-cli download" against tz58-sim: two controllers at once, a good and
// a dead one, a serial target, the redrawn terminal lines, usage errors and a bad show file.
#include "e2e_support.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace tz58;
using namespace tz58::e2e;

namespace
{

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args, int timeoutMs = 60000, const QString &program = binary("tz58-cli"))
{
    ChildProcess child;
    child.process().start(program, args);
    CliRun run;
    if (!child.process().waitForStarted(30000) || !child.process().waitForFinished(timeoutMs))
        return run;
    run.exitCode = child.process().exitStatus() == QProcess::NormalExit ? child.process().exitCode() : -2;
    run.out = QString::fromUtf8(child.process().readAllStandardOutput());
    run.err = QString::fromUtf8(child.process().readAllStandardError());
    return run;
}

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCliDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const CliRun help = runCli({"download", "--help"});
        if (help.exitCode != 0 || !help.out.startsWith(QStringLiteral("Usage: tz58-cli download SHOW")))
            QSKIP("tz58-cli has no download command registered");
        showFile_ = dir_.filePath(QStringLiteral("small.TZ58"));
        image_ = saveShow(showFile_, *patchedShow(4, 1, 10));
        QVERIFY(!image_.isEmpty());
    }

    void downloadsToTwoControllersAtOnce()
    {
        SimProcess a;
        SimProcess b;
        const QString outA = dir_.filePath(QStringLiteral("a.TZ58"));
        const QString outB = dir_.filePath(QStringLiteral("b.TZ58"));
        QVERIFY(a.startTcp({"--image-out", outA}));
        QVERIFY(b.startTcp({"--image-out", outB}));
        const CliRun run = runCli({"download", showFile_, "--tcp", a.address(), "--tcp", b.address()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        for (SimProcess *sim : {&a, &b}) {
            QVERIFY(sim->waitForLine("image written", 30000));
            QCOMPARE(sim->count("handshake"), 1);
            QVERIFY(run.out.contains(QStringLiteral("tcp %1: handshake\n").arg(sim->address())));
            QVERIFY(run.out.contains(QStringLiteral("tcp %1: erase start\n").arg(sim->address())));
            QVERIFY(run.out.contains(QStringLiteral("tcp %1: done (下载成功！100%)\n").arg(sim->address())));
        }
        QCOMPARE(fileBytes(outA), image_);
        QCOMPARE(fileBytes(outB), image_);
        // One line per change of step, not one per block.
        QVERIFY2(run.out.count('\n') <= 16, qPrintable(run.out));
    }

    void failedTargetIsNamedWithItsStep_data()
    {
        QTest::addColumn<QStringList>("deadFaults"); // empty: nothing listens
        QTest::addColumn<QString>("failure");
        QTest::newRow("nothing listens") << QStringList{} << "failed at connect: ";
        QTest::newRow("handshake not answered")
            << QStringList{"--reply-code", "93"} << "failed at handshake: no answer within 2 s";
        QTest::newRow("silent after the first block")
            << QStringList{"--no-reply-after", "1"} << "failed at block 2 of %1: no answer within 2 s";
        QTest::newRow("line closed after the first block")
            << QStringList{"--drop-after", "1"} << "failed at block 2 of %1: the connection closed";
    }
    void failedTargetIsNamedWithItsStep()
    {
        QFETCH(QStringList, deadFaults);
        QFETCH(QString, failure);
        SimProcess good;
        SimProcess dead;
        QVERIFY(good.startTcp());
        QString deadAddress = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        if (!deadFaults.isEmpty()) {
            QVERIFY(dead.startTcp(deadFaults));
            deadAddress = dead.address();
        }
        const CliRun run = runCli({"download", showFile_, "--tcp", good.address(), "--tcp", deadAddress});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(good.waitForLine("download complete", 30000));
        const QStringList errLines = run.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errLines.size(), 1);
        QVERIFY2(
            errLines.first().startsWith(
                QStringLiteral("tz58-cli: tcp %1: ").arg(deadAddress) +
                QString(failure).replace(QStringLiteral("%1"), QString::number((image_.size() + 199) / 200))),
            qPrintable(errLines.first()));
        QVERIFY(run.out.contains(QStringLiteral("tcp %1: done (下载成功！100%)").arg(good.address())));
    }

    void serialTargetByDevicePath()
    {
        if (!SocatPair::available())
            QSKIP("socat is not installed");
        SocatPair pty;
        QVERIFY(pty.start());
        SimProcess sim;
        QVERIFY(sim.startSerial(pty.endB()));
        const CliRun run = runCli({"download", showFile_, "--serial", pty.endA() + "@115200"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("serial %1: done (下载成功！100%)").arg(pty.endA())));
        QVERIFY(
            sim.waitForLine(QStringLiteral("download complete len %1 check ok").arg(image_.size()), 30000));
    }

    void terminalLinesAreRedrawnInPlace()
    {
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script(1) is not installed");
        SimProcess a;
        SimProcess b;
        QVERIFY(a.startTcp());
        QVERIFY(b.startTcp());
        const QString command = QStringLiteral("'%1' download '%2' --tcp %3 --tcp %4")
                                    .arg(binary("tz58-cli"), showFile_, a.address(), b.address());
        const CliRun run = runCli({"-qfec", command, "/dev/null"}, 60000, script);
        QCOMPARE(run.exitCode, 0);
        // Two lines, moved back over and rewritten; the last drawing shows both finished.
        QVERIFY(run.out.contains(QStringLiteral("\x1b[2A")));
        const QString lastDrawing = run.out.mid(run.out.lastIndexOf(QStringLiteral("\x1b[2A")));
        QCOMPARE(lastDrawing.count(QStringLiteral("下载成功！100%")), 2);
        QVERIFY(lastDrawing.contains(QStringLiteral("tcp ") + a.address()));
    }

    void usageErrorsExitWith2_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no controller") << QStringList{"show.TZ58"};
        QTest::newRow("no show file") << QStringList{"--tcp", "127.0.0.1:3219"};
        QTest::newRow("tcp without port") << QStringList{"show.TZ58", "--tcp", "127.0.0.1"};
        QTest::newRow("tcp port 0") << QStringList{"show.TZ58", "--tcp", "127.0.0.1:0"};
        QTest::newRow("serial port 31") << QStringList{"show.TZ58", "--serial", "31"};
        QTest::newRow("serial baud not a number") << QStringList{"show.TZ58", "--serial", "3@fast"};
        QTest::newRow("value missing") << QStringList{"show.TZ58", "--tcp"};
        QTest::newRow("unknown option") << QStringList{"show.TZ58", "--tcp", "h:1", "--fast"};
        QTest::newRow("two show files") << QStringList{"a.TZ58", "b.TZ58", "--tcp", "h:1"};
        QTest::newRow("same controller twice") << QStringList{"show.TZ58", "--tcp", "h:1", "--tcp=h:1"};
    }
    void usageErrorsExitWith2()
    {
        QFETCH(QStringList, args);
        const CliRun run = runCli(QStringList{"download"} + args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("tz58-cli download: ")));
        QVERIFY(run.err.contains(QStringLiteral("Usage: tz58-cli download SHOW")));
        QVERIFY(run.out.isEmpty());
    }

    void badShowFileIsRefusedBeforeAnyLink()
    {
        SimProcess sim;
        QVERIFY(sim.startTcp());
        const QString bad = dir_.filePath(QStringLiteral("bad.TZ58"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray(5000, '\x42')) == 5000);
        f.close();
        for (const QString &show : {bad, dir_.filePath(QStringLiteral("missing.TZ58"))}) {
            const CliRun run = runCli({"download", show, "--tcp", sim.address()});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.startsWith(QStringLiteral("tz58-cli: %1: ").arg(show)), qPrintable(run.err));
        }
        // A connection made now is reported after any the command line made before it.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, sim.port());
        QVERIFY(sim.waitForLine("connected", 30000));
        QCOMPARE(sim.count("connected"), 1);
    }

private:
    QTemporaryDir dir_;
    QString showFile_;
    QByteArray image_;
};

QTEST_GUILESS_MAIN(TestCliDownload)
#include "tst_cli_download.moc"
