// Tests of the port numbering: COMn links in the ports folders first (in their order), then the
// existing tty devices in wine's order.
#include "link/serial_port_directory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tz58;

// Every test reads one tree built once in initTestCase, and no test changes it, so the tests can
// run in any order.
class TestSerialPortDirectory : public QObject
{
    Q_OBJECT
private:
    // Owns the whole tree; it is removed when the test object is destroyed.
    QTemporaryDir root_;
    QString devices_;
    QString ports_;
    QString morePorts_;

    // Creates an empty file to stand in for a device; a failed QVERIFY here returns only from this
    // helper, so the failure is recorded but setup carries on.
    void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        QDir base(root_.path());
        QVERIFY(base.mkpath(QStringLiteral("dev")));
        QVERIFY(base.mkpath(QStringLiteral("ports")));
        devices_ = base.filePath(QStringLiteral("dev"));
        ports_ = base.filePath(QStringLiteral("ports"));
        // The names are created out of order, and some only look like devices (ttySX, ttyS, tty0,
        // ttyUSB1x); the expected list in existingDevicesInWineOrder shows these are skipped.
        for (const char *name : {"ttyS10", "ttyS2", "ttyS0", "ttyS1", "ttyACM0", "ttyUSB1", "ttyUSB0",
                                 "ttySX", "ttyS", "tty0", "ttyUSB1x"})
            touch(devices_ + '/' + QLatin1String(name));
        // Without links port 7 would be ttyACM0, the 7th device; this link makes it ttyUSB1. The
        // lower-case com2 link also counts, and COM3 points at a path that does not exist.
        QVERIFY(QFile::link(devices_ + "/ttyUSB1", ports_ + "/COM7"));
        QVERIFY(QFile::link(devices_ + "/ttyACM0", ports_ + "/com2"));
        QVERIFY(QFile::link(root_.filePath(QStringLiteral("nowhere")), ports_ + "/COM3"));
        // A second ports folder, searched after the first.
        QVERIFY(base.mkpath(QStringLiteral("more/ports")));
        morePorts_ = base.filePath(QStringLiteral("more/ports"));
        // COM7 here clashes with the first folder's COM7 and must lose to it, while COM9 exists
        // only in this folder.
        QVERIFY(QFile::link(devices_ + "/ttyS2", morePorts_ + "/COM7"));
        QVERIFY(QFile::link(devices_ + "/ttyS10", morePorts_ + "/COM9"));
    }

    void existingDevicesInWineOrder()
    {
        const SerialPortDirectory directory(ports_, devices_);
        QStringList expected;
        for (const char *name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1", "ttyACM0"})
            expected << devices_ + '/' + QLatin1String(name);
        // Numbers sort as numbers, so ttyS2 comes before ttyS10, and each family is kept whole:
        // all ttyS, then ttyUSB, then ttyACM.
        QCOMPARE(directory.existingDevices(), expected);
    }

    void devicePath_data()
    {
        QTest::addColumn<bool>("withPorts");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        QTest::newRow("first device") << true << 1 << "dev/ttyS0";
        QTest::newRow("lower-case link") << true << 2 << "dev/ttyACM0";
        QTest::newRow("dangling link still decides") << true << 3 << "nowhere";
        QTest::newRow("ttyS10 after ttyS2") << true << 4 << "dev/ttyS10";
        QTest::newRow("USB after the ttyS devices") << true << 5 << "dev/ttyUSB0";
        QTest::newRow("link overrides the 7th device") << true << 7 << "dev/ttyUSB1";
        // There are 7 devices and no COM8 link, so port 8 has no device.
        QTest::newRow("beyond the devices") << true << 8 << "";
        QTest::newRow("zero") << true << 0 << "";
        QTest::newRow("negative") << true << -1 << "";
        QTest::newRow("no ports folder: 2nd device") << false << 2 << "dev/ttyS1";
        QTest::newRow("no ports folder: 7th device") << false << 7 << "dev/ttyACM0";
    }
    void devicePath()
    {
        QFETCH(bool, withPorts);
        QFETCH(int, port);
        QFETCH(QString, device);
        // Without ports a folder that does not exist is passed, so only the device order decides.
        const SerialPortDirectory directory(withPorts ? ports_ : root_.filePath(QStringLiteral("missing")),
                                            devices_);
        // absoluteFilePath does not follow links, so this checks that devicePath returns the
        // link's target and not the COMn link itself.
        const QString expected =
            device.isEmpty() ? QString() : QFileInfo(root_.filePath(device)).absoluteFilePath();
        const QString actual = directory.devicePath(port);
        // An empty result is compared as it stands, so "no device" cannot be mistaken for a path.
        QCOMPARE(actual.isEmpty() ? actual : QFileInfo(actual).absoluteFilePath(), expected);
    }

    void severalPortsFolders_data()
    {
        QTest::addColumn<bool>("firstThere");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        QTest::newRow("link in both: the first folder's") << true << 7 << "dev/ttyUSB1";
        QTest::newRow("link in the second only") << true << 9 << "dev/ttyS10";
        QTest::newRow("link in the first only") << true << 2 << "dev/ttyACM0";
        QTest::newRow("no link: the n-th device") << true << 5 << "dev/ttyUSB0";
        // With the first folder gone, port 7 comes from the second folder's link to ttyS2 rather
        // than from the first folder's ttyUSB1.
        QTest::newRow("first folder missing") << false << 7 << "dev/ttyS2";
    }
    void severalPortsFolders()
    {
        QFETCH(bool, firstThere);
        QFETCH(int, port);
        QFETCH(QString, device);
        const QString first = firstThere ? ports_ : root_.filePath(QStringLiteral("missing"));
        const SerialPortDirectory directory(QStringList{first, morePorts_}, devices_);
        QCOMPARE(QFileInfo(directory.devicePath(port)).absoluteFilePath(),
                 QFileInfo(root_.filePath(device)).absoluteFilePath());
    }

    void emptyDeviceFolderGivesNoPorts()
    {
        QTemporaryDir empty;
        // An empty ports folder name and a device folder with no entries leave no port at all, so
        // even port 1 maps to nothing.
        const SerialPortDirectory directory(QString(), empty.path());
        QVERIFY(directory.existingDevices().isEmpty());
        QVERIFY(directory.devicePath(1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSerialPortDirectory)
#include "tst_serial_port_directory.moc"
