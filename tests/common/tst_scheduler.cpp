// Tests of the application tick on a manual clock, of its timer, and of the pumping wait.
#include "common/clock.h"
#include "common/scheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace tz58;

class TestScheduler : public QObject
{
    Q_OBJECT
private slots:
    // The two rows list every tick and the times at which each cycle is expected to run. In the
    // late rows, the link cycle skips 1010 because only 10 ms have passed since 1000, then runs at
    // 1011 with 11 ms passed. It skips 1042, which is 1 ms after 1041. The preview cycle runs at
    // 1200, skips 1250 (50 ms later), and runs at 1311 (111 ms later).
    void cyclesRunWhenMoreThanTheirPeriodHasPassed_data()
    {
        QTest::addColumn<QList<qint64>>("ticks");
        QTest::addColumn<QList<qint64>>("linkRuns");
        QTest::addColumn<QList<qint64>>("previewRuns");
        QList<qint64> every5;
        for (qint64 t = 0; t <= 400; t += 5)
            every5 << t;
        // With a tick every 5 ms, the link cycle runs at 0 and then every third tick: at 5 and 10
        // too little time has passed, at 15 enough has. The preview cycle runs at 0, 115, 230 and
        // 345, because the ticks at 100 and 110 come too early.
        QTest::newRow("5-ms ticks") << every5 << QList<qint64>{0,   15,  30,  45,  60,  75,  90,  105, 120,
                                                               135, 150, 165, 180, 195, 210, 225, 240, 255,
                                                               270, 285, 300, 315, 330, 345, 360, 375, 390}
                                    << QList<qint64>{0, 115, 230, 345};
        // The stamp is the time of the run, not advanced by the period.
        QTest::newRow("late ticks") << QList<qint64>{1000, 1010, 1011, 1030, 1041, 1042, 1200, 1250, 1311}
                                    << QList<qint64>{1000, 1011, 1030, 1041, 1200, 1250, 1311}
                                    << QList<qint64>{1000, 1200, 1311};
    }
    void cyclesRunWhenMoreThanTheirPeriodHasPassed()
    {
        QFETCH(QList<qint64>, ticks);
        QFETCH(QList<qint64>, linkRuns);
        QFETCH(QList<qint64>, previewRuns);
        // The manual clock only moves when the loop sets it, so each tick sees exactly the time
        // listed in the row.
        ManualClock clock;
        Scheduler scheduler(clock);
        QList<qint64> links;
        QList<qint64> previews;
        QStringList order;
        QSignalSpy linkRan(&scheduler, &Scheduler::linkCycleRan);
        QSignalSpy previewRan(&scheduler, &Scheduler::previewCycleRan);
        // Inside a cycle, the spy must still hold one entry per earlier run. This fails if the
        // signal were emitted before the cycle body runs.
        scheduler.setLinkCycle([&] {
            QCOMPARE(linkRan.size(), links.size());
            links << clock.nowMs();
            order << "link";
        });
        scheduler.setPreviewCycle([&] {
            QCOMPARE(previewRan.size(), previews.size());
            previews << clock.nowMs();
            order << "preview";
        });
        // Each tick is made at the exact time taken from the data row. The very first tick runs
        // both cycles.
        for (qint64 t : ticks) {
            clock.set(t);
            scheduler.Fun_SchedulerTick();
        }
        QCOMPARE(links, linkRuns);
        QCOMPARE(previews, previewRuns);
        // Each run is announced once, after the cycle has run.
        QCOMPARE(linkRan.size(), linkRuns.size());
        QCOMPARE(previewRan.size(), previewRuns.size());
        // On the first tick, both cycles are due, and the link cycle must run before the preview
        // cycle.
        QCOMPARE(order.mid(0, 2), (QStringList{"link", "preview"}));
    }

    // A tick made from inside the link cycle must not start the link cycle a second time. It must
    // also not run the preview cycle twice.
    void tickFromInsideACycleDoesNotRunItAgain()
    {
        // The clock starts at 500, and the first tick runs both cycles.
        ManualClock clock(500);
        Scheduler scheduler(clock);
        int links = 0;
        int previews = 0;
        scheduler.setLinkCycle([&] {
            ++links;
            scheduler.Fun_SchedulerTick();
        });
        scheduler.setPreviewCycle([&] { ++previews; });
        scheduler.Fun_SchedulerTick();
        QCOMPARE(links, 1);
        QCOMPARE(previews, 1);
    }

    // Ticking with no cycles set must not fail. A link cycle set after 200 ms have passed runs on
    // the next tick.
    void emptyCyclesAreAllowed()
    {
        ManualClock clock;
        Scheduler scheduler(clock);
        scheduler.Fun_SchedulerTick();
        clock.advance(200);
        int links = 0;
        scheduler.setLinkCycle([&] { ++links; });
        scheduler.Fun_SchedulerTick();
        QCOMPARE(links, 1);
    }

    // Runs on the real clock through the scheduler's own timer. The timer must be a 5 ms precise
    // timer.
    void timerTicksEvery5MsPrecisely()
    {
        SteadyClock clock;
        Scheduler scheduler(clock);
        QCOMPARE(scheduler.timer().interval(), 5);
        QCOMPARE(scheduler.timer().timerType(), Qt::PreciseTimer);
        int links = 0;
        int previews = 0;
        scheduler.setLinkCycle([&] { ++links; });
        scheduler.setPreviewCycle([&] { ++previews; });
        scheduler.start();
        QVERIFY(scheduler.isActive());
        // The test waits until the preview cycle has run twice. By then the link cycle, which runs
        // more often, must have run more times.
        QTRY_VERIFY(previews >= 2);
        QVERIFY(links > previews);
        scheduler.stop();
        QVERIFY(!scheduler.isActive());
    }
};

// The test needs no GUI, so it runs under a core application only.
QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
