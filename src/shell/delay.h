// The pumping wait of the few UI places that wait this way: it lets the event loop run until
// the clock has advanced by more than the given time. Logic classes never call it; they are
// state machines on the clock.
#pragma once

#include "common/clock.h"

namespace tz58
{

void Fun_Delay(const Clock &clock, qint64 ms);

} // namespace tz58
