// The application tick.
#include "common/scheduler.h"

namespace tz58
{

Scheduler::Scheduler(const Clock &clock, QObject *parent) : QObject(parent), clock_(clock)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TickMs);
    connect(&timer_, &QTimer::timeout, this, &Scheduler::Fun_SchedulerTick);
}

bool Scheduler::due(std::optional<qint64> &lastRun, qint64 period, qint64 now) const
{
    if (lastRun && now - *lastRun <= period)
        return false;
    // The stamp is set before the cycle runs, so that a tick reached from inside the cycle
    // (a UI wait that pumps events) does not run it a second time.
    lastRun = now;
    return true;
}

void Scheduler::Fun_SchedulerTick()
{
    const qint64 now = clock_.nowMs();
    if (due(lastLinkMs_, LinkCycleMs, now)) {
        if (linkCycle_)
            linkCycle_();
        emit linkCycleRan();
    }
    if (due(lastPreviewMs_, PreviewCycleMs, now)) {
        if (previewCycle_)
            previewCycle_();
        emit previewCycleRan();
    }
}

} // namespace tz58
