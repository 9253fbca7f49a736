// ShowSummary: counting over the show tables.
#include "show/show_summary.h"

#include <algorithm>

namespace tz58
{

namespace
{

// Checks cells 1..last and skips cell 0, which these 1-based rows leave unused; with last = 3 it
// looks at row[1], row[2] and row[3]. The row must hold at least last + 1 cells.
template <typename Row> bool anySet(const Row &row, int last)
{
    return std::any_of(row.begin() + 1, row.begin() + last + 1, [](auto cell) { return cell != 0; });
}

// A scene counts once however many of its rows are set; only the mic-shake program is tested, not
// its overlay or stay fields.
bool sceneHasPrograms(const ShowData &s, int n)
{
    return anySet(s.SceneNoBassSwitch[n], SwitchSlots) || anySet(s.SceneNoBassOverlay[n], OverlaySlots) ||
           anySet(s.SceneSlowSwitch[n], SwitchSlots) || anySet(s.SceneSlowOverlay[n], OverlaySlots) ||
           anySet(s.SceneFastSwitch[n], SwitchSlots) || anySet(s.SceneFastOverlay[n], OverlaySlots) ||
           anySet(s.SceneClimaxSwitch[n], SwitchSlots) || anySet(s.SceneClimaxOverlay[n], OverlaySlots) ||
           anySet(s.SceneFullOverlay[n], FullOverlayImagePicks) || s.SceneMicShakeProgram[n] != 0;
}

} // namespace

ShowSummary ShowSummary::of(const ShowData &show)
{
    ShowSummary sum;
    for (int f = 1; f <= FixtureCount; ++f)
        sum.patchedFixtures += show.isPatched(f) ? 1 : 0;
    // A program with a negative step count is neither counted nor added to the total.
    for (int p = 1; p <= ProgramCount; ++p) {
        const int steps = show.ProgramStepCount[p];
        if (steps > 0) {
            ++sum.programsWithSteps;
            sum.totalSteps += steps;
        }
    }
    for (int n = 1; n <= SceneCount; ++n)
        sum.scenesWithPrograms += sceneHasPrograms(show, n) ? 1 : 0;
    return sum;
}

} // namespace tz58
