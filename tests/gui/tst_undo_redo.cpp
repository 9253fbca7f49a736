// Tests of undo and redo through the windows of the desktop tool: each kind of user action is
// one step, undoing it gives back the show's image byte for byte and the window shows the
// restored state (the live frame too), redoing it gives the action's image again; typed keys
// join; the 编辑 menu and the caption follow the history; a load starts a new history.
#include "../support/window_input.h"
#include "app/user_action_watch.h"
#include "editor/widgets/fader_track_widget.h"
#include "editor/widgets/program_editor_window.h"
#include "scenes/widgets/global_settings_window.h"
#include "show/show_file.h"
#include "show/show_history.h"
#include "tool_fixture.h"
#include "ui/choice_box_widget.h"
#include "ui/message_box_dialog.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace tz58;
using namespace tz58::test;

namespace
{

constexpr int Program = 7;

struct Rig {
    Rig()
    {
        window = &tool.startUnlocked();
        tool.scheduler.stop(); // the live frame runs when a test asks for it
        window->activateWindow();
    }
    bool ready() const { return QTest::qWaitForWindowActive(window); }

    ShowHistory &history() const { return tool.desktop.history(); }
    QByteArray image() const { return tool.image.Fun_BuildImage(*tool.show).image; }
    ProgramEditorWindow &editor() const { return window->programEditorWindow(); }
    template <typename T> T *find(const QString &name) const { return control<T>(*window, name); }

    // Ends the set-up: what the test wrote into the show is no action of the user.
    void settle() const
    {
        QTest::qWait(0);
        history().restart();
    }
    void openProgram(int count)
    {
        tool.show->FixtureStartAddress[1] = 1;
        tool.show->FixtureChannelCount[1] = 4;
        tool.show->ProgramStepCount[Program] = Integer(count);
        for (int s = 1; s <= count; ++s) {
            tool.show->StepDuration[Program][s] = Integer(10 + s);
            tool.show->ChannelValue(Program, 1, s, 1) = std::int16_t(s);
            tool.show->ChannelValue(Program, 1, s, 2) = std::int16_t(100 + s);
        }
        window->Fun_进入程序编辑({QStringLiteral("快拍程序 7"), Program, false});
        clickThroughWindow(find<QPushButton>(QStringLiteral("Command灯具_1")));
    }

    // Input through the main window, as a user gives it.
    void drag(QWidget *w, QPoint from, QPoint to) const
    {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow(w, from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window->windowHandle(), inWindow(w, from + (to - from) * step / 4));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, inWindow(w, to));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
    }
    // Each key is an action of its own, as when a user types.
    void type(const QString &text) const
    {
        for (const QChar c : text) {
            QTest::keyClick(window->windowHandle(), c.toLatin1());
            QTRY_VERIFY(!tool.desktop.actionWatch().actionEnding());
        }
    }

    // What the live frame sends for DMX channel `channel` on its next cycle.
    int live(int channel) const
    {
        tool.preview.Fun_PreviewCycle();
        return int(tool.preview.frame().level(channel));
    }

    mutable ToolFixture tool;
    MainWindow *window = nullptr;
};

using Step = std::function<void(Rig &)>;
using Shown = std::function<QString(Rig &)>;

// Track positions in pixels for twips from the top of the track.
QPoint trackPoint(int twips)
{
    return {13, twips / TwipsPerPixel};
}

QString colourOf(const QWidget *w)
{
    return w->palette().color(QPalette::Button).name();
}

} // namespace

