// The program editor window.
#include "editor/widgets/program_editor_window.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"
#include "editor/widgets/colour_palette_widget.h"
#include "editor/widgets/editor_controls.h"
#include "editor/widgets/fader_bank_panel.h"
#include "editor/widgets/fixture_panel.h"
#include "editor/widgets/step_controls.h"
#include "editor/widgets/xy_pad_widget.h"
#include "pictures/widgets/step_strip_widget.h"
#include "ui/choice_box_widget.h"
#include "ui/file_dialogs.h"
#include "ui/message_service.h"
#include "ui/wheel_hook.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace tz58
{

namespace
{
// Where the two panels and the two setting aids stand, in twips.
constexpr int PanelTop = StepControls::HeightTwips;
// The fixture panel is 4800 twips wide, so it ends at 90 + 4800 = 4890, and the fader bank starts
// 60 twips past it.
constexpr int FixturePanelLeft = 90;
constexpr int FaderPanelLeft = 4950;
constexpr int AidsTop = 6990;
constexpr int PaletteLeft = 5460;
constexpr int PadLeft = 9180;
// The step strip spans the window below the editor's controls.
constexpr int StripLeft = 120;
// 10530 + 30 = 10560, just below the editor's controls.
constexpr int StripTop = ProgramEditorWindow::ControlsHeightTwips + 30;

using namespace editor_controls;
} // namespace

// Members initialise in declaration order; editor_ is declared first, so it exists before any
// panel built below takes a reference to it.
ProgramEditorWindow::ProgramEditorWindow(ShowData &show, EditingContext &context, EditorState &state,
                                         QString settingsPath, MessageService &messages,
                                         FileDialogs &fileDialogs, QWidget *parent)
    : QWidget(parent), editor_(show, context, state, std::move(settingsPath)), messages_(messages),
      fileDialogs_(fileDialogs)
{
    setObjectName(QStringLiteral("Form程序调试"));
    // 14250 × 13130 twips, since HeightTwips = 10530 + 2600.
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());

    steps_ = new StepControls(editor_, messages_, WidthTwips, this);
    connect(steps_, &StepControls::changed, this, &ProgramEditorWindow::applyView);
    // An unset action makes the request do nothing; the same holds for every action button below.
    connect(steps_, &StepControls::effectsRequested, this, [this] {
        if (effectsAction_)
            effectsAction_();
    });
    buildWindowButtons();
    fixtures_ = new FixturePanel(editor_, messages_, this);
    fixtures_->move(twipsRect(FixturePanelLeft, PanelTop, 0, 0).topLeft());
    faders_ = new FaderBankPanel(editor_, messages_, this);
    faders_->move(twipsRect(FaderPanelLeft, PanelTop, 0, 0).topLeft());
    connect(fixtures_, &FixturePanel::changed, this, &ProgramEditorWindow::applyView);
    connect(faders_, &FaderBankPanel::changed, this, &ProgramEditorWindow::applyView);
    buildAids();
    buildStepStrip();
    buildPictureButtons();
    // Must come last: it installs the window's filter on the children that exist at that point, so
    // any widget built afterwards would miss it.
    hookKeysAndWheel();

    // The window load: knobs at 0, lists at their first entries, buttons painted from the patch,
    // no fader column, the full-sync tick from set.ini; the "," and "." keys work from here on.
    editor_.windowLoaded();
    // Shows the state that windowLoaded() just set up.
    applyView();
}

ProgramEditorWindow::~ProgramEditorWindow() = default;

FixtureButtonFonts &ProgramEditorWindow::buttonFonts()
{
    // Returns the fixture panel seen through its FixtureButtonFonts base; it is valid once the
    // constructor has run.
    return *fixtures_;
}

void ProgramEditorWindow::buildWindowButtons()
{
    // 13110 + 1020 = 14130, which leaves 120 twips to the window's right edge, the same margin as
    // the strip.
    connect(button(this, QStringLiteral("Command运行"), QStringLiteral("运行"), 12000, 90, 1020),
            &QPushButton::clicked, this, [this] {
                if (runAction_)
                    runAction_();
            });
    connect(button(this, QStringLiteral("Command返回"), QStringLiteral("返回"), 13110, 90, 1020),
            &QPushButton::clicked, this, [this] {
                if (returnAction_)
                    returnAction_();
            });

    // The program file.
    connect(button(this, QStringLiteral("Command保存程序到电脑"), QStringLiteral("保存程序文件"), 10500, 1050,
                   1770),
            &QPushButton::clicked, this, &ProgramEditorWindow::Command保存程序到电脑_Click);
    // It likewise ends at 12360 + 1770 = 14130.
    connect(button(this, QStringLiteral("Command读取电脑文件"), QStringLiteral("读取程序文件"), 12360, 1050,
                   1770),
            &QPushButton::clicked, this, &ProgramEditorWindow::Command读取电脑文件_Click);
}

