// Fixture selection, links, patching and caption style of the editor's fixture buttons.
#include "editor/patch_controller.h"

#include "common/common_functions.h"
#include "editor/channel_templates.h"
#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"

#include <algorithm>
#include <cmath>

namespace tz58
{

namespace
{
constexpr int MaxStartAddress = 512;
} // namespace

// Out-of-range i, 0 included, resets the whole patch view to its defaults, which empties and
// disables the fields, and leaves no fixture current. Otherwise the fields show fixture i's stored
// start address, channel count and remark as text.
void PatchController::enableFields(int i)
{
    PatchFieldsView &patch = s_.view.patch;
    if (i <= 0 || i > FixtureCount) {
        patch = PatchFieldsView{};
        s_.context.CurrentFixture = 0;
        return;
    }
    patch.enabled = true;
    patch.startAddress = QString::number(s_.show.FixtureStartAddress[i]);
    patch.channelCount = QString::number(s_.show.FixtureChannelCount[i]);
    patch.remark = s_.show.FixtureRemark[i];
    s_.context.CurrentFixture = Integer(i);
}

void PatchController::describe(int i)
{
    // CurrentFixture is cleared first and is set again only through enableFields, so with two or
    // more fixtures Selected no fixture stays current.
    s_.context.CurrentFixture = 0;
    const int selected = s_.fixtures.fun_灯具地址通道描述_选中数();
    // With two or more fixtures Selected the fields are emptied and disabled. Fader columns appear
    // only when exactly one fixture is Selected, and then as many as fixture i has channels.
    enableFields(selected >= 2 ? 0 : i);
    s_.showFaderColumns(selected == 1 ? s_.channelCount(i) : 0);
}

void PatchController::fixtureClicked(int i)
{
    if (i < 1 || i > FixtureCount)
        return;
    // Only a patched fixture replaces the selection: the selection is cleared and i becomes the
    // one Selected fixture. Clicking an unpatched fixture leaves the selection as it was.
    if (s_.show.isPatched(i)) {
        s_.Command清除选择_Click();
        s_.fixtures.select(i);
    }
    describe(i);
    s_.fun_灯具推杆数据赋值(i);
}

LinkRefusal PatchController::fixtureRightPressed(int i)
{
    return s_.fixtures.toggleLink(s_.show, s_.context.CurrentFixture, i);
}

bool PatchController::patchFieldKey(int characterCode)
{
    // Fun_KeyFilter returns nonzero for a key that may pass.
    return Fun_KeyFilter(characterCode, KeyHexDigitsAndEditing) != 0;
}

std::optional<int> PatchController::patchNumber(const QString &text, int high)
{
    const auto value = parseBoxNumber(text);
    // Numbers beyond 1e9 in magnitude are refused before rounding, so the conversion to long long
    // never sees a huge value.
    if (!value || std::abs(*value) > 1e9)
        return std::nullopt;
    // The check against 0..high comes after rounding: "-0.4" gives 0 and passes, and "512.5"
    // rounds half to even to 512, so it passes at high 512.
    const long long rounded = roundHalfEven(*value);
    if (rounded < 0 || rounded > high)
        return std::nullopt;
    return int(rounded);
}

PatchController::UnappliedFields PatchController::unappliedFields() const
{
    const int f = s_.context.CurrentFixture;
    const PatchFieldsView &patch = s_.view.patch;
    if (!patch.enabled || f < 1 || f > FixtureCount)
        return {};
    // The comparison is between texts, so typing "010" over a stored 10 counts as unapplied even
    // though it stores the same number.
    return {patch.startAddress != QString::number(s_.show.FixtureStartAddress[f]),
            patch.channelCount != QString::number(s_.show.FixtureChannelCount[f]),
            patch.remark != s_.show.FixtureRemark[f]};
}

QString PatchController::setPressed()
{
    const int f = s_.context.CurrentFixture;
    if (f <= 0 || f > FixtureCount)
        return {};
    PatchFieldsView &patch = s_.view.patch;
    const auto start = patchNumber(patch.startAddress, MaxStartAddress);
    // The channel count is read only once the start address is valid. Either failure resets both
    // fields together.
    const auto count = start ? patchNumber(patch.channelCount, ChannelsPerFixture) : std::nullopt;
    if (!start || !count) {
        patch.startAddress = QStringLiteral("0");
        patch.channelCount = QStringLiteral("0");
        return QString::fromUtf8(EditorText::InputError);
    }
    s_.show.FixtureStartAddress[f] = Integer(*start);
    s_.show.FixtureChannelCount[f] = Integer(*count);
    s_.show.FixtureRemark[f] = patch.remark;
    // Clearing the selection repaints the buttons from the new patch and hides the fader columns.
    s_.Command清除选择_Click();
    return {};
}

void PatchController::showRestoredPatch()
{
    s_.Command清除选择_Click();
    enableFields(s_.context.CurrentFixture);
}

void PatchController::forgetFixture()
{
    s_.Command清除选择_Click();
    enableFields(0);
}

bool PatchController::channelTemplatePicked(int index)
{
    const int f = s_.context.CurrentFixture;
    const QStringList remarks = ChannelTemplates::remarks(index);
    // At most as many remarks as both the fixture and the template have: a 12-channel fixture and
    // an 8-entry template write channels 1..8.
    const int count = std::min<int>(s_.channelCount(f), int(remarks.size()));
    if (f <= 0 || f > FixtureCount || count == 0)
        return false;
    for (int c = 1; c <= count; ++c)
        s_.remarkBoxChanged(c, remarks[c - 1]);
    return true;
}

void PatchController::addressCaptionsClicked(bool ticked)
{
    // The style is set before the repaint so the repaint draws the new captions.
    s_.fixtures.setAddressCaptions(ticked);
    s_.fixtures.fun_灯具颜色变化(s_.show);
}

} // namespace tz58
