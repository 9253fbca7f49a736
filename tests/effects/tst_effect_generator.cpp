// Tests of the effect generator on a small rig: the levels each effect writes (direction, phase,
// background, fades, durations), the share of white and amber, fixtures without colour
// channels, the moving heads' shapes, the twinkle seed, and the channels an effect leaves alone.
#include "effect_rig.h"
#include "effects/effect_generator.h"

#include <QTest>

using namespace tz58;
using namespace tz58::test;

// Lets EffectSettings and std::vector<int> serve as QTest data columns.
Q_DECLARE_METATYPE(tz58::EffectSettings)
Q_DECLARE_METATYPE(std::vector<int>)

namespace
{

EffectSettings settingsFor(EffectKind kind, int steps)
{
    // Starts from defaultSettings for the kind, with 4 as its second argument, and changes only
    // stepsPerCycle.
    EffectSettings s = defaultSettings(kind, 4);
    s.stepsPerCycle = steps;
    return s;
}

// Levels of channels 1..count of fixture f in a generated step.
QList<int> levelsOf(const EffectStep &step, int f, int count)
{
    QList<int> out;
    // Channels count from 1.
    for (int c = 1; c <= count; ++c)
        out << step.level(f, c);
    return out;
}

} // namespace

// Every test builds the rig from effect_rig.h and calls generateEffect with a base of program and
// step ({} for none), the fixtures in room order and the settings. The EffectGeneration it returns
// holds either the steps or a problem.
class TestEffectGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Each row looks at one 0-based step and one fixture. In the 4-step chase, step i lights the
    // fixture at place i of the given list in red, and the rest show the background {0, 0, 10}.
    // With the list reversed, step 1 lights Rgb3.
    void writesLevels_data()
    {
        QTest::addColumn<EffectSettings>("settings");
        QTest::addColumn<std::vector<int>>("fixtures");
        QTest::addColumn<int>("step"); // 0-based
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QList<int>>("levels");

        EffectSettings chase = settingsFor(EffectKind::Chase, 4);
        chase.background = {0, 0, 10};
        QTest::newRow("chase: first step lights the first fixture")
            << chase << rgbFixtures() << 0 << int(Rgb1) << QList<int>{255, 0, 0};
        QTest::newRow("chase: the others show the background")
            << chase << rgbFixtures() << 0 << int(Rgb3) << QList<int>{0, 0, 10};
        QTest::newRow("chase: third step, third fixture")
            << chase << rgbFixtures() << 2 << int(Rgb3) << QList<int>{255, 0, 0};
        QTest::newRow("chase: room order, not numbers")
            << chase << std::vector<int>{Rgb4, Rgb3, Rgb2, Rgb1} << 1 << int(Rgb3) << QList<int>{255, 0, 0};
        EffectSettings back = chase;
        back.direction = EffectDirection::Backward;
        QTest::newRow("chase backward starts at the last fixture")
            << back << rgbFixtures() << 0 << int(Rgb4) << QList<int>{255, 0, 0};
        // Bounce runs out to the fourth fixture and back, so 0-based step 4 lights the third.
        EffectSettings bounce = chase;
        bounce.direction = EffectDirection::Bounce;
        QTest::newRow("chase bounce: step 5 is on its way back to the third")
            << bounce << rgbFixtures() << 4 << int(Rgb3) << QList<int>{255, 0, 0};
        // Two fixtures are lit at a time: step 3 lights Rgb4 and, wrapping round, Rgb1, which
        // leaves Rgb3 dark.
        EffectSettings block = chase;
        block.blockSize = 2;
        QTest::newRow("chase block of two wraps round")
            << block << rgbFixtures() << 3 << int(Rgb1) << QList<int>{255, 0, 0};
        QTest::newRow("chase block of two: the fixture behind is dark")
            << block << rgbFixtures() << 3 << int(Rgb3) << QList<int>{0, 0, 10};

        // With spread 0 all fixtures share one hue. Over 6 steps, step 2 is a third of the way
        // round, which is green.
        EffectSettings rainbow = settingsFor(EffectKind::Rainbow, 6);
        rainbow.spread = 0;
        QTest::newRow("rainbow starts red")
            << rainbow << rgbFixtures() << 0 << int(Rgb2) << QList<int>{255, 0, 0};
        QTest::newRow("rainbow at a third is green")
            << rainbow << rgbFixtures() << 2 << int(Rgb2) << QList<int>{0, 255, 0};
        // Spread 360 shares a full turn over four fixtures, a quarter each. The second sits at 270
        // degrees (128 red and 255 blue after rounding), and the third at 180 degrees, cyan.
        rainbow.spread = 360;
        QTest::newRow("rainbow phase: the second of four runs a quarter behind")
            << rainbow << rgbFixtures() << 0 << int(Rgb2) << QList<int>{128, 0, 255};
        QTest::newRow("rainbow phase: the third runs half a turn behind")
            << rainbow << rgbFixtures() << 0 << int(Rgb3) << QList<int>{0, 255, 255};

        EffectSettings fade = settingsFor(EffectKind::ColourFade, 3);
        QTest::newRow("colour fade: one colour per step")
            << fade << rgbFixtures() << 1 << int(Rgb4) << QList<int>{0, 255, 0};
        // Two colours over 6 steps: step 1 is a third of the way from red to blue, giving 255 ×
        // 2/3 = 170 red and 85 blue.
        fade.colours = {{255, 0, 0}, {0, 0, 255}};
        fade.stepsPerCycle = 6;
        QTest::newRow("colour fade: steps between colours are mixed")
            << fade << rgbFixtures() << 1 << int(Rgb1) << QList<int>{170, 0, 85};
        fade.spread = 180;
        QTest::newRow("colour fade shifted: the third fixture is half a cycle behind")
            << fade << rgbFixtures() << 0 << int(Rgb3) << QList<int>{128, 0, 128};

        EffectSettings strobe = settingsFor(EffectKind::Strobe, 2);
        QTest::newRow("strobe on") << strobe << rgbFixtures() << 0 << int(Rgb2) << QList<int>{255, 255, 255};
        QTest::newRow("strobe off") << strobe << rgbFixtures() << 1 << int(Rgb2) << QList<int>{0, 0, 0};
        // Alternate puts neighbouring fixtures in opposite phase.
        strobe.alternate = true;
        QTest::newRow("strobe alternating: the second is off when the first is on")
            << strobe << rgbFixtures() << 0 << int(Rgb2) << QList<int>{0, 0, 0};

        // Breathe rises from dark to the colour by step 2 of 4, so step 1 is half of 200.
        EffectSettings breathe = settingsFor(EffectKind::Breathe, 4);
        breathe.colours = {{0, 200, 0}};
        QTest::newRow("breathe starts dark")
            << breathe << rgbFixtures() << 0 << int(Rgb1) << QList<int>{0, 0, 0};
        QTest::newRow("breathe halfway up")
            << breathe << rgbFixtures() << 1 << int(Rgb1) << QList<int>{0, 100, 0};
        QTest::newRow("breathe at full")
            << breathe << rgbFixtures() << 2 << int(Rgb1) << QList<int>{0, 200, 0};

        // Over 8 steps with four fixtures, the first four steps light one more fixture each, and
        // the next four dark them again, starting with the first.
        EffectSettings wipe = settingsFor(EffectKind::Wipe, 8);
        QTest::newRow("wipe fills the first")
            << wipe << rgbFixtures() << 0 << int(Rgb1) << QList<int>{0, 0, 255};
        QTest::newRow("wipe: not yet the second")
            << wipe << rgbFixtures() << 0 << int(Rgb2) << QList<int>{0, 0, 0};
        QTest::newRow("wipe: all full at step 4")
            << wipe << rgbFixtures() << 3 << int(Rgb4) << QList<int>{0, 0, 255};
        QTest::newRow("wipe empties from the first")
            << wipe << rgbFixtures() << 4 << int(Rgb1) << QList<int>{0, 0, 0};
        QTest::newRow("wipe: the last is still full")
            << wipe << rgbFixtures() << 6 << int(Rgb4) << QList<int>{0, 0, 255};
        QTest::newRow("wipe ends empty") << wipe << rgbFixtures() << 7 << int(Rgb4) << QList<int>{0, 0, 0};

        // White and amber take their share; the sum shows the colour asked for.
        EffectSettings colour = settingsFor(EffectKind::Strobe, 2);
        // Orange 255, 128, 0 becomes 171 amber and 84 red, and 84 + 171 = 255 on red. Warm white
        // puts 100 on white, 133 on amber and the remaining 22 on red: 22 + 100 + 133 = 255.
        colour.colours = {{255, 255, 255}};
        QTest::newRow("white goes to the white channel")
            << colour << std::vector<int>{Rgbwa} << 0 << int(Rgbwa) << QList<int>{0, 0, 0, 255, 0};
        colour.colours = {{255, 128, 0}};
        QTest::newRow("orange is mostly amber")
            << colour << std::vector<int>{Rgbwa} << 0 << int(Rgbwa) << QList<int>{84, 0, 0, 0, 171};
        colour.colours = {{255, 200, 100}};
        QTest::newRow("warm white: white, then amber, then the rest")
            << colour << std::vector<int>{Rgbwa} << 0 << int(Rgbwa) << QList<int>{22, 0, 0, 100, 133};
        colour.colours = {{255, 0, 0}};
        // The head's channels run x, y, dimmer, red, green, blue, speed. Strobe step 1 is black,
        // so the dimmer drops to 0 with the colour.
        QTest::newRow("the moving head's dimmer goes full with a colour")
            << colour << std::vector<int>{Head} << 0 << int(Head) << QList<int>{0, 0, 255, 255, 0, 0, 0};
        QTest::newRow("and to 0 with black")
            << colour << std::vector<int>{Head} << 1 << int(Head) << QList<int>{0, 0, 0, 0, 0, 0, 0};
        colour.colours = {{0, 0, 200}};
        // Without colour labels the brightness 200 goes to the channel labelled d; with no labels
        // at all it goes to channel 1.
        QTest::newRow("a fixture without colour channels: brightness on its dimmer")
            << colour << std::vector<int>{DimmerOnly} << 0 << int(DimmerOnly) << QList<int>{0, 200};
        QTest::newRow("a fixture without any label: brightness on its first channel")
            << colour << std::vector<int>{Unlabelled} << 0 << int(Unlabelled) << QList<int>{200, 0};

        // Shapes write only x and y. The default circle runs round 128 at 64: step 0 is at (192,
        // 128), and step 1, a quarter on, is at (128, 192).
        EffectSettings circle = settingsFor(EffectKind::Circle, 4);
        QTest::newRow("circle starts right of the centre")
            << circle << std::vector<int>{Head} << 0 << int(Head) << QList<int>{192, 128};
        QTest::newRow("circle a quarter on")
            << circle << std::vector<int>{Head} << 1 << int(Head) << QList<int>{128, 192};
        circle.direction = EffectDirection::Backward;
        QTest::newRow("circle the other way")
            << circle << std::vector<int>{Head} << 0 << int(Head) << QList<int>{128, 64};
        circle = settingsFor(EffectKind::Circle, 4);
        circle.centreX = 100;
        circle.centreY = 50;
        circle.sizeX = 20;
        circle.sizeY = 10;
        // Step 2 is half a turn: centre 100 minus size 20 gives x 80, and y is back at 50.
        QTest::newRow("circle with its centre and size")
            << circle << std::vector<int>{Head} << 2 << int(Head) << QList<int>{80, 50};
        EffectSettings eight = settingsFor(EffectKind::FigureEight, 8);
        QTest::newRow("figure eight crosses the centre")
            << eight << std::vector<int>{Head} << 0 << int(Head) << QList<int>{128, 128};
        // The eight starts at the centre, and step 1 of 8 lands at (173, 192).
        QTest::newRow("figure eight, an eighth on")
            << eight << std::vector<int>{Head} << 1 << int(Head) << QList<int>{173, 192};
        EffectSettings line = settingsFor(EffectKind::Line, 4);
        // With sizeY 0 the line runs along x only, from 64 to 192 at step 2.
        line.sizeY = 0;
        QTest::newRow("line starts at one end")
            << line << std::vector<int>{Head} << 0 << int(Head) << QList<int>{64, 128};
        QTest::newRow("line reaches the other end")
            << line << std::vector<int>{Head} << 2 << int(Head) << QList<int>{192, 128};
    }
    void writesLevels()
    {
        QFETCH(EffectSettings, settings);
        QFETCH(std::vector<int>, fixtures);
        QFETCH(int, step);
        QFETCH(int, fixture);
        QFETCH(QList<int>, levels);
        const auto show = effectRig();
        // With an empty base, no program step is read.
        const EffectGeneration g = generateEffect(*show, {}, fixtures, settings);
        QVERIFY(g.ok());
        QVERIFY(step < int(g.steps.size()));
        QCOMPARE(levelsOf(g.steps[std::size_t(step)], fixture, int(levels.size())), levels);
    }

    // The step count is stepsPerCycle × cycles, except for bounce. A bounce over 4 steps goes
    // there and back in 6 without repeating the ends, so 2 cycles give 12, and a bounce of one
    // step stays one.
    void countsStepsAndDurations_data()
    {
        QTest::addColumn<EffectKind>("kind");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<EffectDirection>("direction");
        QTest::addColumn<int>("expected");
        QTest::newRow("forward") << EffectKind::Rainbow << 24 << 1 << EffectDirection::Forward << 24;
        QTest::newRow("cycles") << EffectKind::Chase << 4 << 3 << EffectDirection::Backward << 12;
        QTest::newRow("bounce goes there and back")
            << EffectKind::Chase << 4 << 2 << EffectDirection::Bounce << 12;
        QTest::newRow("bounce of one step") << EffectKind::Strobe << 1 << 1 << EffectDirection::Bounce << 1;
    }
    void countsStepsAndDurations()
    {
        QFETCH(EffectKind, kind);
        QFETCH(int, steps);
        QFETCH(int, cycles);
        QFETCH(EffectDirection, direction);
        QFETCH(int, expected);
        EffectSettings s = settingsFor(kind, steps);
        s.cycles = cycles;
        s.direction = direction;
        s.duration = 7;
        const auto show = effectRig();
        const EffectGeneration g = generateEffect(*show, {}, rgbFixtures(), s);
        QVERIFY(g.ok());
        QCOMPARE(int(g.steps.size()), expected);
        // Every step carries the duration set in the settings.
        for (const EffectStep &step : g.steps)
            QCOMPARE(step.duration, Integer(7));
    }

    void setsFadesOnTheChannelsItWrites_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::newRow("fades on") << true;
        QTest::newRow("fades off") << false;
    }
    // Program 9 gets one step whose seven head channels all fade, to serve as the base.
    void setsFadesOnTheChannelsItWrites()
    {
        QFETCH(bool, fade);
        auto show = effectRig();
        constexpr int P = 9;
        show->ProgramStepCount[P] = 1;
        for (int c = 1; c <= 7; ++c)
            show->ChannelFade(P, Head, 1, c) = 1;
        EffectSettings s = settingsFor(EffectKind::ColourFade, 3);
        s.fade = fade;
        const EffectGeneration g = generateEffect(*show, {P, 1}, std::vector<int>{Rgb1, Head}, s);
        QVERIFY(g.ok());
        for (const EffectStep &step : g.steps) {
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(step.fade(Rgb1, c), std::int16_t(fade ? 1 : 0));
            // x and y are no part of a colour: their fade flags stay; the colour ones follow.
            QCOMPARE(step.fade(Head, 1), std::int16_t(1));
            QCOMPARE(step.fade(Head, 4), std::int16_t(fade ? 1 : 0));
            QCOMPARE(step.fade(Head, 7), std::int16_t(1));
        }
    }

    // Each generated step starts from base step 2, so step 1's 66 is not used. Channels a circle
    // does not write, a fixture outside the effect (its value and fade) and the RGB fixture's
    // channels all keep the base values.
    void keepsWhatItDoesNotUse()
    {
        auto show = effectRig();
        constexpr int P = 3;
        constexpr int Base = 2;
        show->ProgramStepCount[P] = 2;
        show->ChannelValue(P, Head, Base, 7) = 77;  // the speed channel
        show->ChannelValue(P, Head, Base, 4) = 11;  // red, which a shape does not use
        show->ChannelValue(P, Rgbwa, Base, 2) = 99; // a fixture not in the effect
        show->ChannelFade(P, Rgbwa, Base, 2) = 1;
        show->ChannelValue(P, Rgb1, Base, 1) = 5; // an RGB fixture, no x or y
        show->ChannelValue(P, Head, 1, 7) = 66;   // another step: not the base
        const EffectGeneration g = generateEffect(*show, {P, Base}, std::vector<int>{Rgb1, Head},
                                                  settingsFor(EffectKind::Circle, 4));
        QVERIFY(g.ok());
        for (const EffectStep &step : g.steps) {
            QCOMPARE(step.level(Head, 7), std::int16_t(77));
            QCOMPARE(step.level(Head, 4), std::int16_t(11));
            QCOMPARE(step.level(Rgbwa, 2), std::int16_t(99));
            QCOMPARE(step.fade(Rgbwa, 2), std::int16_t(1));
            QCOMPARE(step.level(Rgb1, 1), std::int16_t(5));
        }
        // A colour effect on the same fixtures keeps the head's x, y and speed.
        show->ChannelValue(P, Head, Base, 1) = 40;
        // The same holds the other way: a rainbow leaves the head's x at 40 and its speed at 77.
        const EffectGeneration colour = generateEffect(*show, {P, Base}, std::vector<int>{Rgb1, Head},
                                                       settingsFor(EffectKind::Rainbow, 4));
        QVERIFY(colour.ok());
        QCOMPARE(colour.steps[1].level(Head, 1), std::int16_t(40));
        QCOMPARE(colour.steps[1].level(Head, 7), std::int16_t(77));
    }

    void twinkleFollowsItsSeed()
    {
        const auto show = effectRig();
        EffectSettings s = settingsFor(EffectKind::Twinkle, 40);
        s.density = 50;
        // The lambda changes s.seed through its reference capture, so each call generates with its
        // own seed.
        const auto litPattern = [&](std::uint32_t seed) {
            s.seed = seed;
            const EffectGeneration g = generateEffect(*show, {}, rgbFixtures(), s);
            QString pattern;
            for (const EffectStep &step : g.steps)
                for (int f = Rgb1; f <= Rgb4; ++f)
                    pattern += step.level(f, 1) > 0 ? u'1' : u'0';
            return pattern;
        };
        const QString first = litPattern(1234);
        QCOMPARE(litPattern(1234), first);
        QVERIFY(litPattern(1235) != first);
        // Roughly the share asked for: 160 chances at one half.
        const auto lit = first.count(u'1');
        // About 80 lit are expected, and anything from 51 to 109 passes.
        QVERIFY2(lit > 50 && lit < 110, qPrintable(QString::number(lit)));
        // Density 100 lights every fixture in every step.
        s.density = 100;
        QVERIFY(!litPattern(7).contains(u'0'));
    }

    // An empty list, or one with only unpatched or out-of-range numbers (0, 40, 57), gives
    // NoFixtures. A shape without a moving head gives NoMovingHeads. 200 steps × 200 cycles is
    // over the 200-step limit. A one-colour fade, duration 0 and a size of 300 are each refused as
    // a settings problem.
    void refusesWhatItCannotMake_data()
    {
        QTest::addColumn<EffectSettings>("settings");
        QTest::addColumn<std::vector<int>>("fixtures");
        QTest::addColumn<EffectProblem>("problem");
        QTest::addColumn<EffectSettingsProblem>("settingsProblem");
        const auto none = EffectSettingsProblem::None;
        QTest::newRow("no fixture") << settingsFor(EffectKind::Chase, 4) << std::vector<int>{}
                                    << EffectProblem::NoFixtures << none;
        QTest::newRow("only unpatched and out of range")
            << settingsFor(EffectKind::Chase, 4) << std::vector<int>{0, 40, 57} << EffectProblem::NoFixtures
            << none;
        QTest::newRow("a circle without a moving head")
            << settingsFor(EffectKind::Circle, 4) << rgbFixtures() << EffectProblem::NoMovingHeads << none;
        EffectSettings many = settingsFor(EffectKind::Chase, 200);
        many.cycles = 200;
        QTest::newRow("more than 200 steps is never made")
            << many << rgbFixtures() << EffectProblem::TooManySteps << none;
        EffectSettings one = settingsFor(EffectKind::ColourFade, 4);
        one.colours = {{1, 2, 3}};
        QTest::newRow("a colour fade of one colour")
            << one << rgbFixtures() << EffectProblem::Settings << EffectSettingsProblem::Colours;
        EffectSettings zero = settingsFor(EffectKind::Chase, 4);
        zero.duration = 0;
        QTest::newRow("duration 0") << zero << rgbFixtures() << EffectProblem::Settings
                                    << EffectSettingsProblem::Duration;
        EffectSettings level = settingsFor(EffectKind::Circle, 4);
        level.sizeX = 300;
        QTest::newRow("size beyond 255")
            << level << std::vector<int>{Head} << EffectProblem::Settings << EffectSettingsProblem::Level;
    }
    void refusesWhatItCannotMake()
    {
        QFETCH(EffectSettings, settings);
        QFETCH(std::vector<int>, fixtures);
        QFETCH(EffectProblem, problem);
        QFETCH(EffectSettingsProblem, settingsProblem);
        const auto show = effectRig();
        const EffectGeneration g = generateEffect(*show, {}, fixtures, settings);
        QCOMPARE(g.problem, problem);
        QCOMPARE(g.settingsProblem, settingsProblem);
        // A refused effect returns no steps at all.
        QVERIFY(g.steps.empty());
    }

    // patchedFixtures keeps the first of repeated numbers, drops unpatched or out-of-range ones
    // and keeps the given order, so {3, 40, 3, 1, 0, 99, 2} gives {3, 1, 2}.
    void leavesOutRepeatsAndUnpatched()
    {
        const auto show = effectRig();
        QCOMPARE(patchedFixtures(*show, std::vector<int>{3, 40, 3, 1, 0, 99, 2}),
                 (std::vector<int>{3, 1, 2}));
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestEffectGenerator)
#include "tst_effect_generator.moc"
