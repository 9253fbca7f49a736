// The DMX monitor's cells.
#include "pictures/dmx_monitor.h"

namespace tz58
{

DmxMonitor::Changes DmxMonitor::update(const ShowData &show, const PreviewFrame &frame)
{
    // Both caches re-read the show only when the patch, remarks or room addresses changed, which
    // keeps a per-frame update cheap.
    map_.sync(show);
    colours_.sync(show);
    // Indexed by fixture number; slot 0 stays black, so channels without a fixture (topFixture 0)
    // and fixtures without a colour show black.
    std::array<RgbColour, FixtureCount + 1> colours{};
    for (const PatchedFixture &patched : map_.fixtures())
        colours[std::size_t(patched.fixture)] =
            colours_.frameColour(show, frame, patched.fixture).value_or(RgbColour{});

    Changes changes;
    if (first_)
        changes.set();
    first_ = false;
    for (int c = 1; c <= Channels; ++c) {
        const int fixture = map_.topFixture(c);
        // Only the low byte is kept, e.g. a level of 300 shows as 44.
        const MonitorCell cell{std::uint8_t(static_cast<unsigned>(frame.level(c)) & 0xFFU),
                               std::uint8_t(fixture), map_.overlapped(c), map_.room(c),
                               colours[std::size_t(fixture)]};
        auto &shown = cells_[std::size_t(c)];
        if (!(shown == cell)) {
            shown = cell;
            changes.set(std::size_t(c));
        }
    }
    // Channel 0 does not exist; the first update's set() also set its bit.
    changes.reset(0);
    return changes;
}

} // namespace tz58
