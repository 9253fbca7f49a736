// Dispatching replies to the registered handlers in order.
#include "link/reply_dispatcher.h"

#include <algorithm>

namespace tz58
{

ReplyDispatcher::HandlerId ReplyDispatcher::add(int order, ReplyHandler handler)
{
    auto entry = std::make_shared<Entry>(Entry{nextId_++, order, std::move(handler)});
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                     [](int o, const std::shared_ptr<Entry> &e) { return o < e->order; });
    entries_.insert(at, entry);
    return entry->id;
}

void ReplyDispatcher::remove(HandlerId id)
{
    const auto at =
        std::find_if(entries_.begin(), entries_.end(), [id](const auto &e) { return e->id == id; });
    if (at == entries_.end())
        return;
    (*at)->active = false;
    entries_.erase(at);
}

void ReplyDispatcher::dispatch(const QString &code, const QString &data) const
{
    // Handlers may add or remove handlers (and so change the list) while they run; the copy
    // keeps every entry of this round alive until the round is over.
    const auto round = entries_;
    for (const auto &entry : round)
        if (entry->active && entry->handler)
            entry->handler(code, data);
}

} // namespace tz58
