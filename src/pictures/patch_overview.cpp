// The patch overview's address cells.
#include "pictures/patch_overview.h"

#include <algorithm>
#include <bit>

namespace tz58
{

PatchOverview::Changes PatchOverview::update(const ShowData &show, int p, int s)
{
    // Both helpers are synced to this show before anything is read, so the fixtures, users and
    // colours below all describe the same patch.
    map_.sync(show);
    colours_.sync(show);
    // Indexed by fixture number. Slot 0, and any fixture not in the map, keeps the default colour,
    // and an address with no fixture (topFixture 0) picks that colour up.
    std::array<RgbColour, FixtureCount + 1> colours{};
    std::bitset<Addresses + 1> starts;
    for (const PatchedFixture &patched : map_.fixtures()) {
        const RgbColour colour = colours_.stepColour(show, p, patched.fixture, s).value_or(RgbColour{});
        // The dark test looks only at the brightest part. (10, 20, 23) has a maximum of 23 < 24
        // and shows as PatchedColour, while (0, 0, 24) keeps its own colour.
        const bool dark = std::max({colour.red, colour.green, colour.blue}) < DarkBelow;
        colours[std::size_t(patched.fixture)] = dark ? PatchedColour : colour;
        // Start addresses past the last address are skipped, because bitset::set would throw
        // std::out_of_range for them.
        if (patched.first <= Addresses)
            starts.set(std::size_t(patched.first));
    }

    Changes changes;
    // The first update reports every address, so the whole map is painted once, even cells that
    // equal their default.
    if (first_)
        changes.set();
    first_ = false;
    for (int a = 1; a <= Addresses; ++a) {
        const int fixture = map_.topFixture(a);
        const bool overlapped = map_.overlapped(a);
        // The lowest set bit of the address's users mask is used as the fixture number whose
        // colour fills the underneath half.
        const int under = overlapped ? std::countr_zero(map_.users(a)) : 0;
        const AddressCell cell{fixture,
                               colours[std::size_t(fixture)],
                               overlapped,
                               overlapped ? colours[std::size_t(under)] : RgbColour{},
                               starts.test(std::size_t(a)),
                               map_.room(a)};
        AddressCell &shown = cells_[std::size_t(a)];
        // Only a cell that differs from the one last reported is copied and flagged.
        if (!(shown == cell)) {
            shown = cell;
            changes.set(std::size_t(a));
        }
    }
    // Bit 0 is no address. Only the first-update set() turns it on, and it is cleared here so
    // callers see just 1..Addresses.
    changes.reset(0);
    return changes;
}

std::bitset<FixtureCount + 1> PatchOverview::warnedFixtures() const
{
    std::bitset<FixtureCount + 1> warned;
    // Each warning marks its own fixture. Its otherFixture is marked only when it lies in
    // 1..FixtureCount, so 0 or an out-of-range number is skipped.
    for (const PatchWarning &warning : map_.warnings()) {
        warned.set(std::size_t(warning.fixture));
        if (warning.otherFixture >= 1 && warning.otherFixture <= FixtureCount)
            warned.set(std::size_t(warning.otherFixture));
    }
    return warned;
}

} // namespace tz58
