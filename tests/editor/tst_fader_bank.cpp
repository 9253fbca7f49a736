// Tests of the fader bank: knob geometry both ways, press, drag and release on the tracks, the
// value boxes (typing, keys, clipboard, double click, wheel), fade ticks, link propagation with
// and without full sync, the five step buttons, remarks copied to linked fixtures, and the
// full-sync tick in set.ini.
#include "../support/editor_fixture.h"
#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"
#include "settings/settings_file.h"

#include <QFile>
#include <QTest>

using namespace tz58;
using namespace tz58::testing;

// Drives the fader bank through two layers: bare FaderKnobs objects test the knob geometry and the
// press, drag and release logic on their own, while an EditorFixture prepared by linkedSetup
// exercises FaderController against the levels, fades and remarks it writes into ShowData and the
// view rows it refreshes. Most tests are data-driven, so QTest runs each slot once per row added
// by its *_data slot. The geometry rows rely on a knob top of 0 for level 255, Bottom for level 0,
// and an offset of 150 used to centre a knob under a press. The full-sync test instead builds a
// ProgramEditor directly over a temporary set.ini. Declaring Press as a metatype lets it serve as
// a QTest column.
Q_DECLARE_METATYPE(FaderKnobs::Press)

namespace
{
// Program used by every editor test in this file.
constexpr int P = 3;
// Lowest knob top, where level 0 sits; every drag or press result is clamped to 0..Bottom.
constexpr float Bottom = FaderGeometry::TrackHeight - FaderGeometry::KnobHeight; // 2700

// A program of 2 steps with fixture 1 selected (6 channels, levels 10 * c in step 1) and
// fixtures 2 and 3 linked to it; fixture 4 has 6 channels too but stays unlinked.
void linkedSetup(EditorFixture &t)
{
    // Fixtures are patched back to back with 6 channels each, at start addresses 1, 7, 13 and 19.
    buildProgram(*t.show, P, 2);
    for (int f = 1; f <= 4; ++f)
        patchFixture(*t.show, f, 1 + 6 * (f - 1), 6);
    // Fixture 1 gets levels 10 to 60 on channels 1 to 6 and 0 on channels 7 to 20, while all 20
    // channels of fixtures 2 to 4 are set to 1, so any copy from fixture 1 shows up as a changed
    // value.
    for (int c = 1; c <= 20; ++c) {
        t.show->ChannelValue(P, 1, 1, c) = std::int16_t(c <= 6 ? 10 * c : 0);
        for (int f = 2; f <= 4; ++f)
            t.show->ChannelValue(P, f, 1, c) = 1;
    }
    t.open(P);
    // Clicking fixture 1 selects it, which the right presses below need in order to link to it.
    t.editor->patch().fixtureClicked(1);
    QCOMPARE(t.editor->patch().fixtureRightPressed(2), LinkRefusal::None);
    QCOMPARE(t.editor->patch().fixtureRightPressed(3), LinkRefusal::None);
}
} // namespace