void ProgramEditorWindow::buildAids()
{
    paletteWidget_ = new ColourPaletteWidget(palette_, this);
    paletteWidget_->move(twipsRect(PaletteLeft, AidsTop, 0, 0).topLeft());
    paletteWidget_->setToolTip(QStringLiteral("取色板：双击展开或收起"));
    connect(paletteWidget_, &ColourPaletteWidget::doubleClicked, this, [this] {
        palette_.doubleClick();
        // The widget takes its new expanded or collapsed size only after the palette state has
        // changed.
        paletteWidget_->syncSize();
    });
    connect(paletteWidget_, &ColourPaletteWidget::swatchClicked, this,
            [this](int n) { faders_->writeValueBoxes(ColourPalette::applySwatch(n, *faders_)); });

    padFrame_ = named(new QFrame(this), QStringLiteral("Frame旋转xy"));
    padFrame_->move(twipsRect(PadLeft, AidsTop, 0, 0).topLeft());
    padWidget_ = new XYPadWidget(pad_, padFrame_);
    padWidget_->setToolTip(QStringLiteral("XY控制板：双击展开或收起"));
    // The frame takes the pad's size here, and again after each double click.
    padFrame_->resize(padWidget_->size());
    connect(padWidget_, &XYPadWidget::pressed, this, [this] { pad_.press(); });
    connect(padWidget_, &XYPadWidget::released, this, [this] { pad_.release(); });
    connect(padWidget_, &XYPadWidget::moved, this, &ProgramEditorWindow::padMoved);
    connect(padWidget_, &XYPadWidget::doubleClicked, this, [this] {
        // The double click may resize the pad, so the frame follows and is raised so that an
        // expanded pad lies over its neighbours.
        pad_.doubleClick(*faders_);
        padWidget_->syncSize();
        padFrame_->resize(padWidget_->size());
        padFrame_->raise();
    });
}

void ProgramEditorWindow::buildStepStrip()
{
    label(this, QStringLiteral("Label步骤条"), QStringLiteral("步骤一览（点击转到该步）"), StripLeft,
          StripTop, 6000);
    stripArea_ = named(new QScrollArea(this), QStringLiteral("Scroll步骤条"));
    stripArea_->setFrameShape(QFrame::StyledPanel);
    stripArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Not resizable, so the strip widget keeps its own width and the area scrolls across it.
    stripArea_->setWidgetResizable(false);
    stripWidget_ = new StepStripWidget(strip_);
    stripArea_->setWidget(stripWidget_);
    const int top = StripTop + 300;
    // The area is 14250 − 240 = 14010 twips wide; its top is 10860 and its height 13130 − 10860 −
    // 60 = 2210.
    place(stripArea_, StripLeft, top, WidthTwips - 2 * StripLeft, HeightTwips - top - 60);
    connect(stripWidget_, &StepStripWidget::stepClicked, this,
            [this](int step) { act([&] { editor_.steps().stepPicked(step); }); });
    connect(stripWidget_, &StepStripWidget::zoomRequested, this, &ProgramEditorWindow::zoomStrip);
}

// Example: with the mouse at x 500, scroll 300, and the column at left 400 and width 50, a zoom to
// left 800 and width 100 gives 800 + 100 × 100 / 50 = 1000, and the scroll becomes 1000 − 200 =
// 800.
void ProgramEditorWindow::zoomStrip(int notches, int x)
{
    // The step under the mouse stays under it.
    const int step = strip_.stepAt(x);
    const QRect before = strip_.columnRect(step);
    const int inView = x - stripArea_->horizontalScrollBar()->value();
    // When the zoom does not change, nothing is relaid and the scroll stays where it is.
    if (!strip_.zoom(notches))
        return;
    const EditingContext &context = editor_.session().context;
    stripWidget_->apply(strip_.update(editor_.session().show, context.CurrentProgram), context.CurrentStep);
    // A step of 0 or less leaves the scroll position untouched.
    if (step > 0) {
        const QRect after = strip_.columnRect(step);
        // max() keeps a zero-width old column from dividing by zero.
        const int at = after.left() + (x - before.left()) * after.width() / std::max(1, before.width());
        stripArea_->horizontalScrollBar()->setValue(at - inView);
    }
}

void ProgramEditorWindow::buildPictureButtons()
{
    // At the right end of the strip's caption line, clear of the editor's own controls.
    constexpr int Width = 1200;
    // 14250 − 120 = 14130, the strip's right edge.
    const int right = WidthTwips - StripLeft;
    const auto pictureButton = [this](const QString &name, const QString &caption, int left,
                                      std::function<void()> &action) {
        QPushButton *b = button(this, name, caption, left, StripTop - 30, Width);
        b->resize(b->width(), twipsToPixels(330));
        b->setFocusPolicy(Qt::NoFocus);
        // Captures the member function object by reference, so it reads the action at click time
        // and an action set after construction takes effect.
        connect(b, &QPushButton::clicked, this, [&action] {
            if (action)
                action();
        });
    };
    // Overview at 14130 − 2400 − 60 = 11670 and monitor at 12930, with 60 twips between them.
    pictureButton(QStringLiteral("Command配接总览"), QStringLiteral("配接总览"), right - 2 * Width - 60,
                  overviewAction_);
    pictureButton(QStringLiteral("CommandDMX监视"), QStringLiteral("DMX监视"), right - Width, monitorAction_);
}

