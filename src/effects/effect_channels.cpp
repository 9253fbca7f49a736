// Channel roles of an effect and the levels a colour puts on them.
#include "effects/effect_channels.h"

#include <algorithm>

namespace tz58
{

namespace
{
// The top of the level range, and the level the dimmer takes for any colour that is not black.
constexpr int Full = 255;

int clampLevel(int v)
{
    // Out-of-range colour components are pulled into 0..255 before any share is worked out, e.g.
    // 300 becomes 255 and -5 becomes 0.
    return std::clamp(v, 0, Full);
}
} // namespace

MoveRole moveRoleOf(QStringView remark)
{
    // Blanks around the remark are ignored and the compare ignores case, so " Pan " and "PAN" both
    // give Pan.
    const QStringView name = remark.trimmed();
    const auto is = [&name](const char16_t *text) {
        return name.compare(QStringView(text), Qt::CaseInsensitive) == 0;
    };
    if (is(u"x") || is(u"pan") || is(u"水平"))
        return MoveRole::Pan;
    if (is(u"y") || is(u"tilt") || is(u"垂直"))
        return MoveRole::Tilt;
    return MoveRole::None;
}

// The colour roles come from FixtureChannelRoles, and each channel's remark is then read for a
// move role. Channels are counted from 1, so index 0 of move_ stays None. The pan and tilt flags
// only accumulate, so a single pan and a single tilt channel anywhere make canMove() true.
EffectChannels EffectChannels::ofFixture(const ShowData &show, int f)
{
    EffectChannels out;
    out.roles_ = FixtureChannelRoles::ofFixture(show, f);
    for (int c = 1; c <= out.channelCount(); ++c) {
        const MoveRole r = moveRoleOf(show.ChannelRemark[std::size_t(f)][std::size_t(c)]);
        out.move_[std::size_t(c)] = r;
        out.hasPan_ = out.hasPan_ || r == MoveRole::Pan;
        out.hasTilt_ = out.hasTilt_ || r == MoveRole::Tilt;
    }
    return out;
}

ColourShares EffectChannels::shares(RgbColour colour) const
{
    const int r0 = clampLevel(colour.red);
    const int g0 = clampLevel(colour.green);
    const int b0 = clampLevel(colour.blue);
    ColourShares s;
    bool hasWhite = false;
    bool hasAmber = false;
    // Only whether a white or an amber channel exists matters here, not how many there are or
    // where they sit.
    for (int c = 1; c <= channelCount(); ++c) {
        hasWhite = hasWhite || roles_.role(c) == ColourRole::White;
        hasAmber = hasAmber || roles_.role(c) == ColourRole::Amber;
    }
    int r = r0, g = g0, b = b0;
    // White takes the grey part first, then amber works on what is left. For example, (200,150,50)
    // with both channels gives white 50, leaving (150,100,0). Amber is then min(150, 401/3) = 133,
    // leaving red 17 and green 100 - 401/4 = 0.
    if (hasWhite) {
        s.white = std::min({r, g, b});
        r -= s.white;
        g -= s.white;
        b -= s.white;
    }
    if (hasAmber) {
        // Amber adds its level to red and three quarters of it, rounded, to green.
        s.amber = std::min(r, (4 * g + 1) / 3);
        r -= s.amber;
        g -= (s.amber * 3 + 2) / 4;
    }
    s.red = r;
    s.green = g;
    s.blue = b;
    // The dimmer is all or nothing; the brightness itself is carried by the colour shares.
    s.dimmer = (r0 | g0 | b0) != 0 ? Full : 0;
    return s;
}

std::uint32_t EffectChannels::writeColour(RgbColour colour, std::int16_t *levels) const
{
    std::uint32_t written = 0;
    const int n = channelCount();
    if (n == 0)
        return 0;
    // With no colour channel, the brightest component stands for the colour, e.g. (30,200,90) puts
    // 200 on every dimmer.
    if (!roles_.hasColourChannels()) {
        const int brightness = clampLevel(std::max({colour.red, colour.green, colour.blue}));
        for (int c = 1; c <= n; ++c) {
            if (roles_.role(c) == ColourRole::Dimmer) {
                levels[c] = std::int16_t(brightness);
                written |= 1U << c;
            }
        }
        // A fixture with neither colour nor dimmer channels gets the brightness on channel 1, so
        // some channel is always written when the fixture has any channels.
        if (written == 0) {
            levels[1] = std::int16_t(brightness);
            written = 1U << 1;
        }
        return written;
    }
    const ColourShares s = shares(colour);
    for (int c = 1; c <= n; ++c) {
        // -1 marks a channel the colour does not touch; its level in `levels` is left as it was.
        int level = -1;
        switch (roles_.role(c)) {
        case ColourRole::Red:
            level = s.red;
            break;
        case ColourRole::Green:
            level = s.green;
            break;
        case ColourRole::Blue:
            level = s.blue;
            break;
        case ColourRole::White:
            level = s.white;
            break;
        case ColourRole::Amber:
            level = s.amber;
            break;
        case ColourRole::Dimmer:
            level = s.dimmer;
            break;
        case ColourRole::None:
            break;
        }
        if (level >= 0) {
            levels[c] = std::int16_t(level);
            written |= 1U << c;
        }
    }
    return written;
}

std::uint32_t EffectChannels::writePosition(int x, int y, std::int16_t *levels) const
{
    // A fixture with pan but no tilt, or tilt but no pan, gets no position at all.
    if (!canMove())
        return 0;
    std::uint32_t written = 0;
    for (int c = 1; c <= channelCount(); ++c) {
        const MoveRole r = move_[std::size_t(c)];
        if (r == MoveRole::None)
            continue;
        // Pan channels take x and tilt channels take y, clamped to 0..255. Every pan channel gets
        // the same x.
        levels[c] = std::int16_t(clampLevel(r == MoveRole::Pan ? x : y));
        written |= 1U << c;
    }
    return written;
}

} // namespace tz58
