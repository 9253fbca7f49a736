// DmxMonitor: what the DMX monitor shows of a frame: for each of the 512 channels the level
// sent, the fixture whose level it is, the colour of that fixture in the frame, and whether the
// fans or the air conditioner of the global settings own the channel (such channels are sent
// as 0). Each update says which channels look different, so a view repaints only those.
#pragma once

#include "pictures/fixture_colour.h"
#include "pictures/patch_map.h"
#include "preview/preview_frame.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace tz58
{

struct MonitorCell {
    // The level as sent: the low byte of the frame's level.
    std::uint8_t level = 0;
    // The fixture whose level the channel carries (the highest-numbered one where several
    // share it); 0 for none.
    std::uint8_t fixture = 0;
    bool overlapped = false;
    RoomChannel room = RoomChannel::None;
    // The fixture's colour in the frame; black for a channel without fixture.
    RgbColour colour{};
    friend bool operator==(const MonitorCell &, const MonitorCell &) = default;
};

class DmxMonitor
{
public:
    static constexpr int Channels = PreviewFrame::SentChannels;
    // Bit c for channel c.
    using Changes = std::bitset<Channels + 1>;

    // Reads the frame as it was last sent (masked) with the show's patch and room channels;
    // returns the channels whose cell changed. The first update returns all of them.
    Changes update(const ShowData &show, const PreviewFrame &frame);

    const MonitorCell &cell(int channel) const
    {
        return cells_[std::size_t(channel >= 1 && channel <= Channels ? channel : 0)];
    }

private:
    PatchMap map_;
    FixtureColours colours_;
    std::array<MonitorCell, Channels + 1> cells_{};
    bool first_ = true;
};

} // namespace tz58
