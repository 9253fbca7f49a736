// The numbers the download window shows: the percentage after the status text and the right
// end of the green bar, both rounded to the nearest integer with halves going to the even one.
#pragma once

#include <QtGlobal>

namespace tz58
{

// numerator / denominator rounded to the nearest integer, halves to the even neighbour.
// Both must be at least 0; a denominator of 0 gives 0.
qint64 roundHalfEven(qint64 numerator, qint64 denominator);

// done × 100 / total, rounded as above and capped at 100.
int progressPercent(qint64 total, qint64 done);

// The last x of the bar in a box `boxWidth` wide: boxWidth × done / total, rounded as above.
// Not capped: a bar past the box's width is cut off by the box when drawn.
qint64 progressBarEnd(qint64 boxWidth, qint64 total, qint64 done);

} // namespace tz58
