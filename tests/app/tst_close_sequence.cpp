// Tests of the close sequence on fake transports and a manual clock: the reconnect before the
// question, No going on, Yes restarting the controller and asking to end only once the two F4
// frames have left and 644 ms have passed; running downloads asked about before all that.
#include "../link/fake_links.h"
#include "../support/service_fakes.h"
#include "app/close_sequence.h"
#include "app/tool_texts.h"
#include "common/clock.h"
#include "link/frame_protocol.h"
#include "link/link_manager.h"

#include <QSignalSpy>
#include <QTest>

using namespace tz58;
using namespace tz58::test;

namespace
{

const QByteArray F4Frame = QByteArray::fromHex("AA55AA55A50005F400F9");

struct Rig {
    Rig()
    {
        wifi.controller = [this](const QByteArray &reply) { protocol.receiveBytes(reply); };
    }
    // Link cycles every 11 ms up to `ms` after the start.
    void runUntil(qint64 ms)
    {
        while (clock.nowMs() + 11 <= start + ms) {
            clock.advance(11);
            manager.Fun_LinkCycle();
        }
    }
    void connectSerial()
    {
        serial.controllerBaud = QStringLiteral("9600");
        manager.startSerialConnect(QStringLiteral("4"), QStringLiteral("9600"));
        runUntil(400);
        QVERIFY(manager.isConnected());
        serial.frames.clear();
        serial.opens.clear();
    }
    qint64 elapsed() const { return clock.nowMs() - start; }

    const qint64 start = 5000;
    ManualClock clock{start};
    FrameProtocol protocol{clock};
    FakeSerial serial;
    FakeWifi wifi;
    LinkManager manager{clock, protocol, serial, wifi};
    RecordingMessages messages;
    CloseSequence close{manager, messages};
};

} // namespace

class TestCloseSequence : public QObject
{
    Q_OBJECT
private slots:
    void noReopensTheLinkAndGoesOn()
    {
        Rig rig;
        rig.connectSerial();
        QSignalSpy declined(&rig.close, &CloseSequence::declined);
        QSignalSpy accepted(&rig.close, &CloseSequence::accepted);
        rig.messages.answers = {false};
        rig.close.run();
        QCOMPARE(rig.messages.questions, QStringList{QStringLiteral("要关闭程序吗？")});
        // The serial port is re-opened at 115200 baud before the question.
        QCOMPARE(rig.serial.opens, QStringList{QStringLiteral("4 115200 800")});
        QCOMPARE(declined.count(), 1);
        QCOMPARE(accepted.count(), 0);
        rig.runUntil(3000);
        QVERIFY(rig.serial.frames.isEmpty());
        QVERIFY(!rig.close.ending());

        // The user may close again and is asked again.
        rig.messages.answers = {false};
        rig.close.run();
        QCOMPARE(rig.messages.questions.size(), 2);
    }

    void yesSendsTwoRestartsAndEndsAfter644Ms()
    {
        Rig rig;
        rig.connectSerial();
        QSignalSpy accepted(&rig.close, &CloseSequence::accepted);
        QSignalSpy quit(&rig.close, &CloseSequence::quitRequested);
        rig.messages.answers = {true};
        const qint64 asked = rig.elapsed();
        rig.close.run();
        QCOMPARE(accepted.count(), 1);
        QVERIFY(rig.close.ending());

        // The link is cleared for 100 ms, then the two F4 frames leave on the next cycles.
        rig.runUntil(asked + 180);
        QCOMPARE(rig.serial.frames, (QByteArrayList{F4Frame, F4Frame}));
        QCOMPARE(linkCaptionText(rig.manager.caption()), QStringLiteral("[未连接]TZ-58S A10"));
        QCOMPARE(quit.count(), 0);
        QVERIFY(rig.serial.isOpen());

        rig.runUntil(asked + 100 + 644 + 30);
        QCOMPARE(quit.count(), 1);
        QVERIFY(!rig.serial.isOpen());

        // A close request while ending asks nothing more.
        rig.close.run();
        QCOMPARE(rig.messages.questions.size(), 1);
    }

    void yesWithoutAnyLinkStillEnds()
    {
        Rig rig;
        QSignalSpy quit(&rig.close, &CloseSequence::quitRequested);
        rig.messages.answers = {true};
        rig.close.run();
        QVERIFY(rig.serial.opens.isEmpty());
        QVERIFY(rig.wifi.calls.isEmpty());
        rig.runUntil(1000);
        QCOMPARE(quit.count(), 1);
        QVERIFY(rig.serial.frames.isEmpty());
        QVERIFY(rig.wifi.frames.isEmpty());
    }

    void wifiIsReconnectedWithoutClosing()
    {
        Rig rig;
        rig.manager.setWifiEndpoint(QStringLiteral("10.0.0.5"), QStringLiteral("3219"));
        rig.manager.startWifiConnect();
        rig.runUntil(500);
        QVERIFY(rig.manager.isConnected());
        rig.wifi.calls.clear();
        rig.messages.answers = {true};
        rig.close.run();
        // Still connected, so the connect is refused; nothing closes the socket.
        QCOMPARE(rig.wifi.calls, QStringList{QStringLiteral("connect 10.0.0.5:3219")});
        rig.wifi.frames.clear();
        rig.runUntil(1500);
        QCOMPARE(rig.wifi.frames, (QByteArrayList{F4Frame, F4Frame}));
    }

