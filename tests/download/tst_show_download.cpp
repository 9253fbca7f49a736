// Tests of the download sequence on a manual clock: frames, status texts, progress, the time
// limits of every wait, replies outside a wait, a show that does not fit and a second start.
#include "../support/fake_transport.h"
#include "app/tool_texts.h"
#include "cli/english_texts.h"
#include "common/clock.h"
#include "common/hex_text.h"
#include "download/download_progress.h"
#include "download/show_download.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

using namespace tz58;
using tz58::test::FakeTransport;
using Step = ShowDownload::Step;

namespace
{

QByteArray patternImage(qsizetype size)
{
    QByteArray image(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return image;
}

// A controller on a fake transport: answers the frames the tool sends after a delay, with a
// reply code of its choice, and can fall silent, answer one frame late or never, or send every
// reply twice in one delivery. Time advances one millisecond at a time; the link cycle runs
// every 10 ms and the download looks at its clock every 5 ms, like the tool's scheduler.
class Rig
{
public:
    explicit Rig(qsizetype imageSize = 3401)
        : image(patternImage(imageSize)), clock(100000), protocol(clock), download(protocol, clock)
    {
        protocol.setTransport(&transport);
        QObject::connect(&download, &ShowDownload::statusChanged, [this](const ShowDownload::Status &status) {
            statuses << downloadStatusText(status);
        });
        QObject::connect(&download, &ShowDownload::stepChanged, [this](Step step) {
            steps << step;
            stepTimes[step] = clock.nowMs();
        });
        QObject::connect(&download, &ShowDownload::failed, [this](const ShowDownload::Failure &f) {
            failures << f;
            failedAt = clock.nowMs();
            statusesAtFailure = statuses.size();
        });
        QObject::connect(&download, &ShowDownload::succeeded, [this] { ++successes; });
        QObject::connect(&protocol, &FrameProtocol::frameSent, [this](const QByteArray &frame) {
            payloads << frame.mid(7, frame.size() - 9);
            sentAt << clock.nowMs();
            const auto code = static_cast<quint8>(frame.at(7));
            const qsizetype answerable = payloads.size();
            if (code == HandshakeCode || code == DownloadEndCode || answerable > answerFrames ||
                !transport.open)
                return;
            const int index = int(payloads.size() - 1);
            const qint64 delay = frameDelayMs.count(index) ? frameDelayMs[index] : replyDelayMs;
            if (delay < 0)
                return;
            const quint8 reply = replyCode ? replyCode : code;
            QByteArray bytes = Fun_BuildFrame(QByteArray(1, char(reply)));
            if (duplicateReplies)
                bytes += bytes;
            pending.push_back({clock.nowMs() + delay, bytes, index});
        });
        QObject::connect(&download, &ShowDownload::replyDropped, [this] { ++dropped; });
    }

    bool start()
    {
        return download.start([this] {
            ++builds;
            queueAtBuild = protocol.SendQueue();
            return ImageBuildResult{image, buildProblem};
        });
    }

    // Runs the link for `ms` milliseconds.
    void run(qint64 ms)
    {
        for (qint64 i = 0; i < ms; ++i)
            step();
    }
    // Runs until the download has ended or `limitMs` have passed.
    void runToEnd(qint64 limitMs = 60000)
    {
        for (qint64 i = 0; i < limitMs && download.isRunning(); ++i)
            step();
    }
    void step()
    {
        clock.advance(1);
        const qint64 now = clock.nowMs();
        // A reply may make the download send at once, which adds to `pending`: the replies
        // due now are taken out first.
        std::vector<Reply> due;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->dueMs <= now) {
                due.push_back(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (const Reply &r : due) {
            repliedAt << now;
            if (r.frame >= 0)
                answeredAt[r.frame] = now;
            protocol.receiveBytes(r.bytes);
        }
        if (linkCycles && now % 10 == 0)
            protocol.Fun_SendNext();
        if (now % 5 == 0)
            download.tick();
    }
    void reply(quint8 code) { protocol.receiveBytes(Fun_BuildFrame(QByteArray(1, char(code)))); }
    // A reply to nothing, `inMs` from now, as a delivery of its own.
    void strayReply(qint64 inMs)
    {
        pending.push_back({clock.nowMs() + inMs, Fun_BuildFrame(QByteArray::fromHex("9200")), -1});
    }
    // Runs until `frames` frames have been sent or the download has ended.
    void runUntilSent(qsizetype frames)
    {
        for (int i = 0; i < 60000 && payloads.size() < frames && download.isRunning(); ++i)
            step();
    }
    // Every frame from `from` on left only once the controller had answered the one before it,
    // and every frame but the last (the finish command) was answered.
    bool eachFrameWaitedForTheReplyBefore(qsizetype from) const
    {
        for (qsizetype i = std::max<qsizetype>(from, 1); i < payloads.size(); ++i) {
            const auto answered = answeredAt.find(int(i - 1));
            if (answered == answeredAt.end() || sentAt.at(i) < answered->second) {
                qWarning("frame %lld left at %lld before the reply to frame %lld", qlonglong(i),
                         qlonglong(sentAt.at(i)), qlonglong(i - 1));
                return false;
            }
        }
        return true;
    }
    // The frames of one download from `from` on: "90 00", "91 00", every block of the image
    // once and in order, "98 ".
    bool sentOneWholeDownload(qsizetype from) const
    {
        QByteArrayList expected{QByteArray::fromHex("9000"), QByteArray::fromHex("9100")};
        for (qsizetype at = 0; at < image.size(); at += 200)
            expected << QByteArray(1, char(WriteBlockCode)) + image.mid(at, 200);
        expected << QByteArray::fromHex("98");
        return payloads.mid(from) == expected;
    }

    struct Reply {
        qint64 dueMs;
        QByteArray bytes;
        int frame; // the index of the frame it answers, -1 for a reply to nothing
    };

    QByteArray image;
    ShowProblem buildProblem;
    ManualClock clock;
    FrameProtocol protocol;
    FakeTransport transport;
    ShowDownload download;

    // Controller behaviour.
    int answerFrames = 1 << 30; // frames answered, counted from the first frame sent
    quint8 replyCode = 0;       // 0: the code of the command
    qint64 replyDelayMs = 3;
    std::map<int, qint64> frameDelayMs; // a delay of its own for a frame (by index); -1: no reply
    bool duplicateReplies = false;
    bool linkCycles = true;

    std::vector<Reply> pending;
    std::map<int, qint64> answeredAt; // when the reply to each frame (by index) arrived
    int dropped = 0;
    QByteArrayList payloads;
    QList<qint64> sentAt;
    QList<qint64> repliedAt; // when each reply was handed to the protocol
    QStringList statuses;
    QList<Step> steps;
    std::map<Step, qint64> stepTimes;
    QList<ShowDownload::Failure> failures;
    qint64 failedAt = -1;
    qsizetype statusesAtFailure = -1;
    int successes = 0;
    int builds = 0;
    QString queueAtBuild;
};

QByteArray blockPayload(const QByteArray &image, int block)
{
    return QByteArray(1, char(WriteBlockCode)) + image.mid(qsizetype(block) * 200, 200);
}

} // namespace

class TestShowDownload : public QObject
{
    Q_OBJECT
private slots:
    // --- rounding of the progress values ---

    void progressRounding_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<int>("percent");
        QTest::newRow("first block of 3401 bytes") << qint64(3401) << qint64(200) << 6;
        QTest::newRow("17 blocks of 3401 bytes") << qint64(3401) << qint64(3400) << 100;
        QTest::newRow("18 blocks counted as 3600 are capped") << qint64(3401) << qint64(3600) << 100;
        QTest::newRow("half rounds down to even") << qint64(200) << qint64(1) << 0;
        QTest::newRow("half rounds up to even") << qint64(200) << qint64(3) << 2;
        QTest::newRow("2.5 to 2") << qint64(40) << qint64(1) << 2;
        QTest::newRow("3.5 to 4") << qint64(200) << qint64(7) << 4;
        QTest::newRow("failure: 0 of 1") << qint64(1) << qint64(0) << 0;
        QTest::newRow("success: 100 of 100") << qint64(100) << qint64(100) << 100;
        QTest::newRow("no total") << qint64(0) << qint64(5) << 0;
    }
    void progressRounding()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, done);
        QFETCH(int, percent);
        QCOMPARE(progressPercent(total, done), percent);
        QCOMPARE(downloadStatusText({ShowDownload::Status::Writing, progressPercent(total, done)}),
                 "下载 " + QString::number(percent) + '%');
    }

    void progressBarEndRoundsHalfToEvenWithoutCap()
    {
        QCOMPARE(progressBarEnd(4800, 3401, 200), qint64(282));   // 282.27
        QCOMPARE(progressBarEnd(10, 4, 1), qint64(2));            // 2.5 → 2
        QCOMPARE(progressBarEnd(14, 4, 1), qint64(4));            // 3.5 → 4
        QCOMPARE(progressBarEnd(4800, 3401, 3600), qint64(5081)); // past the box
        QCOMPARE(progressBarEnd(4800, 1, 0), qint64(0));
        QCOMPARE(roundHalfEven(5, 2), qint64(2));
        QCOMPARE(roundHalfEven(7, 2), qint64(4));
        QCOMPARE(roundHalfEven(0, 0), qint64(0));
    }

    // --- the whole sequence ---

    void emptyShowGoesIn18Blocks()
    {
        Rig rig;
        QSignalSpy progress(&rig.download, &ShowDownload::progressChanged);
        QSignalSpy cleared(&rig.download, &ShowDownload::progressCleared);
        const qint64 started = rig.clock.nowMs();
        const auto show = std::make_unique<ShowData>();
        const DeviceImage coder;
        QVERIFY(rig.download.start(*show, coder));
        rig.image = coder.Fun_BuildImage(*show).image;
        QCOMPARE(rig.image.size(), DeviceImage::EmptyImageLength);
        QCOMPARE(rig.download.step(), Step::ClearingLink);
        rig.runToEnd();

        QCOMPARE(rig.successes, 1);
        QVERIFY(rig.failures.isEmpty());
        QCOMPARE(rig.download.step(), Step::Succeeded);
        QCOMPARE(rig.download.image(), rig.image);
        QCOMPARE(cleared.size(), 1);

        // "90 00", "91 00", 18 blocks, "98 ".
        rig.run(50);
        QCOMPARE(rig.transport.frames.size(), 21);
        QCOMPARE(rig.transport.frames.first(), QByteArray::fromHex("AA55AA55A5000690000096"));
        QCOMPARE(rig.transport.frames.at(1), QByteArray::fromHex("AA55AA55A5000691000097"));
        QCOMPARE(rig.transport.frames.last(), QByteArray::fromHex("AA55AA55A5000598009D"));
        QByteArray joined;
        for (int b = 0; b < 18; ++b) {
            const QByteArray &payload = rig.payloads.at(2 + b);
            QCOMPARE(payload, blockPayload(rig.image, b));
            QCOMPARE(payload.size(), b < 17 ? 201 : 2);
            joined += payload.mid(1);
        }
        QCOMPARE(joined, rig.image);

        const QStringList expected = [] {
            QStringList s{"正在准备...", "正在擦除..."};
            for (int b = 1; b <= 18; ++b)
                s << "下载 " + QString::number(progressPercent(3401, qint64(b) * 200)) + '%';
            s << "下载成功！"
              << "下载成功！100%";
            return s;
        }();
        QCOMPARE(rig.statuses, expected);
        QCOMPARE(rig.statuses.at(2), QStringLiteral("下载 6%"));
        QCOMPARE(rig.statuses.at(18), QStringLiteral("下载 100%")); // after block 17: 3400 of 3401
        QCOMPARE(rig.statuses.at(17), QStringLiteral("下载 94%"));
        QCOMPARE(progress.size(), 19);
        QCOMPARE(progress.at(0), (QVariantList{6, qint64(200), qint64(3401)}));
        QCOMPARE(progress.at(17), (QVariantList{100, qint64(3600), qint64(3401)}));
        QCOMPARE(progress.at(18), (QVariantList{100, qint64(100), qint64(100)}));

        QCOMPARE(rig.steps, (QList<Step>{Step::ClearingLink, Step::Preparing, Step::EraseStart,
                                         Step::EraseCheck, Step::WriteBlocks, Step::Succeeded}));
        // The clear takes more than 100 ms, the preparation more than 1000 ms after it.
        QVERIFY(rig.stepTimes[Step::Preparing] - started > ShowDownload::PrepareMs / 10);
        QVERIFY(rig.stepTimes[Step::EraseStart] - rig.stepTimes[Step::Preparing] > ShowDownload::PrepareMs);
        QVERIFY(rig.stepTimes[Step::EraseStart] - started <= 1120);
        QCOMPARE(rig.download.DownloadWaitState(), QStringLiteral("下载中OK"));
        QVERIFY(!rig.download.isRunning());
    }

    void imageIsBuiltOnceAfterTheEraseCheckIsQueued()
    {
        Rig rig(401);
        rig.start();
        rig.runToEnd();
        rig.run(50);
        QCOMPARE(rig.builds, 1);
        // At that moment "91 00" is queued and not yet sent.
        QCOMPARE(rig.queueAtBuild, QStringLiteral("<000004>9100"));
        QCOMPARE(rig.successes, 1);
        QCOMPARE(rig.payloads.size(), 2 + 3 + 1);
        QCOMPARE(rig.payloads.at(4), blockPayload(rig.image, 2)); // one byte
    }

    void anyAcknowledgementCodeCompletesAnyWait_data()
    {
        QTest::addColumn<quint8>("code");
        QTest::addColumn<bool>("completes");
        QTest::newRow("90 answers everything") << quint8(0x90) << true;
        QTest::newRow("91 answers everything") << quint8(0x91) << true;
        QTest::newRow("92 answers everything") << quint8(0x92) << true;
        QTest::newRow("93 is no answer") << quint8(0x93) << false;
        QTest::newRow("98 is no answer") << quint8(0x98) << false;
        QTest::newRow("handshake code is no answer") << HandshakeCode << false;
    }
    void anyAcknowledgementCodeCompletesAnyWait()
    {
        QFETCH(quint8, code);
        QFETCH(bool, completes);
        Rig rig(401);
        rig.replyCode = code;
        rig.start();
        rig.runToEnd();
        QCOMPARE(rig.successes, completes ? 1 : 0);
        QCOMPARE(rig.failures.size(), completes ? 0 : 1);
        if (!completes)
            QCOMPARE(rig.failures.first().step, Step::EraseStart);
    }

    // --- time limits ---

    void unansweredWaitFailsJustAfterItsLimit_data()
    {
        QTest::addColumn<int>("answered"); // frames answered before the controller falls silent
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("block");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("lastStatusBefore");
        QTest::newRow("erase start") << 0 << Step::EraseStart << 0 << qint64(4000) << "正在擦除...";
        QTest::newRow("erase check") << 1 << Step::EraseCheck << 0 << qint64(5000) << "正在擦除...";
        QTest::newRow("first block") << 2 << Step::WriteBlocks << 1 << qint64(2000) << "正在擦除...";
        QTest::newRow("second block") << 3 << Step::WriteBlocks << 2 << qint64(2000) << "下载 6%";
        QTest::newRow("last block") << 19 << Step::WriteBlocks << 18 << qint64(2000) << "下载 100%";
    }
    void unansweredWaitFailsJustAfterItsLimit()
    {
        QFETCH(int, answered);
        QFETCH(Step, step);
        QFETCH(int, block);
        QFETCH(qint64, limit);
        QFETCH(QString, lastStatusBefore);
        Rig rig;
        rig.answerFrames = answered;
        // The moment the unanswered command is queued: the wait is measured from there.
        qint64 queuedAt = -1;
        QObject::connect(&rig.download, &ShowDownload::stepChanged, [&](Step s) {
            if (s == step)
                queuedAt = rig.clock.nowMs();
        });
        // Each block after the first is queued when the previous one's progress is shown.
        QObject::connect(&rig.download, &ShowDownload::progressChanged, [&] {
            if (step == Step::WriteBlocks && rig.download.isRunning())
                queuedAt = rig.clock.nowMs();
        });

        rig.start();
        rig.runToEnd();
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, step);
        QCOMPARE(rig.failures.first().block, block);
        QVERIFY(downloadFailureMessage(rig.failures.first()).startsWith(QStringLiteral("下载失败！\n")));
        QCOMPARE(rig.successes, 0);
        // The tick runs every 5 ms: the failure comes on the first tick after the limit.
        QVERIFY2(rig.failedAt > queuedAt + limit && rig.failedAt <= queuedAt + limit + 5,
                 qPrintable(QString("queued %1, failed %2").arg(queuedAt).arg(rig.failedAt)));
        QCOMPARE(rig.statuses.at(rig.statusesAtFailure - 1), lastStatusBefore);
        QCOMPARE(rig.statuses.size(), rig.statusesAtFailure + 1);
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
        QCOMPARE(rig.download.step(), Step::Failed);

        // Nothing more goes out, and late replies change nothing.
        rig.run(3000);
        QCOMPARE(rig.transport.frames.size(), answered + 1);
        rig.reply(0x92);
        rig.run(3000);
        QCOMPARE(rig.transport.frames.size(), answered + 1);
        QCOMPARE(rig.failures.size(), 1);
    }

    void waitLimitIsStrict()
    {
        // A reply at exactly the limit still counts; one a millisecond later is too late even
        // when no tick has run in between.
        for (const qint64 late : {qint64(0), qint64(1)}) {
            Rig rig;
            rig.answerFrames = 0;
            rig.start();
            rig.runUntilSent(1);
            QCOMPARE(rig.download.step(), Step::EraseStart);
            // The limit counts from the moment "90 00" was queued.
            rig.clock.advance(rig.stepTimes[Step::EraseStart] + 4000 + late - rig.clock.nowMs());
            rig.reply(0x90);
            QCOMPARE(rig.download.step(), late ? Step::Failed : Step::EraseCheck);
        }
    }

    void withoutLinkTheDownloadFailsAfterAboutFiveSeconds()
    {
        Rig rig;
        rig.protocol.setTransport(nullptr);
        rig.linkCycles = false; // no link kind: the link cycle does nothing at all
        const qint64 started = rig.clock.nowMs();
        rig.start();
        rig.runToEnd();
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, Step::EraseStart);
        const qint64 took = rig.failedAt - started;
        QVERIFY2(took > 5100 && took <= 5120, qPrintable(QString::number(took)));
        QCOMPARE(rig.statuses, (QStringList{"正在准备...", "正在擦除...", "下载失败！0%"}));
        QCOMPARE(rig.builds, 0);
    }

    // --- replies outside a wait, restarts ---

    void repliesOutsideAWaitHaveNoEffect()
    {
        Rig rig(401);
        rig.answerFrames = 0;
        // Before any download the state text is empty and stays so.
        rig.reply(0x90);
        QVERIFY(rig.download.DownloadWaitState().isEmpty());
        rig.start();
        rig.run(50);
        rig.reply(0x90); // dropped by the clear of the link, or ignored
        rig.run(200);
        QCOMPARE(rig.download.step(), Step::Preparing);
        rig.reply(0x90);
        rig.reply(0x92);
        rig.run(900);
        QCOMPARE(rig.download.step(), Step::EraseStart);
        // The early replies did not complete the wait that came after them.
        rig.run(4200);
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, Step::EraseStart);
        QCOMPARE(rig.download.DownloadWaitState(), QStringLiteral("开始擦除flash"));
        rig.reply(0x91);
        QCOMPARE(rig.download.DownloadWaitState(), QStringLiteral("开始擦除flashOK"));
        QCOMPARE(rig.download.step(), Step::Failed);
        QCOMPARE(rig.transport.frames.size(), 1);
    }

    void repliesAfterSuccessChangeNothing()
    {
        Rig rig(201);
        rig.start();
        rig.runToEnd();
        rig.run(100);
        const qsizetype frames = rig.transport.frames.size();
        const QStringList statuses = rig.statuses;
        rig.reply(0x92);
        rig.reply(0x90);
        rig.run(100);
        QCOMPARE(rig.transport.frames.size(), frames);
        QCOMPARE(rig.statuses, statuses);
        QCOMPARE(rig.download.DownloadWaitState(), QStringLiteral("下载中OKOKOK"));
        QCOMPARE(rig.successes, 1);
    }

    void secondStartIsRefusedWhileOneRuns()
    {
        Rig rig(401);
        QVERIFY(rig.start());
        // Tried in every step of the sequence.
        QSet<Step> triedIn;
        while (rig.download.isRunning()) {
            triedIn << rig.download.step();
            QVERIFY(!rig.start());
            rig.run(7);
        }
        QCOMPARE(triedIn, (QSet<Step>{Step::ClearingLink, Step::Preparing, Step::EraseStart, Step::EraseCheck,
                                      Step::WriteBlocks}));
        QCOMPARE(rig.successes, 1);
        QCOMPARE(rig.builds, 1);
        rig.run(50);
        // One sequence only: no command of a second download in between.
        QCOMPARE(rig.payloads.size(), 2 + 3 + 1);
        QCOMPARE(rig.payloads.first(), QByteArray::fromHex("9000"));

        // Once ended, the next download runs from the start again.
        QVERIFY(rig.start());
        rig.runToEnd();
        QCOMPARE(rig.successes, 2);
        QCOMPARE(rig.builds, 2);
    }

    // A connect resets the link; the download it was running on ends there, in whichever step.
    void linkResetEndsTheDownload_data()
    {
        QTest::addColumn<Step>("resetIn");
        QTest::addColumn<int>("blocksAcknowledged"); // before the reset, in WriteBlocks
        QTest::newRow("clearing the link") << Step::ClearingLink << 0;
        QTest::newRow("preparing") << Step::Preparing << 0;
        QTest::newRow("erase start") << Step::EraseStart << 0;
        QTest::newRow("erase check") << Step::EraseCheck << 0;
        QTest::newRow("writing block 3") << Step::WriteBlocks << 2;
    }
    void linkResetEndsTheDownload()
    {
        QFETCH(Step, resetIn);
        QFETCH(int, blocksAcknowledged);
        Rig rig;
        rig.replyDelayMs = 30;
        QVERIFY(rig.start());
        for (int i = 0;
             i < 60000 && (rig.download.step() != resetIn || rig.download.blocksDone() < blocksAcknowledged);
             ++i)
            rig.step();
        QCOMPARE(rig.download.step(), resetIn);
        const qsizetype sentBefore = rig.payloads.size();

        rig.protocol.resetLink();
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, resetIn);
        QCOMPARE(rig.failures.first().block, resetIn == Step::WriteBlocks ? blocksAcknowledged + 1 : 0);
        QVERIFY(downloadFailureMessage(rig.failures.first()).startsWith(QStringLiteral("下载失败！\n")));
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
        QVERIFY(!rig.download.isRunning());
        QVERIFY(rig.protocol.queue().isEmpty());

        // Replies still on their way change nothing, and nothing more is sent.
        rig.run(10000);
        QCOMPARE(rig.payloads.size(), sentBefore);
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.successes, 0);
        QCOMPARE(rig.download.step(), Step::Failed);
    }

    void linkResetOutsideADownloadChangesNothing()
    {
        Rig rig(201);
        rig.protocol.resetLink();
        QCOMPARE(rig.download.step(), Step::Idle);
        QVERIFY(rig.start());
        rig.runToEnd();
        QCOMPARE(rig.successes, 1);
        rig.protocol.resetLink();
        QCOMPARE(rig.download.step(), Step::Succeeded);
        QVERIFY(rig.failures.isEmpty());
    }

    void showThatDoesNotFitFailsWithItsMessage()
    {
        Rig rig;
        rig.buildProblem = {ShowProblem::StepDataTooLarge, 0, 0, DeviceImage::MaxStepDataLength};
        rig.start();
        rig.runToEnd();
        QCOMPARE(rig.builds, 1);
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, Step::BuildImage);
        QCOMPARE(rig.failures.first().cause, ShowDownload::Cause::ImageNotBuilt);
        QCOMPARE(rig.failures.first().imageProblem.kind, ShowProblem::StepDataTooLarge);
        QCOMPARE(rig.failures.first().imageProblem.limit, DeviceImage::MaxStepDataLength);
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
        rig.run(3000);
        // "91 00" had been queued before the build and still goes; no block follows.
        QCOMPARE(rig.payloads, (QByteArrayList{QByteArray::fromHex("9000"), QByteArray::fromHex("9100")}));
    }

    void restartAfterFailureClearsTheBar()
    {
        Rig rig(401);
        rig.answerFrames = 0;
        QSignalSpy cleared(&rig.download, &ShowDownload::progressCleared);
        rig.start();
        rig.runToEnd();
        QCOMPARE(rig.failures.size(), 1);
        rig.answerFrames = 1 << 30;
        rig.start();
        rig.runToEnd();
        QCOMPARE(rig.successes, 1);
        QCOMPARE(cleared.size(), 2);
        QCOMPARE(rig.download.failure().step, Step::Idle);
    }

    // --- pacing by the controller ---

    void blocksLeaveOnTheReplyOtherCommandsOnTheLinkCycle()
    {
        Rig rig;
        rig.replyDelayMs = 3;
        rig.start();
        rig.runToEnd();
        rig.run(50);
        QCOMPARE(rig.successes, 1);
        QCOMPARE(rig.payloads.size(), 21);
        QCOMPARE(rig.repliedAt.size(), 20); // everything but "98 " is answered, in order
        for (int frame = 0; frame < rig.payloads.size(); ++frame) {
            const auto code = static_cast<quint8>(rig.payloads.at(frame).front());
            if (code == WriteBlockCode) {
                // In the same millisecond as the reply to the frame before it, never earlier:
                // one block unacknowledged at a time.
                QCOMPARE(rig.sentAt.at(frame), rig.repliedAt.at(frame - 1));
            } else {
                QCOMPARE(rig.sentAt.at(frame) % 10, qint64(0)); // a link cycle
            }
        }
        // 18 blocks answered within 3 ms take 18 × 3 ms, not 18 link cycles.
        const qint64 blockPhase = rig.repliedAt.last() - rig.sentAt.at(2);
        QVERIFY2(blockPhase == 18LL * 3, qPrintable(QString::number(blockPhase)));
    }

    void blockWaitsForABusyTransport()
    {
        Rig rig;
        // The transport is busy when the first block's reply arrives, and frees 25 ms later.
        qint64 busyUntil = -1;
        QObject::connect(&rig.download, &ShowDownload::progressChanged, [&] {
            if (busyUntil < 0) {
                rig.transport.ready = false;
                busyUntil = rig.clock.nowMs() + 25;
            }
        });
        rig.start();
        while (rig.download.isRunning()) {
            rig.step();
            if (busyUntil >= 0 && rig.clock.nowMs() == busyUntil) {
                QCOMPARE(rig.payloads.size(), 3); // "90 00", "91 00", the first block
                rig.transport.ready = true;
            }
        }
        QCOMPARE(rig.successes, 1);
        // The second block went on the first link cycle after the transport was free.
        QCOMPARE(rig.payloads.at(3), blockPayload(rig.image, 1));
        QCOMPARE(rig.sentAt.at(3), (busyUntil / 10 + 1) * 10);
        rig.run(50);
        QCOMPARE(rig.payloads.size(), 21);
    }

    // --- replies that answer nothing ---

    // A reply to nothing (written by a confused controller or a bridge) arrives on its own while
    // a command is on its way: while the transport still writes block 3, or while "91 00" still
    // waits in the queue. It may be taken for the answer to the command in flight (a reply
    // carries nothing else), but it never lets a command leave before the one before it, never
    // costs or repeats a block, and the reply it displaced is dropped.
    void strayReplyNeverCostsOrReordersACommand_data()
    {
        QTest::addColumn<int>("strayAfterFrame"); // the stray comes 1 ms after this frame left
        QTest::addColumn<bool>("transportBusy");  // the transport is still writing until 10 ms later
        QTest::newRow("block 3 still being written") << 4 << true;
        QTest::newRow("erase check still queued") << 0 << false;
    }
    void strayReplyNeverCostsOrReordersACommand()
    {
        QFETCH(int, strayAfterFrame);
        QFETCH(bool, transportBusy);
        Rig rig(4001); // 21 blocks
        rig.replyDelayMs = 3;
        qint64 busyUntil = -1;
        QObject::connect(&rig.protocol, &FrameProtocol::frameSent, [&] {
            if (rig.payloads.size() != strayAfterFrame + 1)
                return;
            rig.strayReply(1);
            if (transportBusy) {
                rig.transport.ready = false;
                busyUntil = rig.clock.nowMs() + 10;
            }
        });
        rig.start();
        while (rig.download.isRunning()) {
            rig.step();
            if (rig.clock.nowMs() == busyUntil)
                rig.transport.ready = true;
        }
        rig.run(50);
        QCOMPARE(rig.successes, 1);
        QVERIFY(rig.failures.isEmpty());
        // Every command once and in order: no block lost, none twice.
        QVERIFY(rig.sentOneWholeDownload(0));
        QCOMPARE(rig.download.blocksSent(), 21);
        QCOMPARE(rig.download.blocksDone(), 21);
        QCOMPARE(rig.dropped, 1);
        QCOMPARE(rig.download.droppedReplies(), 1);
        // The command after the stray left only once the controller had answered the one
        // before it, so the controller never had two of them at once.
        QVERIFY(rig.eachFrameWaitedForTheReplyBefore(strayAfterFrame + 1));
    }

    // A controller (or a serial bridge) that sends every reply twice in one delivery: the
    // second copy answers nothing, is dropped, and never releases a block. A large image shows
    // that the copies do not pile up in the receive buffer either.
    void doubledRepliesKeepOneCommandInFlight()
    {
        Rig rig(4281 * 200 - 37);
        rig.duplicateReplies = true;
        rig.replyDelayMs = 2;
        rig.start();
        rig.runToEnd(120000);
        rig.run(50);
        QVERIFY2(rig.failures.isEmpty(), qPrintable(english::downloadFailureText(rig.failures.value(0))));
        QCOMPARE(rig.successes, 1);
        QVERIFY(rig.sentOneWholeDownload(0));
        QCOMPARE(rig.download.blocksDone(), 4281);
        QVERIFY(rig.eachFrameWaitedForTheReplyBefore(1));
        // One copy of each reply to "90 00", "91 00" and every block.
        QCOMPARE(rig.dropped, 2 + 4281);
        QVERIFY(rig.protocol.ReceiveBuffer().isEmpty());
    }

    // Cancelled right after a command left, then started again at once: the reply to the
    // cancelled command still comes, or never does. The new download sends nothing until that
    // reply has come or the cancelled command's limit has passed, so the reply cannot complete
    // the new download's wait for "90 00"; and each of its commands waits for its own reply.
    void lateReplyOfACancelledCommandDoesNotStartTheNextDownload_data()
    {
        QTest::addColumn<int>("cancelAfterFrame"); // index of the frame whose reply comes late
        QTest::addColumn<qint64>("lateMs");        // when its reply comes; -1: never
        QTest::addColumn<qint64>("limitMs");       // the cancelled command's limit
        QTest::newRow("block 2, answered after 1.3 s") << 3 << qint64(1300) << qint64(2000);
        QTest::newRow("erase check, answered after 1.3 s") << 1 << qint64(1300) << qint64(5000);
        QTest::newRow("block 2, never answered") << 3 << qint64(-1) << qint64(2000);
    }
    void lateReplyOfACancelledCommandDoesNotStartTheNextDownload()
    {
        QFETCH(int, cancelAfterFrame);
        QFETCH(qint64, lateMs);
        QFETCH(qint64, limitMs);
        Rig rig(401); // 3 blocks
        rig.replyDelayMs = 300;
        rig.frameDelayMs[cancelAfterFrame] = lateMs;
        rig.start();
        rig.runUntilSent(cancelAfterFrame + 1);
        QVERIFY(rig.download.isRunning());
        const qint64 cancelledAt = rig.clock.nowMs();
        // Its wait began when it was queued: a block leaves at once, "91 00" on a link cycle.
        const qint64 waitBegan =
            rig.download.step() == Step::WriteBlocks ? cancelledAt : rig.stepTimes[rig.download.step()];
        rig.download.cancel();
        QVERIFY(rig.download.lateReplyOutstanding());
        QVERIFY(rig.start());
        rig.runToEnd();
        rig.run(400);
        QCOMPARE(rig.successes, 1);
        const qsizetype first = cancelAfterFrame + 1;
        QVERIFY(rig.sentOneWholeDownload(first));
        const qint64 firstSent = rig.sentAt.at(first);
        if (lateMs >= 0) {
            QCOMPARE(rig.answeredAt[cancelAfterFrame], cancelledAt + lateMs);
            QVERIFY2(firstSent > cancelledAt + lateMs, qPrintable(QString::number(firstSent - cancelledAt)));
            // Taken as the cancelled command's reply, not as one that answered nothing.
            QCOMPARE(rig.dropped, 0);
        } else {
            QVERIFY2(firstSent > waitBegan + limitMs, qPrintable(QString::number(firstSent - waitBegan)));
        }
        // The new download then runs the clear and the preparation as always.
        QVERIFY(firstSent - cancelledAt > ShowDownload::PrepareMs + FrameProtocol::ClearLinkMs);
        QVERIFY(rig.eachFrameWaitedForTheReplyBefore(first + 1));
    }

    // --- cancel ---

    void cancelStopsSendingAndLeavesTheControllerToANewDownload_data()
    {
        QTest::addColumn<Step>("cancelIn");
        QTest::addColumn<int>("blocksAcknowledged");
        QTest::addColumn<int>("framesSent"); // before the cancel, and ever after it
        QTest::newRow("clearing the link") << Step::ClearingLink << 0 << 0;
        QTest::newRow("preparing") << Step::Preparing << 0 << 0;
        QTest::newRow("erase start, 90 00 still queued") << Step::EraseStart << 0 << 0;
        QTest::newRow("erase check, 91 00 still queued") << Step::EraseCheck << 0 << 1;
        QTest::newRow("writing block 3") << Step::WriteBlocks << 2 << 5;
    }
    void cancelStopsSendingAndLeavesTheControllerToANewDownload()
    {
        QFETCH(Step, cancelIn);
        QFETCH(int, blocksAcknowledged);
        QFETCH(int, framesSent);
        Rig rig;
        // Replies come between link cycles, so a command queued on a reply is still queued.
        rig.replyDelayMs = 33;
        QVERIFY(rig.start());
        for (int i = 0;
             i < 60000 && (rig.download.step() != cancelIn || rig.download.blocksDone() < blocksAcknowledged);
             ++i)
            rig.step();
        QCOMPARE(rig.download.step(), cancelIn);
        QCOMPARE(rig.payloads.size(), framesSent);

        rig.download.cancel();
        QCOMPARE(rig.failures.size(), 1);
        QCOMPARE(rig.failures.first().step, cancelIn);
        QCOMPARE(rig.failures.first().cause, ShowDownload::Cause::Cancelled);
        QCOMPARE(downloadFailureMessage(rig.failures.first()), QStringLiteral("下载已取消"));
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
        QVERIFY(!rig.download.isRunning());
        QVERIFY(rig.protocol.queue().isEmpty());
        QVERIFY(!rig.protocol.hasPaced());

        // Nothing more of it leaves, and replies still on their way change nothing.
        rig.run(6000);
        QCOMPARE(rig.payloads.size(), framesSent);
        QCOMPARE(rig.failures.size(), 1);
        rig.download.cancel();
        QCOMPARE(rig.failures.size(), 1);

        // The next download runs from the erase to the end.
        QVERIFY(rig.start());
        rig.runToEnd();
        rig.run(50);
        QCOMPARE(rig.successes, 1);
        QCOMPARE(rig.payloads.at(framesSent), QByteArray::fromHex("9000"));
        QCOMPARE(rig.payloads.size(), framesSent + 21);
    }

    void cancelWhenIdleOrEndedChangesNothing()
    {
        Rig rig(201);
        rig.download.cancel();
        QCOMPARE(rig.download.step(), Step::Idle);
        rig.start();
        rig.runToEnd();
        rig.download.cancel();
        QCOMPARE(rig.download.step(), Step::Succeeded);
        QVERIFY(rig.failures.isEmpty());
    }

    // --- what the user is told ---

    void failureIsToldWithItsStepAndCause_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("event"); // what happens once the download is at `at`
        QTest::addColumn<Step>("at");
        QTest::addColumn<int>("afterBlocks");
        QTest::addColumn<ShowDownload::Cause>("cause");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("english");
        using C = ShowDownload::Cause;
        const int all = 1 << 30;
        QTest::newRow("silent at the erase")
            << 0 << "" << Step::Idle << 0 << C::NoAnswer << "下载失败！\n开始擦除：控制器 4 秒内没有应答"
            << "erase start: no answer within 4 s";
        QTest::newRow("silent at the erase check")
            << 1 << "" << Step::Idle << 0 << C::NoAnswer << "下载失败！\n检查擦除：控制器 5 秒内没有应答"
            << "erase check: no answer within 5 s";
        QTest::newRow("silent at block 2") << 3 << "" << Step::Idle << 0 << C::NoAnswer
                                           << "下载失败！\n第 2 块（共 18 块）：控制器 2 秒内没有应答"
                                           << "block 2 of 18: no answer within 2 s";
        QTest::newRow("line closed at block 3")
            << all << "lost" << Step::WriteBlocks << 2 << C::ConnectionClosed
            << "下载失败！\n第 3 块（共 18 块）：连接已断开"
            << "block 3 of 18: the connection closed";
        QTest::newRow("never open") << all << "closed" << Step::Idle << 0 << C::NotConnected
                                    << "下载失败！\n开始擦除：没有连接到控制器"
                                    << "erase start: not connected to the controller";
        QTest::newRow("connect during the erase check")
            << all << "reset" << Step::EraseCheck << 0 << C::LinkReset
            << "下载失败！\n检查擦除：下载中开始了新的连接"
            << "erase check: a new connect started";
        QTest::newRow("show does not fit")
            << all << "build" << Step::Idle << 0 << C::ImageNotBuilt
            << "下载失败！\n生成设备数据：步数据超过6097000字节的上限，请减少步数或灯具！"
            << "image build: the show does not fit into the controller's image "
               "(the step data exceeds the limit of 6097000 bytes; use fewer steps or fixtures)";
        QTest::newRow("cancelled at block 1")
            << all << "cancel" << Step::WriteBlocks << 0 << C::Cancelled << "下载已取消"
            << "block 1 of 18: cancelled";
    }
    void failureIsToldWithItsStepAndCause()
    {
        QFETCH(int, answered);
        QFETCH(QString, event);
        QFETCH(Step, at);
        QFETCH(int, afterBlocks);
        QFETCH(ShowDownload::Cause, cause);
        QFETCH(QString, message);
        QFETCH(QString, english);
        Rig rig;
        rig.replyDelayMs = 30;
        rig.answerFrames = answered;
        rig.transport.open = event != u"closed";
        if (event == u"build")
            rig.buildProblem = {ShowProblem::StepDataTooLarge, 0, 0, DeviceImage::MaxStepDataLength};
        rig.start();
        if (at != Step::Idle) {
            for (int i = 0;
                 i < 60000 && (rig.download.step() != at || rig.download.blocksDone() < afterBlocks); ++i)
                rig.step();
            QCOMPARE(rig.download.step(), at);
            if (event == u"lost")
                rig.protocol.reportLinkLost(QStringLiteral("The remote host closed the connection"));
            else if (event == u"reset")
                rig.protocol.resetLink();
            else if (event == u"cancel")
                rig.download.cancel();
            // These end the download at once.
            QCOMPARE(rig.failures.size(), 1);
        }
        rig.runToEnd();
        QCOMPARE(rig.failures.size(), 1);
        const ShowDownload::Failure &failure = rig.failures.first();
        QCOMPARE(failure.cause, cause);
        QCOMPARE(downloadFailureMessage(failure), message);
        QCOMPARE(english::downloadFailureText(failure), english);
        QCOMPARE(rig.statuses.last(), QStringLiteral("下载失败！0%"));
    }

    void destroyedDownloadLeavesTheDispatch()
    {
        ManualClock clock;
        FrameProtocol protocol(clock);
        auto download = std::make_unique<ShowDownload>(protocol, clock);
        download->start([] { return ImageBuildResult{QByteArray(10, 'x'), {}}; });
        download.reset();
        protocol.receiveBytes(Fun_BuildFrame(QByteArray::fromHex("90")));
        QVERIFY(protocol.ReceiveBuffer().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShowDownload)
#include "tst_show_download.moc"
