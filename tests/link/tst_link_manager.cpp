// Tests of the link manager driven by fake transports and a manual clock: the connect
// procedures with their texts, captions, waits and fallback, the handshake handlers, the
// reconnect, the restart's link part and the link cycle.
#include "app/tool_texts.h"
#include "common/clock.h"
#include "fake_links.h"
#include "link/frame_protocol.h"
#include "link/link_manager.h"

#include <QSignalSpy>
#include <QTest>

using namespace tz58;
using namespace tz58::test;

namespace
{

const QString Model = QStringLiteral("TZ-58S A10");
const QString Unconnected = QStringLiteral("[未连接]") + Model;
const QString SerialConnected = QStringLiteral("[已连接-串口]") + Model;
const QString WifiConnected = QStringLiteral("[已连接-Wifi]") + Model;
const QString Success = QStringLiteral("连接成功！");
const QByteArray F4Frame = QByteArray::fromHex("AA55AA55A50005F400F9");

// Wires one link manager to a manual clock, a frame protocol and fake serial and Wi-Fi transports,
// so each test sets the time itself and reads back every open, call and frame the manager caused.
struct Rig {
    Rig()
    {
        // The fake Wi-Fi side hands its controller replies straight to the protocol's receive
        // path; a test that clears this callback gets a Wi-Fi controller that never answers.
        wifi.controller = [this](const QByteArray &reply) { protocol.receiveBytes(reply); };
        // Gives every Wi-Fi connect the same endpoint, so the fake's call log can be compared as
        // fixed "connect host:port" texts.
        manager.setWifiEndpoint(QStringLiteral("192.168.1.219"), QStringLiteral("3219"));
    }
    // One link cycle at the given time after the start.
    void cycleAt(qint64 ms)
    {
        // Times are offsets from start; the clock is set absolutely, so a later cycleAt can skip
        // ahead, as from 198 to 300, without the cycles in between.
        clock.set(start + ms);
        manager.Fun_LinkCycle();
    }
    // Link cycles every 11 ms (the scheduler runs them when more than 10 ms have passed).
    void runUntil(qint64 ms)
    {
        // Continues from the current time in 11 ms steps and stops at the last step not past the
        // target: from 0, runUntil(1000) runs cycles at 11, 22, … 990; after cycleAt(51) it goes
        // on at 62, 73, ….
        while (clock.nowMs() + 11 <= start + ms)
            cycleAt(clock.nowMs() - start + 11);
    }
    // Counts only frames equal to the handshake frame, so other frames the manager sends do not
    // raise the count.
    int handshakesSent(const QByteArrayList &frames) const { return int(frames.count(handshakeFrame())); }
    // A serial connect to port 1 at 9600 baud, or a Wi-Fi connect.
    void startConnect(bool serial)
    {
        // Port 1 at 9600 baud matches most serial tests, so a fake set to answer at 9600 answers
        // on the first try.
        if (serial)
            manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        else
            manager.startWifiConnect();
    }

    // Members are built in declaration order: start must come before the clock built from it, and
    // the clock, protocol and fakes before the manager that takes references to them.
    const qint64 start = 100000;
    ManualClock clock{start};
    FrameProtocol protocol{clock};
    FakeSerial serial;
    FakeWifi wifi;
    LinkManager manager{clock, protocol, serial, wifi};
};

} // namespace

