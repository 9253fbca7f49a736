// FaderBankPanel: the right side of the program editor window — the 20 fader columns (track,
// value box Text数值, fade tick Check渐变, remark box Text通道备注), the five step buttons and the
// full-sync tick. Mouse, keys and edits go to the editor's FaderController; after each call the
// panel emits changed(), on which the window shows the whole editor view. The XY pad and the
// palette read the boxes through FaderBoxTexts and write levels with writeValueBoxes().
#pragma once

#include "editor/fader_box_texts.h"
#include "editor/program_editor.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLineEdit;

namespace tz58
{

class FaderTrackWidget;
class MessageService;

class FaderBankPanel : public QWidget, public FaderBoxTexts
{
    Q_OBJECT
public:
    // The editor and the message service must outlive the panel.
    FaderBankPanel(ProgramEditor &editor, MessageService &messages, QWidget *parent = nullptr);

    // Shows knobs, columns, value, fade and remark boxes and the full-sync tick as the logic
    // holds them; writes only what differs.
    void applyView();

    FaderTrackWidget *track(int i) const;
    QLineEdit *valueBox(int i) const;

    QString channelLabel(int channel) const override;
    QString valueText(int channel) const override;
    // Writes each text into its value box as the user would, so the box's change handling
    // stores the level.
    void writeValueBoxes(const ValueBoxWrites &writes);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColumns();
    void buildButtons();
    int valueBoxIndex(const QObject *object) const;
    void trackReleased(int i);
    // A digit typed into value box `box`: true when the filter has dealt with it (discarded,
    // or written as a number without a leading zero), false to let the box insert it.
    bool valueBoxDigit(QLineEdit *box, QChar digit);
    // Runs one call into the fader controller and reports the change.
    template <typename F> void act(F &&call)
    {
        call(editor_.faders());
        emit changed();
    }

    ProgramEditor &editor_;
    MessageService &messages_;
    std::array<FaderTrackWidget *, ChannelsPerFixture + 1> tracks_{};
    std::array<QLineEdit *, ChannelsPerFixture + 1> values_{};
    std::array<QCheckBox *, ChannelsPerFixture + 1> fades_{};
    std::array<QLineEdit *, ChannelsPerFixture + 1> remarks_{};
    QCheckBox *fullSync_ = nullptr;
};

} // namespace tz58
