// Program numbers, titles and scene cells of the scene window's buttons.
#include "scenes/scene_buttons.h"

#include <utility>

namespace tz58
{

namespace
{

// One row per control array: how many buttons it has and where its run of program numbers starts.
struct ArrayInfo {
    SceneButtonArray array;
    int count;
    int firstProgram; // program of button 1
    const char *name;
    const char *titlePrefix; // empty for the fixed and effect scenes, which have their own titles
};

// info() indexes this table by the enum's integer value, so the rows must stay in the enum's
// order. Within each array the program numbers are contiguous; the numbers between arrays
// (117..119 and 124) belong to no button.
constexpr ArrayInfo Arrays[SceneButtonArrayCount] = {
    {SceneButtonArray::NoBassSwitch, SwitchSlots, 1, "Command程序F1切换", "无低音程序 "},
    {SceneButtonArray::NoBassOverlay, OverlaySlots, 21, "Command程序F1叠加", "无低音程序 叠加 "},
    {SceneButtonArray::SlowSwitch, SwitchSlots, 26, "Command程序F2切换", "慢拍程序 "},
    {SceneButtonArray::SlowOverlay, OverlaySlots, 46, "Command程序F2叠加", "慢拍程序 叠加 "},
    {SceneButtonArray::FastSwitch, SwitchSlots, 51, "Command程序F3切换", "快拍程序 "},
    {SceneButtonArray::FastOverlay, OverlaySlots, 71, "Command程序F3叠加", "快拍程序 叠加 "},
    {SceneButtonArray::ClimaxSwitch, SwitchSlots, 76, "Command程序F4切换", "高潮程序 "},
    {SceneButtonArray::ClimaxOverlay, OverlaySlots, 96, "Command程序F4叠加", "高潮程序 叠加 "},
    {SceneButtonArray::FullOverlay, 10, 101, "Command全部叠加", "全叠加 "},
    {SceneButtonArray::MicShake, 6, 111, "Command摇麦场景", "摇麦 "},
    {SceneButtonArray::Special, 4, 120, "Command特殊场景", ""},
    {SceneButtonArray::Effect, 2, 125, "Command特效场景", ""},
};

constexpr const char *SpecialTitles[] = {"全关", "全开", "暂停", "静音"};
constexpr const char *EffectTitles[] = {"喝彩", "倒彩"};

// No range check; `array` must be one of the twelve enumerators.
const ArrayInfo &info(SceneButtonArray array)
{
    return Arrays[int(array)];
}

bool inArray(SceneButtonArray array, int n)
{
    // Button indices are 1-based, so n = 0 is outside every array.
    return n >= 1 && n <= info(array).count;
}

} // namespace

int sceneButtonCount(SceneButtonArray array)
{
    return info(array).count;
}

bool isCategoryArray(SceneButtonArray array)
{
    // Depends on the enum order, in which the eight switch and overlay arrays come first.
    return int(array) <= int(SceneButtonArray::ClimaxOverlay);
}

bool isSceneProgramArray(SceneButtonArray array)
{
    return array == SceneButtonArray::Special || array == SceneButtonArray::Effect;
}

PressFamily pressFamily(SceneButtonArray array)
{
    if (array == SceneButtonArray::FullOverlay)
        return PressFamily::FullOverlay;
    if (array == SceneButtonArray::MicShake)
        return PressFamily::MicShake;
    // Every other array falls here, including Special and Effect.
    return PressFamily::Program;
}

QString sceneButtonArrayName(SceneButtonArray array)
{
    return QString::fromUtf8(info(array).name);
}

int sceneProgramNumber(SceneButtonArray array, int n)
{
    // Example: SlowOverlay button 3 gives 46 + 3 - 1 = 48, while an index such as 6 of a
    // five-button array gives 0.
    return inArray(array, n) ? info(array).firstProgram + n - 1 : 0;
}

std::optional<SceneButton> sceneButtonForProgram(int program)
{
    // Example: 48 matches SlowOverlay (46 <= 48 < 51) and yields index 48 - 46 + 1 = 3. 117
    // matches no row, since MicShake ends at 116 and Special starts at 120.
    for (const ArrayInfo &a : Arrays)
        if (program >= a.firstProgram && program < a.firstProgram + a.count)
            return SceneButton{a.array, program - a.firstProgram + 1};
    return std::nullopt;
}

QString sceneProgramTitle(SceneButtonArray array, int n)
{
    if (!inArray(array, n))
        return {};
    // Special and Effect take their titles from the fixed lists by index. Every other array gets
    // its prefix plus the index, for example ClimaxOverlay 5 gives "高潮程序 叠加 5".
    if (array == SceneButtonArray::Special)
        return QString::fromUtf8(SpecialTitles[n - 1]);
    if (array == SceneButtonArray::Effect)
        return QString::fromUtf8(EffectTitles[n - 1]);
    return QString::fromUtf8(info(array).titlePrefix) + QString::number(n);
}

std::optional<OpenProgramRequest> sceneProgramRequest(int program)
{
    const std::optional<SceneButton> button = sceneButtonForProgram(program);
    if (!button)
        return std::nullopt;
    // The last field is true only for Special and Effect programs.
    return OpenProgramRequest{sceneProgramTitle(button->array, button->index), program,
                              isSceneProgramArray(button->array)};
}

const Long *sceneSlot(const ShowData &show, SceneButtonArray array, int scene, int n)
{
    // Scene 0 passes this guard, and both scene and n index the tables directly; slot n is the
    // 1-based button index.
    if (!isCategoryArray(array) || !inArray(array, n) || scene < 0 || scene > SceneCount)
        return nullptr;
    const auto s = std::size_t(scene);
    const auto k = std::size_t(n);
    switch (array) {
    case SceneButtonArray::NoBassSwitch:
        return &show.SceneNoBassSwitch[s][k];
    case SceneButtonArray::NoBassOverlay:
        return &show.SceneNoBassOverlay[s][k];
    case SceneButtonArray::SlowSwitch:
        return &show.SceneSlowSwitch[s][k];
    case SceneButtonArray::SlowOverlay:
        return &show.SceneSlowOverlay[s][k];
    case SceneButtonArray::FastSwitch:
        return &show.SceneFastSwitch[s][k];
    case SceneButtonArray::FastOverlay:
        return &show.SceneFastOverlay[s][k];
    case SceneButtonArray::ClimaxSwitch:
        return &show.SceneClimaxSwitch[s][k];
    case SceneButtonArray::ClimaxOverlay:
        return &show.SceneClimaxOverlay[s][k];
    // Not reached, because the guard above lets only the eight category arrays through.
    default:
        return nullptr;
    }
}

Long *sceneSlot(ShowData &show, SceneButtonArray array, int scene, int n)
{
    // The const overload does the lookup. The cast removes const from a pointer into the non-const
    // show this overload was given.
    return const_cast<Long *>(sceneSlot(std::as_const(show), array, scene, n));
}

} // namespace tz58
