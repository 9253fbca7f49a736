// Tests of the show's undo history without windows: a committed action is one step that undoes
// and redoes exactly, the document's modified flag follows the stored state, typed keys join,
// loads start anew, the history keeps its step limit within its memory limit, and the editor
// comes back to the step an undone action was made on.
#include "../support/editor_fixture.h"
#include "show/show_document.h"
#include "show/show_history.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <random>

using namespace tz58;
using namespace tz58::testing;

namespace
{

struct Rig {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    ShowDocument document;
    ShowHistory history{*show, context, document};

    // One action: a level of program 1, then the action's end.
    void action(int level, const void *key = nullptr)
    {
        show->ChannelValue(1, 1, 1, 1) = std::int16_t(level);
        history.commit(key);
    }
    int level() const { return show->ChannelValue(1, 1, 1, 1); }
};

// Every level and fade of 200 steps of 56 fixtures with 20 channels each, none of them 0.
void fillProgram(ShowData &show, int p)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> level(1, 255);
    show.ProgramStepCount[p] = 200;
    for (int f = 1; f <= FixtureCount; ++f) {
        show.FixtureStartAddress[f] = Integer(1 + (f - 1) * 9);
        show.FixtureChannelCount[f] = 20;
        for (int s = 1; s <= 200; ++s) {
            show.StepDuration[p][s] = 10;
            for (int c = 1; c <= ChannelsPerFixture; ++c) {
                show.ChannelValue(p, f, s, c) = std::int16_t(level(random));
                show.ChannelFade(p, f, s, c) = std::int16_t(level(random) % 2);
            }
        }
    }
}

} // namespace

class TestShowHistory : public QObject
{
    Q_OBJECT
private slots:
    void anActionIsOneStepThatUndoesAndRedoes()
    {
        Rig rig;
        QVERIFY(!rig.history.canUndo());
        QVERIFY(!rig.document.isModified());
        QSignalSpy canUndo(&rig.history, &ShowHistory::canUndoChanged);
        rig.show->FixtureRemark[2] = QStringLiteral("灯");
        rig.action(40);
        QCOMPARE(rig.history.steps(), 1);
        QCOMPARE(canUndo.count(), 1);
        QVERIFY(rig.document.isModified());

        rig.history.undo();
        QCOMPARE(rig.level(), 0);
        QVERIFY(rig.show->FixtureRemark[2].isEmpty());
        QVERIFY(!rig.document.isModified()); // back where it was loaded
        QVERIFY(rig.history.canRedo());
        rig.history.redo();
        QCOMPARE(rig.level(), 40);
        QCOMPARE(rig.show->FixtureRemark[2], QStringLiteral("灯"));
        QVERIFY(rig.document.isModified());
    }

    void anActionThatChangedNothingIsNoStep()
    {
        Rig rig;
        rig.action(0);
        QCOMPARE(rig.history.steps(), 0);
        QVERIFY(!rig.document.isModified());
    }

    void theSavedStateIsUnmodified()
    {
        Rig rig;
        rig.action(1);
        rig.action(2);
        rig.document.markSaved(QStringLiteral("/a/b.TZ58"));
        QVERIFY(!rig.document.isModified());
        rig.action(3);
        QVERIFY(rig.document.isModified());
        rig.history.undo();
        QVERIFY(!rig.document.isModified());
        rig.history.undo();
        QCOMPARE(rig.level(), 1);
        QVERIFY(rig.document.isModified());
    }

    // A save stores the show with the action still under way.
    void savingEndsTheActionUnderWay()
    {
        Rig rig;
        rig.show->PowerOnScene = 5;
        rig.document.markSaved(QStringLiteral("/a/b.TZ58"));
        QVERIFY(!rig.document.isModified());
        QCOMPARE(rig.history.steps(), 1);
        rig.history.undo();
        QCOMPARE(rig.show->PowerOnScene, 0);
        QVERIFY(rig.document.isModified());
    }

    // Asking whether the show is modified counts the action under way.
    void askingEndsTheActionUnderWay()
    {
        Rig rig;
        rig.show->SceneSlowSwitch[3][4] = 29;
        QVERIFY(rig.document.isModified());
        QVERIFY(rig.history.canUndo());
    }

