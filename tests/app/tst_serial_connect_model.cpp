// Tests of the connect dialogs' logic: the fields' texts from set.ini, the baud list, a picked
// port stored at once, the device a port number stands for, and the Wi-Fi address defaults.
#include "../support/socat_pair.h"
#include "app/serial_connect_model.h"
#include "app/wifi_endpoint.h"
#include "common/clock.h"
#include "link/link.h"
#include "settings/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tz58;

namespace
{

struct Rig {
    explicit Rig(const QString &ports = QString())
        : link(clock, SerialPortDirectory(ports.isEmpty() ? dir.filePath(QStringLiteral("ports")) : ports,
                                          dir.filePath(QStringLiteral("dev"))))
    {
        QDir(dir.path()).mkpath(QStringLiteral("dev"));
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("set.ini")); }
    void write(const QString &text)
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir dir;
    ManualClock clock;
    Link link;
    SerialConnectModel model{settingsPath(), link.serialPort(), link.manager()};
};

} // namespace

class TestSerialConnectModel : public QObject
{
    Q_OBJECT
private slots:
    void fieldsComeFromTheSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::newRow("defaults") << "版本=20160427\r\n串口=1\r\n波特率=9600\r\n"
                                  << "1"
                                  << "9600";
        QTest::newRow("stored") << "串口=12\r\n波特率=115200\r\n"
                                << "12"
                                << "115200";
        QTest::newRow("empty baud") << "串口=3\r\n波特率=\r\n"
                                    << "3"
                                    << "9600";
        QTest::newRow("no file") << QString() << ""
                                 << "9600";
        QTest::newRow("odd values kept") << "串口=x\r\n波特率=123\r\n"
                                         << "x"
                                         << "123";
    }
    void fieldsComeFromTheSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QString, port);
        QFETCH(QString, baud);
        Rig rig;
        if (!settings.isNull())
            rig.write(settings);
        const SerialConnectModel::Fields fields = rig.model.load();
        QVERIFY(fields.ports.isEmpty());
        QCOMPARE(fields.portText, port);
        QCOMPARE(fields.baudText, baud);
    }

    void baudListInOrder()
    {
        QCOMPARE(SerialConnectModel::baudRates(),
                 (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "115200"}));
    }

    void pickedPortIsStoredAtOnce()
    {
        Rig rig;
        rig.write(QStringLiteral("版本=20160427\r\n串口=1\r\n联动是完全同步=1\r\n"));
        rig.model.portPicked(QStringLiteral("7"));
        QCOMPARE(Fun_ReadSetting(rig.settingsPath(), QStringLiteral("串口")), QStringLiteral("7"));
        QCOMPARE(Fun_ReadSetting(rig.settingsPath(), QStringLiteral("联动是完全同步")), QStringLiteral("1"));
        QVERIFY(!rig.link.manager().connectInProgress());
    }

    void connectNeedsNumbers()
    {
        Rig rig;
        QVERIFY(!rig.model.Command串口连接_Click(QString(), QStringLiteral("9600")));
        QVERIFY(!rig.model.Command串口连接_Click(QStringLiteral("3"), QStringLiteral("fast")));
        QCOMPARE(rig.link.manager().linkKind(), LinkKind::None);
        QVERIFY(rig.model.Command串口连接_Click(QStringLiteral("3"), QStringLiteral("9600")));
        QCOMPARE(rig.link.manager().linkKind(), LinkKind::Serial);
        QCOMPARE(rig.link.manager().serialLog(), QStringLiteral("正在连接串口 3\r\n"));
    }

    void portNumbersNameTheirDevices()
    {
        Rig rig;
        QDir(rig.dir.path()).mkpath(QStringLiteral("ports"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), rig.dir.filePath(QStringLiteral("ports/COM7"))));
        QCOMPARE(rig.model.deviceFor(QStringLiteral("7")), QStringLiteral("/dev/null"));
        QCOMPARE(rig.model.deviceText(QStringLiteral("7")), QStringLiteral("串口7：/dev/null"));
        QCOMPARE(rig.model.deviceFor(QStringLiteral("8")), QString());
        QCOMPARE(rig.model.deviceText(QStringLiteral("8")), QStringLiteral("串口8没有对应的设备"));
        QCOMPARE(rig.model.deviceFor(QStringLiteral("x")), QString());
        QCOMPARE(rig.model.deviceFor(QStringLiteral("31")), QString());
    }

    void openablePortsAreListedWithTheirDevice()
    {
        if (!test::SocatPair::available())
            QSKIP("socat is not installed");
        test::SocatPair pair;
        QVERIFY(pair.start());
        QTemporaryDir ports;
        QVERIFY(QFile::link(pair.endA(), ports.filePath(QStringLiteral("COM5"))));
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/tty"), ports.filePath(QStringLiteral("COM6"))));
        Rig rig(ports.path());
        rig.write(QStringLiteral("串口=9\r\n"));
        const SerialConnectModel::Fields fields = rig.model.load();
        const QList<SerialConnectModel::PortChoice> expected{
            {"5", QFileInfo(pair.endA()).canonicalFilePath()}};
        QCOMPARE(fields.ports, expected);
        // The stored port is shown whatever the list found.
        QCOMPARE(fields.portText, QStringLiteral("9"));
    }

    void wifiAddressDefaults_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::newRow("no file") << QString() << "192.168.1.219"
                                 << "3219";
        QTest::newRow("empty values") << "IP=\r\n端口=\r\n"
                                      << "192.168.1.219"
                                      << "3219";
        QTest::newRow("stored") << "IP=127.0.0.1\r\n端口=40000\r\n"
                                << "127.0.0.1"
                                << "40000";
        QTest::newRow("port not a number kept") << "端口=abc\r\n"
                                                << "192.168.1.219"
                                                << "abc";
    }
    void wifiAddressDefaults()
    {
        QFETCH(QString, settings);
        QFETCH(QString, host);
        QFETCH(QString, port);
        Rig rig;
        if (!settings.isNull())
            rig.write(settings);
        const WifiEndpoint endpoint = WifiEndpoint::fromSettings(rig.settingsPath());
        QCOMPARE(endpoint.host, host);
        QCOMPARE(endpoint.port, port);
    }
};

QTEST_GUILESS_MAIN(TestSerialConnectModel)
#include "tst_serial_connect_model.moc"
