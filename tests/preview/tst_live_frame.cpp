// Tests of the live frame: the levels of the edited step on their DMX channels, the masking of
// the room channels, the encoding of command 51, the bold fixture buttons, and the preview
// cycle choosing by EditorMode between the run frame and the live frame.
#include "../support/editor_fakes.h"
#include "link/frame_protocol.h"
#include "preview/preview_cycle.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

using ChannelLevels = QMap<int, int>;

// Drives LiveFrame, PreviewFrame and PreviewCycle against an in-memory ShowData. QueueRecorder
// captures the queued commands and FakeButtonFonts captures the button fonts. Each slot builds a
// fresh Bench, whose LiveFrame holds references to the show, editing context, mode cell, frame and
// recorder sink; a test edits those and then calls Fun_LiveFrame to see the result. A sent command
// is the text "51 " followed by 1024 hex digits, two for each of 512 DMX channels, and frameLevels
// turns it back into levels. The last two slots wire a PreviewCycle to the recorder and then to a
// FrameProtocol's queue.
class TestLiveFrame : public QObject
{
    Q_OBJECT

    static constexpr int Program = 12;
    static constexpr int Step = 3;

    // live is declared last because it is built from references to the members above it. Since the
    // mode is read through modeCell, assigning modeCell switches EditorMode without rebuilding
    // anything.
    struct Bench {
        std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
        EditingContext context{1, Program, Step, 0};
        Integer modeCell = EditorModeEditing;
        EditorModeCell mode{modeCell};
        PreviewFrame frame;
        QueueRecorder queue;
        LiveFrame live{*show, context, mode, frame, queue.sink()};
    };

private slots:
    // With nothing patched, every channel is 0: the command is 51 followed by 512 zero levels.
    void noPatchedFixtureSendsZeros()
    {
        Bench b;
        QVERIFY(b.live.Fun_LiveFrame());
        QCOMPARE(b.queue.commands.size(), 1);
        QCOMPARE(hexRemoveBlanks(b.queue.commands[0]),
                 QStringLiteral("51") + QString(1024, QLatin1Char('0')));
        // Every cycle sends again, changed or not.
        QVERIFY(b.live.Fun_LiveFrame());
        QCOMPARE(b.queue.commands.size(), 2);
        QCOMPARE(b.queue.commands[1], b.queue.commands[0]);
    }

