// Tests of the step list operations: adding and deleting steps moves whole steps and renumbers
// the repeat targets, the 200-step limit, deleting all steps, and copying and pasting runs of steps.
#include "../support/editor_fixture.h"
#include "editor/editor_texts.h"

#include <QTest>

using namespace tz58;
using namespace tz58::testing;

// Lets QTest data columns and QFETCH carry QList<int>, the type of the levels, durations and
// targets columns below.
Q_DECLARE_METATYPE(QList<int>)

namespace
{
// The program every test edits; the paste tests copy from program 9 into this one.
constexpr int P = 7;
// In every addSteps row the new step ends up with this duration, for a plain add and for a copy
// alike, so a copy does not take the duration of the step it copies.
constexpr Integer Last = 77; // LastDuration before each operation
} // namespace

// Each test builds its own EditorFixture, fills program P with buildProgram, opens it on a step
// and then calls one step list operation.
class TestStepListOperations : public QObject
{
    Q_OBJECT
private slots:
    // Rows describe the program after the add. Worked through "add behind step 1": old steps 2 and
    // 3 (levels 2, 3, durations 248, 247) become steps 3 and 4, and the new step 2 holds level 0
    // and duration 77. Old step 3 returned to step 2, which is now step 3, so its target becomes
    // 3. Old step 2 still returns to step 1, which did not move.
    void addSteps_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("levels");    // fixture 1 channel 1 of steps 1..count+1
        QTest::addColumn<QList<int>>("durations"); // of steps 1..count+1
        QTest::addColumn<QList<int>>("targets");   // repeat targets of steps 1..count+1
        QTest::addColumn<int>("bassMode");         // of the new step
        QTest::addColumn<int>("bassOverlay");

