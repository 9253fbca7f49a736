// Tests of what differs between Linux and Windows, run on both: GB18030 bytes, lazily zeroed
// pages, the system's serial port names and the console stop requests.
#include "platform/legacy_text.h"
#include "platform/serial_devices.h"
#include "platform/termination_watcher.h"
#include "platform/zeroed_pages.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tz58;

// Checks the platform layer on whichever system it is built for. The GB18030 codec must turn text
// into fixed bytes and read them back. Pages from allocateZeroedPages must read zero, and read
// zero again after rezeroPages. Serial port numbers must map to device names, and a stop request
// must become the TerminationWatcher's Qt signal. Each slot builds its own objects, so nothing is
// shared between slots. The serial and stop-request slots take separate branches for Windows and
// for other systems, and the stop-request slot calls prepareTerminationWatch before it constructs
// the watcher.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Both systems' converters give GBK's bytes for GBK characters and GB18030's four-byte forms
    // beyond them, and read them back.
    void gb18030_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("needsTable"); // a four-byte form of the first plane
        QTest::newRow("ascii") << QStringLiteral("IP=192.168.1.219") << QByteArray("IP=192.168.1.219")
                               << false;
        QTest::newRow("GBK") << QStringLiteral("串口=7") << QByteArray::fromHex("b4aebfda3d37") << false;
        QTest::newRow("scene remark name")
            << QStringLiteral("场景备注") << QByteArray::fromHex("b3a1beb0b1b8d7a2") << false;
        QTest::newRow("euro, two bytes") << QStringLiteral("€") << QByteArray::fromHex("a2e3") << false;
        // Only this row is flagged. The emoji row is also four bytes but is marked false, so it
        // still runs when coversAllCharacters() is false.
        QTest::newRow("latin, four bytes") << QStringLiteral("ÿ") << QByteArray::fromHex("81308b37") << true;
        QTest::newRow("beyond the BMP") << QStringLiteral("😀") << QByteArray::fromHex("9439fc36") << false;
        // A null QString must encode to an empty QByteArray, and empty bytes must decode back to
        // an equal string.
        QTest::newRow("empty") << QString() << QByteArray() << false;
    }
    void gb18030()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, needsTable);
        const platform::Gb18030Codec codec;
        QVERIFY(codec.isValid());
        // The skip comes after the isValid check, so a codec that cannot be built at all still
        // fails instead of being skipped; only flagged rows may skip.
        if (needsTable && !codec.coversAllCharacters())
            QSKIP("this system has GBK but no GB18030 table (Wine)");
        // Comparing spaced hex rather than raw bytes makes a failure print the two sides byte by
        // byte.
        QCOMPARE(codec.encode(text).toHex(' '), bytes.toHex(' '));
        QCOMPARE(codec.decode(bytes), text);
    }

    void zeroedPagesReadZeroAgainAfterRezeroing()
    {
        // 64 MiB, so the block spans many pages and the checks at the start, in the middle and at
        // the end touch different pages.
        constexpr std::size_t bytes = std::size_t(64) << 20;
        auto *block = static_cast<std::uint8_t *>(platform::allocateZeroedPages(bytes));
        QVERIFY(block);
        QCOMPARE(block[0], 0);
        QCOMPARE(block[bytes - 1], 0);
        // Dirties bytes 4096 through 16383 and the last byte, so rezeroPages must clear written
        // memory both in the middle and at the very end.
        std::memset(block + 4096, 0x5A, 3 * 4096);
        block[bytes - 1] = 7;
        QVERIFY(platform::rezeroPages(block, bytes));
        QCOMPARE(block[4096], 0);
        // 4 * 4096 - 1 = 16383, the last byte the memset wrote.
        QCOMPARE(block[4 * 4096 - 1], 0);
        QCOMPARE(block[bytes - 1], 0);
        // Usable again after rezeroing.
        block[100] = 1;
        QCOMPARE(block[100], 1);
        // Released with the same pointer and size that were allocated.
        platform::releaseZeroedPages(block, bytes);
    }

    void serialPortNumbers()
    {
#ifdef Q_OS_WIN
        // On Windows the number maps straight to a COM name with no directory scan; port 0 has no
        // device and gives an empty string.
        QCOMPARE(platform::serialDeviceForPort(7, QString()), QStringLiteral("COM7"));
        QCOMPARE(platform::serialDeviceForPort(1, QString()), QStringLiteral("COM1"));
        QCOMPARE(platform::serialDeviceForPort(0, QString()), QString());
        // A Unix-style path and a COM port that is not present both report Missing.
        QCOMPARE(platform::serialDeviceAccess(QStringLiteral("/dev/ttyS0")), DeviceAccess::Missing);
        QCOMPARE(platform::serialDeviceAccess(QStringLiteral("COM250")), DeviceAccess::Missing);
#else
        QTemporaryDir dev;
        // The files are created out of order, and ttySx has no number; the expected list is sorted
        // numerically within ttyS (10 after 2), puts ttyUSB and then ttyACM after it, and drops
        // ttySx.
        for (const char *name : {"ttyS1", "ttyS0", "ttyUSB0", "ttyS10", "ttyS2", "ttyACM0", "ttySx"}) {
            QFile f(dev.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QStringList expected{dev.filePath("ttyS0"),  dev.filePath("ttyS1"),   dev.filePath("ttyS2"),
                                   dev.filePath("ttyS10"), dev.filePath("ttyUSB0"), dev.filePath("ttyACM0")};
        QCOMPARE(platform::serialDevices(dev.path()), expected);
        // Ports count from 1 through that sorted list: port 4 is the fourth entry, ttyS10, and
        // port 7 lies past the six entries, so it gives an empty string.
        QCOMPARE(platform::serialDeviceForPort(4, dev.path()), dev.filePath("ttyS10"));
        QCOMPARE(platform::serialDeviceForPort(7, dev.path()), QString());
        // A file the test created counts as Allowed; a name never created counts as Missing.
        QCOMPARE(platform::serialDeviceAccess(dev.filePath("ttyS0")), DeviceAccess::Allowed);
        QCOMPARE(platform::serialDeviceAccess(dev.filePath("ttyS9")), DeviceAccess::Missing);
#endif
    }

    // A stop request (Ctrl+C on Windows, SIGTERM on Linux) arrives as the watcher's signal on this
    // thread, and the process goes on.
    void stopRequestBecomesASignal()
    {
        platform::prepareTerminationWatch();
        platform::TerminationWatcher watcher;
        QVERIFY(watcher.isWatching());
        QSignalSpy spy(&watcher, &platform::TerminationWatcher::terminationRequested);
#ifdef Q_OS_WIN
        // Process group 0 sends Ctrl+C to every process attached to this console, this test
        // included; the call fails when there is no console.
        if (!::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
            QSKIP("no console to send Ctrl+C to");
        // The signal arrives through the event loop, so the spy is polled for up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
        // The signal's argument is the signal number, SIGINT for Ctrl+C.
        QCOMPARE(spy.at(0).at(0).toInt(), SIGINT);
#else
        QCOMPARE(std::raise(SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
        // The argument is the raised signal's number.
        QCOMPARE(spy.at(0).at(0).toInt(), SIGTERM);
#endif
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
