// One line of the simulator.
#include "sim_line.h"

#include "link/frame_codec.h"

#include <algorithm>

namespace tz58::sim
{

SimLine::SimLine(QIODevice &device, SimController &controller, LineFaults faults, EventLog log,
                 QObject *parent)
    : QObject(parent), device_(device), controller_(controller), faults_(faults), log_(std::move(log)),
      random_(QRandomGenerator::global()->generate())
{
    // clock_ is the time base of every dueMs in outbox_. The single-shot precise timer calls
    // writeDue when the earliest pending write falls due.
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SimLine::writeDue);
    connect(&device_, &QIODevice::readyRead, this, &SimLine::readAvailable);
}

void SimLine::readAvailable()
{
    // Reads in chunks and takes every complete frame after each chunk. A body that arrives in
    // pieces waits in receiver_. Once a response asks for the drop, no further frames are handled.
    while (!dropping_ && device_.bytesAvailable() > 0) {
        const QByteArray chunk = device_.read(ReadChunk);
        if (chunk.isEmpty())
            break;
        receiver_.append(chunk);
        while (!dropping_) {
            const auto body = receiver_.takeFrame();
            if (!body)
                break;
            handleFrameBody(*body);
        }
    }
    // Whatever arrives after the line is being dropped is thrown away.
    if (dropping_)
        device_.readAll();
}

void SimLine::handleFrameBody(const QByteArray &body)
{
    const std::optional<QByteArray> payload = framePayload(body);
    // A body that framePayload turns down is ignored, with no reply.
    if (!payload)
        return;
    const ControllerResponse response = controller_.handlePayload(*payload);
    for (const QString &line : response.events)
        log_(line);
    if (!response.reply.isEmpty()) {
        // While the tool leaves replies unread, new ones are dropped instead of queued without
        // bound. The log line is written once per run of drops and re-armed by the next reply that
        // gets queued.
        if (outbox_.size() < MaxPendingWrites && device_.bytesToWrite() < MaxUnsentBytes) {
            schedule(planReply(response.reply, faults_, random_));
            // Written apart from the reply, so that it arrives on its own, while the tool's
            // next command is on its way.
            if (!response.strayReply.isEmpty())
                schedule({{SplitPauseMs, response.strayReply}});
            replyDropReported_ = false;
        } else if (!replyDropReported_) {
            log_(QStringLiteral("replies dropped: the tool does not read them"));
            replyDropReported_ = true;
        }
    }
    if (response.completedImage)
        emit imageCompleted(*response.completedImage);
    if (response.drop)
        scheduleClose();
}

void SimLine::schedule(const QList<PlannedWrite> &writes)
{
    // A plan starts no earlier than the last queued write, so writes keep their order, and delays
    // add up within a plan. For example, at 100 ms a delay of 20 with split gives 120 and 123.
    qint64 due = std::max(clock_.elapsed(), outbox_.empty() ? qint64(0) : outbox_.back().dueMs);
    for (const PlannedWrite &w : writes) {
        due += w.delayMs;
        outbox_.push_back({due, w.bytes, false});
    }
    writeDue();
}

void SimLine::scheduleClose()
{
    dropping_ = true;
    // The close is queued behind the pending writes, so the last reply goes out first. dropping_,
    // set at once, stops further reading.
    const qint64 due = std::max(clock_.elapsed(), outbox_.empty() ? qint64(0) : outbox_.back().dueMs);
    outbox_.push_back({due, {}, true});
    writeDue();
}

void SimLine::writeDue()
{
    const qint64 now = clock_.elapsed();
    while (!outbox_.empty() && outbox_.front().dueMs <= now) {
        const Write write = std::move(outbox_.front());
        outbox_.pop_front();
        // A close discards anything queued behind it and hands the drop to whoever listens to
        // dropRequested.
        if (write.close) {
            outbox_.clear();
            emit dropRequested();
            return;
        }
        // A short or failed write is logged, not retried.
        if (device_.write(write.bytes) != write.bytes.size())
            log_(QStringLiteral("write failed: ") + device_.errorString());
    }
    if (!outbox_.empty())
        timer_.start(static_cast<int>(std::max<qint64>(outbox_.front().dueMs - now, 0)));
}

} // namespace tz58::sim
