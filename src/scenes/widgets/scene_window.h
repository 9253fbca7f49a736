// SceneWindow: the scene window Form场景选择, where programs are assigned to the 13 scenes and
// opened in the program editor. It lays out the scene buttons, the four category frames with
// their switch and overlay buttons, the full-overlay and mic-shake frames and the fixed and
// effect scenes, hands every press to SceneSelection, and after each call paints the buttons as
// the logic says. The 300-ms double-press wait is a single-shot timer, re-armed after every call.
//
// Opening a program is not the scene window's to do: the root sets the action that docks the
// program editor and opens the program in it. The editor then lies under the mouse, so the rest
// of the click that opened it, and the second click of a double click, are kept from it.
#pragma once

#include "scenes/scene_selection.h"
#include "scenes/widgets/click_guard.h"

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QPushButton;

namespace tz58
{

class MessageService;
class SceneCaptionButton;

class SceneWindow : public QWidget
{
    Q_OBJECT
public:
    // Fun_进入程序编辑: dock the editor, then open the program in it.
    using OpenProgramAction = std::function<void(const OpenProgramRequest &)>;

    // Everything given must outlive the window. The window's load runs here: the scene captions
    // come from the remark file at `remarkPath`, CurrentScene becomes 1 and the window is drawn.
    SceneWindow(ShowData &show, EditingContext &context, const Clock &clock, const QString &remarkPath,
                MessageService &messages, QWidget *parent = nullptr);

    void setOpenProgramAction(OpenProgramAction action) { openProgram_ = std::move(action); }

    // Redraws for CurrentScene, content marks included; run whenever the window is docked again.
    void Fun_进入场景界面();

    // Ends the press waits that are over (the timer runs it; tests on a manual clock call it).
    void waitTimerFired();

    // The button of an array at its 1-based index, or nullptr.
    QPushButton *programButton(SceneButton button) const;
    // Scene button 1..13, or nullptr.
    QPushButton *sceneButton(int scene) const;

    const QTimer &pressTimer() const { return pressTimer_; }
    const ClickGuard &clickGuard() const { return clickGuard_; }
    static QColor selectionColour();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ProgramButton {
        SceneButton id;
        QPushButton *widget;
    };

    QWidget *buildSceneFrame();
    QWidget *buildCategoryFrame(int category);
    QWidget *buildLowerFrame(SceneButtonArray array, const QString &labelName, const QString &caption);
    QWidget *buildFixedFrames();
    QPushButton *addProgramButton(SceneButtonArray array, int n, const QString &caption, QWidget *parent);

    void Command场景_Click(int scene);
    // Press on a switch, overlay, full-overlay or mic-shake button; true when it opened the editor.
    bool programPressed(SceneButton button, Qt::MouseButton mouse, QPoint globalPos);
    void sceneProgramReleased(SceneButton button, QPoint globalPos);
    // Shows the outcome's messages; returns its open request, if any.
    std::optional<OpenProgramRequest> carryOut(const SceneOutcome &outcome);
    void Fun_进入程序编辑(const OpenProgramRequest &request);
    // Opens as the mouse asked, then guards the rest of the click.
    void openFromMouse(const OpenProgramRequest &request, QPoint globalPos, bool buttonHeld);
    void rearmTimer();
    // Paints every button as the logic says; only what differs is written.
    void applyView();
    void paintBack(QPushButton *button, bool selected);

    SceneSelection selection_;
    MessageService &messages_;
    OpenProgramAction openProgram_;
    QTimer pressTimer_;
    ClickGuard clickGuard_;
    QColor faceColour_;

    std::array<SceneCaptionButton *, SceneCount + 1> sceneButtons_{};
    std::vector<ProgramButton> programButtons_;
};

} // namespace tz58
