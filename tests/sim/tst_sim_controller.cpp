// Tests of the simulated controller without a line: replies, the joined and checked image, the
// DMX levels, the faults, the planned writes of a reply and the command line.
#include "link/frame_codec.h"
#include "reply_plan.h"
#include "show/device_image.h"
#include "show/show_data.h"
#include "sim_controller.h"
#include "sim_options.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace tz58;
using namespace tz58::sim;

namespace
{

// The reply the controller is expected to send: a frame around the single command code.
QByteArray reply(quint8 code)
{
    return Fun_BuildFrame(QByteArray(1, char(code)));
}

// A write-block payload: the block code followed by the index-th slice of 200 bytes. The last
// slice may be shorter.
QByteArray block(const QByteArray &image, int index)
{
    return QByteArray(1, char(WriteBlockCode)) + image.mid(qsizetype(index) * 200, 200);
}

// Runs a whole download of `image` and returns the last response (the one to "98").
ControllerResponse download(SimController &controller, const QByteArray &image,
                            QList<ControllerResponse> *all = nullptr)
{
    // A download runs erase start, then erase check, then the blocks, then "98". The loop sends
    // ceil(size / 200) blocks, and none for an empty image.
    QList<QByteArray> payloads{QByteArray::fromHex("9000"), QByteArray::fromHex("9100")};
    for (int b = 0; qsizetype(b) * 200 < image.size(); ++b)
        payloads << block(image, b);
    payloads << QByteArray::fromHex("98");
    ControllerResponse last;
    for (const QByteArray &p : payloads) {
        // Only the last response is returned; every response is collected only when `all` is
        // given.
        last = controller.handlePayload(p);
        if (all)
            *all << last;
    }
    return last;
}

} // namespace

