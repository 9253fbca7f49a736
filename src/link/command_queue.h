// The send queue of one link: command payloads waiting for the link cycle, oldest first.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

namespace tz58
{

class CommandQueue
{
public:
    // The queue refuses commands beyond this many; a link that is this far behind is not
    // being served, and the senders that need an answer time out.
    static constexpr std::size_t Capacity = 256;

    enum class PushResult { Queued, Replaced, Refused };

    // Appends a payload. A live frame (code 51) takes the place of a live frame still waiting,
    // so that only the newest levels go out and live frames never pile up.
    PushResult push(const QByteArray &payload);
    std::optional<QByteArray> takeFirst();
    void clear() { items_.clear(); }
    // Removes every payload whose first byte (its code) is `code`.
    void removeWithCode(quint8 code);

    bool isEmpty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

    // The queue as text: each item is "<", the length of its hex text as six decimal digits,
    // ">", then the hex text.
    QString text() const;
    static QString itemText(const QByteArray &payload);

private:
    std::deque<QByteArray> items_;
};

} // namespace tz58
