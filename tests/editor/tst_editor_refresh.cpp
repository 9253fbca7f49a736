// Tests of the program editor's entry operation and refresh as a view model: what the step,
// duration, repeat, bass, mode, trigger and mic-shake controls and the fader columns show for
// the main cases, the corrections the refresh writes, the duration box and scroll bar, step
// navigation, and the field pickers.
#include "../support/editor_fixture.h"
#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

namespace
{
// Drives ProgramEditor through EditorFixture. Programs are built with buildProgram, opened with
// t.open or Fun_OpenProgramEditor, and changed through the steps, patch, session and knobs
// controllers. Checks read both the EditorView the editor fills and the ShowData or EditorState it
// writes, since a refresh can correct stored values as well as show them. durationMark(n) is the
// duration buildProgram gives step n, used to tell which step the view shows. P is the program
// most tests open.
constexpr int P = 12;

// Returns the numbers first..last as text, the form the step lists take. A first above last gives
// an empty list.
QStringList numbers(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list.append(QString::number(n));
    return list;
}
} // namespace

class TestEditorRefresh : public QObject
{
    Q_OBJECT
private slots:
    void openEmptyProgram()
    {
        EditorFixture t;
        // CurrentFixture is set before opening, to show that opening keeps it.
        t.context.CurrentFixture = 3;
        t.editor->Fun_OpenProgramEditor(QStringLiteral("慢拍程序 4"), P);
        QCOMPARE(int(t.state.EditorMode), int(EditorModeEditing));
        QCOMPARE(int(t.context.CurrentProgram), P);
        QCOMPARE(int(t.context.CurrentStep), 0);
        QCOMPARE(int(t.context.CurrentFixture), 3); // kept, but no column shown
        const EditorView &v = t.view();
        QCOMPARE(v.programTitle, QStringLiteral("慢拍程序 4"));
        QVERIFY(v.stepItems.isEmpty());
        QCOMPARE(v.currentStepText, QStringLiteral("0"));
        QCOMPARE(v.stepCountText, QStringLiteral("共0步"));
        // A program without steps still gets a duration of 10 (1.0 second), written at step 0 and
        // copied to LastDuration.
        QCOMPARE(v.durationText, QStringLiteral("10"));
        QCOMPARE(v.durationSeconds, QStringLiteral("1.0秒"));
        QCOMPARE(v.durationScroll, 10);
        QCOMPARE(int(t.show->StepDuration[P][0]), 10);
        QCOMPARE(int(t.state.LastDuration), 10);
        QCOMPARE(v.repeatStepItems, QStringList{QStringLiteral("0")});
        // One character per fader column, 1 for a shown column. With no step, no column is shown.
        QCOMPARE(v.faderMask(), QString(20, QLatin1Char('0')));
        QVERIFY(!v.micShakeVisible);
    }

