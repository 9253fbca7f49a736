// EffectsWindow: the window 效果生成 (Form效果生成). It shows what its EffectsModel holds — the
// fixtures in room order with their ticks and colours, the effect and its settings, colours
// from the palette or a colour chooser, the timing and the placement, the preview — and hands
// every user action to the model. "生成" writes through the model, then runs the action the
// composition root sets (the editor shows the new steps, the history ends the action).
#pragma once

#include "effects/effects_model.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tz58
{

class EffectSwatchesWidget;
class MessageService;

class EffectsWindow : public QWidget
{
    Q_OBJECT
public:
    // The model and the message service must outlive the window.
    EffectsWindow(EffectsModel &model, MessageService &messages, QWidget *parent = nullptr);

    // After a successful "生成": the root refreshes the editor and ends the action.
    void setWrittenAction(std::function<void()> action) { writtenAction_ = std::move(action); }
    // Picks a colour for the colour chooser; the desktop asks QColorDialog, tests answer.
    void setColourChooser(std::function<std::optional<RgbColour>(RgbColour)> chooser)
    {
        chooser_ = std::move(chooser);
    }

    // Reads the patch and the current step again and shows the model.
    void refresh();

    // The user's actions, as the controls run them.
    void generateClicked();
    void playClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void applyModel();
    void applyFixtureList();
    void applySettings();
    void applyPreview();
    // The settings with one field changed by a control.
    template <typename F> void edit(F &&change)
    {
        EffectSettings s = model_.settings();
        change(s);
        model_.setSettings(s);
        applyModel();
    }
    void orderFromList();
    void moveSelected(int by);
    void setColour(int index, RgbColour colour);

    EffectsModel &model_;
    MessageService &messages_;
    std::function<void()> writtenAction_;
    std::function<std::optional<RgbColour>(RgbColour)> chooser_;
    QTimer previewTimer_;

    QListWidget *fixtures_ = nullptr;
    QComboBox *effect_ = nullptr;
    QListWidget *colours_ = nullptr;
    QPushButton *background_ = nullptr;
    QSpinBox *block_ = nullptr;
    QSpinBox *spread_ = nullptr;
    QCheckBox *alternate_ = nullptr;
    QSpinBox *seed_ = nullptr;
    QSpinBox *density_ = nullptr;
    QSpinBox *centreX_ = nullptr;
    QSpinBox *centreY_ = nullptr;
    QSpinBox *sizeX_ = nullptr;
    QSpinBox *sizeY_ = nullptr;
    QSpinBox *steps_ = nullptr;
    QSpinBox *cycles_ = nullptr;
    QSpinBox *duration_ = nullptr;
    QComboBox *direction_ = nullptr;
    QCheckBox *fade_ = nullptr;
    QComboBox *placement_ = nullptr;
    QLabel *summary_ = nullptr;
    EffectSwatchesWidget *swatches_ = nullptr;
    QLabel *previewStep_ = nullptr;
    QPushButton *play_ = nullptr;
};

// The window's words for an outcome that writes nothing; empty for one that writes.
QString effectProblemText(const EffectOutcome &outcome);

} // namespace tz58
