// StepControls: the top of the program editor window — the program's title, the mic-shake
// ticks, the run mode and the trigger, the step navigation, the step's duration, repeat and bass
// fields, and the step-list buttons with the copy count. Every pick, edit and click goes to the
// editor's step logic; after each call the panel emits changed(), on which the window shows the
// whole editor view. Its controls stand where the window's design puts them: the panel lies at the
// window's top-left corner.
#pragma once

#include "editor/program_editor.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace tz58
{

class ChoiceBoxWidget;
class MessageService;

class StepControls : public QWidget
{
    Q_OBJECT
public:
    // The height of the panel, in twips: the fixture panel and the fader bank stand below it.
    static constexpr int HeightTwips = 2130;

    // The editor and the message service must outlive the panel.
    StepControls(ProgramEditor &editor, MessageService &messages, int widthTwips, QWidget *parent = nullptr);

    // Shows the step's fields as the logic holds them; writes only what differs.
    void applyView();
    // Every entry into a program puts Frame摇麦效果 back in its place.
    void programOpened();
    // The duration box, which the window's wheel hook steps.
    QLineEdit *durationBox() const { return duration_; }

signals:
    void changed();
    // "效果生成" was pressed: the window that holds the panel shows the effect window.
    void effectsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildStepListButtons();
    // Runs one call into the step logic and reports the change.
    template <typename F> void act(F &&call)
    {
        call();
        emit changed();
    }
    void showMessage(const QString &text);
    void Command总步数归零_Click();
    bool durationBoxKey(QEvent *event);

    ProgramEditor &editor_;
    MessageService &messages_;
    QLabel *title_ = nullptr;
    QFrame *micShakeFrame_ = nullptr;
    QCheckBox *micShakeStay_ = nullptr;
    QCheckBox *micShakeOverlay_ = nullptr;
    QLabel *stepCount_ = nullptr;
    ChoiceBoxWidget *currentStep_ = nullptr;
    ChoiceBoxWidget *runMode_ = nullptr;
    ChoiceBoxWidget *trigger_ = nullptr;
    QLineEdit *duration_ = nullptr;
    QScrollBar *durationBar_ = nullptr;
    QLabel *durationSeconds_ = nullptr;
    ChoiceBoxWidget *repeatToStep_ = nullptr;
    ChoiceBoxWidget *repeatCount_ = nullptr;
    QLabel *bassLabel_ = nullptr;
    ChoiceBoxWidget *bassMode_ = nullptr;
    ChoiceBoxWidget *bassOverlay_ = nullptr;
    ChoiceBoxWidget *copyCount_ = nullptr;

    // The items last put into the lists that the refresh rebuilds.
    QStringList shownStepItems_;
    QStringList shownRepeatStepItems_;
    QStringList shownBassOverlayItems_;
};

} // namespace tz58
