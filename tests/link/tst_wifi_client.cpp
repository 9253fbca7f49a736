// Tests of the Wi-Fi client against a QTcpServer on 127.0.0.1.
#include "link/wifi_client.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace tz58;

// init gives each test a new server on a free port and a new client; the fixture helpers below
// rely on that.
class TestWifiClient : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTcpServer> server_;
    std::unique_ptr<WifiClient> client_;
    // The socket comes from nextPendingConnection, so the server owns it and deletes it with
    // itself; init only clears this pointer.
    QTcpSocket *peer_ = nullptr;

    // Returned as text because connectToController takes the port as a string.
    QString port() const { return QString::number(server_->serverPort()); }

    // Waits for both ends: the client reporting connected does not by itself mean the server has
    // queued the connection.
    void connectClient()
    {
        QVERIFY(client_->connectToController(QStringLiteral("127.0.0.1"), port()));
        QTRY_VERIFY(client_->isConnected());
        QTRY_VERIFY(server_->hasPendingConnections());
        peer_ = server_->nextPendingConnection();
        QVERIFY(peer_);
    }

    // What the peer reads until `count` bytes have come or `maxMs` have passed.
    QByteArray peerReads(qsizetype count, int maxMs = 30000)
    {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                got += peer_->readAll();
                return got.size() >= count;
            },
            maxMs);
        return got;
    }

private slots:
    void init()
    {
        server_ = std::make_unique<QTcpServer>();
        // Port 0 lets the system choose a free port, which port() reads back.
        QVERIFY(server_->listen(QHostAddress::LocalHost, 0));
        client_ = std::make_unique<WifiClient>();
        peer_ = nullptr;
    }
    void cleanup()
    {
        client_.reset();
        server_.reset();
    }

    void defaults()
    {
        QCOMPARE(WifiClient::defaultHost(), QStringLiteral("192.168.1.219"));
        QCOMPARE(WifiClient::defaultPort(), QStringLiteral("3219"));
    }

    void sendsWholeFramesWhenConnected()
    {
        QSignalSpy connected(client_.get(), &WifiClient::socketConnected);
        connectClient();
        QCOMPARE(connected.size(), 1);
        client_->sendFrame(QByteArray::fromHex("AA55AA55A50005F400F9"));
        client_->sendFrame(QByteArray::fromHex("AA55AA55A5000598009D"));
        // Two 10-byte frames arrive back to back as 20 bytes, with nothing between them.
        QCOMPARE(peerReads(20), QByteArray::fromHex("AA55AA55A50005F400F9AA55AA55A5000598009D"));
        // Polled, so the client need not be ready again straight after the sends.
        QTRY_VERIFY(client_->readyForFrame());
    }

    void sendWhileNotConnectedIsLost()
    {
        // A client that never connected still reports ready, so this F4 is accepted and dropped.
        QVERIFY(client_->readyForFrame());
        client_->sendFrame(QByteArray::fromHex("F4"));
        QVERIFY(client_->connectToController(QStringLiteral("127.0.0.1"), port()));
        client_->sendFrame(QByteArray::fromHex("F5")); // still connecting
        QTRY_VERIFY(client_->isConnected());
        QTRY_VERIFY(server_->hasPendingConnections());
        peer_ = server_->nextPendingConnection();
        client_->sendFrame(QByteArray::fromHex("F6"));
        client_->sendFrame(QByteArray::fromHex("F7"));
        // Only what was sent on the open connection arrives, in order.
        QCOMPARE(peerReads(2), QByteArray::fromHex("F6F7"));
    }

    void receivedChunksBecomeDataEvents()
    {
        QSignalSpy data(client_.get(), &WifiClient::dataReceived);
        connectClient();
        // Because 251 is prime, the pattern does not line up with power-of-two chunk sizes, so a
        // lost, repeated or swapped chunk changes the joined bytes.
        QByteArray sent(20000, '\0');
        for (int i = 0; i < sent.size(); ++i)
            sent[i] = char(i % 251);
        peer_->write(sent);
        // Joins the byte-array argument of every dataReceived emission, in order.
        const auto joined = [&] {
            QByteArray all;
            for (const auto &event : data)
                all += event[0].toByteArray();
            return all;
        };
        QTRY_COMPARE(joined().size(), sent.size());
        QCOMPARE(joined(), sent);
        for (const auto &event : data) {
            QVERIFY(!event[0].toByteArray().isEmpty());
            QVERIFY(event[0].toByteArray().size() <= WifiClient::ReadChunkBytes);
        }
    }

    void connectRefusedUnlessClosedOrPortInvalid_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        // Ports 0 and 65536 lie outside 1 to 65535; text that is not a number and an empty host
        // are refused as well.
        QTest::newRow("port 0") << "127.0.0.1"
                                << "0";
        QTest::newRow("port 65536") << "127.0.0.1"
                                    << "65536";
        QTest::newRow("port not a number") << "127.0.0.1"
                                           << "abc";
        QTest::newRow("empty port") << "127.0.0.1"
                                    << "";
        QTest::newRow("empty host") << ""
                                    << "3219";
    }
    void connectRefusedUnlessClosedOrPortInvalid()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QVERIFY(!client_->connectToController(host, port));
        // A refused call must not start a connection attempt.
        QCOMPARE(client_->state(), QAbstractSocket::UnconnectedState);
    }

    void connectWhileConnectedIsRefused()
    {
        connectClient();
        // The refused second connect leaves the open connection as it was.
        QVERIFY(!client_->connectToController(QStringLiteral("127.0.0.1"), port()));
        QVERIFY(client_->isConnected());
        client_->closeSocket();
        // Checked without waiting: closing puts the client in UnconnectedState at once, and a
        // second close still allows a new connect.
        QCOMPARE(client_->state(), QAbstractSocket::UnconnectedState);
        client_->closeSocket();
        QVERIFY(client_->connectToController(QStringLiteral("127.0.0.1"), port()));
        QTRY_VERIFY(client_->isConnected());
    }

    void refusedConnectionClosesTheSocketOnce()
    {
        // The port number is kept before the server closes, so the connect goes to a local port
        // that nothing listens on.
        const QString deadPort = port();
        server_->close();
        QSignalSpy closed(client_.get(), &WifiClient::socketClosedOnError);
        QVERIFY(client_->connectToController(QStringLiteral("127.0.0.1"), deadPort));
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(client_->state(), QAbstractSocket::UnconnectedState);
        // A later connection works, and no second report of the refused one came before it.
        QVERIFY(server_->listen(QHostAddress::LocalHost, 0));
        connectClient();
        QCOMPARE(closed.size(), 1);
    }

    void peerClosingClosesTheSocket()
    {
        QSignalSpy closed(client_.get(), &WifiClient::socketClosedOnError);
        connectClient();
        // A close from the peer counts as a close on error, and afterwards the client can connect
        // again; connectClient replaces peer_.
        peer_->close();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(client_->state(), QAbstractSocket::UnconnectedState);
        connectClient();
        QVERIFY(client_->isConnected());
    }
};

QTEST_GUILESS_MAIN(TestWifiClient)
#include "tst_wifi_client.moc"
