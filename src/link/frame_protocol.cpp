// The frame protocol of one link.
#include "link/frame_protocol.h"

#include "common/hex_text.h"
#include "link/frame_codec.h"
#include "link/frame_transport.h"

#include <utility>

namespace tz58
{

FrameProtocol::FrameProtocol(const Clock &clock, QObject *parent) : QObject(parent), clock_(clock) {}

bool FrameProtocol::Fun_QueueCommand(const QString &commandHex)
{
    const auto payload = hexToBytes(commandHex);
    if (!payload || payload->isEmpty() || payload->size() > MaxPayloadSize)
        return false;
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
    if (sendBusy_ || (queue_.isEmpty() && paced_.isEmpty()))
        return;
    if (transport_ && !transport_->readyForFrame())
        return;
    sendBusy_ = true;
    if (!paced_.isEmpty()) {
        const QByteArray payload = std::exchange(paced_, QByteArray());
        linkSend(buildFrame(payload));
    } else if (const auto payload = queue_.takeFirst()) {
        linkSend(buildFrame(*payload));
    }
    sendBusy_ = false;
}

bool FrameProtocol::sendPaced(const QString &commandHex)
{
    const auto payload = hexToBytes(commandHex);
    if (!payload || payload->isEmpty() || payload->size() > MaxPayloadSize)
        return false;
    paced_ = *payload;
    if (sendBusy_ || (transport_ && !transport_->readyForFrame()))
        return true;
    sendBusy_ = true;
    const QByteArray out = std::exchange(paced_, QByteArray());
    linkSend(buildFrame(out));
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

void FrameProtocol::Fun_LinkSend(const QString &frameHex)
{
    if (const auto frame = hexToBytes(frameHex))
        linkSend(*frame);
}

void FrameProtocol::linkSend(const QByteArray &frame)
{
    if (!transport_ || frame.isEmpty())
        return;
    transport_->sendFrame(frame);
    emit frameSent(frame);
}

void FrameProtocol::Fun_ReceiveText(const QString &hex)
{
    if (const auto bytes = hexToBytes(hex))
        receiveBytes(*bytes);
}

void FrameProtocol::receiveBytes(QByteArrayView bytes)
{
    const qint64 now = clock_.nowMs();
    receiver_.dropStalledFrame(now);
    receiver_.append(bytes, now);
    // One frame per delivery: a second complete frame waits for the next delivery.
    if (const auto body = receiver_.takeFrame())
        handleFrameBody(*body);
}

void FrameProtocol::Fun_HandleFrame(const QString &bodyHex)
{
    if (const auto body = hexToBytes(bodyHex))
        handleFrameBody(*body);
}

void FrameProtocol::handleFrameBody(const QByteArray &body)
{
    if (body.size() < FrameReceiver::MinLength)
        return;
    const int length = (static_cast<quint8>(body[0]) << 8) | static_cast<quint8>(body[1]);
    if (length < FrameReceiver::MinLength || length > body.size())
        return;
    const QString code = bytesToHex(body.mid(2, 1));
    const QString data = bytesToHex(body.mid(3, length - FrameReceiver::MinLength));
    Fun_DispatchReply(code, data);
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
