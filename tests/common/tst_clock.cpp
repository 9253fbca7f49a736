// Tests of the steady and the manual clock.
#include "common/clock.h"

#include <QElapsedTimer>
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

    // The steady clock reads the system's monotonic clock: a reading lies between the moments
    // taken just before and just after it, and readings never go back.
    void steadyClockReadsTheMonotonicClock()
    {
        SteadyClock clock;
        qint64 last = clock.nowMs();
        for (int i = 0; i < 1000; ++i) {
            QElapsedTimer before;
            before.start();
            const qint64 now = clock.nowMs();
            QElapsedTimer after;
            after.start();
            QVERIFY(before.msecsSinceReference() <= now);
            QVERIFY(now <= after.msecsSinceReference());
            QVERIFY(now >= last);
            last = now;
        }
    }
};

QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
