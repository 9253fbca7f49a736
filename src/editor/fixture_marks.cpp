// Marks, colours and captions of the fixture buttons, and the right-click link rules.
#include "editor/fixture_marks.h"

namespace tz58
{

std::uint32_t fixtureMarkColour(FixtureMark mark)
{
    switch (mark) {
    case FixtureMark::Unpatched:
        return 0x404040;
    case FixtureMark::Patched:
        return 0xFFFFC0;
    case FixtureMark::Selected:
        return 0x00FF00;
    case FixtureMark::Linked:
        return 0xFFFF00;
    }
    // This is reached only for a value outside the four marks, which then shows in the unpatched
    // colour.
    return 0x404040;
}

QString fixtureCaption(const ShowData &show, int f, bool addressStyle)
{
    // Fixture 0 and numbers past 56 get an empty caption, as caption() returns for them through
    // slot 0.
    if (f < 1 || f > FixtureCount)
        return {};
    // A fixture with start address 12 and 6 channels reads "A12 - T6".
    if (addressStyle)
        return QStringLiteral("A%1 - T%2").arg(show.FixtureStartAddress[f]).arg(show.FixtureChannelCount[f]);
    return show.FixtureRemark[f];
}

FixtureMarks::FixtureMarks()
{
    marks_.fill(FixtureMark::Unpatched);
}

void FixtureMarks::fun_灯具颜色变化(const ShowData &show)
{
    for (int f = 1; f <= FixtureCount; ++f) {
        // isPatched picks one of the two base marks, which drops every Selected and Linked mark.
        marks_[std::size_t(f)] = show.isPatched(f) ? FixtureMark::Patched : FixtureMark::Unpatched;
        captions_[std::size_t(f)] = fixtureCaption(show, f, addressCaptions_);
    }
}

void FixtureMarks::select(int f)
{
    if (valid(f))
        marks_[std::size_t(f)] = FixtureMark::Selected;
}

int FixtureMarks::fun_灯具地址通道描述_选中数() const
{
    int n = 0;
    for (int f = 1; f <= FixtureCount; ++f)
        n += marks_[std::size_t(f)] == FixtureMark::Selected ? 1 : 0;
    return n;
}

LinkRefusal FixtureMarks::linkRefusal(const ShowData &show, int current, int f) const
{
    // The rules are tested in the order LinkRefusal lists, so the first one that fails is the one
    // reported.
    if (current == 0)
        return LinkRefusal::NoCurrentFixture;
    if (!valid(f) || show.FixtureChannelCount[f] == 0 || show.FixtureStartAddress[f] == 0)
        return LinkRefusal::NotPatched;
    if (fun_灯具地址通道描述_选中数() != 1)
        return LinkRefusal::NotOneSelected;
    // A current fixture outside 1..56 is reported as a channel-count difference, since its count
    // cannot be read.
    if (current < 0 || current > FixtureCount ||
        show.FixtureChannelCount[current] != show.FixtureChannelCount[f])
        return LinkRefusal::ChannelCountDiffers;
    // The selected fixture cannot be linked to itself.
    if (mark(f) == FixtureMark::Selected)
        return LinkRefusal::IsSelected;
    return LinkRefusal::None;
}

LinkRefusal FixtureMarks::toggleLink(const ShowData &show, int current, int f)
{
    const LinkRefusal refusal = linkRefusal(show, current, f);
    if (refusal == LinkRefusal::None)
        marks_[std::size_t(f)] = mark(f) == FixtureMark::Linked ? FixtureMark::Patched : FixtureMark::Linked;
    return refusal;
}

} // namespace tz58
