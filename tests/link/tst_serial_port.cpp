// Tests of the serial port on a real QSerialPort over a socat pseudo-terminal pair: the port
// under test opens end `a` through a COM7 link, a plain QSerialPort plays the controller on end
// `b`.
#include "../support/socat_pair.h"
#include "fake_transport.h"
#include "link/serial_port.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

using namespace tz58;
using tz58::test::SocatPair;

namespace
{

constexpr int ComNumber = 7;

// Reads from the peer while the event loop runs, so that the port under test can write.
QByteArray readExactly(QSerialPort &peer, qsizetype count, int maxMs = 5000)
{
    QByteArray got;
    for (int waited = 0; waited < maxMs && got.size() < count; waited += 10) {
        QTest::qWait(10);
        got += peer.readAll();
    }
    return got;
}

} // namespace

class TestSerialPort : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SocatPair> pair_;
    std::unique_ptr<SerialPort> port_;
    std::unique_ptr<QSerialPort> peer_;

    // Drains what the port has received, waiting up to `ms` for bytes to arrive.
    QByteArray collect(qsizetype expected, int ms = 2000)
    {
        QByteArray got;
        for (int waited = 0; waited < ms && got.size() < expected; waited += 10) {
            QTest::qWait(10);
            got += port_->readReceived(SerialPort::MaxReadBytes);
        }
        return got;
    }

private slots:
    void init()
    {
        if (!SocatPair::available())
            QSKIP("socat is not installed");
        pair_ = std::make_unique<SocatPair>();
        QVERIFY(pair_->start());
        QVERIFY(QFile::link(pair_->endA(), pair_->folder() + QStringLiteral("/COM%1").arg(ComNumber)));
        port_ =
            std::make_unique<SerialPort>(SerialPortDirectory(pair_->folder(), pair_->folder() + "/nodev"));
        peer_ = std::make_unique<QSerialPort>();
        peer_->setPortName(QFileInfo(pair_->endB()).canonicalFilePath());
        peer_->setBaudRate(9600);
        QVERIFY(peer_->open(QIODevice::ReadWrite));
    }
    void cleanup()
    {
        port_.reset();
        peer_.reset();
        pair_.reset();
    }

    void opensTheLinkedDeviceAndSendsFrames()
    {
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QVERIFY(port_->isOpen());
        QCOMPARE(port_->devicePath(), QFileInfo(pair_->endA()).canonicalFilePath());

        port_->sendFrame(QByteArray::fromHex("AA55AA55A50007"));
        QCOMPARE(readExactly(*peer_, 7), QByteArray::fromHex("AA55AA55A50007"));
        port_->sendFrame(QByteArray::fromHex("AA55AA55A50005F400F9"));
        QCOMPARE(readExactly(*peer_, 10), QByteArray::fromHex("AA55AA55A50005F400F9"));
    }

    void readsAtMost402BytesPerCall()
    {
        QVERIFY(port_->Fun_OpenPort(ComNumber, "115200", "8", "0", "0"));
        QByteArray sent(1000, '\0');
        for (int i = 0; i < sent.size(); ++i)
            sent[i] = char(i * 7);
        QCOMPARE(peer_->write(sent), sent.size());
        QVERIFY(peer_->waitForBytesWritten(2000));
        QTRY_COMPARE(port_->bytesWaiting(), qint64(1000));
        const QByteArray first = port_->readReceived(SerialPort::MaxReadBytes);
        QCOMPARE(first.size(), 402);
        const QByteArray second = port_->readReceived(SerialPort::MaxReadBytes);
        QCOMPARE(second.size(), 402);
        const QByteArray rest = port_->readReceived(SerialPort::MaxReadBytes);
        QCOMPARE(rest.size(), 196);
        QCOMPARE(first + second + rest, sent);
        QVERIFY(port_->readReceived(SerialPort::MaxReadBytes).isEmpty());
    }

    void bytesFromBeforeTheOpenAreCleared()
    {
        QCOMPARE(peer_->write("stale"), 5);
        QVERIFY(peer_->waitForBytesWritten(2000));
        QTest::qWait(100);
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QCOMPARE(peer_->write("new"), 3);
        QVERIFY(peer_->waitForBytesWritten(2000));
        QCOMPARE(collect(3), QByteArray("new"));
    }

    void refusesBadSettingsAndMissingDevices_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("bits");
        QTest::newRow("baud not a number") << ComNumber << "fast"
                                           << "8";
        QTest::newRow("empty baud") << ComNumber << ""
                                    << "8";
        QTest::newRow("zero baud") << ComNumber << "0"
                                   << "8";
        QTest::newRow("nine data bits") << ComNumber << "9600"
                                        << "9";
        QTest::newRow("no such port") << 8 << "9600"
                                      << "8";
    }
    void refusesBadSettingsAndMissingDevices()
    {
        QFETCH(int, port);
        QFETCH(QString, baud);
        QFETCH(QString, bits);
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QVERIFY(!port_->Fun_OpenPort(port, baud, bits, "0", "0"));
        // Every open closes the previous port first.
        QVERIFY(!port_->isOpen());
    }

    void closedPortSendsAndReadsNothing()
    {
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        port_->Fun_ClosePort();
        port_->Fun_ClosePort();
        QVERIFY(!port_->isOpen());
        QVERIFY(port_->readyForFrame());
        port_->sendFrame(QByteArray::fromHex("F4"));
        QVERIFY(readExactly(*peer_, 1, 100).isEmpty());
        QCOMPARE(peer_->write("xy"), 2);
        QVERIFY(peer_->waitForBytesWritten(2000));
        QTest::qWait(50);
        QVERIFY(port_->readReceived(SerialPort::MaxReadBytes).isEmpty());
    }

    void notReadyWhileBytesWait()
    {
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QVERIFY(port_->readyForFrame());
        // Far more than the pseudo-terminals buffer while the peer reads nothing.
        peer_->setReadBufferSize(16);
        const QByteArray big(256 * 1024, '\x51');
        port_->sendFrame(big);
        QTest::qWait(50);
        QVERIFY(!port_->readyForFrame());
        peer_->setReadBufferSize(0);
        QCOMPARE(readExactly(*peer_, big.size()).size(), big.size());
        QTRY_VERIFY(port_->readyForFrame());
    }

    void closedPseudoTerminalClosesThePortOnce()
    {
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QSignalSpy lost(port_.get(), &SerialPort::portLost);
        peer_.reset();
        pair_->stop();
        QTRY_VERIFY(!port_->isOpen());
        QCOMPARE(lost.size(), 1);
        QTest::qWait(200);
        QCOMPARE(lost.size(), 1);
        QVERIFY(port_->readReceived(SerialPort::MaxReadBytes).isEmpty());
        port_->sendFrame(QByteArray::fromHex("F4"));
    }

    void listsThePortsThatOpen()
    {
        QTemporaryDir devices;
        QVERIFY(QFile::link(pair_->endB(), devices.filePath(QStringLiteral("ttyS0"))));
        QVERIFY(
            QFile::link(devices.filePath(QStringLiteral("gone")), devices.filePath(QStringLiteral("ttyS1"))));
        peer_.reset();
        SerialPort lister(SerialPortDirectory(pair_->folder(), devices.path()));
        QCOMPARE(lister.Fun_ListPorts(), (QStringList{"1", "7"}));
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serial_port.moc"
