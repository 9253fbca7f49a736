// The program buttons of the scene window: which control array a button belongs to, the program
// number its position stands for (and back), the title the editor shows for it, and the scene
// table cell it toggles. Indices are the 1-based control-array indices.
#pragma once

#include "show/editing_context.h"
#include "show/show_data.h"

#include <QString>
#include <optional>

namespace tz58
{

enum class SceneButtonArray {
    NoBassSwitch,  // Command程序F1切换, 1..20, programs 1..20
    NoBassOverlay, // Command程序F1叠加, 1..5, programs 21..25
    SlowSwitch,    // Command程序F2切换, programs 26..45
    SlowOverlay,   // Command程序F2叠加, programs 46..50
    FastSwitch,    // Command程序F3切换, programs 51..70
    FastOverlay,   // Command程序F3叠加, programs 71..75
    ClimaxSwitch,  // Command程序F4切换, programs 76..95
    ClimaxOverlay, // Command程序F4叠加, programs 96..100
    FullOverlay,   // Command全部叠加, 1..10, programs 101..110
    MicShake,      // Command摇麦场景, 1..6, programs 111..116
    Special,       // Command特殊场景, 1..4, programs 120..123
    Effect,        // Command特效场景, 1..2, programs 125..126
};
inline constexpr int SceneButtonArrayCount = 12;

struct SceneButton {
    SceneButtonArray array = SceneButtonArray::NoBassSwitch;
    int index = 0;
    friend bool operator==(const SceneButton &, const SceneButton &) = default;
};

// The three families of press processing, each with its own pending-press record: the eight
// category arrays share one.
enum class PressFamily { Program, FullOverlay, MicShake };

// Number of buttons of the array (20, 5, 10, 6, 4 or 2).
int sceneButtonCount(SceneButtonArray array);
// True for the eight switch and overlay arrays of the four categories.
bool isCategoryArray(SceneButtonArray array);
// True for the four fixed scenes and the two effect scenes, which open on release.
bool isSceneProgramArray(SceneButtonArray array);
PressFamily pressFamily(SceneButtonArray array);
// The objectName of the array's buttons without the index ("Command程序F1切换").
QString sceneButtonArrayName(SceneButtonArray array);

// The program number button n of the array stands for; 0 when n is not one of its indices.
int sceneProgramNumber(SceneButtonArray array, int n);
// The button that stands for `program`; none for the reserved numbers (117..119, 124, 127..130)
// and numbers outside 1..130.
std::optional<SceneButton> sceneButtonForProgram(int program);
// The title the editor shows for the button ("无低音程序 3", "高潮程序 叠加 5", "全关", ...).
QString sceneProgramTitle(SceneButtonArray array, int n);
// The request that opens the editor on `program` as a press on its button does; none for the
// numbers no button stands for.
std::optional<OpenProgramRequest> sceneProgramRequest(int program);

// The scene table cell of a category button n for `scene`: slot n of the array's switch or
// overlay table. Empty for the other arrays, for n outside the array and a scene outside 0..13.
Long *sceneSlot(ShowData &show, SceneButtonArray array, int scene, int n);
const Long *sceneSlot(const ShowData &show, SceneButtonArray array, int scene, int n);

} // namespace tz58
