// ShowData: every table of the show (fixture patch, programs, steps, levels and fades, scene
// assignment, global settings) at its full fixed size. Tables are
// 1-based; index 0 exists and is never used. Integer cells are 16-bit, Long cells 32-bit.
#pragma once

#include "show/level_table.h"

#include <QString>
#include <array>
#include <cstdint>

namespace tz58
{

inline constexpr int FixtureCount = 56;
inline constexpr int ChannelsPerFixture = 20;
inline constexpr int ProgramCount = 130;
inline constexpr int MaxStepsPerProgram = 200;
inline constexpr int StepStorageBound = 210;
inline constexpr int SceneCount = 13;
inline constexpr int SwitchSlots = 20;
inline constexpr int OverlaySlots = 5;
inline constexpr int FullOverlayStorageBound = 10;
inline constexpr int FullOverlayImagePicks = 5;
inline constexpr int FanCount = 2;
inline constexpr int AirConChannelMax = 5;
// The longest mic-shake detection time, in seconds, that the device image holds.
inline constexpr int MicShakeDetectTimeMax = 60;

// The level tables are sized by these bounds; they are declared apart so the table stays a
// self-contained type.
static_assert(LevelTable::Programs == ProgramCount && LevelTable::Fixtures == FixtureCount &&
                  LevelTable::Steps == StepStorageBound && LevelTable::Channels == ChannelsPerFixture,
              "the level tables must cover every program, fixture, step and channel of the show");

using Integer = std::int16_t;
using Long = std::int32_t;

// A 1-based table with upper bound N (storage 0..N).
template <typename T, int N> using Table = std::array<T, N + 1>;
// A 1-based two-dimensional table with upper bounds N and M.
template <typename T, int N, int M> using Table2 = std::array<std::array<T, M + 1>, N + 1>;

// Scene slots are Long cells indexed by scene and slot.
using SwitchTable = Table2<Long, SceneCount, SwitchSlots>;
using OverlayTable = Table2<Long, SceneCount, OverlaySlots>;

class ShowData
{
public:
    ShowData() = default;
    ShowData(const ShowData &) = delete;
    ShowData &operator=(const ShowData &) = delete;

    // Fixture patch.
    Table<Integer, FixtureCount> FixtureStartAddress{};
    Table<Integer, FixtureCount> FixtureChannelCount{};
    Table<QString, FixtureCount> FixtureRemark{};
    Table2<QString, FixtureCount, ChannelsPerFixture> ChannelRemark{};

    // Programs.
    Table<Integer, ProgramCount> ProgramStepCount{};
    Table<Integer, ProgramCount> ProgramRunMode{};
    Table<Integer, ProgramCount> ProgramTrigger{};

    // Steps, indexed [program][step].
    Table2<Integer, ProgramCount, StepStorageBound> StepDuration{};
    Table2<Integer, ProgramCount, StepStorageBound> StepRepeatToStep{};
    Table2<Integer, ProgramCount, StepStorageBound> StepRepeatCount{};
    Table2<Integer, ProgramCount, StepStorageBound> StepBassMode{};
    Table2<Integer, ProgramCount, StepStorageBound> StepBassOverlayIndex{};

    // Channel levels and fade flags, indexed (program, fixture, step, channel).
    LevelTable ChannelValue;
    LevelTable ChannelFade;

    // Scene assignment, indexed [scene][slot].
    SwitchTable SceneNoBassSwitch{};
    OverlayTable SceneNoBassOverlay{};
    SwitchTable SceneSlowSwitch{};
    OverlayTable SceneSlowOverlay{};
    SwitchTable SceneFastSwitch{};
    OverlayTable SceneFastOverlay{};
    SwitchTable SceneClimaxSwitch{};
    OverlayTable SceneClimaxOverlay{};
    Table2<Long, SceneCount, FullOverlayStorageBound> SceneFullOverlay{};
    Table<Long, SceneCount> SceneMicShakeProgram{};
    Table<Long, SceneCount> SceneMicShakeOverlay{};
    Table<Long, SceneCount> SceneMicShakeStay{};

    // Global settings.
    Long MicShakeDetectTime = 0;
    Long MicShakeMode = 0;
    Long PowerOnScene = 0;
    Table<Long, FanCount> FanAddress{};
    Table<Long, FanCount> FanPowerOnLevel{};
    Table<Long, FanCount> FanOpenLevel{};
    Table<Long, FanCount> FanCloseLevel{};
    Long AirConAddress = 0;
    Long AirConChannelCount = 0;
    Long AirConPowerOnState = 0;
    Table<Long, AirConChannelMax> AirConOffLevels{};
    Table<Long, AirConChannelMax> AirConLowLevels{};
    Table<Long, AirConChannelMax> AirConMidLevels{};
    Table<Long, AirConChannelMax> AirConHighLevels{};
    // The settings bytes that the tool keeps for the controller without using them: those of the
    // last image read (zero before any), written unchanged into every image built.
    static constexpr int ReservedSettingsCount = 63;
    using ReservedSettings = std::array<std::uint8_t, ReservedSettingsCount>;
    ReservedSettings reservedSettings{};

    // True when fixture f has both a start address and a channel count above 0.
    bool isPatched(int f) const { return FixtureStartAddress[f] > 0 && FixtureChannelCount[f] > 0; }

    // Resets, before an image is read back, the tables the image reader relies on being zero:
    // run modes, triggers, step counts, durations, levels, fades, the fixture patch, fixture and
    // channel remarks (an image holds only the remarks it has, so none of the old show's may
    // stay), the full-overlay picks and the mic-shake programs. The other step fields, the switch
    // and overlay slots, the mic-shake ticks and the global settings are all carried by an image.
    void Fun_ClearShow();
    // Fun_ClearShow without the two level tables, for a caller that has set the cells it filled
    // back to 0 itself (LevelTable::clearSteps) and wants their pages kept.
    void clearShowExceptLevels();
};

} // namespace tz58
