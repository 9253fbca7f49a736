// What the XY pad and the colour palette share: read access to the fader bank's label and value
// boxes of the current fixture, the channel lookup by label, and the value-box writes they hand
// back for the window to apply.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace tz58
{

// The texts of the fader bank's boxes, channel 1..20.
class FaderBoxTexts
{
public:
    virtual ~FaderBoxTexts() = default;
    // The label box Text通道备注 (channel).
    virtual QString channelLabel(int channel) const = 0;
    // The value box Text数值 (channel).
    virtual QString valueText(int channel) const = 0;
};

// Decimal text for the value box Text数值 (channel). The window writes it as a user edit, so
// the box's own change handling stores the level, moves the knob and updates linked fixtures.
struct ValueBoxWrite {
    int channel = 0;
    QString text;
    friend bool operator==(const ValueBoxWrite &, const ValueBoxWrite &) = default;
};
using ValueBoxWrites = std::vector<ValueBoxWrite>;

// A colour as its red, green and blue components.
struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const RgbColour &, const RgbColour &) = default;
};

// The highest channel 1..20 whose whole label is exactly `lower` or `upper` (no blanks around
// it, no other case); 0 when there is none.
int findLabelledChannel(const FaderBoxTexts &boxes, QChar lower, QChar upper);

// A value box's text read as a number, as the pad reads the current levels: the leading
// decimal digits after blanks and an optional sign, 0 when there are none or they do not fit
// 32 bits.
Long valueBoxNumber(QStringView text);

} // namespace tz58
