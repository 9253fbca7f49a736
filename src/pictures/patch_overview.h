// PatchOverview: what the patch overview shows in its address map: for each of the 512
// addresses the fixture using it with that fixture's colour in the step being edited, whether
// fixtures overlap there, whether the address starts a fixture, and the room channel the global
// settings put on it. Each update says which addresses look different, so the map repaints
// only those.
#pragma once

#include "pictures/fixture_colour.h"
#include "pictures/patch_map.h"

#include <array>
#include <bitset>

namespace tz58
{

struct AddressCell {
    // The fixture using the address (the highest-numbered where several do); 0 for none.
    int fixture = 0;
    // The fixture's colour in the step; a fixture that is dark there (or whose step does not
    // exist) shows as PatchedColour, like its patched fixture button.
    RgbColour colour{};
    bool overlapped = false;
    // Where fixtures overlap: the colour of the lowest-numbered of them, whose level the frame
    // does not carry there.
    RgbColour underColour{};
    // The address is the start address of some fixture.
    bool start = false;
    RoomChannel room = RoomChannel::None;
    friend bool operator==(const AddressCell &, const AddressCell &) = default;
};

class PatchOverview
{
public:
    static constexpr int Addresses = PatchMap::Addresses;
    static constexpr int Columns = 32;
    static constexpr int Rows = Addresses / Columns;
    // The light yellow of a patched fixture button.
    static constexpr RgbColour PatchedColour{255, 255, 192};
    // Colours whose every part stays below this read as dark.
    static constexpr int DarkBelow = 24;
    using Changes = std::bitset<Addresses + 1>;

    // Reads the patch, the room channels and the colours of step s of program p; returns the
    // addresses whose cell changed (all on the first update).
    Changes update(const ShowData &show, int p, int s);

    const AddressCell &cell(int address) const
    {
        return cells_[std::size_t(address >= 1 && address <= Addresses ? address : 0)];
    }
    const PatchMap &map() const { return map_; }
    // The fixtures named by a warning (bit f for fixture f), for marking their list rows.
    std::bitset<FixtureCount + 1> warnedFixtures() const;

private:
    PatchMap map_;
    FixtureColours colours_;
    std::array<AddressCell, Addresses + 1> cells_{};
    bool first_ = true;
};

} // namespace tz58
