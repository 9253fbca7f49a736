// Channel roles from remarks and the mixing of a fixture's levels into one colour.
#include "pictures/fixture_colour.h"

#include <algorithm>

namespace tz58
{

namespace
{
// Pairs a UTF-8 remark name with its role; the table is searched in order.
struct RoleName {
    const char *utf8;
    ColourRole role;
};
constexpr RoleName RoleNames[] = {
    {"r", ColourRole::Red},         {"red", ColourRole::Red},      {"红", ColourRole::Red},
    {"红色", ColourRole::Red},      {"g", ColourRole::Green},      {"green", ColourRole::Green},
    {"绿", ColourRole::Green},      {"绿色", ColourRole::Green},   {"b", ColourRole::Blue},
    {"blue", ColourRole::Blue},     {"蓝", ColourRole::Blue},      {"蓝色", ColourRole::Blue},
    {"w", ColourRole::White},       {"white", ColourRole::White},  {"白", ColourRole::White},
    {"白色", ColourRole::White},    {"a", ColourRole::Amber},      {"amber", ColourRole::Amber},
    {"琥珀", ColourRole::Amber},    {"琥珀色", ColourRole::Amber}, {"d", ColourRole::Dimmer},
    {"dimmer", ColourRole::Dimmer}, {"调光", ColourRole::Dimmer},
};

constexpr int MaxLevel = 255;

int clampLevel(int level)
{
    return std::clamp(level, 0, MaxLevel);
}
} // namespace

ColourRole colourRoleOf(QStringView remark)
{
    const QStringView name = remark.trimmed();
    // No name in the table is longer than "dimmer" (6 units), so longer remarks skip the
    // comparisons.
    if (name.isEmpty() || name.size() > 6)
        return ColourRole::None;
    // The names as QStrings, built once; the table itself never changes.
    static const auto names = [] {
        std::array<QString, std::size(RoleNames)> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = QString::fromUtf8(RoleNames[i].utf8);
        return out;
    }();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name.compare(names[i], Qt::CaseInsensitive) == 0)
            return RoleNames[i].role;
    return ColourRole::None;
}

// Channels past ChannelsPerFixture are ignored; roles_ is indexed from 1, so slot 0 stays None.
FixtureChannelRoles::FixtureChannelRoles(std::span<const QString> remarks)
    : count_(int(std::min<std::size_t>(remarks.size(), ChannelsPerFixture)))
{
    for (int c = 1; c <= count_; ++c) {
        const ColourRole r = colourRoleOf(remarks[std::size_t(c - 1)]);
        roles_[std::size_t(c)] = r;
        hasDimmer_ = hasDimmer_ || r == ColourRole::Dimmer;
        // A dimmer is not a colour channel: a fixture whose only role is "d" has a dimmer but no
        // colour and mixes to grey.
        hasColour_ = hasColour_ || (r != ColourRole::None && r != ColourRole::Dimmer);
    }
}

FixtureChannelRoles FixtureChannelRoles::ofFixture(const ShowData &show, int f)
{
    if (f < 1 || f > FixtureCount || !show.isPatched(f))
        return {};
    // ChannelRemark is indexed from 1, so subspan(1, count) skips slot 0 and starts at channel 1.
    const int count = std::min<int>(show.FixtureChannelCount[f], ChannelsPerFixture);
    return FixtureChannelRoles(
        std::span<const QString>(show.ChannelRemark[std::size_t(f)]).subspan(1, count));
}

template <typename Level> RgbColour FixtureChannelRoles::mix(std::span<const Level> levels) const
{
    // Highest level of each role, indexed by the role's number.
    std::array<int, 7> top{};
    // Taken over every channel, those without a role included; it is used only for the grey of a
    // fixture with neither colour nor dimmer.
    int highest = 0;
    // With fewer levels than channels, the missing roles keep 0 in top.
    const int n = std::min<int>(count_, int(levels.size()));
    for (int c = 1; c <= n; ++c) {
        // Out-of-range levels are clamped, e.g. -5 becomes 0 and 300 becomes 255.
        const int level = clampLevel(int(levels[std::size_t(c - 1)]));
        // The role's number indexes top; channels without a role collect in top[0], which the
        // mixing below never reads.
        const auto r = std::size_t(roles_[std::size_t(c)]);
        top[r] = std::max(top[r], level);
        highest = std::max(highest, level);
    }
    const auto at = [&top](ColourRole r) { return top[std::size_t(r)]; };
    if (!hasColour_) {
        const int grey = hasDimmer_ ? at(ColourRole::Dimmer) : highest;
        return {grey, grey, grey};
    }
    const int white = at(ColourRole::White);
    const int amber = at(ColourRole::Amber);
    // Example: red 100, white 50, amber 200 give red min(255, 350) = 255, green 0 + 50 + (600 + 2)
    // / 4 = 200 and blue 50; the +2 rounds three quarters of amber to the nearest whole.
    int red = std::min(MaxLevel, at(ColourRole::Red) + white + amber);
    int green = std::min(MaxLevel, at(ColourRole::Green) + white + (amber * 3 + 2) / 4);
    int blue = std::min(MaxLevel, at(ColourRole::Blue) + white);
    if (hasDimmer_) {
        const int dimmer = at(ColourRole::Dimmer);
        // Adding 127 before dividing rounds to the nearest: dimmer 128 turns 255, 200, 50 into
        // 128, 100, 25, and dimmer 255 leaves every value as it was.
        const auto scale = [dimmer](int v) { return (v * dimmer + MaxLevel / 2) / MaxLevel; };
        red = scale(red);
        green = scale(green);
        blue = scale(blue);
    }
    return {red, green, blue};
}

