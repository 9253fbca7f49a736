// Tests of the scene window's logic: the remark file captions, the redraw (selection colours and
// content marks), the three toggle rules, single and double presses on the injected clock, and
// the fixed and effect scenes opening their programs with the trigger reset.
#include "editor/editor_state.h"
#include "editor/program_editor.h"
#include "platform/legacy_text.h"
#include "scenes/scene_selection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tz58;

namespace
{

using A = SceneButtonArray;

// The show, context and clock are declared before `scenes`, which is built from all three. The
// manual clock starts at 1000 ms, and times passed to runUntil are counted from that start.
struct SceneFixture {
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    ManualClock clock{1000};
    SceneSelection scenes{*show, context, clock};
    QList<int> opened;
    QStringList messages;

    // Loads with no remark path, so scene 1 is current and the captions are the defaults seen in
    // the "no file" row.
    SceneFixture() { scenes.windowLoaded(QString()); }

    // Records the program number of every editor opening and every message, across all presses and
    // timer firings.
    void collect(const SceneOutcome &outcome)
    {
        if (outcome.open)
            opened.append(outcome.open->program);
        messages += outcome.messages;
    }
    // Lets the window's single-shot timer run until `ms` after the start, firing it whenever it
    // is due, as the event loop would.
    void runUntil(qint64 ms)
    {
        // The end is absolute: 1000 + ms. The loop jumps the clock to each due firing that falls
        // within the end, then leaves the clock at the end itself.
        const qint64 end = 1000 + ms;
        while (const auto wait = scenes.msUntilTimer()) {
            if (clock.nowMs() + *wait > end)
                break;
            clock.set(clock.nowMs() + *wait);
            collect(scenes.waitTimerFired());
        }
        clock.set(end);
    }
    void press(A array, int index, Qt::MouseButton mouse = Qt::LeftButton)
    {
        collect(scenes.programPressed(SceneButton{array, index}, mouse));
    }
    // A single press that has had its 300 ms.
    void click(A array, int index)
    {
        press(array, index);
        // Passes runUntil a time relative to the start: 400 ms after the press. That is past the
        // more than 300 ms a waiting press needs before it toggles.
        runUntil(clock.nowMs() - 1000 + 400);
    }
};

// "t:array:index:button" with array NS/NO/SS/SO/FS/FO/CS/CO/FULL/MIC and button L/R.
struct PressEvent {
    qint64 at;
    A array;
    int index;
    Qt::MouseButton mouse;
};

PressEvent parseEvent(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    static const QStringList codes{"NS", "NO", "SS", "SO", "FS", "FO", "CS", "CO", "FULL", "MIC"};
    // The position of a code in `codes` is used as the enum value, so the list must follow
    // SceneButtonArray's order from NoBassSwitch (0) to MicShake (9). For example, "100:SO:2:R" is
    // a right press on SlowOverlay 2 at 100 ms.
    return PressEvent{parts[0].toLongLong(), A(codes.indexOf(parts[1])), parts[2].toInt(),
                      parts[3] == QLatin1String("R") ? Qt::RightButton : Qt::LeftButton};
}

// The non-zero cells of scene `scene`, as "array:index=value" (full overlay and mic shake as
// "FULL=picks" and "MIC=n").
QStringList chosenCells(const ShowData &show, int scene)
{
    QStringList cells;
    // Walks the eight category arrays up to ClimaxOverlay. A cell is named by the enum's integer,
    // so "0:3=3" means NoBassSwitch index 3 holding 3.
    for (int a = 0; a <= int(A::ClimaxOverlay); ++a)
        for (int n = 1; n <= sceneButtonCount(A(a)); ++n)
            if (const Long *cell = sceneSlot(show, A(a), scene, n); *cell != 0)
                cells.append(QStringLiteral("%1:%2=%3").arg(a).arg(n).arg(*cell));
    // Only pick slots 1..5 are listed, each as "FULL<slot>=<value>".
    for (int i = 1; i <= 5; ++i)
        if (show.SceneFullOverlay[scene][i] != 0)
            cells.append(QStringLiteral("FULL%1=%2").arg(i).arg(show.SceneFullOverlay[scene][i]));
    if (show.SceneMicShakeProgram[scene] != 0)
        cells.append(QStringLiteral("MIC=%1").arg(show.SceneMicShakeProgram[scene]));
    return cells;
}

} // namespace

