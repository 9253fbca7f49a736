// The program editor window.
#include "editor/widgets/program_editor_window.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"
#include "editor/widgets/colour_palette_widget.h"
#include "editor/widgets/fader_bank_panel.h"
#include "editor/widgets/fixture_panel.h"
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
constexpr int PanelTop = 2130;
constexpr int FixturePanelLeft = 90;
constexpr int FaderPanelLeft = 4950;
constexpr int AidsTop = 6990;
constexpr int PaletteLeft = 5460;
constexpr int PadLeft = 9180;
// Frame摇麦效果 is moved here by every entry into a program.
constexpr int MicShakeLeft = 3360;
constexpr int MicShakeTop = 120;
// The step strip spans the window below the editor's controls.
constexpr int StripLeft = 120;
constexpr int StripTop = ProgramEditorWindow::ControlsHeightTwips + 30;

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width)
{
    QLabel *l = tz58::label(parent, name, caption);
    place(l, left, top, width, 300);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width)
{
    auto *b = named(new QPushButton(caption, parent), name);
    place(b, left, top, width, 420);
    return b;
}

ChoiceBoxWidget *list(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *box = named(new ChoiceBoxWidget(parent), name);
    place(box, left, top, width, 360);
    return box;
}

QStringList numbers(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items.append(QString::number(n));
    return items;
}

QStringList texts(const auto &array)
{
    QStringList items;
    for (const char *text : array)
        items.append(QString::fromUtf8(text));
    return items;
}

bool startsWith(const QStringList &list, const QStringList &head)
{
    return list.size() >= head.size() && std::equal(head.begin(), head.end(), list.begin());
}

bool endsWith(const QStringList &list, const QStringList &tail)
{
    return list.size() >= tail.size() && std::equal(tail.begin(), tail.end(), list.end() - tail.size());
}

// Puts `items` into a list that holds `shown`. The step lists change by a few numbers at either
// end from one step to the next, so only those are added or removed.
void setItems(ChoiceBoxWidget *box, QStringList &shown, const QStringList &items)
{
    if (shown == items)
        return;
    const QSignalBlocker block(box);
    const auto extra = shown.size() - items.size();
    if (startsWith(items, shown)) {
        box->addItems(items.mid(shown.size()));
    } else if (startsWith(shown, items)) {
        for (auto i = shown.size(); i > items.size(); --i)
            box->removeItem(int(i - 1));
    } else if (endsWith(shown, items)) {
        for (qsizetype i = 0; i < extra; ++i)
            box->removeItem(0);
    } else if (endsWith(items, shown)) {
        box->insertItems(0, items.mid(0, -extra));
    } else {
        box->clear();
        box->addItems(items);
    }
    shown = items;
}

void selectIndex(ChoiceBoxWidget *box, int index)
{
    if (box->currentIndex() != index) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
}

void showField(ChoiceBoxWidget *box, const QString &text)
{
    if (box->currentText() != text) {
        const QSignalBlocker block(box);
        box->showText(text);
    }
}

void setShown(QWidget *widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

DeleteAllAnswer deleteAllAnswer(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Yes:
        return DeleteAllAnswer::Yes;
    case MessageAnswer::No:
        return DeleteAllAnswer::No;
    case MessageAnswer::Cancel:
        break;
    }
    return DeleteAllAnswer::Cancel;
}
} // namespace

ProgramEditorWindow::ProgramEditorWindow(ShowData &show, EditingContext &context, EditorState &state,
                                         QString settingsPath, MessageService &messages,
                                         FileDialogs &fileDialogs, QWidget *parent)
    : QWidget(parent), editor_(show, context, state, std::move(settingsPath)), messages_(messages),
      fileDialogs_(fileDialogs)
{
    setObjectName(QStringLiteral("Form程序调试"));
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());

    buildStepControls();
    buildStepListButtons();
    fixtures_ = new FixturePanel(editor_, messages_, this);
    fixtures_->move(twipsRect(FixturePanelLeft, PanelTop, 0, 0).topLeft());
    faders_ = new FaderBankPanel(editor_, messages_, this);
    faders_->move(twipsRect(FaderPanelLeft, PanelTop, 0, 0).topLeft());
    connect(fixtures_, &FixturePanel::changed, this, &ProgramEditorWindow::applyView);
    connect(faders_, &FaderBankPanel::changed, this, &ProgramEditorWindow::applyView);
    buildAids();
    buildStepStrip();
    buildPictureButtons();
    hookKeysAndWheel();

    // The window load: knobs at 0, lists at their first entries, buttons painted from the patch,
    // no fader column, the full-sync tick from set.ini; the "," and "." keys work from here on.
    editor_.windowLoaded();
    applyView();
}