    void openProgramWithSteps()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 3);
        // Durations are in tenths of a second, so 245 shows as 24.5秒 and moves the scroll bar to
        // 245.
        t.show->StepDuration[P][1] = 245;
        t.show->ProgramRunMode[P] = 1;
        t.show->ProgramTrigger[P] = 2;
        t.editor->Fun_OpenProgramEditor(QStringLiteral("x"), P);
        const EditorView &v = t.view();
        QCOMPARE(int(t.context.CurrentStep), 1);
        QCOMPARE(v.stepItems, numbers(1, 3));
        QCOMPARE(v.currentStepText, QStringLiteral("1"));
        QCOMPARE(v.stepCountText, QStringLiteral("共3步"));
        QCOMPARE(v.durationText, QStringLiteral("245"));
        QCOMPARE(v.durationSeconds, QStringLiteral("24.5秒"));
        QCOMPARE(v.durationScroll, 245);
        QCOMPARE(v.runModeIndex, 1);
        QCOMPARE(v.triggerIndex, 2);
        QCOMPARE(v.repeatCountIndex, 1);
        // Repeat targets run from 0 to the current step, so step 1 offers 0 and 1.
        QCOMPARE(v.repeatStepItems, numbers(0, 1));
        QCOMPARE(v.repeatStepIndex, 0);
        QVERIFY(!v.bassVisible);
        QCOMPARE(int(t.state.LastDuration), 245);
    }

    void openNothing_data()
    {
        QTest::addColumn<int>("program");
        // Program numbers 0, below 0 and 131 are refused, while 112, 120 and 123 open elsewhere in
        // this file.
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("beyond the tables") << 131;
    }
    void openNothing()
    {
        QFETCH(int, program);
        EditorFixture t;
        // A valid first open sets CurrentProgram to 5. The refused open must leave it there,
        // though it still takes the title.
        t.open(5);
        t.editor->Fun_OpenProgramEditor(QStringLiteral("t"), program);
        QCOMPARE(int(t.state.EditorMode), int(EditorModeOther));
        QCOMPARE(int(t.context.CurrentProgram), 5);
        QCOMPARE(t.view().programTitle, QStringLiteral("t"));
    }

    void storedValuesOutsideTheListsLeaveThem()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 2);
        t.show->ProgramRunMode[P] = 1;
        t.show->ProgramTrigger[P] = 1;
        t.open(P);
        // P + 1 stores a run mode of 7, a trigger of -1 and a repeat count of 25 on step 1, none
        // of which has an entry in its list. Opening it leaves the lists on the indexes P left,
        // and the stored run mode is not corrected.
        t.show->ProgramRunMode[P + 1] = 7;
        t.show->ProgramTrigger[P + 1] = -1;
        buildProgram(*t.show, P + 1, 2);
        t.show->StepRepeatCount[P + 1][1] = 25;
        t.open(P + 1);
        QCOMPARE(t.view().runModeIndex, 1);
        QCOMPARE(t.view().triggerIndex, 1);
        QCOMPARE(t.view().repeatCountIndex, 1); // still the first program's step 1
        QVERIFY(t.view().bassVisible);          // the list still reads "低音触发"
        QCOMPARE(int(t.show->ProgramRunMode[P + 1]), 7);
    }

    void bassFields_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("visible");
        // Each row name is the trigger list's text for that index.
        QTest::newRow("关闭") << 0 << false;
        QTest::newRow("低音触发") << 1 << true;
        QTest::newRow("人声效果叠加") << 2 << false;
    }
    void bassFields()
    {
        QFETCH(int, trigger);
        QFETCH(bool, visible);
        EditorFixture t;
        buildProgram(*t.show, P, 6);
        t.show->ProgramTrigger[P] = Integer(trigger);
        t.open(P, 2);
        QCOMPARE(t.view().bassVisible, visible);
        if (visible) {
            QCOMPARE(t.view().bassModeIndex, 2);                // 2 % 4
            QCOMPARE(t.view().bassOverlayItems, numbers(3, 6)); // steps behind step 2
            QCOMPARE(t.view().bassOverlayIndex, 3);             // 2 % 7 + 1
        }
        // A pick of the trigger shows or hides them at once.
        t.editor->steps().triggerPicked(1);
        // Picking trigger 1 stores it and shows the bass fields, whatever the row's starting
        // trigger was. Picking 0 hides them again.
        QVERIFY(t.view().bassVisible);
        QCOMPARE(int(t.show->ProgramTrigger[P]), 1);
        t.editor->steps().triggerPicked(0);
        QVERIFY(!t.view().bassVisible);
    }

    void lastStepHasNoBassOverlayChoice()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 3);
        t.show->ProgramTrigger[P] = 1;
        // Step 3 is the last of three, so no step lies behind it to overlay.
        t.open(P, 3);
        QVERIFY(t.view().bassOverlayItems.isEmpty());
        QCOMPARE(t.view().bassOverlayIndex, -1);
    }

    void repeatTargetAboveTheStepIsCleared()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 5);
        // Step 2 points forward to step 4, and step 3 points to itself. Only a target above the
        // step is cleared, and only once that step is shown: step 3 keeps its 3 until nextStep
        // brings it up.
        t.show->StepRepeatToStep[P][2] = 4;
        t.show->StepRepeatToStep[P][3] = 3;
        t.open(P, 2);
        QCOMPARE(int(t.show->StepRepeatToStep[P][2]), 0);
        QCOMPARE(t.view().repeatStepIndex, 0);
        t.editor->steps().nextStep();
        QCOMPARE(int(t.show->StepRepeatToStep[P][3]), 3);
        // The target list starts at 0, so target 3 sits at index 3.
        QCOMPARE(t.view().repeatStepIndex, 3);
    }

    void micShakeFrame_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("overlay");
        QTest::addColumn<int>("stay");
        // Only titles starting with 摇麦 show the frame. Its boxes are ticked when the stored value
        // is above 0, so overlay 3 still ticks.
        QTest::newRow("mic shake, both") << "摇麦 2" << 1 << 1;
        QTest::newRow("mic shake, overlay") << "摇麦 6" << 3 << 0;
        QTest::newRow("mic shake, none") << "摇麦 1" << 0 << 0;
        QTest::newRow("other title") << "全叠加 2" << 1 << 1;
    }
    void micShakeFrame()
    {
        QFETCH(QString, title);
        QFETCH(int, overlay);
        QFETCH(int, stay);
        EditorFixture t;
        t.context.CurrentScene = 4;
        t.show->SceneMicShakeOverlay[4] = overlay;
        t.show->SceneMicShakeStay[4] = stay;
        // The mic-shake values belong to CurrentScene 4, not to program 112, so the clicks write
        // SceneMicShakeStay[4] and SceneMicShakeOverlay[4] as 1 or 0.
        t.editor->Fun_OpenProgramEditor(title, 112);
        const bool micShake = title.startsWith(QStringLiteral("摇麦"));
        QCOMPARE(t.view().micShakeVisible, micShake);
        if (!micShake)
            return;
        QCOMPARE(t.view().micShakeOverlay, overlay > 0);
        QCOMPARE(t.view().micShakeStay, stay > 0);
        t.editor->steps().micShakeStayClicked(true);
        t.editor->steps().micShakeOverlayClicked(false);
        QCOMPARE(int(t.show->SceneMicShakeStay[4]), 1);
        QCOMPARE(int(t.show->SceneMicShakeOverlay[4]), 0);
    }

    void faderColumns()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 2);
        patchFixture(*t.show, 1, 10, 6);
        for (int c = 1; c <= 20; ++c) {
            // All 20 channels of step 2 get value 10*c, fade c % 2 and a remark, though fixture 1
            // has only six. That makes the refresh's clearing of channels 7..20 visible.
            t.show->ChannelValue(P, 1, 2, c) = std::int16_t(10 * c);
            t.show->ChannelFade(P, 1, 2, c) = std::int16_t(c % 2);
            t.show->ChannelRemark[1][c] = QStringLiteral("r%1").arg(c);
        }
        t.open(P, 2);
        t.editor->patch().fixtureClicked(1);
        const EditorView &v = t.view();
        QCOMPARE(v.faderMask(), QStringLiteral("11111100000000000000"));
        for (int c = 1; c <= 6; ++c) {
            QCOMPARE(v.faders[c].valueText, QString::number(10 * c));
            // Fade 1 on odd channels shows ticked and fade 0 shows unticked. The knob reads the
            // same stored value as the box.
            QCOMPARE(v.faders[c].fadeTicked, c % 2 == 1);
            QCOMPARE(v.faders[c].remark, QStringLiteral("r%1").arg(c));
            QCOMPARE(t.editor->knobs().Fun_KnobValue(c), 10 * c);
        }
        // Channels the fixture does not have are cleared, with their remarks.
        for (int c = 7; c <= 20; ++c) {
            QCOMPARE(int(t.show->ChannelValue(P, 1, 2, c)), 0);
            QCOMPARE(int(t.show->ChannelFade(P, 1, 2, c)), 0);
            QVERIFY(t.show->ChannelRemark[1][c].isEmpty());
            QVERIFY(!v.faders[c].fadeTicked);
        }
        // Another step's levels are untouched until it is shown.
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 1)), 1);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 1, 20)), 0);
    }

    void fadeOtherThanOneShowsUnticked()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 1);
        patchFixture(*t.show, 2, 1, 20);
        // A fade of 2 shows unticked but stays 2 in the show data, because channel 18 is within
        // the fixture's 20 channels and is not cleared.
        t.show->ChannelFade(P, 2, 1, 18) = 2;
        t.show->ChannelFade(P, 2, 1, 19) = 1;
        t.open(P);
        t.editor->patch().fixtureClicked(2);
        QVERIFY(!t.view().faders[18].fadeTicked);
        QVERIFY(t.view().faders[19].fadeTicked);
        QCOMPARE(int(t.show->ChannelFade(P, 2, 1, 18)), 2);
    }

    void durationBox_data()
    {
        QTest::addColumn<QStringList>("typed"); // successive texts of the box
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");

        // Each text is passed to durationEdited in order. 0 is stored and shown as 10. 300 is
        // ignored, keeping 30 while the box keeps 300, and 251 likewise keeps 25. An emptied box
        // or 1x keeps 12. 12.6 rounds to 13 and 12.5 to 12, and the rounded text replaces the box.
        QTest::newRow("0 becomes 10") << QStringList{"", "0"} << 10 << "10";
        QTest::newRow("3, 30, 300") << QStringList{"", "3", "30", "300"} << 30 << "300";
        QTest::newRow("250") << QStringList{"2", "25", "250"} << 250 << "250";
        QTest::newRow("251 ignored") << QStringList{"25", "251"} << 25 << "251";
        QTest::newRow("emptied keeps the duration") << QStringList{"12", ""} << 12 << "";
        QTest::newRow("not a number") << QStringList{"12", "1x"} << 12 << "1x";
        QTest::newRow("rounded") << QStringList{"12.6"} << 13 << "13";
        QTest::newRow("rounded half to even") << QStringList{"12.5"} << 12 << "12";
    }
    void durationBox()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        EditorFixture t;
        buildProgram(*t.show, P, 2);
        t.open(P, 2);
        for (const QString &text : typed)
            t.editor->steps().durationEdited(text);
        QCOMPARE(int(t.show->StepDuration[P][2]), stored);
        QCOMPARE(t.view().durationText, shown);
        QCOMPARE(t.view().durationScroll, stored);
        QCOMPARE(int(t.state.LastDuration), stored);
        // Only the shown step 2 changes; step 1 keeps its built duration.
        QCOMPARE(int(t.show->StepDuration[P][1]), durationMark(1));
    }

    void durationKeysAndClipboard()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 3);
        t.open(P);
        StepController &steps = t.editor->steps();
        // durationKey returns true for the digit 7 and false for every other key tried here. The c
        // key copies the box's 45 to DurationClipboard.
        QVERIFY(steps.durationKey('7'));
        QVERIFY(!steps.durationKey(KeyBackspace));
        QVERIFY(!steps.durationKey('.'));
        QVERIFY(!steps.durationKey('a'));
        steps.durationEdited(QStringLiteral("45"));
        QVERIFY(!steps.durationKey('c'));
        QCOMPARE(int(t.state.DurationClipboard), 45);
        // c on an emptied box keeps the clipboard.
        steps.durationEdited(QString());
        QVERIFY(!steps.durationKey(KeyCtrlC));
        QCOMPARE(int(t.state.DurationClipboard), 45);
        steps.nextStep();
        // V pastes the clipboard into step 2's stored duration and its box.
        QVERIFY(!steps.durationKey('V'));
        QCOMPARE(int(t.show->StepDuration[P][2]), 45);
        QCOMPARE(t.view().durationText, QStringLiteral("45"));
        steps.nextStep();
        // A double click also pastes, here into step 3. A scroll then writes the bar's value 120
        // to the step, the box and the seconds label.
        steps.durationDoubleClicked();
        QCOMPARE(int(t.show->StepDuration[P][3]), 45);
        steps.durationScrolled(120);
        QCOMPARE(int(t.show->StepDuration[P][3]), 120);
        QCOMPARE(t.view().durationText, QStringLiteral("120"));
        QCOMPARE(t.view().durationSeconds, QStringLiteral("12.0秒"));
    }

    void durationWheel()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 1);
        t.open(P);
        // Focusing the box routes wheel notches to the duration. Two notches up from 249 stop at
        // 250, and two down from 2 stop at 1.
        t.editor->steps().durationFocused();
        QCOMPARE(int(t.state.WheelTarget), int(WheelTargetDuration));
        t.editor->steps().durationEdited(QStringLiteral("249"));
        t.editor->wheelNotch(true);
        t.editor->wheelNotch(true);
        QCOMPARE(int(t.show->StepDuration[P][1]), 250);
        t.editor->steps().durationEdited(QStringLiteral("2"));
        t.editor->wheelNotch(false);
        t.editor->wheelNotch(false);
        QCOMPARE(int(t.show->StepDuration[P][1]), 1);
    }

    void durationBeyondTheScrollBar()
    {
        // A program file can hold durations up to 255: box and label show them, the bar stops.
        EditorFixture t;
        buildProgram(*t.show, P, 1);
        t.show->StepDuration[P][1] = 255;
        t.open(P);
        QCOMPARE(t.view().durationText, QStringLiteral("255"));
        QCOMPARE(t.view().durationSeconds, QStringLiteral("25.5秒"));
        // The bar tops out at 250, while the stored 255 is kept and shown in the box and label. A
        // valid edit moves the bar again.
        QCOMPARE(t.view().durationScroll, 250);
        QCOMPARE(int(t.show->StepDuration[P][1]), 255);
        t.editor->steps().durationEdited(QStringLiteral("30"));
        QCOMPARE(t.view().durationScroll, 30);
    }

    void navigation_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("action"); // 0 "<", 1 ">", 2 ",", 3 "."
        QTest::addColumn<int>("expected");
        // < and , stay on step 1, and > and . stay on the last step (4). Otherwise each moves one
        // step back or forward.
        QTest::newRow("< on step 1") << 1 << 0 << 1;
        QTest::newRow("< on step 3") << 3 << 0 << 2;
        QTest::newRow("> on the last") << 4 << 1 << 4;
        QTest::newRow("> on step 2") << 2 << 1 << 3;
        QTest::newRow(", on step 1") << 1 << 2 << 1;
        QTest::newRow(", on step 2") << 2 << 2 << 1;
        QTest::newRow(". on the last") << 4 << 3 << 4;
        QTest::newRow(". on step 3") << 3 << 3 << 4;
    }
    void navigation()
    {
        QFETCH(int, start);
        QFETCH(int, action);
        QFETCH(int, expected);
        EditorFixture t;
        buildProgram(*t.show, P, 4);
        t.open(P, start);
        StepController &steps = t.editor->steps();
        switch (action) {
        case 0:
            steps.previousStep();
            break;
        case 1:
            steps.nextStep();
            break;
        default:
            // The comma and period go through windowKey, which returns true in these rows.
            QVERIFY(steps.windowKey(action == 2 ? KeyComma : KeyPeriod));
        }
        QCOMPARE(int(t.context.CurrentStep), expected);
        QCOMPARE(t.view().currentStepText, QString::number(expected));
        // The duration box shows the new step's durationMark, which shows the view refreshed to
        // that step.
        QCOMPARE(t.view().durationText, QString::number(durationMark(expected)));
    }

    void keysWaitForTheWindowLoad()
    {
        // Built by hand instead of with EditorFixture, so windowLoaded is called only where this
        // test calls it. The settings path lies in a QTemporaryDir, which is removed when the test
        // ends.
        auto show = std::make_unique<ShowData>();
        EditingContext context;
        EditorState state;
        QTemporaryDir dir;
        ProgramEditor editor(*show, context, state, dir.filePath(QStringLiteral("set.ini")));
        buildProgram(*show, P, 3);
        editor.Fun_OpenProgramEditor(QStringLiteral("x"), P);
        // Before windowLoaded, windowKey refuses the period and the step stays 1. Afterwards
        // KeysReady is set and the same key moves to step 2, while a letter is still refused.
        QVERIFY(!editor.steps().windowKey(KeyPeriod));
        QCOMPARE(int(context.CurrentStep), 1);
        editor.windowLoaded();
        QVERIFY(state.KeysReady);
        QVERIFY(editor.steps().windowKey(KeyPeriod));
        QCOMPARE(int(context.CurrentStep), 2);
        QVERIFY(!editor.steps().windowKey('a'));
    }

    void pickInTheStepList()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 5);
        t.open(P);
        const QStringList before = t.view().stepItems;
        // Picking step 4 moves to it without rebuilding the step list. A pick of 6, past the five
        // steps, is ignored.
        t.editor->steps().stepPicked(4);
        QCOMPARE(int(t.context.CurrentStep), 4);
        QCOMPARE(t.view().currentStepText, QStringLiteral("4"));
        QCOMPARE(t.view().stepItems, before);
        // The repeat targets follow the picked step.
        QCOMPARE(t.view().repeatStepItems, numbers(0, 4));
        QCOMPARE(t.view().repeatStepIndex, 3);
        t.editor->steps().stepPicked(6);
        QCOMPARE(int(t.context.CurrentStep), 4);
    }

    void repeatAndModePicks()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 5);
        t.open(P, 3);
        StepController &steps = t.editor->steps();
        // Step 3 accepts target 2, but target 4 lies above it and is stored as 0.
        steps.repeatToStepPicked(2);
        QCOMPARE(int(t.show->StepRepeatToStep[P][3]), 2);
        steps.repeatToStepPicked(4);
        QCOMPARE(int(t.show->StepRepeatToStep[P][3]), 0);
        QCOMPARE(t.view().repeatStepIndex, 0);
        steps.repeatCountPicked(20);
        QCOMPARE(int(t.show->StepRepeatCount[P][3]), 20);
        steps.runModePicked(1);
        QCOMPARE(int(t.show->ProgramRunMode[P]), 1);
        steps.triggerPicked(1);
        // With trigger 1 picked, bass mode 3 is stored for step 3 and shown in the view.
        steps.bassModePicked(3);
        QCOMPARE(int(t.show->StepBassMode[P][3]), 3);
        QCOMPARE(t.view().bassModeIndex, 3);
    }

    void openWithTriggerReset()
    {
        EditorFixture t;
        buildProgram(*t.show, 123, 2);
        t.show->ProgramTrigger[123] = 1;
        // The third field set to true resets the program's trigger to 0 on open, which hides the
        // bass fields. Set to false, it leaves program 120's trigger at 2.
        t.editor->open(OpenProgramRequest{QStringLiteral("静音"), 123, true});
        QCOMPARE(int(t.show->ProgramTrigger[123]), 0);
        QCOMPARE(t.view().triggerIndex, 0);
        QVERIFY(!t.view().bassVisible);
        t.show->ProgramTrigger[120] = 2;
        t.editor->open(OpenProgramRequest{QStringLiteral("x"), 120, false});
        QCOMPARE(int(t.show->ProgramTrigger[120]), 2);
    }

    void reentryClearsTheFixtureSelection()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 2);
        t.open(P);
        // Fixture 4 is selected. Reopening another program keeps CurrentFixture at 4, but its mark
        // drops back to Patched and no fader columns are shown.
        t.select(4, 8);
        QCOMPARE(t.editor->fixtureMarks().mark(4), FixtureMark::Selected);
        t.open(P + 1);
        QCOMPARE(int(t.context.CurrentFixture), 4);
        QCOMPARE(t.editor->fixtureMarks().mark(4), FixtureMark::Patched);
        QCOMPARE(t.view().faderMask(), QString(20, QLatin1Char('0')));
    }
};

QTEST_GUILESS_MAIN(TestEditorRefresh)
#include "tst_editor_refresh.moc"
