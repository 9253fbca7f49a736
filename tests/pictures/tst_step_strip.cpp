// Tests of the step strip's logic: column widths proportional to durations with a minimum, the
// zoom, the step under a point, rows for the patched fixtures with their colours, and what each
// update reports as changed.
#include "../support/editor_fixture.h"
#include "pictures/step_strip.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

namespace
{
// The program used throughout. rgbShow fills only this program, so P + 1 is an empty program.
constexpr int P = 12;

// Fixtures 2 and 5 patched as RGB, fixture 9 with two unlabelled channels (grey at 30 in step 1
// and at 40 in step 3); three steps.
std::unique_ptr<ShowData> rgbShow()
{
    auto show = std::make_unique<ShowData>();
    for (int f : {2, 5}) {
        patchFixture(*show, f, 10 * f, 3);
        show->ChannelRemark[f][1] = "r";
        show->ChannelRemark[f][2] = "g";
        show->ChannelRemark[f][3] = "b";
    }
    patchFixture(*show, 9, 100, 2);
    show->ProgramStepCount[P] = 3;
    show->StepDuration[P][1] = 10;  // 12 pixels
    show->StepDuration[P][2] = 0;   // 8
    show->StepDuration[P][3] = 250; // 300
    // Fixture 2 is red 255 in step 1 and fixture 5 is blue 128 in step 2.
    show->ChannelValue(P, 2, 1, 1) = 255;
    show->ChannelValue(P, 5, 2, 3) = 128;
    show->ChannelValue(P, 9, 3, 2) = 40;
    show->ChannelValue(P, 9, 1, 1) = 30;
    return show;
}
} // namespace

