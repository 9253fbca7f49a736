// Tests of the connect dialogs' logic: the fields' texts from set.ini, the baud list, a picked
// port stored at once, the device a port number stands for, and the Wi-Fi address defaults.
#include "../support/socat_pair.h"
#include "app/serial_connect_model.h"
#include "app/tool_texts.h"
#include "app/wifi_endpoint.h"
#include "common/clock.h"
#include "link/link.h"
#include "settings/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace tz58;

namespace
{

// Builds a link and a model over one temporary folder; members are constructed in declaration
// order, so dir exists before link and model take paths from it.
struct Rig {
    // With no folder given, the link is pointed at dir/ports, which is not created here, so a
    // plain rig finds no ports.
    explicit Rig(const QString &ports = QString())
        : link(clock, SerialPortDirectory(ports.isEmpty() ? dir.filePath(QStringLiteral("ports")) : ports,
                                          dir.filePath(QStringLiteral("dev"))))
    {
        QDir(dir.path()).mkpath(QStringLiteral("dev"));
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("set.ini")); }
    // Writes the text as UTF-8 over set.ini; a failed open is recorded as a test failure and
    // returns only from this helper.
    void write(const QString &text)
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir dir;
    ManualClock clock;
    Link link;
    // The model reads the rig's set.ini and works through the link's serial port and manager.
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
        // An empty baud falls back to 9600, while the port text is taken as stored.
        QTest::newRow("empty baud") << "串口=3\r\n波特率=\r\n"
                                    << "3"
                                    << "9600";
        // With no file, the port field is empty and the baud is still 9600.
        QTest::newRow("no file") << QString() << ""
                                 << "9600";
        // Loading does not check values: a non-numeric port and a baud that is not in the list are
        // both shown as stored.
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
        // Only the "no file" row passes a null string, so every other row writes a file.
        if (!settings.isNull())
            rig.write(settings);
        const SerialConnectModel::Fields fields = rig.model.load();
        // The rig has no ports folder, so the list of found ports is empty in every row.
        QVERIFY(fields.ports.isEmpty());
        QCOMPARE(fields.portText, port);
        QCOMPARE(fields.baudText, baud);
    }

    void baudListInOrder()
    {
        QCOMPARE(SerialConnectModel::baudRates(),
                 (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "115200"}));
    }

    // Picking a port rewrites only the port key, keeps the other keys in the file, and starts no
    // connection.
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
        // An empty port and a baud that is not a number are both refused, and the manager is left
        // with no link kind.
        QVERIFY(!rig.model.Command串口连接_Click(QString(), QStringLiteral("9600")));
        QVERIFY(!rig.model.Command串口连接_Click(QStringLiteral("3"), QStringLiteral("fast")));
        QCOMPARE(rig.link.manager().linkKind(), LinkKind::None);
        // Only a numeric pair starts a serial connect, which leaves a single log line naming port
        // 3.
        QVERIFY(rig.model.Command串口连接_Click(QStringLiteral("3"), QStringLiteral("9600")));
        QCOMPARE(rig.link.manager().linkKind(), LinkKind::Serial);
        QCOMPARE(connectLogText(rig.link.manager().serialLog()), QStringLiteral("正在连接串口 3\r\n"));
    }

    void portNumbersNameTheirDevicesAndWhetherTheyMayBeOpened_data()
    {
        QTest::addColumn<QString>("target"); // what ports/COM7 points at; "file:MODE" makes a file
        QTest::addColumn<QString>("text");
        QTest::newRow("may be opened") << "/dev/null"
                                       << "串口7：/dev/null（可以打开）";
        QTest::newRow("missing") << "/nonexistent/ttyUSB9"
                                 << "串口7：/nonexistent/ttyUSB9（设备不存在）";
        // The %1 is filled in by the test with the locked file's path, because that file lives in
        // the temporary folder.
        QTest::newRow("no permission") << "file:0400"
                                       << "串口7：%1（没有权限打开，请把当前用户加入 dialout 组）";
    }
    void portNumbersNameTheirDevicesAndWhetherTheyMayBeOpened()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        Rig rig;
        // The ports folder is made here because the rig does not create it; COM7 in it is a
        // symbolic link to the row's target.
        QDir(rig.dir.path()).mkpath(QStringLiteral("ports"));
        if (target.startsWith(QStringLiteral("file:"))) {
            // Root is not held back by file permissions, so the case without permission could not
            // arise.
            if (::geteuid() == 0)
                QSKIP("root may open every device");
            const QString file = rig.dir.filePath(QStringLiteral("ttyLocked"));
            QFile device(file);
            QVERIFY(device.open(QIODevice::WriteOnly));
            device.close();
            // Only owner read is left, which the row expects to be reported as a missing
            // permission.
            QVERIFY(device.setPermissions(QFileDevice::ReadOwner));
            target = file;
            text = text.arg(file);
        }
        QVERIFY(QFile::link(target, rig.dir.filePath(QStringLiteral("ports/COM7"))));
        // The link's target comes back as written, so even a target that does not exist is named.
        QCOMPARE(rig.model.deviceFor(QStringLiteral("7")), target);
        QCOMPARE(rig.model.deviceText(QStringLiteral("7")), text);
        // Ports 8, x and 31 have no link in the folder, so none of them names a device.
        QCOMPARE(rig.model.deviceFor(QStringLiteral("8")), QString());
        QCOMPARE(rig.model.deviceText(QStringLiteral("8")), QStringLiteral("串口8没有对应的设备"));
        QCOMPARE(rig.model.deviceFor(QStringLiteral("x")), QString());
        QCOMPARE(rig.model.deviceFor(QStringLiteral("31")), QString());
    }

    void openablePortsAreListedWithTheirDevice()
    {
        TZ58_NEED_SOCAT();
        test::SocatPair pair;
        QVERIFY(pair.start());
        QTemporaryDir ports;
        // COM5 points at one end of a live socat pair and COM6 at a path that does not exist; only
        // COM5 is expected in the list, given with the canonical path of its end.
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
        // A missing file and empty values both fall back to the same host and port.
        QTest::newRow("empty values") << "IP=\r\n端口=\r\n"
                                      << "192.168.1.219"
                                      << "3219";
        QTest::newRow("stored") << "IP=127.0.0.1\r\n端口=40000\r\n"
                                << "127.0.0.1"
                                << "40000";
        // The port is not checked on reading: the non-numeric value is kept, while the missing
        // host still takes its default.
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
    void typedWifiFieldsAreChecked_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error"); // empty: taken, trimmed
        const QString badHost = QStringLiteral("设备地址不正确！请输入IP地址（如192.168.1.219）或主机名。");
        const QString badPort = QStringLiteral("端口不正确！请输入1到65535之间的数字。");
        QTest::newRow("IPv4") << "192.168.1.219"
                              << "3219"
                              << "";
        QTest::newRow("blanks around") << " 10.0.0.7 "
                                       << " 1 "
                                       << "";
        QTest::newRow("host name") << "controller-3.venue.local"
                                   << "65535"
                                   << "";
        QTest::newRow("single label") << "localhost"
                                      << "3219"
                                      << "";
        QTest::newRow("octet above 255") << "192.168.1.300"
                                         << "3219" << badHost;
        // A dotted row of numbers is refused as a host, even though each part alone could pass as
        // a name label.
        QTest::newRow("three octets") << "192.168.1"
                                      << "3219" << badHost;
        // An address of blanks only trims to nothing and is refused.
        QTest::newRow("empty address") << "  "
                                       << "3219" << badHost;
        QTest::newRow("blank inside") << "192.168 .1.2"
                                      << "3219" << badHost;
        QTest::newRow("hyphen first") << "-ctl.local"
                                      << "3219" << badHost;
        QTest::newRow("empty label") << "ctl..local"
                                     << "3219" << badHost;
        QTest::newRow("underscore") << "ctl_1"
                                    << "3219" << badHost;
        // The port must be plain digits from 1 to 65535, so 0, 65536, a leading sign, trailing
        // letters and an empty field all give the port message.
        QTest::newRow("port 0") << "10.0.0.7"
                                << "0" << badPort;
        QTest::newRow("port 65536") << "10.0.0.7"
                                    << "65536" << badPort;
        QTest::newRow("port with sign") << "10.0.0.7"
                                        << "+80" << badPort;
        QTest::newRow("port not a number") << "10.0.0.7"
                                           << "32a" << badPort;
        QTest::newRow("port empty") << "10.0.0.7"
                                    << "" << badPort;
    }
    void typedWifiFieldsAreChecked()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, error);
        QString told;
        const auto endpoint = WifiEndpoint::fromFields(host, port, &told);
        // An endpoint comes back exactly when no error is expected, and the text told must match,
        // including when it is empty.
        QCOMPARE(endpoint.has_value(), error.isEmpty());
        QCOMPARE(told, error);
        if (!endpoint)
            return;
        // Accepted values come back trimmed of their blanks.
        QCOMPARE(endpoint->host, host.trimmed());
        QCOMPARE(endpoint->port, port.trimmed());
        // Stored under the keys it is read from.
        Rig rig;
        // The file already holds another IP and a version key, so storing must replace the one and
        // keep the other.
        rig.write(QStringLiteral("版本=20160427\r\nIP=1.2.3.4\r\n"));
        QVERIFY(endpoint->store(rig.settingsPath()));
        // Reading back through fromSettings shows that store writes under the same keys that
        // fromSettings reads.
        const WifiEndpoint back = WifiEndpoint::fromSettings(rig.settingsPath());
        QCOMPARE(back.host, endpoint->host);
        QCOMPARE(back.port, endpoint->port);
        QCOMPARE(Fun_ReadSetting(rig.settingsPath(), QStringLiteral("版本")), QStringLiteral("20160427"));
    }
};

QTEST_GUILESS_MAIN(TestSerialConnectModel)
#include "tst_serial_connect_model.moc"
