// Tests of the whole tool from the scene window on: the scene-edit entry docks the scene window,
// a right press and a double press open the program in the editor, "返回" comes back with the
// program's button in bold, a single press toggles once the wait is over, the fixed scenes drop
// their external trigger, and the editor's "运行" plays the program in the run window until
// "停止" brings the editor back.
#include "../support/window_input.h"
#include "app/dock_area_widget.h"
#include "editor/widgets/program_editor_window.h"
#include "preview/widgets/run_window.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

using namespace tz58;
using namespace tz58::test;

namespace
{

struct Rig {
    Rig()
    {
        window = &tool.startUnlocked();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the main window was not exposed");
        tool.scheduler.stop(); // the preview cycles run when a test says so
        tool.action(QStringLiteral("CD场景编辑"))->trigger();
    }
    // Where the centre of `w` lies in the main window, for events sent through the window as
    // real input arrives; the docked window is scrolled to show it first, as a user would.
    QPoint at(QWidget *w) const
    {
        window->dockArea().ensureWidgetVisible(w);
        return inWindow(w);
    }
    QWindow *handle() const { return window->windowHandle(); }
    void click(QWidget *w) const { QTest::mouseClick(handle(), Qt::LeftButton, {}, at(w)); }
    QString docked() const
    {
        return window->dockedWindow() ? window->dockedWindow()->objectName() : QString();
    }
    SceneWindow &scenes() const { return window->sceneWindow(); }
    ProgramEditorWindow &editor() const { return window->programEditorWindow(); }
    QPushButton *programButton(SceneButtonArray array, int n) const
    {
        return scenes().programButton({array, n});
    }
    template <typename T> T *editorControl(const QString &name) const
    {
        T *control = editor().findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }
    void clickEditorButton(const QString &name) const { click(editorControl<QPushButton>(name)); }
    // A press and release on a scene button, then the click is over for the click guard too.
    void rightClick(SceneButtonArray array, int n) const
    {
        const QPoint place = at(programButton(array, n));
        QTest::mousePress(handle(), Qt::RightButton, {}, place);
        QTest::mouseRelease(handle(), Qt::RightButton, {}, place);
    }

    ToolFixture tool;
    MainWindow *window = nullptr;
};

} // namespace

