// GUI tests of the program editor window Form程序调试, driven offscreen with mouse and key
// events on the controls found by their names, and checked against the show tables: opening a
// program, patching and selecting fixtures, the fader tracks, value boxes, fade ticks and links,
// the step buttons and navigation, the duration box, the program file, the XY pad and the
// colour palette.
#include "../support/editor_fixture.h"
#include "../support/window_input.h"
#include "editor/widgets/fader_track_widget.h"
#include "editor/widgets/program_editor_window.h"
#include "editor/widgets/xy_pad_widget.h"
#include "editor_window_rig.h"
#include "show/device_image.h"
#include "show/program_file.h"
#include "tool_fixture.h"
#include "ui/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace tz58;
using namespace tz58::test;
using testing::buildProgram;
using testing::patchFixture;

Q_DECLARE_METATYPE(tz58::SaveAnswer)

namespace
{

constexpr int Program = 7;

// The window as the scene window leaves it after docking: shown, active, with a program open.
struct Rig : test::EditorWindowRig {
    void open(const QString &title = QStringLiteral("快拍程序 7"), int program = Program)
    {
        state.EditorMode = EditorModeOther; // docking leaves it there
        window->openProgram({title, program, false});
    }

    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QLineEdit *valueBox(int i) const { return find<QLineEdit>(QStringLiteral("Text数值_%1").arg(i)); }
    QLineEdit *remarkBox(int i) const { return find<QLineEdit>(QStringLiteral("Text通道备注_%1").arg(i)); }
    FaderTrackWidget *track(int i) const
    {
        return find<FaderTrackWidget>(QStringLiteral("Picture推杆_%1").arg(i));
    }
    QPushButton *fixture(int f) const { return button(QStringLiteral("Command灯具_%1").arg(f)); }

    std::int16_t level(int f, int c, int step = -1) const
    {
        return show->ChannelValue(Program, f, step < 0 ? context.CurrentStep : step, c);
    }
    std::int16_t fade(int f, int c) const { return show->ChannelFade(Program, f, context.CurrentStep, c); }

    // Patches fixture f in the show and selects it with a click on its button.
    void patchAndSelect(int f, int address, int channels, const QString &remark = {})
    {
        patchFixture(*show, f, address, channels, remark);
        click(fixture(f));
    }
    static void click(QWidget *w, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(w, b, {}, w->rect().center());
    }
    // Input as the platform delivers it: to the window, which hands a click or a wheel turn to the
    // control under the pointer and a key to the control with the focus.
    void keyInWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    void typeInWindow(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(window->windowHandle(), c.toLatin1());
    }
    void wheelInWindow(const QWidget *w, int delta) const
    {
        const QPointF at = inWindow(w);
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->windowHandle(), &wheel);
    }
    // Selects the whole text of the focused box with the keys a user would press.
    void selectAllInWindow() const
    {
        keyInWindow(Qt::Key_End);
        keyInWindow(Qt::Key_Home, Qt::ShiftModifier);
    }

    // Empties a box with Delete (a key that types no character) and types `text`.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

// Track positions in pixels for twips from the top of the track.
QPoint trackPoint(int twips)
{
    return {13, twips / TwipsPerPixel};
}

} // namespace

class TestProgramEditorWindow : public QObject
{
    Q_OBJECT

private slots:
    void everyCaptionIsShown_data();
    void everyCaptionIsShown();
    void controlArraysAreComplete();
    void openingShowsTheProgramOnItsFirstStep();
    void micShakeFrameFollowsTheTitle();
    void patchingThroughTheFieldsStoresThePatch();
    void setRefusesAnImpossiblePatch();
    void fixtureClicksSelectAndLink();
    void draggingAFaderStoresTheLevel();
    void pressBesideTheKnobAndRightClickPaste();
    void valueBoxKeysAndClipboard();
    void aValueBoxShowsWhatItStores();
    void fadeTicksAndLinksFollowEdits();
    void stepButtonsAddDeleteAndSwitch();
    void insertAndDeleteMoveWholeSteps_data();
    void insertAndDeleteMoveWholeSteps();
    void wheelOnAnEmptyBoxChangesNothing_data();
    void wheelOnAnEmptyBoxChangesNothing();
    void tabGoesAlongTheRowOfValueBoxes();
    void remarkBoxesHoldWhatTheShowKeeps();
    void deleteAllAsksFirst();
    void durationBoxKeysAndWheel();
    void commaAndPeriodStepThroughTheProgram();
    void runModeTriggerAndBassFields();
    void programFileSaveAndLoad();
    void programFileReadAsksAboutAChangedProgram_data();
    void programFileReadAsksAboutAChangedProgram();
    void xyPadWritesTheTwoChannels();
    void swatchWritesRedGreenBlue();
    void returnAndRunCallTheRootsActions();
    void dockedInTheMainWindow();
};

void TestProgramEditorWindow::everyCaptionIsShown_data()
{
    QTest::addColumn<QString>("caption");
    const char16_t *const captions[] = {
        u"<",
        u">",
        u"返回",
        u"运行",
        u"加一步",
        u"复制并加一步",
        u"删除一步",
        u"删除所有步",
        u"复制步",
        u"粘贴步",
        u"保存程序文件",
        u"读取程序文件",
        u"设\n置",
        u"所有灯变0",
        u"当前通道变 0",
        u"变255",
        u"复制通道",
        u"粘贴通道",
        u"步长",
        u"返回第",
        u"步",
        u"次",
        u"低音模式",
        u"模式",
        u"外部触发",
        u"灯\n\n具\n\n选\n\n择",
        u"右键选择联动灯具",
        u"起始地址",
        u"通道数",
        u"备注",
        u"数值",
        u"渐变",
        u"备\n注",
        u"显示地址通道",
        u"联动时完全同步",
        u"摇麦效果停留",
        u"摇麦效果叠加",
    };
    for (const char16_t *caption : captions)
        QTest::newRow(QString::fromUtf16(caption).simplified().toUtf8()) << QString::fromUtf16(caption);
}

