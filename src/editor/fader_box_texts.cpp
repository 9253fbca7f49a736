// Channel lookup by label and the reading of value-box texts.
#include "editor/fader_box_texts.h"

#include <limits>

namespace tz58
{

// Every channel is checked and a later match overwrites an earlier one, so the highest wins: with
// "x" on channel 3 and "X" on channel 7, looking for x or X gives 7.
int findLabelledChannel(const FaderBoxTexts &boxes, QChar lower, QChar upper)
{
    int found = 0;
    for (int i = 1; i <= ChannelsPerFixture; ++i) {
        const QString label = boxes.channelLabel(i);
        if (label.size() == 1 && (label.front() == lower || label.front() == upper))
            found = i;
    }
    return found;
}

Long valueBoxNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    Long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        const int digit = text[i].unicode() - '0';
        // Stops before value * 10 + digit could pass the Long maximum, and the whole text then
        // reads as 0 rather than as the digits read so far.
        if (value > (std::numeric_limits<Long>::max() - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace tz58
