// Tests of fitting a window into its screen: the design size where it fits, centred; a smaller
// window inside the available area where it does not, the frame and a panel at the top included.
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
        QTest::newRow("roomy screen, centred")
            << QRect(0, 0, 1280, 1024) << QMargins() << design << QPoint(164, 147) << false;
        QTest::newRow("roomy screen with a frame")
            << QRect(0, 0, 1280, 1024) << QMargins(4, 30, 4, 4) << design << QPoint(160, 130) << false;
        QTest::newRow("1024 x 600") << QRect(0, 0, 1024, 600) << QMargins() << QSize(952, 600)
                                    << QPoint(36, 0) << true;
        QTest::newRow("1024 x 600 with a frame and a panel")
            << QRect(0, 32, 1024, 568) << QMargins(4, 30, 4, 4) << QSize(952, 534) << QPoint(32, 32) << true;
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
        const QRect outer(fit.framePosition, fit.clientSize.grownBy(frame));
        QVERIFY(available.contains(outer));
    }
};

QTEST_APPLESS_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
