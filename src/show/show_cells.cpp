// The flat rows of the show's small tables.
#include "show/show_cells.h"

#include <algorithm>

namespace tz58
{

namespace
{

// Tables are 1-based: cell 0 of a table, row 0 of a two-dimensional one and cell 0 of each of
// its rows belong to no show.
template <typename T, std::size_t N> void addTable(CellRow<T> &row, std::array<T, N> &table)
{
    row.add(std::span<T>(table), CellRow<T>::Unused::First);
}

template <typename T, std::size_t N, std::size_t M>
void addTable(CellRow<T> &row, std::array<std::array<T, M>, N> &table)
{
    bool first = true;
    for (auto &line : table) {
        row.add(std::span<T>(line), first ? CellRow<T>::Unused::All : CellRow<T>::Unused::First);
        first = false;
    }
}

template <typename T> void addCell(CellRow<T> &row, T &cell)
{
    row.add(std::span<T>(&cell, 1));
}

// ShowData's members in their order, by type. Every one but the two level tables is listed in
// ShowCells below; a table added to the show changes its size, and this fails until the table
// is listed here and below.
struct ListedTables {
    Table<Integer, FixtureCount> a1, a2;
    Table<QString, FixtureCount> a3;
    Table2<QString, FixtureCount, ChannelsPerFixture> a4;
    Table<Integer, ProgramCount> b1, b2, b3;
    Table2<Integer, ProgramCount, StepStorageBound> c1, c2, c3, c4, c5;
    LevelTable d1, d2;
    SwitchTable e1;
    OverlayTable e2;
    SwitchTable e3;
    OverlayTable e4;
    SwitchTable e5;
    OverlayTable e6;
    SwitchTable e7;
    OverlayTable e8;
    Table2<Long, SceneCount, FullOverlayStorageBound> e9;
    Table<Long, SceneCount> e10, e11, e12;
    Long f1, f2, f3;
    Table<Long, FanCount> f4, f5, f6, f7;
    Long g1, g2, g3;
    Table<Long, AirConChannelMax> g4, g5, g6, g7;
    // The reserved settings bytes are not listed below: only reading an image writes them, never
    // an edit.
    ShowData::ReservedSettings h1;
};
static_assert(sizeof(ShowData) == sizeof(ListedTables), "a table of ShowData is missing from ShowCells");

} // namespace

template <typename T> T &CellRow<T>::operator()(std::size_t i) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), i);
    const auto span = std::size_t(after - starts_.begin()) - 1;
    return spans_[span][i - starts_[span]];
}

template class CellRow<Integer>;
template class CellRow<Long>;
template class CellRow<QString>;

ShowCells::ShowCells(ShowData &show)
{
    addTable(integers, show.FixtureStartAddress);
    addTable(integers, show.FixtureChannelCount);
    patchIntegers = integers.size();
    addTable(integers, show.ProgramStepCount);
    addTable(integers, show.ProgramRunMode);
    addTable(integers, show.ProgramTrigger);
    addTable(integers, show.StepDuration);
    addTable(integers, show.StepRepeatToStep);
    addTable(integers, show.StepRepeatCount);
    addTable(integers, show.StepBassMode);
    addTable(integers, show.StepBassOverlayIndex);

    addTable(texts, show.FixtureRemark);
    addTable(texts, show.ChannelRemark);

    for (SwitchTable *table :
         {&show.SceneNoBassSwitch, &show.SceneSlowSwitch, &show.SceneFastSwitch, &show.SceneClimaxSwitch})
        addTable(longs, *table);
    for (OverlayTable *table :
         {&show.SceneNoBassOverlay, &show.SceneSlowOverlay, &show.SceneFastOverlay, &show.SceneClimaxOverlay})
        addTable(longs, *table);
    addTable(longs, show.SceneFullOverlay);
    addTable(longs, show.SceneMicShakeProgram);
    addTable(longs, show.SceneMicShakeOverlay);
    addTable(longs, show.SceneMicShakeStay);
    sceneLongs = longs.size();
    addCell(longs, show.MicShakeDetectTime);
    addCell(longs, show.MicShakeMode);
    addCell(longs, show.PowerOnScene);
    addTable(longs, show.FanAddress);
    addTable(longs, show.FanPowerOnLevel);
    addTable(longs, show.FanOpenLevel);
    addTable(longs, show.FanCloseLevel);
    addCell(longs, show.AirConAddress);
    addCell(longs, show.AirConChannelCount);
    addCell(longs, show.AirConPowerOnState);
    addTable(longs, show.AirConOffLevels);
    addTable(longs, show.AirConLowLevels);
    addTable(longs, show.AirConMidLevels);
    addTable(longs, show.AirConHighLevels);
}

} // namespace tz58