// The buttons, labels and boxes carry the captions as the user reads them, whatever the controls
// are called inside.
void TestProgramEditorWindow::everyCaptionIsShown()
{
    QFETCH(QString, caption);
    Rig rig;
    QStringList texts;
    for (const QAbstractButton *button : rig.window->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QLabel *label : rig.window->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY2(texts.contains(caption), qPrintable(caption));
}

void TestProgramEditorWindow::controlArraysAreComplete()
{
    Rig rig;
    QCOMPARE(rig.window->objectName(), QStringLiteral("Form程序调试"));
    for (int f = 1; f <= FixtureCount; ++f)
        QVERIFY(rig.fixture(f));
    for (int i = 1; i <= ChannelsPerFixture; ++i) {
        QVERIFY(rig.track(i) && rig.valueBox(i) && rig.remarkBox(i));
        QVERIFY(rig.find<QCheckBox>(QStringLiteral("Check渐变_%1").arg(i)));
        QCOMPARE(rig.track(i)->size(), QSize(27, 200)); // 405 × 3000 twips
    }
    for (int n = 0; n < ColourPalette::SwatchCount; ++n)
        QVERIFY(rig.find<QLabel>(QStringLiteral("Label1取色板_%1").arg(n)));
}

void TestProgramEditorWindow::openingShowsTheProgramOnItsFirstStep()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 3);
    rig.show->ProgramRunMode[Program] = 1;
    rig.open();

    QCOMPARE(rig.state.EditorMode, EditorModeEditing);
    QCOMPARE(rig.context.CurrentProgram, Integer(Program));
    QCOMPARE(rig.context.CurrentStep, Integer(1));
    QCOMPARE(rig.find<QLabel>(QStringLiteral("Label程序"))->text(), QStringLiteral("快拍程序 7"));
    QCOMPARE(rig.find<QLabel>(QStringLiteral("Label总步数"))->text(), QStringLiteral("共3步"));
    auto *steps = rig.find<QComboBox>(QStringLiteral("Combo当前步"));
    QCOMPARE(steps->count(), 3);
    QCOMPARE(steps->currentText(), QStringLiteral("1"));
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo模式"))->currentText(), QStringLiteral("单次运行"));
    QCOMPARE(rig.find<QLineEdit>(QStringLiteral("Text时长"))->text(),
             QString::number(testing::durationMark(1)));
    QCOMPARE(rig.find<QScrollBar>(QStringLiteral("HScrol时长"))->value(), testing::durationMark(1));
    // No fixture is selected and no fader column shows until a fixture is clicked.
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        QVERIFY(!rig.track(i)->isVisible());

    // An empty program: step 0, an empty list showing 0, and the duration 1.0 s stored as 10.
    rig.open(QStringLiteral("慢拍程序 9"), 9);
    QCOMPARE(rig.context.CurrentStep, Integer(0));
    QCOMPARE(steps->count(), 0);
    QCOMPARE(steps->currentText(), QStringLiteral("0"));
    QCOMPARE(rig.find<QLabel>(QStringLiteral("Label时长显示"))->text(), QStringLiteral("1.0秒"));
    QCOMPARE(rig.show->StepDuration[9][0], Integer(10));
}

void TestProgramEditorWindow::micShakeFrameFollowsTheTitle()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.context.CurrentScene = 4;
    rig.show->SceneMicShakeStay[4] = 1;
    auto *frame = rig.find<QFrame>(QStringLiteral("Frame摇麦效果"));
    auto *stay = rig.find<QCheckBox>(QStringLiteral("Check摇麦持续"));
    auto *overlay = rig.find<QCheckBox>(QStringLiteral("Check摇麦叠加"));
    rig.open(QStringLiteral("摇麦程序 1"), 111);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->pos(), QPoint(224, 8)); // 3360, 120 twips
    QVERIFY(stay->isChecked());
    QVERIFY(!overlay->isChecked());
    Rig::click(overlay);
    QCOMPARE(rig.show->SceneMicShakeOverlay[4], Integer(1));

    rig.open(QStringLiteral("快拍程序 7"));
    QVERIFY(!frame->isVisible());
}

void TestProgramEditorWindow::patchingThroughTheFieldsStoresThePatch()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.open();
    auto *start = rig.find<QComboBox>(QStringLiteral("Combo起始地址"));
    auto *count = rig.find<QComboBox>(QStringLiteral("Combo通道数"));
    auto *remark = rig.find<QLineEdit>(QStringLiteral("Text灯具备注"));
    QVERIFY(!start->isEnabled());

    Rig::click(rig.fixture(5));
    QCOMPARE(rig.context.CurrentFixture, Integer(5));
    QVERIFY(start->isEnabled());
    QCOMPARE(start->currentText(), QStringLiteral("0"));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_End);
    QTest::keyClick(start, Qt::Key_Backspace);
    // The hexadecimal filter: "x" and "-" never get in, the hex digit "a" does.
    QTest::keyClicks(start, QStringLiteral("1x2-"));
    QCOMPARE(start->currentText(), QStringLiteral("12"));
    count->setFocus();
    QTest::keyClick(count, Qt::Key_End);
    QTest::keyClick(count, Qt::Key_Backspace);
    QTest::keyClicks(count, QStringLiteral("6"));
    remark->setFocus();
    QTest::keyClicks(remark, QStringLiteral("PAR-5"));
    Rig::click(rig.button(QStringLiteral("Command设定地址")));

    QCOMPARE(rig.show->FixtureStartAddress[5], Integer(12));
    QCOMPARE(rig.show->FixtureChannelCount[5], Integer(6));
    QCOMPARE(rig.show->FixtureRemark[5], QStringLiteral("PAR-5"));
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.fixture(5)->text(), QStringLiteral("PAR-5"));
    QCOMPARE(rig.fixture(5)->palette().color(QPalette::Button), QColor(255, 255, 192));

    // The caption style tick switches every caption to address and channels.
    Rig::click(rig.find<QCheckBox>(QStringLiteral("Check显示地址通道")));
    QCOMPARE(rig.fixture(5)->text(), QStringLiteral("A12 - T6"));
}

void TestProgramEditorWindow::setRefusesAnImpossiblePatch()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.open();
    patchFixture(*rig.show, 3, 40, 4, QStringLiteral("keep"));
    Rig::click(rig.fixture(3));
    auto *start = rig.find<QComboBox>(QStringLiteral("Combo起始地址"));
    auto *count = rig.find<QComboBox>(QStringLiteral("Combo通道数"));
    start->setEditText(QStringLiteral("513"));
    Rig::click(rig.button(QStringLiteral("Command设定地址")));
    QCOMPARE(rig.messages.shown, QStringList{QStringLiteral("输入错误！！！")});
    QCOMPARE(start->currentText(), QStringLiteral("0"));
    QCOMPARE(count->currentText(), QStringLiteral("0"));
    QCOMPARE(rig.show->FixtureStartAddress[3], Integer(40));
    QCOMPARE(rig.show->FixtureChannelCount[3], Integer(4));
}

void TestProgramEditorWindow::fixtureClicksSelectAndLink()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 2);
    rig.open();
    patchFixture(*rig.show, 2, 10, 6);
    patchFixture(*rig.show, 4, 20, 6);
    patchFixture(*rig.show, 8, 30, 3);
    rig.patchAndSelect(1, 1, 6);
    QCOMPARE(rig.fixture(1)->palette().color(QPalette::Button), QColor(0, 255, 0));
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        QCOMPARE(rig.track(i)->isVisible(), i <= 6);
    QCOMPARE(rig.valueBox(1)->text(), QString::number(testing::levelMark(1)));

    // Right presses link fixtures with the same channel count only.
    QTest::mousePress(rig.fixture(2), Qt::RightButton);
    QTest::mousePress(rig.fixture(8), Qt::RightButton);
    QTest::mousePress(rig.fixture(1), Qt::RightButton);
    QCOMPARE(rig.fixture(2)->palette().color(QPalette::Button), QColor(255, 255, 0));
    QCOMPARE(rig.fixture(8)->palette().color(QPalette::Button), QColor(255, 255, 192));
    QCOMPARE(rig.fixture(1)->palette().color(QPalette::Button), QColor(0, 255, 0));
    QVERIFY(rig.window->editor().fixtureMarks().isLinked(2));
    QTest::mousePress(rig.fixture(2), Qt::RightButton);
    QVERIFY(!rig.window->editor().fixtureMarks().isLinked(2));

    // Another patched fixture takes the selection and drops the links.
    QTest::mousePress(rig.fixture(4), Qt::RightButton);
    Rig::click(rig.fixture(8));
    QCOMPARE(rig.context.CurrentFixture, Integer(8));
    QVERIFY(!rig.window->editor().fixtureMarks().isLinked(4));
    QVERIFY(rig.track(3)->isVisible());
    QVERIFY(!rig.track(4)->isVisible());
}

