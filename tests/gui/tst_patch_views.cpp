// GUI tests of the patch overview and the DMX monitor in the desktop tool, offscreen: the 编辑
// menu and the editor's buttons open them, the overview shows an overlap and its warning and a
// click on a fixture in its map opens the fixture in the patch panel, and the monitor follows
// the live frame with the fan and air-conditioner channels marked and sent as 0, and fits a
// small screen below the menu bar, scrolling to its last channel.
#include "../support/editor_fixture.h"
#include "../support/window_input.h"
#include "app/dock_area_widget.h"
#include "editor/widgets/program_editor_window.h"
#include "pictures/widgets/address_map_widget.h"
#include "pictures/widgets/dmx_monitor_widget.h"
#include "pictures/widgets/dmx_monitor_window.h"
#include "pictures/widgets/patch_overview_window.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QWindow>

using namespace tz58;
using namespace tz58::test;
using testing::patchFixture;

namespace
{
constexpr int Program = 9;

// Fixture 1 (RGB, red) at 1..3, fixture 2 at 3..6 overlapping it on 3, fixture 3 (six
// channels) at 20..25 with fan 1 on 21 and the air conditioner (three channels) on 24..26.
void patchShow(ShowData &show)
{
    patchFixture(show, 1, 1, 3, QStringLiteral("左"));
    show.ChannelRemark[1][1] = QStringLiteral("r");
    show.ChannelRemark[1][2] = QStringLiteral("g");
    show.ChannelRemark[1][3] = QStringLiteral("b");
    patchFixture(show, 2, 3, 4, QStringLiteral("右"));
    patchFixture(show, 3, 20, 6);
    show.FanAddress[1] = 21;
    show.AirConAddress = 24;
    show.AirConChannelCount = 3;
    show.ProgramStepCount[Program] = 2;
    for (int s = 1; s <= 2; ++s)
        show.StepDuration[Program][s] = 10;
    show.ChannelValue(Program, 1, 1, 1) = 255;
    for (int c = 1; c <= 6; ++c)
        show.ChannelValue(Program, 3, 1, c) = Integer(100 + c);
}

struct Tool {
    ToolFixture tool;
    MainWindow &window = tool.start();

    Tool() { patchShow(*tool.show); }
    void openProgram() { window.Fun_进入程序编辑({QStringLiteral("程序 9"), Program, false}); }
    ProgramEditorWindow &editor() { return window.programEditorWindow(); }
    // A click through the main window; a control of the docked window is scrolled into view
    // first, as a user would.
    void click(QWidget *w, std::optional<QPoint> at = std::nullopt)
    {
        if (w->window() == &window)
            window.dockArea().ensureWidgetVisible(w);
        clickThroughWindow(w, Qt::LeftButton, at);
    }
};
} // namespace

class TestPatchViews : public QObject
{
    Q_OBJECT
private slots:
    void overviewShowsTheOverlapFromTheMenu()
    {
        Tool t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        t.tool.action(QStringLiteral("CD配接总览"))->trigger();
        PatchOverviewWindow &overview = t.window.patchOverviewWindow();
        QCOMPARE(t.window.dockedWindow(), &overview);

        QVERIFY(overview.overview().cell(3).overlapped);
        QVERIFY(!overview.overview().cell(2).overlapped);
        QCOMPARE(overview.fixtureList().rowCount(), 3);
        QCOMPARE(overview.fixtureList().item(1, 1)->text(), QStringLiteral("3-6"));
        QCOMPARE(overview.fixtureList().item(1, 3)->text(), QStringLiteral("右"));
        QStringList warnings;
        for (int i = 0; i < overview.warningList().count(); ++i)
            warnings << overview.warningList().item(i)->text();
        QCOMPARE(warnings, (QStringList{QStringLiteral("灯具1与灯具2地址重叠：3"),
                                        QStringLiteral("灯具3与排风1共用通道21（发送时为0）"),
                                        QStringLiteral("灯具3与空调共用通道24-25（发送时为0）")}));

        // The overlap is drawn hatched red over the fixture's colour.
        const QImage shot = overview.addressMap().grab().toImage();
        const QRect cell = overview.addressMap().cellRect(3);
        int red = 0;
        for (int x = cell.left() + 1; x <= cell.right(); ++x)
            for (int y = cell.top() + 1; y <= cell.bottom(); ++y)
                red += shot.pixelColor(x, y) == QColor(220, 0, 0);
        QVERIFY2(red > cell.width(), qPrintable(QString::number(red)));
    }

