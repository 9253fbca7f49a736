// EffectChannels: which channels of a fixture an effect writes, read from the channel remarks
// with the rules of the fixture colours (r/g/b/w/a/d, 红/绿/蓝/白/琥珀/调光), plus x/y (pan and
// tilt) for the moving heads; and how a colour becomes levels on those channels. White and
// amber take their share of a colour, the dimmer goes to full while the colour is not black,
// and a fixture without colour channels shows the colour's brightness on its dimmer, or on its
// first channel when it has no dimmer either.
#pragma once

#include "editor/fader_box_texts.h"
#include "pictures/fixture_colour.h"
#include "show/show_data.h"

#include <QStringView>
#include <array>
#include <cstdint>

namespace tz58
{

enum class MoveRole : std::uint8_t { None, Pan, Tilt };

// "x"/"pan"/"水平" give Pan, "y"/"tilt"/"垂直" Tilt, taken without surrounding blanks and in any
// case; anything else None.
MoveRole moveRoleOf(QStringView remark);

// The levels one fixture gets for a colour: the red, green, blue, white and amber channel levels
// and the dimmer level, before they are put on the channels.
struct ColourShares {
    int red = 0, green = 0, blue = 0, white = 0, amber = 0, dimmer = 0;
    friend bool operator==(const ColourShares &, const ColourShares &) = default;
};

class EffectChannels
{
public:
    EffectChannels() = default;
    // Fixture f of the show (no channels when it is not patched).
    static EffectChannels ofFixture(const ShowData &show, int f);

    int channelCount() const { return roles_.channelCount(); }
    const FixtureChannelRoles &colourRoles() const { return roles_; }
    MoveRole moveRole(int channel) const
    {
        return channel >= 1 && channel <= channelCount() ? move_[std::size_t(channel)] : MoveRole::None;
    }
    bool canMove() const { return hasPan_ && hasTilt_; }

    // The shares of `colour` on a fixture with these channels: with a white channel the grey
    // part of the colour goes to white, with an amber channel the amber part (red with three
    // quarters as much green) goes to amber, the rest to red, green and blue, so that the
    // fixture's colour comes out as `colour`.
    ColourShares shares(RgbColour colour) const;

    // Writes `colour` into levels[1..channelCount()]: colour, white, amber and dimmer channels,
    // or the brightness on the dimmers (or channel 1) of a fixture without colour channels.
    // Every other channel keeps its level. Returns the channels written as a bit set (bit c).
    std::uint32_t writeColour(RgbColour colour, std::int16_t *levels) const;
    // Writes x and y into the pan and tilt channels; nothing without both. Returns the channels
    // written.
    std::uint32_t writePosition(int x, int y, std::int16_t *levels) const;

private:
    FixtureChannelRoles roles_;
    std::array<MoveRole, ChannelsPerFixture + 1> move_{};
    bool hasPan_ = false;
    bool hasTilt_ = false;
};

} // namespace tz58
