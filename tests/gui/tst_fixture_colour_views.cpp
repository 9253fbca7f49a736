// GUI tests of the colour views of the program editor and the run window, driven offscreen
// through the window: the step strip (a click goes to the step, the current step is outlined,
// edits recolour their column, widths follow durations, Ctrl and the wheel zoom), the colour
// swatches of the fixture buttons, the channel template drop-down (which keeps the name of the
// template applied), and the run window's row of sent colours.
#include "../support/editor_fakes.h"
#include "../support/editor_fixture.h"
#include "../support/window_input.h"
#include "editor/widgets/fixture_panel.h"
#include "editor/widgets/program_editor_window.h"
#include "editor_window_rig.h"
#include "pictures/widgets/fixture_colour_row.h"
#include "pictures/widgets/step_strip_widget.h"
#include "preview/widgets/run_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

using namespace tz58;
using namespace tz58::test;
using testing::patchFixture;

Q_DECLARE_METATYPE(tz58::RgbColour)

namespace
{

constexpr int Program = 3;

void patchRgb(ShowData &show, int f, int address)
{
    patchFixture(show, f, address, 3);
    show.ChannelRemark[f][1] = "r";
    show.ChannelRemark[f][2] = "g";
    show.ChannelRemark[f][3] = "b";
}

// Three RGB fixtures (1 red, 2 green, 3 blue at full) over `steps` steps; step s of fixture 1
// has red level s, and the steps last 1 + s % 30 tenths, so the columns differ in width.
void threeFixtureProgram(ShowData &show, int steps)
{
    for (int f = 1; f <= 3; ++f)
        patchRgb(show, f, 1 + 3 * (f - 1));
    show.ProgramStepCount[Program] = Integer(steps);
    for (int s = 1; s <= steps; ++s) {
        show.StepDuration[Program][s] = Integer(1 + s % 30);
        show.ChannelValue(Program, 1, s, 1) = std::int16_t(s);
        show.ChannelValue(Program, 2, s, 2) = 255;
        show.ChannelValue(Program, 3, s, 3) = 255;
    }
}

struct Rig : test::EditorWindowRig {
    explicit Rig(int steps)
    {
        threeFixtureProgram(*show, steps);
        window->openProgram({QStringLiteral("快拍程序 3"), Program, false});
    }
    StepStripWidget &strip() const { return window->stepStrip(); }
    QScrollArea *stripArea() const { return find<QScrollArea>(QStringLiteral("Scroll步骤条")); }
    FixturePanel *panel() const { return find<FixturePanel>(QStringLiteral("FixturePanel")); }

    // Scrolls the strip so that step s's column is in view, as a user drags the scroll bar.
    void scrollStripTo(int s) const
    {
        const QRect column = window->stepStrip().geometry().isValid() ? columnOf(s) : QRect();
        QScrollBar *bar = stripArea()->horizontalScrollBar();
        bar->setValue(std::clamp(column.left() - 20, bar->minimum(), bar->maximum()));
    }
    // Step s's column within the strip widget, found from the strip's drawing: the columns are
    // separated by one grey pixel column in the rows band.
    QRect columnOf(int s) const
    {
        const QImage &image = window->stepStrip().image();
        const int y = 15; // the first row, below the step numbers
        int left = 0;
        int step = 1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(96, 96, 96))
                continue;
            if (step == s)
                return QRect(left, 0, x - left + 1, image.height());
            ++step;
            left = x + 1;
        }
        return {};
    }
    // One wheel notch (up: away from the user) over the strip at `at`, through the window.
    void wheelOverStrip(QPoint at, bool up, Qt::KeyboardModifiers modifiers) const
    {
        const QPointF pos = strip().mapTo(window.get(), at);
        QWheelEvent wheel(pos, window->mapToGlobal(pos), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window->windowHandle(), &wheel);
    }
    QList<int> columnWidths(int steps) const
    {
        QList<int> widths;
        for (int s = 1; s <= steps; ++s)
            widths << columnOf(s).width();
        return widths;
    }
    QColor stripCell(int s, int row) const
    {
        const QRect column = columnOf(s);
        const int rows = 3;
        const int y = 14 + std::min(112 / rows, 24) * row + 2;
        return window->stepStrip().image().pixelColor(column.left() + 1, y);
    }
};

} // namespace

