// SceneSelection: the logic of the scene window Form场景选择, which assigns programs to the 13
// scenes and opens programs in the editor. It redraws for a scene (what each button shows),
// applies the toggle rules of the three button families, tells single from double presses with
// ScenePressTracker on the injected clock, and says which program the editor must open.
//
// The window calls: windowLoaded() once; sceneClicked() on a scene button click; programPressed()
// on a mouse press on a switch, overlay, full-overlay or mic-shake button; sceneProgramReleased()
// on a mouse release on a fixed or effect scene button; waitTimerFired() when the single-shot
// timer it keeps armed at msUntilTimer() runs out; Fun_进入场景界面() whenever the window is
// docked again. After each call it repaints from sceneCaption(), sceneSelected() and button(),
// shows the outcome's messages, and for an outcome's open request docks the editor and opens it.
#pragma once

#include "common/clock.h"
#include "scenes/scene_buttons.h"
#include "scenes/scene_press_tracker.h"
#include "scenes/scene_remarks.h"
#include "show/editing_context.h"
#include "show/show_data.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <cstdint>
#include <optional>

namespace tz58
{

// Colours of the scene window, 0xRRGGBB. Buttons not chosen show the system's button face.
inline constexpr std::uint32_t SceneSelectionColour = 0x80FF80;
inline constexpr std::uint32_t SceneCategoryFrameColours[4] = {0xFFC0C0, 0xFF8080, 0xFF0000, 0xC00000};
inline constexpr std::uint32_t SceneCategoryTextColour = 0x0000FF;
inline constexpr std::uint32_t SceneLowerFrameColour = 0xC0C0FF; // full overlay and mic shake

inline constexpr auto ThreePicksMessage = "已经选中了3个程序，请撤销一个程序！";

// How a program button is drawn: chosen for the current scene (selection colour), and its
// content mark — bold at size 15 (switch and overlay) or 13 (the others) when its program has
// steps, regular at size 9 otherwise.
struct SceneButtonView {
    bool selected = false;
    bool bold = false;
    int pointSize = 9;
};

// What a call asks the window to do beyond repainting.
struct SceneOutcome {
    std::optional<OpenProgramRequest> open; // dock the editor and open this program in it
    QStringList messages;                   // each shown in a message box with OK
};

class SceneSelection
{
public:
    // The show, the context and the clock must outlive the object.
    SceneSelection(ShowData &show, EditingContext &context, const Clock &clock);

    // Window load: captions from the remark file at `remarkPath`, CurrentScene 1, redraw.
    void windowLoaded(const QString &remarkPath);
    // Fun_进入场景界面: redraw for CurrentScene.
    void Fun_进入场景界面();
    // Fun_Form场景选择_场景: makes `scene` (1..13) current and redraws every button, content marks
    // included. The marks change only here.
    void Fun_Form场景选择_场景(int scene);
    void sceneClicked(int scene) { Fun_Form场景选择_场景(scene); }

    // Mouse press on a switch, overlay, full-overlay or mic-shake button. A right press or the
    // second press of a double press opens the button's program; a first press toggles the
    // button once the 300 ms are over (see waitTimerFired), for the scene current then.
    SceneOutcome programPressed(SceneButton button, Qt::MouseButton mouse);
    // Ends the waits that are over and applies their toggles.
    SceneOutcome waitTimerFired();
    // Milliseconds until waitTimerFired() has work; empty while no press waits.
    std::optional<qint64> msUntilTimer() const;

    // Mouse release (any button) on a fixed or effect scene button: its program, to be opened
    // with the external trigger reset to 0. Empty for other buttons.
    std::optional<OpenProgramRequest> sceneProgramReleased(SceneButton button) const;

    const QString &sceneCaption(int scene) const;
    bool sceneSelected(int scene) const { return scene >= 1 && scene == shownScene_; }
    SceneButtonView button(SceneButton button) const;

    // The toggle rules, for CurrentScene.
    // Fun_程序选择: a switch or overlay slot holding a program becomes 0, an empty one gets the
    // button's program number.
    void Fun_程序选择(SceneButtonArray array, int n);
    // Command全部叠加_选择: unpicks full overlay n, or puts it into the first free pick of 1..3.
    // Returns the message to show when all three picks are taken.
    QString Command全部叠加_选择(int n);
    // Command摇麦_选择: mic-shake program n becomes the scene's only one, or none if it was.
    void Command摇麦_选择(int n);

    const ScenePressTracker &tracker() const { return tracker_; }

private:
    bool chosen(SceneButton button) const;
    OpenProgramRequest requestFor(SceneButton button) const;
    // Applies the family's toggle rule to `button`; returns a message to show, if any.
    QString toggle(SceneButton button);

    ShowData &show_;
    EditingContext &context_;
    const Clock &clock_;
    ScenePressTracker tracker_;
    SceneCaptions captions_;
    int shownScene_ = 0;
    // Whether each program had steps at the last redraw.
    std::array<bool, ProgramCount + 1> hasSteps_{};
};

} // namespace tz58
