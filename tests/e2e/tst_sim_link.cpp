// End-to-end tests of the real link and download against tz58-sim over TCP and over a socat
// pseudo-terminal pair, on the steady clock: connect, no controller, the download of the empty
// show and of a larger one, stale commands, a connect during a download, a false frame header,
// and every fault the simulator injects.
#include "app/tool_texts.h"
#include "common/clock.h"
#include "common/scheduler.h"
#include "download/show_download.h"
#include "e2e_support.h"
#include "link/link.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <algorithm>

using namespace tz58;
using namespace tz58::e2e;
using Step = ShowDownload::Step;

namespace
{

const QString Model = QStringLiteral("TZ-58S A10");

// A link with its scheduler and download, as the desktop tool wires them. Serial port 7 is the
// pty end given.
class LinkRig
{
public:
    explicit LinkRig(const QString &serialDevice = {})
    {
        if (!serialDevice.isEmpty())
            QFile::link(serialDevice, QDir(ports_.path()).filePath(QStringLiteral("COM7")));
        link_ = std::make_unique<Link>(clock, SerialPortDirectory(ports_.path()));
        download = std::make_unique<ShowDownload>(link_->protocol(), clock);
        scheduler.setLinkCycle([this] { link_->Fun_LinkCycle(); });
        scheduler.start();
        QObject::connect(
            download.get(), &ShowDownload::statusChanged,
            [this](const ShowDownload::Status &status) { statuses << downloadStatusText(status); });
        QObject::connect(download.get(), &ShowDownload::failed, [this](const ShowDownload::Failure &f) {
            failures << f;
            failedAtMs = clock.nowMs();
        });
        // The moment the command that went unanswered was queued: every step change and every
        // acknowledged block queues the next command.
        QObject::connect(download.get(), &ShowDownload::stepChanged, [this](Step) { noteQueued(); });
        QObject::connect(download.get(), &ShowDownload::progressChanged, [this] { noteQueued(); });
    }

    LinkManager &manager() { return link_->manager(); }

    void connectTcp(quint16 port)
    {
        manager().setWifiEndpoint(QStringLiteral("127.0.0.1"), QString::number(port));
        manager().startWifiConnect();
    }
    void connectSerial() { manager().startSerialConnect(QStringLiteral("7"), QStringLiteral("115200")); }
    bool waitConnectFinished()
    {
        return QTest::qWaitFor([&] { return !manager().connectInProgress(); }, 30000);
    }
    bool runDownload(const ShowData &show, int timeoutMs)
    {
        if (!download->start(show, coder))
            return false;
        return QTest::qWaitFor([&] { return !download->isRunning(); }, timeoutMs);
    }

    // Declared in the order they depend on each other: the download uses the link's protocol,
    // the scheduler runs the link's cycle.
    SteadyClock clock;
    QTemporaryDir ports_;
    std::unique_ptr<Link> link_;
    DeviceImage coder;
    std::unique_ptr<ShowDownload> download;
    Scheduler scheduler{clock};
    QStringList statuses;
    QList<ShowDownload::Failure> failures;
    qint64 queuedAtMs = -1;
    qint64 failedAtMs = -1;

private:
    void noteQueued()
    {
        if (download->isRunning())
            queuedAtMs = clock.nowMs();
    }
};

// A simulator on one line, with a LinkRig to reach it: on TCP, or on a socat pair whose other
// end is serial port 7.
struct SimOnLine {
    explicit SimOnLine(bool onSerial) : serial(onSerial) {}
    // Starts socat for a serial line, then the simulator with `options`; false when either fails.
    bool start(const QStringList &options = {})
    {
        if (serial && !pty.start())
            return false;
        if (!(serial ? sim.startSerial(pty.endB(), options) : sim.startTcp(options)))
            return false;
        rig = std::make_unique<LinkRig>(serial ? pty.endA() : QString());
        return true;
    }
    void connect() const { serial ? rig->connectSerial() : rig->connectTcp(sim.port()); }

    bool serial;
    SocatPair pty;
    SimProcess sim;
    std::unique_ptr<LinkRig> rig;
};

// The rows of a test that runs over TCP and over a serial line.
void onBothLines()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("tcp") << false;
    QTest::newRow("serial") << true;
}

