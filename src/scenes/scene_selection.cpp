// Redraw, toggles and press processing of the scene window.
#include "scenes/scene_selection.h"

#include <algorithm>

namespace tz58
{

namespace
{
// Each scene has three pick slots for full overlays, at indices 1 to 3 of its SceneFullOverlay
// row.
constexpr int FullOverlayPicks = 3;
constexpr int FullOverlayButtons = 10;
constexpr int MicShakeButtons = 6;

// Accepts scene 0 as well, unlike Fun_Form场景选择_场景, which takes 1..13 only.
bool validScene(int scene)
{
    return scene >= 0 && scene <= SceneCount;
}
} // namespace

// Until windowLoaded reads the remark file, the buttons carry the design captions.
SceneSelection::SceneSelection(ShowData &show, EditingContext &context, const Clock &clock)
    : show_(show), context_(context), clock_(clock), captions_(designSceneCaptions())
{
}

void SceneSelection::windowLoaded(const QString &remarkPath)
{
    // The captions come first, then scene 1 is made current, and the redraw reads that scene.
    captions_ = sceneCaptionsFromRemarkFile(remarkPath);
    context_.CurrentScene = 1;
    Fun_进入场景界面();
}

void SceneSelection::Fun_进入场景界面()
{
    Fun_Form场景选择_场景(context_.CurrentScene);
}

void SceneSelection::Fun_Form场景选择_场景(int scene)
{
    // The buttons exist for scenes 1..13 only; another number leaves the window as it was.
    if (scene < 1 || scene > SceneCount)
        return;
    context_.CurrentScene = Integer(scene);
    shownScene_ = scene;
    // hasSteps_ is a snapshot taken only here. button() reads it, so a program that gains or loses
    // steps shows in bold or plain only after this runs again.
    for (int p = 1; p <= ProgramCount; ++p)
        hasSteps_[std::size_t(p)] = show_.ProgramStepCount[p] > 0;
}

const QString &SceneSelection::sceneCaption(int scene) const
{
    // A scene outside 1..13 gets captions_[0], which neither caption builder fills.
    return captions_[std::size_t(scene >= 1 && scene <= SceneCount ? scene : 0)];
}

bool SceneSelection::chosen(SceneButton button) const
{
    const int scene = context_.CurrentScene;
    if (!validScene(scene))
        return false;
    if (isCategoryArray(button.array)) {
        const Long *cell = sceneSlot(show_, button.array, scene, button.index);
        return cell && *cell > 0;
    }
    if (button.array == SceneButtonArray::FullOverlay) {
        // Picks hold full-overlay numbers 1..10; a pick outside them has no button to paint.
        const auto &picks = show_.SceneFullOverlay[std::size_t(scene)];
        // A scene counts as chosen when any of its three picks equals the button index. Picks
        // outside 1..10 match no button.
        return button.index >= 1 && button.index <= FullOverlayButtons &&
               std::any_of(picks.begin() + 1, picks.begin() + 1 + FullOverlayPicks,
                           [&](Long pick) { return pick == button.index; });
    }
    if (button.array == SceneButtonArray::MicShake) {
        const Long program = show_.SceneMicShakeProgram[std::size_t(scene)];
        // A scene holds a single mic-shake program, so at most one of the six buttons shows as
        // chosen.
        return program >= 1 && program <= MicShakeButtons && program == button.index;
    }
    return false;
}

SceneButtonView SceneSelection::button(SceneButton button) const
{
    SceneButtonView view;
    // Program 0 means the index is outside the array, and the default view is returned.
    const int program = sceneProgramNumber(button.array, button.index);
    if (program == 0)
        return view;
    view.selected = chosen(button);
    view.bold = hasSteps_[std::size_t(program)];
    // Font size rule: 9 point without steps, and with steps 15 for the category arrays and 13 for
    // the others.
    view.pointSize = !view.bold ? 9 : isCategoryArray(button.array) ? 15 : 13;
    return view;
}

void SceneSelection::Fun_程序选择(SceneButtonArray array, int n)
{
    Long *cell = sceneSlot(show_, array, context_.CurrentScene, n);
    if (cell)
        *cell = *cell > 0 ? 0 : sceneProgramNumber(array, n);
}

QString SceneSelection::Command全部叠加_选择(int n)
{
    const int scene = context_.CurrentScene;
    if (!validScene(scene) || n < 1 || n > FullOverlayButtons)
        return {};
    auto &picks = show_.SceneFullOverlay[std::size_t(scene)];
    // Deselecting clears every pick equal to n, duplicates included.
    if (chosen(SceneButton{SceneButtonArray::FullOverlay, n})) {
        for (int i = 1; i <= FullOverlayPicks; ++i)
            if (picks[std::size_t(i)] == n)
                picks[std::size_t(i)] = 0;
        return {};
    }
    // A free pick is one holding 0 or less; the number goes into the first of them.
    for (int i = 1; i <= FullOverlayPicks; ++i) {
        if (picks[std::size_t(i)] <= 0) {
            picks[std::size_t(i)] = n;
            return {};
        }
    }
    return QString::fromUtf8(ThreePicksMessage);
}

void SceneSelection::Command摇麦_选择(int n)
{
    const int scene = context_.CurrentScene;
    if (!validScene(scene) || n < 1 || n > MicShakeButtons)
        return;
    Long &program = show_.SceneMicShakeProgram[std::size_t(scene)];
    // Choosing the chosen program clears it; any other n replaces the scene's program.
    program = program == n ? 0 : n;
}

QString SceneSelection::toggle(SceneButton button)
{
    // Only the full-overlay family can produce a message, which is returned when all three picks
    // are taken.
    switch (pressFamily(button.array)) {
    case PressFamily::Program:
        Fun_程序选择(button.array, button.index);
        return {};
    case PressFamily::FullOverlay:
        return Command全部叠加_选择(button.index);
    case PressFamily::MicShake:
        Command摇麦_选择(button.index);
        return {};
    }
    return {};
}

OpenProgramRequest SceneSelection::requestFor(SceneButton button) const
{
    return sceneProgramRequest(sceneProgramNumber(button.array, button.index)).value_or(OpenProgramRequest{});
}

SceneOutcome SceneSelection::programPressed(SceneButton button, Qt::MouseButton mouse)
{
    SceneOutcome outcome;
    // Special and Effect presses are ignored here because those buttons open on release. Indices
    // with no program are ignored too.
    if (isSceneProgramArray(button.array) || sceneProgramNumber(button.array, button.index) == 0)
        return outcome;
    if (tracker_.press(button, mouse, clock_.nowMs()) == ScenePressTracker::Action::OpenEditor)
        outcome.open = requestFor(button);
    return outcome;
}

SceneOutcome SceneSelection::waitTimerFired()
{
    SceneOutcome outcome;
    // Toggles run in the order expire() returns them, so a later toggle sees the show as changed
    // by earlier ones. Each non-empty message is kept for the caller.
    for (const SceneButton &button : tracker_.expire(clock_.nowMs())) {
        const QString message = toggle(button);
        if (!message.isEmpty())
            outcome.messages.append(message);
    }
    return outcome;
}

std::optional<qint64> SceneSelection::msUntilTimer() const
{
    const auto deadline = tracker_.deadlineMs();
    if (!deadline)
        return std::nullopt;
    // A deadline that has already passed gives 0, so the caller can fire the timer at once instead
    // of getting a negative delay.
    return std::max<qint64>(0, *deadline - clock_.nowMs());
}

std::optional<OpenProgramRequest> SceneSelection::sceneProgramReleased(SceneButton button) const
{
    // Only Special and Effect buttons open on release; every other array goes through
    // programPressed.
    if (!isSceneProgramArray(button.array) || sceneProgramNumber(button.array, button.index) == 0)
        return std::nullopt;
    return requestFor(button);
}

} // namespace tz58
