// Tests of whole links on the real transports: a controller stand-in answers the handshake over
// a socat pseudo-terminal pair and over TCP on 127.0.0.1, while link cycles run every 11 ms on
// the steady clock; and a false frame header over a pseudo-terminal on the injected clock.
#include "../support/socat_pair.h"
#include "app/tool_texts.h"
#include "common/clock.h"
#include "common/hex_text.h"
#include "link/frame_codec.h"
#include "link/frame_receiver.h"
#include "link/link.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace tz58;
using tz58::test::SocatPair;

namespace
{

const QString SerialConnected = QStringLiteral("[已连接-串口]TZ-58S A10");
const QString WifiConnected = QStringLiteral("[已连接-Wifi]TZ-58S A10");

// Reads frames from one end of a link and answers each handshake with a handshake reply.
class ControllerStandIn
{
public:
    explicit ControllerStandIn(QIODevice &device) : device_(device)
    {
        QObject::connect(&device_, &QIODevice::readyRead, &device_, [this] { serve(); });
    }
    QByteArrayList codes; // the first payload byte of every frame received, as hex

private:
    void serve()
    {
        receiver_.append(device_.readAll());
        while (const auto body = receiver_.takeFrame()) {
            const char code = body->at(2);
            codes << QByteArray(1, code).toHex().toUpper();
            if (quint8(code) == HandshakeCode)
                device_.write(Fun_BuildFrame(QByteArray(1, code)));
        }
    }

    QIODevice &device_;
    FrameReceiver receiver_;
};

struct CycleTimer {
    explicit CycleTimer(const QList<Link *> &links)
    {
        timer.setInterval(11);
        QObject::connect(&timer, &QTimer::timeout, &timer, [links] {
            for (Link *link : links)
                link->Fun_LinkCycle();
        });
        timer.start();
    }
    QTimer timer;
};

// A socat pair whose end A is serial port 7 of the pair's folder, and the open end B, where a
// test plays the controller.
struct PeerOnCom7 {
    bool start()
    {
        if (!pair.start() || !QFile::link(pair.endA(), pair.folder() + QStringLiteral("/COM7")))
            return false;
        peer.setPortName(QFileInfo(pair.endB()).canonicalFilePath());
        return peer.open(QIODevice::ReadWrite);
    }
    SocatPair pair;
    QSerialPort peer;
};

} // namespace

class TestLink : public QObject
{
    Q_OBJECT
private slots:
    void serialLinkConnectsAndRestarts()
    {
        TZ58_NEED_SOCAT();
        PeerOnCom7 line;
        QVERIFY(line.start());
        SocatPair &pair = line.pair;
        QSerialPort &peer = line.peer;
        ControllerStandIn controller(peer);

        SteadyClock clock;
        Link link(clock, SerialPortDirectory(pair.folder(), pair.folder() + QStringLiteral("/nodev")));
        QSignalSpy unlocked(&link.manager(), &LinkManager::menusUnlocked);
        CycleTimer cycle({&link});

        QVERIFY(link.manager().startSerialConnect(QStringLiteral("7"), QStringLiteral("9600")));
        QTRY_COMPARE(linkCaptionText(link.manager().caption()), SerialConnected);
        QCOMPARE(unlocked.size(), 1);

        QSignalSpy restarted(&link.manager(), &LinkManager::restartFinished);
        link.manager().Fun_RestartDevice();
        QTRY_COMPARE(restarted.size(), 1);
        QVERIFY(!link.serialPort().isOpen());
        // One handshake (two if a loaded machine answered too late for the first wait), then
        // the two restart frames.
        QVERIFY(controller.codes.size() >= 3);
        QCOMPARE(controller.codes.mid(controller.codes.size() - 2), (QByteArrayList{"F4", "F4"}));
        for (const QByteArray &code : controller.codes.mid(0, controller.codes.size() - 2))
            QCOMPARE(code, QByteArray("60"));
    }