void TestProgramEditorWindow::draggingAFaderStoresTheLevel()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    rig.patchAndSelect(3, 1, 4);
    FaderTrackWidget *track = rig.track(2);
    QCOMPARE(rig.window->editor().knobs().knobTop(2), 2700.0f); // level 0 at the bottom

    // Grab the knob and drag it above the track: the top, 255.
    QTest::mousePress(track, Qt::LeftButton, {}, trackPoint(2850));
    QTest::mouseMove(track, trackPoint(1500));
    QCOMPARE(rig.level(3, 2), std::int16_t(127));
    QCOMPARE(rig.valueBox(2)->text(), QStringLiteral("127"));
    QTest::mouseMove(track, QPoint(13, -20));
    QCOMPARE(rig.level(3, 2), std::int16_t(255));
    QCOMPARE(rig.window->editor().knobs().knobTop(2), 0.0f);
    // Below the last 150 twips: the bottom, 0.
    QTest::mouseMove(track, trackPoint(2910));
    QCOMPARE(rig.level(3, 2), std::int16_t(0));
    QTest::mouseMove(track, trackPoint(1500));
    QTest::mouseRelease(track, Qt::LeftButton, {}, trackPoint(1500));
    QCOMPARE(rig.level(3, 2), std::int16_t(127));
    // The release hands the focus and the wheel to the fader's value box.
    QCOMPARE(QApplication::focusWidget(), rig.valueBox(2));
    QCOMPARE(rig.state.WheelTarget, Long(2));
    // A move with no drag under way changes nothing.
    QTest::mouseMove(track, trackPoint(300));
    QCOMPARE(rig.level(3, 2), std::int16_t(127));
}

void TestProgramEditorWindow::pressBesideTheKnobAndRightClickPaste()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    rig.patchAndSelect(2, 1, 3);
    // Beside the knob at 1500 twips: the knob centres on the pointer.
    QTest::mousePress(rig.track(1), Qt::LeftButton, {}, trackPoint(1500));
    QTest::mouseRelease(rig.track(1), Qt::LeftButton, {}, trackPoint(1500));
    QCOMPARE(rig.level(2, 1), std::int16_t(127));
    // Within the top 150 twips: the top.
    QTest::mousePress(rig.track(3), Qt::LeftButton, {}, trackPoint(90));
    QTest::mouseRelease(rig.track(3), Qt::LeftButton, {}, trackPoint(90));
    QCOMPARE(rig.level(2, 3), std::int16_t(255));

    // c in a box holding 77, then a right press on another track pastes 77 there.
    Rig::retype(rig.valueBox(1), QStringLiteral("77"));
    QTest::keyClick(rig.valueBox(1), Qt::Key_C);
    QTest::mousePress(rig.track(2), Qt::RightButton, {}, trackPoint(1500));
    QTest::mouseRelease(rig.track(2), Qt::RightButton, {}, trackPoint(1500));
    QCOMPARE(rig.level(2, 2), std::int16_t(77));
    QCOMPARE(rig.valueBox(2)->text(), QStringLiteral("77"));
}

void TestProgramEditorWindow::valueBoxKeysAndClipboard()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    rig.patchAndSelect(5, 1, 4);
    QLineEdit *box = rig.valueBox(2);

    // Each digit is stored as it is typed; other keys are discarded; 300 is ignored.
    Rig::retype(box, QString());
    QTest::keyClick(box, Qt::Key_1);
    QCOMPARE(rig.level(5, 2), std::int16_t(1));
    QTest::keyClicks(box, QStringLiteral("2x-8"));
    QCOMPARE(box->text(), QStringLiteral("128"));
    QCOMPARE(rig.level(5, 2), std::int16_t(128));
    QCOMPARE(rig.window->editor().knobs().Fun_KnobValue(2), 128);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("128"));
    Rig::retype(box, QStringLiteral("300"));
    QCOMPARE(rig.level(5, 2), std::int16_t(30));

    // Ctrl+C and Ctrl+V use the box clipboard, never the system's.
    Rig::retype(box, QStringLiteral("128"));
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(rig.state.ValueClipboard, Integer(128));
    rig.valueBox(4)->setFocus();
    QTest::keyClick(rig.valueBox(4), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rig.valueBox(4)->text(), QStringLiteral("128"));
    QCOMPARE(rig.level(5, 4), std::int16_t(128));
    // A double click writes the clipboard as well.
    QTest::mouseDClick(rig.valueBox(3), Qt::LeftButton);
    QCOMPARE(rig.level(5, 3), std::int16_t(128));

    // The wheel steps the focused box by one.
    rig.valueBox(3)->setFocus();
    QCOMPARE(rig.state.WheelTarget, Long(3));
    QWheelEvent up(QPointF(5, 5), rig.valueBox(3)->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rig.valueBox(3), &up);
    QCOMPARE(rig.level(5, 3), std::int16_t(129));
}

