// Tests of ShowSummary: what counts as a patched fixture, a program with steps and a scene with
// programs.
#include "show/show_summary.h"

#include <QTest>
#include <memory>

using namespace tz58;

class TestShowSummary : public QObject
{
    Q_OBJECT
private slots:
    void emptyShowCountsNothing()
    {
        const auto show = std::make_unique<ShowData>();
        const ShowSummary sum = ShowSummary::of(*show);
        QCOMPARE(sum.patchedFixtures, 0);
        QCOMPARE(sum.programsWithSteps, 0);
        QCOMPARE(sum.totalSteps, 0);
        QCOMPARE(sum.scenesWithPrograms, 0);
    }

    void countsWhatTheShowUses()
    {
        auto show = std::make_unique<ShowData>();
        ShowData &s = *show;
        s.FixtureStartAddress[1] = 1;
        s.FixtureChannelCount[1] = 6;
        s.FixtureStartAddress[56] = 512;
        s.FixtureChannelCount[56] = 20;
        s.FixtureChannelCount[2] = 8; // no address
        s.FixtureStartAddress[3] = 9; // no channels
        s.ProgramStepCount[1] = 3;
        s.ProgramStepCount[130] = 200;
        s.ProgramRunMode[5] = 1; // no steps
        s.SceneClimaxOverlay[1][5] = 100;
        s.SceneFullOverlay[2][5] = 1;
        s.SceneMicShakeProgram[3] = 2;
        s.SceneNoBassSwitch[13][20] = 20;
        s.SceneMicShakeStay[4] = 1;   // a tick alone is no program
        s.SceneFullOverlay[5][6] = 1; // beyond the picks an image carries
        const ShowSummary sum = ShowSummary::of(s);
        QCOMPARE(sum.patchedFixtures, 2);
        QCOMPARE(sum.programsWithSteps, 2);
        QCOMPARE(sum.totalSteps, 203);
        QCOMPARE(sum.scenesWithPrograms, 4);
    }
};

QTEST_GUILESS_MAIN(TestShowSummary)
#include "tst_show_summary.moc"