    void clickOnTheMapOpensTheFixture()
    {
        Tool t;
        t.openProgram();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        // The editor's button docks the overview.
        auto *button = t.editor().findChild<QPushButton *>(QStringLiteral("Command配接总览"));
        QVERIFY(button);
        t.click(button);
        PatchOverviewWindow &overview = t.window.patchOverviewWindow();
        QTRY_COMPARE_WITH_TIMEOUT(t.window.dockedWindow(), &overview, 10000);
        QCOMPARE(t.tool.editor.EditorMode, Integer(EditorModeOther));
        // Fixture 1 in red in step 1, its number on its start address.
        QCOMPARE(overview.overview().cell(1).colour, (RgbColour{255, 0, 0}));

        AddressMapWidget &map = overview.addressMap();
        t.click(&map, map.cellRect(22).center());
        QTRY_COMPARE_WITH_TIMEOUT(t.window.dockedWindow(), &t.editor(), 10000);
        QCOMPARE(t.tool.editing.CurrentFixture, 3);
        QCOMPARE(t.tool.editor.EditorMode, Integer(EditorModeEditing));
        auto *start = t.editor().findChild<QComboBox *>(QStringLiteral("Combo起始地址"));
        QVERIFY(start);
        QCOMPARE(start->currentText(), QStringLiteral("20"));
    }

    void overviewListChoosesAFixture()
    {
        Tool t;
        t.openProgram();
        t.window.onPatchOverviewTriggered();
        QTableWidget &list = t.window.patchOverviewWindow().fixtureList();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        const QRect row = list.visualItemRect(list.item(1, 0));
        t.click(list.viewport(), row.center());
        QTRY_COMPARE_WITH_TIMEOUT(t.window.dockedWindow(), &t.editor(), 10000);
        QCOMPARE(t.tool.editing.CurrentFixture, 2);
    }

    // A real double click on a row: the first click opens the fixture, and the rest of the
    // gesture must not land on the editor's control that now lies under the pointer.
    void doubleClickInTheListOpensThatFixture()
    {
        Tool t;
        t.openProgram();
        t.window.onPatchOverviewTriggered();
        QTableWidget &list = t.window.patchOverviewWindow().fixtureList();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        const int lastRow = list.rowCount() - 1;
        const int fixture = list.item(lastRow, 0)->text().toInt();
        const QRect row = list.visualItemRect(list.item(lastRow, 0));
        t.window.dockArea().ensureWidgetVisible(&list);
        QTest::mouseDClick(t.window.windowHandle(), Qt::LeftButton, {},
                           list.viewport()->mapTo(&t.window, row.center()));
        QTRY_COMPARE_WITH_TIMEOUT(t.window.dockedWindow(), &t.editor(), 10000);
        QCOMPARE(t.tool.editing.CurrentFixture, fixture);
    }

