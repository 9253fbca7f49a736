// The bounded send queue.
#include "link/command_queue.h"

#include "common/hex_text.h"
#include "link/frame_codec.h"

namespace tz58
{

// Keeps outgoing payloads in a deque, oldest at the front; push appends or, for a live frame,
// overwrites the first live frame already waiting, which keeps that frame's place in line. The
// replacement is checked before the capacity, so a live frame is taken even when the queue is
// full. removeWithCode and the live-frame check both identify a payload by its first byte, and
// empty payloads never match.
CommandQueue::PushResult CommandQueue::push(const QByteArray &payload)
{
    if (!payload.isEmpty() && static_cast<quint8>(payload.front()) == LiveFrameCode) {
        for (QByteArray &item : items_) {
            if (!item.isEmpty() && static_cast<quint8>(item.front()) == LiveFrameCode) {
                item = payload;
                return PushResult::Replaced;
            }
        }
    }
    if (items_.size() >= Capacity)
        return PushResult::Refused;
    items_.push_back(payload);
    return PushResult::Queued;
}

std::optional<QByteArray> CommandQueue::takeFirst()
{
    if (items_.empty())
        return std::nullopt;
    QByteArray payload = std::move(items_.front());
    items_.pop_front();
    return payload;
}

void CommandQueue::removeWithCode(quint8 code)
{
    std::erase_if(items_, [code](const QByteArray &item) {
        return !item.isEmpty() && static_cast<quint8>(item.front()) == code;
    });
}

QString CommandQueue::itemText(const QByteArray &payload)
{
    // The field counts hex digits, two per byte, so a 3-byte payload gives "<000006>" followed by
    // its six hex digits.
    return QStringLiteral("<%1>").arg(payload.size() * 2, 6, 10, QLatin1Char('0')) + bytesToHex(payload);
}

QString CommandQueue::text() const
{
    QString out;
    for (const QByteArray &item : items_)
        out += itemText(item);
    return out;
}

} // namespace tz58