    void levelsLandOnTheirChannels_data()
    {
        QTest::addColumn<QList<QList<int>>>("fixtures"); // {fixture, address, level 1, level 2, ...}
        QTest::addColumn<QList<int>>("fans");            // addresses of fan 1 and fan 2
        QTest::addColumn<QList<int>>("airCon");          // address, channel count
        QTest::addColumn<ChannelLevels>("expected");     // every other channel is 0

        // Fixture 1 at address 10: its three levels land on channels 10, 11 and 12 in order.
        QTest::newRow("one fixture") << QList<QList<int>>{{1, 10, 1, 2, 3}} << QList<int>{0, 0}
                                     << QList<int>{0, 3} << ChannelLevels{{10, 1}, {11, 2}, {12, 3}};
        // Fixture 3 covers channels 1 to 4 and fixture 7 covers 3 and 4. Fixture 7 is patched
        // first yet still takes channels 3 and 4.
        QTest::newRow("overlap: higher fixture wins")
            << QList<QList<int>>{{7, 3, 71, 72}, {3, 1, 11, 12, 13, 14}} << QList<int>{0, 0}
            << QList<int>{0, 3} << ChannelLevels{{1, 11}, {2, 12}, {3, 71}, {4, 72}};
        // Six levels from 510 would reach 515; only 510 to 512 are kept, and nothing wraps round
        // to channel 1.
        QTest::newRow("fixture reaching past 512")
            << QList<QList<int>>{{56, 510, 1, 2, 3, 4, 5, 6}} << QList<int>{0, 0} << QList<int>{0, 3}
            << ChannelLevels{{510, 1}, {511, 2}, {512, 3}};
        // Fan 2 at 40 clears the fixture's 255 on channel 40, while 38, 39 and 41 keep their
        // levels; fan 1 at 0 masks nothing.
        QTest::newRow("fan 2 at 40") << QList<QList<int>>{{1, 38, 200, 201, 255, 202}} << QList<int>{0, 40}
                                     << QList<int>{0, 3} << ChannelLevels{{38, 200}, {39, 201}, {41, 202}};
        // Fans at both ends of the range clear fixture 1's 9 on channel 1 and fixture 2's 6 on
        // channel 512.
        QTest::newRow("fan 1 at 1, fan 2 at 512")
            << QList<QList<int>>{{1, 1, 9, 8}, {2, 511, 7, 6}} << QList<int>{1, 512} << QList<int>{0, 3}
            << ChannelLevels{{2, 8}, {511, 7}};
        // Eight levels on channels 99 to 106; the first level equals the address, which makes
        // channel 99 easy to spot.
        const QList<int> block{4, 99, 99, 1, 2, 3, 4, 5, 6, 7}; // fixture 4 at 99
        // The air conditioner masks AirConChannelCount channels from its address, here 100 to 102,
        // so 103 to 106 keep levels 4 to 7.
        QTest::newRow("air conditioner, 3 channels")
            << QList<QList<int>>{block} << QList<int>{0, 0} << QList<int>{100, 3}
            << ChannelLevels{{99, 99}, {103, 4}, {104, 5}, {105, 6}, {106, 7}};
        // Five channels clear 100 to 104, leaving only 105 and 106 after 99.
        QTest::newRow("air conditioner, 5 channels")
            << QList<QList<int>>{block} << QList<int>{0, 0} << QList<int>{100, 5}
            << ChannelLevels{{99, 99}, {105, 6}, {106, 7}};
        // Five channels from 510 would reach 514; masking stops at 512, and the fixture keeps 508
        // and 509.
        QTest::newRow("air conditioner with 5 channels at 510")
            << QList<QList<int>>{{4, 508, 1, 2, 3, 4, 5}} << QList<int>{0, 0} << QList<int>{510, 5}
            << ChannelLevels{{508, 1}, {509, 2}};
        // A channel count of 5 does nothing when the air conditioner's address is 0.
        QTest::newRow("addresses 0 mask nothing")
            << QList<QList<int>>{{1, 1, 5, 6, 7}} << QList<int>{0, 0} << QList<int>{0, 5}
            << ChannelLevels{{1, 5}, {2, 6}, {3, 7}};
        // Levels outside 0..255 only come from damaged files; the frame carries their low byte,
        // as the device image does, and the channels after them stay in place.
        QTest::newRow("level above 255 sent as its low byte")
            << QList<QList<int>>{{1, 20, 300, 17}} << QList<int>{0, 0} << QList<int>{0, 3}
            << ChannelLevels{{20, 44}, {21, 17}};
    }
    void levelsLandOnTheirChannels()
    {
        QFETCH(QList<QList<int>>, fixtures);
        QFETCH(QList<int>, fans);
        QFETCH(QList<int>, airCon);
        QFETCH(ChannelLevels, expected);
        Bench b;
        for (const QList<int> &fx : fixtures)
            patch(*b.show, Program, Step, fx[0], fx[1], fx.mid(2));
        // Another step's levels must not show.
        for (int f = 1; f <= FixtureCount; ++f)
            for (int j = 1; j <= ChannelsPerFixture; ++j)
                b.show->ChannelValue(Program, f, Step + 1, j) = 250;
        // Fans are indexed from 1: FanAddress[1] and FanAddress[2].
        b.show->FanAddress[1] = fans[0];
        b.show->FanAddress[2] = fans[1];
        b.show->AirConAddress = airCon[0];
        b.show->AirConChannelCount = airCon[1];

        QVERIFY(b.live.Fun_LiveFrame());
        QCOMPARE(b.queue.commands.size(), 1);
        QVERIFY(b.queue.commands[0].startsWith(QStringLiteral("51 ")));
        // 3 characters for "51 " plus two hex digits for each of the 512 channels.
        QCOMPARE(b.queue.commands[0].size(), 3 + 1024);
        const QByteArray levels = frameLevels(b.queue.commands[0]);
        QCOMPARE(levels.size(), 512);
        // Channels absent from expected must be 0, so a stray level anywhere in the frame fails
        // the test.
        for (int ch = 1; ch <= 512; ++ch)
            QVERIFY2(quint8(levels[ch - 1]) == expected.value(ch, 0),
                     qPrintable(QStringLiteral("channel %1: %2").arg(ch).arg(quint8(levels[ch - 1]))));
    }