// Both overloads share mix: this one takes a step's stored cells, the other a frame's levels.
RgbColour FixtureChannelRoles::colour(std::span<const std::int16_t> levels) const
{
    return mix(levels);
}

RgbColour FixtureChannelRoles::colour(std::span<const Long> levels) const
{
    return mix(levels);
}

void FixtureColours::readPatch(const ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f)
        readFixture(show, f);
}

void FixtureColours::readFixture(const ShowData &show, int f)
{
    // Numbers outside 1..FixtureCount are ignored, so slot 0 is never written.
    if (f < 1 || f > FixtureCount)
        return;
    roles_[std::size_t(f)] = FixtureChannelRoles::ofFixture(show, f);
    Source &source = sources_[std::size_t(f)];
    source.patched = show.isPatched(f);
    source.channelCount = show.FixtureChannelCount[std::size_t(f)];
    // All remarks are copied, though sameSource compares only the first channelCount of them.
    for (int c = 1; c <= ChannelsPerFixture; ++c)
        source.remarks[std::size_t(c - 1)] = show.ChannelRemark[std::size_t(f)][std::size_t(c)];
}

bool FixtureColours::sameSource(const Source &source, const ShowData &show, int f)
{
    // Patched state and channel count are checked first; remarks past the count are not compared,
    // so editing them causes no re-read.
    if (source.patched != show.isPatched(f) ||
        source.channelCount != show.FixtureChannelCount[std::size_t(f)])
        return false;
    // Clamping keeps a negative or oversized count from indexing past the stored remarks.
    const int count = std::clamp<int>(source.channelCount, 0, ChannelsPerFixture);
    for (int c = 1; c <= count; ++c)
        if (source.remarks[std::size_t(c - 1)] != show.ChannelRemark[std::size_t(f)][std::size_t(c)])
            return false;
    return true;
}

// On the first call the default sources match every unpatched fixture with no channel count, which
// is skipped; its default roles equal what ofFixture would give it.
std::bitset<FixtureCount + 1> FixtureColours::sync(const ShowData &show)
{
    std::bitset<FixtureCount + 1> changed;
    for (int f = 1; f <= FixtureCount; ++f) {
        if (sameSource(sources_[std::size_t(f)], show, f))
            continue;
        readFixture(show, f);
        changed.set(std::size_t(f));
    }
    return changed;
}

const FixtureChannelRoles &FixtureColours::roles(int f) const
{
    // Numbers outside 1..FixtureCount map to slot 0, which always holds no channels, so the
    // look-ups below return nothing.
    return roles_[std::size_t(f >= 1 && f <= FixtureCount ? f : 0)];
}

std::optional<RgbColour> FixtureColours::stepColour(const ShowData &show, int p, int f, int s) const
{
    const FixtureChannelRoles &r = roles(f);
    // The step is checked before its cell pointer is taken.
    if (r.channelCount() == 0 || !LevelTable::inRange(p, f, s, 0))
        return std::nullopt;
    const std::int16_t *cells = show.ChannelValue.channelCells(p, f, s);
    // cells + 1 is passed as channel 1, so cells[c] is read as channel c.
    return r.colour(std::span<const std::int16_t>(cells + 1, std::size_t(r.channelCount())));
}

std::optional<RgbColour> FixtureColours::frameColour(const ShowData &show, const PreviewFrame &frame,
                                                     int f) const
{
    const FixtureChannelRoles &r = roles(f);
    if (r.channelCount() == 0)
        return std::nullopt;
    std::array<Long, ChannelsPerFixture> levels{};
    // Channel c is read at address start + c - 1, e.g. start 10 with three channels reads 10, 11
    // and 12.
    const int start = show.FixtureStartAddress[std::size_t(f)];
    for (int c = 1; c <= r.channelCount(); ++c)
        levels[std::size_t(c - 1)] = frame.level(start + c - 1);
    return r.colour(std::span<const Long>(levels.data(), std::size_t(r.channelCount())));
}

} // namespace tz58
