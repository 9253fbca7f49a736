// SimLine: one line to the tool (a TCP connection or the serial port). Reads frames with the
// project's frame receiver, hands each payload to the controller, and writes the replies in
// order, with the line faults applied.
#pragma once

#include "link/frame_receiver.h"
#include "reply_plan.h"
#include "sim_controller.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <deque>
#include <functional>

namespace tz58::sim
{

using EventLog = std::function<void(const QString &line)>;

class SimLine : public QObject
{
    Q_OBJECT
public:
    // The device must outlive the line (the line is usually its child).
    SimLine(QIODevice &device, SimController &controller, LineFaults faults, EventLog log,
            QObject *parent = nullptr);

    // Reads what has arrived; also run on every readyRead.
    void readAvailable();

signals:
    // The controller dropped the line and its last reply has been written.
    void dropRequested();
    void imageCompleted(const QByteArray &image);

private:
    struct Write {
        qint64 dueMs = 0;
        QByteArray bytes;
        bool close = false;
    };
    // Bytes read and handed to the receiver at a time; well below its capacity.
    static constexpr qint64 ReadChunk = 4096;
    // A peer that sends commands faster than it reads the replies gets no more replies once
    // this many writes wait or this many bytes are unsent.
    static constexpr std::size_t MaxPendingWrites = 1024;
    static constexpr qint64 MaxUnsentBytes = 1 << 20;

    void handleFrameBody(const QByteArray &body);
    void schedule(const QList<PlannedWrite> &writes);
    void scheduleClose();
    void writeDue();

    QIODevice &device_;
    SimController &controller_;
    LineFaults faults_;
    EventLog log_;
    FrameReceiver receiver_;
    QRandomGenerator random_;
    QElapsedTimer clock_;
    QTimer timer_;
    std::deque<Write> outbox_;
    bool dropping_ = false;
    bool replyDropReported_ = false;
};

} // namespace tz58::sim