    // A damaged image can give a fixture more than 20 channels; only 20 have levels.
    void channelCountAbove20StopsAt20()
    {
        Bench b;
        // Fixture 5 at 100 with a count of 200 would reach channel 299. Only channels 100 to 119
        // carry levels 1 to 20, and all later channels stay 0.
        b.show->FixtureStartAddress[5] = 100;
        b.show->FixtureChannelCount[5] = 200;
        for (int j = 1; j <= ChannelsPerFixture; ++j)
            b.show->ChannelValue(Program, 5, Step, j) = Integer(j);
        b.live.Fun_LiveFrame();
        const QByteArray levels = frameLevels(b.queue.commands.value(0));
        QCOMPARE(levels.size(), 512);
        for (int ch = 1; ch <= 512; ++ch)
            QCOMPARE(int(quint8(levels[ch - 1])), ch >= 100 && ch < 120 ? ch - 99 : 0);
    }

    void maskedChannelsAreClearedInTheFrame()
    {
        Bench b;
        for (int ch = 1; ch <= 512; ++ch)
            b.frame.set(ch, 9);
        b.show->FanAddress[1] = 7;
        b.show->AirConAddress = 20;
        b.show->AirConChannelCount = 5;
        // Each call clears the room device found at the given address: 7 matches fan 1 and clears
        // one channel, and 20 matches the air conditioner and clears its five channels, 20 to 24.
        b.frame.Fun_MaskRoomChannels(*b.show, 7);
        b.frame.Fun_MaskRoomChannels(*b.show, 20);
        b.frame.Fun_MaskRoomChannels(*b.show, 0);   // address 0 never matches
        b.frame.Fun_MaskRoomChannels(*b.show, 600); // outside the frame: ignored
        for (int ch = 1; ch <= 512; ++ch)
            QCOMPARE(b.frame.level(ch), ch == 7 || (ch >= 20 && ch <= 24) ? 0 : 9);
    }

    void fixtureButtonsFollowTheirLevels()
    {
        Bench b;
        FakeButtonFonts fonts;
        b.live.setButtonFonts(&fonts);
        // Fixture 1 has only zero levels and fixture 2 has one nonzero level, so fixture 1 should
        // be regular and fixture 2 bold.
        patch(*b.show, Program, Step, 1, 1, {0, 0, 0});
        patch(*b.show, Program, Step, 2, 10, {0, 0, 1});
        // Fixture 3 has levels but no address, fixture 4 an address but no channel count.
        b.show->ChannelValue(Program, 3, Step, 1) = 255;
        b.show->FixtureStartAddress[4] = 30;
        b.show->ChannelValue(Program, 4, Step, 1) = 255;
        fonts.bold[1] = true; // regular wanted
        fonts.bold[3] = true; // unpatched: left as it is
        fonts.bold[4] = false;

        b.live.Fun_LiveFrame();
        QCOMPARE(fonts.bold[1], false);
        QCOMPARE(fonts.bold[2], true);
        QCOMPARE(fonts.bold[3], true);
        QCOMPARE(fonts.bold[4], false);
        // Only fixtures 1 and 2 get a font, one write each. Fixtures 3 and 4 have no entry in
        // boldStates, and their fonts stay as set.
        QCOMPARE(fonts.writes, 2);
        QCOMPARE(b.live.boldStates()[1], std::optional<bool>(false));
        QCOMPARE(b.live.boldStates()[2], std::optional<bool>(true));
        QVERIFY(!b.live.boldStates()[3].has_value());
        QVERIFY(!b.live.boldStates()[4].has_value());

        // Unchanged levels write no font; a change shows within one cycle.
        b.live.Fun_LiveFrame();
        QCOMPARE(fonts.writes, 2);
        // Fixture 1 gains a nonzero level and fixture 2 loses its only one, so both fonts flip and
        // the write count rises by two.
        b.show->ChannelValue(Program, 1, Step, 2) = 1;
        b.show->ChannelValue(Program, 2, Step, 3) = 0;
        b.live.Fun_LiveFrame();
        QCOMPARE(fonts.bold[1], true);
        QCOMPARE(fonts.bold[2], false);
        QCOMPARE(fonts.writes, 4);
    }

