// Tests of the show tables: bounds, initial state, what Fun_ClearShow resets and the level
// table's two ways of clearing.
#include "show/show_data.h"

#include <QTest>
#include <memory>

using namespace tz58;

class TestShowData : public QObject
{
    Q_OBJECT
private slots:
    void startsEmptyAtFullBounds()
    {
        auto show = std::make_unique<ShowData>();
        // Corners of the big tables are reachable and zero.
        QCOMPARE(show->ChannelValue(130, 56, 210, 20), std::int16_t(0));
        QCOMPARE(show->ChannelFade(0, 0, 0, 0), std::int16_t(0));
        QVERIFY(!show->isPatched(1));
    }

    // A fixture counts as patched only when both its start address and its channel count are
    // nonzero.
    void patchNeedsAddressAndChannels()
    {
        auto show = std::make_unique<ShowData>();
        show->FixtureStartAddress[1] = 0;
        show->FixtureChannelCount[1] = 8;
        show->FixtureStartAddress[2] = 40;
        show->FixtureChannelCount[2] = 0;
        show->FixtureStartAddress[3] = 40;
        show->FixtureChannelCount[3] = 6;
        QVERIFY(!show->isPatched(1));
        QVERIFY(!show->isPatched(2));
        QVERIFY(show->isPatched(3));
    }

    void levelTableClearZeroesEveryCell()
    {
        // Cells at both ends (partial pages) and in between (whole pages handed back).
        LevelTable t;
        // The first two cells are neighbours at the very start, and the last two at the very end
        // of storage.
        const int cells[][4] = {
            {0, 0, 0, 0}, {0, 0, 0, 1}, {65, 28, 105, 10}, {130, 56, 210, 19}, {130, 56, 210, 20}};
        // The second round shows the table still takes writes after clear and can be cleared
        // again.
        for (int round = 0; round < 2; ++round) {
            for (const auto &c : cells)
                t(c[0], c[1], c[2], c[3]) = 1234;
            t.clear();
            for (const auto &c : cells)
                QCOMPARE(t(c[0], c[1], c[2], c[3]), std::int16_t(0));
        }
    }

    void levelTableClearStepsZeroesJustThoseSteps()
    {
        LevelTable t;
        // Steps 3..5 of fixture 28 in program 7, and their neighbours in steps, fixtures,
        // programs and storage.
        const int inside[][4] = {{7, 28, 3, 0}, {7, 28, 3, 1}, {7, 28, 4, 10}, {7, 28, 5, 20}};
        const int outside[][4] = {{7, 28, 2, 20}, {7, 28, 6, 0},  {7, 27, 5, 20},
                                  {7, 29, 3, 0},  {6, 28, 4, 10}, {8, 28, 4, 10}};
        for (const auto &c : inside)
            t(c[0], c[1], c[2], c[3]) = 77;
        for (const auto &c : outside)
            t(c[0], c[1], c[2], c[3]) = 88;
        // clearSteps takes a program, a fixture and an inclusive range of steps, and zeroes every
        // channel from 0 to 20 in those steps.
        t.clearSteps(7, 28, 3, 5);
        for (const auto &c : inside)
            QCOMPARE(t(c[0], c[1], c[2], c[3]), std::int16_t(0));
        for (const auto &c : outside)
            QCOMPARE(t(c[0], c[1], c[2], c[3]), std::int16_t(88));

        // Empty and out-of-range ranges change nothing.
        t(7, 28, 3, 1) = 5;
        t.clearSteps(7, 28, 4, 3);
        // A range that runs past step 210 is rejected whole, not clipped: step 3 keeps its 5.
        t.clearSteps(7, 28, 3, 211);
        t.clearSteps(7, 28, -1, 5);
        t.clearSteps(7, 57, 3, 5);
        t.clearSteps(131, 28, 3, 5);
        QCOMPARE(t(7, 28, 3, 1), std::int16_t(5));
        // The last step of the last fixture and program reaches the end of the storage.
        t(130, 56, 210, 20) = 9;
        // A one-step range is valid when first equals last.
        t.clearSteps(130, 56, 210, 210);
        QCOMPARE(t(130, 56, 210, 20), std::int16_t(0));
    }