class TestUndoRedo : public QObject
{
    Q_OBJECT
private slots:
    void eachActionUndoesToTheImageBeforeIt_data()
    {
        QTest::addColumn<Step>("setUp");
        QTest::addColumn<Step>("act");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<bool>("shiftRedo"); // redo with Ctrl+Shift+Z, otherwise Ctrl+Y

        const Shown fader = [](Rig &rig) {
            return rig.find<QLineEdit>(QStringLiteral("Text数值_1"))->text() +
                   QStringLiteral(" live %1").arg(rig.live(1));
        };
        QTest::newRow("fader drag") << Step([](Rig &rig) { rig.openProgram(2); }) << Step([](Rig &rig) {
            rig.drag(rig.find<QWidget>(QStringLiteral("Picture推杆_1")), trackPoint(2400), trackPoint(300));
        }) << fader << false;

        QTest::newRow("typed level") << Step([](Rig &rig) { rig.openProgram(2); }) << Step([](Rig &rig) {
            clickThroughWindow(rig.find<QLineEdit>(QStringLiteral("Text数值_2")));
            // Backspace is no key of a value box; typing replaces the selection.
            rig.key(Qt::Key_End);
            rig.key(Qt::Key_Home, Qt::ShiftModifier);
            rig.type(QStringLiteral("200"));
        }) << Shown([](Rig &rig) {
            return rig.find<QLineEdit>(QStringLiteral("Text数值_2"))->text() +
                   QStringLiteral(" live %1").arg(rig.live(2));
        }) << true;

        const Shown stepList = [](Rig &rig) {
            return rig.find<QLabel>(QStringLiteral("Label总步数"))->text() + QLatin1Char('/') +
                   rig.find<ChoiceBoxWidget>(QStringLiteral("Combo当前步"))->currentText() +
                   QLatin1Char('/') + rig.find<QLineEdit>(QStringLiteral("Text时长"))->text() +
                   QLatin1Char('/') + rig.find<QLineEdit>(QStringLiteral("Text数值_1"))->text();
        };
        QTest::newRow("paste of 30 steps") << Step([](Rig &rig) {
            rig.openProgram(30);
            rig.find<ChoiceBoxWidget>(QStringLiteral("Combo复制步数"))->setCurrentIndex(30);
            clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command复制步")));
            rig.tool.show->ChannelValue(Program, 1, 30, 1) = 77;
            rig.editor().editor().steps().stepPicked(30);
            rig.editor().applyView();
        }) << Step([](Rig &rig) {
            clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command粘贴步")));
        }) << stepList << false;

        QTest::newRow("step insert") << Step([](Rig &rig) {
            rig.openProgram(3);
            clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command下一步")));
        }) << Step([](Rig &rig) {
            clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command加一步")));
        }) << stepList << true;

        QTest::newRow("patch change") << Step([](Rig &rig) {
            rig.openProgram(1);
            clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command灯具_5")));
            for (const char16_t *field : {u"Combo起始地址", u"Combo通道数"}) {
                clickThroughWindow(rig.find<QWidget>(QString::fromUtf16(field)));
                rig.key(Qt::Key_End);
                rig.key(Qt::Key_Backspace);
                rig.type(QStringLiteral("6"));
            }
        }) << Step([](Rig &rig) {
            clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command设定地址")));
        }) << Shown([](Rig &rig) { return colourOf(rig.find<QPushButton>(QStringLiteral("Command灯具_5"))); })
                                      << false;

        const auto sceneButton = [](Rig &rig) {
            return rig.window->sceneWindow().programButton({SceneButtonArray::FastSwitch, 3});
        };
        QTest::newRow("scene toggle")
            << Step([](Rig &rig) { rig.tool.action(QStringLiteral("CD场景编辑"))->trigger(); })
            << Step([sceneButton](Rig &rig) { clickThroughWindow(sceneButton(rig)); })
            << Shown([sceneButton](Rig &rig) { return colourOf(sceneButton(rig)); }) << true;

        QTest::newRow("global setting") << Step([](Rig &rig) {
            rig.tool.action(QStringLiteral("CD全局设置"))->trigger();
            rig.window->globalSettingsWindow().comboBox(QStringLiteral("Combo开机场景"))->setFocus();
        }) << Step([](Rig &rig) { rig.key(Qt::Key_Down); })
                                        << Shown([](Rig &rig) {
                                               return rig.window->globalSettingsWindow()
                                                   .comboBox(QStringLiteral("Combo开机场景"))
                                                   ->currentText();
                                           })
                                        << false;
    }
    void eachActionUndoesToTheImageBeforeIt()
    {
        QFETCH(Step, setUp);
        QFETCH(Step, act);
        QFETCH(Shown, shown);
        QFETCH(bool, shiftRedo);
        Rig rig;
        QVERIFY(rig.ready());
        setUp(rig);
        rig.settle();
        const QByteArray before = rig.image();
        const QString shownBefore = shown(rig);

        act(rig);
        // One step once the action has ended (a scene toggle waits for its double-press time).
        QTRY_COMPARE_WITH_TIMEOUT(rig.history().steps(), 1, 10000);
        const QByteArray after = rig.image();
        const QString shownAfter = shown(rig);
        QVERIFY(after != before);
        QVERIFY(shownAfter != shownBefore);
        QCOMPARE(rig.history().steps(), 1);

        for (int round = 0; round < 2; ++round) {
            rig.key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(rig.image(), before);
            QCOMPARE(shown(rig), shownBefore);
            if (shiftRedo)
                rig.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                rig.key(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(rig.image(), after);
            QCOMPARE(shown(rig), shownAfter);
        }
    }

    void editMenuAndCaptionFollowTheHistory()
    {
        Rig rig;
        QVERIFY(rig.ready());
        // 编辑 comes after the menus the tool always had.
        const QList<QAction *> bar = rig.window->menuBar()->actions();
        QVERIFY(bar.indexOf(rig.tool.action(QStringLiteral("CD编辑"))) >
                bar.indexOf(rig.tool.action(QStringLiteral("程序操作"))));
        QAction *undo = rig.tool.action(QStringLiteral("CD撤销"));
        QAction *redo = rig.tool.action(QStringLiteral("CD重做"));
        QCOMPARE(undo->text(), QStringLiteral(" 撤销 "));
        QCOMPARE(redo->text(), QStringLiteral(" 重做 "));
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        const QString prefix = QStringLiteral("[未连接]TZ-58S A10");
        QCOMPARE(rig.window->windowTitle(), prefix);

        ChoiceBoxWidget *scene = rig.window->globalSettingsWindow().comboBox(QStringLiteral("Combo开机场景"));
        scene->setFocus();
        rig.key(Qt::Key_Down);
        QTRY_VERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QCOMPARE(rig.window->windowTitle(), prefix + QStringLiteral(" *"));

        undo->trigger();
        QCOMPARE(rig.tool.show->PowerOnScene, 0);
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        QCOMPARE(rig.window->windowTitle(), prefix);
        redo->trigger();
        QCOMPARE(rig.tool.show->PowerOnScene, 1);

        // A save names the file and clears the mark; the next edit sets it again.
        rig.tool.dialogs.savePath = rig.tool.dir.filePath(QStringLiteral("room12.TZ58"));
        rig.tool.action(QStringLiteral("CD保存到电脑"))->trigger();
        QCOMPARE(rig.window->windowTitle(), prefix + QStringLiteral(" — room12.TZ58"));
        rig.key(Qt::Key_Down);
        QTRY_COMPARE(rig.window->windowTitle(), prefix + QStringLiteral(" — room12.TZ58 *"));
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.window->windowTitle(), prefix + QStringLiteral(" — room12.TZ58"));
    }

