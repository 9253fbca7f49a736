// Tests of writing an effect into a program: where each placement puts the steps and where the
// editor then stands, what happens to the steps already there, the refusal beyond 200 steps
// (nothing written), and one undo step that gives back the show's image byte for byte.
#include "effect_rig.h"
#include "effects/effect_writer.h"
#include "show/device_image.h"
#include "show/show_document.h"
#include "show/show_history.h"

#include <QTest>

using namespace tz58;
using namespace tz58::test;

namespace
{

// Program number the writer tests fill; it only has to be non-zero, since a context with program 0
// is refused with NoProgram in refusesWithoutAProgram.
constexpr int P = 12;

// Program P with `count` steps; step s has duration 20 + s and level s on channel 3 of Rgb4.
void fillProgram(ShowData &show, int count)
{
    // Durations 20 + s make each step recognisable after the write: four steps read 21, 22, 23,
    // 24, and any 4 in the expected lists is an effect step.
    show.ProgramStepCount[P] = Integer(count);
    for (int s = 1; s <= count; ++s) {
        show.StepDuration[P][s] = Integer(20 + s);
        // Rgb4 is not in Three, so this level survives the write and shows where each old step
        // went, or which step the effect copied its untouched levels from.
        show.ChannelValue(P, Rgb4, s, 3) = std::int16_t(s);
    }
}

// A chase over Three that the data rows expect to write three steps, each lasting 4, so the
// effect's steps stand apart from the 21–24 of fillProgram.
EffectSettings chase(EffectPlacement placement)
{
    EffectSettings s = defaultSettings(EffectKind::Chase, 3);
    s.placement = placement;
    s.duration = 4;
    return s;
}

const std::vector<int> Three{Rgb1, Rgb2, Rgb3};

} // namespace

class TestEffectWriter : public QObject
{
    Q_OBJECT

private slots:
    void placesTheSteps_data()
    {
        QTest::addColumn<EffectPlacement>("placement");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        // Durations of the program's steps afterwards; the effect's steps last 4.
        QTest::addColumn<QList<int>>("durations");
        // Replace drops all four old steps, even with step 2 current, and writes from step 1: 3
        // steps in all.
        QTest::newRow("replace") << EffectPlacement::Replace << 2 << 3 << 1 << QList<int>{4, 4, 4};
        // With step 2 current the effect takes steps 3–5 and old steps 3 and 4 (durations 23, 24)
        // move up to 6 and 7.
        QTest::newRow("insert after the current step")
            << EffectPlacement::InsertAfterCurrent << 2 << 7 << 3 << QList<int>{21, 22, 4, 4, 4, 23, 24};
        // With the last step current, inserting after it gives the same result as appending.
        QTest::newRow("insert after the last step")
            << EffectPlacement::InsertAfterCurrent << 4 << 7 << 5 << QList<int>{21, 22, 23, 24, 4, 4, 4};
        // Append ignores the current step: steps 1–4 stay and the effect starts at 5.
        QTest::newRow("append") << EffectPlacement::Append << 1 << 7 << 5
                                << QList<int>{21, 22, 23, 24, 4, 4, 4};
    }
    void placesTheSteps()
    {
        QFETCH(EffectPlacement, placement);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(QList<int>, durations);
        auto show = effectRig();
        fillProgram(*show, 4);
        EditingContext context{1, P, Integer(current), 0};
        const EffectOutcome out = applyEffect(*show, context, Three, chase(placement));
        QVERIFY(out.ok());
        QCOMPARE(out.firstStep, first);
        QCOMPARE(int(show->ProgramStepCount[P]), count);
        // After the write the editor stands on the effect's first step, whatever step was current
        // before.
        QCOMPARE(int(context.CurrentStep), first);
        QList<int> shown;
        for (int s = 1; s <= count; ++s)
            shown << show->StepDuration[P][s];
        QCOMPARE(shown, durations);
        // The chase starts on the first fixture, and the steps moved up kept their levels.
        QCOMPARE(show->ChannelValue(P, Rgb1, first, 1), std::int16_t(255));
        QCOMPARE(show->ChannelValue(P, Rgb2, first + 1, 1), std::int16_t(255));
        // Only this row moves old steps: step 3 moves up by the three inserted steps to step 6,
        // still carrying its level 3.
        if (placement == EffectPlacement::InsertAfterCurrent && current == 2)
            QCOMPARE(show->ChannelValue(P, Rgb4, 6, 3), std::int16_t(3));
    }

    void keepsTheBaseStepsOtherLevels_data()
    {
        QTest::addColumn<EffectPlacement>("placement");
        QTest::addColumn<int>("baseLevel");
        // With step 2 current, the inserted steps take Rgb4's level 2 from step 2.
        QTest::newRow("insert starts from the current step") << EffectPlacement::InsertAfterCurrent << 2;
        // Append copies from step 4, the last step, not from the current step 2.
        QTest::newRow("append starts from the last step") << EffectPlacement::Append << 4;
        // Replace still copies step 2's levels, though step 2 itself is overwritten.
        QTest::newRow("replace starts from the current step") << EffectPlacement::Replace << 2;
    }
    void keepsTheBaseStepsOtherLevels()
    {
        QFETCH(EffectPlacement, placement);
        QFETCH(int, baseLevel);
        auto show = effectRig();
        fillProgram(*show, 4);
        EditingContext context{1, P, 2, 0};
        const EffectOutcome out = applyEffect(*show, context, Three, chase(placement));
        QVERIFY(out.ok());
        // Each of the three effect steps must carry the base step's level on the fixture the
        // effect does not touch.
        for (int s = out.firstStep; s < out.firstStep + 3; ++s)
            QCOMPARE(show->ChannelValue(P, Rgb4, s, 3), std::int16_t(baseLevel));
    }

