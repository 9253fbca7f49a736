// Tests of telling whether two download endpoints reach the same controller: host names and
// addresses on a fake resolver, IPv4 in IPv6 form, ports, serial port numbers and the devices
// they stand for through links, and the search over a list of endpoints.
#include "download/controller_address.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tz58;

namespace
{

// A resolver that knows a few names, as /etc/hosts would.
QList<QHostAddress> fakeLookup(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return {QHostAddress(QStringLiteral("::1")), QHostAddress(QStringLiteral("127.0.0.1"))};
    if (host == QLatin1String("hall-a.local"))
        return {QHostAddress(QStringLiteral("192.168.1.31"))};
    // Two different names that give one address, for the row where both names must count as one
    // controller.
    if (host == QLatin1String("hall-a-alias.local"))
        return {QHostAddress(QStringLiteral("192.168.1.31"))};
    // Any other name resolves to nothing. These names can then only match by their own text.
    return {};
}

} // namespace

class TestControllerAddress : public QObject
{
    Q_OBJECT
private:
    // The directory lives for the whole test case, so the files and links made in initTestCase
    // stay in place for every test.
    QTemporaryDir root_;
    QString devices_;
    QString ports_;

private slots:
    // Runs once before all test functions. It makes a dev folder holding empty files named ttyUSB0
    // and ttyUSB1, and a ports folder whose COM entries are links to them.
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        QDir base(root_.path());
        QVERIFY(base.mkpath(QStringLiteral("dev")));
        QVERIFY(base.mkpath(QStringLiteral("ports")));
        devices_ = base.filePath(QStringLiteral("dev"));
        ports_ = base.filePath(QStringLiteral("ports"));
        for (const char *name : {"ttyUSB0", "ttyUSB1"}) {
            QFile file(devices_ + '/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Port 7 is ttyUSB0 through a pseudo-terminal-like chain of links; port 8 is ttyUSB1.
        QVERIFY(QFile::link(devices_ + "/ttyUSB0", base.filePath(QStringLiteral("tz58-a"))));
        // COM7 reaches ttyUSB0 only through two links, so resolving a port number must follow
        // links until it reaches the end of the chain.
        QVERIFY(QFile::link(base.filePath(QStringLiteral("tz58-a")), ports_ + "/COM7"));
        QVERIFY(QFile::link(devices_ + "/ttyUSB1", ports_ + "/COM8"));
    }

    // The place column is the expected commonPlace, and it is empty when the two endpoints are not
    // one controller. DEV/ stands for the devices folder and is replaced in sameController.
    void sameController_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::addColumn<QString>("place"); // where both reach it
        const QString dev = QStringLiteral("DEV/");
        QTest::newRow("localhost and 127.0.0.1") << "localhost:47101"
                                                 << "127.0.0.1:47101" << true << "127.0.0.1:47101";
        QTest::newRow("localhost and ::1") << "LOCALHOST:47101"
                                           << "[::1]:47101" << true << "[::1]:47101";
        // An address with no port gets port 3219. The IPv4-mapped IPv6 form equals the plain IPv4
        // address, and the common place is written in IPv4 form.
        QTest::newRow("IPv4 and its IPv6 form")
            << "192.168.1.31"
            << "[::ffff:192.168.1.31]:3219" << true << "192.168.1.31:3219";
        QTest::newRow("two names of one address") << "hall-a.local"
                                                  << "hall-a-alias.local" << true << "192.168.1.31:3219";
        QTest::newRow("a name and its address, default port")
            << "hall-a.local"
            << "192.168.1.31:3219" << true << "192.168.1.31:3219";
        // Names that resolve to nothing still match when they differ only in case. The place keeps
        // the spelling of the first endpoint.
        QTest::newRow("one name in two cases") << "Unknown.Host:5"
                                               << "unknown.host:5" << true << "Unknown.Host:5";
        // The same address on another port is another controller.
        QTest::newRow("same address, other port") << "localhost:47101"
                                                  << "127.0.0.1:47102" << false << "";
        QTest::newRow("other addresses") << "hall-a.local"
                                         << "192.168.1.32" << false << "";
        QTest::newRow("names that resolve to nothing") << "unknown-a:5"
                                                       << "unknown-b:5" << false << "";
        // Port 7 is looked up in the ports folder as COM7, which leads to ttyUSB0.
        QTest::newRow("port number and the device it stands for")
            << "7" << dev + "ttyUSB0" << true << dev + "ttyUSB0";
        // The baud rate is ignored. The link tz58-a and port 7 both end at ttyUSB0.
        QTest::newRow("port number and the link it stands for")
            << "7@9600" << root_.filePath(QStringLiteral("tz58-a")) << true << dev + "ttyUSB0";
        QTest::newRow("two port numbers of two devices") << "7"
                                                         << "8" << false << "";
        QTest::newRow("a port number and another device") << "7" << dev + "ttyUSB1" << false << "";
        // Port 12 has no entry in the ports folder. Equal numbers still count as one controller,
        // and the place is the bare number.
        QTest::newRow("port numbers that stand for nothing, the same") << "12"
                                                                       << "12@9600" << true << "12";
        QTest::newRow("port numbers that stand for nothing, different") << "12"
                                                                        << "13" << false << "";
        // A serial endpoint and a TCP endpoint never match, even when both are otherwise known.
        QTest::newRow("serial and tcp") << "7"
                                        << "localhost" << false << "";
    }
    void sameController()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QFETCH(QString, place);
        a.replace(QLatin1String("DEV/"), devices_ + '/');
        b.replace(QLatin1String("DEV/"), devices_ + '/');
        // The expected place uses the canonical path, because commonPlace reports devices by their
        // resolved path, not by the temporary folder's path as given.
        place.replace(QLatin1String("DEV/"), QFileInfo(devices_).canonicalFilePath() + '/');
        // No device of the system counts: only the ports folder names devices.
        const SerialPortDirectory ports(ports_, root_.filePath(QStringLiteral("no-devices")));
        const auto ea = DownloadEndpoint::parse(a);
        const auto eb = DownloadEndpoint::parse(b);
        QVERIFY(ea && eb);
        const ControllerAddress ca = ControllerAddress::of(*ea, ports, fakeLookup);
        const ControllerAddress cb = ControllerAddress::of(*eb, ports, fakeLookup);
        // Each pair is checked both ways round, because sameController must be symmetric.
        QCOMPARE(ca.sameController(cb), same);
        QCOMPARE(cb.sameController(ca), same);
        QCOMPARE(ca.commonPlace(cb), place);
    }

    void findsTheFirstPairOfOneController()
    {
        const SerialPortDirectory ports(ports_, root_.filePath(QStringLiteral("no-devices")));
        QList<DownloadEndpoint> endpoints;
        for (const char *text :
             {"192.168.1.40", "7", "localhost:47101", "8", "127.0.0.1:47101", "[::1]:47101"})
            endpoints << DownloadEndpoint::parse(QLatin1String(text)).value();
        using Pair = std::optional<std::pair<int, int>>;
        QVERIFY(findSameController(endpoints, ports, fakeLookup) == Pair({2, 4}));
        endpoints.removeAt(4);
        QVERIFY(findSameController(endpoints, ports, fakeLookup) == Pair({2, 4}));
        // With [::1] also removed, nothing matches: ports 7 and 8 lead to different devices.
        endpoints.removeAt(4);
        QVERIFY(findSameController(endpoints, ports, fakeLookup) == std::nullopt);
        // The device path added at index 4 is where port 8 leads, so it pairs with index 3.
        endpoints << DownloadEndpoint::parse(devices_ + "/ttyUSB1@9600").value();
        QVERIFY(findSameController(endpoints, ports, fakeLookup) == Pair({3, 4}));
    }

    // The system's resolver knows localhost: with it alone, localhost:47101 and 127.0.0.1:47101
    // are found to be one controller.
    void systemLookupKnowsLocalhost()
    {
        // No lookup function is passed here, so the call relies on the system's resolver. An empty
        // SerialPortDirectory is used.
        const auto a = DownloadEndpoint::parse(QStringLiteral("localhost:47101"));
        const auto b = DownloadEndpoint::parse(QStringLiteral("127.0.0.1:47101"));
        QVERIFY(ControllerAddress::of(*a, SerialPortDirectory())
                    .sameController(ControllerAddress::of(*b, SerialPortDirectory())));
    }
};

QTEST_GUILESS_MAIN(TestControllerAddress)
#include "tst_controller_address.moc"
