// The ordered list of reply handlers of one link. Every received reply is offered to every
// handler, lowest order first; each handler decides from the code and its own state whether
// the reply is meant for it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tz58
{

// code: the reply code as two upper-case hex digits; data: the rest of the payload as hex text.
using ReplyHandler = std::function<void(const QString &code, const QString &data)>;

// The places of the tool's handlers: the download sees a reply before the two handshakes.
enum class ReplyOrder : int { Download = 0, SerialHandshake = 100, WifiHandshake = 200 };

class ReplyDispatcher
{
public:
    using HandlerId = unsigned long long;

    // Handlers of the same order are offered replies in the order they were added.
    HandlerId add(int order, ReplyHandler handler);
    HandlerId add(ReplyOrder order, ReplyHandler handler)
    {
        return add(static_cast<int>(order), std::move(handler));
    }
    // A handler removed while a reply is being dispatched is not offered that reply any more.
    void remove(HandlerId id);

    void dispatch(const QString &code, const QString &data) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        HandlerId id;
        int order;
        ReplyHandler handler;
        bool active = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    HandlerId nextId_ = 1;
};

} // namespace tz58
