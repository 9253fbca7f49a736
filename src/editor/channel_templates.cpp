// The table of channel templates.
#include "editor/channel_templates.h"

#include <iterator>

namespace tz58
{

namespace
{
constexpr const char *Rgb[] = {"r", "g", "b"};
constexpr const char *Rgbw[] = {"r", "g", "b", "w"};
constexpr const char *Rgbwa[] = {"r", "g", "b", "w", "a"};
constexpr const char *DimmerRgb[] = {"调光", "r", "g", "b"};
constexpr const char *MovingHead[] = {"x", "y", "调光", "颜色", "图案"};
constexpr const char *SingleDimmer[] = {"调光"};

// Each remarks array becomes a span of its own length, so a template's channel count is the size
// of its array. The order here is the drop-down's order, and the `index` arguments below count in
// it.
constexpr ChannelTemplate Templates[] = {
    {"RGB", Rgb},           {"RGBW", Rgbw},
    {"RGBWA", Rgbwa},       {"调光+RGB", DimmerRgb},
    {"摇头灯", MovingHead}, {"单路调光", SingleDimmer},
};
} // namespace

std::span<const ChannelTemplate> ChannelTemplates::all()
{
    return Templates;
}

QStringList ChannelTemplates::names()
{
    QStringList out;
    for (const ChannelTemplate &t : Templates)
        out.append(QString::fromUtf8(t.name));
    return out;
}

QStringList ChannelTemplates::remarks(int index)
{
    // An index outside the table gives an empty list, which makes holds() answer false.
    if (index < 0 || index >= int(std::size(Templates)))
        return {};
    QStringList out;
    for (const char *remark : Templates[index].remarks)
        out.append(QString::fromUtf8(remark));
    return out;
}

bool ChannelTemplates::holds(int index, const QStringList &remarks)
{
    const QStringList written = ChannelTemplates::remarks(index);
    // The loop compares only the channels both lists have, so a 3-channel fixture whose remarks
    // are r, g, b still holds RGBW. Channels past the template's length are not checked.
    if (written.isEmpty() || remarks.isEmpty())
        return false;
    for (qsizetype c = 0; c < written.size() && c < remarks.size(); ++c)
        if (remarks.at(c) != written.at(c))
            return false;
    return true;
}

} // namespace tz58