class TestSceneEditorFlow : public QObject
{
    Q_OBJECT
private slots:
    void openEditAndReturn()
    {
        Rig rig;
        QCOMPARE(rig.docked(), QStringLiteral("Form场景选择"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeOther);
        QCOMPARE(rig.tool.editing.CurrentScene, 1);

        rig.click(rig.scenes().sceneButton(4));
        rig.rightClick(SceneButtonArray::FastSwitch, 7);
        QCOMPARE(rig.docked(), QStringLiteral("Form程序调试"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);
        QCOMPARE(rig.tool.editing.CurrentProgram, 57);
        QCOMPARE(rig.editorControl<QLabel>(QStringLiteral("Label程序"))->text(),
                 QStringLiteral("快拍程序 7"));
        QCOMPARE(rig.tool.show->SceneFastSwitch[4][7], 0); // a right press chooses nothing

        rig.clickEditorButton(QStringLiteral("Command加一步"));
        rig.clickEditorButton(QStringLiteral("Command加一步"));
        QCOMPARE(rig.tool.show->ProgramStepCount[57], 2);

        rig.clickEditorButton(QStringLiteral("Command返回"));
        QCOMPARE(rig.docked(), QStringLiteral("Form场景选择"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeOther);
        QCOMPARE(rig.tool.editing.CurrentScene, 4); // the scene is kept across the visit
        QPushButton *button = rig.programButton(SceneButtonArray::FastSwitch, 7);
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pointSize(), 15);
        QVERIFY(!rig.programButton(SceneButtonArray::FastSwitch, 8)->font().bold());
        QVERIFY(rig.scenes().sceneButton(4)->palette().color(QPalette::Button) ==
                SceneWindow::selectionColour());
    }

    void singleAndDoublePresses()
    {
        Rig rig;
        // One left click: the slot is chosen once the 300 ms are over (the real timer runs it).
        QPushButton *button = rig.programButton(SceneButtonArray::SlowOverlay, 2);
        rig.click(button);
        QCOMPARE(rig.tool.show->SceneSlowOverlay[1][2], 0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.tool.show->SceneSlowOverlay[1][2], 47, 30000);
        QCOMPARE(button->palette().color(QPalette::Button), SceneWindow::selectionColour());

        // A double click: the editor opens and the choice stays as it was.
        QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, rig.at(button));
        QCOMPARE(rig.docked(), QStringLiteral("Form程序调试"));
        QCOMPARE(rig.tool.editing.CurrentProgram, 47);
        QCOMPARE(rig.editorControl<QLabel>(QStringLiteral("Label程序"))->text(),
                 QStringLiteral("慢拍程序 叠加 2"));
        // Once both waits are over, the choice is still as it was.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.scenes().pressTimer().isActive(), 30000);
        QCOMPARE(rig.tool.show->SceneSlowOverlay[1][2], 47);
    }

    void fixedScenesDropTheirTrigger()
    {
        Rig rig;
        rig.tool.show->ProgramTrigger[123] = 2;
        rig.click(rig.programButton(SceneButtonArray::Special, 4));
        QCOMPARE(rig.docked(), QStringLiteral("Form程序调试"));
        QCOMPARE(rig.tool.editing.CurrentProgram, 123);
        QCOMPARE(rig.tool.show->ProgramTrigger[123], 0);
        QCOMPARE(rig.editorControl<QComboBox>(QStringLiteral("Combo外部触发"))->currentIndex(), 0);
        QCOMPARE(rig.editorControl<QLabel>(QStringLiteral("Label程序"))->text(), QStringLiteral("静音"));
    }

    void runDisplayPlaysUntilStopped()
    {
        Rig rig;
        ShowData &show = *rig.tool.show;
        show.FixtureStartAddress[2] = 7;
        show.FixtureChannelCount[2] = 3;
        rig.rightClick(SceneButtonArray::NoBassSwitch, 1);

        // Without steps the run refuses and the editor stays.
        rig.clickEditorButton(QStringLiteral("Command运行"));
        QCOMPARE(rig.tool.messages.shown, QStringList{QStringLiteral("当前总步数为0，无法演示！")});
        QCOMPARE(rig.docked(), QStringLiteral("Form程序调试"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);

        rig.clickEditorButton(QStringLiteral("Command加一步"));
        rig.clickEditorButton(QStringLiteral("Command加一步"));
        show.StepDuration[1][1] = 4;
        show.StepDuration[1][2] = 3;
        show.ChannelValue(1, 2, 1, 1) = 200;
        show.ChannelValue(1, 2, 2, 1) = 100;
        show.ChannelFade(1, 2, 1, 1) = 1;
        rig.clickEditorButton(QStringLiteral("Command运行"));
        QCOMPARE(rig.docked(), QStringLiteral("Form演示DMX512"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeRunning);

        RunWindow &run = rig.window->runWindow();
        auto *step = run.findChild<QLineEdit *>(QStringLiteral("Text第几步"));
        auto *time = run.findChild<QLineEdit *>(QStringLiteral("Text时间"));
        auto *levels = run.findChild<QPlainTextEdit *>(QStringLiteral("Text数值"));
        const char *expected[][3] = {{"1/2", "2/4", "地址   7 --- 150    0    0  "},
                                     {"1/2", "3/4", "地址   7 --- 125    0    0  "},
                                     {"2/2", "1/3", "地址   7 --- 100    0    0  "},
                                     {"2/2", "2/3", "地址   7 --- 100    0    0  "},
                                     {"1/2", "1/4", "地址   7 --- 175    0    0  "}};
        for (const auto &row : expected) {
            rig.tool.preview.Fun_PreviewCycle();
            QCOMPARE(step->text(), QString::fromUtf8(row[0]));
            QCOMPARE(time->text(), QString::fromUtf8(row[1]));
            QCOMPARE(levels->toPlainText(), QString::fromUtf8(row[2]));
        }

        rig.click(run.findChild<QPushButton *>(QStringLiteral("Command直接跳下一步")));
        QCOMPARE(step->text(), QStringLiteral("2/2"));
        QCOMPARE(time->text(), QStringLiteral("2/3"));

        rig.click(run.findChild<QPushButton *>(QStringLiteral("Command停止")));
        QCOMPARE(rig.docked(), QStringLiteral("Form程序调试"));
        QCOMPARE(rig.tool.editor.EditorMode, EditorModeEditing);
        rig.tool.preview.Fun_PreviewCycle();
        QCOMPARE(step->text(), QStringLiteral("2/2")); // the run window is left as it was
    }
};

QTEST_MAIN(TestSceneEditorFlow)
#include "tst_scene_editor_flow.moc"