// What a value box shows is the level it stores: a click or the focus selects the whole number,
// so typing replaces it, and a digit that would make the text other than a number 0..255 is
// discarded.
void TestProgramEditorWindow::aValueBoxShowsWhatItStores()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    rig.patchAndSelect(5, 1, 4);
    QLineEdit *box = rig.valueBox(1);
    QCOMPARE(box->text(), QStringLiteral("0"));
    const auto shownIsStored = [&](const QString &shown) {
        return box->text() == shown && rig.level(5, 1) == shown.toInt();
    };

    // A click on "0", then 2, 5, 5: the number typed, not 2550.
    clickThroughWindow(box);
    rig.typeInWindow(QStringLiteral("255"));
    QVERIFY2(shownIsStored(QStringLiteral("255")), qPrintable(box->text()));
    // Another click selects it again.
    clickThroughWindow(box);
    rig.typeInWindow(QStringLiteral("7"));
    QVERIFY2(shownIsStored(QStringLiteral("7")), qPrintable(box->text()));
    // With the cursor placed by the keys, a digit past 255 is discarded, one that fits is taken.
    rig.typeInWindow(QStringLiteral("0"));
    QVERIFY2(shownIsStored(QStringLiteral("70")), qPrintable(box->text()));
    rig.keyInWindow(Qt::Key_Home);
    rig.typeInWindow(QStringLiteral("3"));
    QVERIFY2(shownIsStored(QStringLiteral("70")), qPrintable(box->text()));
    rig.typeInWindow(QStringLiteral("1"));
    QVERIFY2(shownIsStored(QStringLiteral("170")), qPrintable(box->text()));
    rig.typeInWindow(QStringLiteral("9"));
    QVERIFY2(shownIsStored(QStringLiteral("170")), qPrintable(box->text()));
    // A leading zero goes: 0 then 8 is 8.
    clickThroughWindow(box);
    rig.typeInWindow(QStringLiteral("08"));
    QVERIFY2(shownIsStored(QStringLiteral("8")), qPrintable(box->text()));

    // Tab to the next box selects its number too.
    rig.keyInWindow(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rig.valueBox(2));
    rig.typeInWindow(QStringLiteral("99"));
    QCOMPARE(rig.valueBox(2)->text(), QStringLiteral("99"));
    QCOMPARE(rig.level(5, 2), std::int16_t(99));

    // After a drag the fader's box has the focus with its number selected.
    FaderTrackWidget *track = rig.track(3);
    const QPoint from = track->mapTo(rig.window.get(), trackPoint(2850));
    const QPoint to = track->mapTo(rig.window.get(), trackPoint(1500));
    QTest::mousePress(rig.window->windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(rig.window->windowHandle(), to);
    QTest::mouseRelease(rig.window->windowHandle(), Qt::LeftButton, {}, to);
    QCOMPARE(QApplication::focusWidget(), rig.valueBox(3));
    QCOMPARE(rig.valueBox(3)->text(), QStringLiteral("127"));
    rig.typeInWindow(QStringLiteral("40"));
    QCOMPARE(rig.valueBox(3)->text(), QStringLiteral("40"));
    QCOMPARE(rig.level(5, 3), std::int16_t(40));
}

void TestProgramEditorWindow::fadeTicksAndLinksFollowEdits()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    patchFixture(*rig.show, 9, 50, 4);
    patchFixture(*rig.show, 10, 60, 4);
    rig.patchAndSelect(6, 1, 4);
    QTest::mousePress(rig.fixture(9), Qt::RightButton);
    QTest::mousePress(rig.fixture(10), Qt::RightButton);

    Rig::click(rig.find<QCheckBox>(QStringLiteral("Check渐变_3")));
    QCOMPARE(rig.fade(6, 3), std::int16_t(1));
    QCOMPARE(rig.fade(9, 3), std::int16_t(1));
    QCOMPARE(rig.fade(10, 3), std::int16_t(1));
    Rig::retype(rig.valueBox(2), QStringLiteral("200"));
    QCOMPARE(rig.level(9, 2), std::int16_t(200));
    QCOMPARE(rig.level(10, 2), std::int16_t(200));

    // Without full sync a channel edit copies that channel only; with it, all of them.
    rig.show->ChannelValue(Program, 6, 1, 1) = 44; // not copied yet
    Rig::retype(rig.valueBox(4), QStringLiteral("9"));
    QCOMPARE(rig.level(9, 1), std::int16_t(0));
    Rig::click(rig.find<QCheckBox>(QStringLiteral("Check联动时完全同步")));
    QVERIFY(rig.state.FullSync);
    Rig::retype(rig.valueBox(4), QStringLiteral("10"));
    QCOMPARE(rig.level(9, 1), std::int16_t(44));
    QCOMPARE(rig.level(10, 1), std::int16_t(44));

    // Remarks go to the linked fixtures too; "变255" on the selected fixture and the links.
    Rig::retype(rig.remarkBox(1), QStringLiteral("r"));
    QCOMPARE(rig.show->ChannelRemark[10][1], QStringLiteral("r"));
    Rig::click(rig.button(QStringLiteral("Command变255")));
    for (int f : {6, 9, 10})
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(rig.level(f, c), std::int16_t(255));
    QCOMPARE(rig.valueBox(1)->text(), QStringLiteral("255"));
}

void TestProgramEditorWindow::stepButtonsAddDeleteAndSwitch()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.open();
    rig.patchAndSelect(1, 1, 2);
    QPushButton *add = rig.button(QStringLiteral("Command加一步"));
    auto *steps = rig.find<QComboBox>(QStringLiteral("Combo当前步"));

    Rig::click(add);
    Rig::retype(rig.valueBox(1), QStringLiteral("11"));
    Rig::click(add);
    Rig::retype(rig.valueBox(1), QStringLiteral("22"));
    Rig::click(rig.button(QStringLiteral("Command复制并加一步")));
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(3));
    QCOMPARE(rig.context.CurrentStep, Integer(3));
    QCOMPARE(rig.level(1, 1, 3), std::int16_t(22));
    QCOMPARE(steps->count(), 3);
    QCOMPARE(rig.find<QLabel>(QStringLiteral("Label总步数"))->text(), QStringLiteral("共3步"));

    // "<" and a pick in the list switch steps and load their levels.
    Rig::click(rig.button(QStringLiteral("Command上一步")));
    Rig::click(rig.button(QStringLiteral("Command上一步")));
    QCOMPARE(rig.context.CurrentStep, Integer(1));
    QCOMPARE(rig.valueBox(1)->text(), QStringLiteral("11"));
    steps->setFocus();
    QTest::keyClick(steps, Qt::Key_Down);
    QCOMPARE(rig.context.CurrentStep, Integer(2));
    QCOMPARE(rig.valueBox(1)->text(), QStringLiteral("22"));

    // Inserting behind step 1 moves the levels up and shows the new, empty step.
    Rig::click(rig.button(QStringLiteral("Command上一步")));
    Rig::click(add);
    QCOMPARE(rig.context.CurrentStep, Integer(2));
    QCOMPARE(rig.valueBox(1)->text(), QStringLiteral("0"));
    QCOMPARE(rig.level(1, 1, 3), std::int16_t(22));
    QCOMPARE(rig.level(1, 1, 4), std::int16_t(22));

    // Deleting it brings them back; the editor goes to step 1.
    Rig::click(rig.button(QStringLiteral("Command删除一步")));
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(3));
    QCOMPARE(rig.context.CurrentStep, Integer(1));
    QCOMPARE(rig.level(1, 1, 2), std::int16_t(22));
    QCOMPARE(steps->count(), 3);

    // Copy two steps from step 2 and paste them onto step 3: the program grows to 4 steps.
    Rig::click(rig.button(QStringLiteral("Command下一步")));
    auto *copyCount = rig.find<QComboBox>(QStringLiteral("Combo复制步数"));
    copyCount->setFocus();
    QTest::keyClick(copyCount, Qt::Key_Down); // "1" -> "2"
    QCOMPARE(copyCount->currentText(), QStringLiteral("2"));
    Rig::click(rig.button(QStringLiteral("Command复制步")));
    Rig::click(rig.button(QStringLiteral("Command下一步")));
    Rig::click(rig.button(QStringLiteral("Command粘贴步")));
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(4));
    QCOMPARE(rig.level(1, 1, 3), std::int16_t(22));
    QCOMPARE(rig.level(1, 1, 4), std::int16_t(22));
    QCOMPARE(steps->count(), 4);
}

