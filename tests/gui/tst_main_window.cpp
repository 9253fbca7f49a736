// Tests of the main window: the first start, the whole window on a small screen, the menu bar and
// its gating, docking (every control in reach of the scroll bars, every window shown from its
// top-left corner), and the close sequence answered No and Yes (with the two F4 frames reaching
// tz58-sim before the end).
#include "../support/window_input.h"
#include "app/dock_area_widget.h"
#include "app/download_window.h"
#include "connected_tool.h"
#include "editor/widgets/program_editor_window.h"
#include "scenes/widgets/global_settings_window.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"
#include "ui/choice_box_widget.h"

#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

using namespace tz58;
using namespace tz58::test;

namespace
{

const QString Unconnected = QStringLiteral("[未连接]TZ-58S A10");
const QByteArray F4Frame = QByteArray::fromHex("AA55AA55A50005F400F9");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList names(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        out << a->objectName();
    return out;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWithoutSettings()
    {
        ToolFixture tool;
        tool.show->PowerOnScene = 5;
        MainWindow &window = tool.start();
        QCOMPARE(window.objectName(), QStringLiteral("MDIForm主窗体"));
        QCOMPARE(
            fileBytes(tool.settingsPath()),
            encodeSettingText(QStringLiteral("版本=20160427\r\n串口=1\r\n波特率=9600\r\nIP=192.168.1.219\r\n"
                                             "端口=3219\r\n直接测试=8\r\n")));
        QCOMPARE(window.windowTitle(), Unconnected);
        QVERIFY(tool.gatedEntriesEnabled(false));
        QWidget *docked = window.dockedWindow();
        QVERIFY(docked);
        QCOMPARE(docked->objectName(), QStringLiteral("Form全局设置"));
        QVERIFY(docked->isVisible());
        QCOMPARE(docked->pos(), QPoint(0, 0));
        // The global settings window's load ran: it wrote the power-on scene's first item.
        QCOMPARE(tool.show->PowerOnScene, 0);
        QCOMPARE(tool.editor.EditorMode, EditorModeOther);
    }

    void theWholeWindowIsOnASmallScreen()
    {
        // The test screen (800 x 800) is narrower than the window's design size.
        ToolFixture tool;
        MainWindow &window = tool.start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        QVERIFY(available.width() < MainWindow::clientSize().width() ||
                available.height() < MainWindow::clientSize().height());
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        QVERIFY(available.contains(window.menuBar()->mapToGlobal(QPoint(0, 0))));

        // The menu bar answers clicks.
        window.Fun_DockWindow(&window.downloadWindow());
        QMenuBar *bar = window.menuBar();
        const QRect entry = bar->actionGeometry(tool.action(QStringLiteral("CD全局设置")));
        clickThroughWindow(bar, Qt::LeftButton, entry.center());
        QTRY_COMPARE(window.dockedWindow(), &window.globalSettingsWindow());
    }

    void everyControlCanBeScrolledTo()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DockAreaWidget &area = window.dockArea();
        QWidget *const windows[] = {&window.globalSettingsWindow(), &window.sceneWindow(),
                                    &window.programEditorWindow(), &window.downloadWindow()};
        bool someLarger = false;
        for (QWidget *docked : windows) {
            window.Fun_DockWindow(docked);
            QTRY_VERIFY(area.viewport()->rect().contains(docked->mapTo(area.viewport(), QPoint(0, 0))));
            someLarger = someLarger || docked->width() > area.viewport()->width() ||
                         docked->height() > area.viewport()->height();
            area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            const QPoint corner = docked->mapTo(area.viewport(), docked->rect().bottomRight());
            QVERIFY2(area.viewport()->rect().contains(corner),
                     qPrintable(docked->objectName() + QStringLiteral(": %1,%2 outside %3x%4")
                                                           .arg(corner.x())
                                                           .arg(corner.y())
                                                           .arg(area.viewport()->width())
                                                           .arg(area.viewport()->height())));
        }
        QVERIFY(someLarger); // the screen is small enough to need the scroll bars
    }

