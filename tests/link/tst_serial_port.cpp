// Tests of the serial port on a real QSerialPort over a socat pseudo-terminal pair: the port
// under test opens end `a` through a COM7 link, a plain QSerialPort plays the controller on end
// `b`.
#include "../support/fake_transport.h"
#include "../support/socat_pair.h"
#include "link/serial_port.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace tz58;
using tz58::test::SocatPair;

namespace
{

constexpr int ComNumber = 7;

// Reads from the peer while the event loop runs, so that the port under test can write; stops
// once `count` bytes have come or `maxMs` have passed.
QByteArray readExactly(QSerialPort &peer, qsizetype count, int maxMs = 30000)
{
    QByteArray got;
    (void)QTest::qWaitFor(
        [&] {
            got += peer.readAll();
            return got.size() >= count;
        },
        maxMs);
    return got;
}

// How many bytes wait to be read at the pseudo-terminal `path`, looked at through a descriptor of
// its own so that nothing is taken from them; -1 when it cannot be opened.
int bytesWaitingAt(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0)
        waiting = -1;
    ::close(fd);
    return waiting;
}

// Writes `bytes` to the pseudo-terminal `path` through a descriptor of its own.
bool writeTo(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return written;
}

// Lets the event loop go round until `passes` zero-time timers, each queued by the one before,
// have fired: every socket notifier that is ready gets its turn in each of those rounds.
bool letEventLoopRun(int passes)
{
    int fired = 0;
    std::function<void()> next = [&] {
        if (++fired < passes)
            QTimer::singleShot(0, next);
    };
    QTimer::singleShot(0, next);
    return QTest::qWaitFor([&] { return fired >= passes; }, 30000);
}

} // namespace

class TestSerialPort : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SocatPair> pair_;
    std::unique_ptr<SerialPort> port_;
    std::unique_ptr<QSerialPort> peer_;

    // Drains what the port has received until `expected` bytes have come or `ms` have passed.
    QByteArray collect(qsizetype expected, int ms = 30000)
    {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                got += port_->readReceived(SerialPort::MaxReadBytes);
                return got.size() >= expected;
            },
            ms);
        return got;
    }

private slots:
    void init()
    {
        TZ58_NEED_SOCAT();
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
        QVERIFY(peer_->waitForBytesWritten(30000));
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
        QVERIFY(peer_->waitForBytesWritten(30000));
        QTRY_COMPARE_WITH_TIMEOUT(bytesWaitingAt(pair_->endA()), 5, 30000);
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QCOMPARE(peer_->write("new"), 3);
        QVERIFY(peer_->waitForBytesWritten(30000));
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
        // Bytes written to the device after the send reach the peer after anything it sent.
        QVERIFY(writeTo(pair_->endA(), "mark"));
        QCOMPARE(readExactly(*peer_, 4), QByteArray("mark"));
        // Bytes from the peer wait at the device and are not read by the closed port.
        QCOMPARE(peer_->write("xy"), 2);
        QVERIFY(peer_->waitForBytesWritten(30000));
        QTRY_COMPARE_WITH_TIMEOUT(bytesWaitingAt(pair_->endA()), 2, 30000);
        QVERIFY(port_->readReceived(SerialPort::MaxReadBytes).isEmpty());
    }

    void notReadyWhileBytesWait()
    {
        QVERIFY(port_->Fun_OpenPort(ComNumber, "9600", "8", "0", "0"));
        QVERIFY(port_->readyForFrame());
        // Far more than the pseudo-terminals buffer while the peer reads nothing.
        peer_->setReadBufferSize(16);
        const QByteArray big(qsizetype(256) * 1024, '\x51');
        port_->sendFrame(big);
        QVERIFY(!port_->readyForFrame());
        // Once bytes reach the peer the port is writing; it stays not ready while the rest waits.
        QTRY_VERIFY_WITH_TIMEOUT(peer_->bytesAvailable() > 0, 30000);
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
        // A port left open would report the dead device on every round of the event loop.
        QVERIFY(letEventLoopRun(20));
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