namespace
{
// Repeat targets of the six steps that insertAndDeleteMoveWholeSteps starts from: step 1 has
// none, steps 2 and 3 return to step 1, step 4 to 3, step 5 to 4, step 6 to 5.
constexpr int SixStepTargets[] = {0, 0, 1, 1, 3, 4, 5};

// Step o (1..6) of that program: every field and the levels and fades of two fixtures differ
// from those of every other step.
void buildSixSteps(ShowData &show)
{
    show.ProgramStepCount[Program] = 6;
    for (int o = 1; o <= 6; ++o) {
        show.StepDuration[Program][o] = Integer(10 + o);
        show.StepRepeatToStep[Program][o] = Integer(SixStepTargets[o]);
        show.StepRepeatCount[Program][o] = Integer(o);
        show.StepBassMode[Program][o] = Integer(o % 4);
        show.StepBassOverlayIndex[Program][o] = Integer(o % 3);
        show.ChannelValue(Program, 1, o, 1) = std::int16_t(10 * o);
        show.ChannelFade(Program, 1, o, 2) = std::int16_t(o % 2);
        show.ChannelValue(Program, 56, o, 20) = std::int16_t(200 + o);
        show.ChannelFade(Program, 56, o, 20) = std::int16_t((o + 1) % 2);
    }
}
} // namespace

void TestProgramEditorWindow::insertAndDeleteMoveWholeSteps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("current");
    // Where each step afterwards comes from: o = the former step o, 0 = a new empty step, -o = a
    // new copy of step o.
    QTest::addColumn<QList<int>>("origins");
    QTest::addColumn<QList<int>>("targets"); // repeat targets afterwards
    QTest::addColumn<int>("newCurrent");

    const QString add = QStringLiteral("Command加一步");
    const QString copyAdd = QStringLiteral("Command复制并加一步");
    const QString remove = QStringLiteral("Command删除一步");
    // Inserting behind step n: targets up to n stay, targets naming n + 1 or later follow their
    // step. Deleting step n: targets before n stay, a target naming n names the step that took
    // its number, later ones follow their step.
    QTest::newRow("加一步 on the first step")
        << add << 1 << QList<int>{1, 0, 2, 3, 4, 5, 6} << QList<int>{0, 0, 1, 1, 4, 5, 6} << 2;
    QTest::newRow("加一步 in the middle")
        << add << 3 << QList<int>{1, 2, 3, 0, 4, 5, 6} << QList<int>{0, 1, 1, 0, 3, 5, 6} << 4;
    QTest::newRow("加一步 on the last step")
        << add << 6 << QList<int>{1, 2, 3, 4, 5, 6, 0} << QList<int>{0, 1, 1, 3, 4, 5, 0} << 7;
    QTest::newRow("复制并加一步 in the middle")
        << copyAdd << 3 << QList<int>{1, 2, 3, -3, 4, 5, 6} << QList<int>{0, 1, 1, 0, 3, 5, 6} << 4;
    QTest::newRow("删除一步 on the first step")
        << remove << 1 << QList<int>{2, 3, 4, 5, 6} << QList<int>{1, 1, 2, 3, 4} << 1;
    QTest::newRow("删除一步 in the middle")
        << remove << 3 << QList<int>{1, 2, 4, 5, 6} << QList<int>{0, 1, 3, 3, 4} << 2;
    QTest::newRow("删除一步 on the last step")
        << remove << 6 << QList<int>{1, 2, 3, 4, 5} << QList<int>{0, 1, 1, 3, 4} << 5;
}

void TestProgramEditorWindow::insertAndDeleteMoveWholeSteps()
{
    QFETCH(QString, button);
    QFETCH(int, current);
    QFETCH(QList<int>, origins);
    QFETCH(QList<int>, targets);
    QFETCH(int, newCurrent);

    Rig rig;
    QVERIFY(rig.ready());
    buildSixSteps(*rig.show);
    rig.open();
    for (int s = 1; s < current; ++s)
        clickThroughWindow(rig.button(QStringLiteral("Command下一步")));
    QCOMPARE(rig.context.CurrentStep, Integer(current));
    clickThroughWindow(rig.button(button));

    const int count = int(origins.size());
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(count));
    QCOMPARE(rig.context.CurrentStep, Integer(newCurrent));
    const int shownDuration = 10 + current; // a new step takes the duration last shown
    for (int s = 1; s <= count; ++s) {
        const int origin = origins[s - 1];
        const int levels = std::abs(origin); // whose levels and bass fields the step carries
        const bool added = origin <= 0;
        const auto p = Program;
        QCOMPARE(std::pair(s, int(rig.show->StepDuration[p][s])),
                 std::pair(s, added ? shownDuration : 10 + origin));
        QCOMPARE(std::pair(s, int(rig.show->StepRepeatToStep[p][s])), std::pair(s, targets[s - 1]));
        QCOMPARE(std::pair(s, int(rig.show->StepRepeatCount[p][s])), std::pair(s, added ? 0 : origin));
        QCOMPARE(std::pair(s, int(rig.show->StepBassMode[p][s])), std::pair(s, levels % 4));
        QCOMPARE(std::pair(s, int(rig.show->StepBassOverlayIndex[p][s])), std::pair(s, levels % 3));
        QCOMPARE(std::pair(s, int(rig.show->ChannelValue(p, 1, s, 1))), std::pair(s, 10 * levels));
        QCOMPARE(std::pair(s, int(rig.show->ChannelFade(p, 1, s, 2))), std::pair(s, levels % 2));
        QCOMPARE(std::pair(s, int(rig.show->ChannelValue(p, 56, s, 20))),
                 std::pair(s, levels ? 200 + levels : 0));
        QCOMPARE(std::pair(s, int(rig.show->ChannelFade(p, 56, s, 20))),
                 std::pair(s, levels ? (levels + 1) % 2 : 0));
    }
    // The window shows the step it is on, with that step's own duration.
    const int shownOrigin = origins[newCurrent - 1];
    QCOMPARE(rig.find<QLineEdit>(QStringLiteral("Text时长"))->text(),
             QString::number(shownOrigin <= 0 ? shownDuration : 10 + shownOrigin));
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo重复步数"))->currentText(),
             QString::number(targets[newCurrent - 1]));
}

void TestProgramEditorWindow::wheelOnAnEmptyBoxChangesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("before"); // what the box holds and the step stores
    QTest::newRow("duration box") << QStringLiteral("Text时长") << 40;
    QTest::newRow("fader value box") << QStringLiteral("Text数值_2") << 70;
}

