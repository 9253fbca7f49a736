// Mouse, keys and buttons of the editor's fader bank.
#include "editor/fader_controller.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"
#include "settings/settings_file.h"

namespace tz58
{

namespace
{
bool validFader(int i)
{
    // The 1..20 fader numbers that index the view's columns, the fade rows and the wheel target; 0
    // and anything past 20 are turned away.
    return i >= 1 && i <= ChannelsPerFixture;
}
} // namespace

void FaderController::trackPressed(int i, Qt::MouseButton button, float yTwips)
{
    // A grab only starts the drag and leaves the level alone, while a press beside the knob has
    // already moved it, so its new level goes through Fun推杆change like a drag move.
    switch (s_.knobs.Fun_KnobPress(i, button, yTwips)) {
    case FaderKnobs::Press::Moved:
        s_.Fun推杆change(i, s_.knobs.Fun_KnobValue(i));
        break;
    case FaderKnobs::Press::PasteValue:
        // The right button puts the value clipboard through the same path as a change typed into
        // box i.
        s_.valueBoxChanged(i, s_.numberText(s_.state.ValueClipboard));
        break;
    case FaderKnobs::Press::Grabbed:
    case FaderKnobs::Press::None:
        break;
    }
}

void FaderController::trackMoved(int i, float yTwips)
{
    // Pointer moves change the level only while a drag is under way.
    if (s_.knobs.Fun_KnobDrag(i, yTwips))
        s_.Fun推杆change(i, s_.knobs.Fun_KnobValue(i));
}

int FaderController::trackReleased(int i)
{
    s_.knobs.Fun_KnobRelease(i);
    // The released track's value box becomes the wheel target, so the wheel then adjusts the level
    // just set.
    valueBoxFocused(i);
    return i;
}

bool FaderController::valueBoxKey(int i, int characterCode)
{
    if (!validFader(i))
        return false;
    switch (classifyNumberBoxKey(characterCode)) {
    case NumberBoxKey::Accept:
        return true;
    case NumberBoxKey::Copy:
        // A box text that is no number, or that rounds outside 16 bits, leaves the clipboard as it
        // was.
        if (const auto number = boxNumberForClipboard(s_.view.faders[std::size_t(i)].valueText))
            s_.state.ValueClipboard = *number;
        // The copy and paste keys are consumed here, so no c or v ever lands in the box.
        return false;
    case NumberBoxKey::Paste:
        s_.valueBoxChanged(i, s_.numberText(s_.state.ValueClipboard));
        return false;
    case NumberBoxKey::Discard:
        return false;
    }
    return false;
}

void FaderController::valueBoxDoubleClicked(int i)
{
    s_.valueBoxChanged(i, s_.numberText(s_.state.ValueClipboard));
}

void FaderController::valueBoxFocused(int i)
{
    if (validFader(i))
        s_.state.WheelTarget = i;
}

void FaderController::fadeTickClicked(int i, bool ticked)
{
    if (!validFader(i))
        return;
    s_.view.faders[std::size_t(i)].fadeTicked = ticked;
    // A CurrentFixture outside 0..56 stores the tick in row 0.
    const int cf = s_.context.CurrentFixture >= 0 && s_.context.CurrentFixture <= FixtureCount
                       ? s_.context.CurrentFixture
                       : 0;
    s_.fade(cf, i) = ticked ? 1 : 0;
    s_.Fun_联动调试(i);
}

void FaderController::allFixturesToZero()
{
    // Every fixture is cleared on all 20 channels, patched or not, and not only up to a fixture's
    // own channel count.
    for (int f = 1; f <= FixtureCount; ++f)
        for (int c = 1; c <= ChannelsPerFixture; ++c) {
            s_.level(f, c) = 0;
            s_.fade(f, c) = 0;
        }
    s_.refresh();
}

void FaderController::currentChannelsToZero()
{
    const int cf = s_.context.CurrentFixture;
    // Only the channels the current fixture's patch gives it are cleared; any channels past its
    // count keep their levels.
    for (int c = 1; c <= s_.channelCount(cf); ++c) {
        s_.level(cf, c) = 0;
        s_.fade(cf, c) = 0;
    }
    s_.Fun_联动调试(0);
    s_.refresh();
}

void FaderController::currentChannelsTo255()
{
    const int cf = s_.context.CurrentFixture;
    // Fade ticks are left as they are here, unlike in currentChannelsToZero.
    for (int c = 1; c <= s_.channelCount(cf); ++c)
        s_.level(cf, c) = FaderGeometry::MaxLevel;
    s_.Fun_联动调试(0);
    s_.refresh();
}

void FaderController::copyChannels()
{
    const int cf = s_.context.CurrentFixture;
    // The bass mode is taken from the current step of the current program, so a paste carries it
    // to another step.
    s_.state.ChannelClipboardBassMode =
        s_.show.StepBassMode[s_.context.CurrentProgram][s_.context.CurrentStep];
    // The clipboard is cleared first, so channels past the current fixture's count hold 0 and not
    // an older copy.
    s_.state.ChannelClipboard.fill(0);
    for (int c = 1; c <= s_.channelCount(cf); ++c)
        s_.state.ChannelClipboard[std::size_t(c)] = s_.level(cf, c);
}

void FaderController::pasteChannels()
{
    const int cf = s_.context.CurrentFixture;
    // The bass mode is overwritten even before any copy has been made; it is then 0, as every
    // clipboard level is.
    s_.show.StepBassMode[s_.context.CurrentProgram][s_.context.CurrentStep] =
        s_.state.ChannelClipboardBassMode;
    // Pasting onto a fixture with more channels than the copied one writes 0 to the extra
    // channels, because copyChannels zeroed them.
    for (int c = 1; c <= s_.channelCount(cf); ++c)
        s_.level(cf, c) = s_.state.ChannelClipboard[std::size_t(c)];
    s_.Fun_联动调试(0);
    s_.refresh();
}

void FaderController::Check联动时完全同步_int()
{
    // While set.ini is read the "," and "." keys stay off, so they come on only once the tick
    // holds its stored value.
    s_.state.KeysReady = false;
    const QString value = Fun_ReadSetting(s_.settingsPath, QString::fromUtf8(EditorText::FullSyncKey));
    // Any text other than exactly "1" leaves the tick off.
    s_.state.FullSync = value == QLatin1String("1");
    s_.state.KeysReady = true;
}

bool FaderController::fullSyncClicked(bool ticked)
{
    s_.state.FullSync = ticked;
    return Fun_WriteSetting(s_.settingsPath, QString::fromUtf8(EditorText::FullSyncKey),
                            ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tz58
