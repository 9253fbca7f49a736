// The frame protocol of one link.
#include "link/frame_protocol.h"

#include "common/hex_text.h"
#include "link/frame_codec.h"
#include "link/frame_transport.h"

#include <utility>

namespace tz58
{

// Moves one link's traffic. Commands arrive as hex text through Fun_QueueCommand or sendPaced and
// leave one frame at a time through Fun_SendNext and Fun_LinkSend. Received bytes pass through the
// FrameReceiver, framePayload and the ReplyDispatcher. sendBusy_ is the shared gate: Fun_ClearLink
// holds it set until poll finishes the clear, and every send holds it for the duration of the
// transport call. A waiting paced command always goes out before the queue.
FrameProtocol::FrameProtocol(const Clock &clock, QObject *parent) : QObject(parent), clock_(clock) {}

bool FrameProtocol::Fun_QueueCommand(const QString &commandHex)
{
    const auto payload = hexToBytes(commandHex);
    if (!payload || payload->isEmpty() || payload->size() > MaxPayloadSize)
        return false;
    // A live frame that replaces one already waiting counts as accepted.
    return queue_.push(*payload) != CommandQueue::PushResult::Refused;
}

void FrameProtocol::Fun_ClearLink()
{
    clearing_ = true;
    sendBusy_ = true;
    clearStartMs_ = clock_.nowMs();
}

void FrameProtocol::poll()
{
    receiver_.dropStalledFrame(clock_.nowMs());
    // The comparison is strictly greater-than, so a clear started at 1000 ms finishes on the first
    // poll at 1101 ms or later.
    if (!clearing_ || clock_.nowMs() - clearStartMs_ <= ClearLinkMs)
        return;
    queue_.clear();
    paced_.clear();
    receiver_.clear();
    clearing_ = false;
    sendBusy_ = false;
    emit linkCleared();
}

void FrameProtocol::resetLink()
{
    queue_.clear();
    paced_.clear();
    receiver_.clear();
    clearing_ = false;
    sendBusy_ = false;
    emit linkReset();
}

void FrameProtocol::Fun_SendNext()
{
    poll();
    // While a clear runs, sendBusy_ stays set, so nothing leaves until poll has finished it.
    if (sendBusy_ || (queue_.isEmpty() && paced_.isEmpty()))
        return;
    if (transport_ && !transport_->readyForFrame())
        return;
    sendBusy_ = true;
    if (!paced_.isEmpty()) {
        // The slot is emptied before the send, so a handler that calls sendPaced during the send
        // can fill it again.
        const QByteArray payload = std::exchange(paced_, QByteArray());
        Fun_LinkSend(Fun_BuildFrame(payload));
    } else if (const auto payload = queue_.takeFirst()) {
        Fun_LinkSend(Fun_BuildFrame(*payload));
    }
    sendBusy_ = false;
}

bool FrameProtocol::sendPaced(const QString &commandHex)
{
    const auto payload = hexToBytes(commandHex);
    // A waiting paced command is never overwritten; the new one is refused, and the caller sees
    // false.
    if (!payload || payload->isEmpty() || payload->size() > MaxPayloadSize || !paced_.isEmpty())
        return false;
    paced_ = *payload;
    // Accepted but left waiting; the next Fun_SendNext sends it ahead of the queue.
    if (sendBusy_ || (transport_ && !transport_->readyForFrame()))
        return true;
    sendBusy_ = true;
    const QByteArray out = std::exchange(paced_, QByteArray());
    Fun_LinkSend(Fun_BuildFrame(out));
    sendBusy_ = false;
    return true;
}

void FrameProtocol::dropQueuedWithCode(quint8 code)
{
    queue_.removeWithCode(code);
    if (!paced_.isEmpty() && static_cast<quint8>(paced_.front()) == code)
        paced_.clear();
}

bool FrameProtocol::linkOpen() const
{
    return transport_ && transport_->isLinkOpen();
}

void FrameProtocol::Fun_LinkSend(const QByteArray &frame)
{
    if (!transport_ || frame.isEmpty())
        return;
    emit sendingFrame(frame);
    transport_->sendFrame(frame);
    emit frameSent(frame);
}

void FrameProtocol::receiveBytes(QByteArrayView bytes)
{
    const qint64 now = clock_.nowMs();
    receiver_.dropStalledFrame(now);
    receiver_.append(bytes, now);
    // Every frame of the delivery is taken now: one left behind would wait for the next
    // delivery, and a peer that sends each reply twice would fill the buffer with them.
    ++deliveryDepth_;
    // A handler that calls receiveBytes again nests here; the depth count lets only the outermost
    // call emit deliveryHandled.
    while (const auto body = receiver_.takeFrame())
        Fun_HandleFrame(*body);
    if (--deliveryDepth_ == 0)
        emit deliveryHandled();
}

void FrameProtocol::Fun_HandleFrame(const QByteArray &body)
{
    const std::optional<QByteArray> payload = framePayload(body);
    if (!payload)
        return;
    // framePayload guarantees at least the code byte. That byte becomes two hex digits, and the
    // rest becomes the data, which may be empty.
    Fun_DispatchReply(bytesToHex(payload->left(1)), bytesToHex(payload->mid(1)));
}

void FrameProtocol::Fun_DispatchReply(const QString &code, const QString &data)
{
    dispatcher_.dispatch(code, data);
    emit replyReceived(code, data);
}

ReplyDispatcher::HandlerId FrameProtocol::addReplyHandler(ReplyOrder order, ReplyHandler handler)
{
    return dispatcher_.add(order, std::move(handler));
}

void FrameProtocol::removeReplyHandler(ReplyDispatcher::HandlerId id)
{
    dispatcher_.remove(id);
}

QString FrameProtocol::ReceiveBuffer() const
{
    return bytesToHex(receiver_.buffered());
}

} // namespace tz58