ProgramEditorWindow::~ProgramEditorWindow() = default;

FixtureButtonFonts &ProgramEditorWindow::buttonFonts()
{
    return *fixtures_;
}

void ProgramEditorWindow::buildStepControls()
{
    title_ = label(this, QStringLiteral("Label程序"), QString(), 120, 120, 3150);
    title_->resize(title_->width(), twipsToPixels(360));
    QFont titleFont = title_->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setStyleSheet(QStringLiteral("color: #0000c0;"));

    micShakeFrame_ = named(new QFrame(this), QStringLiteral("Frame摇麦效果"));
    micShakeFrame_->setFrameShape(QFrame::Box);
    place(micShakeFrame_, MicShakeLeft, MicShakeTop, 3750, 690);
    micShakeStay_ =
        named(new QCheckBox(QStringLiteral("摇麦效果停留"), micShakeFrame_), QStringLiteral("Check摇麦持续"));
    place(micShakeStay_, 120, 180, 1740, 330);
    micShakeOverlay_ =
        named(new QCheckBox(QStringLiteral("摇麦效果叠加"), micShakeFrame_), QStringLiteral("Check摇麦叠加"));
    place(micShakeOverlay_, 1920, 180, 1740, 330);
    micShakeFrame_->hide();
    connect(micShakeStay_, &QCheckBox::clicked, this,
            [this](bool ticked) { act([&] { editor_.steps().micShakeStayClicked(ticked); }); });
    connect(micShakeOverlay_, &QCheckBox::clicked, this,
            [this](bool ticked) { act([&] { editor_.steps().micShakeOverlayClicked(ticked); }); });

    label(this, QStringLiteral("Label11"), QStringLiteral("模式"), 7230, 150, 450);
    runMode_ = list(this, QStringLiteral("Combo模式"), 7710, 120, 1380);
    runMode_->addItems(texts(EditorText::RunModes));
    label(this, QStringLiteral("Label声控"), QStringLiteral("外部触发"), 9240, 150, 870);
    trigger_ = list(this, QStringLiteral("Combo外部触发"), 10140, 120, 1680);
    trigger_->addItems(texts(EditorText::Triggers));
    connect(runMode_, &QComboBox::activated, this,
            [this](int index) { act([&] { editor_.steps().runModePicked(index); }); });
    connect(trigger_, &QComboBox::activated, this,
            [this](int index) { act([&] { editor_.steps().triggerPicked(index); }); });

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

    // Step navigation.
    auto *previous = button(this, QStringLiteral("Command上一步"), QStringLiteral("<"), 120, 570, 420);
    currentStep_ = list(this, QStringLiteral("Combo当前步"), 570, 600, 960);
    auto *next = button(this, QStringLiteral("Command下一步"), QStringLiteral(">"), 1560, 570, 420);
    stepCount_ = label(this, QStringLiteral("Label总步数"), QString(), 2070, 630, 1200);
    connect(previous, &QPushButton::clicked, this, [this] { act([&] { editor_.steps().previousStep(); }); });
    connect(next, &QPushButton::clicked, this, [this] { act([&] { editor_.steps().nextStep(); }); });
    connect(currentStep_, &QComboBox::activated, this, [this](int index) {
        act([&] { editor_.steps().stepPicked(currentStep_->itemText(index).toInt()); });
    });

    // Duration.
    label(this, QStringLiteral("Label8"), QStringLiteral("步长"), 7230, 630, 450);
    duration_ = named(new QLineEdit(this), QStringLiteral("Text时长"));
    duration_->setAlignment(Qt::AlignCenter);
    duration_->setContextMenuPolicy(Qt::NoContextMenu);
    place(duration_, 7710, 600, 660, 360);
    durationBar_ = named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScrol时长"));
    durationBar_->setRange(1, 250);
    durationBar_->setPageStep(10);
    place(durationBar_, 8430, 630, 3300, 300);
    durationSeconds_ = label(this, QStringLiteral("Label时长显示"), QString(), 11820, 630, 1050);
    connect(duration_, &QLineEdit::textChanged, this,
            [this](const QString &text) { act([&] { editor_.steps().durationEdited(text); }); });
    connect(durationBar_, &QScrollBar::valueChanged, this,
            [this](int position) { act([&] { editor_.steps().durationScrolled(position); }); });

    // Repeat and bass fields of the step.
    label(this, QStringLiteral("Label10_0"), QStringLiteral("返回第"), 120, 1110, 660);
    repeatToStep_ = list(this, QStringLiteral("Combo重复步数"), 780, 1080, 870);
    label(this, QStringLiteral("Label10_1"), QStringLiteral("步"), 1680, 1110, 240);
    repeatCount_ = list(this, QStringLiteral("Combo重复次数"), 1950, 1080, 780);
    repeatCount_->addItems(numbers(0, EditorText::MaxRepeatCount));
    label(this, QStringLiteral("Label10_2"), QStringLiteral("次"), 2760, 1110, 240);
    connect(repeatToStep_, &QComboBox::activated, this, [this](int index) {
        act([&] { editor_.steps().repeatToStepPicked(repeatToStep_->itemText(index).toInt()); });
    });
    connect(repeatCount_, &QComboBox::activated, this,
            [this](int index) { act([&] { editor_.steps().repeatCountPicked(index); }); });

    bassLabel_ = label(this, QStringLiteral("Label低音模式_0"), QStringLiteral("低音模式"), 3360, 1110, 840);
    bassMode_ = list(this, QStringLiteral("Combo步低音模式"), 4230, 1080, 3600);
    bassMode_->addItems(texts(EditorText::BassModes));
    bassOverlay_ = list(this, QStringLiteral("Combo低音叠加步数"), 7920, 1080, 900);
    bassOverlay_->hide();
    connect(bassMode_, &QComboBox::activated, this,
            [this](int index) { act([&] { editor_.steps().bassModePicked(index); }); });

    // The program file.
    connect(button(this, QStringLiteral("Command保存程序到电脑"), QStringLiteral("保存程序文件"), 10500, 1050,
                   1770),
            &QPushButton::clicked, this, &ProgramEditorWindow::Command保存程序到电脑_Click);
    connect(button(this, QStringLiteral("Command读取电脑文件"), QStringLiteral("读取程序文件"), 12360, 1050,
                   1770),
            &QPushButton::clicked, this, &ProgramEditorWindow::Command读取电脑文件_Click);
}