void TestProgramEditorWindow::wheelOnAnEmptyBoxChangesNothing()
{
    QFETCH(QString, box);
    QFETCH(int, before);
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.show->StepDuration[Program][1] = 40;
    rig.show->ChannelValue(Program, 2, 1, 2) = 70;
    rig.open();
    patchFixture(*rig.show, 2, 1, 3);
    clickThroughWindow(rig.fixture(2));
    auto *edit = rig.find<QLineEdit>(box);
    const bool isDuration = edit->objectName() == QStringLiteral("Text时长");
    const auto stored = [&] {
        return isDuration ? int(rig.show->StepDuration[Program][1]) : int(rig.level(2, 2));
    };
    QCOMPARE(edit->text(), QString::number(before));

    // The wheel reaches the box the pointer is over once a click has given it the focus.
    clickThroughWindow(edit);
    QCOMPARE(QApplication::focusWidget(), edit);
    rig.wheelInWindow(edit, 120);
    QCOMPARE(edit->text(), QString::number(before + 1));
    QCOMPARE(stored(), before + 1);

    // Emptied, the box holds no number: neither way does a notch write anything.
    rig.selectAllInWindow();
    rig.keyInWindow(Qt::Key_Delete);
    QCOMPARE(edit->text(), QString());
    rig.wheelInWindow(edit, 120);
    QCOMPARE(edit->text(), QString());
    rig.wheelInWindow(edit, -120);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(stored(), before + 1);
}

void TestProgramEditorWindow::tabGoesAlongTheRowOfValueBoxes()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    patchFixture(*rig.show, 4, 1, 4);
    clickThroughWindow(rig.fixture(4));

    clickThroughWindow(rig.valueBox(1));
    rig.selectAllInWindow();
    rig.typeInWindow(QStringLiteral("11"));
    for (int i = 2; i <= 4; ++i) {
        rig.keyInWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.valueBox(i));
        rig.typeInWindow(QString::number(11 * i)); // Tab selected the box's text
    }
    for (int c = 1; c <= 4; ++c)
        QCOMPARE(rig.level(4, c), std::int16_t(11 * c));

    // Behind the last shown channel come the fade ticks; Shift+Tab goes back along the row.
    rig.keyInWindow(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rig.find<QCheckBox>(QStringLiteral("Check渐变_1")));
    rig.keyInWindow(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rig.valueBox(4));
    rig.keyInWindow(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rig.valueBox(3));
}

void TestProgramEditorWindow::remarkBoxesHoldWhatTheShowKeeps()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    patchFixture(*rig.show, 3, 1, 2);
    clickThroughWindow(rig.fixture(3));

    // Twelve characters typed; the boxes take what the show file keeps of a remark.
    clickThroughWindow(rig.remarkBox(1));
    rig.typeInWindow(QStringLiteral("ABCDEFGHIJKL"));
    QCOMPARE(rig.remarkBox(1)->text(), QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(rig.show->ChannelRemark[3][1], QStringLiteral("ABCDEFGHIJ"));
    auto *fixtureRemark = rig.find<QLineEdit>(QStringLiteral("Text灯具备注"));
    clickThroughWindow(fixtureRemark);
    rig.typeInWindow(QStringLiteral("MNOPQRSTUVWX"));
    QCOMPARE(fixtureRemark->text(), QStringLiteral("MNOPQRSTUV"));
    clickThroughWindow(rig.button(QStringLiteral("Command设定地址")));
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.show->FixtureRemark[3], QStringLiteral("MNOPQRSTUV"));

    // What the boxes show is what a saved show brings back.
    DeviceImage image;
    const ImageBuildResult built = image.Fun_BuildImage(*rig.show);
    QVERIFY2(built.ok(), qPrintable(QString::number(built.problem.kind)));
    QCOMPARE(DeviceImage::checkImage(built.image).kind, ShowProblem::None);
    auto reloaded = std::make_unique<ShowData>();
    image.Fun_ParseImage(built.image, *reloaded);
    QCOMPARE(reloaded->ChannelRemark[3][1], rig.remarkBox(1)->text());
    QCOMPARE(reloaded->FixtureRemark[3], fixtureRemark->text());
}

void TestProgramEditorWindow::deleteAllAsksFirst()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 4);
    rig.show->ProgramTrigger[Program] = 2;
    rig.open();
    QPushButton *deleteAll = rig.button(QStringLiteral("Command总步数归零"));
    rig.messages.answers = {false};
    Rig::click(deleteAll);
    QCOMPARE(rig.messages.questions, QStringList{QStringLiteral("确认要删除吗？")});
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(4));

    rig.messages.answers = {true};
    Rig::click(deleteAll);
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(0));
    QCOMPARE(rig.show->ProgramTrigger[Program], Integer(0));
    QCOMPARE(rig.show->StepDuration[Program][200], Integer(10));
    QCOMPARE(rig.context.CurrentStep, Integer(0));
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo当前步"))->count(), 0);
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo外部触发"))->currentText(), QStringLiteral("关闭"));
}

void TestProgramEditorWindow::durationBoxKeysAndWheel()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 2);
    rig.open();
    auto *box = rig.find<QLineEdit>(QStringLiteral("Text时长"));
    auto *seconds = rig.find<QLabel>(QStringLiteral("Label时长显示"));
    const auto duration = [&] { return rig.show->StepDuration[Program][1]; };

    Rig::retype(box, QStringLiteral("3"));
    QCOMPARE(duration(), Integer(3));
    QTest::keyClicks(box, QStringLiteral("0x0"));
    QCOMPARE(box->text(), QStringLiteral("300"));
    QCOMPARE(duration(), Integer(30)); // 300 is out of range and ignored
    QCOMPARE(seconds->text(), QStringLiteral("3.0秒"));
    Rig::retype(box, QStringLiteral("0"));
    QCOMPARE(box->text(), QStringLiteral("10"));
    QCOMPARE(duration(), Integer(10));

    // c copies, a double click and v paste; the scroll bar moves with the box.
    Rig::retype(box, QStringLiteral("245"));
    QCOMPARE(seconds->text(), QStringLiteral("24.5秒"));
    QCOMPARE(rig.find<QScrollBar>(QStringLiteral("HScrol时长"))->value(), 245);
    QTest::keyClick(box, Qt::Key_C);
    QCOMPARE(rig.state.DurationClipboard, Integer(245));
    Rig::click(rig.button(QStringLiteral("Command下一步")));
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(rig.show->StepDuration[Program][2], Integer(245));

    // The wheel on the focused duration box, within 1..250.
    box->setFocus();
    QCOMPARE(rig.state.WheelTarget, Long(WheelTargetDuration));
    QWheelEvent up(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &up);
    QCOMPARE(rig.show->StepDuration[Program][2], Integer(246));

    // Moving the scroll bar.
    rig.find<QScrollBar>(QStringLiteral("HScrol时长"))->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(rig.show->StepDuration[Program][2], Integer(245));
}