    void everyDockStartsAtTheTopLeftCorner()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A frame smaller than both windows, whatever the screen.
        window.setWindowState(Qt::WindowNoState);
        window.resize(500, 400);
        DockAreaWidget &area = window.dockArea();
        QTRY_VERIFY(area.viewport()->width() < 500);
        QWidget &scenes = window.sceneWindow();
        QWidget &editor = window.programEditorWindow();
        for (QWidget *from : {&scenes, &editor}) {
            QWidget *to = from == &scenes ? &editor : &scenes;
            window.Fun_DockWindow(from);
            area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            QVERIFY(area.horizontalScrollBar()->value() > 0 || area.verticalScrollBar()->value() > 0);
            window.Fun_DockWindow(to);
            QCOMPARE(to->mapTo(area.viewport(), QPoint(0, 0)), QPoint(0, 0));
            QCOMPARE(area.horizontalScrollBar()->value(), 0);
            QCOMPARE(area.verticalScrollBar()->value(), 0);
        }
    }

    void directTestValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("47") << "47" << true;
        QTest::newRow("8") << "8" << false;
        QTest::newRow("47 and a blank") << "47 " << false;
    }
    void directTestValue()
    {
        QFETCH(QString, value);
        QFETCH(bool, enabled);
        ToolFixture tool;
        tool.writeSettings(QStringLiteral("版本=20160427\r\n直接测试=") + value + QStringLiteral("\r\n"));
        tool.start();
        QVERIFY(tool.gatedEntriesEnabled(enabled));
        QCOMPARE(Fun_ReadSetting(tool.settingsPath(), QStringLiteral("直接测试")), value);
    }

    void menuBarAsDesigned()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        QMenuBar *bar = window.menuBar();
        // The tool's own menus first, then the ones added around them.
        const QStringList barNames = names(bar->actions());
        QCOMPARE(barNames.mid(0, 7), (QStringList{"CD连接设备", "CD全局设置", "CD场景编辑", "CD下载到设备",
                                                  "CD读取电脑文件", "CD保存到电脑", "程序操作"}));
        QVERIFY(barNames.indexOf(QStringLiteral("CD编辑")) >= 7);
        const QList<std::pair<const char16_t *, const char16_t *>> captions{
            {u"CD连接设备", u"    设备    "},
            {u"CD串口连接", u" 串口连接 "},
            {u"CDWifi连接", u" Wifi连接 "},
            {u"CD重启设备", u" 重启设备 "},
            {u"CD全局设置", u" 全局设置 "},
            {u"CD场景编辑", u"    场景    "},
            {u"CD下载到设备", u"  下载到设备  "},
            {u"CD读取电脑文件", u" 读取电脑文件 "},
            {u"CD保存到电脑", u" 保存到电脑 "},
            {u"程序操作", u"程序操作"},
            {u"保存程序", u"保存程序"},
            {u"读取程序", u"读取程序"},
            {u"CD编辑", u" 编辑 "},
            {u"CD撤销", u" 撤销 "}};
        for (const auto &[name, caption] : captions)
            QCOMPARE(tool.action(QString::fromUtf16(name))->text(), QString::fromUtf16(caption));
        QCOMPARE(tool.action(QStringLiteral("CD重做"))->text(), QStringLiteral(" 重做 "));

        QMenu *device = tool.action(QStringLiteral("CD连接设备"))->menu();
        QVERIFY(device);
        // The tool's entries first, then 离线编辑.
        QCOMPARE(names(device->actions()), (QStringList{"CD串口连接", "CDWifi连接", "空1040", "CD重启设备",
                                                        "cd阿斯蒂芬", "CD离线编辑"}));
        QVERIFY(tool.action(QStringLiteral("空1040"))->isSeparator());
        QVERIFY(tool.action(QStringLiteral("cd阿斯蒂芬"))->isSeparator());
        QMenu *programs = tool.action(QStringLiteral("程序操作"))->menu();
        QCOMPARE(names(programs->actions()), (QStringList{"保存程序", "读取程序"}));

        // The bar and the menus are painted red (255, 5, 4).
        const QImage barImage = bar->grab().toImage();
        QCOMPARE(barImage.pixelColor(barImage.width() - 4, barImage.height() / 2), QColor(255, 5, 4));
        const QImage menuImage = device->grab().toImage();
        QCOMPARE(menuImage.pixelColor(menuImage.width() - 6, menuImage.height() / 2), QColor(255, 5, 4));
    }

    void dockingShowsOneWindowAtTheCorner()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        QWidget &settings = window.globalSettingsWindow();
        const QSize natural = settings.size();
        DownloadWindow &download = window.downloadWindow();
        QVERIFY(!download.isVisible());

        tool.editor.EditorMode = EditorModeEditing;
        window.Fun_DockWindow(&download);
        QCOMPARE(tool.editor.EditorMode, EditorModeOther);
        QCOMPARE(window.dockedWindow(), &download);
        QVERIFY(download.isVisible());
        QVERIFY(!settings.isVisible());
        QCOMPARE(download.pos(), QPoint(0, 0));
        QCOMPARE(download.parentWidget(), window.dockArea().surface());

        // Docking the window in front again keeps it there and resets EditorMode.
        tool.editor.EditorMode = EditorModeRunning;
        window.Fun_DockWindow(&download);
        QCOMPARE(tool.editor.EditorMode, EditorModeOther);
        QVERIFY(download.isVisible());

        window.Fun_DockWindow(&settings);
        QCOMPARE(settings.size(), natural);
        QVERIFY(!download.isVisible());

        // A frame smaller than the window gets scroll bars instead of squeezing it.
        window.resize(300, 200);
        QTRY_VERIFY(window.dockArea().horizontalScrollBar()->maximum() > 0);
        QVERIFY(window.dockArea().verticalScrollBar()->maximum() > 0);
        QCOMPARE(settings.size(), natural);
    }

    void closeAnsweredNoGoesOn()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        window.Fun_DockWindow(&window.downloadWindow());
        tool.show->FanAddress[1] = 33;
        // Part of the set-up, not an edit of the user's: the show counts as unmodified, so the
        // close asks its one question.
        tool.desktop.history().restart();
        // While the question is open, a blank window covers the client area.
        QString dockedWhileAsking;
        QSize coverSize;
        tool.messages.onQuestion = [&](const QString &) {
            dockedWhileAsking = window.dockedWindow()->objectName();
            coverSize = window.closingWindow().size();
        };
        tool.messages.answers = {false};
        QVERIFY(!window.close());
        QCOMPARE(tool.messages.questions, QStringList{QStringLiteral("要关闭程序吗？")});
        QCOMPARE(dockedWhileAsking, QStringLiteral("Form关闭时显示"));
        QCOMPARE(coverSize, window.dockArea().viewport()->size());
        QCOMPARE(window.closingWindow().windowTitle(), QStringLiteral("Form1"));

        // No: the program goes on with the global settings in front, freshly filled.
        QVERIFY(window.isVisible());
        QVERIFY(window.isEnabled());
        QCOMPARE(window.dockedWindow()->objectName(), QStringLiteral("Form全局设置"));
        QVERIFY(!window.closingWindow().isVisible());
        QCOMPARE(window.globalSettingsWindow().comboBox(QStringLiteral("Combo排风1地址"))->currentText(),
                 QStringLiteral("33"));
        // Nothing is under way that would end the program: no restart frame waits on the link
        // and the sequence is not ending, so no quit request can follow.
        QVERIFY(!window.closeSequence().ending());
        QVERIFY(tool.link.protocol().queue().isEmpty());
        QCOMPARE(quit.count(), 0);

        // The user can close again and is asked again.
        tool.messages.answers = {false};
        window.close();
        QCOMPARE(tool.messages.questions.size(), 2);
    }

    void closeAnsweredYesRestartsTheControllerThenEnds()
    {
        ConnectedTool rig({}, ToolFixture::Time::Manual);
        QVERIFY2(rig.ready(), "no link to tz58-sim");
        ToolFixture &tool = rig.tool;
        MainWindow &window = *rig.window;

        int f4SentAtQuit = -1;
        QSignalSpy sent(&tool.link.protocol(), &FrameProtocol::frameSent);
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        QObject::connect(&window, &MainWindow::quitRequested, &window, [&] {
            f4SentAtQuit = 0;
            for (const QList<QVariant> &args : sent)
                f4SentAtQuit += args.at(0).toByteArray() == F4Frame ? 1 : 0;
        });
        tool.messages.answers = {true};
        const qint64 closedMs = tool.clock.nowMs();
        QVERIFY(!window.close());
        QVERIFY(!window.isEnabled());
        QCOMPARE(tool.messages.questions, QStringList{QStringLiteral("要关闭程序吗？")});
        QVERIFY(tool.runClockUntil([&] { return window.windowTitle() == Unconnected; }));
        QVERIFY(tool.runClockUntil([&] { return quit.count() == 1; }));
        // The link is cleared for 100 ms, then the program ends 644 ms after the frames were queued.
        const qint64 quitAfterMs = tool.clock.nowMs() - closedMs;
        QVERIFY2(quitAfterMs >= 744, qPrintable(QString::number(quitAfterMs)));
        QCOMPARE(f4SentAtQuit, 2);
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.count(QStringLiteral("restart F4")), 2, 30000);
        // Further close requests ask nothing.
        window.close();
        QCOMPARE(tool.messages.questions.size(), 1);
    }

    void yesEndsTheEventLoopWithoutAnyLink()
    {
        ToolFixture tool(ToolFixture::Time::Manual);
        MainWindow &window = tool.start();
        exitOnQuitRequest(window);
        tool.messages.answers = {true};
        // The close request comes from inside the running application, as a click would; the
        // clock then moves a tick at each tick of the loop.
        qint64 closedMs = -1;
        QTimer::singleShot(0, &window, [&] {
            closedMs = tool.clock.nowMs();
            window.close();
        });
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, &window,
                         [&tool] { tool.manualClock.advance(Scheduler::TickMs); });
        ticks.start(Scheduler::TickMs);
        // Should the program not end, this ends the loop with another code.
        QTimer::singleShot(60000, &window, [] { QCoreApplication::exit(3); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(closedMs >= 0);
        QVERIFY(tool.clock.nowMs() - closedMs >= 100 + 644);
        QCOMPARE(tool.messages.questions, QStringList{QStringLiteral("要关闭程序吗？")});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