    // An edit history keeps a program before its cells change, so clearing steps must be heard
    // like any other write; a range that changes nothing is not.
    void levelTableClearStepsIsHeardAsAWrite()
    {
        struct Recorder final : LevelTable::WriteObserver {
            QList<int> programs;
            void programAboutToChange(const LevelTable &, int p) override { programs << p; }
        };
        LevelTable t;
        Recorder recorder;
        t.setWriteObserver(&recorder);
        // These two calls are an empty range and an out-of-range program, so neither must notify.
        t.clearSteps(7, 28, 4, 3);
        t.clearSteps(131, 28, 3, 5);
        QCOMPARE(recorder.programs, QList<int>{});
        t.clearSteps(7, 28, 3, 5);
        t.clearSteps(9, 1, 1, 1);
        // The observer hears once per call, not once per step. Clearing steps 3 to 5 adds a single
        // 7.
        QCOMPARE(recorder.programs, (QList<int>{7, 9}));
        // The recorder was declared after t, so it is destroyed first. Detaching it keeps t from
        // holding a pointer to it.
        t.setWriteObserver(nullptr);
    }

    // Both clearing functions reset the same tables. The only difference is that Fun_ClearShow
    // also clears levels and fades.
    void clearShowResetsExactlyItsTables_data()
    {
        QTest::addColumn<bool>("levelsToo");
        QTest::newRow("Fun_ClearShow") << true;
        QTest::newRow("clearShowExceptLevels") << false;
    }
    void clearShowResetsExactlyItsTables()
    {
        QFETCH(bool, levelsToo);
        auto show = std::make_unique<ShowData>();
        ShowData &s = *show;
        s.ProgramRunMode[5] = 1;
        s.ProgramTrigger[5] = 2;
        s.ProgramStepCount[5] = 3;
        s.StepDuration[5][2] = 40;
        s.ChannelValue(5, 7, 2, 20) = 255;
        // The fade cell is at the last index in every dimension, so a full clear must reach the
        // end of the fade table.
        s.ChannelFade(130, 56, 210, 20) = 1;
        s.FixtureStartAddress[7] = 300;
        s.FixtureChannelCount[7] = 20;
        // The remarks are non-empty so that isEmpty afterwards proves they were cleared.
        s.FixtureRemark[7] = QStringLiteral("灯");
        s.SceneFullOverlay[13][10] = 9;
        s.SceneMicShakeProgram[4] = 6;
        s.ChannelRemark[7][3] = QStringLiteral("红");
        // Kept:
        s.StepRepeatToStep[5][2] = 1;
        s.StepRepeatCount[5][2] = 2;
        s.StepBassMode[5][2] = 3;
        s.StepBassOverlayIndex[5][2] = 4;
        s.SceneNoBassSwitch[1][1] = 1;
        s.SceneClimaxOverlay[13][5] = 100;
        s.SceneMicShakeOverlay[2] = 1;
        s.SceneMicShakeStay[2] = 1;
        s.MicShakeDetectTime = 61;
        s.FanAddress[2] = 40;
        s.AirConHighLevels[5] = 200;

        if (levelsToo)
            s.Fun_ClearShow();
        else
            s.clearShowExceptLevels();

        QCOMPARE(s.ProgramRunMode[5], Integer(0));
        QCOMPARE(s.ProgramTrigger[5], Integer(0));
        QCOMPARE(s.ProgramStepCount[5], Integer(0));
        QCOMPARE(s.StepDuration[5][2], Integer(0));
        // Levels and fades are zero after Fun_ClearShow, but clearShowExceptLevels keeps the
        // values written above.
        QCOMPARE(s.ChannelValue(5, 7, 2, 20), std::int16_t(levelsToo ? 0 : 255));
        QCOMPARE(s.ChannelFade(130, 56, 210, 20), std::int16_t(levelsToo ? 0 : 1));
        QCOMPARE(s.FixtureStartAddress[7], Integer(0));
        QCOMPARE(s.FixtureChannelCount[7], Integer(0));
        QVERIFY(s.FixtureRemark[7].isEmpty());
        QCOMPARE(s.SceneFullOverlay[13][10], Long(0));
        QCOMPARE(s.SceneMicShakeProgram[4], Long(0));
        QVERIFY(s.ChannelRemark[7][3].isEmpty());

        QCOMPARE(s.StepRepeatToStep[5][2], Integer(1));
        QCOMPARE(s.StepRepeatCount[5][2], Integer(2));
        QCOMPARE(s.StepBassMode[5][2], Integer(3));
        QCOMPARE(s.StepBassOverlayIndex[5][2], Integer(4));
        QCOMPARE(s.SceneNoBassSwitch[1][1], Long(1));
        QCOMPARE(s.SceneClimaxOverlay[13][5], Long(100));
        QCOMPARE(s.SceneMicShakeOverlay[2], Long(1));
        QCOMPARE(s.SceneMicShakeStay[2], Long(1));
        QCOMPARE(s.MicShakeDetectTime, Long(61));
        QCOMPARE(s.FanAddress[2], Long(40));
        QCOMPARE(s.AirConHighLevels[5], Long(200));
    }
};

QTEST_APPLESS_MAIN(TestShowData)
#include "tst_show_data.moc"