class TestLinkManager : public QObject
{
    Q_OBJECT
private slots:
    // A controller that answers at the requested baud completes the link on the first handshake,
    // with no re-open and no second handshake.
    void serialControllerAnswersAtTheStoredBaud()
    {
        Rig rig;
        // The fake controller answers only at the baud named here; when it is left unset, no
        // handshake is ever answered.
        rig.serial.controllerBaud = QStringLiteral("9600");
        QSignalSpy captions(&rig.manager, &LinkManager::captionChanged);
        QSignalSpy unlocked(&rig.manager, &LinkManager::menusUnlocked);
        QSignalSpy finished(&rig.manager, &LinkManager::connectFinished);

        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("3"), QStringLiteral("9600")));
        QCOMPARE(rig.manager.linkKind(), LinkKind::Serial);
        QCOMPARE(linkKindText(rig.manager.linkKind()), QStringLiteral("串口"));
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("正在连接串口 3\r\n"));
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        // The port is opened during startSerialConnect itself, before any link cycle has run.
        QCOMPARE(rig.serial.opens, QStringList{"3 9600 800"});

        // The handshake waits more than 50 ms after the open: it is not sent at 50 ms, only at 51
        // ms.
        rig.cycleAt(50);
        QVERIFY(rig.serial.frames.isEmpty());
        rig.cycleAt(51);
        QCOMPARE(rig.serial.frames, QByteArrayList{handshakeFrame()});
        // Each serial poll asks the port for at most 402 bytes.
        QCOMPARE(rig.serial.lastReadMax, qsizetype(402));
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("正在连接串口 3\r\n") + Success);
        QCOMPARE(rig.manager.serialConnectResult(), QStringLiteral("OK"));
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
        QVERIFY(rig.manager.isConnected());
        QCOMPARE(unlocked.size(), 1);

        // Up to 990 ms nothing else happens: one open, one handshake, one connectFinished, and
        // exactly two caption changes, unconnected then connected.
        rig.runUntil(1000);
        QCOMPARE(rig.serial.opens.size(), 1);
        QCOMPARE(rig.serial.frames.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(captions.size(), 2);
        QCOMPARE(linkCaptionText(captions[0][0].value<LinkCaption>()), Unconnected);
        QCOMPARE(linkCaptionText(captions[1][0].value<LinkCaption>()), SerialConnected);
    }

    // With the controller only at 115200, the 9600 handshake gets no valid reply and the procedure
    // re-opens the port at 115200.
    void serialFallsBackTo115200()
    {
        Rig rig;
        rig.serial.controllerBaud = QStringLiteral("115200");
        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("2"), QStringLiteral("9600")));
        rig.cycleAt(51); // handshake at 9600: noise comes back
        QCOMPARE(rig.serial.frames.size(), 1);
        // The re-open waits more than 200 ms after the handshake at 51: nothing at 251, the second
        // open at 252.
        rig.cycleAt(251);
        QCOMPARE(rig.serial.opens.size(), 1);
        rig.cycleAt(252);
        QCOMPARE(rig.serial.opens, (QStringList{"2 9600 800", "2 115200 800"}));
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        // The second handshake again waits more than 100 ms after its open at 252: none at 352,
        // sent at 353.
        rig.cycleAt(352);
        QCOMPARE(rig.serial.frames.size(), 1);
        rig.cycleAt(353);
        QCOMPARE(rig.serial.frames.size(), 2);
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("正在连接串口 2\r\n") + Success);
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
        QVERIFY(!rig.manager.connectInProgress());
    }

    // With no controller at all the procedure runs through both rates, sends two handshakes and
    // ends, leaving the port open at 115200 with menus still locked.
    void noSerialControllerLeavesThePortOpenAt115200()
    {
        Rig rig;
        QSignalSpy unlocked(&rig.manager, &LinkManager::menusUnlocked);
        QSignalSpy finished(&rig.manager, &LinkManager::connectFinished);
        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600")));
        rig.runUntil(2000);
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("正在连接串口 1\r\n"));
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        QCOMPARE(rig.serial.opens.last(), QStringLiteral("1 115200 800"));
        QVERIFY(rig.serial.isOpen());
        QCOMPARE(rig.handshakesSent(rig.serial.frames), 2);
        QCOMPARE(unlocked.size(), 0);
        QCOMPARE(finished.size(), 1);
    }

    // A handshake reply that arrives after the procedure has ended, even behind a stray leading
    // byte, still connects the link.
    void lateReplyStillCompletesTheSerialLink()
    {
        Rig rig;
        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600")));
        rig.runUntil(2000);
        // The 00 byte before the reply shows that a byte outside any frame does not hide the reply
        // behind it.
        rig.serial.incoming = QByteArray::fromHex("00") + handshakeReply();
        rig.cycleAt(2011);
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
        // Every further handshake reply runs the handler again.
        rig.serial.incoming = handshakeReply();
        rig.cycleAt(2022);
        QCOMPARE(connectLogText(rig.manager.serialLog()),
                 QStringLiteral("正在连接串口 1\r\n") + Success + Success);
    }

    // A port whose open fails still runs both rates, but the queued handshakes are never written;
    // the assertion on the queue shows they were taken and dropped.
    void portThatDoesNotOpenStillRunsTheProcedure()
    {
        Rig rig;
        rig.serial.openFails = true;
        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("9"), QStringLiteral("9600")));
        rig.runUntil(1000);
        QCOMPARE(rig.serial.opens.size(), 2);
        QVERIFY(rig.serial.frames.isEmpty());
        QVERIFY(rig.protocol.queue().isEmpty()); // taken and dropped
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("正在连接串口 9\r\n"));
    }

    // Both fields must be numbers, and the port a number above zero; each row breaks one of these
    // rules.
    void serialFieldsThatAreNotNumbersStartNothing_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::newRow("empty port") << ""
                                    << "9600";
        QTest::newRow("port text") << "COM1"
                                   << "9600";
        QTest::newRow("port zero") << "0"
                                   << "9600";
        QTest::newRow("empty baud") << "1"
                                    << "";
        QTest::newRow("baud text") << "1"
                                   << "fast";
    }
    // Invalid fields are refused at once: startSerialConnect returns false, nothing is opened, the
    // kind stays None, only the error text is logged and the caption never changes.
    void serialFieldsThatAreNotNumbersStartNothing()
    {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        Rig rig;
        QSignalSpy captions(&rig.manager, &LinkManager::captionChanged);
        QVERIFY(!rig.manager.startSerialConnect(port, baud));
        rig.runUntil(500);
        QVERIFY(rig.serial.opens.isEmpty());
        QCOMPARE(rig.manager.linkKind(), LinkKind::None);
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("串口号或波特率不正确！"));
        QCOMPARE(captions.size(), 0);
    }

    // The Wi-Fi procedure closes the socket at once, connects more than 50 ms later (at 51), sends
    // the handshake more than 100 ms after that (at 152) and finishes more than 200 ms after the
    // handshake (at 353).
    void wifiConnectSteps()
    {
        Rig rig;
        QSignalSpy unlocked(&rig.manager, &LinkManager::menusUnlocked);
        QSignalSpy finished(&rig.manager, &LinkManager::connectFinished);
        rig.manager.startWifiConnect();
        QCOMPARE(rig.manager.linkKind(), LinkKind::Wifi);
        QCOMPARE(linkKindText(rig.manager.linkKind()), QStringLiteral("Wifi"));
        QCOMPARE(connectLogText(rig.manager.wifiLog()), QStringLiteral("正在连接设备 \r\n"));
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        QCOMPARE(rig.wifi.calls, QStringList{"close"});

        rig.cycleAt(50);
        QCOMPARE(rig.wifi.calls.size(), 1);
        rig.cycleAt(51);
        QCOMPARE(rig.wifi.calls, (QStringList{"close", "connect 192.168.1.219:3219"}));
        rig.cycleAt(151);
        QVERIFY(rig.wifi.frames.isEmpty());
        rig.cycleAt(152);
        QCOMPARE(rig.wifi.frames, QByteArrayList{handshakeFrame()});
        QCOMPARE(connectLogText(rig.manager.wifiLog()), QStringLiteral("正在连接设备 \r\n") + Success);
        QCOMPARE(rig.manager.wifiConnectResult(), QStringLiteral("OK"));
        QCOMPARE(linkCaptionText(rig.manager.caption()), WifiConnected);
        QCOMPARE(unlocked.size(), 1);
        rig.cycleAt(352);
        QCOMPARE(finished.size(), 0);
        rig.cycleAt(353);
        QCOMPARE(finished.size(), 1);
        // The serial side was never touched.
        QVERIFY(rig.serial.opens.isEmpty());
    }

    // An unreachable controller ends the procedure with no success line, no caption change and
    // nothing left in the send queue.
    void unreachableWifiControllerLeavesTheCaption()
    {
        Rig rig;
        rig.wifi.reachable = false;
        rig.manager.startWifiConnect();
        rig.runUntil(1000);
        QCOMPARE(connectLogText(rig.manager.wifiLog()), QStringLiteral("正在连接设备 \r\n"));
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        QVERIFY(rig.protocol.queue().isEmpty());
        QVERIFY(!rig.manager.connectInProgress());
    }

    // A second Wi-Fi connect closes the open socket within startWifiConnect, so the link reads as
    // not connected until the new procedure's handshake is answered.
    void wifiConnectWhileConnectedClosesFirst()
    {
        Rig rig;
        rig.manager.startWifiConnect();
        rig.runUntil(500);
        QVERIFY(rig.wifi.connected);
        QVERIFY(rig.manager.isConnected());
        rig.manager.startWifiConnect();
        QVERIFY(!rig.wifi.connected);
        QVERIFY(!rig.manager.isConnected());
        rig.runUntil(1000);
        QCOMPARE(rig.wifi.calls,
                 (QStringList{"close", "connect 192.168.1.219:3219", "close", "connect 192.168.1.219:3219"}));
        QCOMPARE(linkCaptionText(rig.manager.caption()), WifiConnected);
    }

    // After the serial attempt is replaced by a Wi-Fi one, a handshake reply is credited to Wi-Fi
    // alone; the serial result stays empty because that attempt never got a reply.
    void handshakeReplyGoesToTheHandlerOfTheCurrentKind()
    {
        Rig rig;
        rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        rig.runUntil(1000);
        rig.wifi.reachable = false;
        rig.manager.startWifiConnect();
        rig.runUntil(2000);
        const QString serialLogBefore = connectLogText(rig.manager.serialLog());
        // The reply is fed straight into the protocol, as though it had come over the current
        // link.
        rig.protocol.receiveBytes(handshakeReply());
        QCOMPARE(connectLogText(rig.manager.serialLog()), serialLogBefore);
        QVERIFY(rig.manager.serialConnectResult().isEmpty());
        QCOMPARE(connectLogText(rig.manager.wifiLog()), QStringLiteral("正在连接设备 \r\n") + Success);
        QCOMPARE(linkCaptionText(rig.manager.caption()), WifiConnected);
        // Other codes are ignored by both.
        rig.protocol.receiveBytes(Fun_BuildFrame(QByteArray::fromHex("90")));
        QCOMPARE(connectLogText(rig.manager.wifiLog()), QStringLiteral("正在连接设备 \r\n") + Success);
    }

    // Before any connect, link cycles neither send the queue nor read the serial port.
    void linkCycleServesOnlyTheCurrentKind()
    {
        Rig rig;
        rig.protocol.Fun_QueueCommand(QStringLiteral("F4"));
        rig.protocol.Fun_QueueCommand(QStringLiteral("98"));
        rig.runUntil(200);
        QCOMPARE(rig.protocol.queue().size(), 2u);
        QCOMPARE(rig.serial.lastReadMax, qsizetype(0));

        // The connect drops what waited; the cycle then sends and polls the serial link.
        rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        QVERIFY(rig.protocol.queue().isEmpty());
        // The connect came after the last runUntil cycle at 198; at 300, more than 50 ms after the
        // open, the handshake is the first frame sent.
        rig.cycleAt(300);
        QCOMPARE(rig.serial.frames, QByteArrayList{handshakeFrame()});
        rig.protocol.Fun_QueueCommand(QStringLiteral("F4"));
        // Once connected, a queued command goes out on the next cycle, here 11 ms later.
        rig.cycleAt(311);
        QCOMPARE(rig.serial.frames, (QByteArrayList{handshakeFrame(), F4Frame}));
        // Over serial the cycle also polls the port, 402 bytes at a time.
        rig.serial.incoming = QByteArray(1000, '\x01');
        // Each cycle takes at most 402 of the 1000 waiting bytes: 1000 − 402 = 598, then 598 − 402
        // = 196.
        rig.cycleAt(322);
        QCOMPARE(rig.serial.incoming.size(), 598);
        rig.cycleAt(333);
        QCOMPARE(rig.serial.incoming.size(), 196);

        // Over Wi-Fi the serial port is neither written nor read.
        rig.manager.startWifiConnect();
        // Reset so that any serial read during the Wi-Fi cycles would show up as a nonzero
        // request.
        rig.serial.lastReadMax = 0;
        rig.runUntil(600);
        QCOMPARE(rig.serial.lastReadMax, qsizetype(0));
        QCOMPARE(rig.serial.incoming.size(), 196);
        QVERIFY(rig.serial.isOpen());
    }

    // Commands queued before a connect, or while it opens the link, never go out ahead of its
    // handshake: the handshake is the first frame over the new link.
    void handshakeIsTheFirstFrameOfAConnect_data()
    {
        // Each kind is tried with stale restart frames, stale download commands, and a live frame
        // queued 20 ms into the connect, before its handshake at 51 ms.
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("queuedBefore"); // how the stale commands came about
        // The value −1 never equals a cycle time, since cycles start at connectAt + 1, so those
        // rows queue no live frame.
        QTest::addColumn<qint64>("queuedAtMs");    // when a live frame is queued during the connect
        for (const bool serial : {true, false}) {
            const QByteArray kind = serial ? "serial: " : "wifi: ";
            QTest::newRow(kind + "restart before any connect") << serial << "restart" << qint64(-1);
            QTest::newRow(kind + "download commands before any connect")
                << serial << "download" << qint64(-1);
            QTest::newRow(kind + "live frame while opening") << serial << "" << qint64(20);
        }
        // Only Wi-Fi has a step after the socket connect at 51 ms and before the handshake at 152
        // ms, so 80 ms falls between them.
        QTest::newRow("wifi: live frame after the socket connect") << false << "" << qint64(80);
    }
    void handshakeIsTheFirstFrameOfAConnect()
    {
        QFETCH(bool, serial);
        QFETCH(QString, queuedBefore);
        QFETCH(qint64, queuedAtMs);
        Rig rig;
        rig.serial.controllerBaud = QStringLiteral("9600");
        if (queuedBefore == QLatin1String("restart")) {
            rig.manager.Fun_RestartDevice();
            // The restart is let run to its end first, so its frames sit in the queue only as
            // stale commands, not as a restart still in progress.
            rig.runUntil(1000);
            QVERIFY(!rig.manager.restartInProgress());
        } else if (queuedBefore == QLatin1String("download")) {
            rig.protocol.Fun_QueueCommand(QStringLiteral("90 00"));
            rig.protocol.Fun_QueueCommand(QStringLiteral("91 00"));
        }
        // The connect time is taken from the clock, because a restart row has already advanced it.
        const qint64 connectAt = rig.clock.nowMs() - rig.start;
        rig.startConnect(serial);
        // Cycles run every millisecond for a full second, so no threshold is skipped; after that,
        // the handshake is still the only frame on the link.
        for (qint64 t = connectAt + 1; t <= connectAt + 1000; ++t) {
            if (t == connectAt + queuedAtMs)
                rig.protocol.Fun_QueueCommand("51" + QString(1024, QLatin1Char('0')));
            rig.cycleAt(t);
        }
        const QByteArrayList &frames = serial ? rig.serial.frames : rig.wifi.frames;
        QCOMPARE(frames, QByteArrayList{handshakeFrame()});
        QCOMPARE(linkCaptionText(rig.manager.caption()), serial ? SerialConnected : WifiConnected);
    }

    // The fallback handshake at 115200 must likewise be the first frame after the re-open, even
    // with a command queued in between.
    void serialFallbackHandshakeIsTheFirstFrameAt115200()
    {
        Rig rig;
        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600")));
        rig.runUntil(240);
        // Frames from the 9600 round are cleared so only what follows the re-open is compared.
        rig.serial.frames.clear();
        rig.serial.controllerBaud = QStringLiteral("115200");
        for (qint64 t = 241; t <= 600; ++t) {
            // The re-open comes at 252 and its handshake at 353; a command queued at 300 falls
            // between them and is not sent ahead of the handshake, nor at all within the 600 ms.
            if (t == 300) // after the re-open at 115200, before its handshake
                rig.protocol.Fun_QueueCommand(QStringLiteral("F4"));
            rig.cycleAt(t);
        }
        QCOMPARE(rig.serial.opens.last(), QStringLiteral("1 115200 800"));
        QCOMPARE(rig.serial.frames, QByteArrayList{handshakeFrame()});
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
    }

    void connectStartsWithAnEmptyReceiveBuffer_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("serial") << true;
        QTest::newRow("wifi") << false;
    }
    // Starting either kind of connect empties the protocol's receive buffer, so bytes left from
    // before cannot hold back the handshake reply.
    void connectStartsWithAnEmptyReceiveBuffer()
    {
        QFETCH(bool, serial);
        Rig rig;
        rig.serial.controllerBaud = QStringLiteral("9600");
        // A false header whose length announces 0x7000 bytes would swallow the handshake reply.
        rig.protocol.receiveBytes(QByteArray::fromHex("AA55AA55A57000"));
        QVERIFY(!rig.protocol.ReceiveBuffer().isEmpty());
        rig.startConnect(serial);
        QVERIFY(rig.protocol.ReceiveBuffer().isEmpty());
        rig.runUntil(400);
        QCOMPARE(linkCaptionText(rig.manager.caption()), serial ? SerialConnected : WifiConnected);
    }

    // A Wi-Fi connect started after the 9600 handshake stops the serial procedure, so its re-open
    // at 115200 never happens.
    void newConnectReplacesARunningOne()
    {
        Rig rig;
        rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        rig.cycleAt(51);
        rig.wifi.reachable = false;
        rig.manager.startWifiConnect();
        rig.runUntil(1000);
        // The serial attempt did not go on to its re-open at 115200.
        QCOMPARE(rig.serial.opens, QStringList{"1 9600 800"});
    }

    // Reconnect does nothing before any connect; afterwards it re-opens the current kind, serial
    // at 115200, the rate the failed procedure left open.
    void reconnectReopensTheCurrentKind()
    {
        Rig rig;
        rig.manager.fun_重新连接();
        QVERIFY(rig.serial.opens.isEmpty());
        QVERIFY(rig.wifi.calls.isEmpty());

        rig.manager.startSerialConnect(QStringLiteral("4"), QStringLiteral("9600"));
        rig.runUntil(1000);
        rig.manager.fun_重新连接();
        QCOMPARE(rig.serial.opens.last(), QStringLiteral("4 115200 800"));
        // Three opens: 9600 and 115200 from the procedure, then the reconnect's one at 115200.
        QCOMPARE(rig.serial.opens.size(), 3);

        rig.manager.startWifiConnect();
        rig.runUntil(2000);
        rig.wifi.calls.clear();
        rig.manager.fun_重新连接();
        // No close first: a socket still connected refuses, and that is ignored.
        QCOMPARE(rig.wifi.calls, QStringList{"connect 192.168.1.219:3219"});
        QVERIFY(rig.wifi.connected);
    }

    // The restart waits more than 100 ms after it starts, sends F4 and drops the link state, sends
    // a second F4 one cycle later, then closes the port some time later while the link kind stays
    // serial.
    void restartSendsTwoF4AndClosesThePortLater()
    {
        Rig rig;
        rig.serial.controllerBaud = QStringLiteral("9600");
        QSignalSpy unlocked(&rig.manager, &LinkManager::menusUnlocked);
        QSignalSpy restarted(&rig.manager, &LinkManager::restartFinished);
        rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        rig.runUntil(500);
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
        // The restart starts at exactly 500, so the 100 ms wait can be checked to the millisecond
        // at 600 and 601.
        rig.cycleAt(500);
        rig.serial.frames.clear();
        // Queued before the restart, this command is cleared by it and never appears in the
        // frames.
        rig.protocol.Fun_QueueCommand(QStringLiteral("9000")); // dropped by the clear

        rig.manager.Fun_RestartDevice();
        QVERIFY(rig.manager.restartInProgress());
        rig.cycleAt(600);
        QVERIFY(rig.serial.frames.isEmpty());
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
        rig.cycleAt(601); // more than 100 ms after the start of the clear
        QCOMPARE(rig.serial.frames, QByteArrayList{F4Frame});
        QCOMPARE(linkCaptionText(rig.manager.caption()), Unconnected);
        QVERIFY(!rig.manager.isConnected());
        rig.cycleAt(612);
        QCOMPARE(rig.serial.frames, (QByteArrayList{F4Frame, F4Frame}));
        // The last cycle of this run is at 1195, after which the port is still open; the cycle at
        // 1201 closes it.
        rig.runUntil(1200);
        QVERIFY(rig.serial.isOpen());
        rig.cycleAt(1201);
        QVERIFY(!rig.serial.isOpen());
        QCOMPARE(restarted.size(), 1);
        QCOMPARE(rig.manager.linkKind(), LinkKind::Serial);
        QCOMPARE(rig.serial.frames.size(), 2);
        // Only the connect unlocked the menus; the restart adds no unlock.
        QCOMPARE(unlocked.size(), 1);
    }

    // A serial connect started during the restart's wait cancels the pending port close, and
    // restartFinished is never emitted.
    void connectCancelsThePortCloseOfARestart()
    {
        Rig rig;
        QSignalSpy restarted(&rig.manager, &LinkManager::restartFinished);
        rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        rig.runUntil(500);
        rig.manager.Fun_RestartDevice();
        rig.runUntil(700);
        rig.serial.controllerBaud = QStringLiteral("9600");
        rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        rig.runUntil(2000);
        QVERIFY(rig.serial.isOpen());
        QCOMPARE(linkCaptionText(rig.manager.caption()), SerialConnected);
        QCOMPARE(restarted.size(), 0);
    }

    // With no link kind, the restart's two F4 frames stay in the send queue, yet restartFinished
    // is still emitted.
    void restartWithoutLinkKindQueuesOnly()
    {
        Rig rig;
        QSignalSpy restarted(&rig.manager, &LinkManager::restartFinished);
        rig.manager.Fun_RestartDevice(644);
        rig.runUntil(1000);
        QCOMPARE(restarted.size(), 1);
        QCOMPARE(rig.protocol.SendQueue(), QStringLiteral("<000002>F4<000002>F4"));
    }

    // Each Rig has its own clock and fakes, so one manager connecting says nothing about the
    // other, whose procedure runs through both rates.
    void linksRunSideBySide()
    {
        Rig first;
        Rig second;
        first.serial.controllerBaud = QStringLiteral("9600");
        first.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600"));
        second.manager.startSerialConnect(QStringLiteral("2"), QStringLiteral("9600"));
        first.runUntil(1000);
        second.runUntil(1000);
        QCOMPARE(linkCaptionText(first.manager.caption()), SerialConnected);
        QCOMPARE(linkCaptionText(second.manager.caption()), Unconnected);
        QCOMPARE(connectLogText(second.manager.serialLog()), QStringLiteral("正在连接串口 2\r\n"));
        QCOMPARE(first.serial.opens.size(), 1);
        QCOMPARE(second.serial.opens.size(), 2);
    }
    // --- what a connect without a reply is told ---

    void connectWithoutReplyNamesItsCause_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("baud");
        // An int column so the Wi-Fi row "still connecting" can carry −1, a value outside
        // LinkProblem.
        QTest::addColumn<int>("problem"); // LinkProblem of the failed open or connect
        QTest::addColumn<bool>("answers");
        // An empty line means no cause line is appended to the log.
        QTest::addColumn<QString>("line"); // empty: no line is added
        const auto p = [](LinkProblem problem) { return int(problem); };
        QTest::newRow("serial: silent at both rates") << true << "9600" << p(LinkProblem::None) << false
                                                      << "设备在 9600 和 115200 波特率下都没有应答。";
        QTest::newRow("serial: silent at 115200")
            << true << "115200" << p(LinkProblem::None) << false << "设备在 115200 波特率下没有应答。";
        QTest::newRow("serial: permission denied")
            << true << "9600" << p(LinkProblem::PermissionDenied) << false
            << "没有权限打开 /dev/ttyUSB0：请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），"
               "重新登录后再试。";
        QTest::newRow("serial: no device for the number")
            << true << "9600" << p(LinkProblem::NoDevice) << false << "串口1没有对应的设备。";
        QTest::newRow("serial: device missing") << true << "9600" << p(LinkProblem::DeviceMissing) << false
                                                << "设备 /dev/ttyUSB0 不存在，请检查连线。";
        QTest::newRow("serial: answered") << true << "9600" << p(LinkProblem::None) << true << "";
        QTest::newRow("wifi: refused") << false << "" << p(LinkProblem::Refused) << false
                                       << "连接被拒绝：192.168.1.219:3219 上没有设备在等待连接。";
        QTest::newRow("wifi: host unreachable") << false << "" << p(LinkProblem::Unreachable) << false
                                                << "主机 192.168.1.219 不可达，请检查网络。";
        QTest::newRow("wifi: timed out")
            << false << "" << p(LinkProblem::TimedOut) << false << "连接超时：192.168.1.219:3219 没有响应。";
        QTest::newRow("wifi: still connecting")
            << false << "" << -1 << false << "连接超时：192.168.1.219:3219 没有响应。";
        QTest::newRow("wifi: connected, silent") << false << "" << p(LinkProblem::None) << false
                                                 << "已连接到 192.168.1.219:3219，但设备没有应答。";
        QTest::newRow("wifi: answered") << false << "" << p(LinkProblem::None) << true << "";
    }
    void connectWithoutReplyNamesItsCause()
    {
        QFETCH(bool, serial);
        QFETCH(QString, baud);
        QFETCH(int, problem);
        QFETCH(bool, answers);
        QFETCH(QString, line);
        Rig rig;
        // std::max maps −1 to 0, so the report's problem is always a valid enum value.
        const LinkProblemReport report{LinkProblem(std::max(problem, 0)), QStringLiteral("/dev/ttyUSB0"), {}};
        if (serial) {
            // Any problem other than None makes the fake serial open fail, with this report
            // describing why.
            rig.serial.openFails = report.problem != LinkProblem::None;
            rig.serial.problem = report;
            if (answers)
                rig.serial.controllerBaud = baud;
            QVERIFY(rig.manager.startSerialConnect(QStringLiteral("1"), baud));
        } else {
            // -1: the socket neither connected nor failed.
            rig.wifi.reachable = problem == int(LinkProblem::None);
            rig.wifi.problem = report;
            // Without the controller callback the fake socket connects but never answers.
            if (!answers)
                rig.wifi.controller = nullptr;
            rig.manager.startWifiConnect();
        }
        const auto log = [&] {
            return serial ? connectLogText(rig.manager.serialLog()) : connectLogText(rig.manager.wifiLog());
        };
        const QString firstLines =
            serial ? QStringLiteral("正在连接串口 1\r\n") : QStringLiteral("正在连接设备 \r\n");
        const QString answered = answers ? Success : QString();
        // No cause is logged by 2990 ms; by 3020 ms exactly one line appears, and it is not
        // repeated through 8000 ms.
        rig.runUntil(2990);
        QCOMPARE(log(), firstLines + answered);
        rig.runUntil(3020);
        QCOMPARE(log(), firstLines + answered + (line.isEmpty() ? QString() : line + QStringLiteral("\r\n")));
        QCOMPARE(linkCaptionText(rig.manager.caption()),
                 answers ? (serial ? SerialConnected : WifiConnected) : Unconnected);
        // Told once.
        rig.runUntil(8000);
        QCOMPARE(log(), firstLines + answered + (line.isEmpty() ? QString() : line + QStringLiteral("\r\n")));
    }

    // The cause is reported only for the latest attempt: the replaced Wi-Fi attempt gets no line,
    // and the serial one gets its line about 3000 ms after it started.
    void onlyTheLatestAttemptIsTold()
    {
        Rig rig;
        rig.wifi.reachable = false;
        rig.manager.startWifiConnect();
        rig.runUntil(2000);
        // A serial attempt replaces it: the Wi-Fi log is left as it was.
        QVERIFY(rig.manager.startSerialConnect(QStringLiteral("1"), QStringLiteral("9600")));
        // The serial start came after the cycle at 1991; its cause line is still absent at 4500
        // and present by 5100, about 3000 ms later (1991 + 3000 = 4991).
        rig.runUntil(4500);
        QCOMPARE(connectLogText(rig.manager.wifiLog()), QStringLiteral("正在连接设备 \r\n"));
        QCOMPARE(connectLogText(rig.manager.serialLog()), QStringLiteral("正在连接串口 1\r\n"));
        rig.runUntil(5100);
        QCOMPARE(connectLogText(rig.manager.serialLog()),
                 QStringLiteral("正在连接串口 1\r\n设备在 9600 和 115200 波特率下都没有应答。\r\n"));
    }
};

// Runs the test class without a GUI application; the moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLinkManager)
#include "tst_link_manager.moc"
