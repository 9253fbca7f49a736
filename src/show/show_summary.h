// ShowSummary: a few counts that describe a show at a glance (what `tz58-cli info` prints).
#pragma once

#include "show/show_data.h"

namespace tz58
{

struct ShowSummary {
    int patchedFixtures = 0;
    int programsWithSteps = 0;
    int totalSteps = 0;
    // Scenes with any switch or overlay slot, full-overlay pick or mic-shake program set.
    int scenesWithPrograms = 0;

    static ShowSummary of(const ShowData &show);
};

} // namespace tz58
