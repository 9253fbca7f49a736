// Moving whole steps of a program to make room for a new step or to close the place of a deleted
// one. A step moves as a whole: its duration, repeat and bass fields, and the level and fade flag
// of every fixture and channel. Repeat targets ("返回第 n 步") that name a moved step are
// renumbered with it, so a loop keeps covering the same steps.
#pragma once

#include "show/show_data.h"

namespace tz58
{

// Moves steps at..count of program p one place up, to at+1..count+1, and renumbers the repeat
// targets of steps 1..count that name one of them. Step `at` is left as it was; the caller fills
// it. Does nothing unless 1 <= at <= count + 1 and count + 1 lies within the step storage.
void openStepGap(ShowData &show, int program, int at, int count);
// The same for a gap of `width` steps: steps at..count move to at+width..count+width. Does
// nothing unless 1 <= at <= count + 1, width >= 1 and count + width lies within the step storage.
void openStepGap(ShowData &show, int program, int at, int count, int width);

// Removes step `at` of program p: steps at+1..count move one place down and the repeat targets
// that name one of them follow. A target that named the removed step names the step that took its
// number, so a loop that began there starts at the step that followed. Step `count`, now behind
// the program, loses its levels, fade flags, repeat and bass fields; its duration stays. Does
// nothing unless 1 <= at <= count <= the step storage bound.
void closeStepGap(ShowData &show, int program, int at, int count);

} // namespace tz58