    // Inserting three steps after step 1 moves old step 4 to 7, and its repeat target must follow
    // from 3 to 6; the repeat count stays 2.
    void renumbersRepeatTargetsWhenInserting()
    {
        auto show = effectRig();
        fillProgram(*show, 4);
        show->StepRepeatToStep[P][4] = 3; // step 4 goes back to step 3
        show->StepRepeatCount[P][4] = 2;
        EditingContext context{1, P, 1, 0};
        QVERIFY(applyEffect(*show, context, Three, chase(EffectPlacement::InsertAfterCurrent)).ok());
        QCOMPARE(int(show->StepRepeatToStep[P][7]), 6);
        QCOMPARE(int(show->StepRepeatCount[P][7]), 2);
    }

    void refusesBeyond200Steps_data()
    {
        QTest::addColumn<EffectPlacement>("placement");
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("free");
        // 190 existing steps leave 10 free, and 24 × 1 cycle needs 24.
        QTest::newRow("append to 190 steps") << EffectPlacement::Append << 190 << 24 << 1 << 24 << 10;
        QTest::newRow("insert into 200 steps")
            << EffectPlacement::InsertAfterCurrent << 200 << 1 << 1 << 1 << 0;
        // Replace counts the old 5 steps as free, so 200 are free; 67 × 3 = 201 is one too many.
        QTest::newRow("replace with 201") << EffectPlacement::Replace << 5 << 67 << 3 << 201 << 200;
    }
    void refusesBeyond200Steps()
    {
        QFETCH(EffectPlacement, placement);
        QFETCH(int, existing);
        QFETCH(int, steps);
        QFETCH(int, cycles);
        QFETCH(int, needed);
        QFETCH(int, free);
        auto show = effectRig();
        fillProgram(*show, existing);
        // The whole device image is built before and after, so a refusal that wrote anything
        // anywhere in the show would make the byte comparison fail.
        const DeviceImage image;
        const QByteArray before = image.Fun_BuildImage(*show).image;
        EditingContext context{1, P, 1, 0};
        EffectSettings s = defaultSettings(EffectKind::Rainbow, 4);
        s.placement = placement;
        s.stepsPerCycle = steps;
        s.cycles = cycles;
        const EffectOutcome out = applyEffect(*show, context, rgbFixtures(), s);
        QCOMPARE(out.problem, EffectProblem::TooManySteps);
        QCOMPARE(out.needed, needed);
        QCOMPARE(out.free, free);
        // A refused write leaves the editor on its old step.
        QCOMPARE(int(context.CurrentStep), 1);
        QCOMPARE(image.Fun_BuildImage(*show).image, before);
    }

    // 176 existing steps plus the 24 appended steps gives exactly 200, and the limit itself is
    // accepted.
    void fillsUpTo200Exactly()
    {
        auto show = effectRig();
        fillProgram(*show, 176);
        EditingContext context{1, P, 1, 0};
        EffectSettings s = defaultSettings(EffectKind::Rainbow, 4);
        s.placement = EffectPlacement::Append;
        s.stepsPerCycle = 24;
        QVERIFY(applyEffect(*show, context, rgbFixtures(), s).ok());
        QCOMPARE(int(show->ProgramStepCount[P]), 200);
    }

    void refusesWithoutAProgram()
    {
        auto show = effectRig();
        EditingContext context{1, 0, 0, 0};
        QCOMPARE(applyEffect(*show, context, Three, chase(EffectPlacement::Replace)).problem,
                 EffectProblem::NoProgram);
    }

    void isOneUndoStep_data()
    {
        QTest::addColumn<EffectPlacement>("placement");
        QTest::newRow("replace") << EffectPlacement::Replace;
        QTest::newRow("insert") << EffectPlacement::InsertAfterCurrent;
        QTest::newRow("append") << EffectPlacement::Append;
    }
    void isOneUndoStep()
    {
        QFETCH(EffectPlacement, placement);
        auto show = effectRig();
        fillProgram(*show, 6);
        // The repeat target, bass mode and fade give the image data beyond levels and durations,
        // which a replace drops and an insert moves, so undo must restore them all.
        show->StepRepeatToStep[P][5] = 4;
        show->StepBassMode[P][3] = 2;
        show->ChannelFade(P, Rgb2, 2, 2) = 1;
        EditingContext context{1, P, 2, 0};
        ShowDocument document;
        // The history is created before the write, and commit() is called after it, so the whole
        // effect becomes a single history step.
        ShowHistory history(*show, context, document);
        const DeviceImage image;
        const QByteArray before = image.Fun_BuildImage(*show).image;

        EffectSettings s = defaultSettings(EffectKind::Rainbow, 4);
        s.placement = placement;
        s.fade = true;
        // A mix of fixtures with fades on, so many parts of the image change.
        QVERIFY(applyEffect(*show, context, std::vector<int>{Rgb1, Rgb2, Head, Rgbwa}, s).ok());
        history.commit();
        const QByteArray after = image.Fun_BuildImage(*show).image;
        // The image must really change; otherwise restoring `before` on undo would prove nothing.
        QVERIFY(after != before);
        QCOMPARE(history.steps(), 1);
        QVERIFY(document.isModified());

        history.undo();
        QCOMPARE(image.Fun_BuildImage(*show).image, before);
        // Undo also puts the editor back on step 2 and clears the modified mark that commit set.
        QCOMPARE(int(context.CurrentStep), 2);
        QVERIFY(!document.isModified());
        history.redo();
        QCOMPARE(image.Fun_BuildImage(*show).image, after);
    }
};

// Runs the tests without a GUI application, since these tests build no widgets.
QTEST_GUILESS_MAIN(TestEffectWriter)
#include "tst_effect_writer.moc"
