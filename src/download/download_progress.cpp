// Rounding of the download's progress values.
#include "download/download_progress.h"

#include <algorithm>

namespace tz58
{

qint64 roundHalfEven(qint64 numerator, qint64 denominator)
{
    // Zero or negative input gives 0, which also keeps the quotient and remainder below
    // non-negative.
    if (denominator <= 0 || numerator <= 0)
        return 0;
    const qint64 quotient = numerator / denominator;
    // Comparing twice the remainder with the denominator avoids fractions: 5/2 has twiceRest 2 = 2
    // and an even quotient 2, so 2; 7/2 rounds up to 4 from odd 3; 7/3 has 2 < 3, so 2.
    const qint64 twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

int progressPercent(qint64 total, qint64 done)
{
    // done past total is capped: 120 of 100 would give 120 and shows 100.
    return static_cast<int>(std::min<qint64>(roundHalfEven(done * 100, total), 100));
}

qint64 progressBarEnd(qint64 boxWidth, qint64 total, qint64 done)
{
    return roundHalfEven(boxWidth * done, total);
}

} // namespace tz58
