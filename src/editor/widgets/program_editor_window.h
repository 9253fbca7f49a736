// ProgramEditorWindow: the program editor window Form程序调试. It lays out the step controls, the
// program-file buttons, the fixture panel, the fader bank, the XY pad and the colour palette, hands every
// user action to the ProgramEditor it owns, and after each one shows what the editor's view, knobs and
// fixture marks say. It holds no rules of its own.
//
// The composition root creates it once, on first use. The scene window docks it and then calls
// openProgram(); "返回" and "运行" run the actions the root sets, since the scene window and
// the run display are not the editor's to reach.
#pragma once

#include "editor/colour_palette.h"
#include "editor/program_editor.h"
#include "editor/xy_pad.h"
#include "pictures/step_strip.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;

namespace tz58
{

class ChoiceBoxWidget;
class ColourPaletteWidget;
class FaderBankPanel;
class FileDialogs;
class FixturePanel;
class FixtureButtonFonts;
class MessageService;
class StepControls;
class StepStripWidget;
class WheelHook;
class XYPadWidget;

class ProgramEditorWindow : public QWidget
{
    Q_OBJECT
public:
    // The design size of the window, in twips: the editor's controls, then the step strip below
    // them.
    static constexpr int WidthTwips = 14250;
    static constexpr int ControlsHeightTwips = 10530;
    static constexpr int StripAreaHeightTwips = 2600;
    static constexpr int HeightTwips = ControlsHeightTwips + StripAreaHeightTwips;

    // Everything given must outlive the window; `settingsPath` is set.ini (the full-sync tick).
    // The window load runs here.
    ProgramEditorWindow(ShowData &show, EditingContext &context, EditorState &state, QString settingsPath,
                        MessageService &messages, FileDialogs &fileDialogs, QWidget *parent = nullptr);
    ~ProgramEditorWindow() override;

    // Fun_OpenProgramEditor as the scene window asks for it, after it has docked this window.
    void openProgram(const OpenProgramRequest &request);
    // Reads the program file at `path` into the open program as "读取程序文件" does once its
    // dialog has given the path (no question about the open program, which the caller settles);
    // a refused file is told in a message box and changes nothing. True when it was read.
    bool readProgramFile(const QString &path);

    // "返回": the root docks the scene window and has it redraw its scene.
    void setReturnAction(std::function<void()> action) { returnAction_ = std::move(action); }
    // "运行": the root starts the run display (RunEngine::Fun_StartRun).
    void setRunAction(std::function<void()> action) { runAction_ = std::move(action); }
    // "配接总览" and "DMX监视" beside the step strip: the root docks the patch overview and shows
    // the DMX monitor.
    void setPatchOverviewAction(std::function<void()> action) { overviewAction_ = std::move(action); }
    void setDmxMonitorAction(std::function<void()> action) { monitorAction_ = std::move(action); }
    // "效果生成" beside the step operations: the root shows the effect window.
    void setEffectsAction(std::function<void()> action) { effectsAction_ = std::move(action); }

    // Fixture f as a left click on its button chooses it: selected when patched, its patch
    // fields and levels shown.
    void openFixture(int f);

    ProgramEditor &editor() { return editor_; }
    // The fixture buttons, for the live frame's bold captions.
    FixtureButtonFonts &buttonFonts();

    // An undo or redo changed the show (the patch too when `patchChanged`): the window shows it
    // anew on the step it stands on.
    void showRestoredShow(bool patchChanged);

    // Another show replaced the one edited (a load, a recovered show): nothing of the old show's
    // fixture stays in the patch fields.
    void showReplacedShow();

    // Shows everything the editor's logic holds; writes only the controls whose content differs.
    // Called after every user action; callers that change the logic from outside call it too.
    void applyView();

    StepStripWidget &stepStrip() { return *stripWidget_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "运行", "返回" and the program-file buttons.
    void buildWindowButtons();
    void buildAids();
    void buildStepStrip();
    void buildPictureButtons();
    void applyStrip();
    // Ctrl and the wheel over the strip at x.
    void zoomStrip(int notches, int x);
    void hookKeysAndWheel();
    // Runs one user action on the logic, then shows the result.
    template <typename F> void act(F &&call)
    {
        call();
        applyView();
    }
    void showMessage(const QString &text);

    void Command保存程序到电脑_Click();
    void Command读取电脑文件_Click();
    void padMoved(double x, double y);

    ProgramEditor editor_;
    XYPad pad_;
    ColourPalette palette_;
    StepStrip strip_;
    MessageService &messages_;
    FileDialogs &fileDialogs_;
    std::function<void()> returnAction_;
    std::function<void()> runAction_;
    std::function<void()> overviewAction_;
    std::function<void()> monitorAction_;
    std::function<void()> effectsAction_;

    StepControls *steps_ = nullptr;
    FixturePanel *fixtures_ = nullptr;
    FaderBankPanel *faders_ = nullptr;
    QFrame *padFrame_ = nullptr;
    XYPadWidget *padWidget_ = nullptr;
    ColourPaletteWidget *paletteWidget_ = nullptr;
    QScrollArea *stripArea_ = nullptr;
    StepStripWidget *stripWidget_ = nullptr;
    WheelHook *wheelHook_ = nullptr;
};

} // namespace tz58
