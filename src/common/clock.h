// The monotonic millisecond clock that every timed part of the tool reads. The tool runs on a
// SteadyClock; tests drive a ManualClock by hand instead of sleeping.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace tz58
{

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never goes backwards.
    virtual qint64 nowMs() const = 0;
};

// The system's monotonic clock, counting from its own reference point (on Linux the boot).
class SteadyClock final : public Clock
{
public:
    // Read afresh each time: adding the whole milliseconds elapsed to the whole milliseconds of
    // a start point lost up to one millisecond to the two truncations, so a reading could lie
    // before a moment taken just before it.
    qint64 nowMs() const override
    {
        QElapsedTimer now;
        now.start();
        return now.msecsSinceReference();
    }
};

// A clock that only moves when told to.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 startMs = 0) : now_(startMs) {}
    qint64 nowMs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms > 0 ? ms : 0; }
    void set(qint64 ms)
    {
        if (ms > now_)
            now_ = ms;
    }

private:
    qint64 now_;
};

} // namespace tz58