// The simulator's lines that tell what the controller got, without those about its lines.
QStringList commandEvents(const QStringList &lines)
{
    QStringList events;
    for (const QString &line : lines)
        if (!line.startsWith(QLatin1String("listening ")) && !line.startsWith(QLatin1String("connected ")) &&
            !line.startsWith(QLatin1String("disconnected ")))
            events << line;
    return events;
}

// A command the simulator does not know: it only prints "command 7F len 1". Once that line is
// there, every frame sent before it has arrived too.
const QString Marker = QStringLiteral("7F");
const QString MarkerEvent = QStringLiteral("command 7F len 1");

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

class TestSimLink : public QObject
{
    Q_OBJECT
private slots:
    void connects_data() { onBothLines(); }
    void connects()
    {
        QFETCH(bool, serial);
        if (serial)
            TZ58_NEED_SOCAT();
        SimOnLine line(serial);
        QVERIFY(line.start());
        SimProcess &sim = line.sim;
        LinkRig &rig = *line.rig;
        QSignalSpy unlocked(&rig.manager(), &LinkManager::menusUnlocked);
        line.connect();
        QCOMPARE(linkCaptionText(rig.manager().caption()), "[未连接]" + Model);

        QTRY_VERIFY_WITH_TIMEOUT(rig.manager().isConnected(), 30000);
        QVERIFY(rig.waitConnectFinished());
        QCOMPARE(unlocked.size(), 1);
        if (serial) {
            QCOMPARE(connectLogText(rig.manager().serialLog()),
                     QStringLiteral("正在连接串口 7\r\n连接成功！"));
            QCOMPARE(linkCaptionText(rig.manager().caption()), "[已连接-串口]" + Model);
        } else {
            QCOMPARE(connectLogText(rig.manager().wifiLog()), QStringLiteral("正在连接设备 \r\n连接成功！"));
            QCOMPARE(linkCaptionText(rig.manager().caption()), "[已连接-Wifi]" + Model);
            QVERIFY(sim.waitForLine("connected 127.0.0.1:", 30000));
        }
        QCOMPARE(sim.count("handshake"), 1);
        // SIGTERM ends the simulator cleanly.
        QVERIFY(sim.stop());
        QVERIFY(sim.lines().contains(QStringLiteral("stopping on signal 15")));
    }