    // However 删除所有步 is answered in its box, by the mouse or a key, the deletion is one action
    // of its own: it marks the show, and the next action's undo leaves it done.
    void deleteAllAnsweredAnyWayIsOneAction_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Y key") << "Y";
        QTest::newRow("Space key") << "Space";
        QTest::newRow("mouse") << "mouse";
    }
    void deleteAllAnsweredAnyWayIsOneAction()
    {
        QFETCH(QString, answer);
        Rig rig;
        QVERIFY(rig.ready());
        rig.openProgram(3);
        rig.settle();
        // The question in the tool's own message box, answered as the user does it.
        MessageBoxDialog boxes;
        boxes.setOwner(rig.window);
        rig.tool.messages.onQuestion = [&](const QString &text) {
            QTimer::singleShot(0, rig.window, [&] {
                QWidget *box = QApplication::activeModalWidget();
                QVERIFY(box);
                QVERIFY(QTest::qWaitForWindowExposed(box));
                if (answer == QLatin1String("Y")) {
                    QTest::keyClick(box->windowHandle(), Qt::Key_Y);
                } else if (answer == QLatin1String("Space")) {
                    QTest::keyClick(box->windowHandle(), Qt::Key_Space);
                } else {
                    auto *yes = qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes);
                    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                      yes->mapTo(box, yes->rect().center()));
                }
            });
            rig.tool.messages.answers = {boxes.askYesNoCancel(text) == MessageAnswer::Yes};
        };
        const QByteArray before = rig.image();
        clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command总步数归零")));
        QCOMPARE(rig.tool.show->ProgramStepCount[Program], Integer(0));
        QTRY_COMPARE_WITH_TIMEOUT(rig.history().steps(), 1, 10000);
        QTRY_VERIFY(rig.window->windowTitle().endsWith(QStringLiteral(" *")));
        const QByteArray deleted = rig.image();
        // The box has gone; the window is in front again, as a window manager puts it back.
        rig.window->activateWindow();
        QVERIFY(rig.ready());

        // The next action is one of its own.
        clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command加一步")));
        QTRY_COMPARE_WITH_TIMEOUT(rig.history().steps(), 2, 10000);
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.image(), deleted);
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.image(), before);
    }

    // Ctrl+Z in a patch field holding typing that "设置" has not stored undoes that typing
    // first; only then does it undo the show.
    void undoInAFieldWithUnappliedTypingUndoesTheTypingFirst()
    {
        Rig rig;
        QVERIFY(rig.ready());
        rig.openProgram(1);
        rig.settle();
        // An earlier edit of the show: a level typed.
        clickThroughWindow(rig.find<QLineEdit>(QStringLiteral("Text数值_2")));
        rig.type(QStringLiteral("200"));
        QTRY_COMPARE(rig.history().steps(), 1);
        const QByteArray typedLevel = rig.image();

        auto *remark = rig.find<QLineEdit>(QStringLiteral("Text灯具备注"));
        clickThroughWindow(remark);
        rig.type(QStringLiteral("abc"));
        QCOMPARE(remark->text(), QStringLiteral("abc"));
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(remark->text(), QString());
        QCOMPARE(rig.image(), typedLevel);
        QCOMPARE(rig.history().steps(), 1);
        // Nothing unapplied is left in the box: the next Ctrl+Z undoes the level.
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.tool.show->ChannelValue(Program, 1, 1, 2), std::int16_t(101));

        // Typing stored with "设置" is an edit of the show like any other.
        clickThroughWindow(remark);
        rig.type(QStringLiteral("xy"));
        clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command设定地址")));
        QTRY_COMPARE(rig.tool.show->FixtureRemark[1], QStringLiteral("xy"));
        clickThroughWindow(remark);
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.tool.show->FixtureRemark[1], QString());
        QCOMPARE(remark->text(), QString());
    }

    // A level typed into a program without steps lands nowhere a show keeps: nothing is marked,
    // and no step is made.
    void typingIntoAProgramWithoutStepsChangesNothing()
    {
        Rig rig;
        QVERIFY(rig.ready());
        rig.openProgram(0);
        rig.settle();
        QVERIFY(!rig.tool.desktop.document().isModified());
        auto *box = rig.find<QLineEdit>(QStringLiteral("Text数值_1"));
        QVERIFY(box->isVisible());
        clickThroughWindow(box);
        rig.type(QStringLiteral("200"));
        QCOMPARE(box->text(), QStringLiteral("200"));
        // Asking ends the action under way first.
        QVERIFY(!rig.tool.desktop.document().isModified());
        QCOMPARE(rig.history().steps(), 0);
        QVERIFY(!rig.window->windowTitle().endsWith(QStringLiteral(" *")));
    }

    void aLoadStartsANewHistory()
    {
        Rig rig;
        QVERIFY(rig.ready());
        auto other = std::make_unique<ShowData>();
        other->PowerOnScene = 6;
        rig.tool.dialogs.openPath = rig.tool.dir.filePath(QStringLiteral("other.TZ58"));
        QVERIFY(!Fun_SaveShowFile(rig.tool.dialogs.openPath, *other, rig.tool.image).failed());

        rig.window->globalSettingsWindow().comboBox(QStringLiteral("Combo开机场景"))->setFocus();
        rig.key(Qt::Key_Down);
        QTRY_VERIFY(rig.history().canUndo());
        rig.tool.messages.saveAnswers = {SaveAnswer::Discard};
        rig.tool.action(QStringLiteral("CD读取电脑文件"))->trigger();
        QCOMPARE(rig.tool.show->PowerOnScene, 6);
        QVERIFY(!rig.history().canUndo());
        QVERIFY(!rig.tool.action(QStringLiteral("CD撤销"))->isEnabled());
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("[未连接]TZ-58S A10 — other.TZ58"));
        rig.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.tool.show->PowerOnScene, 6);
    }
};

QTEST_MAIN(TestUndoRedo)
#include "tst_undo_redo.moc"
