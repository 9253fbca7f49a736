// Tests of the 效果生成 window's behaviour without its widgets: the fixture list (order, ticks,
// patch changes), the effect's defaults, the preview played on a manual clock (durations, fades,
// the frames for the live preview) and "生成" with its refusal.
#include "effect_rig.h"
#include "effects/effects_model.h"

#include <QTest>

using namespace tz58;
using namespace tz58::test;

namespace
{
// The program these tests open in the editing context; saysWhyItCannotGenerate swaps it for 0 to
// get NoProgram.
constexpr int P = 4;
}

class TestEffectsModel : public QObject
{
    Q_OBJECT

private slots:
    void listsFixturesInRoomOrder()
    {
        auto show = effectRig();
        EditingContext context{1, P, 0, 0};
        ManualClock clock;
        EffectsModel model(*show, context, clock);
        model.reloadFixtures();
        // After reload, all eight fixtures of the rig are listed in fixture order and all of them
        // are ticked.
        QCOMPARE(model.tickedFixtures(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        QVERIFY(model.moveRow(3, 0)); // a drag of fixture 4 to the top
        QVERIFY(model.moveRow(1, 2)); // fixture 1 one down
        // Row 7 now holds fixture 8, which drops out of the ticked list but keeps its row.
        model.setTicked(7, false);
        // After the two moves the order is 4, 2, 1, 3, 5, 6, 7, 8, and fixture 8 is left out
        // because it is unticked.
        QCOMPARE(model.tickedFixtures(), (std::vector<int>{4, 2, 1, 3, 5, 6, 7}));
        // Moves to or from a row outside 0–7 are refused rather than clamped.
        QVERIFY(!model.moveRow(0, 8));
        QVERIFY(!model.moveRow(-1, 0));

        // A patch change keeps the order and the ticks; a new fixture comes at the end.
        show->FixtureChannelCount[2] = 0;
        patch(*show, 30, 100, {QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")});
        model.reloadFixtures();
        QCOMPARE(model.tickedFixtures(), (std::vector<int>{4, 1, 3, 5, 6, 7, 30}));
        // The eight rows are 4, 1, 3, 5, 6, 7, the unticked 8, and 30.
        QCOMPARE(int(model.rows().size()), 8);
    }

    void showsTheCurrentStepsColours()
    {
        auto show = effectRig();
        show->ProgramStepCount[P] = 2;
        show->ChannelValue(P, Rgb3, 2, 2) = 200;
        EditingContext context{1, P, 2, 0};
        ManualClock clock;
        EffectsModel model(*show, context, clock);
        model.reloadFixtures();
        // Row 2 is Rgb3 here; its channel 2 at 200 on the current step 2 reads as pure green, both
        // in the row and in the preview swatch.
        QCOMPARE(model.rows()[2].colour, (RgbColour{0, 200, 0}));
        QCOMPARE(model.swatches()[2], (RgbColour{0, 200, 0}));
    }

    void choosesDefaultsForTheTickedFixtures()
    {
        auto show = effectRig();
        EditingContext context{1, P, 0, 0};
        ManualClock clock;
        EffectsModel model(*show, context, clock);
        model.reloadFixtures();
        // Leaves only the first four fixtures ticked; with four ticked, the chase defaults to four
        // steps per cycle.
        for (int row = 4; row < 8; ++row)
            model.setTicked(row, false);
        model.chooseEffect(EffectKind::Chase);
        QCOMPARE(model.settings().stepsPerCycle, 4);
        QCOMPARE(model.settings().fade, false);
        model.chooseEffect(EffectKind::ColourFade);
        QCOMPARE(model.settings().fade, true);
        // ColourFade defaults to fading through three colours.
        QCOMPARE(int(model.settings().colours.size()), 3);
    }

    void playsAtTheRealDurationsWithFades()
    {
        auto show = effectRig();
        EditingContext context{1, P, 0, 0};
        // The clock starts at 1000 ms, so the preview must time from when play() was called, not
        // from zero.
        ManualClock clock(1000);
        EffectsModel model(*show, context, clock);
        model.reloadFixtures();
        // Only row 0 stays ticked, so swatches().front() and the live frame show a single fixture.
        for (int row = 1; row < 8; ++row)
            model.setTicked(row, false);
        EffectSettings s = defaultSettings(EffectKind::ColourFade, 1);
        s.colours = {{255, 0, 0}, {0, 0, 255}};
        s.stepsPerCycle = 2;
        s.duration = 10; // one second a step
        s.fade = true;
        model.setSettings(s);
        model.play();
        QVERIFY(model.playing());
        QCOMPARE(model.previewStep(), 1);
        QCOMPARE(model.swatches().front(), (RgbColour{255, 0, 0}));
        clock.advance(500); // halfway from red to blue
        // Halfway through the red-to-blue fade the two channels come out as 128 and 127.
        QCOMPARE(model.swatches().front(), (RgbColour{128, 0, 127}));
        QCOMPARE(model.msToNextStep(), qint64(500));
        clock.advance(500);
        QCOMPARE(model.previewStep(), 2);
        QCOMPARE(model.swatches().front(), (RgbColour{0, 0, 255}));
        // The clock now stands 2250 ms after play: step 2 ends at 2000, so the preview is 250 ms,
        // a quarter, into step 1 again.
        clock.advance(1250); // the last step fades back to the first; the preview loops
        QCOMPARE(model.previewStep(), 1);

        PreviewFrame frame;
        QVERIFY(model.fillLiveFrame(frame));
        QCOMPARE(frame.level(1), Long(192)); // fixture 1 at address 1, a quarter into step 1
        // The quarter-way fade gives 192 and 63, which add up to 255.
        QCOMPARE(frame.level(3), Long(63));
        model.stop();
        // Once stopped, the preview fills no live frame and reports step 0.
        QVERIFY(!model.fillLiveFrame(frame));
        QCOMPARE(model.previewStep(), 0);
    }

    void generatesIntoTheOpenProgram()
    {
        auto show = effectRig();
        show->ProgramStepCount[P] = 3;
        EditingContext context{1, P, 3, 0};
        ManualClock clock;
        EffectsModel model(*show, context, clock);
        model.reloadFixtures();
        EffectSettings s = defaultSettings(EffectKind::Rainbow, 8);
        s.placement = EffectPlacement::Append;
        s.stepsPerCycle = 12;
        model.setSettings(s);
        model.play();
        // The editor changed the step the effect starts from while the window was open.
        show->ChannelValue(P, DimmerOnly, 3, 1) = 42;
        const EffectOutcome out = model.generate();
        QVERIFY(out.ok());
        QVERIFY(!model.playing());
        // 3 existing steps plus 12 appended gives 15; the editor moves to step 4, the first new
        // step.
        QCOMPARE(int(show->ProgramStepCount[P]), 15);
        QCOMPARE(int(context.CurrentStep), 4);
        // The last effect step carries the 42 set on step 3 only after the preview began.
        QCOMPARE(show->ChannelValue(P, DimmerOnly, 15, 1), std::int16_t(42));
        // The rows now show step 4, the rainbow's first step, so the first fixture reads red.
        QCOMPARE(model.rows()[0].colour, (RgbColour{255, 0, 0}));

        // Now 185 free: 12 x 16 cycles is refused and nothing changes.
        s.cycles = 16;
        model.setSettings(s);
        // check() reports the same refusal that generate gives, without writing anything; 200 − 15
        // leaves 185 free, against 12 × 16 = 192 needed.
        const EffectOutcome refused = model.check();
        QCOMPARE(refused.problem, EffectProblem::TooManySteps);
        QCOMPARE(refused.needed, 192);
        QCOMPARE(refused.free, 185);
        QCOMPARE(model.generate().problem, EffectProblem::TooManySteps);
        QCOMPARE(int(show->ProgramStepCount[P]), 15);
    }

    void saysWhyItCannotGenerate_data()
    {
        QTest::addColumn<EffectKind>("kind");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("program");
        QTest::addColumn<EffectProblem>("problem");
        const QList<int> rgb{Rgb1, Rgb2, Rgb3, Rgb4};
        QTest::newRow("no fixture ticked")
            << EffectKind::Chase << QList<int>{} << P << EffectProblem::NoFixtures;
        // A circle needs a moving head among the ticked fixtures, so ticking only RGB fixtures is
        // refused.
        QTest::newRow("circle without a head")
            << EffectKind::Circle << rgb << P << EffectProblem::NoMovingHeads;
        QTest::newRow("circle with a head")
            << EffectKind::Circle << (rgb + QList<int>{Head}) << P << EffectProblem::None;
        // Program 0 means no program is open.
        QTest::newRow("no program open") << EffectKind::Chase << rgb << 0 << EffectProblem::NoProgram;
    }
    void saysWhyItCannotGenerate()
    {
        QFETCH(EffectKind, kind);
        QFETCH(QList<int>, ticked);
        QFETCH(int, program);
        QFETCH(EffectProblem, problem);
        auto show = effectRig();
        EditingContext context{1, Integer(program), 0, 0};
        ManualClock clock;
        EffectsModel model(*show, context, clock);
        model.reloadFixtures();
        // Fixture numbers in the rig equal row + 1, so a fixture number in `ticked` ticks its row.
        for (int row = 0; row < 8; ++row)
            model.setTicked(row, ticked.contains(row + 1));
        model.chooseEffect(kind);
        QCOMPARE(model.check().problem, problem);
        // generate() gives the same answer as check(), including None when the effect can be
        // written.
        QCOMPARE(model.generate().problem, problem);
    }
};

QTEST_GUILESS_MAIN(TestEffectsModel)
#include "tst_effects_model.moc"
