// Tests of fitting a window into its screen: the design size where it fits, centred; a smaller
// window inside the available area where it does not, the frame and a panel at the top included;
// and a tool window placed beside the main window, or below its menu bar where there is no room.
#include "app/screen_fit.h"

#include <QTest>

using namespace tz58;

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void wholeWindowOnTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("shrunk");
        const QSize design(952, 729);
        // The window fits, so it keeps 952 × 729 and is centred: (1280 − 952) / 2 = 164 across and
        // (1024 − 729) / 2 = 147.5 down, expected with the half dropped.
        QTest::newRow("roomy screen, centred")
            << QRect(0, 0, 1280, 1024) << QMargins() << design << QPoint(164, 147) << false;
        // The position is the frame's top left: the outer size is 960 × 763, which gives (1280 −
        // 960) / 2 = 160 and (1024 − 763) / 2 = 130.
        QTest::newRow("roomy screen with a frame")
            << QRect(0, 0, 1280, 1024) << QMargins(4, 30, 4, 4) << design << QPoint(160, 130) << false;
        QTest::newRow("1024 x 600") << QRect(0, 0, 1024, 600) << QMargins() << QSize(952, 600)
                                    << QPoint(36, 0) << true;
        // The panel takes the top 32 rows, so the outer height of 568 leaves 568 − 30 − 4 = 534
        // for the client, and the 960-wide outer window is centred at x 32.
        QTest::newRow("1024 x 600 with a frame and a panel")
            << QRect(0, 32, 1024, 568) << QMargins(4, 30, 4, 4) << QSize(952, 534) << QPoint(32, 32) << true;
        // The available area starts at x 100, so the client narrows to 800 − 4 = 796 at that edge,
        // while the height fits and is centred at (1024 − 733) / 2 = 145.
        QTest::newRow("narrow screen") << QRect(100, 0, 800, 1024) << QMargins(2, 2, 2, 2) << QSize(796, 729)
                                       << QPoint(100, 145) << true;
        QTest::newRow("exactly the design size")
            << QRect(0, 0, 952, 729) << QMargins() << design << QPoint(0, 0) << false;
    }
    void wholeWindowOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QSize, client);
        QFETCH(QPoint, position);
        QFETCH(bool, shrunk);
        const ScreenFit fit = fitOnScreen(available, QSize(952, 729), frame);
        QCOMPARE(fit.clientSize, client);
        QCOMPARE(fit.framePosition, position);
        QCOMPARE(fit.shrunk, shrunk);
        // In every row the client grown by the frame must lie wholly inside the available area.
        const QRect outer(fit.framePosition, fit.clientSize.grownBy(frame));
        QVERIFY(available.contains(outer));
    }

    void toolWindowBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<bool>("mayMove");
        QTest::addColumn<QPoint>("mainAfter");
        QTest::addColumn<QRect>("tool");
        const QSize monitor(847, 691);
        const QRect wide(0, 0, 1920, 1080);
        // Neither side has 847 free pixels (484 each), but 952 + 847 = 1799 fits in 1920, so both
        // move as a pair from (1920 − 1799) / 2 = 60, with the tool at 60 + 952 = 1012.
        QTest::newRow("wide screen, main centred: both move side by side")
            << wide << QRect(484, 90, 952, 900) << true << QPoint(60, 90) << QRect(QPoint(1012, 90), monitor);
        QTest::newRow("wide screen, main moved by the user to the left: right of it")
            << wide << QRect(0, 50, 952, 900) << false << QPoint(0, 50) << QRect(QPoint(952, 50), monitor);
        QTest::newRow("wide screen, main moved by the user to the right: left of it")
            << wide << QRect(968, 50, 952, 900) << false << QPoint(968, 50)
            << QRect(QPoint(121, 50), monitor);
        // Since the main window may not move and neither side has room, the tool goes to the
        // available area's bottom right, at 1920 − 847 = 1073 and 1080 − 691 = 389, below the menu
        // bar's bottom at 115.
        QTest::newRow("wide screen, main moved to the middle: over it, below the menu bar")
            << wide << QRect(484, 90, 952, 900) << false << QPoint(484, 90)
            << QRect(QPoint(1073, 389), monitor);
        QTest::newRow("roomy screen: right of it, level with it")
            << QRect(0, 0, 2560, 1440) << QRect(600, 100, 952, 900) << true << QPoint(600, 100)
            << QRect(QPoint(1552, 100), monitor);
        // Level with the main window it would end at 600 + 691 = 1291, past 1080, so it is lifted
        // to 1080 − 691 = 389.
        QTest::newRow("main low on the screen: the tool window stays on it")
            << QRect(0, 0, 2560, 1080) << QRect(0, 600, 952, 400) << true << QPoint(0, 600)
            << QRect(QPoint(952, 389), monitor);
        QTest::newRow("1280 x 1024: no room beside, over it below the menu bar")
            << QRect(0, 0, 1280, 1024) << QRect(164, 60, 952, 900) << true << QPoint(164, 60)
            << QRect(QPoint(433, 333), monitor);
        // The 691 rows do not fit below the menu bar's bottom at 25, so the height is cut to 600 −
        // 25 = 575 and the tool sits at the right edge, 1024 − 847 = 177.
        QTest::newRow("1024 x 600, main maximised: smaller, below the menu bar")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600) << true << QPoint(0, 0)
            << QRect(177, 25, 847, 575);
        // The width is cut as well, to the available 800, and the top is the panel's 30 plus the
        // menu bar's 25.
        QTest::newRow("800 x 600 with a panel: narrower too")
            << QRect(0, 30, 800, 570) << QRect(0, 30, 800, 570) << true << QPoint(0, 30)
            << QRect(0, 55, 800, 545);
    }
    void toolWindowBesideTheMainWindow()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, main);
        QFETCH(bool, mayMove);
        QFETCH(QPoint, mainAfter);
        QFETCH(QRect, tool);
        // The menu bar is 25 pixels high.
        const BesidePlacement placed =
            placeBeside(available, main, QSize(847, 691), main.top() + 25, mayMove);
        QCOMPARE(placed.mainPosition, mainAfter);
        QCOMPARE(placed.tool, tool);
        QVERIFY(available.contains(placed.tool));
        // The menu bar is checked where the main window ends up, which differs from main in the
        // rows where both were moved.
        const QRect mainAfterRect(mainAfter, main.size());
        // Never over the menu bar.
        QVERIFY(!placed.tool.intersects(QRect(mainAfterRect.topLeft(), QSize(main.width(), 25))));
    }
};

QTEST_APPLESS_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
