// GUI tests of where the DMX monitor opens on a wide screen (the offscreen platform given one
// 1920 x 1080 screen): beside the main window, which moves aside for it while the user has not
// moved it; once the user has, the main window stays and the monitor keeps off its menu bar.
#include "pictures/widgets/dmx_monitor_window.h"
#include "tool_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryFile>

using namespace tz58;
using namespace tz58::test;

namespace
{
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class TestMonitorPlacement : public QObject
{
    Q_OBJECT
private slots:
    void besideTheMainWindowOnAWideScreen()
    {
        ToolFixture tool;
        MainWindow &window = tool.start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1920, 1080));
        const QRect before = window.frameGeometry();
        // Centred at first, with no room for the monitor on either side.
        QVERIFY(before.left() < 847);

        tool.action(QStringLiteral("CDDMX监视"))->trigger();
        DmxMonitorWindow &monitor = window.dmxMonitorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor));
        QTRY_VERIFY(!monitor.frameGeometry().intersects(window.frameGeometry()));
        QVERIFY2(screen.contains(monitor.frameGeometry()), qPrintable(rectText(monitor.frameGeometry())));
        QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(rectText(window.frameGeometry())));
        QCOMPARE(window.frameGeometry().top(), before.top());
        QCOMPARE(monitor.size(), monitor.naturalSize());

        // Moved by the user, the main window stays where it is put; the monitor goes over it,
        // below its menu bar.
        tool.action(QStringLiteral("CDDMX监视"))->trigger();
        QVERIFY(!monitor.isVisible());
        window.move(500, 40);
        QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(500, 40));
        tool.action(QStringLiteral("CDDMX监视"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor));
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(500, 40));
        const QMenuBar *menu = window.menuBar();
        const QRect menuArea(menu->mapToGlobal(QPoint(0, 0)), menu->size());
        QTRY_VERIFY2(!monitor.frameGeometry().intersects(menuArea),
                     qPrintable(rectText(monitor.frameGeometry())));
        QVERIFY(screen.contains(monitor.frameGeometry()));
    }
};

// The offscreen platform is given one wide screen before the application starts.
int main(int argc, char **argv)
{
    QTemporaryFile config;
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen") && config.open()) {
        config.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestMonitorPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monitor_placement.moc"
