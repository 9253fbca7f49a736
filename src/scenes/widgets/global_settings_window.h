// Form全局设置, the global settings window: mic-shake detection, the power-on scene, two exhaust
// fans and the air conditioner, in four frames of drop-down boxes. Every pick is written into
// the show at once; there is no OK or Cancel.
#pragma once

#include "scenes/global_settings_model.h"

#include <QWidget>
#include <map>

class QGroupBox;
class QLabel;
class QStringListModel;

namespace tz58
{

class ChoiceBoxWidget;

class GlobalSettingsWindow : public QWidget
{
    Q_OBJECT
public:
    // The show must outlive the window. The window's load runs here: the lists are filled, the
    // mic-shake time, power-on scene and mic-shake mode are set to their first items, which
    // writes 0 into the show, and every box is filled from the show.
    explicit GlobalSettingsWindow(ShowData &show, QWidget *parent = nullptr);

    // Fills every box from the show; a stored value outside a position box's list leaves that
    // box as it was.
    void Fun_Form全局设置_初始化();

    // The box of that objectName, or nullptr.
    ChoiceBoxWidget *comboBox(const QString &name) const;
    const GlobalSettingsModel &model() const { return model_; }

private:
    ChoiceBoxWidget *addBox(const QString &name, QWidget *parent);
    QGroupBox *buildMicShakeFrame();
    QGroupBox *buildPowerOnFrame();
    QGroupBox *buildFanFrame();
    QGroupBox *buildAirConFrame();

    GlobalSettingsModel model_;
    std::map<QString, ChoiceBoxWidget *> boxes_;
    // One list model per distinct item list, shared by the boxes that offer the same choices.
    std::map<QStringList, QStringListModel *> itemModels_;
};

} // namespace tz58
