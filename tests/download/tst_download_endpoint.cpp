// Tests of the text form of download endpoints: TCP addresses with and without a port, serial
// port numbers and device paths with a baud rate, and what is refused.
#include "download/download_endpoint.h"

#include <QTest>

using namespace tz58;

class TestDownloadEndpoint : public QObject
{
    Q_OBJECT
private slots:
    // label is the kind followed by the line address, without the baud rate. written is the text
    // form, which must parse again.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("label");   // of the parsed endpoint
        QTest::addColumn<QString>("written"); // text() of the parsed endpoint
        QTest::newRow("host and port") << "192.168.1.219:3220" << true << "tcp 192.168.1.219:3220"
                                       << "192.168.1.219:3220";
        // A host without a port gets 3219 in both the label and the text.
        QTest::newRow("host alone takes 3219") << "controller.local" << true << "tcp controller.local:3219"
                                               << "controller.local:3219";
        // Spaces around the text are trimmed before parsing.
        QTest::newRow("spaces around") << "  10.0.0.5:80 " << true << "tcp 10.0.0.5:80"
                                       << "10.0.0.5:80";
        QTest::newRow("bracketed v6 with port") << "[::1]:4000" << true << "tcp [::1]:4000"
                                                << "[::1]:4000";
        // A bare IPv6 address gets brackets when a port is added to it.
        QTest::newRow("bare v6 takes 3219") << "fe80::1" << true << "tcp [fe80::1]:3219"
                                            << "[fe80::1]:3219";
        QTest::newRow("serial number") << "7" << true << "serial 7"
                                       << "7";
        // The baud rate appears in the text form but not in the label.
        QTest::newRow("serial number with baud") << "3@9600" << true << "serial 3"
                                                 << "3@9600";
        // A COM prefix, in any case, is reduced to the bare port number.
        QTest::newRow("COM name") << "COM7" << true << "serial 7"
                                  << "7";
        QTest::newRow("com name with baud") << "com3@9600" << true << "serial 3"
                                            << "3@9600";
        QTest::newRow("serial path") << "/dev/ttyUSB0" << true << "serial /dev/ttyUSB0"
                                     << "/dev/ttyUSB0";
        QTest::newRow("serial path with baud") << "/dev/ttyS1@57600" << true << "serial /dev/ttyS1"
                                               << "/dev/ttyS1@57600";
        // Ports 0 and 65536 are both refused, which fits an accepted range of 1 to 65535.
        QTest::newRow("port 0") << "h:0" << false << ""
                                << "";
        QTest::newRow("port too large") << "h:65536" << false << ""
                                        << "";
        QTest::newRow("port not a number") << "h:http" << false << ""
                                           << "";
        QTest::newRow("empty port") << "h:" << false << ""
                                    << "";
        QTest::newRow("no host") << ":3219" << false << ""
                                 << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
        QTest::newRow("space in host") << "my host" << false << ""
                                       << "";
        // Serial port numbers 0 and 31 are refused, both as bare numbers and with a COM prefix.
        QTest::newRow("serial 0") << "0" << false << ""
                                  << "";
        QTest::newRow("serial 31") << "31" << false << ""
                                   << "";
        QTest::newRow("COM0") << "COM0" << false << ""
                              << "";
        QTest::newRow("COM31") << "COM31" << false << ""
                               << "";
        // COMx has no number after the prefix, so it is read as a host name with the default port.
        QTest::newRow("COM without number") << "COMx" << true << "tcp COMx:3219"
                                            << "COMx:3219";
        QTest::newRow("baud not a number") << "3@fast" << false << ""
                                           << "";
        QTest::newRow("unclosed bracket") << "[::1:4000" << false << ""
                                          << "";
    }
    // A refused text gives no endpoint, and the row stops there.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, label);
        QFETCH(QString, written);
        const auto endpoint = DownloadEndpoint::parse(text);
        QCOMPARE(endpoint.has_value(), valid);
        if (!endpoint)
            return;
        QCOMPARE(endpoint->label(), label);
        QCOMPARE(endpoint->text(), written);
        // The written form reads back as the same line.
        const auto again = DownloadEndpoint::parse(endpoint->text());
        // The baud rate is compared separately because sameLine ignores it, as the sameLine rows
        // show.
        QVERIFY(again && again->sameLine(*endpoint) && again->baud == endpoint->baud);
    }

    void sameLine_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // The first row shows a default port equals an explicit 3219. The second shows host names
        // compared in any case.
        QTest::newRow("default port") << "h"
                                      << "h:3219" << true;
        QTest::newRow("host case") << "Room1.local:5"
                                   << "room1.LOCAL:5" << true;
        QTest::newRow("other port") << "h:1"
                                    << "h:2" << false;
        QTest::newRow("serial baud does not matter") << "4@9600"
                                                     << "4" << true;
        QTest::newRow("other serial port") << "4"
                                           << "5" << false;
        // "4" is serial port 4, but "4:3219" is a TCP host named 4, so they are not the same line.
        QTest::newRow("tcp and serial") << "4"
                                        << "4:3219" << false;
    }
    void sameLine()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const auto ea = DownloadEndpoint::parse(a);
        const auto eb = DownloadEndpoint::parse(b);
        QVERIFY(ea && eb);
        // Checked both ways round, because sameLine must be symmetric.
        QCOMPARE(ea->sameLine(*eb), same);
        QCOMPARE(eb->sameLine(*ea), same);
    }
};

QTEST_GUILESS_MAIN(TestDownloadEndpoint)
#include "tst_download_endpoint.moc"
