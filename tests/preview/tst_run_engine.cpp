// Tests of the run display's engine: faded levels, step timing, repeats, the jump to the next
// step, start and stop, the level listing, and programs damaged by loaded data.
#include "../support/editor_fakes.h"
#include "preview/run_engine.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

// Exercises RunEngine, which plays a program's steps one cycle at a time. It fades flagged
// channels from a step's levels towards the next step's, and queues one command-51 frame and one
// run display per cycle. A Bench wires the engine to an in-memory ShowData, the mode cell, a
// PreviewFrame, a QueueRecorder and a FakeRunHost. The host records docking calls, messages, and
// the step, time and listing texts it is shown. Each behavioural test calls Fun_StartRun first,
// then drives Fun_RunCycle or jumpToNextStep and reads RunStep, RunTick, RepeatCounter and the
// host. The static Fun_FadeLevel and listingLine are checked on their own.
class TestRunEngine : public QObject
{
    Q_OBJECT

    static constexpr int Program = 40;

    // run is declared last because it is built from references to every member above it.
    struct Bench {
        std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
        EditingContext context{2, Program, 1, 0};
        Integer modeCell = EditorModeEditing;
        EditorModeCell mode{modeCell};
        PreviewFrame frame;
        QueueRecorder queue;
        FakeRunHost host{mode};
        RunEngine run{*show, context, mode, frame, queue.sink(), host};

