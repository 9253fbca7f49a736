// FixtureMarks: the mark of each of the 56 fixture buttons (unpatched, patched, selected, linked)
// with its colour, and the button captions in their two styles. The marks are state, not
// decoration: the one Selected mark and the set of Linked marks decide what a right click may
// link and which fixtures follow level edits.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <array>
#include <cstdint>

namespace tz58
{

enum class FixtureMark : std::uint8_t { Unpatched, Patched, Selected, Linked };

// The button colour of a mark, 0xRRGGBB: dark grey, light yellow, green, yellow.
std::uint32_t fixtureMarkColour(FixtureMark mark);

// The caption of fixture f: "A" address " - T" channel count when `addressStyle`, otherwise the
// fixture's remark.
QString fixtureCaption(const ShowData &show, int f, bool addressStyle);

// Why a right click does not toggle a link, by the first rule that fails (they are tested in
// this order).
enum class LinkRefusal {
    None,                // allowed: the mark toggles
    NoCurrentFixture,    // CurrentFixture is 0
    NotPatched,          // the clicked fixture has no channel count or no start address
    NotOneSelected,      // not exactly one button is marked Selected
    ChannelCountDiffers, // the clicked fixture's channel count differs from the current one's
    IsSelected,          // the clicked fixture is the selected one
};

class FixtureMarks
{
public:
    FixtureMarks();

    FixtureMark mark(int f) const { return valid(f) ? marks_[std::size_t(f)] : FixtureMark::Unpatched; }
    bool isLinked(int f) const { return mark(f) == FixtureMark::Linked; }
    const QString &caption(int f) const { return captions_[std::size_t(valid(f) ? f : 0)]; }
    std::uint32_t colour(int f) const { return fixtureMarkColour(mark(f)); }
    bool addressCaptions() const { return addressCaptions_; }

    // fun_灯具颜色变化: every mark back to Patched or Unpatched from the patch (so no Selected or
    // Linked mark is left) and every caption from the patch in the current style.
    void fun_灯具颜色变化(const ShowData &show);
    // The caption style ("显示地址通道"); takes effect at the next repaint.
    void setAddressCaptions(bool addressStyle) { addressCaptions_ = addressStyle; }
    void select(int f);

    // fun_灯具地址通道描述_选中数: how many buttons are marked Selected.
    int fun_灯具地址通道描述_选中数() const;

    // The right-click rules for fixture f while `current` is CurrentFixture.
    LinkRefusal linkRefusal(const ShowData &show, int current, int f) const;
    // Applies a right click: toggles Linked/Patched when linkRefusal() allows it.
    LinkRefusal toggleLink(const ShowData &show, int current, int f);

private:
    static bool valid(int f) { return f >= 1 && f <= FixtureCount; }

    std::array<FixtureMark, FixtureCount + 1> marks_{};
    std::array<QString, FixtureCount + 1> captions_{};
    bool addressCaptions_ = false;
};

} // namespace tz58