void TestProgramEditorWindow::commaAndPeriodStepThroughTheProgram()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 3);
    rig.open();
    rig.patchAndSelect(2, 1, 2);
    QLineEdit *box = rig.valueBox(1);
    box->setFocus();
    QTest::keyClick(box, '.');
    QTest::keyClick(box, '.');
    QCOMPARE(rig.context.CurrentStep, Integer(3));
    QTest::keyClick(box, '.'); // on the last step nothing changes
    QCOMPARE(rig.context.CurrentStep, Integer(3));
    QTest::keyClick(box, ',');
    QCOMPARE(rig.context.CurrentStep, Integer(2));
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo当前步"))->currentText(), QStringLiteral("2"));
    // The key still reaches the box, which discards it.
    QCOMPARE(box->text(), QString::number(rig.level(2, 1)));

    // From a list, too, which discards the typed character.
    auto *runMode = rig.find<QComboBox>(QStringLiteral("Combo模式"));
    runMode->setFocus();
    QTest::keyClick(runMode, ',');
    QCOMPARE(rig.context.CurrentStep, Integer(1));
    QCOMPARE(runMode->currentText(), QStringLiteral("循环运行"));
}

void TestProgramEditorWindow::runModeTriggerAndBassFields()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 3);
    rig.open();
    auto *trigger = rig.find<QComboBox>(QStringLiteral("Combo外部触发"));
    auto *bass = rig.find<QComboBox>(QStringLiteral("Combo步低音模式"));
    QVERIFY(!bass->isVisible());
    trigger->setFocus();
    QTest::keyClick(trigger, Qt::Key_Down);
    QCOMPARE(rig.show->ProgramTrigger[Program], Integer(1));
    QVERIFY(bass->isVisible());
    QVERIFY(rig.find<QLabel>(QStringLiteral("Label低音模式_0"))->isVisible());
    QVERIFY(!rig.find<QComboBox>(QStringLiteral("Combo低音叠加步数"))->isVisible());
    QCOMPARE(bass->currentIndex(), 1); // step 1 holds bass mode 1
    bass->setFocus();
    QTest::keyClick(bass, Qt::Key_Down);
    QCOMPARE(rig.show->StepBassMode[Program][1], Integer(2));

    // The lists that follow the step: repeat targets 0..step, bass overlay steps behind it.
    auto *repeatTo = rig.find<QComboBox>(QStringLiteral("Combo重复步数"));
    auto *overlay = rig.find<QComboBox>(QStringLiteral("Combo低音叠加步数"));
    const auto items = [](const QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    QCOMPARE(items(repeatTo), (QStringList{"0", "1"}));
    QCOMPARE(items(overlay), (QStringList{"2", "3"}));
    Rig::click(rig.button(QStringLiteral("Command下一步")));
    QCOMPARE(items(repeatTo), (QStringList{"0", "1", "2"}));
    QCOMPARE(repeatTo->currentText(), QStringLiteral("1")); // step 2 repeats to step 1
    QCOMPARE(items(overlay), QStringList{"3"});
    Rig::click(rig.button(QStringLiteral("Command下一步")));
    QCOMPARE(items(overlay), QStringList());
    Rig::click(rig.button(QStringLiteral("Command上一步")));
    Rig::click(rig.button(QStringLiteral("Command上一步")));
    QCOMPARE(items(repeatTo), (QStringList{"0", "1"}));
    QCOMPARE(items(overlay), (QStringList{"2", "3"}));
    // Step 1's overlay index 2 is past the end of its two entries, so none is selected.
    QCOMPARE(overlay->currentIndex(), -1);

    auto *runMode = rig.find<QComboBox>(QStringLiteral("Combo模式"));
    runMode->setFocus();
    QTest::keyClick(runMode, Qt::Key_Down);
    QCOMPARE(rig.show->ProgramRunMode[Program], Integer(1));

    auto *repeatCount = rig.find<QComboBox>(QStringLiteral("Combo重复次数"));
    repeatCount->setFocus();
    QTest::keyClick(repeatCount, Qt::Key_Down);
    QCOMPARE(rig.show->StepRepeatCount[Program][1], Integer(2));
    // Typed characters never reach a list.
    QTest::keyClicks(repeatCount, QStringLiteral("7"));
    QCOMPARE(repeatCount->currentText(), QStringLiteral("2"));
}

void TestProgramEditorWindow::programFileSaveAndLoad()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 3);
    rig.show->ProgramRunMode[Program] = 1;
    rig.open();
    rig.dialogs.savePath = rig.dir.filePath(QStringLiteral("show7"));
    Rig::click(rig.button(QStringLiteral("Command保存程序到电脑")));
    const QString saved = rig.dir.filePath(QStringLiteral("show7.TZ58_CX"));
    QCOMPARE(rig.dialogs.calls, QStringList{QStringLiteral("save TZ58_CX")});
    QCOMPARE(QFileInfo(saved).size(), qint64(858611));
    QVERIFY(rig.messages.shown.isEmpty());

    // Read into another program: the same steps, run mode and levels.
    rig.open(QStringLiteral("慢拍程序 20"), 20);
    rig.dialogs.openPath = saved;
    Rig::click(rig.button(QStringLiteral("Command读取电脑文件")));
    QCOMPARE(rig.show->ProgramStepCount[20], Integer(3));
    QCOMPARE(rig.show->ProgramRunMode[20], Integer(1));
    QCOMPARE(rig.show->ChannelValue(20, 1, 3, 1), std::int16_t(testing::levelMark(3)));
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo当前步"))->count(), 3);
    QCOMPARE(rig.find<QLineEdit>(QStringLiteral("Text时长"))->text(),
             QString::number(testing::durationMark(1)));

    // A file that is no program file is refused with a message; a cancelled dialog does nothing.
    const QString wrong = rig.dir.filePath(QStringLiteral("wrong.TZ58_CX"));
    QFile file(wrong);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(20, 'Q'));
    file.close();
    rig.dialogs.openPath = wrong;
    Rig::click(rig.button(QStringLiteral("Command读取电脑文件")));
    QCOMPARE(rig.messages.shown, QStringList{QStringLiteral("版本信息不对！")});
    QCOMPARE(rig.show->ProgramStepCount[20], Integer(3));
    rig.dialogs.openPath.clear();
    Rig::click(rig.button(QStringLiteral("Command读取电脑文件")));
    QCOMPARE(rig.messages.shown.size(), 1);
}