        // A program of steps with these durations and no repeats.
        void program(const QList<int> &durations)
        {
            // Durations fill steps 1 to n, so a list of n entries also sets the step count to n.
            show->ProgramStepCount[Program] = Integer(durations.size());
            for (int s = 1; s <= durations.size(); ++s)
                show->StepDuration[Program][s] = Integer(durations[s - 1]);
        }
        // The level of a channel in the last queued frame.
        int sent(int channel) const
        {
            // Returns -1 unless the newest command decodes to exactly 512 levels, as when no frame
            // has been queued yet.
            const QByteArray levels = frameLevels(queue.commands.value(queue.commands.size() - 1));
            return levels.size() == 512 ? quint8(levels[channel - 1]) : -1;
        }
        // For example "1/3 2/10": the step box and the time box joined by a space.
        QString shownSteps() const { return host.shown.stepText + QLatin1Char(' ') + host.shown.timeText; }
    };

private slots:
    void fadeLevel_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("level");
        // Tick t of 10 from 0 to 255 covers 25.5 * t: tick 1 gives 25.5, so 25, and tick 3 gives
        // 76.5, so 76.
        const int upwards[] = {25, 51, 76, 102, 127, 153, 178, 204, 229};
        for (int t = 1; t <= 9; ++t)
            QTest::addRow("0 to 255 over 10, tick %d", t) << 0 << 255 << t << 10 << upwards[t - 1];
        // 100 down over 4 ticks is 25 per tick: 200 - 25 = 175.
        QTest::newRow("200 to 100 over 4, tick 1") << 200 << 100 << 1 << 4 << 175;
        QTest::newRow("200 to 100 over 4, tick 2") << 200 << 100 << 2 << 4 << 150;
        QTest::newRow("200 to 100 over 4, tick 3") << 200 << 100 << 3 << 4 << 125;
        // The distance covered is rounded to one decimal, then the decimal is dropped.
        QTest::newRow("12.34 gives 12") << 0 << 617 << 1 << 50 << 12;
        QTest::newRow("12.96 gives 13") << 0 << 324 << 1 << 25 << 13;
        // The halfway value 12.95 rounds up to 13.0 at one decimal, so plain truncation would give
        // 12 and fail.
        QTest::newRow("12.95 gives 13") << 0 << 259 << 1 << 20 << 13;
        QTest::newRow("12.94 gives 12") << 0 << 647 << 1 << 50 << 12;
        // 0.5 stays 0.5 at one decimal and its fraction is then dropped, so the level stays at 10.
        QTest::newRow("0.5 gives 0") << 10 << 11 << 1 << 2 << 10;
        // Downwards, the covered distance is subtracted: 255 - 13 = 242.
        QTest::newRow("downwards 12.96") << 255 << 255 - 324 << 1 << 25 << 255 - 13;
        QTest::newRow("equal levels") << 77 << 77 << 3 << 10 << 77;
        QTest::newRow("duration 1 reaches the target") << 0 << 200 << 1 << 1 << 200;
        // A zero or negative duration (damaged data) gives the target instead of dividing by 0.
        QTest::newRow("duration 0") << 30 << 90 << 1 << 0 << 90;
        QTest::newRow("duration 0, downwards") << 90 << 30 << 1 << 0 << 30;
        QTest::newRow("negative duration") << 30 << 90 << 1 << -5 << 90;
    }
    void fadeLevel()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, tick);
        QFETCH(int, duration);
        QFETCH(int, level);
        QCOMPARE(int(RunEngine::Fun_FadeLevel(Integer(from), Integer(to), tick, duration)), level);
    }

    void fadingChannelClimbsThroughTheStep()
    {
        Bench b;
        b.program({10, 10});
        // Channel 5 is flagged to fade from 0 to 255 between the steps; channel 6 is unflagged and
        // goes from 128 to 0.
        patch(*b.show, Program, 1, 1, 5, {0, 128});
        patch(*b.show, Program, 2, 1, 5, {255, 0});
        // The arguments follow ChannelValue's order (program, fixture, step, channel), so this
        // flags fixture 1's first channel on step 1, DMX channel 5.
        b.show->ChannelFade(Program, 1, 1, 1) = 1;
        b.run.Fun_StartRun();
        QList<int> faded;
        QList<int> still;
        // Start sets tick 1 without sending. Cycles 1 to 8 send ticks 2 to 9 of step 1, and cycle
        // 9 reaches tick 10, which becomes step 2's first frame.
        for (int cycle = 0; cycle < 9; ++cycle) {
            QVERIFY(b.run.Fun_RunCycle());
            faded << b.sent(5);
            still << b.sent(6);
        }
        QCOMPARE(faded, (QList<int>{51, 76, 102, 127, 153, 178, 204, 229, 255}));
        // A channel without the flag jumps: it holds its level, then takes the next step's.
        QCOMPARE(still, (QList<int>{128, 128, 128, 128, 128, 128, 128, 128, 0}));
    }

    void lastStepFadesTowardsStep1AndOneStepProgramsDoNotFade()
    {
        Bench b;
        // Step 1 sends 100 at ticks 2 and 3. Step 2, the last, then fades from 200 towards step 1
        // at 175, 150 and 125, and step 1 follows at 100.
        b.program({4, 4});
        patch(*b.show, Program, 1, 1, 1, {100});
        patch(*b.show, Program, 2, 1, 1, {200});
        b.show->ChannelFade(Program, 1, 2, 1) = 1;
        b.run.Fun_StartRun();
        QList<int> levels;
        for (int cycle = 0; cycle < 7; ++cycle) {
            b.run.Fun_RunCycle();
            levels << b.sent(1);
        }
        QCOMPARE(levels, (QList<int>{100, 100, 175, 150, 125, 100, 100}));

        // The same Bench becomes a one-step program; step 2 still holds 200 from above, so any
        // fade towards it would show, yet the level stays 60.
        b.program({4});
        b.show->ChannelFade(Program, 1, 1, 1) = 1;
        b.show->ChannelValue(Program, 1, 1, 1) = 60;
        b.run.Fun_StartRun();
        levels.clear();
        for (int cycle = 0; cycle < 5; ++cycle) {
            b.run.Fun_RunCycle();
            levels << b.sent(1);
        }
        QCOMPARE(levels, (QList<int>{60, 60, 60, 60, 60}));
    }

    void stepAndTimeBoxesFollowTheDurations()
    {
        Bench b;
        b.program({10, 5, 5});
        b.run.Fun_StartRun();
        QStringList expected;
        // Step 1 of duration 10 shows ticks 2 to 9, and steps of duration 5 show ticks 1 to 4. The
        // tick that reaches a duration is shown as the next step's tick 1.
        for (int t = 2; t <= 9; ++t)
            expected << QStringLiteral("1/3 %1/10").arg(t);
        for (int s = 2; s <= 3; ++s)
            for (int t = 1; t <= 4; ++t)
                expected << QStringLiteral("%1/3 %2/5").arg(s).arg(t);
        // After step 3 the run wraps to step 1.
        expected << QStringLiteral("1/3 1/10") << QStringLiteral("1/3 2/10");
        QStringList shown;
        for (int cycle = 0; cycle < expected.size(); ++cycle) {
            b.run.Fun_RunCycle();
            shown << b.shownSteps();
        }
        QCOMPARE(shown, expected);
        // Each cycle gives exactly one display and one queued frame.
        QCOMPARE(b.host.displays, expected.size());
        QCOMPARE(b.queue.commands.size(), expected.size());
    }

    void repeatsPlayTheStretchAgain_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QList<int>>("repeat"); // step, target, count
        QTest::addColumn<QList<int>>("played");
        // After the first pass through step 4, steps 2 to 4 play twice more, then 5 and a wrap to
        // 1. The next pass through 4 repeats again, so the count is available again on each pass.
        QTest::newRow("step 4 back to 2 twice")
            << 5 << QList<int>{4, 2, 2} << QList<int>{1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 1, 2, 3, 4, 2};
        // Step 3 plays twice in each pass before the wrap to 1.
        QTest::newRow("step 3 onto itself once")
            << 3 << QList<int>{3, 3, 1} << QList<int>{1, 2, 3, 3, 1, 2, 3, 3, 1};
        QTest::newRow("count 0 does not repeat") << 3 << QList<int>{3, 1, 0} << QList<int>{1, 2, 3, 1, 2};
        QTest::newRow("target 0 does not repeat") << 3 << QList<int>{3, 0, 5} << QList<int>{1, 2, 3, 1, 2};
        // A target beyond the program's steps can only come from loaded data; it is not
        // followed, so the run never leaves the program's steps.
        QTest::newRow("target beyond the steps")
            << 3 << QList<int>{2, 150, 2} << QList<int>{1, 2, 3, 1, 2, 3};
    }
    void repeatsPlayTheStretchAgain()
    {
        QFETCH(int, steps);
        QFETCH(QList<int>, repeat);
        QFETCH(QList<int>, played);
        Bench b;
        b.program(QList<int>(steps, 2)); // every cycle reaches the duration of 2
        b.show->StepRepeatToStep[Program][repeat[0]] = Integer(repeat[1]);
        b.show->StepRepeatCount[Program][repeat[0]] = Integer(repeat[2]);
        b.run.Fun_StartRun();
        // The step right after Fun_StartRun is the first entry compared against played.
        QList<int> seen{int(b.run.RunStep())};
        while (seen.size() < played.size()) {
            b.run.Fun_RunCycle();
            // With every step lasting 2, each cycle lands on a new step at tick 1.
            QCOMPARE(b.run.RunTick(), 1);
            seen << int(b.run.RunStep());
        }
        QCOMPARE(seen, played);
    }

    void jumpGoesToTheNextStepAndShowsTick2_data()
    {
        QTest::addColumn<QList<int>>("durations");
        QTest::addColumn<QList<int>>("repeat"); // step, target, count
        QTest::addColumn<int>("jumps");
        QTest::addColumn<QString>("shown");
        // A jump moves to the next step and sends that step's tick-2 frame, so there is one
        // command per jump.
        QTest::newRow("from step 1") << QList<int>{10, 10, 10} << QList<int>{1, 0, 0} << 1 << "2/3 2/10";
        // Three jumps pass steps 2 and 3 and wrap to step 1.
        QTest::newRow("from the last step")
            << QList<int>{10, 10, 10} << QList<int>{1, 0, 0} << 3 << "1/3 2/10";
        // Step 3 repeats to step 2 once, so the third jump follows the repeat.
        QTest::newRow("last step with a pending repeat")
            << QList<int>{10, 10, 10} << QList<int>{3, 2, 1} << 3 << "2/3 2/10";
        // The jumps go 2, 3, then 2 through the repeat, then 3, then 1 because the repeat is
        // spent.
        QTest::newRow("repeat used up") << QList<int>{10, 10, 10} << QList<int>{3, 2, 1} << 5 << "1/3 2/10";
        // A new step of duration 2 or less is left again by the cycle of the jump.
        QTest::newRow("short step moves on once more")
            << QList<int>{10, 2, 10} << QList<int>{1, 0, 0} << 1 << "3/3 1/10";
    }
    void jumpGoesToTheNextStepAndShowsTick2()
    {
        QFETCH(QList<int>, durations);
        QFETCH(QList<int>, repeat);
        QFETCH(int, jumps);
        QFETCH(QString, shown);
        Bench b;
        b.program(durations);
        b.show->StepRepeatToStep[Program][repeat[0]] = Integer(repeat[1]);
        b.show->StepRepeatCount[Program][repeat[0]] = Integer(repeat[2]);
        b.run.Fun_StartRun();
        for (int i = 0; i < jumps; ++i)
            b.run.jumpToNextStep();
        QCOMPARE(b.shownSteps(), shown);
        QCOMPARE(b.queue.commands.size(), jumps);
    }

    void startWithoutStepsShowsTheMessageOnly()
    {
        Bench b;
        // Fun_StartRun only shows the message and leaves the mode at editing; later cycles return
        // false and send nothing.
        b.program({});
        b.run.Fun_StartRun();
        QCOMPARE(b.host.calls, QStringList{"message"});
        QCOMPARE(b.host.messages, QStringList{QStringLiteral("当前总步数为0，无法演示！")});
        QCOMPARE(int(b.modeCell), EditorModeEditing);
        QCOMPARE(b.run.RepeatCounter(), 0);
        QVERIFY(!b.run.Fun_RunCycle());
        QVERIFY(b.queue.commands.isEmpty());
    }

    void startDocksThenRunsAndStopReturnsToTheEditor()
    {
        Bench b;
        b.program({3, 3, 3});
        // Step 2 repeats back to step 1 three times.
        b.show->StepRepeatToStep[Program][2] = 1;
        b.show->StepRepeatCount[Program][2] = 3;
        b.run.Fun_StartRun();
        QCOMPARE(b.host.calls, QStringList{"dock run"});
        QCOMPARE(int(b.modeCell), EditorModeRunning);
        QCOMPARE(b.run.RunStep(), 1);
        QCOMPARE(b.run.RunTick(), 1);
        // The cycles go: step 1 tick 2, step 2 ticks 1 and 2, then the repeat back to step 1
        // (counter 1) and its tick 2.
        for (int cycle = 0; cycle < 5; ++cycle)
            b.run.Fun_RunCycle();
        QCOMPARE(b.run.RunStep(), 1);
        QCOMPARE(b.run.RepeatCounter(), 1);

        // Stopping docks the editor and restores editing mode but keeps the step and the counter;
        // later cycles return false.
        b.run.stopRun();
        QCOMPARE(b.host.calls, (QStringList{"dock run", "dock editor"}));
        QCOMPARE(int(b.modeCell), EditorModeEditing);
        QCOMPARE(b.run.RunStep(), 1);
        QCOMPARE(b.run.RepeatCounter(), 1);
        QVERIFY(!b.run.Fun_RunCycle());

        // A new start resets the run, the shared repeat counter too.
        b.run.Fun_StartRun();
        QCOMPARE(b.run.RepeatCounter(), 0);
        QCOMPARE(b.run.RunTick(), 1);
    }

    void listingLine_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QString>("line");
        // The address is right-aligned to 3 places and followed by " --- ". Each level is
        // right-aligned to 3 and followed by two spaces, and the line ends in CRLF; for example 12
        // becomes " 12  ".
        QTest::newRow("address 7") << 7 << QList<int>{255, 0, 12}
                                   << QStringLiteral("地址   7 --- 255    0   12  \r\n");
        QTest::newRow("address 512") << 512 << QList<int>{5} << QStringLiteral("地址 512 ---   5  \r\n");
        QTest::newRow("longer numbers are not cut")
            << 1000 << QList<int>{1234, -1} << QStringLiteral("地址 1000 --- 1234   -1  \r\n");
        QTest::newRow("no channel") << 40 << QList<int>{} << QStringLiteral("地址  40 --- \r\n");
    }
    void listingLine()
    {
        QFETCH(int, address);
        QFETCH(QList<int>, levels);
        QFETCH(QString, line);
        std::vector<Long> cells(levels.begin(), levels.end());
        QCOMPARE(RunEngine::listingLine(address, cells.data(), int(cells.size())), line);
    }

    void listingShowsPatchedFixturesBeforeMasking()
    {
        Bench b;
        b.program({10});
        // Fixture 9 is patched before fixture 2, yet fixture 2's line comes first.
        patch(*b.show, Program, 1, 9, 40, {255, 1});
        patch(*b.show, Program, 1, 2, 7, {255, 0, 12});
        b.show->FixtureChannelCount[3] = 4; // no address: not listed
        b.show->FanAddress[1] = 40;
        b.run.Fun_StartRun();
        b.run.Fun_RunCycle();
        QCOMPARE(b.host.shown.listing,
                 QStringLiteral("地址   7 --- 255    0   12  \r\n地址  40 --- 255    1  \r\n"));
        // Fan 1 at 40 clears fixture 9's first channel in the frame, while the listing above still
        // shows its 255.
        QCOMPARE(b.sent(40), 0);
        QCOMPARE(b.sent(41), 1);
        QCOMPARE(b.sent(7), 255);
    }

    // A step of duration 0 (loaded, never shown in the editor) is played for one cycle with
    // its fading channels at their target, and left on the next.
    void zeroDurationStepIsPassedSafely()
    {
        Bench b;
        b.program({2, 0, 5});
        patch(*b.show, Program, 2, 1, 1, {10});
        patch(*b.show, Program, 3, 1, 1, {90});
        b.show->ChannelFade(Program, 1, 2, 1) = 1;
        b.run.Fun_StartRun();
        b.run.Fun_RunCycle();
        QCOMPARE(b.shownSteps(), QStringLiteral("2/3 1/0"));
        // Step 2 holds 10, but its flagged channel fades with duration 0 and so sends step 3's 90,
        // as in fadeLevel's duration-0 rows.
        QCOMPARE(b.sent(1), 90);
        b.run.Fun_RunCycle();
        QCOMPARE(b.shownSteps(), QStringLiteral("3/3 1/5"));
        QCOMPARE(b.sent(1), 90);
    }

    // An image can carry a step count up to 255; the run plays the 200 steps that exist.
    void stepCountAbove200PlaysTheFirst200()
    {
        Bench b;
        b.program(QList<int>(MaxStepsPerProgram, 1));
        b.show->ProgramStepCount[Program] = 255;
        b.run.Fun_StartRun();
        // With duration 1, each cycle moves one step, so MaxStepsPerProgram - 1 cycles reach the
        // last stored step; the next cycle wraps to 1 instead of going on towards 255.
        for (int cycle = 1; cycle < MaxStepsPerProgram; ++cycle)
            b.run.Fun_RunCycle();
        QCOMPARE(b.run.RunStep(), MaxStepsPerProgram);
        b.run.Fun_RunCycle();
        QCOMPARE(b.run.RunStep(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRunEngine)
#include "tst_run_engine.moc"