    // On the injected clock over a real pseudo-terminal: a false header (its length announces
    // 0x7000 bytes) holds the replies behind it back only until the line has been silent for
    // more than a second.
    void falseHeaderIsDroppedAfterASecondOfSilence()
    {
        TZ58_NEED_SOCAT();
        PeerOnCom7 line;
        QVERIFY(line.start());
        SocatPair &pair = line.pair;
        QSerialPort &peer = line.peer;

        ManualClock clock(500000);
        Link link(clock, SerialPortDirectory(pair.folder(), pair.folder() + QStringLiteral("/nodev")));
        QSignalSpy replies(&link.protocol(), &FrameProtocol::replyReceived);
        // Link cycles at the current time, while the bytes cross the pseudo-terminal.
        const auto cyclesUntil = [&](const auto &done) {
            return QTest::qWaitFor(
                [&] {
                    link.Fun_LinkCycle();
                    return done();
                },
                10000);
        };
        // Nobody answers: the connect runs to its end and leaves the port open at 115200 baud.
        QVERIFY(link.manager().startSerialConnect(QStringLiteral("7"), QStringLiteral("115200")));
        for (int i = 0; i < 100; ++i) {
            clock.advance(11);
            link.Fun_LinkCycle();
        }
        QVERIFY(!link.manager().connectInProgress());
        QVERIFY(link.serialPort().isOpen());

        const QByteArray falseHeader = QByteArray::fromHex("AA55AA55A57000");
        const QByteArray reply = Fun_BuildFrame(QByteArray::fromHex("92"));
        peer.write(falseHeader);
        QVERIFY(cyclesUntil([&] { return link.protocol().ReceiveBuffer() == bytesToHex(falseHeader); }));
        clock.advance(500);
        peer.write(reply);
        QVERIFY(
            cyclesUntil([&] { return link.protocol().ReceiveBuffer() == bytesToHex(falseHeader + reply); }));
        QVERIFY(replies.isEmpty());

        clock.advance(1000); // a second without a byte: still waiting
        link.Fun_LinkCycle();
        QCOMPARE(link.protocol().ReceiveBuffer(), bytesToHex(falseHeader + reply));
        clock.advance(1);
        link.Fun_LinkCycle();
        QCOMPARE(link.protocol().ReceiveBuffer(), QString());

        peer.write(reply);
        QVERIFY(cyclesUntil([&] { return !replies.isEmpty(); }));
        QCOMPARE(replies.first().at(0).toString(), QStringLiteral("92"));
    }

    void wifiLinksRunSideBySide()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        std::vector<std::unique_ptr<ControllerStandIn>> controllers;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                controllers.push_back(std::make_unique<ControllerStandIn>(*socket));
        });

        SteadyClock clock;
        Link first(clock, SerialPortDirectory());
        Link second(clock, SerialPortDirectory());
        CycleTimer cycle({&first, &second});
        for (Link *link : {&first, &second}) {
            link->manager().setWifiEndpoint(QStringLiteral("127.0.0.1"),
                                            QString::number(server.serverPort()));
            link->manager().startWifiConnect();
        }
        QTRY_COMPARE(linkCaptionText(first.manager().caption()), WifiConnected);
        QTRY_COMPARE(linkCaptionText(second.manager().caption()), WifiConnected);
        QCOMPARE(controllers.size(), size_t(2));

        QSignalSpy sent(&first.protocol(), &FrameProtocol::frameSent);
        QVERIFY(first.protocol().Fun_QueueCommand("51" + QString(1024, QLatin1Char('0'))));
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sent[0][0].toByteArray().size(), 522);
        QTRY_VERIFY(controllers[0]->codes.contains("51") || controllers[1]->codes.contains("51"));
        QCOMPARE(controllers[0]->codes.count("51") + controllers[1]->codes.count("51"), 1);
    }
};

QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