// Every slot builds its own knobs or fixture, so no state carries from one test to the next.
class TestFaderBank : public QObject
{
    Q_OBJECT
private slots:
    // Expected tops follow (255 - level) * 2700 / 255; for 12.5 that is 242.5 * 2700 / 255, about
    // 2567.65, so fractional levels are placed exactly rather than rounded.
    void levelToKnob_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("top");
        QTest::newRow("255 at the top") << 255.0 << 0.0;
        QTest::newRow("0 at the bottom") << 0.0 << 2700.0;
        QTest::newRow("128") << 128.0 << 127 * 2700.0 / 255;
        QTest::newRow("1") << 1.0 << 254 * 2700.0 / 255;
        QTest::newRow("12.5") << 12.5 << 242.5 * 2700.0 / 255;
    }
    void levelToKnob()
    {
        QFETCH(double, level);
        QFETCH(double, top);
        FaderKnobs knobs;
        knobs.Fun_SetKnobValue(7, level);
        // The stored top is a float while the expectations are doubles, hence the tolerance
        // instead of an exact compare.
        QVERIFY(qAbs(knobs.knobTop(7) - top) < 1e-3);
    }

    // Levels count only inside 0..255 (255.5 and 256 are refused just as -1 is), and calls for
    // fader 0 or 21 are ignored, with fader 21 reading back a top of 0.
    void levelsOutsideTheRangeDoNotMoveTheKnob()
    {
        FaderKnobs knobs;
        knobs.Fun_SetKnobValue(2, 100);
        const float top = knobs.knobTop(2);
        knobs.Fun_SetKnobValue(2, -1);
        knobs.Fun_SetKnobValue(2, 255.5);
        knobs.Fun_SetKnobValue(2, 256);
        QCOMPARE(knobs.knobTop(2), top);
        knobs.Fun_SetKnobValue(0, 10);
        knobs.Fun_SetKnobValue(21, 10);
        QCOMPARE(knobs.knobTop(21), 0.0f);
    }

    // Reading a knob truncates 255 - top * 255 / 2700: top 5 gives 254.53, read as 254; Bottom -
    // 10.6 gives about 1.001, read as 1; Bottom - 5 gives 0.47, read as 0; and any top at or below
    // Bottom reads 0.
    void knobToLevel_data()
    {
        QTest::addColumn<float>("top");
        QTest::addColumn<int>("level");
        QTest::newRow("top") << 0.0f << 255;
        QTest::newRow("bottom") << Bottom << 0;
        QTest::newRow("below the bottom") << Bottom + 1 << 0;
        QTest::newRow("middle") << 1350.0f << 127; // 255 - 127.5
        QTest::newRow("just below the top place") << 5.0f << 254;
        QTest::newRow("just above the bottom place") << Bottom - 5 << 0;
        QTest::newRow("one level up from the bottom") << Bottom - 10.6f << 1;
    }
    void knobToLevel()
    {
        QFETCH(float, top);
        QFETCH(int, level);
        FaderKnobs knobs;
        // Fun_DrawKnob places the top directly, bypassing the level conversion.
        knobs.Fun_DrawKnob(4, top);
        QCOMPARE(knobs.Fun_KnobValue(4), level);
    }

    // Because reading truncates, a float top that came back a hair low would lose a level; this
    // loop proves all 256 integer levels survive the round trip.
    void everyLevelReadsBack()
    {
        FaderKnobs knobs;
        for (int level = 0; level <= 255; ++level) {
            knobs.Fun_SetKnobValue(20, level);
            QCOMPARE(knobs.Fun_KnobValue(20), level);
        }
    }

    // Tops in these rows follow grabTop + (y - 150) - grabY from the last grab point, kept only
    // when the result lies in 0..2700: y 1500 gives 1350, y 2800 gives 2650, y 2900 would give
    // 2750 so the knob stays at 0, and presses up to y 150 put it at 0. A press strictly below the
    // knob's top grabs instead, so y 2700 moves a knob topped at 2700 while 2701 grabs it.
    void press_data()
    {
        QTest::addColumn<int>("level"); // knob placed for this level first
        QTest::addColumn<float>("y");
        QTest::addColumn<FaderKnobs::Press>("result");
        QTest::addColumn<float>("top");

        // Before any press on a knob the grab point is 0/0, so a press beside the knob centres it.
        QTest::newRow("beside, centred") << 0 << 1500.0f << FaderKnobs::Press::Moved << 1350.0f;
        QTest::newRow("within the top 150") << 0 << 100.0f << FaderKnobs::Press::Moved << 0.0f;
        QTest::newRow("exactly 150") << 0 << 150.0f << FaderKnobs::Press::Moved << 0.0f;
        QTest::newRow("beside, near the bottom") << 255 << 2800.0f << FaderKnobs::Press::Moved << 2650.0f;
        QTest::newRow("beside, too low to centre") << 255 << 2900.0f << FaderKnobs::Press::Moved << 0.0f;
        QTest::newRow("on the knob") << 0 << 2800.0f << FaderKnobs::Press::Grabbed << Bottom;
        QTest::newRow("on the knob's top edge") << 0 << Bottom << FaderKnobs::Press::Moved << 2550.0f;
        QTest::newRow("just inside the top edge") << 0 << Bottom + 1 << FaderKnobs::Press::Grabbed << Bottom;
        QTest::newRow("right button")
            << 128 << 100.0f << FaderKnobs::Press::PasteValue << 127 * 2700.0f / 255;
    }
    void press()
    {
        QFETCH(int, level);
        QFETCH(float, y);
        QFETCH(FaderKnobs::Press, result);
        QFETCH(float, top);
        FaderKnobs knobs;
        knobs.Fun_SetKnobValue(5, level);
        // The button is picked from the expected result, so only the PasteValue row presses the
        // right button.
        QCOMPARE(knobs.Fun_KnobPress(
                     5, result == FaderKnobs::Press::PasteValue ? Qt::RightButton : Qt::LeftButton, y),
                 result);
        QVERIFY(qAbs(knobs.knobTop(5) - top) < 1e-3);
        // dragFader names the fader being dragged; a right press starts no drag and leaves it 0.
        QCOMPARE(knobs.dragFader(), result == FaderKnobs::Press::PasteValue ? 0 : 5);
        // A middle press is ignored whatever the position, even on a fader already grabbed.
        QCOMPARE(knobs.Fun_KnobPress(5, Qt::MiddleButton, y), FaderKnobs::Press::None);
    }

    // The grab offset is 100 (2800 - 2700), so a drag puts the top at y - 100 when that lies in
    // 0..2700 and otherwise leaves the knob; y below 0 snaps it to the top and y above 2850 to
    // Bottom. Thus y 2850 would give 2750 and the knob stays at 1000, while 2851 snaps.
    void drag_data()
    {
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("top");
        // Grabbed at y 2800 with the knob at the bottom (2700); the knob was last at 1000.
        QTest::newRow("up by 100") << 2700.0f << 2600.0f;
        QTest::newRow("to the very top") << 100.0f << 0.0f;
        QTest::newRow("above the track") << -1.0f << 0.0f;
        QTest::newRow("into the last 150") << 2851.0f << Bottom;
        QTest::newRow("below the track") << 3100.0f << Bottom;
        QTest::newRow("beyond the bottom place stays") << 2850.0f << 1000.0f;
        QTest::newRow("beyond the top place stays") << 99.0f << 1000.0f;
    }
    void drag()
    {
        QFETCH(float, y);
        QFETCH(float, top);
        FaderKnobs knobs;
        knobs.Fun_DrawKnob(1, Bottom);
        QCOMPARE(knobs.Fun_KnobPress(1, Qt::LeftButton, 2800), FaderKnobs::Press::Grabbed);
        // Moving the knob after the grab shows the drag uses the offset stored at the press, and
        // gives the rows that leave the knob alone a value distinct from 0 and Bottom.
        knobs.Fun_DrawKnob(1, 1000);
        QVERIFY(knobs.Fun_KnobDrag(1, y));
        QCOMPARE(knobs.knobTop(1), top);
        knobs.Fun_KnobRelease(1);
        QCOMPARE(knobs.dragFader(), 0);
        // Once released, a drag reports false and no longer moves the knob.
        QVERIFY(!knobs.Fun_KnobDrag(1, 500));
        QCOMPARE(knobs.knobTop(1), top);
    }

    // The grab point from a press survives the release and shifts later presses beside the knob.
    void pressBesideUsesTheLastGrab()
    {
        FaderKnobs knobs;
        knobs.Fun_DrawKnob(2, Bottom);
        knobs.Fun_KnobPress(2, Qt::LeftButton, 2750); // grabbed 50 below the knob's top
        knobs.Fun_KnobRelease(2);
        QCOMPARE(knobs.Fun_KnobPress(2, Qt::LeftButton, 1000), FaderKnobs::Press::Moved);
        QCOMPARE(knobs.knobTop(2), 800.0f); // 2700 + (1000 - 150) - 2750
    }

    void draggingWritesTheLevel()
    {
        EditorFixture t;
        linkedSetup(t);
        FaderController &faders = t.editor->faders();
        // Knob 2 sits at level 20; grab it and drag it to the top.
        const float top = t.editor->knobs().knobTop(2);
        // top + 10 lies just below the knob's top edge, so this press grabs the knob.
        faders.trackPressed(2, Qt::LeftButton, top + 10);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 2)), 20); // a grab alone changes nothing
        // Moving back to the grab y puts the top where it was, so level 20 is written unchanged.
        faders.trackMoved(2, top + 10);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 2)), 20);
        // y -5 snaps to the top, so 255 is stored for fixture 1 and copied to linked fixture 2.
        faders.trackMoved(2, -5);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 2)), 255);
        QCOMPARE(t.view().faders[2].valueText, QStringLiteral("255"));
        QCOMPARE(int(t.show->ChannelValue(P, 2, 1, 2)), 255);
        // y 3000 lies past 2850 and snaps to the bottom; level 0 also reaches linked fixture 3.
        faders.trackMoved(2, 3000);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 2)), 0);
        QCOMPARE(int(t.show->ChannelValue(P, 3, 1, 2)), 0);
        // The knob snaps to the stored level.
        QCOMPARE(t.editor->knobs().knobTop(2), Bottom);
        // Release returns the fader it ended and makes that fader the wheel target.
        QCOMPARE(faders.trackReleased(2), 2);
        QCOMPARE(int(t.state.WheelTarget), 2);
        // With no drag active this move changes nothing.
        faders.trackMoved(2, 100);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 2)), 0);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 1)), 10);
        QCOMPARE(int(t.show->ChannelValue(P, 4, 1, 2)), 1);
    }

    void pressBesideTheKnobStoresAtOnce()
    {
        EditorFixture t;
        linkedSetup(t);
        // Channel 6 holds 60; y 100 lies within the top 150, so the knob jumps to the top and 255
        // is stored at once, without a move or release.
        t.editor->faders().trackPressed(6, Qt::LeftButton, 100);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 6)), 255);
        QCOMPARE(t.view().faders[6].valueText, QStringLiteral("255"));
    }

    // Channel 3 starts at 30. A text is stored only when it reads as a number in 0..255 after
    // rounding; otherwise the level keeps its last value, so "300" leaves the 30 stored by the
    // text before. 99.5 and 100.5 both give 100, the tie going to the even neighbour in both rows.
    void typingIntoAValueBox_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("levels"); // stored after each text
        QTest::newRow("1, 12, 128") << QStringList{"", "1", "12", "128"} << QList<int>{30, 1, 12, 128};
        QTest::newRow("3, 30, 300") << QStringList{"", "3", "30", "300"} << QList<int>{30, 3, 30, 30};
        QTest::newRow("not a number") << QStringList{"7", "7x", "-1"} << QList<int>{7, 7, 7};
        QTest::newRow("255 and 256") << QStringList{"255", "256"} << QList<int>{255, 255};
        QTest::newRow("rounded") << QStringList{"99.5", "100.5"} << QList<int>{100, 100};
    }
    void typingIntoAValueBox()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, levels);
        EditorFixture t;
        linkedSetup(t);
        for (int k = 0; k < texts.size(); ++k) {
            t.editor->faders().valueBoxEdited(3, texts[k]);
            QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 3)), levels[k]);
            QCOMPARE(t.editor->knobs().Fun_KnobValue(3), levels[k]);
            // The box always keeps the text as typed, even when the level refused it.
            QCOMPARE(t.view().faders[3].valueText, texts[k]);
        }
    }

    void valueBoxKeysAndClipboard()
    {
        EditorFixture t;
        linkedSetup(t);
        FaderController &faders = t.editor->faders();
        QVERIFY(faders.valueBoxKey(4, '5'));
        QVERIFY(!faders.valueBoxKey(4, KeyBackspace));
        QVERIFY(!faders.valueBoxKey(4, '-'));
        faders.valueBoxEdited(4, QStringLiteral("77"));
        // 'C' copies the level stored from box 4, 77, into ValueClipboard.
        QVERIFY(!faders.valueBoxKey(4, 'C'));
        QCOMPARE(int(t.state.ValueClipboard), 77);
        faders.valueBoxEdited(5, QString());
        // An emptied box holds no number, so 'c' copies nothing and the clipboard keeps 77.
        QVERIFY(!faders.valueBoxKey(5, 'c'));
        QCOMPARE(int(t.state.ValueClipboard), 77);
        // A right press on a track pastes the clipboard.
        faders.trackPressed(1, Qt::RightButton, 500);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 1)), 77);
        QCOMPARE(t.editor->knobs().dragFader(), 0);
        // Ctrl+V pastes the clipboard into channel 2.
        QVERIFY(!faders.valueBoxKey(2, KeyCtrlV));
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 2)), 77);
        // A double click pastes too and rewrites the box text.
        faders.valueBoxDoubleClicked(6);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 6)), 77);
        QCOMPARE(t.view().faders[6].valueText, QStringLiteral("77"));
    }

    // A notch moves the focused box by one, clamped to 0..255, and the new level reaches linked
    // fixture 3 as well.
    void valueBoxWheel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("level");   // channel 4 of the selected fixture afterwards
        QTest::addColumn<QString>("box"); // the value box afterwards
        QTest::addColumn<int>("linked");  // channel 4 of a linked fixture afterwards
        QTest::newRow("up") << "100" << true << 101 << "101" << 101;
        QTest::newRow("down") << "100" << false << 99 << "99" << 99;
        QTest::newRow("up at 255") << "255" << true << 255 << "255" << 255;
        QTest::newRow("down at 0") << "0" << false << 0 << "0" << 0;
        // An emptied box is no number: the notch leaves box and level as they were.
        QTest::newRow("up from empty") << "" << true << 40 << "" << 1;
        QTest::newRow("down from empty") << "" << false << 40 << "" << 1;
    }
    void valueBoxWheel()
    {
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(int, level);
        QFETCH(QString, box);
        QFETCH(int, linked);
        EditorFixture t;
        linkedSetup(t);
        t.editor->faders().valueBoxEdited(4, text);
        // Focusing box 4 makes its channel the one the wheel notch acts on.
        t.editor->faders().valueBoxFocused(4);
        t.editor->wheelNotch(up);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 4)), level);
        QCOMPARE(t.view().faders[4].valueText, box);
        QCOMPARE(int(t.show->ChannelValue(P, 3, 1, 4)), linked);
    }

    void linkPropagation_data()
    {
        QTest::addColumn<bool>("fullSync");
        QTest::addColumn<int>("action");  // 0 value box 3, 1 fade tick 5, 2 "变255"
        QTest::addColumn<int>("channel"); // the one channel copied without full sync, 0 = all
        QTest::newRow("value, channel only") << false << 0 << 3;
        QTest::newRow("value, full sync") << true << 0 << 0;
        QTest::newRow("fade, channel only") << false << 1 << 5;
        QTest::newRow("fade, full sync") << true << 1 << 0;
        QTest::newRow("变255 copies all") << false << 2 << 0;
    }
    void linkPropagation()
    {
        QFETCH(bool, fullSync);
        QFETCH(int, action);
        QFETCH(int, channel);
        EditorFixture t;
        linkedSetup(t);
        // FullSync is set straight in the state, with no set.ini behind it.
        t.state.FullSync = fullSync;
        // Channel 6 of fixtures 2 to 4 gets fade 1, so a full-sync copy, which carries fixture 1's
        // fade 0 there, becomes visible.
        for (int f = 2; f <= 4; ++f)
            t.show->ChannelFade(P, f, 1, 6) = 1;
        switch (action) {
        case 0:
            t.editor->faders().valueBoxEdited(3, QStringLiteral("200"));
            break;
        case 1:
            t.editor->faders().fadeTickClicked(5, true);
            break;
        default:
            t.editor->faders().currentChannelsTo255();
        }
        // Copied channels must match fixture 1 afterwards in level and fade; the others keep level
        // 1 and their fade from the setup.
        for (int f = 2; f <= 4; ++f) {
            for (int c = 1; c <= 20; ++c) {
                // Fixture 4 is never linked, so nothing reaches it in any row.
                const bool copied = f != 4 && (channel == 0 || c == channel);
                const int expectedLevel = copied ? t.show->ChannelValue(P, 1, 1, c) : 1;
                const int expectedFade = copied ? t.show->ChannelFade(P, 1, 1, c) : (c == 6 ? 1 : 0);
                QCOMPARE(int(t.show->ChannelValue(P, f, 1, c)), expectedLevel);
                QCOMPARE(int(t.show->ChannelFade(P, f, 1, c)), expectedFade);
            }
        }
        // Other steps are left alone.
        QCOMPARE(int(t.show->ChannelValue(P, 2, 2, 3)), 0);
    }

    // Unticking clears the fade on fixture 1 and also on linked fixture 3.
    void fadeTick()
    {
        EditorFixture t;
        linkedSetup(t);
        t.editor->faders().fadeTickClicked(2, true);
        QCOMPARE(int(t.show->ChannelFade(P, 1, 1, 2)), 1);
        QVERIFY(t.view().faders[2].fadeTicked);
        t.editor->faders().fadeTickClicked(2, false);
        QCOMPARE(int(t.show->ChannelFade(P, 1, 1, 2)), 0);
        QCOMPARE(int(t.show->ChannelFade(P, 3, 1, 2)), 0);
    }

    void stepButtons()
    {
        EditorFixture t;
        linkedSetup(t);
        FaderController &faders = t.editor->faders();
        // All fades start at 1, showing that the 255 button keeps fades while the zero button
        // clears them.
        for (int c = 1; c <= 20; ++c)
            t.show->ChannelFade(P, 1, 1, c) = 1;
        t.show->ChannelValue(P, 1, 1, 9) = 44; // beyond the fixture's 6 channels

        faders.currentChannelsTo255();
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(int(t.show->ChannelValue(P, 1, 1, c)), 255);
            QCOMPARE(int(t.show->ChannelFade(P, 1, 1, c)), 1);
            QCOMPARE(int(t.show->ChannelValue(P, 2, 1, c)), 255);
            QCOMPARE(t.view().faders[c].valueText, QStringLiteral("255"));
        }
        // The unlinked fixture keeps its level 1.
        QCOMPARE(int(t.show->ChannelValue(P, 4, 1, 1)), 1);

        faders.currentChannelsToZero();
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(int(t.show->ChannelValue(P, 1, 1, c)), 0);
            QCOMPARE(int(t.show->ChannelFade(P, 1, 1, c)), 0);
            QCOMPARE(int(t.show->ChannelFade(P, 3, 1, c)), 0);
        }

        // Summing level and fade checks both are zero for every channel of all 56 fixtures in step
        // 1.
        faders.allFixturesToZero();
        for (int f = 1; f <= 56; ++f)
            for (int c = 1; c <= 20; ++c)
                QCOMPARE(int(t.show->ChannelValue(P, f, 1, c)) + t.show->ChannelFade(P, f, 1, c), 0);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 2, 1)), 2); // step 2's mark
    }

    void copyAndPasteChannels()
    {
        EditorFixture t;
        linkedSetup(t);
        FaderController &faders = t.editor->faders();
        t.show->StepBassMode[P][1] = 2;
        t.show->StepBassMode[P][2] = 0;
        // A prefilled slot shows that the copy overwrites all 20 slots: fixture 1's channel 9 is
        // 0.
        t.state.ChannelClipboard[9] = 5;
        // Copying also keeps the step's bass mode beside the channel levels.
        faders.copyChannels();
        QCOMPARE(int(t.state.ChannelClipboardBassMode), 2);
        QCOMPARE(int(t.state.ChannelClipboard[4]), 40);
        QCOMPARE(int(t.state.ChannelClipboard[9]), 0);
        // The paste goes to the step now current, step 2, whose bass mode starts at 0.
        t.editor->steps().nextStep();
        faders.pasteChannels();
        // Paste writes the bass mode and the levels to step 2 for fixture 1 and for linked fixture
        // 2, and refreshes the boxes.
        QCOMPARE(int(t.show->StepBassMode[P][2]), 2);
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(int(t.show->ChannelValue(P, 1, 2, c)), 10 * c);
            QCOMPARE(int(t.show->ChannelValue(P, 2, 2, c)), 10 * c);
            QCOMPARE(t.view().faders[c].valueText, QString::number(10 * c));
        }
    }

    // Remarks are kept per fixture and channel; an edit on fixture 1 reaches linked fixtures 2 and
    // 3 but not fixture 4.
    void remarksGoToLinkedFixtures()
    {
        EditorFixture t;
        linkedSetup(t);
        t.editor->faders().remarkEdited(1, QStringLiteral("红"));
        t.editor->faders().remarkEdited(2, QStringLiteral("绿"));
        for (int f = 1; f <= 3; ++f) {
            QCOMPARE(t.show->ChannelRemark[f][1], QStringLiteral("红"));
            QCOMPARE(t.show->ChannelRemark[f][2], QStringLiteral("绿"));
        }
        QVERIFY(t.show->ChannelRemark[4][1].isEmpty());
    }

    // Only the exact value 1 ticks full sync: a trailing blank is not trimmed, and a file without
    // the key, or no file at all, leaves it unticked.
    void fullSyncTick_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("1") << QByteArray("联动是完全同步=1\r\n") << true;
        QTest::newRow("0") << QByteArray("联动是完全同步=0\r\n") << false;
        QTest::newRow("1 with a blank") << QByteArray("联动是完全同步=1 \r\n") << false;
        QTest::newRow("no key") << QByteArray("版本=20160427\r\n") << false;
        QTest::newRow("no file") << QByteArray() << false;
    }
    void fullSyncTick()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ticked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.ini"));
        // The empty row writes no file, so the editor sees a missing set.ini.
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(file), file.size());
        }
        auto show = std::make_unique<ShowData>();
        EditingContext context;
        EditorState state;
        // The editor keeps the settings path; windowLoaded is what reads it.
        ProgramEditor editor(*show, context, state, path);
        editor.windowLoaded();
        QCOMPARE(state.FullSync, ticked);
        // KeysReady is set after loading, whatever the file held.
        QVERIFY(state.KeysReady);

        const QString key = QString::fromUtf8(EditorText::FullSyncKey);
        // Clicking writes 1 or 0 under the key and flips FullSync; the second click restores the
        // first value.
        QVERIFY(editor.faders().fullSyncClicked(!ticked));
        QCOMPARE(Fun_ReadSetting(path, key), ticked ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(state.FullSync, !ticked);
        QVERIFY(editor.faders().fullSyncClicked(ticked));
        QCOMPARE(Fun_ReadSetting(path, key), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    }
};

// Runs the slots under a QCoreApplication; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFaderBank)
#include "tst_fader_bank.moc"