    // The unsaved check runs after the reconnect and before the close question; when it gives
    // the close up, nothing more is asked and the controller is not restarted.
    void unsavedCheckComesBeforeTheQuestion_data()
    {
        QTest::addColumn<bool>("settled");
        QTest::newRow("settled") << true;
        QTest::newRow("given up") << false;
    }
    void unsavedCheckComesBeforeTheQuestion()
    {
        QFETCH(bool, settled);
        Rig rig;
        rig.connectSerial();
        QStringList order;
        rig.close.setUnsavedCheck([&] {
            order << QStringLiteral("check after %1 opens").arg(rig.serial.opens.size());
            return settled;
        });
        rig.messages.onQuestion = [&](const QString &text) { order << text; };
        QSignalSpy cancelled(&rig.close, &CloseSequence::cancelled);
        QSignalSpy accepted(&rig.close, &CloseSequence::accepted);
        QSignalSpy declined(&rig.close, &CloseSequence::declined);
        rig.messages.answers = {true};
        rig.close.run();
        QStringList expected{QStringLiteral("check after 1 opens")};
        if (settled)
            expected << CloseSequence::Question();
        QCOMPARE(order, expected);
        QCOMPARE(cancelled.count(), settled ? 0 : 1);
        QCOMPARE(accepted.count(), settled ? 1 : 0);
        QCOMPARE(declined.count(), 0);
        QCOMPARE(rig.close.ending(), settled);
        QVERIFY(!rig.close.asking());
        rig.runUntil(1500);
        QCOMPARE(rig.serial.frames.size(), settled ? 2 : 0);
    }

    // Running downloads are asked about first, before the link is re-opened (which would end the
    // main download): No gives the close up and leaves them running; Yes stops them, then the
    // usual close follows, restart frames included.
    void runningDownloadsAreAskedAboutFirst_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("close");
        QTest::newRow("keep downloading") << false << false;
        QTest::newRow("stop, then stay") << true << false;
        QTest::newRow("stop and close") << true << true;
    }
    void runningDownloadsAreAskedAboutFirst()
    {
        QFETCH(bool, stop);
        QFETCH(bool, close);
        Rig rig;
        rig.connectSerial();
        QStringList order;
        int stops = 0;
        const CloseSequence::RunningDownloads running{3, 2};
        rig.close.setDownloadHooks(
            {[&] { return running; },
             [&] {
                 ++stops;
                 order << QStringLiteral("stop after %1 opens").arg(rig.serial.opens.size());
             },
             [] { return QStringLiteral("/x/venue-report.csv"); }});
        rig.messages.onQuestion = [&](const QString &text) { order << text; };
        QSignalSpy cancelled(&rig.close, &CloseSequence::cancelled);
        QSignalSpy accepted(&rig.close, &CloseSequence::accepted);
        rig.messages.answers = {stop, close};
        rig.close.run();

        const QString question = CloseSequence::StopQuestion(running, QStringLiteral("/x/venue-report.csv"));
        QCOMPARE(question,
                 QStringLiteral(
                     "正在下载到 3 个控制器。现在停止，2 个控制器将没有完整的演出，需要重新下载。"
                     "\n停止后各控制器的下载情况将记在 /x/venue-report.csv。\n要停止下载并关闭程序吗？"));
        QStringList expected{question};
        if (stop)
            expected << QStringLiteral("stop after 0 opens") << CloseSequence::Question();
        QCOMPARE(order, expected);
        QCOMPARE(stops, stop ? 1 : 0);
        QCOMPARE(rig.serial.opens.size(), stop ? 1 : 0);
        QCOMPARE(cancelled.count(), stop ? 0 : 1);
        QCOMPARE(accepted.count(), close ? 1 : 0);
        QVERIFY(!rig.close.asking());
        rig.runUntil(1500);
        QCOMPARE(rig.serial.frames.size(), close ? 2 : 0);
    }

    void noDownloadsAsksTheUsualQuestionOnly()
    {
        Rig rig;
        bool stopped = false;
        rig.close.setDownloadHooks(
            {[] { return CloseSequence::RunningDownloads{}; }, [&] { stopped = true; }, {}});
        rig.messages.answers = {false};
        rig.close.run();
        QCOMPARE(rig.messages.questions, QStringList{CloseSequence::Question()});
        QVERIFY(!stopped);
        // Controllers still connecting keep their show, and the question says so.
        QCOMPARE(CloseSequence::StopQuestion({1, 0}, QString()),
                 QStringLiteral(
                     "正在下载到 1 个控制器。现在停止，它们还保留原来的演出。\n要停止下载并关闭程序吗？"));
    }
};

QTEST_GUILESS_MAIN(TestCloseSequence)
#include "tst_close_sequence.moc"
