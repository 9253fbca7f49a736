// Tests of the steady and the manual clock.
#include "common/clock.h"

#include <QTest>

using namespace tz58;

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void manualClockMovesOnlyForward()
    {
        ManualClock clock(1000);
        QCOMPARE(clock.nowMs(), 1000);
        clock.advance(15);
        QCOMPARE(clock.nowMs(), 1015);
        clock.advance(-5);
        QCOMPARE(clock.nowMs(), 1015);
        clock.set(900);
        QCOMPARE(clock.nowMs(), 1015);
        clock.set(2000);
        QCOMPARE(clock.nowMs(), 2000);
    }

    void steadyClockFollowsRealTime()
    {
        SteadyClock clock;
        const qint64 start = clock.nowMs();
        QTest::qSleep(30);
        const qint64 elapsed = clock.nowMs() - start;
        QVERIFY2(elapsed >= 29, qPrintable(QString::number(elapsed)));
    }
};

QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
