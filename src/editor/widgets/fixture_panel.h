// FixturePanel: the left side of the program editor window — the 56 fixture buttons Command灯具
// with their marks and captions, the caption-style tick, and the patch fields with "设置". It
// hands every click and edit to the editor's PatchController and shows what the logic says;
// after each call it emits changed(), on which the window shows the whole editor view. It also
// carries the bold state of the buttons that the live frame sets.
#pragma once

#include "editor/program_editor.h"
#include "pictures/fixture_colour.h"
#include "preview/live_frame.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tz58
{

class MessageService;

class FixturePanel : public QWidget, public FixtureButtonFonts
{
    Q_OBJECT
public:
    // The editor and the message service must outlive the panel.
    FixturePanel(ProgramEditor &editor, MessageService &messages, QWidget *parent = nullptr);

    // Shows the marks, captions, colour swatches and patch fields the logic holds; writes and
    // repaints only what differs.
    void applyView();
    // The colour swatch fixture f's button shows: its colour in the current step, nothing for
    // an unpatched fixture.
    std::optional<RgbColour> swatch(int f) const
    {
        return swatches_[std::size_t(f >= 1 && f <= FixtureCount ? f : 0)];
    }

    QPushButton *fixtureButton(int f) const;

    bool isBold(int fixture) const override;
    void setBold(int fixture, bool bold) override;

signals:
    // The logic changed what the editor shows.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildButtons();
    void buildPatchFields();
    int fixtureOf(const QObject *object) const;
    void Command设定地址_Click();
    void applySwatches();
    // The template box shows the template last applied while the fixture it went to is shown
    // and still holds it; otherwise its placeholder.
    void showAppliedTemplate();
    // Marks the patch fields that hold typing "设置" has not stored, for the undo keys.
    void markUnappliedTyping();

    ProgramEditor &editor_;
    MessageService &messages_;
    std::array<QPushButton *, FixtureCount + 1> buttons_{};
    std::array<std::uint32_t, FixtureCount + 1> shownColours_{};
    QCheckBox *addressCaptions_ = nullptr;
    QComboBox *startAddress_ = nullptr;
    QComboBox *channelCount_ = nullptr;
    QLineEdit *remark_ = nullptr;
    QPushButton *setButton_ = nullptr;
    QComboBox *channelTemplate_ = nullptr;
    // The fixture the shown template was applied to; 0 for none.
    int templateFixture_ = 0;
    FixtureColours colours_;
    std::array<std::optional<RgbColour>, FixtureCount + 1> swatches_{};
};

} // namespace tz58
