// End-to-end tests of "tz58-cli download" against tz58-sim: two controllers at once, a good and
// a dead one, a serial target, the redrawn terminal lines, a venue of rooms from a room file with
// its report, controllers that send stray and doubled replies, a stop by SIGINT or SIGTERM, one
// controller under two spellings, a report that cannot be written, usage errors and a bad show
// file.
#include "download/download_report.h"
#include "e2e_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace tz58;
using namespace tz58::e2e;

namespace
{

// The result of one finished run. exitCode stays -1 when the process did not start within 30 s or
// did not finish within the timeout, so such a run never matches an expected 0, 1, 2 or 130.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the child ends, then reads all of standard output and standard error in one go. The
// program parameter lets the terminal test run script(1) in place of tz58-cli.
CliRun runCli(const QStringList &args, int timeoutMs = 60000, const QString &program = binary("tz58-cli"))
{
    ChildProcess child;
    child.process().start(program, args);
    CliRun run;
    if (!child.process().waitForStarted(30000) || !child.process().waitForFinished(timeoutMs))
        return run;
    // A run that ended abnormally, for example killed by a signal it did not handle, gets -2,
    // which no test expects.
    run.exitCode = child.process().exitStatus() == QProcess::NormalExit ? child.process().exitCode() : -2;
    run.out = QString::fromUtf8(child.process().readAllStandardOutput());
    run.err = QString::fromUtf8(child.process().readAllStandardError());
    return run;
}

// Listening on port 0 lets the system pick a free port. The server closes when it goes out of
// scope, so the returned port had no listener a moment ago. The "nothing listens" row uses it as
// its dead controller.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// "tz58-cli" running in the background, its standard error read as it comes.
class CliProcess
{
public:
    // The handler is connected before start(), so no standard error output is lost. Each chunk
    // that arrives is appended to err_.
    explicit CliProcess(const QStringList &args)
    {
        QObject::connect(&child_.process(), &QProcess::readyReadStandardError, &child_.process(),
                         [this] { err_ += QString::fromUtf8(child_.process().readAllStandardError()); });
        child_.process().start(binary("tz58-cli"), args);
    }
    QProcess &process() { return child_.process(); }
    // The ready-read signal only fires while an event loop runs, as inside QTRY_ macros. Draining
    // what is left here keeps err_ complete when it is read between those loops or after the
    // process has ended.
    const QString &err()
    {
        err_ += QString::fromUtf8(child_.process().readAllStandardError());
        return err_;
    }

private:
    ChildProcess child_;
    QString err_;
};

// The "block K len L" lines of a simulator: every block it received, in order.
QStringList blockLines(const SimProcess &sim, const QString &prefix = {})
{
    // The prefix goes into the pattern unescaped, so any regex characters in it act as regex. With
    // an empty prefix only lines that begin with "block" are counted.
    return sim.lines().filter(
        QRegularExpression(QStringLiteral("^") + prefix + QStringLiteral("block \\d+ len ")));
}

// The lines of the blocks of `image`, once each and in order, as the simulator logs them.
QStringList expectedBlockLines(const QByteArray &image)
{
    // Blocks are 200 bytes and the last one is shorter. For example, a 450-byte image gives "block
    // 1 len 200", "block 2 len 200" and "block 3 len 50". An empty image gives an empty list.
    QStringList lines;
    for (qsizetype at = 0, block = 1; at < image.size(); at += 200, ++block)
        lines
            << QStringLiteral("block %1 len %2").arg(block).arg(std::min<qsizetype>(200, image.size() - at));
    return lines;
}

// How many connections a simulator has had so far: one made now is reported after every
// connection made before it, so this waits for the probe's line and does not count it.
int connectionsBefore(SimProcess &sim)
{
    // The count is read after the probe starts connecting. The wait ends only when a new
    // "connected" line appears, so the result does not depend on when the simulator logs the
    // probe. A timeout returns -1, which fails every comparison against 0 or 1.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, sim.port());
    const int before = sim.count(QStringLiteral("connected"));
    if (!QTest::qWaitFor([&] { return sim.count(QStringLiteral("connected")) > before; }, 30000))
        return -1;
    // The probe's line is the last one.
    return sim.count(QStringLiteral("connected")) - 1;
}

// A file that cannot be opened yields an empty array, so a missing output file never equals a
// non-empty image.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates an existing file. The result is true only when the file opened and every
// byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The lines on standard error that name a failed controller.
QStringList failureLines(const QString &err)
{
    // Progress lines begin with a timestamp and the summary begins with a count, so only lines
    // with the "tz58-cli: " prefix are kept. Empty pieces from the split are dropped.
    return err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^tz58-cli: ")));
}

// The percentages of the timestamped progress lines of one target, in order.
QList<int> progressPercents(const QString &err, const QString &name)
{
    // The captures are the target name, the percentage, bytes done, total bytes, and an ETA that
    // is one decimal or "?". The name capture is greedy but backtracks, so a name that itself
    // contains ": " still matches. The pattern is built once because it is static.
    static const QRegularExpression line(QStringLiteral(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.+): (\d+)% \((\d+) of (\d+) bytes\), ETA (\d+\.\d|\?) s$)"));
    QList<int> percents;
    for (const QString &l : err.split('\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch() && m.captured(1) == name)
            percents << m.captured(2).toInt();
    }
    return percents;
}

} // namespace

// Each test starts its own simulators. The show files are built once in initTestCase inside dir_,
// whose folder is deleted when the test object is destroyed.
class TestCliDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A download command that lost its usage line is a fault of the command, never a reason
        // to skip the suite.
        const CliRun help = runCli({"download", "--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: tz58-cli download SHOW")), qPrintable(help.out));
        showFile_ = dir_.filePath(QStringLiteral("small.TZ58"));
        // saveShow returns the saved image bytes, and an empty result means nothing usable was
        // written. Later tests compare simulator output against these bytes.
        image_ = saveShow(showFile_, *patchedShow(4, 1, 10));
        QVERIFY(!image_.isEmpty());
        mediumFile_ = dir_.filePath(QStringLiteral("medium.TZ58"));
        mediumImage_ = saveShow(mediumFile_, *patchedShow(8, 4, 40));
        // More than 100 blocks of 200 bytes, that is over 20,000 bytes. This keeps the slow
        // controller in the signal test busy long enough to be stopped half-way.
        QVERIFY2(mediumImage_.size() > 100 * 200, qPrintable(QString::number(mediumImage_.size())));
        // More blocks than the receive buffer (30000 bytes) holds surplus copies of a doubled
        // block reply (10 bytes each), as in the show of 4,281 blocks that failed in the field.
        largeFile_ = dir_.filePath(QStringLiteral("large.TZ58"));
        largeImage_ = saveShow(largeFile_, *patchedShow(20, 15, 100));
        // Over 3,100 blocks means at least 3,100 surplus copies when every reply is doubled. At 10
        // bytes each that is 31,000 bytes, above the 30,000 the comment above names.
        QVERIFY2(largeImage_.size() > 3100 * 200, qPrintable(QString::number(largeImage_.size())));
    }

    // A controller that sends a block reply to nothing during the download, or every reply
    // twice: it still gets every block exactly once and in order, and the download succeeds.
    void misbehavingControllerGetsEveryBlockOnceInOrder_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("large");
        // The stray reply uses the medium show with a reply delay of 2; the doubled replies need
        // the large show described in initTestCase.
        QTest::newRow("a stray block reply after block 5")
            << QStringList{"--stray-reply-after", "5", "--reply-delay", "2"} << false;
        QTest::newRow("every reply doubled") << QStringList{"--duplicate-replies"} << true;
    }
    void misbehavingControllerGetsEveryBlockOnceInOrder()
    {
        QFETCH(QStringList, faults);
        QFETCH(bool, large);
        const QString show = large ? largeFile_ : mediumFile_;
        const QByteArray &image = large ? largeImage_ : mediumImage_;
        SimProcess sim;
        const QString received = dir_.filePath(QStringLiteral("received.TZ58"));
        // The output from an earlier row is removed, so only this run's image can pass the byte
        // comparison.
        QFile::remove(received);
        QVERIFY(sim.startTcp(faults + QStringList{"--image-out", received}));
        // A long timeout allows the large image to be sent with every reply doubled.
        const CliRun run = runCli({"download", show, "--tcp", sim.address()}, 280000);
        // Only the last 2,000 characters of standard error are shown on failure, because the
        // progress output of a large show is long.
        QVERIFY2(run.exitCode == 0, qPrintable(run.err.right(2000)));
        QVERIFY(sim.waitForLine("image written", 30000));
        // Matching the full ordered list shows that no block was skipped, repeated or reordered.
        // Matching the file bytes then proves their content.
        QCOMPARE(blockLines(sim), expectedBlockLines(image));
        QCOMPARE(fileBytes(received), image);
        // Exactly one completion line with the full length, so the image was not finished twice.
        QCOMPARE(sim.count(QStringLiteral("download complete len %1 check ok").arg(image.size())), 1);
        if (faults.contains(QStringLiteral("--stray-reply-after")))
            QCOMPARE(sim.count("stray block reply after block 5"), 1);
    }

    // Ctrl+C (or a SIGTERM) while one controller is done and another is half-way: the downloads
    // stop, and the report and the summary still say where each one stood.
    void stopBySignalKeepsTheReport_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("signalName");
        // Both signals are expected to give the same outcome, an ordinary exit with code 130.
        QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
        QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
    }
    void stopBySignalKeepsTheReport()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, signalName);
        SimProcess fast;
        SimProcess slow;
        QVERIFY(fast.startTcp());
        // The reply delay keeps the second controller mid-download after the first one is done.
        QVERIFY(slow.startTcp({"--reply-delay", "40"}));
        const QString report = dir_.filePath(QStringLiteral("stopped.csv"));
        QFile::remove(report);
        // Run in the background so its standard error can be watched and a signal sent while it
        // works.
        CliProcess cli(
            {"download", mediumFile_, "--tcp", fast.address(), "--tcp", slow.address(), "--report", report});
        const QString fastName = QStringLiteral("tcp ") + fast.address();
        const QString slowName = QStringLiteral("tcp ") + slow.address();
        // The wait lasts until the fast target prints "done" and the slow simulator has logged at
        // least two block lines. That is why the report's stop block can be required to be at
        // least 2.
        QTRY_VERIFY_WITH_TIMEOUT(cli.err().contains(QStringLiteral(" %1: done\n").arg(fastName)) &&
                                     slow.count("block ") >= 2,
                                 60000);
        // Still running proves the slow download had not finished before the signal.
        QCOMPARE(cli.process().state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(cli.process().processId()), signalNumber), 0);
        QVERIFY(cli.process().waitForFinished(30000));
        QCOMPARE(cli.process().exitStatus(), QProcess::NormalExit);
        // A normal exit shows the command handled the signal itself rather than being killed by
        // it.
        QCOMPARE(cli.process().exitCode(), 130);
        const QString err = cli.err();
        // Block count rounded up. For example, 30,100 bytes gives (30100 + 199) / 200 = 151.
        const int blocks = int((mediumImage_.size() + 199) / 200);

        const QStringList lines = QString::fromUtf8(fileBytes(report)).split('\n', Qt::SkipEmptyParts);
        // A header line and one row for each controller, even though the run was stopped.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(1).startsWith(fastName + ',') && lines.at(1).endsWith(QStringLiteral(",succeeded")),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).startsWith(slowName + ','), qPrintable(lines.at(2)));
        const QRegularExpressionMatch stopped =
            QRegularExpression(QStringLiteral(",stopped at block (\\d+) of (\\d+)$")).match(lines.at(2));
        QVERIFY2(stopped.hasMatch(), qPrintable(lines.at(2)));
        const int at = stopped.captured(1).toInt();
        QCOMPARE(stopped.captured(2).toInt(), blocks);
        // The stop lands after the second block and before the last one, so "half-way" holds.
        QVERIFY2(at >= 2 && at < blocks, qPrintable(lines.at(2)));
        QVERIFY2(err.contains(QStringLiteral("tz58-cli: %1: stopped at block %2 of %3\n")
                                  .arg(slowName)
                                  .arg(at)
                                  .arg(blocks)),
                 qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("tz58-cli: stopped by %1\n").arg(signalName)), qPrintable(err));
        QVERIFY2(err.trimmed().split('\n').last().startsWith(QStringLiteral("1 of 2 rooms succeeded in ")),
                 qPrintable(err));
        // Nothing more reached the slow controller: the block in flight at most.
        QCOMPARE(connectionsBefore(slow), 1);
        const qsizetype got = blockLines(slow).size();
        // The block the download stopped at may or may not have reached the simulator. Either at -
        // 1 or at blocks received is accepted.
        QVERIFY2(got == at - 1 || got == at, qPrintable(QString::number(got)));
        QCOMPARE(slow.count("download complete"), 0);
    }

    // localhost and 127.0.0.1 are one controller: it is refused before anything is sent.
    void oneControllerUnderTwoSpellingsIsRefused_data()
    {
        QTest::addColumn<bool>("fromRoomFile");
        QTest::newRow("--tcp twice") << false;
        QTest::newRow("two rooms of a room file") << true;
    }
    void oneControllerUnderTwoSpellingsIsRefused()
    {
        QFETCH(bool, fromRoomFile);
        SimProcess sim;
        QVERIFY(sim.startTcp());
        QStringList args{"download", showFile_};
        QString expected;
        if (fromRoomFile) {
            const QString roomFile = dir_.filePath(QStringLiteral("two-spellings.csv"));
            // Two rooms with the same port, one spelled localhost and the other 127.0.0.1.
            QVERIFY(writeBytes(
                roomFile,
                QStringLiteral("name,link\nA,localhost:%1\nB,127.0.0.1:%1\n").arg(sim.port()).toUtf8()));
            args << "--targets" << roomFile;
            // The message names both entries and the one address they resolve to.
            expected = QStringLiteral("tz58-cli download: A (localhost:%1) and B (127.0.0.1:%1) are the same "
                                      "controller (127.0.0.1:%1); give it once\n")
                           .arg(sim.port());
        } else {
            args << "--tcp" << QStringLiteral("localhost:%1").arg(sim.port()) << "--tcp" << sim.address();
            expected = QStringLiteral("tz58-cli download: tcp localhost:%1 and tcp 127.0.0.1:%1 are the same "
                                      "controller (127.0.0.1:%1); give it once\n")
                           .arg(sim.port());
        }
        const CliRun run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        // Only the start of standard error is compared.
        QVERIFY2(run.err.startsWith(expected), qPrintable(run.err));
        // No connection at all proves the refusal came before any controller was contacted.
        QCOMPARE(connectionsBefore(sim), 0);
    }

    // The report is checked before any controller is reached.
    void reportThatCannotBeWrittenTouchesNoController()
    {
        SimProcess sim;
        QVERIFY(sim.startTcp());
        // The folder does not exist, so the report cannot be created.
        const QString report = dir_.filePath(QStringLiteral("no-such-folder/report.csv"));
        const CliRun run = runCli({"download", showFile_, "--tcp", sim.address(), "--report", report});
        // Exit code 1, not the usage code 2, for a report path that is well formed but unwritable.
        QCOMPARE(run.exitCode, 1);
        // The cause in parentheses is left unchecked.
        QVERIFY2(
            run.err.startsWith(QStringLiteral("tz58-cli: %1: the report cannot be written (").arg(report)),
            qPrintable(run.err));
        QCOMPARE(connectionsBefore(sim), 0);
        QVERIFY(!QFileInfo::exists(report));
    }

    // A serial line that cannot be opened is named with its cause, as the desktop tool names it.
    void serialOpenFailureIsNamedWithItsCause()
    {
        // A path inside the temporary folder that was never created.
        const QString device = dir_.filePath(QStringLiteral("ttyGONE"));
        const CliRun run = runCli({"download", showFile_, "--serial", device});
        QCOMPARE(run.exitCode, 1);
        // Exactly one failure line, naming the step and the cause.
        QCOMPARE(
            failureLines(run.err),
            QStringList{
                QStringLiteral("tz58-cli: serial %1: failed at connect: no such device %1").arg(device)});
    }

    // Each simulator writes the image it received to its own file, so both files can be compared
    // byte for byte with the saved show.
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
        // With standard output a pipe rather than a terminal, nothing is written there; all
        // progress goes to standard error.
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        QVERIFY2(failureLines(run.err).isEmpty(), qPrintable(run.err));
        for (SimProcess *sim : {&a, &b}) {
            QVERIFY(sim->waitForLine("image written", 30000));
            // One handshake per controller: no retries and no extra sessions.
            QCOMPARE(sim->count("handshake"), 1);
            const QString name = QStringLiteral("tcp ") + sim->address();
            QVERIFY(run.err.contains(QStringLiteral(" %1: handshake\n").arg(name)));
            QVERIFY(run.err.contains(QStringLiteral(" %1: erase start\n").arg(name)));
            QVERIFY(run.err.contains(QStringLiteral(" %1: done\n").arg(name)));
            // One line each time the image passes another tenth, not one per block.
            const QList<int> percents = progressPercents(run.err, name);
            QVERIFY2(!percents.isEmpty(), qPrintable(run.err));
            // Each line must fall in a higher tenth than the one before. For example, 3, 14, 27
            // passes, but 12 then 18 fails because both are in tenth 1.
            for (qsizetype i = 1; i < percents.size(); ++i)
                QVERIFY2(percents[i] / 10 > percents[i - 1] / 10, qPrintable(run.err));
            QCOMPARE(percents.last(), 100);
        }
        // The summary is the last non-empty line and gives the time with one decimal.
        QVERIFY2(run.err.trimmed().split('\n').last().contains(
                     QRegularExpression(QStringLiteral("^2 of 2 rooms succeeded in \\d+\\.\\d s$"))),
                 qPrintable(run.err));
        QCOMPARE(fileBytes(outA), image_);
        QCOMPARE(fileBytes(outB), image_);
    }

    void failedTargetIsNamedWithItsStep_data()
    {
        QTest::addColumn<QStringList>("deadFaults"); // empty: nothing listens
        QTest::addColumn<QString>("failure");
        QTest::newRow("nothing listens") << QStringList{} << "failed at connect: ";
        // Only the expected handshake failure follows from this reply code; what the code means is
        // not shown here.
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
        // By default the dead target is a port with nothing listening.
        QString deadAddress = QStringLiteral("127.0.0.1:%1").arg(closedPort());
        if (!deadFaults.isEmpty()) {
            QVERIFY(dead.startTcp(deadFaults));
            deadAddress = dead.address();
        }
        const CliRun run = runCli({"download", showFile_, "--tcp", good.address(), "--tcp", deadAddress});
        // One failed target is enough for exit code 1, even though the other succeeded.
        QCOMPARE(run.exitCode, 1);
        // The good controller still completes its download alongside the failed one.
        QVERIFY(good.waitForLine("download complete", 30000));
        const QStringList errLines = failureLines(run.err);
        QCOMPARE(errLines.size(), 1);
        // replace leaves rows without %1 unchanged, so one expression serves every row. The text
        // is only required to start the line, so what follows the cause is not checked.
        QVERIFY2(
            errLines.first().startsWith(
                QStringLiteral("tz58-cli: tcp %1: ").arg(deadAddress) +
                QString(failure).replace(QStringLiteral("%1"), QString::number((image_.size() + 199) / 200))),
            qPrintable(errLines.first()));
        QVERIFY(run.err.contains(QStringLiteral("tcp %1: done\n").arg(good.address())));
        QVERIFY2(run.err.contains(QStringLiteral("\n1 of 2 rooms succeeded in ")), qPrintable(run.err));
    }

    void serialTargetByDevicePath()
    {
        TZ58_NEED_SOCAT();
        SocatPair pty;
        QVERIFY(pty.start());
        SimProcess sim;
        QVERIFY(sim.startSerial(pty.endB()));
        // The "@115200" suffix selects the line speed. Both the done line and the simulator's end
        // of the pseudo-terminal pair use the bare device path.
        const CliRun run = runCli({"download", showFile_, "--serial", pty.endA() + "@115200"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("serial %1: done\n").arg(pty.endA())));
        QVERIFY(
            sim.waitForLine(QStringLiteral("download complete len %1 check ok").arg(image_.size()), 30000));
    }

    void terminalLinesAreRedrawnInPlace()
    {
        // script(1) gives the command a pseudo-terminal, which is what makes it draw redrawable
        // lines. Without it the test is skipped.
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script(1) is not installed");
        SimProcess a;
        SimProcess b;
        QVERIFY(a.startTcp());
        QVERIFY(b.startTcp());
        // The binary and the show path are quoted because script hands the command to a shell.
        const QString command = QStringLiteral("'%1' download '%2' --tcp %3 --tcp %4")
                                    .arg(binary("tz58-cli"), showFile_, a.address(), b.address());
        // -q, -f, -e and -c run the command quietly, flush output, return its exit code and take
        // it as a string. The typescript goes to /dev/null; the terminal output is read from
        // script's standard output.
        const CliRun run = runCli({"-qfec", command, "/dev/null"}, 60000, script);
        QCOMPARE(run.exitCode, 0);
        // Two lines, moved back over and rewritten; the last drawing shows both finished.
        QVERIFY(run.out.contains(QStringLiteral("\x1b[2A")));
        const QString lastDrawing = run.out.mid(run.out.lastIndexOf(QStringLiteral("\x1b[2A")));
        // The pseudo-terminal turns each newline into CR LF, so both finished lines end in "
        // done\r\n".
        QCOMPARE(lastDrawing.count(QStringLiteral("  done\r\n")), 2);
        QVERIFY(lastDrawing.contains(QStringLiteral("tcp ") + a.address()));
    }

    void venueFromRoomFileWithReport_data()
    {
        QTest::addColumn<QString>("reportName");
        QTest::newRow("csv report") << "report.csv";
        QTest::newRow("json report") << "report.json";
    }
    void venueFromRoomFileWithReport()
    {
        QFETCH(QString, reportName);
        SimProcess rooms;
        // One simulator serves both rooms; their ports must be consecutive.
        const QList<quint16> ports = rooms.startRooms(2);
        QCOMPARE(ports.size(), 2);
        QCOMPARE(ports.at(1), quint16(ports.at(0) + 1));
        SimProcess silent;
        // This controller stops answering after block 1, so its room fails at block 2.
        QVERIFY(silent.startTcp({"--no-reply-after", "1"}));
        const QString roomFile = dir_.filePath(QStringLiteral("rooms.csv"));
        // The file has a byte order mark, CR LF line ends, a non-ASCII name, a quoted name with a
        // comma and doubled quotes, and a blank line. All three rooms must still be read.
        QVERIFY(writeBytes(roomFile, QStringLiteral("\xfeffname,link\r\n"
                                                    "大厅,127.0.0.1:%1\r\n"
                                                    "\"Room 2, \"\"east\"\"\",127.0.0.1:%2\r\n"
                                                    "\r\n"
                                                    "Silent,%3\r\n")
                                         .arg(ports.at(0))
                                         .arg(ports.at(1))
                                         .arg(silent.address())
                                         .toUtf8()));
        const QString report = dir_.filePath(reportName);
        const CliRun run = runCli({"download", showFile_, "--targets", roomFile, "--report", report});
        // Exit code 1 because one of the three rooms failed.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        QCOMPARE(failureLines(run.err),
                 QStringList{QStringLiteral("tz58-cli: Silent: failed at block 2 of %1: no "
                                            "answer within 2 s")
                                 .arg((image_.size() + 199) / 200)});
        QVERIFY2(run.err.contains(QStringLiteral(" 大厅: done\n")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral(" Room 2, \"east\": done\n")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("\n2 of 3 rooms succeeded in ")), qPrintable(run.err));
        // Lines from a multi-room simulator carry a "room N: " prefix.
        for (int room = 1; room <= 2; ++room)
            QVERIFY(rooms.waitForLine(
                QStringLiteral("room %1: download complete len %2 check ok").arg(room).arg(image_.size()),
                30000));

        // room, link, time, show file, image length, checksum, result
        const QString checksum = QStringLiteral("%1").arg(imageCrc32(image_), 8, 16, QLatin1Char('0'));
        const QList<QStringList> expected{
            {QStringLiteral("大厅"), QStringLiteral("127.0.0.1:%1").arg(ports.at(0)), "small.TZ58",
             QString::number(image_.size()), checksum, "succeeded"},
            {QStringLiteral("Room 2, \"east\""), QStringLiteral("127.0.0.1:%1").arg(ports.at(1)),
             "small.TZ58", QString::number(image_.size()), checksum, "succeeded"},
            {"Silent", silent.address(), "small.TZ58", QString::number(image_.size()), checksum,
             QStringLiteral("failed at block 2 of %1: no answer within 2 s")
                 .arg((image_.size() + 199) / 200)},
        };
        QList<QStringList> rows;
        QStringList times;
        if (reportName.endsWith(QLatin1String(".csv"))) {
            const QStringList lines = QString::fromUtf8(fileBytes(report)).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.value(0), QStringLiteral("room,link,time,show file,image length,checksum,result"));
            // A header line and three room rows; the blank line of the room file gives no row.
            QCOMPARE(lines.size(), 4);
            // The first 19 characters are the quoted, quote-doubled name and its comma, so the CSV
            // quoting is checked exactly.
            QCOMPARE(lines.at(2).left(19), QStringLiteral("\"Room 2, \"\"east\"\"\","));
            for (const QString &line : lines.mid(1)) {
                // The quoted name is the only field with a comma.
                QString rest = line;
                QString name;
                if (rest.startsWith('"')) {
                    // The name runs to the first quote followed by a comma. Doubled quotes inside
                    // it are halved, and the rest starts after that pair.
                    const qsizetype end = rest.indexOf(QStringLiteral("\","));
                    name = rest.mid(1, end - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                    rest = rest.mid(end + 2);
                } else {
                    name = rest.section(',', 0, 0);
                    rest = rest.section(',', 1);
                }
                // After the name come six fields: link, time, show file, length, checksum and
                // result. The time varies, so it is set aside and checked only for format.
                const QStringList f = rest.split(',');
                QCOMPARE(f.size(), 6);
                times << f.at(1);
                rows << QStringList{name, f.at(0), f.at(2), f.at(3), f.at(4), f.at(5)};
            }
        } else {
            // A missing "rooms" key gives an empty array, so the row comparison then fails.
            const QJsonArray array =
                QJsonDocument::fromJson(fileBytes(report)).object().value("rooms").toArray();
            for (const auto &v : array) {
                const QJsonObject o = v.toObject();
                times << o.value("time").toString();
                rows << QStringList{
                    o.value("room").toString(),     o.value("link").toString(),
                    o.value("showFile").toString(), QString::number(o.value("imageLength").toInteger()),
                    o.value("checksum").toString(), o.value("result").toString()};
                // The boolean "succeeded" must agree with the result text.
                QCOMPARE(o.value("succeeded").toBool(), o.value("result").toString() == "succeeded");
            }
        }
        QCOMPARE(rows, expected);
        // Every time must parse as ISO 8601.
        for (const QString &time : times)
            QVERIFY2(QDateTime::fromString(time, Qt::ISODate).isValid(), qPrintable(time));
    }

    void badRoomFileIsAUsageError_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("bad link") << QByteArray("name,link\nA,127.0.0.1:1\nB,host:99999\n")
                                  << "line 3: the link \"host:99999\"";
        QTest::newRow("open quote") << QByteArray("A,h:1\n\"B,h:2\n")
                                    << "line 2: a quoted field is not closed";
        // A header with no rooms after it is refused.
        QTest::newRow("no rooms") << QByteArray("name,link\n") << "no rooms in the file";
    }
    void badRoomFileIsAUsageError()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QString roomFile = dir_.filePath(QStringLiteral("bad-rooms.csv"));
        QVERIFY(writeBytes(roomFile, content));
        const CliRun run = runCli({"download", showFile_, "--targets", roomFile});
        // Every room file problem is a usage error. The message names the file and the problem,
        // and its start is compared.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("tz58-cli download: %1: %2").arg(roomFile, problem)),
                 qPrintable(run.err));
    }

    void usageErrorsExitWith2_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no controller") << QStringList{"show.TZ58"};
        QTest::newRow("no show file") << QStringList{"--tcp", "127.0.0.1:3219"};
        QTest::newRow("tcp without host") << QStringList{"show.TZ58", "--tcp", ":3219"};
        QTest::newRow("tcp port 0") << QStringList{"show.TZ58", "--tcp", "127.0.0.1:0"};
        QTest::newRow("serial port 31") << QStringList{"show.TZ58", "--serial", "31"};
        QTest::newRow("serial baud not a number") << QStringList{"show.TZ58", "--serial", "3@fast"};
        QTest::newRow("value missing") << QStringList{"show.TZ58", "--tcp"};
        QTest::newRow("unknown option") << QStringList{"show.TZ58", "--tcp", "h:1", "--fast"};
        QTest::newRow("two show files") << QStringList{"a.TZ58", "b.TZ58", "--tcp", "h:1"};
        // Both option forms, "--tcp h:1" and "--tcp=h:1", are accepted and compared as one
        // controller.
        QTest::newRow("same controller twice") << QStringList{"show.TZ58", "--tcp", "h:1", "--tcp=h:1"};
        // "h" with no port counts as h:3219, so the two entries are the same controller.
        QTest::newRow("same controller by its default port")
            << QStringList{"show.TZ58", "--tcp", "h", "--tcp=h:3219"};
        QTest::newRow("report neither csv nor json")
            << QStringList{"show.TZ58", "--tcp", "h", "--report", "r.txt"};
        // A missing room file is a usage error with code 2, while a missing show file gives code 1
        // in the test below.
        QTest::newRow("targets file missing")
            << QStringList{"show.TZ58", "--targets", "/nonexistent/rooms.csv"};
    }
    // Each row must exit with 2, print the command prefix and the usage text on standard error,
    // and print nothing on standard output.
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
        // 5,000 identical bytes, which the command must refuse as a show file.
        QVERIFY(f.write(QByteArray(5000, '\x42')) == 5000);
        f.close();
        // An unreadable show file and an absent one are both refused with code 1 and a message
        // that starts with the file's name.
        for (const QString &show : {bad, dir_.filePath(QStringLiteral("missing.TZ58"))}) {
            const CliRun run = runCli({"download", show, "--tcp", sim.address()});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.startsWith(QStringLiteral("tz58-cli: %1: ").arg(show)), qPrintable(run.err));
        }
        // A connection made now is reported after any the command line made before it.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, sim.port());
        QVERIFY(sim.waitForLine("connected", 30000));
        // The probe's connection is the only one, so neither run contacted the controller.
        QCOMPARE(sim.count("connected"), 1);
    }

private:
    // The folder is deleted with the test object, together with every show, report and room file
    // written into it.
    QTemporaryDir dir_;
    QString showFile_;
    QByteArray image_;
    QString mediumFile_;
    QByteArray mediumImage_;
    QString largeFile_;
    QByteArray largeImage_;
};

// Runs without a GUI. The core application's event loop still delivers QProcess signals and drives
// the QTRY_ waits.
QTEST_GUILESS_MAIN(TestCliDownload)
#include "tst_cli_download.moc"
