// The address map of the fixture patch and its warnings.
#include "pictures/patch_map.h"

#include <algorithm>
#include <bit>

namespace tz58
{

namespace
{
// The air conditioner's channels as the frame masks them: five when it is set to five, else three.
int airConWidth(long long count)
{
    // Any count other than 5, 0 and 4 included, masks three channels.
    return count == 5 ? 5 : 3;
}

QString range(int first, int last)
{
    // range(7, 7) gives "7" and range(10, 12) gives "10-12".
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}
} // namespace

QString roomChannelName(RoomChannel room)
{
    switch (room) {
    case RoomChannel::Fan1:
        return QStringLiteral("排风1");
    case RoomChannel::Fan2:
        return QStringLiteral("排风2");
    case RoomChannel::AirCon:
        return QStringLiteral("空调");
    case RoomChannel::None:
        break;
    }
    // Reached for None and for any value outside the enumerators.
    return {};
}

QString patchWarningText(const PatchWarning &warning)
{
    switch (warning.kind) {
    case PatchWarning::Kind::Overlap:
        return QStringLiteral("灯具%1与灯具%2地址重叠：%3")
            .arg(warning.fixture)
            .arg(warning.otherFixture)
            .arg(range(warning.first, warning.last));
    case PatchWarning::Kind::PastEnd:
        return QStringLiteral("灯具%1超出512：地址%2")
            .arg(warning.fixture)
            .arg(range(warning.first, warning.last));
    case PatchWarning::Kind::Room:
        // The two-argument arg fills the room name and the range in one pass, so neither is
        // scanned again for markers.
        return QStringLiteral("灯具%1与%2共用通道%3（发送时为0）")
            .arg(warning.fixture)
            .arg(roomChannelName(warning.room), range(warning.first, warning.last));
    }
    return {};
}

// A snapshot of every field read() consults, so that sync can tell whether the map is still
// current.
PatchMap::Source PatchMap::sourceOf(const ShowData &show)
{
    Source source;
    for (int f = 1; f <= FixtureCount; ++f) {
        source.start[std::size_t(f)] = show.FixtureStartAddress[std::size_t(f)];
        source.count[std::size_t(f)] = show.FixtureChannelCount[std::size_t(f)];
        source.remark[std::size_t(f)] = show.FixtureRemark[std::size_t(f)];
    }
    for (int fan = 1; fan <= FanCount; ++fan)
        source.fan[std::size_t(fan)] = show.FanAddress[std::size_t(fan)];
    source.airConAddress = show.AirConAddress;
    source.airConCount = show.AirConChannelCount;
    return source;
}

bool PatchMap::sync(const ShowData &show)
{
    // The first call always reads; later calls compare field by field and stop at the first
    // difference.
    if (read_) {
        bool same =
            source_.airConAddress == show.AirConAddress && source_.airConCount == show.AirConChannelCount;
        for (int fan = 1; same && fan <= FanCount; ++fan)
            same = source_.fan[std::size_t(fan)] == show.FanAddress[std::size_t(fan)];
        for (int f = 1; same && f <= FixtureCount; ++f) {
            const auto i = std::size_t(f);
            same = source_.start[i] == show.FixtureStartAddress[i] &&
                   source_.count[i] == show.FixtureChannelCount[i] &&
                   source_.remark[i] == show.FixtureRemark[i];
        }
        if (same)
            return false;
    }
    read(show);
    return true;
}

void PatchMap::markRoom(RoomChannel room, long long address, int width)
{
    // An unset address (0) or one outside 1..512 marks nothing and warns nothing.
    if (address < 1 || address > Addresses)
        return;
    const int first = int(address);
    // The width is clipped at 512, e.g. an air conditioner at 510 with width 5 marks 510..512
    // only.
    const int last = std::min(Addresses, first + width - 1);
    // Later calls overwrite earlier marks, so where a fan and the air conditioner share an address
    // the air conditioner is shown.
    for (int a = first; a <= last; ++a)
        rooms_[std::size_t(a)] = room;
    // Each fixture meeting the marked range gets one warning covering only the shared addresses.
    for (const PatchedFixture &patched : fixtures_) {
        const int from = std::max(first, patched.first);
        const int to = std::min(last, patched.last);
        if (from <= to)
            warnings_.push_back({PatchWarning::Kind::Room, patched.fixture, 0, room, from, to});
    }
}

void PatchMap::read(const ShowData &show)
{
    // Everything is rebuilt from scratch, so nothing from an earlier patch survives.
    read_ = true;
    source_ = sourceOf(show);
    users_.fill(0);
    rooms_.fill(RoomChannel::None);
    fixtures_.clear();
    warnings_.clear();

    for (int f = 1; f <= FixtureCount; ++f) {
        if (!show.isPatched(f))
            continue;
        const int first = show.FixtureStartAddress[std::size_t(f)];
        const int count = show.FixtureChannelCount[std::size_t(f)];
        // last is kept unclipped so the past-end warning can report it; the address loop below
        // stops at 512.
        fixtures_.push_back({f, first, first + count - 1, count, show.FixtureRemark[std::size_t(f)]});
        for (int a = first; a <= std::min(Addresses, first + count - 1); ++a)
            users_[std::size_t(a)] |= FixtureSet{1} << f;
    }

    // Overlaps by pair, within the addresses that are sent.
    for (std::size_t i = 0; i < fixtures_.size(); ++i)
        for (std::size_t j = i + 1; j < fixtures_.size(); ++j) {
            // The shared range is clipped at 512, e.g. fixture 3 on 10..12 and fixture 5 on 11..15
            // give 11..12; shared addresses lying wholly past 512 give no overlap warning.
            const int from = std::max(fixtures_[i].first, fixtures_[j].first);
            const int to = std::min({fixtures_[i].last, fixtures_[j].last, Addresses});
            if (from <= to)
                warnings_.push_back({PatchWarning::Kind::Overlap, fixtures_[i].fixture, fixtures_[j].fixture,
                                     RoomChannel::None, from, to});
        }
    // Added after every overlap so the warnings keep the order the header gives.
    for (const PatchedFixture &patched : fixtures_)
        if (patched.last > Addresses)
            warnings_.push_back({PatchWarning::Kind::PastEnd, patched.fixture, 0, RoomChannel::None,
                                 patched.first, patched.last});

    // Fans are marked before the air conditioner, which fixes both the warning order and which
    // mark wins on a shared address.
    markRoom(RoomChannel::Fan1, show.FanAddress[1], 1);
    markRoom(RoomChannel::Fan2, show.FanAddress[2], 1);
    markRoom(RoomChannel::AirCon, show.AirConAddress, airConWidth(show.AirConChannelCount));
}

int PatchMap::topFixture(int address) const
{
    const FixtureSet set = users(address);
    // bit_width minus 1 is the highest set bit: fixtures 3 and 5 (bits 0b101000) give width 6, so
    // fixture 5.
    return set == 0 ? 0 : int(std::bit_width(set)) - 1;
}

bool PatchMap::overlapped(int address) const
{
    return std::popcount(users(address)) >= 2;
}

} // namespace tz58
