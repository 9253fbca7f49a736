// The step controls of the program editor window.
#include "editor/widgets/step_controls.h"

#include "editor/editor_texts.h"
#include "editor/number_box_rules.h"
#include "editor/widgets/editor_controls.h"
#include "ui/choice_box_widget.h"
#include "ui/message_service.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace tz58
{

namespace
{
using namespace editor_controls;

// Frame摇麦效果 is moved here by every entry into a program.
constexpr int MicShakeLeft = 3360;
// The frame's position in twips: buildFields places it here once, and programOpened moves it back
// here on each entry.
constexpr int MicShakeTop = 120;

// Builds the texts first to last as decimal numbers, both ends included. numbers(0, 3) gives "0"
// to "3", four items, so each item's index equals its number.
QStringList numbers(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items.append(QString::number(n));
    return items;
}

// Converts each UTF-8 C string of a text array, in array order, so a list index is the index of
// the entry in the array.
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

// The size check comes first, so list.end() - tail.size() never points before the start; an empty
// tail matches any list.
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
    // Signals are blocked while items change, so inserting or removing items cannot call back into
    // the step logic during a refresh.
    const QSignalBlocker block(box);
    // Positive when the box shows more items than wanted, negative when fewer; the two front-end
    // cases use it as a count.
    const auto extra = shown.size() - items.size();
    // New items only at the end: shown [1,2,3] and items [1,2,3,4] append "4". An empty shown list
    // also lands here and receives all items.
    if (startsWith(items, shown)) {
        box->addItems(items.mid(shown.size()));
    } else if (startsWith(shown, items)) {
        // Items dropped from the end, removed from the last index down: shown [1,2,3] and items
        // [1,2] remove index 2.
        for (auto i = shown.size(); i > items.size(); --i)
            box->removeItem(int(i - 1));
    } else if (endsWith(shown, items)) {
        // Items dropped from the front: shown [1,2,3] and items [2,3] give extra 1, so index 0 is
        // removed once.
        for (qsizetype i = 0; i < extra; ++i)
            box->removeItem(0);
    } else if (endsWith(items, shown)) {
        // Items added at the front: shown [2,3] and items [1,2,3] give extra -1, so the first item
        // of items is inserted at index 0.
        box->insertItems(0, items.mid(0, -extra));
    } else {
        box->clear();
        box->addItems(items);
    }
    // The next call compares against this record, so it only holds while nothing else changes the
    // box's items.
    shown = items;
}

void selectIndex(ChoiceBoxWidget *box, int index)
{
    // Writing only on a difference, with signals blocked, keeps a refresh from sending the box's
    // change signals back to the logic.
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
    // isHidden() equal to `shown` means the widget is in the other state than wanted, so
    // setVisible runs only when the state must change.
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

DeleteAllAnswer deleteAllAnswer(MessageAnswer answer)
{
    // Yes and No map one to one; Cancel, and any value outside the three cases, falls through to
    // Cancel.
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

StepControls::StepControls(ProgramEditor &editor, MessageService &messages, int widthTwips, QWidget *parent)
    : QWidget(parent), editor_(editor), messages_(messages)
{
    setObjectName(QStringLiteral("StepControls"));
    setFixedSize(twipsRect(0, 0, widthTwips, HeightTwips).size());
    buildFields();
    buildStepListButtons();
    // The filter can only be installed after buildFields has created duration_; it routes the
    // box's keys, double-clicks and focus to eventFilter.
    duration_->installEventFilter(this);
}

void StepControls::buildFields()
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
    // clicked comes only from the user's clicks, not from setChecked, so the ticks that applyView
    // writes do not reach the logic.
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
    // activated fires only on the user's picks; the index passed is the position in
    // EditorText::RunModes or EditorText::Triggers.
    connect(runMode_, &QComboBox::activated, this,
            [this](int index) { act([&] { editor_.steps().runModePicked(index); }); });
    connect(trigger_, &QComboBox::activated, this,
            [this](int index) { act([&] { editor_.steps().triggerPicked(index); }); });

    // Step navigation.
    auto *previous = button(this, QStringLiteral("Command上一步"), QStringLiteral("<"), 120, 570, 420);
    currentStep_ = list(this, QStringLiteral("Combo当前步"), 570, 600, 960);
    auto *next = button(this, QStringLiteral("Command下一步"), QStringLiteral(">"), 1560, 570, 420);
    stepCount_ = label(this, QStringLiteral("Label总步数"), QString(), 2070, 630, 1200);
    connect(previous, &QPushButton::clicked, this, [this] { act([&] { editor_.steps().previousStep(); }); });
    connect(next, &QPushButton::clicked, this, [this] { act([&] { editor_.steps().nextStep(); }); });
    // The step list's items change at both ends, so an index is not a step number; the item text
    // is converted instead, and toInt gives 0 for text that is not a number.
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
    // applyView blocks the bar's signals when it sets the value, so only the user's drags, arrows
    // and track clicks reach durationScrolled.
    connect(durationBar_, &QScrollBar::valueChanged, this,
            [this](int position) { act([&] { editor_.steps().durationScrolled(position); }); });

    // Repeat and bass fields of the step.
    label(this, QStringLiteral("Label10_0"), QStringLiteral("返回第"), 120, 1110, 660);
    repeatToStep_ = list(this, QStringLiteral("Combo重复步数"), 780, 1080, 870);
    label(this, QStringLiteral("Label10_1"), QStringLiteral("步"), 1680, 1110, 240);
    repeatCount_ = list(this, QStringLiteral("Combo重复次数"), 1950, 1080, 780);
    // Items run from 0 to MaxRepeatCount, so the picked index is itself the repeat count.
    repeatCount_->addItems(numbers(0, EditorText::MaxRepeatCount));
    label(this, QStringLiteral("Label10_2"), QStringLiteral("次"), 2760, 1110, 240);
    // As with the current step, the target step is read from the item text, since the items come
    // from view.repeatStepItems.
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
}

void StepControls::buildStepListButtons()
{
    // Each button calls a StepListOperations member through the pointer; the member returns a
    // refusal text, and an empty one shows no message.
    const auto addButton = [this](const QString &name, const QString &caption, int left, int width,
                                  QString (StepListOperations::*operation)()) {
        connect(button(this, name, caption, left, 1560, width), &QPushButton::clicked, this,
                [this, operation] {
                    const QString refusal = (editor_.stepList().*operation)();
                    // changed() comes before the message, so listeners see the step list's new
                    // state before the message is shown.
                    emit changed();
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
            &QPushButton::clicked, this, &StepControls::Command总步数归零_Click);

    copyCount_ = list(this, QStringLiteral("Combo复制步数"), 6600, 1590, 780);
    copyCount_->addItems(numbers(0, EditorText::MaxCopyCount));
    // The list has no pick handling of its own: the step buttons read its field.
    connect(copyCount_, &QComboBox::activated, this,
            [this](int index) { editor_.session().view.copyCountText = copyCount_->itemText(index); });
    // Copy and paste both receive the list's current text, which applyView sets from the session's
    // copyCountText.
    connect(button(this, QStringLiteral("Command复制步"), QStringLiteral("复制步"), 5580, 1560, 960),
            &QPushButton::clicked, this,
            [this] { act([&] { editor_.stepList().copySteps(copyCount_->currentText()); }); });
    connect(button(this, QStringLiteral("Command粘贴步"), QStringLiteral("粘贴步"), 7440, 1560, 960),
            &QPushButton::clicked, this,
            [this] { act([&] { editor_.stepList().pasteSteps(copyCount_->currentText()); }); });
    // Only effectsRequested is emitted here; no step logic runs and changed() is not emitted.
    connect(button(this, QStringLiteral("Command效果生成"), QStringLiteral("效果生成"), 8520, 1560, 1200),
            &QPushButton::clicked, this, &StepControls::effectsRequested);
}

void StepControls::programOpened()
{
    // Only the top-left corner of the zero-sized rectangle is used, turning the fixed twips
    // position into pixels; the frame's size stays as built.
    micShakeFrame_->move(twipsRect(MicShakeLeft, MicShakeTop, 0, 0).topLeft());
}

void StepControls::showMessage(const QString &text)
{
    if (!text.isEmpty())
        messages_.information(text);
}

void StepControls::Command总步数归零_Click()
{
    // The question is asked before any change, and every answer, Cancel included, is passed on;
    // the logic decides what each one does, and changed() follows in all cases.
    const MessageAnswer answer = messages_.askYesNoCancel(QString::fromUtf8(EditorText::ConfirmDeleteAll));
    act([&] { editor_.stepList().deleteAllSteps(deleteAllAnswer(answer)); });
}

void StepControls::applyView()
{
    const EditorView &view = editor_.view();
    setTextIfDiffers(title_, view.programTitle);
    setShown(micShakeFrame_, view.micShakeVisible);
    // Both ticks follow the view in one loop over (box, wanted state) pairs, each written with its
    // signals blocked.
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
    // Items are set before the index, so repeatStepIndex refers to the new list; the same order
    // holds for the step list and Combo低音叠加步数.
    setItems(repeatToStep_, shownRepeatStepItems_, view.repeatStepItems);
    selectIndex(repeatToStep_, view.repeatStepIndex);

    setShown(bassLabel_, view.bassVisible);
    setShown(bassMode_, view.bassVisible);
    selectIndex(bassMode_, view.bassModeIndex);
    setItems(bassOverlay_, shownBassOverlayItems_, view.bassOverlayItems);
    selectIndex(bassOverlay_, view.bassOverlayIndex);

    // The copy count's text comes from the session view, which the list's own pick handler writes
    // directly.
    showField(copyCount_, view.copyCountText);
}

bool StepControls::durationBoxKey(QEvent *event)
{
    // The cast holds because eventFilter calls this only for KeyPress events.
    const auto *key = static_cast<QKeyEvent *>(event);
    // When durationKey returns true the key goes on to the box; otherwise it is dropped below.
    const int code = keyCharacterCode(key->key(), key->modifiers(), key->text());
    // Keys that type no character (arrows, Delete, Tab) keep their usual meaning.
    if (code == 0 || editor_.steps().durationKey(code))
        return false;
    // c and v did their clipboard work; the key itself is discarded.
    emit changed();
    return true;
}

bool StepControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == duration_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return durationBoxKey(event);
        case QEvent::MouseButtonDblClick:
            act([&] { editor_.steps().durationDoubleClicked(); });
            return true;
        case QEvent::FocusIn:
            // Focus is only reported, without changed(), and the event still reaches the box so it
            // takes focus as usual.
            editor_.steps().durationFocused();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tz58