    void withoutControllerStaysUnconnected_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp: nothing listens") << false;
        QTest::newRow("serial: nothing on the line") << true;
    }
    void withoutControllerStaysUnconnected()
    {
        QFETCH(bool, serial);
        if (serial)
            TZ58_NEED_SOCAT();
        SocatPair pty;
        if (serial)
            QVERIFY(pty.start());
        LinkRig rig(serial ? pty.endA() : QString());
        QSignalSpy unlocked(&rig.manager(), &LinkManager::menusUnlocked);
        serial ? rig.connectSerial() : rig.connectTcp(closedPort());
        // The connect has given up; nothing of it is left to unlock the menus later.
        QVERIFY(rig.waitConnectFinished());
        QCOMPARE(unlocked.size(), 0);
        QCOMPARE(linkCaptionText(rig.manager().caption()), "[未连接]" + Model);
        QCOMPARE(serial ? connectLogText(rig.manager().serialLog()) : connectLogText(rig.manager().wifiLog()),
                 serial ? QStringLiteral("正在连接串口 7\r\n") : QStringLiteral("正在连接设备 \r\n"));
    }

    void downloadsTheEmptyShow_data() { onBothLines(); }
    void downloadsTheEmptyShow()
    {
        QFETCH(bool, serial);
        if (serial)
            TZ58_NEED_SOCAT();
        SimOnLine line(serial);
        QVERIFY(line.start());
        SimProcess &sim = line.sim;
        LinkRig &rig = *line.rig;
        line.connect();
        QVERIFY(rig.waitConnectFinished());
        QVERIFY(rig.manager().isConnected());

        const auto show = std::make_unique<ShowData>();
        QVERIFY(rig.runDownload(*show, 60000));
        QVERIFY(rig.failures.isEmpty());
        QCOMPARE(rig.download->step(), Step::Succeeded);
        QCOMPARE(rig.statuses.size(), 2 + 18 + 2);
        QCOMPARE(rig.statuses.at(2), QStringLiteral("下载 6%"));
        QCOMPARE(rig.statuses.at(18), QStringLiteral("下载 100%"));
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载成功！100%"));

        QVERIFY(sim.waitForLine("download complete", 30000));
        QCOMPARE(sim.count("erase start"), 1);
        QCOMPARE(sim.count("erase check"), 1);
        QCOMPARE(sim.count("block "), 18);
        QVERIFY(sim.lines().contains(QStringLiteral("block 17 len 200")));
        QVERIFY(sim.lines().contains(QStringLiteral("block 18 len 1")));
        QVERIFY(sim.lines().contains(
            QStringLiteral("download complete len 3401 check ok fixtures 0 programs 0 steps 0")));
    }

    // Over the serial line, where every block waits for the poll of the next link cycle.
    void largerShowArrivesByteIdentical()
    {
        TZ58_NEED_SOCAT();
        QTemporaryDir out;
        const QString imageFile = out.filePath(QStringLiteral("received.TZ58"));
        SimOnLine line(true);
        QVERIFY(line.start({"--image-out", imageFile}));
        SimProcess &sim = line.sim;
        LinkRig &rig = *line.rig;
        line.connect();
        QVERIFY(rig.waitConnectFinished());

        const auto show = patchedShow(12, 1, 75);
        const QByteArray expected = rig.coder.Fun_BuildImage(*show).image;
        QVERIFY2(expected.size() > 20000 && expected.size() < 60000,
                 qPrintable(QString::number(expected.size())));
        QVERIFY(rig.runDownload(*show, 60000));
        QCOMPARE(rig.download->step(), Step::Succeeded);
        QVERIFY(sim.waitForLine("image written", 30000));
        QVERIFY(sim.lines().contains(
            QStringLiteral("download complete len %1 check ok fixtures 12 programs 1 steps 75")
                .arg(expected.size())));
        QFile file(imageFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    // Commands queued while no link was chosen (a restart, or a download that failed for want
    // of a link) are never sent: the first frame the controller gets is the handshake.
    void staleCommandsNeverReachTheController_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("download"); // otherwise a restart
        QTest::newRow("tcp: restart first") << false << false;
        QTest::newRow("serial: restart first") << true << false;
        QTest::newRow("tcp: download first") << false << true;
        QTest::newRow("serial: download first") << true << true;
    }
    void staleCommandsNeverReachTheController()
    {
        QFETCH(bool, serial);
        QFETCH(bool, download);
        if (serial)
            TZ58_NEED_SOCAT();
        SimOnLine line(serial);
        QVERIFY(line.start());
        SimProcess &sim = line.sim;
        LinkRig &rig = *line.rig;
        if (download) {
            const auto show = std::make_unique<ShowData>();
            QVERIFY(rig.download->start(*show, rig.coder));
            QTRY_COMPARE_WITH_TIMEOUT(rig.failures.size(), 1, 30000);
            QCOMPARE(rig.failures.first().step, Step::EraseStart);
        } else {
            QSignalSpy restarted(&rig.manager(), &LinkManager::restartFinished);
            rig.manager().Fun_RestartDevice();
            QTRY_COMPARE_WITH_TIMEOUT(restarted.size(), 1, 30000);
        }

        line.connect();
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager().isConnected(), 30000);
        QVERIFY(rig.waitConnectFinished());
        QVERIFY(rig.link_->protocol().Fun_QueueCommand(Marker));
        QVERIFY(sim.waitForLine(MarkerEvent, 5000));
        QCOMPARE(commandEvents(sim.lines()), (QStringList{QStringLiteral("handshake"), MarkerEvent}));
    }

    // A connect to another controller while a download runs ends the download with its message;
    // none of its blocks goes to the new controller.
    void connectDuringADownloadEndsIt()
    {
        TZ58_NEED_SOCAT();
        SocatPair pty;
        QVERIFY(pty.start());
        // A controller that answers only the first block keeps the download in its blocks (for
        // the two seconds it waits for the next reply): a reply-paced download of the empty show
        // is otherwise over within a few milliseconds, before the connect could catch it.
        SimProcess wifiSim;
        QVERIFY(wifiSim.startTcp({"--no-reply-after", "1"}));
        SimProcess serialSim;
        QVERIFY(serialSim.startSerial(pty.endB()));
        LinkRig rig(pty.endA());
        rig.connectTcp(wifiSim.port());
        QVERIFY(rig.waitConnectFinished());
        QVERIFY(rig.manager().isConnected());

        const auto show = std::make_unique<ShowData>();
        QSignalSpy progress(rig.download.get(), &ShowDownload::progressChanged);
        QVERIFY(rig.download->start(*show, rig.coder));
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 30000); // the first block is in
        rig.connectSerial();
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, Step::WriteBlocks);
        QCOMPARE(rig.failures.first().cause, ShowDownload::Cause::LinkReset);
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
        QVERIFY(!rig.download->isRunning());

        QTRY_VERIFY_WITH_TIMEOUT(rig.manager().isConnected(), 30000);
        QVERIFY(rig.waitConnectFinished());
        QCOMPARE(linkCaptionText(rig.manager().caption()), "[已连接-串口]" + Model);
        QVERIFY(rig.link_->protocol().Fun_QueueCommand(Marker));
        QVERIFY(serialSim.waitForLine(MarkerEvent, 5000));
        QCOMPARE(commandEvents(serialSim.lines()), (QStringList{QStringLiteral("handshake"), MarkerEvent}));
        QCOMPARE(rig.download->step(), Step::Failed);
        QCOMPARE(wifiSim.count("download complete"), 0);
        QCOMPARE(serialSim.count("download complete"), 0);
    }

    // A controller that puts a false header (announcing 0x7000 bytes) behind each handshake
    // reply: the next connect, over either link, still succeeds, and the header is dropped once
    // the line has been silent for a second.
    void falseHeaderDoesNotBlockLaterReplies_data()
    {
        QTest::addColumn<bool>("firstSerial");
        QTest::addColumn<bool>("secondSerial");
        QTest::newRow("tcp, then tcp") << false << false;
        QTest::newRow("tcp, then serial") << false << true;
        QTest::newRow("serial, then serial") << true << true;
        QTest::newRow("serial, then tcp") << true << false;
    }
    void falseHeaderDoesNotBlockLaterReplies()
    {
        QFETCH(bool, firstSerial);
        QFETCH(bool, secondSerial);
        TZ58_NEED_SOCAT();
        SocatPair pty;
        QVERIFY(pty.start());
        SimProcess sim;
        QVERIFY(sim.startTcp({"--serial", pty.endB(), "--false-header"}));
        QVERIFY(sim.waitForLine("listening serial", 5000));
        LinkRig rig(pty.endA());
        const auto connect = [&](bool serial) {
            serial ? rig.connectSerial() : rig.connectTcp(sim.port());
            return QTest::qWaitFor([&] { return rig.manager().isConnected(); }, 10000) &&
                   rig.waitConnectFinished();
        };
        QVERIFY(connect(firstSerial));
        QVERIFY(connect(secondSerial));
        QCOMPARE(secondSerial ? connectLogText(rig.manager().serialLog())
                              : connectLogText(rig.manager().wifiLog()),
                 (secondSerial ? QStringLiteral("正在连接串口 7\r\n") : QStringLiteral("正在连接设备 \r\n")) +
                     QStringLiteral("连接成功！"));
        QVERIFY(sim.count("false header after the handshake reply") >= 2);
        QTRY_VERIFY_WITH_TIMEOUT(rig.link_->protocol().ReceiveBuffer().isEmpty(), 30000);
    }

    // A received image that the file-size limit (ulimit -f) cuts short is reported, and the
    // simulator carries on instead of being ended by SIGXFSZ.
    void imageWritePastTheFileSizeLimitIsReported()
    {
        QTemporaryDir out;
        const QString imageFile = out.filePath(QStringLiteral("received.TZ58"));
        SimProcess sim;
        sim.setChildProcessModifier(fileSizeLimit(1024));
        QVERIFY(sim.startTcp({"--image-out", imageFile}));
        LinkRig rig;
        rig.connectTcp(sim.port());
        QVERIFY(rig.waitConnectFinished());
        const auto show = std::make_unique<ShowData>();
        QVERIFY(rig.runDownload(*show, 10000));
        QCOMPARE(rig.download->step(), Step::Succeeded);
        QVERIFY(sim.waitForLine("image write failed " + imageFile, 3000));
        QVERIFY(!QFileInfo::exists(imageFile));
        QVERIFY(sim.stop());
    }

    // Every fault mode against a simulator of its own, all side by side (as the command line
    // downloads to many controllers at once), so that the waits for the time limits overlap.
    void faultsEndAsSpecified()
    {
        struct Case {
            const char *name;
            QStringList faults;
            bool succeeds;
            Step failStep;
            int failBlock;
            QString statusBefore;
            // NoAnswer fails on the first tick after the wait's limit; a closed line at once.
            ShowDownload::Cause cause = ShowDownload::Cause::NoAnswer;
        };
        const QList<Case> cases{
            {"no reply after 1 block", {"--no-reply-after", "1"}, false, Step::WriteBlocks, 2, "下载 6%"},
            {"line dropped after 2 blocks",
             {"--drop-after", "2"},
             false,
             Step::WriteBlocks,
             3,
             "下载 12%",
             ShowDownload::Cause::ConnectionClosed},
            {"every reply with code 93", {"--reply-code", "93"}, false, Step::EraseStart, 0, "正在擦除..."},
            {"every reply with code 90", {"--reply-code", "90"}, true, Step::Idle, 0, {}},
            {"garbage before replies", {"--garbage", "40"}, true, Step::Idle, 0, {}},
            {"replies in two pieces", {"--split"}, true, Step::Idle, 0, {}},
            {"slow replies", {"--reply-delay", "150"}, true, Step::Idle, 0, {}},
            {"all line faults at once",
             {"--garbage", "7", "--split", "--reply-delay", "20"},
             true,
             Step::Idle,
             0,
             {}},
        };
        std::vector<std::unique_ptr<SimProcess>> sims;
        std::vector<std::unique_ptr<LinkRig>> rigs;
        for (const Case &c : cases) {
            sims.push_back(std::make_unique<SimProcess>());
            QVERIFY2(sims.back()->startTcp(c.faults), c.name);
            rigs.push_back(std::make_unique<LinkRig>());
            rigs.back()->connectTcp(sims.back()->port());
        }
        // A controller answering with another code leaves the handshake unanswered; the
        // download still runs over the open socket.
        for (const auto &rig : rigs)
            QVERIFY(rig->waitConnectFinished());
        const auto show = std::make_unique<ShowData>();
        for (const auto &rig : rigs)
            QVERIFY(rig->download->start(*show, rig->coder));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::none_of(rigs.begin(), rigs.end(),
                                    [](const auto &r) { return r->download->isRunning(); });
            },
            60000));

        for (qsizetype i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            LinkRig &rig = *rigs[std::size_t(i)];
            SimProcess &sim = *sims[std::size_t(i)];
            const QByteArray name = c.name;
            if (c.succeeds) {
                QVERIFY2(rig.failures.isEmpty(), name);
                QCOMPARE(rig.statuses.last(), QStringLiteral("下载成功！100%"));
                QVERIFY2(sim.waitForLine("download complete len 3401 check ok", 30000), name);
                continue;
            }
            QVERIFY2(rig.failures.size() == 1, name);
            QVERIFY2(rig.failures.first().step == c.failStep, name);
            QCOMPARE(rig.failures.first().block, c.failBlock);
            QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
            QCOMPARE(rig.statuses.at(rig.statuses.size() - 2), c.statusBefore);
            QVERIFY2(rig.failures.first().cause == c.cause, name);
            // Failed only once the limit was over, counted from when the command was queued (that
            // it fails on the very next tick is checked on a manual clock in tst_show_download),
            // or as soon as the line was closed.
            const qint64 limit = c.failStep == Step::EraseStart ? 4000 : 2000;
            const qint64 waited = rig.failedAtMs - rig.queuedAtMs;
            if (c.cause == ShowDownload::Cause::NoAnswer)
                QVERIFY2(waited > limit, name + ": " + QByteArray::number(waited));
            else
                QVERIFY2(waited < limit, name + ": " + QByteArray::number(waited));
            QVERIFY2(sim.count("download complete") == 0, name);
        }
    }
};

QTEST_GUILESS_MAIN(TestSimLink)
#include "tst_sim_link.moc"