class TestSceneSelection : public QObject
{
    Q_OBJECT
private slots:
    void remarkFile_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("captions");
        const QStringList design{"1动感", "2柔和", "3明亮",  "4抒情(标准)", "5",  "6激情", "7演唱会",
                                 "8朦胧", "9清洁", "10浪漫", "11",          "12", "13"};
        QStringList bare;
        for (int i = 1; i <= 13; ++i)
            bare.append(QString::number(i));
        QStringList scene2 = bare;
        scene2[1] = QStringLiteral("2包房");
        QStringList scene7and13 = bare;
        scene7and13[6] = QStringLiteral("7 晚 = 会");
        scene7and13[12] = QStringLiteral("13新");
        const platform::Gb18030Codec gbk;

        // With no file at all, the default captions appear.
        QTest::newRow("no file") << QByteArray() << false << design;
        // A key with two digits sets only scene 2; the other scenes show their bare numbers.
        QTest::newRow("only scene 2") << QByteArray("场景02=包房\r\n") << false << scene2;
        // The same line encoded in GB18030 must give the same captions.
        QTest::newRow("GBK bytes") << QByteArray(gbk.encode(QStringLiteral("场景02=包房\r\n"))) << false
                                   << scene2;
        // A later line for the same scene wins. The value after the first '=' is kept whole,
        // spaces and '=' included. "场景2" without two digits changes nothing.
        QTest::newRow("last line wins, value kept whole")
            << QByteArray("场景07=x\n场景07= 晚 = 会\n场景13=新\n场景2=错\n") << false << scene7and13;
        // A directory at the remark path gives bare numbers, not the defaults.
        QTest::newRow("a folder of that name") << QByteArray() << true << bare;
    }
    void remarkFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QFETCH(QStringList, captions);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("场景备注.txt"));
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("场景备注.txt")));
        // Empty bytes mean that no file is written.
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        SceneFixture t;
        // The fixture was already loaded without a path. Loading again replaces the captions and
        // makes scene 1 current again.
        t.scenes.windowLoaded(path);
        for (int i = 1; i <= 13; ++i)
            QCOMPARE(t.scenes.sceneCaption(i), captions[i - 1]);
        QCOMPARE(int(t.context.CurrentScene), 1);
        QVERIFY(t.scenes.sceneSelected(1));
    }

    void redrawMarks()
    {
        SceneFixture t;
        // A non-zero step count marks a program as having content. 3 is NoBass 3, 47 is
        // SlowOverlay 2, 101 is FullOverlay 1, 112 is MicShake 2, 120 is Special 1 and 126 is
        // Effect 2. Category buttons then show 15-point bold, the others 13 points, and buttons
        // without content 9.
        for (int p : {3, 47, 101, 112, 120, 126})
            t.show->ProgramStepCount[p] = 1;
        t.show->SceneSlowSwitch[4][2] = 27;
        t.show->SceneFullOverlay[4][2] = 9;
        t.show->SceneFullOverlay[4][4] = 8; // only picks 1..3 are painted
        t.show->SceneMicShakeProgram[4] = 6;
        t.scenes.sceneClicked(4);
        QVERIFY(t.scenes.sceneSelected(4));
        QVERIFY(!t.scenes.sceneSelected(1));

        const auto view = [&](A array, int index) { return t.scenes.button(SceneButton{array, index}); };
        QCOMPARE(view(A::NoBassSwitch, 3).pointSize, 15);
        QVERIFY(view(A::NoBassSwitch, 3).bold);
        QCOMPARE(view(A::SlowOverlay, 2).pointSize, 15);
        QCOMPARE(view(A::NoBassSwitch, 4).pointSize, 9);
        QVERIFY(!view(A::NoBassSwitch, 4).bold);
        QCOMPARE(view(A::FullOverlay, 1).pointSize, 13);
        QCOMPARE(view(A::MicShake, 2).pointSize, 13);
        QCOMPARE(view(A::Special, 1).pointSize, 13);
        QCOMPARE(view(A::Effect, 2).pointSize, 13);
        QCOMPARE(view(A::Effect, 1).pointSize, 9);

        // Selection follows scene 4's cells. SlowSwitch 2 holds 27. Full overlay selects the
        // buttons whose numbers are held in picks 1..3, so 9 is selected and 8 is not. MicShake 6
        // is selected.
        QVERIFY(view(A::SlowSwitch, 2).selected);
        QVERIFY(!view(A::SlowSwitch, 3).selected);
        QVERIFY(view(A::FullOverlay, 9).selected);
        QVERIFY(!view(A::FullOverlay, 8).selected);
        QVERIFY(view(A::MicShake, 6).selected);
        QVERIFY(!view(A::Special, 1).selected);

        // Marks change only at the next redraw, colours at once.
        t.show->ProgramStepCount[4] = 2;
        // The click selects the button at once, but the bold mark for the new content waits for
        // Fun_进入场景界面.
        t.click(A::NoBassSwitch, 4);
        QVERIFY(view(A::NoBassSwitch, 4).selected);
        QVERIFY(!view(A::NoBassSwitch, 4).bold);
        t.scenes.Fun_进入场景界面();
        QVERIFY(view(A::NoBassSwitch, 4).bold);
    }

    void switchToggles()
    {
        SceneFixture t;
        t.scenes.sceneClicked(5);
        // Each click writes the button's program number into the current scene (5): NoBass 3
        // writes 3, SlowSwitch 3 writes 28, ClimaxOverlay 5 writes 100. A second click clears the
        // cell, and scene 1 stays empty.
        t.click(A::NoBassSwitch, 3);
        QCOMPARE(t.show->SceneNoBassSwitch[5][3], 3);
        t.click(A::SlowSwitch, 3);
        QCOMPARE(t.show->SceneSlowSwitch[5][3], 28);
        t.click(A::ClimaxOverlay, 5);
        QCOMPARE(t.show->SceneClimaxOverlay[5][5], 100);
        t.click(A::NoBassSwitch, 3);
        QCOMPARE(t.show->SceneNoBassSwitch[5][3], 0);
        QCOMPARE(chosenCells(*t.show, 1), QStringList());
        QVERIFY(t.opened.isEmpty());
    }

    void fullOverlay_data()
    {
        QTest::addColumn<QList<int>>("picks"); // picks 1..5 before
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("messages");
        // Each row gives picks 1..5 before, the full-overlay buttons pressed, the picks after, and
        // the number of refusal messages. Only picks 1..3 are filled or counted: a fourth choice
        // is refused, pick 4 holding 6 does not stop 6 going into pick 1, -1 counts as free, and
        // 15 counts as taken.
        QTest::newRow("first free pick")
            << QList<int>{0, 0, 0, 0, 0} << QList<int>{4} << QList<int>{4, 0, 0, 0, 0} << 0;
        QTest::newRow("a fourth is refused")
            << QList<int>{2, 7, 9, 0, 0} << QList<int>{4} << QList<int>{2, 7, 9, 0, 0} << 1;
        QTest::newRow("unpick, then the freed pick")
            << QList<int>{2, 7, 9, 0, 0} << QList<int>{7, 4} << QList<int>{2, 4, 9, 0, 0} << 0;
        QTest::newRow("duplicate picks both cleared")
            << QList<int>{7, 7, 0, 0, 0} << QList<int>{7} << QList<int>{0, 0, 0, 0, 0} << 0;
        QTest::newRow("picks 4 and 5 are not written")
            << QList<int>{1, 2, 3, 0, 0} << QList<int>{4, 5} << QList<int>{1, 2, 3, 0, 0} << 2;
        QTest::newRow("pick 4 does not count as chosen")
            << QList<int>{0, 0, 0, 6, 0} << QList<int>{6} << QList<int>{6, 0, 0, 6, 0} << 0;
        QTest::newRow("a negative pick is free")
            << QList<int>{-1, 5, 6, 0, 0} << QList<int>{4} << QList<int>{4, 5, 6, 0, 0} << 0;
        QTest::newRow("a pick beyond 10 is taken")
            << QList<int>{15, 0, 0, 0, 0} << QList<int>{4} << QList<int>{15, 4, 0, 0, 0} << 0;
    }
    void fullOverlay()
    {
        QFETCH(QList<int>, picks);
        QFETCH(QList<int>, presses);
        QFETCH(QList<int>, after);
        QFETCH(int, messages);
        SceneFixture t;
        t.scenes.sceneClicked(2);
        for (int i = 1; i <= 5; ++i)
            t.show->SceneFullOverlay[2][i] = picks[i - 1];
        for (int n : presses)
            t.click(A::FullOverlay, n);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(int(t.show->SceneFullOverlay[2][i]), after[i - 1]);
        QCOMPARE(t.messages.size(), messages);
        for (const QString &m : t.messages)
            QCOMPARE(m, QStringLiteral("已经选中了3个程序，请撤销一个程序！"));
        // A full-overlay button shows as selected exactly when its number is among the first three
        // picks.
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(t.scenes.button(SceneButton{A::FullOverlay, n}).selected, after.mid(0, 3).contains(n));
    }

    void micShake()
    {
        SceneFixture t;
        t.scenes.sceneClicked(3);
        // Mic shake keeps one program per scene. The second choice replaces the first, and
        // choosing it again clears it.
        t.click(A::MicShake, 5);
        t.click(A::MicShake, 2);
        QCOMPARE(t.show->SceneMicShakeProgram[3], 2);
        QVERIFY(t.scenes.button(SceneButton{A::MicShake, 2}).selected);
        QVERIFY(!t.scenes.button(SceneButton{A::MicShake, 5}).selected);
        t.click(A::MicShake, 2);
        QCOMPARE(t.show->SceneMicShakeProgram[3], 0);
    }

    void presses_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<int>>("opened");
        QTest::addColumn<QStringList>("cells"); // chosen cells of scene 1 at the end

        // A lone press toggles once its wait ends. A second press on the same index within 300 ms,
        // 300 included, opens the program instead and toggles nothing. At 301 ms the two presses
        // are two toggles and cancel out.
        QTest::newRow("single") << QStringList{"0:NS:3:L"} << QList<int>{} << QStringList{"0:3=3"};
        QTest::newRow("double") << QStringList{"0:NS:3:L", "200:NS:3:L"} << QList<int>{3} << QStringList{};
        QTest::newRow("double at the last moment")
            << QStringList{"0:NS:3:L", "300:NS:3:L"} << QList<int>{3} << QStringList{};
        QTest::newRow("two singles") << QStringList{"0:NS:3:L", "301:NS:3:L"} << QList<int>{}
                                     << QStringList{};
        QTest::newRow("second button drops the first")
            << QStringList{"0:NS:3:L", "100:NS:5:L"} << QList<int>{} << QStringList{"0:5=5"};
        // The same index in another category still counts as a double and opens the later button's
        // program: SlowSwitch 3 is 28.
        QTest::newRow("same index in another category")
            << QStringList{"0:NS:3:L", "100:SS:3:L"} << QList<int>{28} << QStringList{};
        QTest::newRow("overlay and switch share the record")
            << QStringList{"0:CO:2:L", "100:NS:2:L"} << QList<int>{2} << QStringList{};
        // A right press opens at once (FastSwitch 7 is 57). It drops a waiting press of its own
        // family but not one of another family.
        QTest::newRow("right press") << QStringList{"0:FS:7:R"} << QList<int>{57} << QStringList{};
        QTest::newRow("right press drops a waiting press")
            << QStringList{"0:NS:3:L", "100:SO:2:R"} << QList<int>{47} << QStringList{};
        QTest::newRow("other family does not drop it")
            << QStringList{"0:NS:3:L", "100:MIC:1:R"} << QList<int>{111} << QStringList{"0:3=3"};
        // Presses in different families wait apart, and both toggle.
        QTest::newRow("families apart")
            << QStringList{"0:NS:3:L", "100:FULL:3:L"} << QList<int>{} << QStringList{"0:3=3", "FULL1=3"};
        QTest::newRow("A, B, B toggles B once")
            << QStringList{"0:NS:3:L", "100:NS:5:L", "200:NS:5:L"} << QList<int>{} << QStringList{"0:5=5"};
        QTest::newRow("A, B, A opens A")
            << QStringList{"0:NS:3:L", "100:NS:5:L", "200:NS:3:L"} << QList<int>{3} << QStringList{};
        // Every further press on the same index while the record says "double" opens again.
        QTest::newRow("triple press")
            << QStringList{"0:NS:3:L", "100:NS:3:L", "200:NS:3:L"} << QList<int>{3, 3} << QStringList{};
        QTest::newRow("double on mic shake")
            << QStringList{"0:MIC:2:L", "250:MIC:2:L"} << QList<int>{112} << QStringList{};
        QTest::newRow("double on full overlay")
            << QStringList{"0:FULL:10:L", "10:FULL:10:L"} << QList<int>{110} << QStringList{};
    }
    void presses()
    {
        QFETCH(QStringList, events);
        QFETCH(QList<int>, opened);
        QFETCH(QStringList, cells);
        SceneFixture t;
        for (const QString &text : events) {
            const PressEvent e = parseEvent(text);
            t.runUntil(e.at);
            t.press(e.array, e.index, e.mouse);
        }
        // Draining to 5000 ms ends every wait. Afterwards no timer may be armed and each family's
        // record must be back at state 0.
        t.runUntil(5000);
        QCOMPARE(t.opened, opened);
        QCOMPARE(chosenCells(*t.show, 1), cells);
        QVERIFY(!t.scenes.msUntilTimer());
        for (PressFamily f : {PressFamily::Program, PressFamily::FullOverlay, PressFamily::MicShake})
            QCOMPARE(int(t.scenes.tracker().pending(f).State), 0);
    }

    void toggleComesAfterMoreThan300ms()
    {
        SceneFixture t;
        t.press(A::NoBassSwitch, 3);
        // The timer is armed for 301 ms. Firing it at 300 toggles nothing and re-arms it for the 1
        // ms left.
        QCOMPARE(t.scenes.msUntilTimer().value_or(-1), 301);
        t.clock.advance(300);
        t.collect(t.scenes.waitTimerFired());
        QCOMPARE(t.show->SceneNoBassSwitch[1][3], 0);
        QCOMPARE(t.scenes.msUntilTimer().value_or(-1), 1);
        t.clock.advance(1);
        t.collect(t.scenes.waitTimerFired());
        QCOMPARE(t.show->SceneNoBassSwitch[1][3], 3);
        QVERIFY(!t.scenes.msUntilTimer());
    }

    void nestedWaitsEndTogether()
    {
        // The second press's wait runs inside the first's, so neither ends before the second's.
        SceneFixture t;
        // The first press comes at 0 and the full-overlay press at 250. Firing at 310 passes the
        // first press's 301 ms but toggles nothing. The 241 ms left is 250 + 301 - 310, after
        // which both toggles land together.
        t.press(A::NoBassSwitch, 3);
        t.clock.advance(250);
        t.press(A::FullOverlay, 4);
        t.clock.advance(60);
        t.collect(t.scenes.waitTimerFired());
        QCOMPARE(t.show->SceneNoBassSwitch[1][3], 0);
        QCOMPARE(t.scenes.msUntilTimer().value_or(-1), 241);
        t.clock.advance(241);
        t.collect(t.scenes.waitTimerFired());
        QCOMPARE(t.show->SceneNoBassSwitch[1][3], 3);
        QCOMPARE(t.show->SceneFullOverlay[1][1], 4);
    }

    void toggleGoesToTheSceneCurrentAtTheEnd()
    {
        SceneFixture t;
        // The scene changes to 9 during the wait. The toggle writes 29 (SlowSwitch 4) into scene
        // 9, not into scene 1 where the press was made.
        t.press(A::SlowSwitch, 4);
        t.clock.advance(100);
        t.scenes.sceneClicked(9);
        t.runUntil(1000);
        QCOMPARE(t.show->SceneSlowSwitch[9][4], 29);
        QCOMPARE(t.show->SceneSlowSwitch[1][4], 0);
        QVERIFY(t.scenes.button(SceneButton{A::SlowSwitch, 4}).selected);
    }

    void fixedAndEffectScenes_data()
    {
        QTest::addColumn<int>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("program");
        QTest::newRow("全关") << int(A::Special) << 1 << "全关" << 120;
        QTest::newRow("静音") << int(A::Special) << 4 << "静音" << 123;
        QTest::newRow("喝彩") << int(A::Effect) << 1 << "喝彩" << 125;
        QTest::newRow("倒彩") << int(A::Effect) << 2 << "倒彩" << 126;
    }
    void fixedAndEffectScenes()
    {
        QFETCH(int, array);
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(int, program);
        SceneFixture t;
        // Releasing a Special or Effect button yields a request that resets the trigger.
        const auto request = t.scenes.sceneProgramReleased(SceneButton{A(array), index});
        QVERIFY(request);
        QCOMPARE(request->title, title);
        QCOMPARE(request->program, program);
        QVERIFY(request->resetTrigger);
        // Pressing them does nothing; only the release opens.
        t.press(A(array), index, Qt::RightButton);
        QVERIFY(t.opened.isEmpty());

        // Through the editor, a stored trigger goes back to 0.
        EditorState state;
        QTemporaryDir dir;
        ProgramEditor editor(*t.show, t.context, state, dir.filePath(QStringLiteral("set.ini")));
        editor.windowLoaded();
        // The trigger is stored after windowLoaded and before open, so the reset to 0 can be seen
        // in both the show and the view.
        t.show->ProgramTrigger[program] = 2;
        editor.open(*request);
        QCOMPARE(int(t.context.CurrentProgram), program);
        QCOMPARE(int(t.show->ProgramTrigger[program]), 0);
        QCOMPARE(editor.view().triggerIndex, 0);
        QCOMPARE(editor.view().programTitle, title);
    }

    void otherButtonsDoNotOpenOnRelease()
    {
        SceneFixture t;
        // Releasing a category button opens nothing, and neither does Special 5, which is past the
        // four special buttons.
        QVERIFY(!t.scenes.sceneProgramReleased(SceneButton{A::NoBassSwitch, 1}));
        QVERIFY(!t.scenes.sceneProgramReleased(SceneButton{A::Special, 5}));
    }

    void openEditFromTheScenesAndBack()
    {
        SceneFixture t;
        EditorState state;
        QTemporaryDir dir;
        ProgramEditor editor(*t.show, t.context, state, dir.filePath(QStringLiteral("set.ini")));
        editor.windowLoaded();
        t.scenes.sceneClicked(6);
        // A right press on FastOverlay 3 opens program 73 (71 + 2) at once. Pressing again returns
        // the same request directly for the editor.
        t.press(A::FastOverlay, 3, Qt::RightButton);
        QCOMPARE(t.opened, QList<int>{73});
        const auto request = t.scenes.programPressed(SceneButton{A::FastOverlay, 3}, Qt::RightButton).open;
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("快拍程序 叠加 3"));
        QVERIFY(!request->resetTrigger);
        editor.open(*request);
        QCOMPARE(int(state.EditorMode), int(EditorModeEditing));
        QCOMPARE(int(t.context.CurrentProgram), 73);
        // Sets a duration before adding a step, so that program 73 gains content. The bold mark
        // appears only after the scene window redraws.
        state.LastDuration = 25;
        QVERIFY(editor.stepList().addStep().isEmpty());
        QVERIFY(!t.scenes.button(SceneButton{A::FastOverlay, 3}).bold);
        // "返回": the scene window is docked again and redraws for the scene current.
        t.scenes.Fun_进入场景界面();
        QVERIFY(t.scenes.button(SceneButton{A::FastOverlay, 3}).bold);
        QCOMPARE(t.scenes.button(SceneButton{A::FastOverlay, 3}).pointSize, 15);
        QVERIFY(t.scenes.sceneSelected(6));
        // Right presses toggle nothing, so scene 6 keeps no chosen cells.
        QCOMPARE(chosenCells(*t.show, 6), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSceneSelection)
#include "tst_scene_selection.moc"
