// The application tick: a precise 5-ms timer that runs the link cycle when more than 10 ms have
// passed since its last run and the preview cycle when more than 110 ms have passed.
#pragma once

#include "common/clock.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace tz58
{

class Scheduler : public QObject
{
    Q_OBJECT
public:
    static constexpr int TickMs = 5;
    static constexpr qint64 LinkCycleMs = 10;
    static constexpr qint64 PreviewCycleMs = 110;

    // The clock must outlive the scheduler.
    explicit Scheduler(const Clock &clock, QObject *parent = nullptr);

    // What the two cycles run; an empty function runs nothing.
    void setLinkCycle(std::function<void()> cycle) { linkCycle_ = std::move(cycle); }
    void setPreviewCycle(std::function<void()> cycle) { previewCycle_ = std::move(cycle); }

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }
    const QTimer &timer() const { return timer_; }

    // One tick. Both cycles run on the first tick; afterwards each runs when more than its
    // period has passed since its last run, and its stamp becomes the time of this tick.
    void Fun_SchedulerTick();

signals:
    // After each run of the link cycle and of the preview cycle.
    void linkCycleRan();
    void previewCycleRan();

private:
    bool due(std::optional<qint64> &lastRun, qint64 period, qint64 now) const;

    const Clock &clock_;
    QTimer timer_;
    std::function<void()> linkCycle_;
    std::function<void()> previewCycle_;
    std::optional<qint64> lastLinkMs_;
    std::optional<qint64> lastPreviewMs_;
};

} // namespace tz58
