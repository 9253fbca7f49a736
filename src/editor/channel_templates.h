// ChannelTemplates: the channel layouts a fixture's remarks can be filled from (RGB, RGBW,
// RGBWA, dimmer and RGB, moving head, single dimmer). The remarks are the labels the colour
// palette, the XY pad and the fixture colours recognise.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace tz58
{

struct ChannelTemplate {
    const char *name;                     // as the drop-down shows it (UTF-8)
    std::span<const char *const> remarks; // channel 1 first (UTF-8)
};

class ChannelTemplates
{
public:
    static std::span<const ChannelTemplate> all();
    // The names of all templates, in the drop-down's order.
    static QStringList names();
    // The remarks of template `index` (0-based); empty for an index outside the table.
    static QStringList remarks(int index);
    // Whether a fixture whose channels hold `remarks` (channel 1 first, as many as it has)
    // still holds what template `index` wrote into them: its first channels, as far as the
    // fixture has channels, carry the template's remarks.
    static bool holds(int index, const QStringList &remarks);
};

} // namespace tz58
