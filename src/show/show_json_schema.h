// The "tz58-show" document, described once: every object as the list of its members in document
// order, each with its key, the range of its values, the show cells it stands for and where the
// export puts it. The writer, the reader and the reader's check of unknown keys all walk these
// lists, so the three cannot drift apart.
//
// A list is a function object called with a visitor (and the numbers that pick its cells); it
// calls one visitor function per member:
//   integer(line, key, max, table, index...)    an integer 0..max in the cell (show.*table)[index]...
//   row(line, key, first, count, table, index...) up to `count` integers 0..ByteMax into the row
//                                                (show.*table)[index]... from cell `first` on
//   text(line, key, table, index)               a string in (show.*table)[index]
//   number(line, key, count, n)                 the entry's own number n, 1..count, required and
//                                                unique within its list
//   patch(line, key, max, table, f)             a cell of fixture f's patch, 0..max
//   channelRemarks(line, key, f)                the channel remarks of fixture f
//   cells(line, key, table, p, s)               the levels or fade cells of step s of program p
//   steps(line, key, p)                         the steps of program p, each a StepMembers object
//   reserved(line, key)                         the reserved settings bytes
//   object(line, key, members)                  a nested object
//   list(line, key, count, members)             up to `count` objects, numbered by position
//   entries(line, key, count, members)          numbered objects (each has a number member)
//   format(line, key), version(line, key)       the document's format name and version
#pragma once

#include "show/show_data.h"

#include <array>
#include <span>
#include <type_traits>