class TestStepStrip : public QObject
{
    Q_OBJECT
private slots:
    // Every row agrees with width = duration × scale / 100, rounded, at least 8, with durations
    // above 250 counting as 250. The default scale is 120. For example, 49 × 120 / 100 = 58.8,
    // which gives 59.
    void columnWidths_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        const int normal = StepStrip::Scales[StepStrip::DefaultZoom];
        QTest::newRow("0") << 0 << normal << 8;
        QTest::newRow("negative, from damaged data") << -40 << normal << 8;
        QTest::newRow("half a second, the minimum") << 5 << normal << 8;
        QTest::newRow("one second") << 10 << normal << 12;
        QTest::newRow("two seconds") << 20 << normal << 24;
        QTest::newRow("three seconds") << 30 << normal << 36;
        QTest::newRow("4.9 seconds") << 49 << normal << 59;
        QTest::newRow("25 seconds") << 250 << normal << 300;
        // 3000 gives the same 300 pixels as 250, the longest duration counted.
        QTest::newRow("longer than a step can last") << 3000 << normal << 300;
        QTest::newRow("zoomed out, 25 seconds") << 250 << 10 << 25;
        QTest::newRow("zoomed out, 1 second") << 10 << 10 << 8;
        QTest::newRow("zoomed in, 0.5 seconds") << 5 << 480 << 24;
    }
    void columnWidths()
    {
        QFETCH(int, duration);
        QFETCH(int, scale);
        QFETCH(int, width);
        QCOMPARE(StepStrip::columnWidth(duration, scale), width);
    }

    // Widths follow durations: a step twice as long is twice as wide, whatever the zoom.
    void zoomScalesTheColumns()
    {
        auto show = rgbShow();
        // Step 2 is set to 3 s, so its column is exactly three times the width of step 1's.
        show->StepDuration[P][2] = 30;
        StepStrip strip;
        strip.update(*show, P);
        QCOMPARE(strip.columnRect(1).width(), 12);
        QCOMPARE(strip.columnRect(2).width(), 36);
        // An update with nothing changed reports no layout change. After zoom returns true, the
        // next update reports one.
        QVERIFY(!strip.update(*show, P).layout);

        QVERIFY(strip.zoom(2));
        QVERIFY(strip.update(*show, P).layout);
        QCOMPARE(strip.scale(), 240);
        QCOMPARE(strip.columnRect(1).width(), 24);
        QCOMPARE(strip.columnRect(2).width(), 72);
        // At scale 240, step 3's 250 becomes 600 pixels.
        QCOMPARE(strip.width(), 24 + 72 + 600);
        // Step 2 spans 24..95, so 95 is its last pixel.
        QCOMPARE(strip.stepAt(24 + 71), 2);

        QVERIFY(strip.zoom(100));
        // Zooming clamps at the last level, and asking for a further zoom at that limit returns
        // false.
        QVERIFY(!strip.zoom(1));
        QCOMPARE(strip.zoomLevel(), StepStrip::ScaleCount - 1);
        QVERIFY(strip.zoom(-100));
        QCOMPARE(strip.zoomLevel(), 0);
        QVERIFY(strip.update(*show, P).layout);
        // At level 0, 250 gives 25 pixels (a scale of 10), and step 1's 10 falls to the minimum
        // width.
        QCOMPARE(strip.columnRect(3).width(), 25);
        QCOMPARE(strip.columnRect(1).width(), StepStrip::MinColumnWidth);
    }

    // The longest program zoomed in stays within one drawable image, at a smaller scale.
    void longProgramIsKeptWithinTheLargestWidth()
    {
        auto show = std::make_unique<ShowData>();
        patchFixture(*show, 1, 1, 1);
        show->ProgramStepCount[P] = MaxStepsPerProgram;
        for (int s = 1; s <= MaxStepsPerProgram; ++s)
            show->StepDuration[P][s] = 250;
        StepStrip strip;
        strip.update(*show, P);
        QVERIFY(strip.width() <= StepStrip::MaxWidth);
        // At the default zoom the program would be wider than MaxWidth, so update lowers the scale
        // to 60. A later zoom is not granted and reports no layout change.
        QCOMPARE(strip.scale(), 60);
        QVERIFY(strip.zoom(3));
        QVERIFY(!strip.update(*show, P).layout);
        QCOMPARE(strip.scale(), 60);
        // Shorter steps make room for the zoom asked for.
        for (int s = 1; s <= MaxStepsPerProgram; ++s)
            show->StepDuration[P][s] = 10;
        // With 1 s steps the requested DefaultZoom + 3 fits, giving 10 × 320 / 100 = 32 pixels per
        // step.
        QVERIFY(strip.update(*show, P).layout);
        QCOMPARE(strip.scale(), StepStrip::Scales[StepStrip::DefaultZoom + 3]);
        QCOMPARE(strip.width(), MaxStepsPerProgram * 32);
    }

    void layoutRowsAndColours()
    {
        auto show = rgbShow();
        StepStrip strip;
        QVERIFY(strip.update(*show, P).layout);
        QCOMPARE(strip.stepCount(), 3);
        QCOMPARE(strip.width(), 12 + 8 + 300);
        // Rows are the patched fixtures in fixture number order.
        QCOMPARE(strip.rows(), (std::vector<int>{2, 5, 9}));
        QCOMPARE(strip.rowHeight(), StepStrip::MaxRowHeight);
        QCOMPARE(strip.columnRect(2), QRect(12, 0, 8, StepStrip::Height));
        // cellRect takes (step, row). Step 3 starts at 12 + 8 = 20, and row 1 lies one 24-pixel
        // row below the header.
        QCOMPARE(strip.cellRect(3, 1), QRect(20, StepStrip::HeaderHeight + 24, 300, 24));
        // colour takes (step, row index), and row 0 is fixture 2.
        QCOMPARE(strip.colour(1, 0), (RgbColour{255, 0, 0}));
        QCOMPARE(strip.colour(2, 1), (RgbColour{0, 0, 128}));
        QCOMPARE(strip.colour(3, 2), (RgbColour{40, 40, 40}));
        // Fixture 9 has no colour remarks, so its highest level gives grey: 30 in step 1 and 40 in
        // step 3.
        QCOMPARE(strip.colour(1, 2), (RgbColour{30, 30, 30}));
        QCOMPARE(strip.colour(3, 0), (RgbColour{}));
        // Steps count from 1, so step 0 and steps past the count give an empty rect.
        QVERIFY(strip.columnRect(0).isEmpty());
        QVERIFY(strip.columnRect(4).isEmpty());
    }

    // The columns are 0..11, 12..19 and 20..319, for widths 12, 8 and 300.
    void stepUnderAPoint_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("step");
        QTest::newRow("left edge") << 0 << 1;
        QTest::newRow("end of step 1") << 11 << 1;
        QTest::newRow("start of step 2") << 12 << 2;
        QTest::newRow("end of step 2") << 19 << 2;
        QTest::newRow("step 3") << 50 << 3;
        QTest::newRow("last pixel") << 319 << 3;
        QTest::newRow("past the last step") << 320 << 0;
        QTest::newRow("left of the strip") << -1 << 0;
    }
    void stepUnderAPoint()
    {
        QFETCH(int, x);
        QFETCH(int, step);
        auto show = rgbShow();
        StepStrip strip;
        strip.update(*show, P);
        QCOMPARE(strip.stepAt(x), step);
    }

    // With every fixture patched, the rows share RowsHeight evenly, and the last row of the last
    // step still ends above Height.
    void manyFixturesShareTheRows()
    {
        auto show = std::make_unique<ShowData>();
        for (int f = 1; f <= FixtureCount; ++f)
            patchFixture(*show, f, f, 1);
        buildProgram(*show, P, MaxStepsPerProgram);
        StepStrip strip;
        strip.update(*show, P);
        QCOMPARE(int(strip.rows().size()), FixtureCount);
        QCOMPARE(strip.rowHeight(), StepStrip::RowsHeight / FixtureCount);
        QVERIFY(strip.cellRect(MaxStepsPerProgram, FixtureCount - 1).bottom() < StepStrip::Height);
        QCOMPARE(strip.stepCount(), MaxStepsPerProgram);
        // stepAt at a column's left edge returns that column's step.
        QCOMPARE(strip.stepAt(strip.columnRect(150).left()), 150);
    }

    // Each edit is applied after a first update. layout is expected for changes of width, step
    // count, patch or program, and steps lists the steps whose cells look different.
    void updatesTellWhatChanged_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("layout");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("nothing") << "nothing" << false << QList<int>{};
        QTest::newRow("a level of step 2") << "level" << false << QList<int>{2};
        QTest::newRow("a level of an unpatched fixture") << "unpatched level" << false << QList<int>{};
        QTest::newRow("a level past the fixture's channels") << "hidden level" << false << QList<int>{};
        // With channel 2 red, step 1 changes from grey 30 to black and step 3 from grey 40 to red
        // 40. Step 2 stays black, so it is not reported.
        QTest::newRow("a remark recolours its fixture") << "remark" << false << QList<int>{1, 3};
        QTest::newRow("a short duration within the minimum width")
            << "duration same width" << false << QList<int>{};
        // 11 tenths gives 13 pixels instead of 12, which is a layout change.
        QTest::newRow("a duration that widens the column") << "duration" << true << QList<int>{};
        QTest::newRow("a step added") << "step count" << true << QList<int>{};
        QTest::newRow("a fixture patched") << "patch" << true << QList<int>{};
        QTest::newRow("another program") << "program" << true << QList<int>{};
    }
    void updatesTellWhatChanged()
    {
        QFETCH(QString, edit);
        QFETCH(bool, layout);
        QFETCH(QList<int>, steps);
        auto show = rgbShow();
        StepStrip strip;
        strip.update(*show, P);
        int program = P;
        // Fixture 7 is not patched, and the "hidden level" edit writes channel 4 of a
        // three-channel fixture, so neither of those edits should show.
        if (edit == "level")
            show->ChannelValue(P, 5, 2, 1) = 9;
        else if (edit == "unpatched level")
            show->ChannelValue(P, 7, 2, 1) = 9;
        else if (edit == "hidden level")
            show->ChannelValue(P, 2, 2, 4) = 9;
        else if (edit == "remark")
            show->ChannelRemark[9][2] = "r"; // grey from its highest level becomes red from channel 2
        else if (edit == "duration same width")
            show->StepDuration[P][2] = 5; // 0 and 0.5 s both get the minimum width
        else if (edit == "duration")
            show->StepDuration[P][1] = 11;
        else if (edit == "step count")
            show->ProgramStepCount[P] = 4;
        else if (edit == "patch")
            patchFixture(*show, 30, 300, 1);
        else if (edit == "program")
            program = P + 1;
        const StepStrip::Change change = strip.update(*show, program);
        QCOMPARE(change.layout, layout);
        // The expected steps are listed in ascending order.
        QCOMPARE(QList<int>(change.steps.begin(), change.steps.end()), steps);
        // A second update with nothing changed reports nothing.
        QVERIFY(!strip.update(*show, program).any());
    }
};

QTEST_GUILESS_MAIN(TestStepStrip)
#include "tst_step_strip.moc"