void ProgramEditorWindow::buildStepListButtons()
{
    const auto addButton = [this](const QString &name, const QString &caption, int left, int width,
                                  QString (StepListOperations::*operation)()) {
        connect(button(this, name, caption, left, 1560, width), &QPushButton::clicked, this,
                [this, operation] {
                    const QString refusal = (editor_.stepList().*operation)();
                    applyView();
                    showMessage(refusal);
                });
    };
    addButton(QStringLiteral("Command加一步"), QStringLiteral("加一步"), 120, 1050,
              &StepListOperations::addStep);
    addButton(QStringLiteral("Command复制并加一步"), QStringLiteral("复制并加一步"), 1230, 1500,
              &StepListOperations::copyAndAddStep);
    connect(button(this, QStringLiteral("Command删除一步"), QStringLiteral("删除一步"), 2790, 1560, 1140),
            &QPushButton::clicked, this, [this] { act([&] { editor_.stepList().deleteStep(); }); });
    connect(button(this, QStringLiteral("Command总步数归零"), QStringLiteral("删除所有步"), 3990, 1560, 1350),
            &QPushButton::clicked, this, &ProgramEditorWindow::Command总步数归零_Click);

    copyCount_ = list(this, QStringLiteral("Combo复制步数"), 6600, 1590, 780);
    copyCount_->addItems(numbers(0, EditorText::MaxCopyCount));
    // The list has no pick handling of its own: the step buttons read its field.
    connect(copyCount_, &QComboBox::activated, this,
            [this](int index) { editor_.session().view.copyCountText = copyCount_->itemText(index); });
    connect(button(this, QStringLiteral("Command复制步"), QStringLiteral("复制步"), 5580, 1560, 960),
            &QPushButton::clicked, this,
            [this] { act([&] { editor_.stepList().copySteps(copyCount_->currentText()); }); });
    connect(button(this, QStringLiteral("Command粘贴步"), QStringLiteral("粘贴步"), 7440, 1560, 960),
            &QPushButton::clicked, this,
            [this] { act([&] { editor_.stepList().pasteSteps(copyCount_->currentText()); }); });
    connect(button(this, QStringLiteral("Command效果生成"), QStringLiteral("效果生成"), 8520, 1560, 1200),
            &QPushButton::clicked, this, [this] {
                if (effectsAction_)
                    effectsAction_();
            });
}

