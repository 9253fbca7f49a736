// Tests of the scene window on its own, with a manual clock: names, captions and the remark file,
// frame colours, the press timing (single press toggles after the wait, double and right
// presses open the editor), the three toggle rules with the refusal of a fourth full-overlay
// pick, the fixed and effect scenes opening on release, content marks that change only on a
// redraw, and the guard that keeps the rest of an opening click from the editor.
#include "../support/service_fakes.h"
#include "../support/window_input.h"
#include "scenes/widgets/scene_caption_button.h"
#include "scenes/widgets/scene_window.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace tz58;
using namespace tz58::test;

// Registers the family enum with the meta-type system, so the data-driven tests can hold it in a
// QTest column and read it back with QFETCH.
Q_DECLARE_METATYPE(tz58::SceneButtonArray)

namespace
{

// Counts the mouse events that reach it, standing in for the editor under the mouse.
class MouseCounter final : public QWidget
{
public:
    // Counts presses, including double-click events, so the guard test can tell whether any part
    // of a click reached the window lying under the mouse.
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    // A double-click event counts as a press, so a second click that is let through still shows up
    // in the count.
    void mouseDoubleClickEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// Builds one scene window over fresh show data, a manual clock, a remark file in a private
// temporary directory and recording messages, and captures every open-program request in `opened`
// instead of opening an editor.
struct Rig {
    explicit Rig(const QString &remarkText = QString())
    {
        // A null argument writes no remark file at all, while an empty string would still create
        // an empty one; the file is written before the window is built because the captions are
        // checked straight after construction.
        if (!remarkText.isNull()) {
            QFile file(remarkPath());
            if (file.open(QIODevice::WriteOnly))
                file.write(remarkText.toUtf8());
        }
        window = std::make_unique<SceneWindow>(*show, context, clock, remarkPath(), messages);
        // Each request is stored, so the tests can check its title, program number and reset flag.
        window->setOpenProgramAction(
            [this](const OpenProgramRequest &request) { opened.push_back(request); });
        window->show();
        // Mouse events are sent to the native window handle, which needs the window exposed; a
        // failure here only warns, and the later checks then fail on their own.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the scene window was not exposed");
    }
    // The path lies in the Rig's own temporary directory, so each test starts without a remark
    // file unless its constructor wrote one.
    QString remarkPath() const { return dir.filePath(QStringLiteral("场景备注.txt")); }
    // Buttons are addressed by family and a number counted from 1.
    QPushButton *button(SceneButtonArray array, int n) const { return window->programButton({array, n}); }
    QWindow *handle() const { return window->windowHandle(); }
    // A press and its release on a program button.
    void press(SceneButtonArray array, int n, Qt::MouseButton mouse = Qt::LeftButton)
    {
        const QPoint place = inWindow(button(array, n));
        // Both events go through the window handle at the button's place, so they pass through the
        // window's own event handling as a real click would.
        QTest::mousePress(handle(), mouse, {}, place);
        QTest::mouseRelease(handle(), mouse, {}, place);
    }
    // Lets the wait of every press end.
    void waitOver()
    {
        // One millisecond past WaitMs, because a wait of exactly WaitMs is not yet over, as
        // singlePressTogglesWhenTheWaitEnds checks.
        clock.advance(ScenePressTracker::WaitMs + 1);
        // Calls the timer handler directly, so the wait is judged against the manual clock without
        // any real time passing.
        window->waitTimerFired();
    }
    // How many programs the scene has chosen, over every family.
    int chosenInScene(int scene) const
    {
        int chosen = 0;
        // Families numbered up to ClimaxOverlay keep one slot per button, read through sceneSlot;
        // full-overlay picks and the mic-shake program are counted separately below.
        for (int a = 0; a <= int(SceneButtonArray::ClimaxOverlay); ++a)
            for (int n = 1; n <= sceneButtonCount(SceneButtonArray(a)); ++n)
                chosen += *sceneSlot(*show, SceneButtonArray(a), scene, n) != 0;
        // Checks full-overlay pick slots 1 to 5 of the scene, counting each non-zero one.
        for (int pick = 1; pick <= 5; ++pick)
            chosen += show->SceneFullOverlay[scene][pick] != 0;
        // The mic-shake program is a single value per scene and adds at most one.
        return chosen + (show->SceneMicShakeProgram[scene] != 0);
    }
    bool green(QPushButton *b) const
    {
        // A chosen button is painted with the selection colour, so comparing the palette's button
        // colour tells whether it is chosen.
        return b->palette().color(QPalette::Button) == SceneWindow::selectionColour();
    }