        // The steps behind the new one move up whole; each built step s returns to step s - 1,
        // so a target naming a moved step follows it.
        QTest::newRow("add on the last step")
            << false << 3 << 3 << QList<int>{1, 2, 3, 0} << QList<int>{249, 248, 247, 77}
            << QList<int>{0, 1, 2, 0} << 0 << 0;
        // Steps 1 and 2 stay put, so the moved step 4 keeps its target 2.
        QTest::newRow("add in the middle")
            << false << 3 << 2 << QList<int>{1, 2, 0, 3} << QList<int>{249, 248, 77, 247}
            << QList<int>{0, 1, 0, 2} << 0 << 0;
        QTest::newRow("add behind step 1")
            << false << 3 << 1 << QList<int>{1, 0, 2, 3} << QList<int>{249, 77, 248, 247}
            << QList<int>{0, 0, 1, 3} << 0 << 0;
        // With no step open the current step is 0, so the new step becomes step 1.
        QTest::newRow("add in an empty program")
            << false << 0 << 0 << QList<int>{0} << QList<int>{77} << QList<int>{0} << 0 << 0;
        // A copy takes the levels and bass fields of the current step: built step 3 has bass mode
        // 3 % 4 = 3 and overlay 3 % 7 + 1 = 4, and step 1 has 1 and 2. Its repeat target still
        // stays 0.
        QTest::newRow("copy the last step")
            << true << 3 << 3 << QList<int>{1, 2, 3, 3} << QList<int>{249, 248, 247, 77}
            << QList<int>{0, 1, 2, 0} << 3 << 4;
        QTest::newRow("copy step 1") << true << 3 << 1 << QList<int>{1, 1, 2, 3}
                                     << QList<int>{249, 77, 248, 247} << QList<int>{0, 0, 1, 3} << 1 << 2;
    }
    void addSteps()
    {
        QFETCH(bool, copy);
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, durations);
        QFETCH(QList<int>, targets);
        QFETCH(int, bassMode);
        QFETCH(int, bassOverlay);

        EditorFixture t;
        buildProgram(*t.show, P, count);
        t.open(P, current);
        QCOMPARE(int(t.context.CurrentStep), current);
        t.state.LastDuration = Last;

        StepListOperations &ops = t.editor->stepList();
        // An empty message means the operation was accepted; a refusal returns the text meant for
        // the user, as addRefusedAt200Steps checks.
        const QString message = copy ? ops.copyAndAddStep() : ops.addStep();
        QVERIFY(message.isEmpty());

        // The new step sits directly behind the current one; in the empty program current is 0, so
        // it becomes step 1.
        const int added = current + 1;
        QCOMPARE(int(t.show->ProgramStepCount[P]), count + 1);
        QCOMPARE(int(t.context.CurrentStep), added);
        QCOMPARE(levelMarks(*t.show, P, count + 1), levels);
        QCOMPARE(tz58::testing::durations(*t.show, P, count + 1), durations);
        QCOMPARE(repeatTargets(*t.show, P, count + 1), targets);
        // Even a copy starts with repeat count 0, though the built steps carry origin % 21.
        QCOMPARE(int(t.show->StepRepeatCount[P][added]), 0);
        QCOMPARE(int(t.show->StepBassMode[P][added]), bassMode);
        QCOMPARE(int(t.show->StepBassOverlayIndex[P][added]), bassOverlay);
        // The other fields and the second fixture mark travel with their steps.
        for (int s = 1; s <= count + 1; ++s) {
            if (s == added)
                continue;
            // A step before the new one keeps its number, and one behind it came from the number
            // below. With current 2, added is 3 and step 4 holds the old step 3.
            const int origin = s < added ? s : s - 1;
            // buildProgram gives step s repeat count s % 21, bass mode s % 4, overlay s % 7 + 1,
            // and fixture 56 channel 20 level 255 - s with fade s % 2; these checks show the
            // fields moved with their step.
            QCOMPARE(int(t.show->StepRepeatCount[P][s]), origin % 21);
            QCOMPARE(int(t.show->StepBassMode[P][s]), origin % 4);
            QCOMPARE(int(t.show->StepBassOverlayIndex[P][s]), origin % 7 + 1);
            QCOMPARE(int(t.show->ChannelValue(P, 56, s, 20)), 255 - origin);
            QCOMPARE(int(t.show->ChannelFade(P, 56, s, 20)), origin % 2);
        }
        // Source 0 stands for a plain add, which expects level 0 and fade 0 % 2 = 0; copying step
        // 3 expects 252 and fade 1.
        const int source = copy ? current : 0;
        QCOMPARE(int(t.show->ChannelValue(P, 56, added, 20)), source ? 255 - source : 0);
        QCOMPARE(int(t.show->ChannelFade(P, 56, added, 20)), source % 2);
        // The editor shows the new step.
        QCOMPARE(t.view().currentStepText, QString::number(added));
        // The count text grows with the program, e.g. 共4步 after adding to three steps.
        QCOMPARE(t.view().stepCountText, QStringLiteral("共%1步").arg(count + 1));
        // durations is indexed from 0, so the new step's duration sits at added - 1; it is 77 in
        // every row.
        QCOMPARE(t.view().durationText, QString::number(durations[added - 1]));
    }

    void addRefusedAt200Steps_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("加一步") << false;
        QTest::newRow("复制并加一步") << true;
    }
    // At 200 steps both operations are refused with the same text and nothing shifts: step 101
    // still holds its own level mark, and no level appears in step 201.
    void addRefusedAt200Steps()
    {
        QFETCH(bool, copy);
        EditorFixture t;
        buildProgram(*t.show, P, 200);
        t.open(P, 100);
        StepListOperations &ops = t.editor->stepList();
        const QString message = copy ? ops.copyAndAddStep() : ops.addStep();
        QCOMPARE(message, QString::fromUtf8(EditorText::StepLimitReached));
        QCOMPARE(int(t.show->ProgramStepCount[P]), 200);
        QCOMPARE(int(t.context.CurrentStep), 100);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 101, 1)), 101);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 201, 1)), 0);
    }

    // 199 steps accept one more. The blank step lands at 51, behind the current step 50, old step
    // 199 moves to 200, and a second add is then refused.
    void addUpTo200Steps()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 199);
        t.open(P, 50);
        QVERIFY(t.editor->stepList().addStep().isEmpty());
        QCOMPARE(int(t.show->ProgramStepCount[P]), 200);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 200, 1)), 199);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 51, 1)), 0);
        QVERIFY(!t.editor->stepList().addStep().isEmpty());
    }

    // Rows describe the program after the delete. newCurrent is the step before the deleted one, 1
    // when step 1 goes, and 0 when the program empties. In "step 1 of 3" old step 2 named the
    // deleted step 1 and now names 1, the number it took itself, while old step 3 followed its
    // target from 2 down to 1.
    void deleteStep_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("targets"); // repeat targets of steps 1..count - 1
        QTest::addColumn<int>("newCurrent");

        // Each built step s returns to step s - 1. A target naming the deleted step names the
        // step that took its number.
        QTest::newRow("step 1 of 3") << 3 << 1 << QList<int>{1, 1} << 1;
        // Here old step 3 named the deleted step 2 and moves to 2 itself, so it now names its own
        // number.
        QTest::newRow("step 2 of 3") << 3 << 2 << QList<int>{0, 2} << 1;
        QTest::newRow("the last step") << 3 << 3 << QList<int>{0, 1} << 2;
        QTest::newRow("the only step") << 1 << 1 << QList<int>{} << 0;
        // Built targets are s - 1 for steps 1..199, and deleting step 200 leaves them as they are.
        QList<int> behind200;
        for (int s = 1; s < 200; ++s)
            behind200.append(s - 1);
        QTest::newRow("step 200 of 200") << 200 << 200 << behind200 << 199;
        QList<int> behind199 = behind200;
        behind199.last() = 199; // step 200 returned to the deleted step 199, now to itself
        QTest::newRow("step 199 of 200") << 200 << 199 << behind199 << 198;
    }
    void deleteStep()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QList<int>, targets);
        QFETCH(int, newCurrent);

        EditorFixture t;
        buildProgram(*t.show, P, count);
        t.open(P, current);
        // deleteStep works on the step the editor has open, set by t.open above.
        t.editor->stepList().deleteStep();

        QCOMPARE(int(t.show->ProgramStepCount[P]), count - 1);
        QCOMPARE(int(t.context.CurrentStep), newCurrent);
        // The steps behind the deleted one move down whole.
        for (int s = 1; s < count; ++s) {
            // Steps before the deleted one keep their number, and each one behind it holds the
            // step from the number above. Deleting step 2 of 3 puts old step 3 at 2.
            const int origin = s < current ? s : s + 1;
            QCOMPARE(int(t.show->ChannelValue(P, 1, s, 1)), levelMark(origin));
            QCOMPARE(int(t.show->ChannelValue(P, 56, s, 20)), 255 - origin);
            QCOMPARE(int(t.show->ChannelFade(P, 56, s, 20)), origin % 2);
            QCOMPARE(int(t.show->StepDuration[P][s]), durationMark(origin));
            QCOMPARE(int(t.show->StepRepeatCount[P][s]), origin % 21);
            QCOMPARE(int(t.show->StepBassMode[P][s]), origin % 4);
            QCOMPARE(int(t.show->StepBassOverlayIndex[P][s]), origin % 7 + 1);
        }
        QCOMPARE(repeatTargets(*t.show, P, count - 1), targets);
        // The number the program no longer reaches holds no levels, repeat or bass fields.
        QCOMPARE(int(t.show->ChannelValue(P, 1, count, 1)), 0);
        QCOMPARE(int(t.show->ChannelFade(P, 56, count, 20)), 0);
        // count is the old last number, now one past the end of the program.
        QCOMPARE(int(t.show->StepRepeatToStep[P][count]), 0);
        QCOMPARE(int(t.show->StepRepeatCount[P][count]), 0);
        QCOMPARE(int(t.show->StepBassMode[P][count]), 0);
        QCOMPARE(int(t.show->StepBassOverlayIndex[P][count]), 0);
        QCOMPARE(t.view().currentStepText, QString::number(newCurrent));
    }

    // An empty program has no step to delete.
    void deleteFromEmptyProgramDoesNothing()
    {
        EditorFixture t;
        t.open(P);
        // A mark in step 0's duration, which the check at the end expects to find unchanged.
        t.show->StepDuration[P][0] = 33;
        t.editor->stepList().deleteStep();
        QCOMPARE(int(t.show->ProgramStepCount[P]), 0);
        QCOMPARE(int(t.context.CurrentStep), 0);
        QCOMPARE(int(t.show->StepDuration[P][0]), 33); // no refresh ran
    }

    // Only Yes clears the program; No and Cancel must leave the count, the current step and the
    // levels as they were.
    void deleteAll_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(DeleteAllAnswer::Yes) << true;
        QTest::newRow("no") << int(DeleteAllAnswer::No) << false;
        QTest::newRow("cancel") << int(DeleteAllAnswer::Cancel) << false;
    }
    void deleteAll()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        EditorFixture t;
        buildProgram(*t.show, P, 5);
        // Run mode and trigger are set non-zero so that the clear can be seen resetting them to 0.
        t.show->ProgramRunMode[P] = 1;
        t.show->ProgramTrigger[P] = 2;
        t.open(P, 3);
        t.editor->stepList().deleteAllSteps(DeleteAllAnswer(answer));
        if (!deleted) {
            QCOMPARE(int(t.show->ProgramStepCount[P]), 5);
            QCOMPARE(int(t.context.CurrentStep), 3);
            QCOMPARE(levelMarks(*t.show, P, 5), (QList<int>{1, 2, 3, 4, 5}));
            return;
        }
        QCOMPARE(int(t.show->ProgramStepCount[P]), 0);
        QCOMPARE(int(t.show->ProgramRunMode[P]), 0);
        QCOMPARE(int(t.show->ProgramTrigger[P]), 0);
        QCOMPARE(int(t.context.CurrentStep), 0);
        // The clear covers all 200 step numbers, not just the five built ones: each gets duration
        // 10 and zero repeat and bass fields.
        for (int s = 1; s <= 200; ++s) {
            QCOMPARE(int(t.show->StepDuration[P][s]), 10);
            QCOMPARE(int(t.show->StepRepeatToStep[P][s]) + t.show->StepRepeatCount[P][s] +
                         t.show->StepBassMode[P][s] + t.show->StepBassOverlayIndex[P][s],
                     0);
        }
        QCOMPARE(levelMarks(*t.show, P, 5), (QList<int>{0, 0, 0, 0, 0}));
        QCOMPARE(int(t.show->ChannelValue(P, 56, 1, 20)), 0);
        QCOMPARE(t.view().stepCountText, QStringLiteral("共0步"));
    }

    // The field is trimmed and read as a whole number. 0, an empty field, text, fractions,
    // negatives and counts over 30 copy nothing and show 0. A valid count is cut to the steps from
    // the current one to the last: 30 from step 195 of 200 copies 195..200, six steps, and 5 from
    // step 2 of 5 copies four.
    void copy_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("copied");
        QTest::addColumn<QString>("shown");

        QTest::newRow("30 on step 195 of 200") << 200 << 195 << "30" << 6 << "6";
        QTest::newRow("3 on step 1") << 5 << 1 << "3" << 3 << "3";
        QTest::newRow("all that remain") << 5 << 2 << "4" << 4 << "4";
        QTest::newRow("one past the end") << 5 << 2 << "5" << 4 << "4";
        // Blanks around the number are dropped before it is read.
        QTest::newRow("blanks around") << 5 << 2 << " 2 " << 2 << "2";
        QTest::newRow("zero") << 5 << 2 << "0" << 0 << "0";
        QTest::newRow("emptied field") << 5 << 2 << "" << 0 << "0";
        QTest::newRow("not a number") << 5 << 2 << "abc" << 0 << "0";
        QTest::newRow("beyond the list") << 5 << 2 << "31" << 0 << "0";
        QTest::newRow("not whole") << 5 << 2 << "2.5" << 0 << "0";
        QTest::newRow("negative") << 5 << 2 << "-1" << 0 << "0";
    }
    void copy()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, field);
        QFETCH(int, copied);
        QFETCH(QString, shown);

        EditorFixture t;
        buildProgram(*t.show, P, count);
        t.open(P, current);
        // copySteps writes into the session's clipboard, so the records are read from there.
        const StepClipboard &clip = *t.editor->session().stepClipboard;
        QCOMPARE(t.editor->stepList().copySteps(field), copied);
        QCOMPARE(t.view().copyCountText, shown);
        for (int k = 0; k < copied; ++k) {
            // Records start at offset 1 and lie StepRecord::Size apart; record k holds step
            // current + k.
            const qsizetype record = 1 + qsizetype(k) * StepRecord::Size;
            QCOMPARE(int(clip.at(record + StepRecord::DurationPos)), durationMark(current + k));
            QCOMPARE(int(clip.at(record + StepRecord::levelPos(1, 1))), levelMark(current + k));
        }
        // Nothing behind the copied records was written.
        QCOMPARE(int(clip.at(1 + qsizetype(copied) * StepRecord::Size + StepRecord::DurationPos)), 0);
        // Copying only reads the program; its step count is unchanged.
        QCOMPARE(int(t.show->ProgramStepCount[P]), count);
    }

    // A count of 0 or an empty field returns 0 without touching the clipboard, so the first record
    // still holds step 2's level mark from the first copy.
    void copyNothingKeepsTheClipboard()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 5);
        t.open(P, 2);
        QCOMPARE(t.editor->stepList().copySteps(QStringLiteral("2")), 2);
        QCOMPARE(t.editor->stepList().copySteps(QStringLiteral("0")), 0);
        QCOMPARE(t.editor->stepList().copySteps(QString()), 0);
        QCOMPARE(int(t.editor->session().stepClipboard->at(1 + StepRecord::levelPos(1, 1))), 2);
    }

    // The clipboard holds three records. "inside the program" writes steps 4..6 over existing ones
    // and keeps the count. "past the end" also writes 4..6, which extends 5 steps to 6. On step
    // 198 of 198 the paste stops at step 200, so only three steps are written. Into the empty
    // program current 0 gives steps 1..3, and current becomes 1. firstWritten 0 with lastWritten
    // -1 marks an empty range.
    void paste_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<int>("newCurrent");
        QTest::addColumn<int>("firstWritten"); // steps firstWritten.. hold records 1..
        QTest::addColumn<int>("lastWritten");

        // The clipboard holds steps 2..4 of another program (levels 2, 3, 4).
        QTest::newRow("inside the program") << 10 << 4 << "3" << 10 << 4 << 4 << 6;
        QTest::newRow("past the end") << 5 << 4 << "3" << 6 << 4 << 4 << 6;
        QTest::newRow("5 on step 198 of 198") << 198 << 198 << "5" << 200 << 198 << 198 << 200;
        // Only step 200 is overwritten, and the count stays at 200.
        QTest::newRow("on step 200") << 200 << 200 << "3" << 200 << 200 << 200 << 200;
        QTest::newRow("into an empty program") << 0 << 0 << "3" << 3 << 1 << 1 << 3;
        QTest::newRow("nothing") << 5 << 2 << "0" << 5 << 2 << 0 << -1;
        QTest::newRow("emptied field") << 5 << 2 << "" << 5 << 2 << 0 << -1;
    }
    void paste()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, field);
        QFETCH(int, newCount);
        QFETCH(int, newCurrent);
        QFETCH(int, firstWritten);
        QFETCH(int, lastWritten);

        EditorFixture t;
        constexpr int Source = 9;
        buildProgram(*t.show, Source, 10);
        t.open(Source, 2);
        QCOMPARE(t.editor->stepList().copySteps(QStringLiteral("3")), 3);

        buildProgram(*t.show, P, count);
        // Marks the pasted steps cannot carry.
        for (int s = 1; s <= 200; ++s)
            t.show->ChannelValue(P, 2, s, 2) = 99;
        // P is opened only after building it and setting the marks, on the step the paste starts
        // from.
        t.open(P, current);
        t.editor->stepList().pasteSteps(field);

        QCOMPARE(int(t.show->ProgramStepCount[P]), newCount);
        QCOMPARE(int(t.context.CurrentStep), newCurrent);
        for (int s = 1; s <= 200; ++s) {
            const bool written = s >= firstWritten && s <= lastWritten;
            const int record = s - firstWritten + 2; // source step of that record
            QCOMPARE(int(t.show->ChannelValue(P, 1, s, 1)),
                     written ? levelMark(record) : (s <= count ? s : 0));
            // A pasted step takes every level from its record, so the 99 mark becomes 0 there.
            QCOMPARE(int(t.show->ChannelValue(P, 2, s, 2)), written ? 0 : 99);
            if (written) {
                QCOMPARE(int(t.show->StepDuration[P][s]), durationMark(record));
                QCOMPARE(int(t.show->StepBassOverlayIndex[P][s]), record % 7 + 1);
            }
        }
        // Step 0 and the steps behind 200 stay untouched.
        QCOMPARE(int(t.show->ChannelValue(P, 1, 0, 1)), 0);
        QCOMPARE(int(t.show->ChannelValue(P, 1, 201, 1)), 0);
        QCOMPARE(t.view().stepCountText, QStringLiteral("共%1步").arg(newCount));
    }

    // Copy 4 from step 1, then 2 from step 7: the second copy rewrites records 1..2 only.
    void pasteMoreThanCopied()
    {
        EditorFixture t;
        buildProgram(*t.show, 9, 10);
        t.open(9, 1);
        QCOMPARE(t.editor->stepList().copySteps(QStringLiteral("4")), 4);
        t.open(9, 7);
        QCOMPARE(t.editor->stepList().copySteps(QStringLiteral("2")), 2);

        t.open(P);
        // Pasting 6 into the empty program P takes whatever records 1..6 hold, giving levels 7, 8,
        // 3, 4, 0, 0.
        t.editor->stepList().pasteSteps(QStringLiteral("6"));
        // Records 1..2 from the last copy, 3..4 left by the earlier copy, 5..6 zeros.
        QCOMPARE(int(t.show->ProgramStepCount[P]), 6);
        QCOMPARE(levelMarks(*t.show, P, 6), (QList<int>{7, 8, 3, 4, 0, 0}));
        QCOMPARE(int(t.show->StepDuration[P][6]), 0);
        // Step 6 came from a zero record and stores duration 0, yet the view shows 10 once it is
        // picked.
        t.editor->steps().stepPicked(6);
        QCOMPARE(t.view().durationText, QStringLiteral("10"));
    }

    // Only the levels of the given step are cleared. Steps 1 and 3 keep theirs, and step 2 keeps
    // its duration and its overlay 2 % 7 + 1 = 3.
    void clearStepLevels()
    {
        EditorFixture t;
        buildProgram(*t.show, P, 3);
        t.open(P, 2);
        t.editor->stepList().fun_清0一步通道信息(2);
        QCOMPARE(levelMarks(*t.show, P, 3), (QList<int>{1, 0, 3}));
        QCOMPARE(int(t.show->ChannelFade(P, 56, 3, 20)), 1);
        QCOMPARE(int(t.show->ChannelValue(P, 56, 2, 20)), 0);
        QCOMPARE(int(t.show->StepDuration[P][2]), durationMark(2));
        QCOMPARE(int(t.show->StepBassOverlayIndex[P][2]), 3);
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestStepListOperations)
#include "tst_step_list_operations.moc"
