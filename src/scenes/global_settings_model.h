// The boxes of the global settings window as data: each box's name, items and the show field it
// writes, either as the chosen item's position or as the number it shows. The
// window only wires its drop-down boxes to this model; every choice goes straight into the show.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tz58
{

class GlobalSettingsModel
{
public:
    // How a box's choice maps to its field.
    enum class Kind { Position, Number };
    // Which field of the show a box writes.
    enum class Field {
        MicShakeDetectTime,
        MicShakeMode,
        PowerOnScene,
        FanAddress,
        FanPowerOnLevel,
        FanOpenLevel,
        FanCloseLevel,
        AirConAddress,
        AirConChannelCount,
        AirConPowerOnState,
        AirConOffLevels,
        AirConLowLevels,
        AirConMidLevels,
        AirConHighLevels,
    };

    struct Box {
        QString name; // the control's objectName, e.g. "Combo排风1地址", "Combo空调低风_3"
        Field field;
        int index = 0; // fan 1..2 or air-conditioner channel 1..5; 0 for single fields
        Kind kind = Kind::Number;
        QStringList items;
    };

    // What filling a box from the show puts in it.
    struct Fill {
        std::optional<int> position; // Position boxes: the item to choose, none when outside the list
        QString text;                // Number boxes: the number to show
    };

    explicit GlobalSettingsModel(ShowData &show);

    const std::vector<Box> &boxes() const { return boxes_; }
    // The box of that name, or nullptr.
    const Box *box(const QString &name) const;

    // The window's load: the mic-shake time, the power-on scene and the mic-shake mode are set
    // to their first items, which writes 0 into each of the three fields.
    void load();
    // A choice of item `itemIndex` in `box`: writes its position or its number into the show.
    // An index outside the list writes nothing.
    void choose(const Box &box, int itemIndex);
    // What `Fun_Form全局设置_初始化` puts in `box` from the show.
    Fill fillFor(const Box &box) const;

    Long value(const Box &box) const;

private:
    Long &field(Field field, int index);

    ShowData &show_;
    std::vector<Box> boxes_;
};

} // namespace tz58
