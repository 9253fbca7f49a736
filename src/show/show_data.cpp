// ShowData operations on the show as a whole.
#include "show/show_data.h"

namespace tz58
{

// Calls clearShowExceptLevels first, then empties ChannelValue and ChannelFade, so the two level
// tables are the only difference between the two reset paths.
void ShowData::Fun_ClearShow()
{
    clearShowExceptLevels();
    ChannelValue.clear();
    ChannelFade.clear();
}

void ShowData::clearShowExceptLevels()
{
    ProgramRunMode.fill(0);
    ProgramTrigger.fill(0);
    ProgramStepCount.fill(0);
    // Each program row is zeroed over its whole storage, steps 0 through 210, not only up to that
    // program's step count.
    for (auto &row : StepDuration)
        row.fill(0);
    FixtureStartAddress.fill(0);
    FixtureChannelCount.fill(0);
    FixtureRemark.fill(QString());
    for (auto &row : ChannelRemark)
        row.fill(QString());
    for (auto &row : SceneFullOverlay)
        row.fill(0);
    SceneMicShakeProgram.fill(0);
}

} // namespace tz58