    // The window is declared last, so it is destroyed first and never outlives the show, clock,
    // context and messages it was built with.
    QTemporaryDir dir;
    ManualClock clock{1000};
    // A fresh show, whose slots the tests expect to read 0 until a toggle writes them.
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    EditingContext context;
    RecordingMessages messages;
    std::vector<OpenProgramRequest> opened;
    std::unique_ptr<SceneWindow> window;
};

} // namespace

class TestSceneWindow : public QObject
{
    Q_OBJECT
private slots:
    void controlsAsDesigned()
    {
        Rig rig;
        QCOMPARE(rig.window->objectName(), QStringLiteral("Form场景选择"));
        // Scenes 5, 11, 12 and 13 have no default name and show only their number.
        const QStringList sceneCaptions{"1动感", "2柔和", "3明亮",  "4抒情(标准)", "5",  "6激情", "7演唱会",
                                        "8朦胧", "9清洁", "10浪漫", "11",          "12", "13"};
        for (int s = 1; s <= SceneCount; ++s) {
            auto *b = rig.window->findChild<QPushButton *>(QStringLiteral("Command场景_%1").arg(s));
            QVERIFY(b);
            QCOMPARE(b->text(), sceneCaptions[s - 1]);
            QCOMPARE(b->size(), QSize(57, 33)); // 855 × 495 twips
            QCOMPARE(rig.green(b), s == 1);     // the load makes scene 1 current
        }
        QCOMPARE(rig.context.CurrentScene, 1);
        QCOMPARE(rig.window->sceneButton(2)->x() - rig.window->sceneButton(1)->x(), 64); // 960 twips apart

        // Program families are captioned with their program title; the remaining families are
        // captioned with their button number.
        for (int a = 0; a < SceneButtonArrayCount; ++a) {
            const auto array = SceneButtonArray(a);
            for (int n = 1; n <= sceneButtonCount(array); ++n) {
                const QString name = QStringLiteral("%1_%2").arg(sceneButtonArrayName(array)).arg(n);
                auto *b = rig.window->findChild<QPushButton *>(name);
                QVERIFY2(b, qPrintable(name));
                QCOMPARE(b->text(),
                         isSceneProgramArray(array) ? sceneProgramTitle(array, n) : QString::number(n));
                // Before any redraw with step counts, every program button uses the plain 9-point,
                // non-bold font.
                QCOMPARE(b->font().pointSize(), 9);
                QVERIFY(!b->font().bold());
            }
        }
        QCOMPARE(rig.window->findChild<QLabel *>(QStringLiteral("Label提示"))->text(),
                 QStringLiteral("双击或者右键编辑程序"));
        const std::pair<const char16_t *, QColor> frames[] = {
            {u"Frame无低音", QColor(255, 192, 192)},   {u"Frame慢拍", QColor(255, 128, 128)},
            {u"Frame快拍", QColor(255, 0, 0)},         {u"Frame高潮", QColor(192, 0, 0)},
            {u"Frame全部叠加", QColor(192, 192, 255)}, {u"Frame摇麦场景", QColor(192, 192, 255)}};
        for (const auto &[name, colour] : frames) {
            auto *frame = rig.window->findChild<QWidget *>(QString::fromUtf16(name));
            QVERIFY(frame);
            QCOMPARE(frame->palette().color(QPalette::Window), colour);
        }
        QCOMPARE(rig.window->findChild<QGroupBox *>(QStringLiteral("Frame无低音"))->title(),
                 QStringLiteral("无低音(程序)"));
        QCOMPARE(rig.window->findChild<QGroupBox *>(QStringLiteral("Frame无低音"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(0, 0, 255));
        // The window fits the main window's client area.
        QVERIFY2(rig.window->width() <= 952 && rig.window->height() <= 703,
                 qPrintable(QStringLiteral("%1 x %2").arg(rig.window->width()).arg(rig.window->height())));
    }

    void remarkFileCaptions()
    {
        // Remark lines are keyed by a two-digit scene number and end in CRLF.
        Rig rig(QStringLiteral("场景02=包房\r\n场景07=生日\r\n"));
        // Once a remark file exists, a scene without an entry shows only its number, not its
        // default name; scene 2 shows "2包房" instead of its default caption.
        QCOMPARE(rig.window->sceneButton(1)->text(), QStringLiteral("1"));
        QCOMPARE(rig.window->sceneButton(2)->text(), QStringLiteral("2包房"));
        QCOMPARE(rig.window->sceneButton(7)->text(), QStringLiteral("7生日"));
        QCOMPARE(rig.window->sceneButton(13)->text(), QStringLiteral("13"));
    }

    void longCaptionsKeepTheirNumber_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("remark");
        // The three rows stress different ways of breaking a long caption: unspaced Chinese, one
        // long Latin word, and several Latin words.
        QTest::newRow("Chinese") << 3 << QStringLiteral("非常非常长的场景备注文字");
        QTest::newRow("Latin word") << 11 << QStringLiteral("Karaokenightparty");
        QTest::newRow("Latin words") << 12 << QStringLiteral("Late night karaoke party room");
    }
    void longCaptionsKeepTheirNumber()
    {
        QFETCH(int, scene);
        QFETCH(QString, remark);
        Rig rig(
            QStringLiteral("场景%1=%2\r\n场景10=浪漫\r\n").arg(scene, 2, 10, QLatin1Char('0')).arg(remark));
        const QString caption = QString::number(scene) + remark;
        auto *button = qobject_cast<SceneCaptionButton *>(rig.window->sceneButton(scene));
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), caption);
        // The shown lines are checked against the button itself: the first keeps the scene number,
        // the last ends in an ellipsis, each line is narrower than the button, and together they
        // fit its height.
        const QStringList lines = button->shownLines();
        QVERIFY2(lines.first().startsWith(QString::number(scene)), qPrintable(lines.join('/')));
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.join('/')));
        const QFontMetrics metrics(button->font());
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) < button->width(), qPrintable(line));
        QVERIFY(lines.size() * metrics.lineSpacing() <= button->height());

        // A caption that fits is shown whole.
        auto *fits = qobject_cast<SceneCaptionButton *>(rig.window->sceneButton(10));
        // Joined with an empty separator, so a fitting caption may still be split over lines, as
        // long as nothing is dropped or elided.
        QCOMPARE(fits->shownLines().join(QString()), QStringLiteral("10浪漫"));
        QCOMPARE(fits->toolTip(), QStringLiteral("10浪漫"));
    }

    void singlePressTogglesWhenTheWaitEnds_data()
    {
        QTest::addColumn<SceneButtonArray>("array");
        QTest::addColumn<int>("n");
        // The value the slot receives, which differs from the button number: slow switch 3 stores
        // 28.
        QTest::addColumn<int>("stored");
        QTest::newRow("no-bass switch 3") << SceneButtonArray::NoBassSwitch << 3 << 3;
        QTest::newRow("slow switch 3") << SceneButtonArray::SlowSwitch << 3 << 28;
        QTest::newRow("climax overlay 5") << SceneButtonArray::ClimaxOverlay << 5 << 100;
    }
    void singlePressTogglesWhenTheWaitEnds()
    {
        QFETCH(SceneButtonArray, array);
        QFETCH(int, n);
        QFETCH(int, stored);
        Rig rig;
        // Makes scene 5 current, so the toggle is expected in scene 5's row and scene 1 loses its
        // green.
        clickThroughWindow(rig.window->sceneButton(5));
        QCOMPARE(rig.context.CurrentScene, 5);
        QVERIFY(rig.green(rig.window->sceneButton(5)) && !rig.green(rig.window->sceneButton(1)));

        rig.press(array, n);
        // A single press does not toggle at once; it only starts the wait.
        QVERIFY(rig.window->pressTimer().isActive());
        rig.clock.advance(ScenePressTracker::WaitMs);
        rig.window->waitTimerFired(); // not over yet: exactly 300 ms
        QCOMPARE(*sceneSlot(*rig.show, array, 5, n), 0);
        QVERIFY(rig.window->pressTimer().isActive());
        rig.clock.advance(1);
        rig.window->waitTimerFired();
        QCOMPARE(*sceneSlot(*rig.show, array, 5, n), stored);
        QVERIFY(rig.green(rig.button(array, n)));
        QVERIFY(!rig.window->pressTimer().isActive());
        // A single press never sends an open request.
        QVERIFY(rig.opened.empty());

        // The same press after the wait toggles the slot back to 0 and clears the green.
        rig.press(array, n);
        rig.waitOver();
        QCOMPARE(*sceneSlot(*rig.show, array, 5, n), 0);
        QVERIFY(!rig.green(rig.button(array, n)));
    }

    void theRealTimerEndsTheWait()
    {
        Rig rig;
        SteadyClock steady;
        // A second window over the rig's show, driven by a real clock, so only the real press
        // timer can end its wait.
        SceneWindow window(*rig.show, rig.context, steady, rig.remarkPath(), rig.messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPushButton *b = window.programButton({SceneButtonArray::FastSwitch, 2});
        clickThroughWindow(b);
        // Scene 1 is current after the load, and straight after the click nothing has been stored
        // yet.
        QCOMPARE(rig.show->SceneFastSwitch[1][2], 0);
        // Polls for up to 30 seconds until the real timer has fired and fast switch 2 has stored
        // 52.
        QTRY_COMPARE_WITH_TIMEOUT(rig.show->SceneFastSwitch[1][2], 52, 30000);
    }

    void rightAndDoublePressesOpenTheEditor_data()
    {
        QTest::addColumn<SceneButtonArray>("array");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("program");
        QTest::newRow("no-bass switch 3") << SceneButtonArray::NoBassSwitch << 3 << "无低音程序 3" << 3;
        QTest::newRow("climax overlay 5") << SceneButtonArray::ClimaxOverlay << 5 << "高潮程序 叠加 5" << 100;
        QTest::newRow("full overlay 4") << SceneButtonArray::FullOverlay << 4 << "全叠加 4" << 104;
        QTest::newRow("mic shake 2") << SceneButtonArray::MicShake << 2 << "摇麦 2" << 112;
    }
    void rightAndDoublePressesOpenTheEditor()
    {
        QFETCH(SceneButtonArray, array);
        QFETCH(int, n);
        QFETCH(QString, title);
        QFETCH(int, program);
        Rig rig;
        // A right press opens the editor with resetTrigger false, unlike the fixed and effect
        // scenes, and starts no wait.
        rig.press(array, n, Qt::RightButton);
        QCOMPARE(rig.opened.size(), std::size_t(1));
        QCOMPARE(rig.opened[0].title, title);
        QCOMPARE(rig.opened[0].program, program);
        QVERIFY(!rig.opened[0].resetTrigger);
        QVERIFY(!rig.window->pressTimer().isActive());

        // Two presses within 300 ms: the second opens the editor, and the wait toggles nothing.
        rig.clock.advance(1000);
        rig.press(array, n);
        // 120 ms is inside the 300 ms wait, so the second press counts as a double press.
        rig.clock.advance(120);
        rig.press(array, n);
        QCOMPARE(rig.opened.size(), std::size_t(2));
        QCOMPARE(rig.opened[1].program, program);
        rig.waitOver();
        // Nothing was toggled in any family of scene 1, because the double press cancelled the
        // pending single press.
        QCOMPARE(rig.chosenInScene(1), 0);
        QVERIFY(!rig.green(rig.button(array, n)));
    }

    void aDoubleClickOpensTheEditor_data()
    {
        QTest::addColumn<SceneButtonArray>("array");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("program");
        QTest::newRow("no-bass switch 3") << SceneButtonArray::NoBassSwitch << 3 << 3;
        QTest::newRow("fast overlay 1") << SceneButtonArray::FastOverlay << 1 << 71;
        QTest::newRow("full overlay 10") << SceneButtonArray::FullOverlay << 10 << 110;
        QTest::newRow("mic shake 6") << SceneButtonArray::MicShake << 6 << 116;
    }
    void aDoubleClickOpensTheEditor()
    {
        // A double click as the window system reports it: the second press reaches the button as
        // a double-click event.
        QFETCH(SceneButtonArray, array);
        QFETCH(int, n);
        QFETCH(int, program);
        Rig rig;
        // Sends the full double-click sequence through the window handle.
        QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, inWindow(rig.button(array, n)));
        QCOMPARE(rig.opened.size(), std::size_t(1));
        QCOMPARE(rig.opened[0].program, program);
        rig.waitOver();
        QCOMPARE(rig.chosenInScene(1), 0);
        QVERIFY(!rig.green(rig.button(array, n)));
        // The whole double click yields exactly one request, even after the wait has ended.
        QCOMPARE(rig.opened.size(), std::size_t(1));
    }

    void categoriesShareTheirPendingPress()
    {
        // Equal indices in two category arrays count as a double press: the second one opens.
        Rig rig;
        rig.press(SceneButtonArray::NoBassSwitch, 3);
        rig.clock.advance(50);
        // Same index in another family within the wait: the second press opens its own program,
        // slow 3 as 28, and neither slot toggles.
        rig.press(SceneButtonArray::SlowSwitch, 3);
        QCOMPARE(rig.opened.size(), std::size_t(1));
        QCOMPARE(rig.opened[0].title, QStringLiteral("慢拍程序 3"));
        QCOMPARE(rig.opened[0].program, 28);
        rig.waitOver();
        QCOMPARE(rig.show->SceneNoBassSwitch[1][3], 0);
        QCOMPARE(rig.show->SceneSlowSwitch[1][3], 0);

        // A press on another index within the wait toggles that one and drops the first.
        rig.clock.advance(1000);
        rig.press(SceneButtonArray::NoBassSwitch, 3);
        rig.clock.advance(50);
        // A different index replaces the pending press, so only no-bass 4 toggles and stores 4.
        rig.press(SceneButtonArray::NoBassSwitch, 4);
        rig.waitOver();
        QCOMPARE(rig.show->SceneNoBassSwitch[1][3], 0);
        QCOMPARE(rig.show->SceneNoBassSwitch[1][4], 4);
    }

    void theToggleGoesToTheSceneCurrentWhenTheWaitEnds()
    {
        Rig rig;
        rig.press(SceneButtonArray::FastOverlay, 2);
        // The press was made in scene 1, but scene 9 is current when the wait ends, so fast
        // overlay 2 stores 72 in scene 9 only.
        clickThroughWindow(rig.window->sceneButton(9));
        rig.waitOver();
        QCOMPARE(rig.show->SceneFastOverlay[1][2], 0);
        QCOMPARE(rig.show->SceneFastOverlay[9][2], 72);
        QVERIFY(rig.green(rig.button(SceneButtonArray::FastOverlay, 2)));
    }

    void fullOverlayHoldsThreePicks()
    {
        Rig rig;
        // Full-overlay picks hold button numbers, not program numbers; pressing button 4 later
        // stores 4 here.
        auto &picks = rig.show->SceneFullOverlay[1];
        picks[1] = 2;
        picks[2] = 7;
        picks[3] = 9;
        // Redraws the window from the show, so the preset picks turn green.
        rig.window->Fun_进入场景界面();
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(rig.green(rig.button(SceneButtonArray::FullOverlay, n)), n == 2 || n == 7 || n == 9);

        rig.press(SceneButtonArray::FullOverlay, 4);
        // The refusal is shown only when the wait ends, not on the press.
        QVERIFY(rig.messages.shown.isEmpty());
        rig.waitOver();
        QCOMPARE(rig.messages.shown, QStringList{QStringLiteral("已经选中了3个程序，请撤销一个程序！")});
        QCOMPARE(picks[1], 2);
        QCOMPARE(picks[2], 7);
        QCOMPARE(picks[3], 9);
        QVERIFY(!rig.green(rig.button(SceneButtonArray::FullOverlay, 4)));

        // Unpicking 7 empties slot 2; the next pick of 4 is then accepted and lands in that freed
        // slot.
        rig.press(SceneButtonArray::FullOverlay, 7);
        rig.waitOver();
        QCOMPARE(picks[2], 0);
        rig.press(SceneButtonArray::FullOverlay, 4);
        rig.waitOver();
        QCOMPARE(picks[2], 4);
        QVERIFY(rig.green(rig.button(SceneButtonArray::FullOverlay, 4)));
        QVERIFY(!rig.green(rig.button(SceneButtonArray::FullOverlay, 7)));
        // The accepted pick shows no message, so the refusal is still the only one.
        QCOMPARE(rig.messages.shown.size(), 1);
    }

    void micShakeHoldsOne()
    {
        Rig rig;
        rig.show->SceneMicShakeProgram[1] = 5;
        rig.window->Fun_进入场景界面();
        rig.press(SceneButtonArray::MicShake, 2);
        rig.waitOver();
        // The new pick replaces 5 with the button number 2, since only one mic-shake program is
        // kept.
        QCOMPARE(rig.show->SceneMicShakeProgram[1], 2);
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(rig.green(rig.button(SceneButtonArray::MicShake, n)), n == 2);
        rig.press(SceneButtonArray::MicShake, 2);
        rig.waitOver();
        QCOMPARE(rig.show->SceneMicShakeProgram[1], 0);
        QVERIFY(!rig.green(rig.button(SceneButtonArray::MicShake, 2)));
    }

    void fixedAndEffectScenesOpenOnRelease_data()
    {
        QTest::addColumn<SceneButtonArray>("array");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("mouse");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("program");
        // Fixed and effect buttons open their program on release, with either mouse button.
        QTest::newRow("全关") << SceneButtonArray::Special << 1 << int(Qt::LeftButton) << "全关" << 120;
        QTest::newRow("静音 right") << SceneButtonArray::Special << 4 << int(Qt::RightButton) << "静音"
                                    << 123;
        QTest::newRow("倒彩") << SceneButtonArray::Effect << 2 << int(Qt::LeftButton) << "倒彩" << 126;
    }
    void fixedAndEffectScenesOpenOnRelease()
    {
        QFETCH(SceneButtonArray, array);
        QFETCH(int, n);
        QFETCH(int, mouse);
        QFETCH(QString, title);
        QFETCH(int, program);
        Rig rig;
        const QPoint place = inWindow(rig.button(array, n));
        QTest::mousePress(rig.handle(), Qt::MouseButton(mouse), {}, place);
        // Nothing opens on the press itself.
        QVERIFY(rig.opened.empty());
        QTest::mouseRelease(rig.handle(), Qt::MouseButton(mouse), {}, place);
        QCOMPARE(rig.opened.size(), std::size_t(1));
        QCOMPARE(rig.opened[0].title, title);
        QCOMPARE(rig.opened[0].program, program);
        // These requests carry resetTrigger, unlike the program buttons.
        QVERIFY(rig.opened[0].resetTrigger);
        QVERIFY(!rig.window->pressTimer().isActive());
    }

    void contentMarksChangeOnRedrawOnly()
    {
        Rig rig;
        // Step counts are indexed by program number: no-bass 3 is 3, full overlay 4 is 104, and
        // the first fixed scene is 120.
        rig.show->ProgramStepCount[3] = 1;   // no-bass switch 3
        rig.show->ProgramStepCount[104] = 2; // full overlay 4
        rig.show->ProgramStepCount[120] = 5; // 全关
        rig.press(SceneButtonArray::NoBassSwitch, 3);
        rig.waitOver();
        QPushButton *program = rig.button(SceneButtonArray::NoBassSwitch, 3);
        QVERIFY(rig.green(program));
        // The toggle changes colours only; fonts keep their old look until a redraw.
        QVERIFY(!program->font().bold()); // a toggle repaints colours only

        rig.window->Fun_进入场景界面();
        QVERIFY(program->font().bold());
        // After the redraw the switch button with steps is 15-point bold, while full overlay 4 and
        // the first fixed scene are 13-point; Special 2, with no steps, stays 9-point plain.
        QCOMPARE(program->font().pointSize(), 15);
        QCOMPARE(rig.button(SceneButtonArray::FullOverlay, 4)->font().pointSize(), 13);
        QVERIFY(rig.button(SceneButtonArray::FullOverlay, 4)->font().bold());
        QCOMPARE(rig.button(SceneButtonArray::Special, 1)->font().pointSize(), 13);
        QCOMPARE(rig.button(SceneButtonArray::Special, 2)->font().pointSize(), 9);
        QVERIFY(!rig.button(SceneButtonArray::Special, 2)->font().bold());

        rig.show->ProgramStepCount[3] = 0;
        // Choosing another scene is also a redraw, so the cleared step count brings back the plain
        // 9-point font.
        clickThroughWindow(rig.window->sceneButton(4));
        QVERIFY(!program->font().bold());
        QCOMPARE(program->font().pointSize(), 9);
        QVERIFY(!rig.green(program)); // scene 4 has not chosen it
    }

    void theRestOfAnOpeningClickStaysAway()
    {
        Rig rig;
        MouseCounter editor;
        // The counter covers the scene window, standing where an opened editor would catch the
        // rest of the click.
        editor.resize(rig.window->size());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QWindow *editorWindow = editor.windowHandle();
        QPushButton *b = rig.button(SceneButtonArray::SlowSwitch, 6);
        // Where the button's centre is, on the window that now lies there.
        const QPoint there = editor.mapFromGlobal(b->mapToGlobal(b->rect().center()));
        // A point 40 pixels away in both directions, far enough to count as a new click.
        const QPoint elsewhere = there + QPoint(40, 40);

        // A right press opens; its release, and a double click at the same place right after,
        // reach nothing.
        QTest::mousePress(rig.handle(), Qt::RightButton, {}, inWindow(b));
        // A right press opens at once, before its release, so the release would otherwise reach
        // the editor.
        QCOMPARE(rig.opened.size(), std::size_t(1));
        QTest::mouseRelease(editorWindow, Qt::RightButton, {}, there);
        rig.clock.advance(100);
        // Same place, 100 ms later on the rig's clock: still part of the opening click and
        // swallowed.
        QTest::mouseDClick(editorWindow, Qt::LeftButton, {}, there);
        QCOMPARE(editor.presses, 0);
        QCOMPARE(editor.releases, 0);
        // A click elsewhere is the user's next click and goes through.
        QTest::mouseClick(editorWindow, Qt::LeftButton, {}, elsewhere);
        QCOMPARE(editor.presses, 1);
        QCOMPARE(editor.releases, 1);
        // The click elsewhere reached the editor and disarmed the guard.
        QVERIFY(!rig.window->clickGuard().armed());

        // A fixed scene opens on release; the second click of a double click stays away too,
        // until the double-click time is over.
        QPushButton *fixedButton = rig.button(SceneButtonArray::Special, 3);
        const QPoint fixed = editor.mapFromGlobal(fixedButton->mapToGlobal(fixedButton->rect().center()));
        clickThroughWindow(fixedButton);
        // The fixed scene opened on release, so only a following click at the same place is held
        // back.
        QCOMPARE(rig.opened.size(), std::size_t(2));
        QTest::mouseClick(editorWindow, Qt::LeftButton, {}, fixed);
        QCOMPARE(editor.presses, 1);
        QCOMPARE(editor.releases, 1);
        // The guard measures the double-click time on the rig's clock, so advancing it past the
        // interval lets the next click through.
        rig.clock.advance(QApplication::doubleClickInterval() + 1);
        QTest::mouseClick(editorWindow, Qt::LeftButton, {}, fixed);
        QCOMPARE(editor.presses, 2);
        QCOMPARE(editor.releases, 2);
        QVERIFY(!rig.window->clickGuard().armed());
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestSceneWindow)
#include "tst_scene_window.moc"
