// The small rig the effect tests write to: four RGB fixtures, a moving head, an RGBWA fixture, a
// fixture with a dimmer and a fixture without any labelled channel.
#pragma once

#include "show/show_data.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace tz58::test
{

enum RigFixture { Rgb1 = 1, Rgb2, Rgb3, Rgb4, Head, Rgbwa, DimmerOnly, Unlabelled };

inline void patch(ShowData &show, int f, int address, const QStringList &remarks)
{
    show.FixtureStartAddress[f] = Integer(address);
    show.FixtureChannelCount[f] = Integer(remarks.size());
    for (int c = 1; c <= remarks.size(); ++c)
        show.ChannelRemark[f][c] = remarks[c - 1];
}

inline std::unique_ptr<ShowData> effectRig()
{
    auto show = std::make_unique<ShowData>();
    for (int f = Rgb1; f <= Rgb4; ++f)
        patch(*show, f, 1 + 3 * (f - 1), {QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")});
    // Pan, tilt, dimmer, red, green, blue (labelled in Chinese) and a speed channel.
    patch(*show, Head, 13,
          {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("调光"), QStringLiteral("红"),
           QStringLiteral("绿"), QStringLiteral("蓝"), QStringLiteral("speed")});
    patch(*show, Rgbwa, 20,
          {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("W"),
           QStringLiteral("A")});
    patch(*show, DimmerOnly, 25, {QStringLiteral("strobe"), QStringLiteral("d")});
    patch(*show, Unlabelled, 27, {QString(), QString()});
    return show;
}

inline std::vector<int> rgbFixtures()
{
    return {Rgb1, Rgb2, Rgb3, Rgb4};
}

} // namespace tz58::test