// Reading a program file over a program changed since it was opened asks first: 取消 keeps
// it, 不保存 reads over it, 保存 writes it to a program file first (a cancelled name gives up).
void TestProgramEditorWindow::programFileReadAsksAboutAChangedProgram_data()
{
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("read");
    QTest::newRow("取消") << SaveAnswer::Cancel << QString() << false;
    QTest::newRow("不保存") << SaveAnswer::Discard << QString() << true;
    QTest::newRow("保存") << SaveAnswer::Save << "changed" << true;
    QTest::newRow("保存, name cancelled") << SaveAnswer::Save << QString() << false;
}
void TestProgramEditorWindow::programFileReadAsksAboutAChangedProgram()
{
    QFETCH(SaveAnswer, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, read);
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, 20, 5);
    const QString other = rig.dir.filePath(QStringLiteral("five.TZ58_CX"));
    QCOMPARE(saveProgramFile(other, *rig.show, 20), ProgramFileProblem::None);
    buildProgram(*rig.show, Program, 3);
    rig.open();

    // Unchanged: read without a question.
    rig.dialogs.openPath = other;
    Rig::click(rig.button(QStringLiteral("Command读取电脑文件")));
    QVERIFY(rig.messages.questions.isEmpty());
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(5));

    // Changed through the editor: one step deleted.
    rig.show->ProgramStepCount[Program] = Integer(3);
    rig.open();
    Rig::click(rig.button(QStringLiteral("Command删除一步")));
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(2));
    rig.dialogs.calls.clear();
    rig.dialogs.savePath = saveName.isEmpty() ? QString() : rig.dir.filePath(saveName);
    rig.messages.saveAnswers = {answer};
    Rig::click(rig.button(QStringLiteral("Command读取电脑文件")));
    QCOMPARE(rig.messages.questions, QStringList{ProgramFileButtons::UnsavedQuestion()});
    QCOMPARE(rig.show->ProgramStepCount[Program], Integer(read ? 5 : 2));
    if (!saveName.isEmpty()) {
        QCOMPARE(rig.dialogs.calls,
                 (QStringList{QStringLiteral("save TZ58_CX"), QStringLiteral("open TZ58_CX")}));
        auto saved = std::make_unique<ShowData>();
        EditingContext context;
        context.CurrentProgram = 30;
        QCOMPARE(loadProgramFile(rig.dir.filePath(saveName + QStringLiteral(".TZ58_CX")), *saved, context),
                 ProgramFileProblem::None);
        QCOMPARE(saved->ProgramStepCount[30], Integer(2));
    }
}

void TestProgramEditorWindow::xyPadWritesTheTwoChannels()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    rig.patchAndSelect(4, 1, 6);
    Rig::retype(rig.remarkBox(1), QStringLiteral("x"));
    Rig::retype(rig.remarkBox(5), QStringLiteral("X")); // the higher channel wins
    Rig::retype(rig.remarkBox(2), QStringLiteral("y"));

    auto *pad = rig.find<XYPadWidget>(QStringLiteral("Framexy"));
    auto *frame = rig.find<QFrame>(QStringLiteral("Frame旋转xy"));
    QCOMPARE(pad->size(), QSize(20, 20));
    QTest::mouseDClick(pad, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(pad->size(), QSize(233, 233)); // 3500 twips
    QCOMPARE(frame->size(), pad->size());

    // Pointer at (1650, 3300) twips: levels 127 and 255.
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(pad, QPoint(110, 220));
    QCOMPARE(rig.level(4, 5), std::int16_t(127));
    QCOMPARE(rig.level(4, 2), std::int16_t(255));
    QCOMPARE(rig.level(4, 1), std::int16_t(0));
    QCOMPARE(rig.valueBox(5)->text(), QStringLiteral("127"));
    QVERIFY(rig.window->editor().knobs().Fun_KnobValue(2) == 255);
    // Past the left and top edges with the button held: 0 and 0.
    QTest::mouseMove(pad, QPoint(-10, -10));
    QCOMPARE(rig.level(4, 5), std::int16_t(0));
    QCOMPARE(rig.level(4, 2), std::int16_t(0));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(-10, -10));
    // A move with no button held writes nothing.
    QTest::mouseMove(pad, QPoint(200, 200));
    QCOMPARE(rig.level(4, 5), std::int16_t(0));

    QTest::mouseDClick(pad, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(pad->size(), QSize(20, 20));
}

void TestProgramEditorWindow::swatchWritesRedGreenBlue()
{
    Rig rig;
    QVERIFY(rig.ready());
    buildProgram(*rig.show, Program, 1);
    rig.open();
    rig.patchAndSelect(6, 1, 4);
    Rig::retype(rig.remarkBox(1), QStringLiteral("r"));
    Rig::retype(rig.remarkBox(2), QStringLiteral("g"));

    auto *palette = rig.find<QFrame>(QStringLiteral("Frame取色板"));
    QCOMPARE(palette->size(), QSize(20, 20));
    QTest::mouseDClick(palette, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(palette->size(), QSize(173, 113)); // 2600 × 1700 twips
    auto *swatch = rig.find<QLabel>(QStringLiteral("Label1取色板_6"));
    QCOMPARE(swatch->geometry(), QRect(48, 56, 33, 17));

    // Without a blue channel nothing is written.
    Rig::click(swatch);
    QCOMPARE(rig.level(6, 1), std::int16_t(0));
    Rig::retype(rig.remarkBox(3), QStringLiteral("B"));
    Rig::click(swatch);
    QCOMPARE(rig.level(6, 1), std::int16_t(255));
    QCOMPARE(rig.level(6, 2), std::int16_t(48));
    QCOMPARE(rig.level(6, 3), std::int16_t(0));
    QCOMPARE(rig.valueBox(2)->text(), QStringLiteral("48"));
    Rig::click(rig.find<QLabel>(QStringLiteral("Label1取色板_10")));
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(rig.level(6, c), std::int16_t(255));
    // A double click on a swatch is no double click on the frame.
    QTest::mouseDClick(swatch, Qt::LeftButton);
    QCOMPARE(palette->size(), QSize(173, 113));
    QTest::mouseDClick(palette, Qt::LeftButton, {}, QPoint(170, 110));
    QCOMPARE(palette->size(), QSize(20, 20));
}

void TestProgramEditorWindow::returnAndRunCallTheRootsActions()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.open();
    QStringList calls;
    rig.window->setReturnAction([&] { calls << QStringLiteral("return"); });
    rig.window->setRunAction([&] { calls << QStringLiteral("run"); });
    Rig::click(rig.button(QStringLiteral("Command运行")));
    Rig::click(rig.button(QStringLiteral("Command返回")));
    QCOMPARE(calls, (QStringList{QStringLiteral("run"), QStringLiteral("return")}));
}

void TestProgramEditorWindow::dockedInTheMainWindow()
{
    test::ToolFixture tool;
    MainWindow &main = tool.start();
    ProgramEditorWindow &editor = main.programEditorWindow();
    QCOMPARE(&main.programEditorWindow(), &editor); // created once
    QVERIFY(!editor.isVisible());
    main.Fun_DockWindow(&editor);
    editor.openProgram({QStringLiteral("快拍程序 5"), 5, false});
    QCOMPARE(main.dockedWindow(), &editor);
    QCOMPARE(tool.editor.EditorMode, EditorModeEditing);
    QCOMPARE(tool.editing.CurrentProgram, Integer(5));
    // The window fits the main window's client area.
    QVERIFY(editor.width() <= MainWindow::clientSize().width());
    QVERIFY(editor.height() <= MainWindow::clientSize().height());

    // "返回" leaves the editor: another window in front, no live frame.
    Rig::click(editor.findChild<QPushButton *>(QStringLiteral("Command返回")));
    QVERIFY(main.dockedWindow() != &editor);
    QCOMPARE(tool.editor.EditorMode, EditorModeOther);
}

QTEST_MAIN(TestProgramEditorWindow)
#include "tst_program_editor_window.moc"