    // Ctrl+Z while the overview is shown: the overlap it warned about is gone again.
    void undoShowsInTheOverview()
    {
        Tool t;
        t.tool.desktop.history().restart();
        patchFixture(*t.tool.show, 4, 2, 2);
        t.tool.desktop.history().commit();
        t.window.onPatchOverviewTriggered();
        PatchOverviewWindow &overview = t.window.patchOverviewWindow();
        QVERIFY(overview.overview().cell(2).overlapped);
        QCOMPARE(overview.fixtureList().rowCount(), 4);

        t.tool.action(QStringLiteral("CD撤销"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!overview.overview().cell(2).overlapped, 10000);
        QCOMPARE(overview.fixtureList().rowCount(), 3);
        QCOMPARE(t.window.dockedWindow(), &overview);
    }

    void monitorMarksTheMaskedChannels()
    {
        Tool t;
        t.openProgram();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        auto *button = t.editor().findChild<QPushButton *>(QStringLiteral("CommandDMX监视"));
        QVERIFY(button);
        t.click(button);
        DmxMonitorWindow &monitor = t.window.dmxMonitorWindow();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.isVisible(), 10000);
        QVERIFY(monitor.isWindow());
        // The editor stays docked beside it, and its live frame goes on.
        QCOMPARE(t.window.dockedWindow(), &t.editor());
        QVERIFY(t.tool.waitForPreviewCycles(2));

        const DmxMonitor &cells = monitor.monitor();
        QTRY_COMPARE_WITH_TIMEOUT(int(cells.cell(20).level), 101, 10000);
        QCOMPARE(int(cells.cell(20).fixture), 3);
        QCOMPARE(cells.cell(20).room, RoomChannel::None);
        for (int channel : {21, 24, 25, 26}) {
            QCOMPARE(int(cells.cell(channel).level), 0);
            QVERIFY(cells.cell(channel).room != RoomChannel::None);
        }
        QCOMPARE(cells.cell(21).room, RoomChannel::Fan1);
        QCOMPARE(cells.cell(24).room, RoomChannel::AirCon);
        QCOMPARE(int(cells.cell(22).level), 103);
        QCOMPARE(int(cells.cell(1).level), 255);
        QCOMPARE(cells.cell(1).colour, (RgbColour{255, 0, 0}));

        // A level edited in the show reaches the monitor with the next frames.
        t.tool.show->ChannelValue(Program, 3, 1, 1) = 7;
        QTRY_COMPARE_WITH_TIMEOUT(int(cells.cell(20).level), 7, 10000);

        // The masked channels are drawn hatched blue.
        DmxMonitorWidget &grid = monitor.grid();
        const QImage shot = grid.grab().toImage();
        const QRect masked = grid.cellRect(21);
        int blue = 0;
        for (int x = masked.left() + 1; x <= masked.right(); ++x)
            for (int y = masked.top() + 1; y <= masked.bottom(); ++y)
                blue += shot.pixelColor(x, y) == QColor(110, 150, 235);
        QVERIFY2(blue > masked.width(), qPrintable(QString::number(blue)));
    }

    void monitorFromTheMenuFollowsTheRun()
    {
        Tool t;
        t.openProgram();
        t.tool.action(QStringLiteral("CDDMX监视"))->trigger();
        DmxMonitorWindow &monitor = t.window.dmxMonitorWindow();
        QVERIFY(monitor.isVisible());
        t.tool.preview.run().Fun_StartRun();
        QTRY_COMPARE_WITH_TIMEOUT(t.tool.editor.EditorMode, Integer(EditorModeRunning), 10000);
        QVERIFY(t.tool.waitForPreviewCycles(2));
        QTRY_COMPARE_WITH_TIMEOUT(int(monitor.monitor().cell(1).level), 255, 10000);
        QCOMPARE(int(monitor.monitor().cell(21).level), 0);
        QCOMPARE(monitor.monitor().cell(21).room, RoomChannel::Fan1);

        // The entry hides it again; the run goes on.
        t.tool.action(QStringLiteral("CDDMX监视"))->trigger();
        QVERIFY(!monitor.isVisible());
        QCOMPARE(t.tool.editor.EditorMode, Integer(EditorModeRunning));
    }

    // The offscreen screen is 800 x 600, smaller than the monitor's channels: the monitor stays
    // on the screen below the main window's menu bar, can be resized and scrolls to channel 512.
    void monitorFitsASmallScreen()
    {
        Tool t;
        t.openProgram();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        t.tool.action(QStringLiteral("CDDMX监视"))->trigger();
        DmxMonitorWindow &monitor = t.window.dmxMonitorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor));
        const QRect screen = t.window.screen()->availableGeometry();
        QVERIFY(screen.width() < monitor.naturalSize().width() ||
                screen.height() < monitor.naturalSize().height());
        QVERIFY2(screen.contains(monitor.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(monitor.frameGeometry().x())
                                .arg(monitor.frameGeometry().y())
                                .arg(monitor.frameGeometry().width())
                                .arg(monitor.frameGeometry().height())));
        const QMenuBar *menu = t.window.menuBar();
        const int menuBottom = menu->mapToGlobal(QPoint(0, menu->height())).y();
        QVERIFY(monitor.frameGeometry().top() >= menuBottom);
        QVERIFY(monitor.minimumSize() != monitor.maximumSize());

        QScrollArea &scroll = monitor.scrollArea();
        scroll.horizontalScrollBar()->setValue(scroll.horizontalScrollBar()->maximum());
        scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
        DmxMonitorWidget &grid = monitor.grid();
        const QRect last = grid.cellRect(512);
        QVERIFY(grid.visibleRegion().boundingRect().contains(last));
    }
};

QTEST_MAIN(TestPatchViews)
#include "tst_patch_views.moc"
