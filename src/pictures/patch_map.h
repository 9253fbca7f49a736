// PatchMap: which fixture uses each of the 512 DMX addresses, read from the fixture patch and
// the room channels of the global settings (exhaust fans and air conditioner). It lists the
// patched fixtures and the faults a patch may hold without refusing it: fixtures sharing
// addresses, a fixture reaching past address 512, and fixture channels that the fans or the air
// conditioner use (those channels are forced to 0 in every frame sent).
#pragma once

#include "show/show_data.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tz58
{

// What the global settings put on an address.
enum class RoomChannel : std::uint8_t { None, Fan1, Fan2, AirCon };

// One patched fixture: its addresses first..last (last may lie past 512).
struct PatchedFixture {
    int fixture = 0;
    int first = 0;
    int last = 0;
    int channelCount = 0;
    QString remark;
    friend bool operator==(const PatchedFixture &, const PatchedFixture &) = default;
};

struct PatchWarning {
    enum class Kind : std::uint8_t { Overlap, PastEnd, Room };
    Kind kind = Kind::Overlap;
    int fixture = 0;
    // Overlap: the other (higher-numbered) fixture. Room: what the settings use there.
    int otherFixture = 0;
    RoomChannel room = RoomChannel::None;
    // The addresses concerned.
    int first = 0;
    int last = 0;
    friend bool operator==(const PatchWarning &, const PatchWarning &) = default;
};

// The user's text for a warning, e.g. "灯具3与灯具5地址重叠：10-12".
QString patchWarningText(const PatchWarning &warning);
// "排风1", "排风2", "空调", or empty.
QString roomChannelName(RoomChannel room);

class PatchMap
{
public:
    static constexpr int Addresses = 512;
    // Bit f is set for fixture f.
    using FixtureSet = std::uint64_t;

    // Reads the patch and the room channels.
    void read(const ShowData &show);
    // Reads again when the start addresses, channel counts, fixture remarks or room addresses
    // differ from what was read last; true when it did. Cheap when nothing changed.
    bool sync(const ShowData &show);

    // The fixtures using an address 1..512; none outside.
    FixtureSet users(int address) const { return inRange(address) ? users_[std::size_t(address)] : 0; }
    // The highest-numbered fixture at an address, whose level the frame carries there; 0 for none.
    int topFixture(int address) const;
    // Two or more fixtures use the address.
    bool overlapped(int address) const;
    RoomChannel room(int address) const
    {
        return inRange(address) ? rooms_[std::size_t(address)] : RoomChannel::None;
    }

    // The patched fixtures in number order.
    const std::vector<PatchedFixture> &fixtures() const { return fixtures_; }
    // Overlaps (by pair, in fixture order), then fixtures past 512, then room channels in use.
    const std::vector<PatchWarning> &warnings() const { return warnings_; }

private:
    // What read() depends on.
    struct Source {
        std::array<int, FixtureCount + 1> start{};
        std::array<int, FixtureCount + 1> count{};
        std::array<QString, FixtureCount + 1> remark{};
        std::array<long long, FanCount + 1> fan{};
        long long airConAddress = 0;
        long long airConCount = 0;
        friend bool operator==(const Source &, const Source &) = default;
    };
    static Source sourceOf(const ShowData &show);
    static bool inRange(int address) { return address >= 1 && address <= Addresses; }
    void markRoom(RoomChannel room, long long address, int width);

    bool read_ = false;
    Source source_;
    std::array<FixtureSet, Addresses + 1> users_{};
    std::array<RoomChannel, Addresses + 1> rooms_{};
    std::vector<PatchedFixture> fixtures_;
    std::vector<PatchWarning> warnings_;
};

} // namespace tz58
