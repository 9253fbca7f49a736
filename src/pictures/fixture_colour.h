// FixtureColour: the colour a fixture shows for a set of its channel levels. Channel remarks
// give channels their part in the colour (red, green, blue, white, amber or dimmer); the roles
// are read once per remark change and then mixed for any number of steps or frames.
#pragma once

#include "editor/fader_box_texts.h"
#include "preview/preview_frame.h"
#include "show/show_data.h"

#include <QStringView>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

namespace tz58
{

// The part a channel plays in its fixture's colour.
enum class ColourRole : std::uint8_t { None, Red, Green, Blue, White, Amber, Dimmer };

// The role a channel remark gives its channel. The remark is taken without surrounding blanks
// and in any case: "r"/"red"/"红"/"红色", "g"/"green"/"绿"/"绿色", "b"/"blue"/"蓝"/"蓝色",
// "w"/"white"/"白"/"白色", "a"/"amber"/"琥珀"/"琥珀色", "d"/"dimmer"/"调光"; anything else None.
ColourRole colourRoleOf(QStringView remark);

// The roles of one fixture's channels 1..count.
class FixtureChannelRoles
{
public:
    // A fixture without channels (unpatched).
    FixtureChannelRoles() = default;
    // Roles from remarks[0] (channel 1) onwards; at most 20 channels count.
    explicit FixtureChannelRoles(std::span<const QString> remarks);
    // Fixture f of the show: its channel remarks 1..FixtureChannelCount, or no channels when
    // it is not patched (no start address or no channel count) or f is outside 1..56.
    static FixtureChannelRoles ofFixture(const ShowData &show, int f);

    int channelCount() const { return count_; }
    ColourRole role(int channel) const
    {
        return channel >= 1 && channel <= count_ ? roles_[std::size_t(channel)] : ColourRole::None;
    }

    // The colour for the levels of channels 1..count (levels[0] is channel 1; missing levels
    // count as 0, each level is taken within 0..255):
    // - with colour channels: red + white + amber, green + white + 3/4 amber, blue + white, each
    //   at most 255, scaled by the dimmer level / 255 when there is a dimmer;
    // - with only a dimmer: grey at the dimmer level;
    // - otherwise grey at the highest level.
    // Where a role has several channels, the highest of their levels counts.
    RgbColour colour(std::span<const std::int16_t> levels) const;
    RgbColour colour(std::span<const Long> levels) const;
    // A red, green, blue, white or amber channel exists (the effect generator asks).
    bool hasColourChannels() const { return hasColour_; }

private:
    template <typename Level> RgbColour mix(std::span<const Level> levels) const;

    std::array<ColourRole, ChannelsPerFixture + 1> roles_{};
    int count_ = 0;
    bool hasColour_ = false;
    bool hasDimmer_ = false;
};

// The roles of all 56 fixtures, kept for repeated colour look-ups.
class FixtureColours
{
public:
    // Reads every fixture's patch and channel remarks.
    void readPatch(const ShowData &show);
    // Reads fixture f again after its patch or remarks changed.
    void readFixture(const ShowData &show, int f);
    // Reads again exactly the fixtures whose patch or channel remarks differ from what was read
    // last, and says which they were (bit f for fixture f); cheap when nothing changed.
    std::bitset<FixtureCount + 1> sync(const ShowData &show);

    const FixtureChannelRoles &roles(int f) const;

    // Fixture f's colour in step s of program p; nothing for an unpatched fixture.
    std::optional<RgbColour> stepColour(const ShowData &show, int p, int f, int s) const;
    // Fixture f's colour from the levels of a frame at its start address (channels past the
    // frame's storage count as 0); nothing for an unpatched fixture.
    std::optional<RgbColour> frameColour(const ShowData &show, const PreviewFrame &frame, int f) const;

private:
    // What a fixture's roles were read from.
    struct Source {
        bool patched = false;
        int channelCount = 0;
        std::array<QString, ChannelsPerFixture> remarks;
    };
    static bool sameSource(const Source &source, const ShowData &show, int f);

    std::array<FixtureChannelRoles, FixtureCount + 1> roles_{};
    std::array<Source, FixtureCount + 1> sources_{};
};

} // namespace tz58
