// The global settings boxes and their fields.
#include "scenes/global_settings_model.h"

#include <array>
#include <utility>

namespace tz58
{

namespace
{

// Returns "0" to "last", which is last + 1 items, so an item's position equals the number it
// shows; numbers(255) gives 256 items.
QStringList numbers(int last)
{
    QStringList items;
    items.reserve(last + 1);
    for (int n = 0; n <= last; ++n)
        items << QString::number(n);
    return items;
}

// Only the times the controller can hold: the image keeps 0..60 seconds and turns anything
// longer into continuous detection.
QStringList detectTimes()
{
    // Position 0 is continuous detection and position s is s seconds, so a Position box stores s
    // for s seconds and 0 for continuous detection.
    QStringList items{QStringLiteral("持续检测")};
    for (int s = 1; s <= MicShakeDetectTimeMax; ++s)
        items << QString::number(s) + QStringLiteral("秒");
    return items;
}

QStringList powerOnScenes()
{
    // Positions 0 to 5 are the six fixed names, and scene s from 5 upward sits at position s + 1.
    // The field stores the position, not the scene number.
    QStringList items{QStringLiteral("全关"),        QStringLiteral("全开"),
                      QStringLiteral("场景1(动感)"), QStringLiteral("场景2(柔和)"),
                      QStringLiteral("场景3(明亮)"), QStringLiteral("场景4(抒情)")};
    for (int s = 5; s <= SceneCount; ++s)
        items << QStringLiteral("场景") + QString::number(s);
    return items;
}

QStringList airConStates()
{
    // Positions 0 to 3 are stored as they are.
    return {QStringLiteral("关闭"), QStringLiteral("低风"), QStringLiteral("中风"), QStringLiteral("高风")};
}

// The field a box writes, in a show that may be const.
template <typename Show> auto &fieldOf(Show &show, GlobalSettingsModel::Field field, int index)
{
    using F = GlobalSettingsModel::Field;
    // The return type is deduced as Long& or const Long&, depending on whether Show is const, so
    // every branch must yield the same type. `index` is not checked: callers pass the box index,
    // which is 1..FanCount for fans and 1..AirConChannelMax for air-conditioner channels.
    switch (field) {
    case F::MicShakeDetectTime:
        return show.MicShakeDetectTime;
    case F::MicShakeMode:
        return show.MicShakeMode;
    case F::PowerOnScene:
        return show.PowerOnScene;
    case F::FanAddress:
        return show.FanAddress[index];
    case F::FanPowerOnLevel:
        return show.FanPowerOnLevel[index];
    case F::FanOpenLevel:
        return show.FanOpenLevel[index];
    case F::FanCloseLevel:
        return show.FanCloseLevel[index];
    case F::AirConAddress:
        return show.AirConAddress;
    case F::AirConChannelCount:
        return show.AirConChannelCount;
    case F::AirConPowerOnState:
        return show.AirConPowerOnState;
    case F::AirConOffLevels:
        return show.AirConOffLevels[index];
    case F::AirConLowLevels:
        return show.AirConLowLevels[index];
    case F::AirConMidLevels:
        return show.AirConMidLevels[index];
    case F::AirConHighLevels:
        break;
    }
    // AirConHighLevels is returned after the switch, so every path through the function returns a
    // reference.
    return show.AirConHighLevels[index];
}

} // namespace

// Boxes are appended in a fixed order, and the vector is never changed after this. Pointers
// returned by box() therefore stay valid for the model's lifetime.
GlobalSettingsModel::GlobalSettingsModel(ShowData &show) : show_(show)
{
    using F = Field;
    // The two number lists are built once and copied into each box that uses them.
    const QStringList levels = numbers(255);
    const QStringList addresses = numbers(512);

    boxes_.push_back(
        {QStringLiteral("Combo摇麦时间"), F::MicShakeDetectTime, 0, Kind::Position, detectTimes()});
    boxes_.push_back({QStringLiteral("Combo摇麦模式"),
                      F::MicShakeMode,
                      0,
                      Kind::Position,
                      {QStringLiteral("叠加"), QStringLiteral("切换")}});
    boxes_.push_back({QStringLiteral("Combo开机场景"), F::PowerOnScene, 0, Kind::Position, powerOnScenes()});
    for (int fan = 1; fan <= FanCount; ++fan) {
        const QString prefix = QStringLiteral("Combo排风%1").arg(fan);
        // Each fan gets four boxes named "Combo排风<fan>" plus a suffix, all carrying the fan number
        // as index.
        boxes_.push_back({prefix + QStringLiteral("地址"), F::FanAddress, fan, Kind::Number, addresses});
        boxes_.push_back({prefix + QStringLiteral("上电"), F::FanPowerOnLevel, fan, Kind::Number, levels});
        boxes_.push_back({prefix + QStringLiteral("打开"), F::FanOpenLevel, fan, Kind::Number, levels});
        boxes_.push_back({prefix + QStringLiteral("关闭"), F::FanCloseLevel, fan, Kind::Number, levels});
    }
    boxes_.push_back({QStringLiteral("Combo空调地址"), F::AirConAddress, 0, Kind::Number, addresses});
    // This is a Number box, so choosing item 1 stores 5, not 1.
    boxes_.push_back({QStringLiteral("Combo空调通道"),
                      F::AirConChannelCount,
                      0,
                      Kind::Number,
                      {QStringLiteral("3"), QStringLiteral("5")}});
    boxes_.push_back(
        {QStringLiteral("Combo空调上电状态"), F::AirConPowerOnState, 0, Kind::Position, airConStates()});

    // Each of the four level rows gets one box per channel, from 1 to AirConChannelMax, named like
    // "Combo空调低风_3", with the channel as index.
    const std::pair<const char16_t *, Field> rows[] = {{u"Combo空调关闭", F::AirConOffLevels},
                                                       {u"Combo空调低风", F::AirConLowLevels},
                                                       {u"Combo空调中风", F::AirConMidLevels},
                                                       {u"Combo空调高风", F::AirConHighLevels}};
    for (const auto &[name, field] : rows) {
        for (int channel = 1; channel <= AirConChannelMax; ++channel)
            boxes_.push_back({QString::fromUtf16(name) + QStringLiteral("_%1").arg(channel), field, channel,
                              Kind::Number, levels});
    }
}

const GlobalSettingsModel::Box *GlobalSettingsModel::box(const QString &name) const
{
    // Linear search that returns the first box with that name; the names built in the constructor
    // are all distinct.
    for (const Box &b : boxes_) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

void GlobalSettingsModel::load()
{
    // The result of box() is dereferenced without a check. All three names are added in the
    // constructor, so the lookup always finds them.
    for (const QString &name :
         {QStringLiteral("Combo摇麦时间"), QStringLiteral("Combo开机场景"), QStringLiteral("Combo摇麦模式")})
        choose(*box(name), 0);
}

void GlobalSettingsModel::choose(const Box &box, int itemIndex)
{
    // An out-of-range index returns before any write, so a control that reports -1 for "no
    // selection" changes nothing.
    if (itemIndex < 0 || itemIndex >= box.items.size())
        return;
    // A Position box stores the item index. A Number box parses the item text: item 17 of
    // "Combo排风1地址" is "17" and stores 17, while item 0 of "Combo空调通道" stores 3.
    field(box.field, box.index) =
        box.kind == Kind::Position ? Long(itemIndex) : Long(box.items.at(itemIndex).toInt());
}

GlobalSettingsModel::Fill GlobalSettingsModel::fillFor(const Box &box) const
{
    const Long stored = value(box);
    Fill fill;
    // A Number box shows the stored value even when the list holds no such item; a stored 4 in the
    // channel-count box shows "4". A Position box gets a position only when the stored value lies
    // inside its list.
    if (box.kind == Kind::Number)
        fill.text = QString::number(stored);
    else if (stored >= 0 && stored < box.items.size())
        fill.position = int(stored);
    return fill;
}

Long GlobalSettingsModel::value(const Box &box) const
{
    // std::as_const selects the const instantiation of fieldOf, so value() stays const and returns
    // the stored number by value.
    return fieldOf(std::as_const(show_), box.field, box.index);
}

Long &GlobalSettingsModel::field(Field field, int index)
{
    return fieldOf(show_, field, index);
}

} // namespace tz58