namespace tz58::showjson
{

// Where the export puts a member: on the line of the member before it, or on a line of its own.
enum class Line { Same, New };

// The largest byte field and the largest DMX address.
inline constexpr int ByteMax = 255;
inline constexpr int AddressMax = 512;

inline constexpr char FormatName[] = "tz58-show";

struct FanMembers {
    template <typename V> constexpr void operator()(V &v, int fan) const
    {
        v.integer(Line::Same, "address", AddressMax, &ShowData::FanAddress, fan);
        v.integer(Line::Same, "powerOnLevel", ByteMax, &ShowData::FanPowerOnLevel, fan);
        v.integer(Line::Same, "openLevel", ByteMax, &ShowData::FanOpenLevel, fan);
        v.integer(Line::Same, "closeLevel", ByteMax, &ShowData::FanCloseLevel, fan);
    }
};

struct AirConMembers {
    template <typename V> constexpr void operator()(V &v) const
    {
        v.integer(Line::New, "address", AddressMax, &ShowData::AirConAddress);
        v.integer(Line::Same, "channelCount", ChannelsPerFixture, &ShowData::AirConChannelCount);
        v.integer(Line::Same, "powerOnState", ByteMax, &ShowData::AirConPowerOnState);
        v.row(Line::New, "offLevels", 1, AirConChannelMax, &ShowData::AirConOffLevels);
        v.row(Line::New, "lowLevels", 1, AirConChannelMax, &ShowData::AirConLowLevels);
        v.row(Line::New, "midLevels", 1, AirConChannelMax, &ShowData::AirConMidLevels);
        v.row(Line::New, "highLevels", 1, AirConChannelMax, &ShowData::AirConHighLevels);
    }
};

struct SettingsMembers {
    template <typename V> constexpr void operator()(V &v) const
    {
        v.integer(Line::New, "micShakeDetectTime", ByteMax, &ShowData::MicShakeDetectTime);
        v.integer(Line::New, "micShakeMode", ByteMax, &ShowData::MicShakeMode);
        v.integer(Line::New, "powerOnScene", ByteMax, &ShowData::PowerOnScene);
        v.list(Line::New, "fans", FanCount, FanMembers{});
        v.object(Line::New, "airCon", AirConMembers{});
        v.reserved(Line::New, "reserved");
    }
};

// The patch comes before the remarks: whether the fixture is patched decides which channel
// remarks, levels and fade cells the document may give for it.
struct FixtureMembers {
    template <typename V> constexpr void operator()(V &v, int f) const
    {
        v.number(Line::Same, "fixture", FixtureCount, f);
        v.patch(Line::Same, "startAddress", AddressMax, &ShowData::FixtureStartAddress, f);
        v.patch(Line::Same, "channelCount", ChannelsPerFixture, &ShowData::FixtureChannelCount, f);
        v.text(Line::Same, "remark", &ShowData::FixtureRemark, f);
        v.channelRemarks(Line::Same, "channelRemarks", f);
    }
};

struct StepMembers {
    template <typename V> constexpr void operator()(V &v, int p, int s) const
    {
        v.integer(Line::New, "duration", ByteMax, &ShowData::StepDuration, p, s);
        v.integer(Line::Same, "repeatToStep", ByteMax, &ShowData::StepRepeatToStep, p, s);
        v.integer(Line::Same, "repeatCount", ByteMax, &ShowData::StepRepeatCount, p, s);
        v.integer(Line::Same, "bassMode", ByteMax, &ShowData::StepBassMode, p, s);
        v.integer(Line::Same, "bassOverlayIndex", ByteMax, &ShowData::StepBassOverlayIndex, p, s);
        v.cells(Line::New, "levels", &ShowData::ChannelValue, p, s);
        v.cells(Line::New, "fades", &ShowData::ChannelFade, p, s);
    }
};

struct ProgramMembers {
    template <typename V> constexpr void operator()(V &v, int p) const
    {
        // A program without steps is written on one line.
        const Line line = v.hasSteps(p) ? Line::New : Line::Same;
        v.number(line, "program", ProgramCount, p);
        v.integer(Line::Same, "runMode", ByteMax, &ShowData::ProgramRunMode, p);
        v.integer(Line::Same, "trigger", ByteMax, &ShowData::ProgramTrigger, p);
        v.steps(line, "steps", p);
    }
};

struct SceneMembers {
    template <typename V> constexpr void operator()(V &v, int n) const
    {
        v.number(Line::New, "scene", SceneCount, n);
        v.row(Line::New, "noBassSwitch", 1, SwitchSlots, &ShowData::SceneNoBassSwitch, n);
        v.row(Line::New, "noBassOverlay", 1, OverlaySlots, &ShowData::SceneNoBassOverlay, n);
        v.row(Line::New, "slowSwitch", 1, SwitchSlots, &ShowData::SceneSlowSwitch, n);
        v.row(Line::New, "slowOverlay", 1, OverlaySlots, &ShowData::SceneSlowOverlay, n);
        v.row(Line::New, "fastSwitch", 1, SwitchSlots, &ShowData::SceneFastSwitch, n);
        v.row(Line::New, "fastOverlay", 1, OverlaySlots, &ShowData::SceneFastOverlay, n);
        v.row(Line::New, "climaxSwitch", 1, SwitchSlots, &ShowData::SceneClimaxSwitch, n);
        v.row(Line::New, "climaxOverlay", 1, OverlaySlots, &ShowData::SceneClimaxOverlay, n);
        v.row(Line::New, "fullOverlay", 1, FullOverlayImagePicks, &ShowData::SceneFullOverlay, n);
        v.integer(Line::New, "micShakeProgram", ByteMax, &ShowData::SceneMicShakeProgram, n);
        v.integer(Line::Same, "micShakeOverlay", ByteMax, &ShowData::SceneMicShakeOverlay, n);
        v.integer(Line::Same, "micShakeStay", ByteMax, &ShowData::SceneMicShakeStay, n);
    }
};

// Fixtures come before programs: which fixtures are patched decides which levels are allowed.
struct RootMembers {
    template <typename V> constexpr void operator()(V &v) const
    {
        v.format(Line::New, "format");
        v.version(Line::New, "version");
        v.object(Line::New, "settings", SettingsMembers{});
        v.entries(Line::New, "fixtures", FixtureCount, FixtureMembers{});
        v.entries(Line::New, "programs", ProgramCount, ProgramMembers{});
        v.entries(Line::New, "scenes", SceneCount, SceneMembers{});
    }
};

// ---------------------------------------------------------------------------------------------

// The keys of one object, and the key of its number member when it has one.
struct KeyList {
    static constexpr int Capacity = 16;
    std::array<const char *, Capacity> keys{};
    int count = 0;
    const char *numberKey = nullptr;

    std::span<const char *const> span() const { return {keys.data(), std::size_t(count)}; }
};

// A visitor that only notes the keys.
class KeyCollector
{
public:
    constexpr KeyList result() const { return list_; }
    constexpr bool hasSteps(int) const { return false; }

    template <typename... Rest> constexpr void integer(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void row(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void text(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void patch(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void channelRemarks(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void cells(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void steps(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void reserved(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void object(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void list(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void entries(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void format(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void version(Line, const char *key, Rest...) { add(key); }
    template <typename... Rest> constexpr void number(Line, const char *key, Rest...)
    {
        list_.numberKey = key;
        add(key);
    }

private:
    constexpr void add(const char *key) { list_.keys[std::size_t(list_.count++)] = key; }
    KeyList list_;
};

// The keys of the objects that `Members` describes.
template <typename Members> constexpr KeyList keysOf()
{
    KeyCollector collector;
    if constexpr (std::is_invocable_v<const Members &, KeyCollector &>)
        Members{}(collector);
    else if constexpr (std::is_invocable_v<const Members &, KeyCollector &, int>)
        Members{}(collector, 1);
    else
        Members{}(collector, 1, 1);
    return collector.result();
}

} // namespace tz58::showjson
