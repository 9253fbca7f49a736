// Tests of one controller of a download to several: where a target that is stopped from outside
// stands (against a controller in this process that falls silent at a chosen command), and the
// words for a serial port that cannot be opened.
#include "app/tool_texts.h"
#include "cli/english_texts.h"
#include "common/clock.h"
#include "download/download_target.h"
#include "link/frame_codec.h"
#include "link/frame_receiver.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace tz58;

namespace
{

// A controller on a loopback port that answers the handshake, the erase commands and blocks,
// up to `answers` frames, then falls silent.
class SilentAfter : public QObject
{
public:
    explicit SilentAfter(int answers) : answers_(answers)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(*socket); });
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void read(QTcpSocket &socket)
    {
        receiver_.append(socket.readAll());
        while (const auto body = receiver_.takeFrame()) {
            const auto payload = framePayload(*body);
            if (!payload || payload->isEmpty() || answers_ <= 0)
                continue;
            --answers_;
            socket.write(Fun_BuildFrame(payload->left(1)));
        }
    }

    QTcpServer server_;
    FrameReceiver receiver_;
    int answers_;
};

} // namespace

class TestDownloadTarget : public QObject
{
    Q_OBJECT
private slots:
    void stopPointSaysWhereTheTargetStands_data()
    {
        QTest::addColumn<int>("answers");     // frames the controller answers
        QTest::addColumn<QString>("waitFor"); // the step text reached before the stop
        QTest::addColumn<QString>("stopPoint");
        QTest::newRow("no answer to the handshake") << 0 << "handshake"
                                                    << "not started";
        QTest::newRow("no answer to the erase start") << 1 << "erase start"
                                                      << "stopped at erase start";
        QTest::newRow("no answer to block 3") << 1 + 2 + 2 << "block 3"
                                              << "stopped at block 3 of 5";
        QTest::newRow("everything answered") << 1000 << "done"
                                             << "";
    }
    void stopPointSaysWhereTheTargetStands()
    {
        QFETCH(int, answers);
        QFETCH(QString, waitFor);
        QFETCH(QString, stopPoint);
        SilentAfter controller(answers);
        SteadyClock clock;
        DownloadTarget target(DownloadEndpoint::tcp(controller.address()).value(), clock,
                              SerialPortDirectory());
        QTimer cycle;
        QObject::connect(&cycle, &QTimer::timeout, &target, &DownloadTarget::linkCycle);
        cycle.start(10);
        target.start(QByteArray(801, '\x5A')); // 5 blocks
        if (waitFor == u"block 3")
            QTRY_VERIFY_WITH_TIMEOUT(target.bytesDone() == 400, 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(english::targetStepText(target), waitFor, 30000);
        QCOMPARE(english::stopPointText(target.stopPoint()), stopPoint);
        QCOMPARE(target.finished(), stopPoint.isEmpty());
    }

    void serialOpenProblemIsNamed_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("user");
        QTest::newRow("port for nothing")
            << int(LinkProblem::NoDevice) << "serial port 7 stands for no device"
            << "串口 7 没有设备";
        QTest::newRow("no such device") << int(LinkProblem::DeviceMissing) << "no such device /dev/ttyUSB9"
                                        << "设备 /dev/ttyUSB9 不存在";
        QTest::newRow("no permission")
            << int(LinkProblem::PermissionDenied)
            << "no permission to open /dev/ttyUSB9: add your user to the dialout group (sudo usermod -aG "
               "dialout $USER) and log in again"
            << "没有权限打开 /dev/ttyUSB9，请把当前用户加入 dialout 组";
        QTest::newRow("busy") << int(LinkProblem::OpenFailed)
                              << "cannot open /dev/ttyUSB9: Device or resource busy"
                              << "无法打开 /dev/ttyUSB9";
    }
    void serialOpenProblemIsNamed()
    {
        QFETCH(int, problem);
        QFETCH(QString, english);
        QFETCH(QString, user);
        const LinkProblemReport report{LinkProblem(problem), QStringLiteral("/dev/ttyUSB9"),
                                       QStringLiteral("Device or resource busy")};
        QCOMPARE(english::serialOpenProblemText(report, 7), english);
        QCOMPARE(serialOpenProblemText(report, 7), user);
        // A target that failed to open its port says so after its step, in either language.
        const DownloadTargetFailure failure{DownloadTargetFailure::SerialOpenFailed, {}, 7, {}, report};
        QCOMPARE(english::targetFailureText(failure), QStringLiteral("connect: ") + english);
        QCOMPARE(targetFailureText(failure), QStringLiteral("连接失败：") + user);
    }

    // Through the path a user takes: a device that does not exist, given by its path or as the
    // port number a link stands for.
    void missingSerialDeviceFailsWithItsCause()
    {
        SteadyClock clock;
        QTemporaryDir ports;
        QVERIFY(QFile::link(ports.filePath(QStringLiteral("gone")), ports.filePath(QStringLiteral("COM4"))));
        for (const QString &text : {ports.filePath(QStringLiteral("gone")), QStringLiteral("4")}) {
            DownloadTarget target(DownloadEndpoint::serial(text).value(), clock,
                                  SerialPortDirectory(ports.path()));
            target.start(QByteArray(10, 'x'));
            QVERIFY(target.finished());
            QCOMPARE(english::targetFailureText(target.failure()),
                     QStringLiteral("connect: no such device ") + ports.filePath(QStringLiteral("gone")));
        }
    }
};

QTEST_GUILESS_MAIN(TestDownloadTarget)
#include "tst_download_target.moc"