class TestSimController : public QObject
{
    Q_OBJECT
private slots:
    // A handshake needs three code bytes; a single one is reported as a plain command. Block
    // events number the block within the download and give its data length without the code, so an
    // empty block is still counted. Restart and live frames get no reply; an unknown command is
    // logged with its code and length.
    void commandsAndTheirReplies_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("handshake") << QByteArray(3, char(HandshakeCode)) << reply(HandshakeCode)
                                   << QStringList{"handshake"};
        QTest::newRow("handshake code once is no handshake")
            << QByteArray(1, char(HandshakeCode)) << QByteArray() << QStringList{"command 60 len 1"};
        QTest::newRow("erase start") << QByteArray::fromHex("9000") << reply(0x90)
                                     << QStringList{"erase start"};
        QTest::newRow("erase check") << QByteArray::fromHex("9100") << reply(0x91)
                                     << QStringList{"erase check"};
        QTest::newRow("block") << QByteArray::fromHex("920102") << reply(0x92)
                               << QStringList{"block 1 len 2"};
        QTest::newRow("empty block") << QByteArray::fromHex("92") << reply(0x92)
                                     << QStringList{"block 1 len 0"};
        QTest::newRow("restart") << QByteArray::fromHex("F4") << QByteArray() << QStringList{"restart F4"};
        QTest::newRow("live frame") << QByteArray::fromHex("5101") << QByteArray() << QStringList{};
        QTest::newRow("unknown") << QByteArray::fromHex("0A0B0C") << QByteArray()
                                 << QStringList{"command 0A len 3"};
    }
    void commandsAndTheirReplies()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, events);
        SimController controller;
        // A fresh controller for each row, so no state carries over between rows.
        const ControllerResponse r = controller.handlePayload(payload);
        QCOMPARE(r.reply, reply);
        QCOMPARE(r.events, events);
        QVERIFY(!r.drop);
        QVERIFY(!r.completedImage);
    }

    void downloadedImageIsJoinedAndReadBack_data()
    {
        // The summary counts fixtures with both an address and channels, and programs with steps.
        // Here that is fixtures 1 and 9, and program 7 with its 3 steps.
        QTest::addColumn<bool>("patched");
        QTest::addColumn<QString>("summary");
        QTest::newRow("empty show") << false << "fixtures 0 programs 0 steps 0";
        QTest::newRow("patched show") << true << "fixtures 2 programs 1 steps 3";
    }
    void downloadedImageIsJoinedAndReadBack()
    {
        QFETCH(bool, patched);
        QFETCH(QString, summary);
        const auto show = std::make_unique<ShowData>();
        if (patched) {
            show->FixtureStartAddress[1] = 1;
            show->FixtureChannelCount[1] = 8;
            show->FixtureStartAddress[9] = 300;
            show->FixtureChannelCount[9] = 20;
            show->ProgramStepCount[7] = 3;
            for (int st = 1; st <= 3; ++st) {
                show->StepDuration[7][st] = Integer(5 * st);
                show->ChannelValue(7, 9, st, 20) = Integer(st * 80);
            }
        }
        const QByteArray image = DeviceImage().Fun_BuildImage(*show).image;
        QVERIFY(!image.isEmpty());

        SimController controller;
        QList<ControllerResponse> all;
        const ControllerResponse last = download(controller, image, &all);
        // The joined blocks must give back exactly the image that was sent.
        QCOMPARE(controller.receivedImage(), image);
        QVERIFY(last.completedImage);
        QCOMPARE(*last.completedImage, image);
        // The closing "98" gets no reply frame; it reports the completed image instead.
        QVERIFY(last.reply.isEmpty());
        QCOMPARE(
            last.events,
            QStringList{QStringLiteral("download complete len %1 check ok ").arg(image.size()) + summary});
        // An empty lastCheck means the check passed.
        QCOMPARE(controller.lastCheck(), QString());
        QCOMPARE(controller.downloadsCompleted(), 1);
        // blocks = ceil(size / 200). The last block's events come after the two erase responses,
        // and its length is the remainder. For example, an image of 3401 bytes gives 18 blocks,
        // the last one 1 byte long.
        const int blocks = int((image.size() + 199) / 200);
        QCOMPARE(
            all.at(2 + blocks - 1).events.first(),
            QStringLiteral("block %1 len %2").arg(blocks).arg(image.size() - qsizetype(blocks - 1) * 200));

        // The next download starts from an empty image again.
        download(controller, image);
        QCOMPARE(controller.receivedImage(), image);
    }

    void damagedImageFailsTheCheck()
    {
        // Flipping bits in the first byte of a valid image must make the check fail.
        QByteArray image = DeviceImage().Fun_BuildImage(ShowData()).image;
        image[0] = char(image[0] ^ 0x5A);
        SimController controller;
        const ControllerResponse last = download(controller, image);
        QVERIFY(!controller.lastCheck().isEmpty());
        QVERIFY(last.events.first().startsWith(QStringLiteral("download complete len 3401 check failed: ")));
        // A failed check still hands out the image as it was received.
        QCOMPARE(*last.completedImage, image);
    }

    void imageIsCappedAtTheLargestImage()
    {
        SimController controller;
        // Only erase start is sent before the blocks; they are taken in even so.
        controller.handlePayload(QByteArray::fromHex("9000"));
        const QByteArray full = QByteArray(1, char(WriteBlockCode)) + QByteArray(200, '\x11');
        // Two blocks more than the largest image can hold, so the received image must be cut off
        // at MaxImageLength.
        const qsizetype blocks = DeviceImage::MaxImageLength / 200 + 2;
        for (qsizetype b = 0; b < blocks; ++b)
            controller.handlePayload(full);
        QCOMPARE(controller.receivedImage().size(), DeviceImage::MaxImageLength);
        const ControllerResponse last = controller.handlePayload(QByteArray::fromHex("98"));
        QVERIFY(
            last.events.first().contains(QStringLiteral("check failed: image longer than 2097001 bytes")));
    }

    void liveFramesKeepTheLatestLevels()
    {
        SimController controller;
        // Before any live frame, all 512 levels are zero.
        QCOMPARE(controller.dmxLevels(), QByteArray(512, '\0'));
        QByteArray levels(512, '\0');
        // i * 3 wraps modulo 256 when cast to char.
        for (int i = 0; i < 512; ++i)
            levels[i] = char(i * 3);
        controller.handlePayload(QByteArray(1, char(LiveFrameCode)) + levels);
        // Bytes after the 512 levels are ignored, and the levels stay the same.
        controller.handlePayload(QByteArray(1, char(LiveFrameCode)) + levels + "extra");
        QCOMPARE(controller.dmxLevels(), levels);
        // A short frame sets only the levels it carries and zeroes the rest; earlier levels are
        // not kept.
        controller.handlePayload(QByteArray::fromHex("51FF"));
        QCOMPARE(controller.dmxLevels(), QByteArray(1, '\xFF') + QByteArray(511, '\0'));
        // The count covers the frames since the last take, and taking it resets it to zero.
        QCOMPARE(controller.takeDmxFrameCount(), 3);
        QCOMPARE(controller.takeDmxFrameCount(), 0);
    }

    void liveFramesAreLoggedWithTheirTimeWhenAsked()
    {
        SimController controller;
        // Without logging, a live frame produces no event.
        QVERIFY(controller.handlePayload(QByteArray::fromHex("5107")).events.isEmpty());
        ManualClock clock(1234);
        // From here on, each live frame is logged with the clock's current reading.
        controller.logDmxFrames(&clock);
        QByteArray levels(512, '\0');
        levels[6] = char(150);
        levels[511] = char(255);
        // Only nonzero levels are listed, numbered from 1: index 6 is channel 7 and index 511 is
        // channel 512.
        QCOMPARE(controller.handlePayload(QByteArray(1, char(LiveFrameCode)) + levels).events,
                 QStringList{QStringLiteral("dmx frame 1234 7=150 512=255")});
        clock.advance(110);
        // After advancing by 110 the stamp reads 1234 + 110 = 1344, and a frame with all levels at
        // zero logs as "-".
        QCOMPARE(controller.handlePayload(QByteArray(1, char(LiveFrameCode)) + QByteArray(512, '\0')).events,
                 QStringList{QStringLiteral("dmx frame 1344 -")});
        QVERIFY(parseSimOptions({"tz58-sim", "--dmx-log"}).options.dmxLog);
        QVERIFY(!parseSimOptions({"tz58-sim"}).options.dmxLog);
    }

    // --- faults ---

    void faults_data()
    {
        // In every column, −1 turns that fault off.
        QTest::addColumn<int>("noReplyAfter");
        QTest::addColumn<int>("replyCode"); // -1: the command's own
        QTest::addColumn<int>("dropAfter");
        // Per command of a download of three blocks: the reply code (0: none), and "d" for a drop.
        QTest::addColumn<QStringList>("expected");
        // noReplyAfter N answers the first N blocks and none after them; erase commands are always
        // answered. A reply code, once set, replaces every reply's code.
        QTest::newRow("no faults") << -1 << -1 << -1 << QStringList{"90", "91", "92", "92", "92"};
        QTest::newRow("silent after 1 block") << 1 << -1 << -1 << QStringList{"90", "91", "92", "0", "0"};
        QTest::newRow("silent from the first block")
            << 0 << -1 << -1 << QStringList{"90", "91", "0", "0", "0"};
        QTest::newRow("one code for all") << -1 << 0x90 << -1 << QStringList{"90", "90", "90", "90", "90"};
        // With dropAfter 2, the second block is answered and marked for a drop, and the third gets
        // no reply and is dropped. With 0, every block is unanswered and dropped.
        QTest::newRow("drop after 2 blocks") << -1 << -1 << 2 << QStringList{"90", "91", "92", "92d", "0d"};
        QTest::newRow("drop at the first block")
            << -1 << -1 << 0 << QStringList{"90", "91", "0d", "0d", "0d"};
    }
    void faults()
    {
        QFETCH(int, noReplyAfter);
        QFETCH(int, replyCode);
        QFETCH(int, dropAfter);
        QFETCH(QStringList, expected);
        ControllerFaults faults;
        faults.noReplyAfter = noReplyAfter;
        faults.dropAfter = dropAfter;
        // The reply code stays unset when the row gives −1.
        if (replyCode >= 0)
            faults.replyCode = quint8(replyCode);
        SimController controller(faults);
        // Twice: every download starts counting its blocks afresh.
        for (int round = 0; round < 2; ++round) {
            QStringList got;
            for (const char *hex : {"9000", "9100", "9201", "9202", "9203"}) {
                const ControllerResponse r = controller.handlePayload(QByteArray::fromHex(hex));
                // "0" means no reply, otherwise the code taken from the reply frame; a trailing
                // 'd' marks a drop.
                QString s = r.reply.isEmpty() ? QStringLiteral("0") : bytesOfCode(r.reply);
                if (r.drop)
                    s += 'd';
                got << s;
            }
            QCOMPARE(got, expected);
        }
        const ControllerResponse hs = controller.handlePayload(QByteArray(3, char(HandshakeCode)));
        // The replaced code applies to the handshake reply as well.
        QCOMPARE(hs.reply, reply(replyCode >= 0 ? quint8(replyCode) : HandshakeCode));
    }

    void falseHeaderFollowsEachHandshakeReplyOnly()
    {
        ControllerFaults faults;
        faults.falseHeader = true;
        SimController controller(faults);
        for (int round = 0; round < 2; ++round) {
            const ControllerResponse hs = controller.handlePayload(QByteArray(3, char(HandshakeCode)));
            // The extra header bytes follow every handshake reply, and an event reports them.
            QCOMPARE(hs.reply, reply(HandshakeCode) + QByteArray::fromHex("AA55AA55A57000"));
            QCOMPARE(hs.events, (QStringList{"handshake", "false header after the handshake reply"}));
        }
        // Replies to commands other than the handshake get no extra bytes.
        QCOMPARE(controller.handlePayload(QByteArray::fromHex("9000")).reply, reply(0x90));
    }

    void strayReplyFollowsTheNthBlockOfEachDownload()
    {
        ControllerFaults faults;
        faults.strayReplyAfter = 2;
        SimController controller(faults);
        for (int round = 0; round < 2; ++round) {
            QStringList strays;
            for (const char *hex : {"9000", "9100", "9201", "9202", "9203"}) {
                const ControllerResponse r = controller.handlePayload(QByteArray::fromHex(hex));
                // The normal replies stay unchanged while a stray reply rides alongside them.
                QCOMPARE(r.reply, reply(quint8(QByteArray::fromHex(hex).at(0))));
                strays << (r.strayReply.isEmpty() ? QStringLiteral("-") : r.strayReply.toHex(' ').toUpper());
            }
            // With strayReplyAfter 2, only the second block's response carries the stray bytes,
            // and the second round shows the same, so the count restarts with each download.
            QCOMPARE(strays, (QStringList{"-", "-", "-", "AA 55 AA 55 A5 00 06 92 00 00 98", "-"}));
        }
    }

    // --- the writes of one reply ---

    void replyPlan_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("garbage");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("plain") << 0 << 0 << false << false;
        QTest::newRow("delayed") << 250 << 0 << false << false;
        QTest::newRow("garbage") << 0 << 7 << false << false;
        QTest::newRow("lots of garbage") << 0 << 5000 << false << false;
        QTest::newRow("split") << 0 << 0 << true << false;
        QTest::newRow("duplicate") << 0 << 0 << false << true;
        QTest::newRow("everything") << 40 << 3 << true << true;
    }
    void replyPlan()
    {
        QFETCH(int, delay);
        QFETCH(int, garbage);
        QFETCH(bool, split);
        QFETCH(bool, duplicate);
        const QByteArray frame = reply(0x92);
        // A fixed seed makes the garbage bytes the same on every run.
        QRandomGenerator random(7);
        const QList<PlannedWrite> writes =
            planReply(frame, LineFaults{delay, garbage, split, duplicate}, random);
        // A split gives two writes. The first carries the reply delay, the second waits
        // SplitPauseMs, and neither is empty.
        QCOMPARE(writes.size(), split ? 2 : 1);
        QCOMPARE(writes.first().delayMs, delay);
        if (split) {
            QCOMPARE(writes.at(1).delayMs, SplitPauseMs);
            QVERIFY(!writes.at(0).bytes.isEmpty() && !writes.at(1).bytes.isEmpty());
        }
        QByteArray joined;
        for (const PlannedWrite &w : writes)
            joined += w.bytes;
        // A duplicate sends the frame twice, back to back.
        const QByteArray frames = duplicate ? frame + frame : frame;
        // Put together, the writes give the garbage bytes first and the frames last.
        QCOMPARE(joined.size(), garbage + frames.size());
        QVERIFY(joined.endsWith(frames));
        // The garbage never contains a 0xAA byte.
        QVERIFY(!joined.left(garbage).contains('\xAA'));
    }

    // --- command line ---

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("tcp"); // host:port, or "-" for none
        QTest::newRow("defaults") << QStringList{} << true << "127.0.0.1:3219";
        QTest::newRow("port only") << QStringList{"--tcp", "0"} << true << "127.0.0.1:0";
        QTest::newRow("host and port") << QStringList{"--tcp", "0.0.0.0:4000"} << true << "0.0.0.0:4000";
        QTest::newRow("ipv6") << QStringList{"--tcp", "[::1]:4000"} << true << "::1:4000";
        QTest::newRow("serial only") << QStringList{"--serial", "/dev/pts/9"} << true << "-";
        QTest::newRow("serial and tcp")
            << QStringList{"--serial", "/dev/pts/9", "--baud", "9600", "--tcp", "5"} << true << "127.0.0.1:5";
        QTest::newRow("faults")
            << QStringList{"--no-reply-after", "1",    "--reply-delay", "30", "--garbage", "3", "--split",
                           "--reply-code",     "0x90", "--drop-after",  "2"}
            << true << "127.0.0.1:3219";
        QTest::newRow("port too large") << QStringList{"--tcp", "65536"} << false << "";
        QTest::newRow("port not a number") << QStringList{"--tcp", "host:x"} << false << "";
        QTest::newRow("empty host") << QStringList{"--tcp", ":80"} << false << "";
        QTest::newRow("negative count") << QStringList{"--garbage", "-1"} << false << "";
        QTest::newRow("reply code too long") << QStringList{"--reply-code", "123"} << false << "";
        QTest::newRow("reply code not hex") << QStringList{"--reply-code", "zz"} << false << "";
        QTest::newRow("baud without serial") << QStringList{"--baud", "9600"} << false << "";
        QTest::newRow("zero baud") << QStringList{"--serial", "/dev/x", "--baud", "0"} << false << "";
        QTest::newRow("unknown option") << QStringList{"--fast"} << false << "";
        QTest::newRow("stray argument") << QStringList{"extra"} << false << "";
        QTest::newRow("value missing") << QStringList{"--tcp"} << false << "";
        QTest::newRow("twice") << QStringList{"--tcp", "1", "--tcp", "2"} << false << "";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, tcp);
        // The parser warns about an option registered twice; none may be.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const SimOptionsResult r = parseSimOptions(QStringList{"tz58-sim"} + args);
        QCOMPARE(r.error.isEmpty(), ok);
        if (!ok)
            return;
        if (tcp == "-") {
            QVERIFY(!r.options.tcp);
        } else {
            QVERIFY(r.options.tcp);
            // Host and port are joined with ':', so an IPv6 host reads as "::1:4000".
            QCOMPARE(r.options.tcp->host + ':' + QString::number(r.options.tcp->port), tcp);
        }
    }

    void faultOptionsAreRead()
    {
        // The reply code "91" is read as hex 0x91; the command-line rows show that a "0x" prefix
        // is accepted too.
        const SimOptionsResult r = parseSimOptions(
            {"tz58-sim", "--no-reply-after", "1", "--reply-delay", "30", "--garbage", "3", "--split",
             "--reply-code", "91", "--drop-after", "2", "--image-out", "/tmp/x.TZ58", "--false-header",
             "--duplicate-replies", "--stray-reply-after", "5"});
        QVERIFY(r.error.isEmpty());
        QVERIFY(r.options.line.duplicate);
        QCOMPARE(r.options.controller.strayReplyAfter, 5);
        // With no options given, duplicate replies and false headers are off, and strayReplyAfter
        // is −1.
        QVERIFY(!parseSimOptions({"tz58-sim"}).options.line.duplicate);
        QCOMPARE(parseSimOptions({"tz58-sim"}).options.controller.strayReplyAfter, -1);
        QVERIFY(r.options.controller.falseHeader);
        QVERIFY(!parseSimOptions({"tz58-sim"}).options.controller.falseHeader);
        QCOMPARE(r.options.controller.noReplyAfter, 1);
        QCOMPARE(r.options.controller.dropAfter, 2);
        QCOMPARE(r.options.controller.replyCode, std::optional<quint8>(0x91));
        QCOMPARE(r.options.line.replyDelayMs, 30);
        QCOMPARE(r.options.line.garbageBytes, 3);
        QVERIFY(r.options.line.split);
        QCOMPARE(r.options.imageOut, QStringLiteral("/tmp/x.TZ58"));
    }

private:
    // Takes byte 7 of a reply frame as its code and formats it in hex without padding, for example
    // 0x92 as "92".
    static QString bytesOfCode(const QByteArray &frame) { return QString::number(quint8(frame.at(7)), 16); }
};

// A core application without a GUI is enough for these tests.
QTEST_GUILESS_MAIN(TestSimController)
#include "tst_sim_controller.moc"
