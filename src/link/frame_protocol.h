// The frame protocol of one link: the send queue, the framing of outgoing commands, the receive
// buffer with its parser, and the dispatch of replies to the registered handlers.
#pragma once

#include "common/clock.h"
#include "link/command_queue.h"
#include "link/frame_receiver.h"
#include "link/reply_dispatcher.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tz58
{

class FrameTransport;

class FrameProtocol : public QObject
{
    Q_OBJECT
public:
    // How long Fun_ClearLink holds sending off before it empties the queue and the buffer.
    static constexpr qint64 ClearLinkMs = 100;

    explicit FrameProtocol(const Clock &clock, QObject *parent = nullptr);

    // Queues a command given as hex text (blanks are removed) and returns at once; it leaves
    // on a later link cycle. False when the text is not a whole number of hex digit pairs, is
    // empty or too long for one frame, or when the queue is full.
    bool Fun_QueueCommand(const QString &commandHex);

    // Starts clearing the link: sending stops at once, and once more than ClearLinkMs have
    // passed (checked by poll()) the queue and the receive buffer are emptied, sending resumes
    // and linkCleared() is emitted. A second call while clearing starts the wait again.
    void Fun_ClearLink();
    // Finishes a clear that is due and drops an incomplete received frame that has stalled
    // (see FrameReceiver::SilenceLimitMs). The link cycle calls it first on every run.
    void poll();
    bool clearing() const { return clearing_; }

    // Starts the link afresh for a connect: the send queue and the receive buffer are emptied at
    // once, a clear in progress ends without linkCleared(), and linkReset() tells whatever still
    // relies on the earlier link (a running download) that it is gone.
    void resetLink();
    // Empties the send queue only (a paced command waiting stays).
    void dropQueued() { queue_.clear(); }
    // Removes the queued commands with this code, and a paced one with it.
    void dropQueuedWithCode(quint8 code);

    // Sends a command ahead of the queue as soon as the transport takes it: at once when the
    // transport is ready and sending is not held off, otherwise on the next Fun_SendNext. A
    // sender that waits for each reply before sending again (the download's blocks) so paces
    // the link by the controller instead of by the link cycle. At most one paced command waits,
    // and it is never replaced: while one waits a further one is refused, so no command is
    // lost on its way out. False when refused or when the text is not a command.
    bool sendPaced(const QString &commandHex);
    bool hasPaced() const { return !paced_.isEmpty(); }

    // Sends the paced command waiting, else the oldest queued command, as one frame, if sending
    // is not held off and the transport is ready for it.
    void Fun_SendNext();

    // Hands a frame to the current transport; dropped when there is none.
    void Fun_LinkSend(const QByteArray &frame);

    // Appends received bytes to the receive buffer and handles every complete frame in it, in
    // order, then emits deliveryHandled(). A stalled incomplete frame is dropped before the new
    // bytes are appended, so they cannot complete it.
    void receiveBytes(QByteArrayView bytes);
    // True while the frames of one delivery are being handled: a handler that would send on a
    // reply can wait for deliveryHandled(), so that every reply that came with it is seen first.
    bool handlingDelivery() const { return deliveryDepth_ > 0; }

    // Splits a frame body (length field, payload, checksum) into code and data and dispatches
    // them. Bodies that do not hold what their length field says are ignored.
    void Fun_HandleFrame(const QByteArray &body);

    // Offers a reply to every handler, in order, then reports it with replyReceived().
    void Fun_DispatchReply(const QString &code, const QString &data);

    ReplyDispatcher::HandlerId addReplyHandler(ReplyOrder order, ReplyHandler handler);
    void removeReplyHandler(ReplyDispatcher::HandlerId id);

    // The transport frames go to; nullptr drops them. Not owned.
    void setTransport(FrameTransport *transport) { transport_ = transport; }
    FrameTransport *transport() const { return transport_; }

    // True while a command is being sent or the link is being cleared.
    bool SendBusy() const { return sendBusy_; }
    // The queue in its text form and the receive buffer as hex text.
    QString SendQueue() const { return queue_.text(); }
    QString ReceiveBuffer() const;
    // True when frames can reach a controller: a transport is set and it is open.
    bool linkOpen() const;
    // Tells the link's users that its transport was closed under it (see linkLost()).
    void reportLinkLost(const QString &reason) { emit linkLost(reason); }
    const CommandQueue &queue() const { return queue_; }

signals:
    // A frame is about to be handed to the transport: a reply to it may come from now on.
    void sendingFrame(const QByteArray &frame);
    // A frame was handed to the transport.
    void frameSent(const QByteArray &frame);
    // A reply was dispatched.
    void replyReceived(const QString &code, const QString &data);
    // Every complete frame of a delivery has been handled.
    void deliveryHandled();
    void linkCleared();
    // resetLink() has emptied the link for a new connect.
    void linkReset();
    // The transport of this link was closed under it (socket error, device gone).
    void linkLost(const QString &reason);

private:
    const Clock &clock_;
    CommandQueue queue_;
    FrameReceiver receiver_;
    ReplyDispatcher dispatcher_;
    FrameTransport *transport_ = nullptr;
    QByteArray paced_;
    bool sendBusy_ = false;
    bool clearing_ = false;
    qint64 clearStartMs_ = 0;
    int deliveryDepth_ = 0;
};

} // namespace tz58