class TestFixtureColourViews : public QObject
{
    Q_OBJECT
private slots:
    void stripClickGoesToTheStep_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("clicked");
        QTest::newRow("first of three") << 3 << 1;
        QTest::newRow("last of three") << 3 << 3;
        QTest::newRow("step 37 of 200") << 200 << 37;
        QTest::newRow("step 150 of 200, scrolled to") << 200 << 150;
        QTest::newRow("step 200 of 200, scrolled to") << 200 << 200;
    }
    void stripClickGoesToTheStep()
    {
        QFETCH(int, steps);
        QFETCH(int, clicked);
        Rig rig(steps);
        QVERIFY(rig.ready());
        QCOMPARE(rig.strip().currentStep(), 1);
        rig.scrollStripTo(clicked);
        const QRect column = rig.columnOf(clicked);
        QVERIFY(!column.isEmpty());
        clickThroughWindow(&rig.strip(), Qt::LeftButton, column.center());
        QTRY_COMPARE(int(rig.context.CurrentStep), clicked);
        QCOMPARE(rig.find<QComboBox>(QStringLiteral("Combo当前步"))->currentText(), QString::number(clicked));
        QCOMPARE(rig.strip().currentStep(), clicked);
        // The outline is painted over the column of the current step.
        const QImage shown = rig.strip().grab().toImage();
        QCOMPARE(shown.pixelColor(column.left() + 2, column.center().y()), QColor(255, 255, 255));
    }

    void clickPastTheLastStepStaysPut()
    {
        Rig rig(3);
        QVERIFY(rig.ready());
        clickThroughWindow(rig.stripArea()->viewport(), Qt::LeftButton,
                           QPoint(rig.stripArea()->viewport()->width() - 5, 60));
        clickThroughWindow(&rig.strip(), Qt::LeftButton, rig.columnOf(2).center());
        QTRY_COMPARE(int(rig.context.CurrentStep), 2);
        QCOMPARE(rig.strip().currentStep(), 2);
    }

    void nextStepMovesTheOutlineIntoView()
    {
        Rig rig(200);
        QVERIFY(rig.ready());
        auto *next = rig.find<QPushButton>(QStringLiteral("Command下一步"));
        for (int i = 0; i < 120; ++i)
            clickThroughWindow(next);
        QTRY_COMPARE(int(rig.context.CurrentStep), 121);
        QCOMPARE(rig.strip().currentStep(), 121);
        const QRect column = rig.columnOf(121);
        const QRect visible = rig.strip().visibleRegion().boundingRect();
        QVERIFY2(visible.contains(column), "the current step is scrolled into view");
    }

    // Widths follow durations (1.0, 3.0, 0.5 and 2.0 s); Ctrl and the wheel over the strip zoom,
    // the wheel alone does not.
    void stripWidthsFollowDurationsAndZoom()
    {
        Rig rig(4);
        QVERIFY(rig.ready());
        for (const auto &[step, tenths] : {std::pair{1, 10}, {2, 30}, {3, 5}, {4, 20}})
            rig.show->StepDuration[Program][step] = Integer(tenths);
        rig.window->applyView();
        QCOMPARE(rig.columnWidths(4), (QList<int>{12, 36, 8, 24}));

        rig.wheelOverStrip(rig.columnOf(2).center(), true, Qt::ControlModifier);
        QTRY_COMPARE(rig.columnWidths(4), (QList<int>{16, 48, 8, 32}));
        rig.wheelOverStrip(rig.columnOf(2).center(), true, Qt::NoModifier);
        rig.window->applyView();
        QCOMPARE(rig.columnWidths(4), (QList<int>{16, 48, 8, 32}));
        for (int i = 0; i < 3; ++i)
            rig.wheelOverStrip(rig.columnOf(2).center(), false, Qt::ControlModifier);
        QTRY_COMPARE(rig.columnWidths(4), (QList<int>{8, 18, 8, 12}));
    }

    // Zoomed in on a long program, the step under the mouse stays under it.
    void zoomKeepsTheStepUnderTheMouse()
    {
        Rig rig(200);
        QVERIFY(rig.ready());
        rig.scrollStripTo(119);
        const QRect column = rig.columnOf(119);
        const QPoint inArea = rig.strip().mapTo(rig.stripArea()->viewport(), column.center());
        rig.wheelOverStrip(column.center(), true, Qt::ControlModifier);
        QTRY_VERIFY(rig.columnOf(119).width() > column.width());
        const QPoint at = rig.strip().mapFrom(rig.stripArea()->viewport(), inArea);
        QVERIFY2(rig.columnOf(119).adjusted(-1, 0, 1, 0).contains(at.x(), 20),
                 qPrintable(QStringLiteral("%1 not in %2..%3")
                                .arg(at.x())
                                .arg(rig.columnOf(119).left())
                                .arg(rig.columnOf(119).right())));
    }

    void editsRecolourSwatchesAndStrip()
    {
        Rig rig(4);
        QVERIFY(rig.ready());
        QCOMPARE(rig.panel()->swatch(1), std::optional(RgbColour{1, 0, 0}));
        QCOMPARE(rig.panel()->swatch(2), std::optional(RgbColour{0, 255, 0}));
        QCOMPARE(rig.panel()->swatch(4), std::nullopt);
        QCOMPARE(rig.stripCell(1, 2), QColor(0, 0, 255));

        // Fixture 1 with fixture 2 linked: a level typed for red goes to both.
        clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command灯具_1")));
        QTest::mouseClick(
            rig.window->windowHandle(), Qt::RightButton, {},
            rig.find<QPushButton>(QStringLiteral("Command灯具_2"))->mapTo(rig.window.get(), QPoint(20, 10)));
        QLineEdit *red = rig.find<QLineEdit>(QStringLiteral("Text数值_1"));
        clickThroughWindow(red);
        red->selectAll();
        for (const char key : {'2', '0', '0'})
            QTest::keyClick(rig.window->windowHandle(), key);
        QTRY_COMPARE(rig.panel()->swatch(1), std::optional(RgbColour{200, 0, 0}));
        QCOMPARE(rig.panel()->swatch(2), std::optional(RgbColour{200, 255, 0}));
        QCOMPARE(rig.stripCell(1, 0), QColor(200, 0, 0));
        QCOMPARE(rig.stripCell(1, 1), QColor(200, 255, 0));
        QCOMPARE(rig.stripCell(2, 0), QColor(2, 0, 0));

        // Another step shows that step's colours.
        clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command下一步")));
        QTRY_COMPARE(rig.panel()->swatch(1), std::optional(RgbColour{2, 0, 0}));
        QCOMPARE(rig.panel()->swatch(2), std::optional(RgbColour{0, 255, 0}));
    }

    void templateDropDownFillsTheRemarks()
    {
        Rig rig(1);
        QVERIFY(rig.ready());
        patchFixture(*rig.show, 5, 40, 5);
        rig.window->applyView();
        auto *templates = rig.find<QComboBox>(QStringLiteral("Combo通道模板"));
        QVERIFY(!templates->isEnabled());
        clickThroughWindow(rig.find<QPushButton>(QStringLiteral("Command灯具_5")));
        QTRY_VERIFY(templates->isEnabled());
        templates->setFocus();
        // Down picks the next entry: the first template, "RGB"; again, "RGBW".
        QTest::keyClick(rig.window->windowHandle(), Qt::Key_Down);
        QTRY_COMPARE(rig.find<QLineEdit>(QStringLiteral("Text通道备注_3"))->text(), QStringLiteral("b"));
        QCOMPARE(rig.show->ChannelRemark[5][1], QStringLiteral("r"));
        QCOMPARE(rig.show->ChannelRemark[5][4], QString());
        // The box says what was applied.
        QCOMPARE(templates->currentText(), QStringLiteral("RGB"));
        rig.window->applyView();
        QCOMPARE(templates->currentText(), QStringLiteral("RGB"));
        // The swatch now mixes red, green and blue.
        rig.show->ChannelValue(Program, 5, 1, 2) = 90;
        rig.window->applyView();
        QCOMPARE(rig.panel()->swatch(5), std::optional(RgbColour{0, 90, 0}));

        // Another fixture: the box offers the templates again.
        rig.clickInWindow(rig.find<QPushButton>(QStringLiteral("Command灯具_1")));
        QTRY_COMPARE(templates->currentIndex(), -1);
        // Back on fixture 5, a remark typed over the template's takes its name away too.
        rig.clickInWindow(rig.find<QPushButton>(QStringLiteral("Command灯具_5")));
        templates->setFocus();
        QTest::keyClick(rig.window->windowHandle(), Qt::Key_Down);
        QTRY_COMPARE(templates->currentText(), QStringLiteral("RGB"));
        QLineEdit *green = rig.find<QLineEdit>(QStringLiteral("Text通道备注_2"));
        rig.clickInWindow(green);
        QTest::keyClick(rig.window->windowHandle(), 'x');
        QTRY_COMPARE(templates->currentIndex(), -1);
    }

    void runRowShowsTheSentColours()
    {
        auto show = std::make_unique<ShowData>();
        threeFixtureProgram(*show, 2);
        show->FanAddress[1] = 5; // fixture 2's green is a fan channel, sent as 0
        EditingContext context;
        context.CurrentProgram = Program;
        Integer modeCell = EditorModeRunning;
        EditorModeCell mode(modeCell);
        PreviewFrame frame;
        testing::FakeRunHost host(mode);
        RunEngine run(*show, context, mode, frame, {}, host);
        RunWindow window(run);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        mode.setEditorMode(EditorModeRunning);
        QVERIFY(run.Fun_RunCycle());
        window.showRunDisplay(host.shown);
        FixtureColourRow &row = window.colourRow();
        QCOMPARE(row.fixtures(), (std::vector<int>{1, 2, 3}));
        QCOMPARE(row.colours()[1], std::optional(RgbColour{1, 0, 0}));
        QCOMPARE(row.colours()[2], std::optional(RgbColour{0, 0, 0}));
        QCOMPARE(row.colours()[3], std::optional(RgbColour{0, 0, 255}));
        const QImage shown = row.grab().toImage();
        QCOMPARE(shown.pixelColor(row.swatchRect(2).center()), QColor(0, 0, 255));
    }
};

QTEST_MAIN(TestFixtureColourViews)
#include "tst_fixture_colour_views.moc"