void ProgramEditorWindow::openFixture(int f)
{
    // Numbers outside 1 to FixtureCount are ignored.
    if (f < 1 || f > FixtureCount)
        return;
    act([&] { editor_.patch().fixtureClicked(f); });
}

void ProgramEditorWindow::applyStrip()
{
    const EditingContext &context = editor_.session().context;
    // Read before apply() so that a change of step can be detected.
    const int before = stripWidget_->currentStep();
    const StepStrip::Change change = strip_.update(editor_.session().show, context.CurrentProgram);
    stripWidget_->apply(change, context.CurrentStep);
    // The view scrolls only when the layout or the current step changed, so a user's own scrolling
    // survives the other applyView() calls.
    if (change.layout || before != context.CurrentStep) {
        const QRect column = strip_.columnRect(context.CurrentStep);
        // An empty rect (no column for the step) leaves the scroll alone.
        if (!column.isEmpty())
            stripArea_->ensureVisible(column.center().x(), column.center().y(), column.width() / 2 + 40, 0);
    }
}

void ProgramEditorWindow::padMoved(double x, double y)
{
    const PadMoveResult result = pad_.mouseMove(x, y, *faders_);
    // The pad is repainted before the resulting values are written into the fader boxes.
    padWidget_->update();
    faders_->writeValueBoxes(result.writes);
}

void ProgramEditorWindow::hookKeysAndWheel()
{
    // One notch steps the box that WheelTarget names, through its change handling.
    wheelHook_ = new WheelHook([this](bool up) { act([&] { editor_.wheelNotch(up); }); }, this);
    // Hooks the value boxes 1 to ChannelsPerFixture and the step duration box.
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        wheelHook_->Fun_HookWheel(faders_->valueBox(i));
    wheelHook_->Fun_HookWheel(steps_->durationBox());

    // The window sees every key press before its controls: its filter goes on last, so it runs
    // first.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void ProgramEditorWindow::openProgram(const OpenProgramRequest &request)
{
    editor_.open(request);
    // The editor opens the program before the step controls react to it, and the view is shown
    // last.
    steps_->programOpened();
    applyView();
}

void ProgramEditorWindow::showMessage(const QString &text)
{
    // An empty text means nothing to tell, and no box is shown.
    if (!text.isEmpty())
        messages_.information(text);
}

void ProgramEditorWindow::Command保存程序到电脑_Click()
{
    const QString path = fileDialogs_.Fun_SaveFileDialog(ProgramFileExtension());
    // An empty path is a cancelled dialog.
    if (path.isEmpty())
        return;
    showMessage(editor_.programFile().saveProgram(path));
}

void ProgramEditorWindow::Command读取电脑文件_Click()
{
    // A changed program is offered a save before another program file replaces it.
    if (editor_.programFile().programModified()) {
        switch (messages_.askSaveChanges(ProgramFileButtons::UnsavedQuestion())) {
        case SaveAnswer::Save: {
            const QString target = fileDialogs_.Fun_SaveFileDialog(ProgramFileExtension());
            // Cancelling the save dialog abandons the read as well.
            if (target.isEmpty())
                return;
            // A failed save is reported and also abandons the read, so the changed program is not
            // lost.
            if (const QString failure = editor_.programFile().saveProgram(target); !failure.isEmpty()) {
                showMessage(failure);
                return;
            }
            break;
        }
        case SaveAnswer::Discard:
            break;
        case SaveAnswer::Cancel:
            return;
        }
    }
    const QString path = fileDialogs_.Fun_OpenFileDialog(ProgramFileExtension());
    if (path.isEmpty())
        return;
    readProgramFile(path);
}

bool ProgramEditorWindow::readProgramFile(const QString &path)
{
    const QString refusal = editor_.programFile().loadProgram(path);
    // The view shows the outcome before the message box comes up; an empty refusal means the file
    // was read.
    applyView();
    showMessage(refusal);
    return refusal.isEmpty();
}

void ProgramEditorWindow::showRestoredShow(bool patchChanged)
{
    editor_.showRestoredShow(patchChanged);
    applyView();
}

void ProgramEditorWindow::showReplacedShow()
{
    // The patch fields are cleared of the old show's fixture before the view is drawn.
    editor_.patch().forgetFixture();
    applyView();
}

void ProgramEditorWindow::applyView()
{
    steps_->applyView();
    fixtures_->applyView();
    faders_->applyView();
    // The strip comes last, after the panels have shown the current program and step.
    applyStrip();
}

void ProgramEditorWindow::showEvent(QShowEvent *event)
{
    // Docking shows the window; whatever changed the logic meanwhile is shown with it.
    applyView();
    QWidget::showEvent(event);
}

bool ProgramEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the filters of every widget it passes; the window acts on it once, for the
    // widget that has the focus, and then lets that widget (and the duration box's own handling
    // in the step controls) have it.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The key's meaning is decided by windowKey(), and the view is redrawn only when that
        // reports a change; the key then still goes on to the widget.
        if (editor_.steps().windowKey(keyCharacterCode(key->key(), key->modifiers(), key->text())))
            applyView();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tz58