    void liveFrameRunsOnlyInEditorMode1()
    {
        Bench b;
        FakeButtonFonts fonts;
        b.live.setButtonFonts(&fonts);
        patch(*b.show, Program, Step, 1, 1, {5});
        for (int mode : {0, 2, 3}) {
            // The same LiveFrame reads the new value through EditorModeCell, so each mode is
            // checked without rebuilding.
            b.modeCell = Integer(mode);
            QVERIFY(!b.live.Fun_LiveFrame());
        }
        QVERIFY(b.queue.commands.isEmpty());
        QCOMPARE(fonts.writes, 0);
    }

    void previewCycleSendsOneFrameChosenByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("channel1"); // -1: nothing sent
        // The context edits step 2 (level 200) while a started run sits on step 1 (level 100), so
        // channel 1 shows which frame was sent.
        QTest::newRow("0: another window") << 0 << -1;
        QTest::newRow("1: edited step") << 1 << 200;
        QTest::newRow("2: run display") << 2 << 100;
    }
    void previewCycleSendsOneFrameChosenByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, channel1);
        auto show = std::make_unique<ShowData>();
        EditingContext context{1, Program, 2, 0};
        Integer modeCell = EditorModeEditing;
        EditorModeCell modeAccess(modeCell);
        FakeRunHost host(modeAccess);
        QueueRecorder queue;
        PreviewCycle cycle(*show, context, modeAccess, queue.sink(), host);
        show->ProgramStepCount[Program] = 2;
        show->StepDuration[Program][1] = 10;
        show->StepDuration[Program][2] = 10;
        patch(*show, Program, 1, 1, 1, {100});
        patch(*show, Program, 2, 1, 1, {200});
        // Fun_StartRun changes modeCell itself, so the next line sets it to the row's value either
        // way.
        if (mode == 2)
            cycle.run().Fun_StartRun();
        modeCell = Integer(mode);

        cycle.Fun_PreviewCycle();
        if (channel1 < 0) {
            QVERIFY(queue.commands.isEmpty());
            QCOMPARE(host.displays, 0);
            return;
        }
        QCOMPARE(queue.commands.size(), 1);
        QCOMPARE(int(quint8(frameLevels(queue.commands[0]).at(0))), channel1);
        // host.displays counts run displays: there is one only when the run frame was chosen.
        QCOMPARE(host.displays, mode == 2 ? 1 : 0);
    }

    // Wired to the link's queue, cycles faster than the link keep only the newest frame waiting.
    void queuedLiveFramesDoNotPileUp()
    {
        ManualClock clock;
        // The clock is never advanced here, so both cycles queue their frames before anything
        // could leave.
        FrameProtocol protocol(clock);
        auto show = std::make_unique<ShowData>();
        EditingContext context{1, Program, Step, 0};
        Integer modeCell = EditorModeEditing;
        EditorModeCell modeAccess(modeCell);
        FakeRunHost host(modeAccess);
        PreviewCycle cycle(
            *show, context, modeAccess, [&protocol](const QString &hex) { protocol.Fun_QueueCommand(hex); },
            host);
        patch(*show, Program, Step, 1, 1, {1});
        // Two cycles send level 1 and then level 2 on channel 1; afterwards the queue holds a
        // single command.
        cycle.Fun_PreviewCycle();
        show->ChannelValue(Program, 1, Step, 1) = 2;
        cycle.Fun_PreviewCycle();
        QCOMPARE(protocol.queue().size(), std::size_t(1));
        // The waiting command ends in 51, then 02 for channel 1, then 1022 zeros for the other 511
        // channels, so the newer frame replaced the older one.
        const QString waiting = protocol.SendQueue();
        QVERIFY(waiting.endsWith(QStringLiteral("5102") + QString(1022, QLatin1Char('0'))));
    }
};

QTEST_GUILESS_MAIN(TestLiveFrame)
#include "tst_live_frame.moc"
