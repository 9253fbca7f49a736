// PatchController: the fixture part of the program editor window — the 56 fixture buttons (left
// click selects a fixture and loads its levels, right press links fixtures), the patch fields
// with "设置", and the caption-style tick "显示地址通道".
#pragma once

#include "editor/editor_session.h"
#include "editor/fixture_marks.h"

#include <QString>
#include <optional>

namespace tz58
{

class PatchController
{
public:
    explicit PatchController(EditorSession &session) : s_(session) {}

    // fun_灯具初始化, at window load: buttons painted from the patch, all fader columns hidden.
    void fun_灯具初始化() { s_.Command清除选择_Click(); }

    // Left click on fixture button i: a patched fixture becomes the one Selected fixture; then
    // i becomes CurrentFixture for the patch fields and the faders, the fader columns follow its
    // channel count when exactly one fixture is Selected, and the refresh loads i's levels.
    void fixtureClicked(int i);
    // Right press on fixture button i: toggles its link when the rules allow it.
    LinkRefusal fixtureRightPressed(int i);

    // The user changed a patch field.
    void startAddressEdited(const QString &text) { s_.view.patch.startAddress = text; }
    void channelCountEdited(const QString &text) { s_.view.patch.channelCount = text; }
    void remarkEdited(const QString &text) { s_.view.patch.remark = text; }
    // Key filter of the two patch lists: only 0..9, a..f, A..F, Backspace and Enter pass.
    static bool patchFieldKey(int characterCode);

    // Which patch fields hold typing that "设置" has not stored yet: their text differs from
    // the current fixture's patch.
    struct UnappliedFields {
        bool startAddress = false;
        bool channelCount = false;
        bool remark = false;
    };
    UnappliedFields unappliedFields() const;

    // "设置": stores start address, channel count and remark of CurrentFixture, repaints the
    // buttons and hides the fader columns. A start address that is not a whole number 0..512 or
    // a channel count that is not one of 0..20 stores nothing, sets both fields to "0" and
    // returns the text to show ("输入错误！！！"). With no current fixture nothing happens.
    QString setPressed();

    // The patch was put back by an undo or redo: as after "设置", the buttons are repainted
    // from the patch and the fader columns hidden, and the patch fields show CurrentFixture.
    void showRestoredPatch();

    // Another show took the place of the one edited: no fixture is current any more, so the
    // patch fields are emptied and disabled until one is chosen, and the buttons are repainted
    // from the new patch with no fader column shown.
    void forgetFixture();

    // A pick in the template drop-down: the remarks of CurrentFixture's channels 1..n become
    // those of channel template `index` (as far as the fixture has channels), through the remark
    // boxes, so linked fixtures take them too. Channels past the template keep their remarks.
    // False when nothing was written (no current fixture, no channels, no such template).
    bool channelTemplatePicked(int index);

    // "显示地址通道" ticked or unticked: captions switch style and all marks are repainted; the
    // current fixture and the fader columns stay.
    void addressCaptionsClicked(bool ticked);

    // A text of a patch field as the number it stores, rounded; empty when it is not a number
    // from 0 to `high`.
    static std::optional<int> patchNumber(const QString &text, int high);

private:
    // fun_灯具地址通道描述_enable: fills the patch fields from fixture i (enabled), or empties and
    // disables them for i <= 0; CurrentFixture becomes i (0).
    void enableFields(int i);
    // fun_灯具地址通道描述: makes fixture i current for the fields and sets the fader columns.
    void describe(int i);

    EditorSession &s_;
};

} // namespace tz58