void ProgramEditorWindow::buildAids()
{
    paletteWidget_ = new ColourPaletteWidget(palette_, this);
    paletteWidget_->move(twipsRect(PaletteLeft, AidsTop, 0, 0).topLeft());
    paletteWidget_->setToolTip(QStringLiteral("取色板：双击展开或收起"));
    connect(paletteWidget_, &ColourPaletteWidget::doubleClicked, this, [this] {
        palette_.doubleClick();
        paletteWidget_->syncSize();
    });
    connect(paletteWidget_, &ColourPaletteWidget::swatchClicked, this,
            [this](int n) { faders_->writeValueBoxes(ColourPalette::applySwatch(n, *faders_)); });

    padFrame_ = named(new QFrame(this), QStringLiteral("Frame旋转xy"));
    padFrame_->move(twipsRect(PadLeft, AidsTop, 0, 0).topLeft());
    padWidget_ = new XYPadWidget(pad_, padFrame_);
    padWidget_->setToolTip(QStringLiteral("XY控制板：双击展开或收起"));
    padFrame_->resize(padWidget_->size());
    connect(padWidget_, &XYPadWidget::pressed, this, [this] { pad_.press(); });
    connect(padWidget_, &XYPadWidget::released, this, [this] { pad_.release(); });
    connect(padWidget_, &XYPadWidget::moved, this, &ProgramEditorWindow::padMoved);
    connect(padWidget_, &XYPadWidget::doubleClicked, this, [this] {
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
    stripArea_->setWidgetResizable(false);
    stripWidget_ = new StepStripWidget(strip_);
    stripArea_->setWidget(stripWidget_);
    const int top = StripTop + 300;
    place(stripArea_, StripLeft, top, WidthTwips - 2 * StripLeft, HeightTwips - top - 60);
    connect(stripWidget_, &StepStripWidget::stepClicked, this,
            [this](int step) { act([&] { editor_.steps().stepPicked(step); }); });
    connect(stripWidget_, &StepStripWidget::zoomRequested, this, &ProgramEditorWindow::zoomStrip);
}

void ProgramEditorWindow::zoomStrip(int notches, int x)
{
    // The step under the mouse stays under it.
    const int step = strip_.stepAt(x);
    const QRect before = strip_.columnRect(step);
    const int inView = x - stripArea_->horizontalScrollBar()->value();
    if (!strip_.zoom(notches))
        return;
    const EditingContext &context = editor_.session().context;
    stripWidget_->apply(strip_.update(editor_.session().show, context.CurrentProgram), context.CurrentStep);
    if (step > 0) {
        const QRect after = strip_.columnRect(step);
        const int at = after.left() + (x - before.left()) * after.width() / std::max(1, before.width());
        stripArea_->horizontalScrollBar()->setValue(at - inView);
    }
}

void ProgramEditorWindow::buildPictureButtons()
{
    // At the right end of the strip's caption line, clear of the editor's own controls.
    constexpr int Width = 1200;
    const int right = WidthTwips - StripLeft;
    const auto pictureButton = [this](const QString &name, const QString &caption, int left,
                                      std::function<void()> &action) {
        QPushButton *b = button(this, name, caption, left, StripTop - 30, Width);
        b->resize(b->width(), twipsToPixels(330));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [&action] {
            if (action)
                action();
        });
    };
    pictureButton(QStringLiteral("Command配接总览"), QStringLiteral("配接总览"), right - 2 * Width - 60,
                  overviewAction_);
    pictureButton(QStringLiteral("CommandDMX监视"), QStringLiteral("DMX监视"), right - Width, monitorAction_);
}

void ProgramEditorWindow::openFixture(int f)
{
    if (f < 1 || f > FixtureCount)
        return;
    act([&] { editor_.patch().fixtureClicked(f); });
}

void ProgramEditorWindow::applyStrip()
{
    const EditingContext &context = editor_.session().context;
    const int before = stripWidget_->currentStep();
    const StepStrip::Change change = strip_.update(editor_.session().show, context.CurrentProgram);
    stripWidget_->apply(change, context.CurrentStep);
    if (change.layout || before != context.CurrentStep) {
        const QRect column = strip_.columnRect(context.CurrentStep);
        if (!column.isEmpty())
            stripArea_->ensureVisible(column.center().x(), column.center().y(), column.width() / 2 + 40, 0);
    }
}

void ProgramEditorWindow::padMoved(double x, double y)
{
    const PadMoveResult result = pad_.mouseMove(x, y, *faders_);
    padWidget_->update();
    faders_->writeValueBoxes(result.writes);
}

void ProgramEditorWindow::hookKeysAndWheel()
{
    // One notch steps the box that WheelTarget names, through its change handling.
    wheelHook_ = new WheelHook([this](bool up) { act([&] { editor_.wheelNotch(up); }); }, this);
    for (int i = 1; i <= ChannelsPerFixture; ++i)
        wheelHook_->Fun_HookWheel(faders_->valueBox(i));
    wheelHook_->Fun_HookWheel(duration_);

    // The window sees every key press before its controls: its filter goes on last, so it runs
    // first.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void ProgramEditorWindow::openProgram(const OpenProgramRequest &request)
{
    editor_.open(request);
    micShakeFrame_->move(twipsRect(MicShakeLeft, MicShakeTop, 0, 0).topLeft());
    applyView();
}

void ProgramEditorWindow::showMessage(const QString &text)
{
    if (!text.isEmpty())
        messages_.information(text);
}

void ProgramEditorWindow::Command总步数归零_Click()
{
    const MessageAnswer answer = messages_.askYesNoCancel(QString::fromUtf8(EditorText::ConfirmDeleteAll));
    act([&] { editor_.stepList().deleteAllSteps(deleteAllAnswer(answer)); });
}

void ProgramEditorWindow::Command保存程序到电脑_Click()
{
    const QString path = fileDialogs_.Fun_SaveFileDialog(ProgramFileExtension());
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
            if (target.isEmpty())
                return;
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
    const QString refusal = editor_.programFile().loadProgram(path);
    applyView();
    showMessage(refusal);
}

void ProgramEditorWindow::showRestoredShow(bool patchChanged)
{
    editor_.showRestoredShow(patchChanged);
    applyView();
}

void ProgramEditorWindow::showReplacedShow()
{
    editor_.patch().forgetFixture();
    applyView();
}

void ProgramEditorWindow::applyView()
{
    applyStepView();
    fixtures_->applyView();
    faders_->applyView();
    applyStrip();
}

void ProgramEditorWindow::applyStepView()
{
    const EditorView &view = editor_.view();
    setTextIfDiffers(title_, view.programTitle);
    setShown(micShakeFrame_, view.micShakeVisible);
    for (const auto &[tick, ticked] :
         {std::pair{micShakeStay_, view.micShakeStay}, std::pair{micShakeOverlay_, view.micShakeOverlay}})
        if (tick->isChecked() != ticked) {
            const QSignalBlocker block(tick);
            tick->setChecked(ticked);
        }

    setTextIfDiffers(stepCount_, view.stepCountText);
    setItems(currentStep_, shownStepItems_, view.stepItems);
    showField(currentStep_, view.currentStepText);
    selectIndex(runMode_, view.runModeIndex);
    selectIndex(trigger_, view.triggerIndex);

    setTextIfDiffers(duration_, view.durationText);
    if (durationBar_->value() != view.durationScroll) {
        const QSignalBlocker block(durationBar_);
        durationBar_->setValue(view.durationScroll);
    }
    setTextIfDiffers(durationSeconds_, view.durationSeconds);

    selectIndex(repeatCount_, view.repeatCountIndex);
    setItems(repeatToStep_, shownRepeatStepItems_, view.repeatStepItems);
    selectIndex(repeatToStep_, view.repeatStepIndex);

    setShown(bassLabel_, view.bassVisible);
    setShown(bassMode_, view.bassVisible);
    selectIndex(bassMode_, view.bassModeIndex);
    setItems(bassOverlay_, shownBassOverlayItems_, view.bassOverlayItems);
    selectIndex(bassOverlay_, view.bassOverlayIndex);

    showField(copyCount_, view.copyCountText);
}

void ProgramEditorWindow::showEvent(QShowEvent *event)
{
    // Docking shows the window; whatever changed the logic meanwhile is shown with it.
    applyView();
    QWidget::showEvent(event);
}

bool ProgramEditorWindow::durationBoxKey(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const int code = keyCharacterCode(key->key(), key->modifiers(), key->text());
    // Keys that type no character (arrows, Delete, Tab) keep their usual meaning.
    if (code == 0 || editor_.steps().durationKey(code))
        return false;
    // c and v did their clipboard work; the key itself is discarded.
    applyView();
    return true;
}

bool ProgramEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key reaches the filters of every widget it passes; the window acts on it once, for
        // the widget that has the focus, and then lets that widget have it.
        if (watched == QApplication::focusWidget()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (editor_.steps().windowKey(keyCharacterCode(key->key(), key->modifiers(), key->text())))
                applyView();
        }
        if (watched == duration_)
            return durationBoxKey(event);
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == duration_) {
            act([&] { editor_.steps().durationDoubleClicked(); });
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == duration_)
            editor_.steps().durationFocused();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tz58
