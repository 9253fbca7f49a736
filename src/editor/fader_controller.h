// FaderController: the fader bank of the program editor window — the mouse on the 20 tracks,
// the value boxes with their keys, clipboard, double click and wheel, the fade ticks, the
// remark boxes, the five step buttons below the bank and the full-sync tick kept in set.ini.
// Positions are in twips from the top of the track (the widget multiplies its pixels by 15).
#pragma once

#include "editor/editor_session.h"

#include <QString>
#include <Qt>

namespace tz58
{

class FaderController
{
public:
    explicit FaderController(EditorSession &session) : s_(session) {}

    // Mouse on track i. A left press on the knob starts a drag; beside the knob it also moves the
    // knob at once; a right press writes the value clipboard into value box i. Moves drag the
    // knob while a drag is under way. Knob moves go through value box i like typed levels.
    void trackPressed(int i, Qt::MouseButton button, float yTwips);
    void trackMoved(int i, float yTwips);
    // Ends the drag; returns the value box that now takes the focus (i), whose wheel target it is.
    int trackReleased(int i);

    // Value box i: the key filter (true lets the key through; c copies the box's number into the
    // value clipboard, v writes the clipboard into the box, both keys discarded), a change the
    // user made, a double click (writes the clipboard), getting the focus (wheel target).
    bool valueBoxKey(int i, int characterCode);
    void valueBoxEdited(int i, const QString &text) { s_.valueBoxChanged(i, text); }
    void valueBoxDoubleClicked(int i);
    void valueBoxFocused(int i);

    // Fade tick i clicked by the user; remark box i changed by the user.
    void fadeTickClicked(int i, bool ticked);
    void remarkEdited(int i, const QString &text) { s_.remarkBoxChanged(i, text); }

    // The five buttons, all on the current step: "所有灯变0", "当前通道变 0", "变255",
    // "复制通道", "粘贴通道".
    void allFixturesToZero();
    void currentChannelsToZero();
    void currentChannelsTo255();
    void copyChannels();
    void pasteChannels();

    // Check联动时完全同步_int at window load: the tick from set.ini's "联动是完全同步" ("1" ticks
    // it); KeysReady is cleared meanwhile and set at the end.
    void Check联动时完全同步_int();
    // The user clicked the tick: kept, and written to set.ini as "1" or "0". Returns false when
    // set.ini could not be written (the tick still holds for this run).
    bool fullSyncClicked(bool ticked);

private:
    EditorSession &s_;
};

} // namespace tz58