    void aLoadStartsANewHistory_data()
    {
        QTest::addColumn<bool>("recovered");
        QTest::newRow("show file") << false;
        QTest::newRow("recovered show") << true;
    }
    void aLoadStartsANewHistory()
    {
        QFETCH(bool, recovered);
        Rig rig;
        rig.action(1);
        rig.action(2);
        rig.history.undo();
        rig.show->ChannelValue(1, 1, 1, 1) = 9; // what the load read
        if (recovered)
            rig.document.markReplaced(true);
        else
            rig.document.markLoaded(QStringLiteral("/a/c.TZ58"));
        QVERIFY(!rig.history.canUndo());
        QVERIFY(!rig.history.canRedo());
        QCOMPARE(rig.document.isModified(), recovered);
        rig.action(10);
        rig.history.undo();
        QCOMPARE(rig.level(), 9);
        // A recovered show was never saved: even its first state is modified.
        QCOMPARE(rig.document.isModified(), recovered);
    }

    void keysOfOneBoxJoin_data()
    {
        QTest::addColumn<QList<int>>("keys"); // 0: no key, -1: an action that changed nothing
        QTest::addColumn<int>("steps");
        QTest::newRow("three keys in one box") << QList<int>{1, 1, 1} << 1;
        QTest::newRow("two boxes") << QList<int>{1, 1, 2, 2} << 2;
        QTest::newRow("clicks do not join") << QList<int>{0, 0} << 2;
        QTest::newRow("a key after a click") << QList<int>{0, 1, 1} << 2;
        QTest::newRow("something between") << QList<int>{1, -1, 1} << 2;
    }
    void keysOfOneBoxJoin()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, steps);
        Rig rig;
        const int boxes[3] = {};
        int level = 0;
        for (int key : keys) {
            if (key < 0)
                rig.history.commit(&boxes[1]);
            else
                rig.action(++level, key == 0 ? nullptr : &boxes[key]);
        }
        QCOMPARE(rig.history.steps(), steps);
        for (int i = 0; i < steps; ++i)
            rig.history.undo();
        QCOMPARE(rig.level(), 0);
    }

    // An undone step is not joined by the next key; the new step takes the place of the undone.
    void aKeyAfterAnUndoMakesANewStep()
    {
        Rig rig;
        const int box = 0;
        rig.action(1, &box);
        rig.action(2, &box);
        rig.history.undo();
        rig.action(5, &box);
        QCOMPARE(rig.history.steps(), 1);
        QVERIFY(!rig.history.canRedo());
        rig.history.undo();
        QCOMPARE(rig.level(), 0);
    }

    void keysThatCancelOutLeaveNoStep()
    {
        Rig rig;
        const int box = 0;
        rig.action(7, &box);
        rig.action(0, &box);
        QCOMPARE(rig.history.steps(), 0);
        QVERIFY(!rig.document.isModified());
    }

    void theOldestStepsGoBeyondTheLimit()
    {
        Rig rig;
        for (int i = 1; i <= ShowHistory::StepLimit + 5; ++i)
            rig.action(i);
        QCOMPARE(rig.history.steps(), ShowHistory::StepLimit);
        while (rig.history.canUndo())
            rig.history.undo();
        QCOMPARE(rig.level(), 5);
        // The loaded state is gone from the history, so nothing undoes back to it.
        QVERIFY(rig.document.isModified());
    }

    // Deleting all 200 steps of a program with 56 fixtures of 20 channels, the largest action:
    // the step holds far less than its share of the memory limit and restores every cell.
    void theLargestActionFitsItsShare()
    {
        EditorFixture editor;
        ShowData &show = *editor.show;
        fillProgram(show, 3);
        ShowDocument document;
        ShowHistory history(show, editor.context, document);
        editor.open(3);
        history.commit();
        const ShowData &constShow = show;
        const std::vector<std::int16_t> levels(constShow.ChannelValue.programCells(3),
                                               constShow.ChannelValue.programCells(3) +
                                                   LevelTable::ProgramCells);
        const std::vector<std::int16_t> fades(constShow.ChannelFade.programCells(3),
                                              constShow.ChannelFade.programCells(3) +
                                                  LevelTable::ProgramCells);

        editor.editor->stepList().deleteAllSteps(DeleteAllAnswer::Yes);
        history.commit();
        QCOMPARE(history.steps(), 1);
        QCOMPARE(show.ChannelValue(3, 56, 200, 20), 0);
        qInfo("one step holds %zu bytes", history.bytes());
        QVERIFY(history.bytes() <= ShowHistory::StepMemoryLimit);

        history.undo();
        QVERIFY(std::equal(levels.begin(), levels.end(), constShow.ChannelValue.programCells(3)));
        QVERIFY(std::equal(fades.begin(), fades.end(), constShow.ChannelFade.programCells(3)));
        QCOMPARE(show.ProgramStepCount[3], 200);
        history.redo();
        QCOMPARE(show.ChannelValue(3, 56, 200, 20), 0);
        QCOMPARE(show.ProgramStepCount[3], 0);
    }

    // More than an edit can keep (many programs at once) starts the history again, and the
    // show stays modified: there is no way back to the stored state.
    void tooLargeAnActionStartsAgainModified()
    {
        Rig rig;
        rig.action(1);
        for (int p = 1; p <= ShowEditRecorder::JournalBlocks + 1; ++p)
            rig.show->ChannelValue(p, 2, 2, 2) = 1;
        rig.history.commit();
        QCOMPARE(rig.history.steps(), 0);
        QVERIFY(rig.document.isModified());
        rig.action(2);
        rig.history.undo();
        QVERIFY(rig.document.isModified());
    }

    void undoBringsTheEditorBackToItsStep_data()
    {
        QTest::addColumn<int>("programLater");
        QTest::addColumn<int>("stepAfterUndo");
        QTest::newRow("same program") << 5 << 3;
        QTest::newRow("another program") << 6 << 7;
    }
    void undoBringsTheEditorBackToItsStep()
    {
        QFETCH(int, programLater);
        QFETCH(int, stepAfterUndo);
        Rig rig;
        rig.context.CurrentProgram = 5;
        rig.context.CurrentStep = 3;
        rig.history.commit();
        rig.show->ChannelValue(5, 1, 3, 1) = 8;
        rig.history.commit();
        rig.context.CurrentProgram = Integer(programLater);
        rig.context.CurrentStep = 7;
        rig.history.undo();
        QCOMPARE(int(rig.context.CurrentStep), stepAfterUndo);
    }

    // The windows show the restored show; what they write meanwhile is no step of its own.
    void windowsShowTheRestoredShow()
    {
        Rig rig;
        QList<unsigned> restored;
        connect(&rig.history, &ShowHistory::restored, &rig.history, [&](unsigned areas) {
            restored.append(areas);
            rig.show->StepDuration[1][1] = 10; // a refresh's own write
        });
        rig.show->SceneMicShakeOverlay[2] = 1;
        rig.history.commit();
        rig.show->FixtureStartAddress[1] = 1;
        rig.show->ChannelValue(1, 1, 1, 1) = 1;
        rig.history.commit();
        rig.history.undo();
        rig.history.undo();
        QCOMPARE(restored, (QList<unsigned>{ShowEdit::Patch | ShowEdit::Programs, ShowEdit::Scenes}));
        rig.history.commit();
        QVERIFY(rig.history.canRedo());
        QCOMPARE(rig.history.steps(), 2);
    }

    // Equal revisions mean the show did not move in its history.
    void revisionMovesWithTheShow()
    {
        Rig rig;
        const quint64 start = rig.history.revision();
        rig.history.commit();
        QCOMPARE(rig.history.revision(), start);
        rig.action(1);
        const quint64 afterStep = rig.history.revision();
        QVERIFY(afterStep != start);
        rig.history.undo();
        QVERIFY(rig.history.revision() != afterStep);
    }
};

QTEST_GUILESS_MAIN(TestShowHistory)
#include "tst_show_history.moc"
