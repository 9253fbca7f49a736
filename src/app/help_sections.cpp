// The sections of the guide and the window each one is about.
#include "app/help_sections.h"

namespace tz58
{

namespace
{

struct SectionText {
    HelpSection section;
    const char *anchor;
    const char *heading;
};

// In the order of the guide: the first show's tasks, then where the other tools are.
constexpr SectionText Sections[] = {
    {HelpSection::FirstShow, "first-show", "第一场演出"},
    {HelpSection::Start, "start", "1. 开始：离线编辑，打开一个程序"},
    {HelpSection::Patch, "patch", "2. 配接灯具"},
    {HelpSection::Steps, "steps", "3. 加步"},
    {HelpSection::Levels, "levels", "4. 调亮度"},
    {HelpSection::Run, "run", "5. 试运行"},
    {HelpSection::Scenes, "scenes", "6. 把程序放到场景按钮上"},
    {HelpSection::Save, "save", "7. 保存"},
    {HelpSection::Connect, "connect", "8. 连接控制器"},
    {HelpSection::Download, "download", "9. 下载到控制器"},
    {HelpSection::Tools, "tools", "其他工具在哪里"},
    {HelpSection::GlobalSettings, "global-settings", "全局设置"},
    {HelpSection::Venue, "venue", "场馆"},
    {HelpSection::PatchOverview, "patch-overview", "配接总览"},
    {HelpSection::DmxMonitor, "dmx-monitor", "DMX监视"},
};

struct WindowSection {
    const char *name;
    HelpSection section;
};

// The windows with a section of their own. The editor's section is its first task, the patch;
// the connect windows share one.
constexpr WindowSection Windows[] = {
    {"Form程序调试", HelpSection::Patch},          {"Form演示DMX512", HelpSection::Run},
    {"Form场景选择", HelpSection::Scenes},         {"Form串口", HelpSection::Connect},
    {"FormSocket", HelpSection::Connect},          {"Form下载上传", HelpSection::Download},
    {"Form全局设置", HelpSection::GlobalSettings}, {"Form场馆", HelpSection::Venue},
    {"Form配接总览", HelpSection::PatchOverview},  {"FormDMX监视", HelpSection::DmxMonitor},
};

const SectionText &textOf(HelpSection section)
{
    for (const SectionText &text : Sections)
        if (text.section == section)
            return text;
    return Sections[0];
}

} // namespace

HelpSection helpSectionForWindow(const QString &windowName)
{
    for (const WindowSection &window : Windows)
        if (windowName == QString::fromUtf8(window.name))
            return window.section;
    return HelpSection::FirstShow;
}

QString helpAnchor(HelpSection section)
{
    return QString::fromLatin1(textOf(section).anchor);
}

QString helpHeading(HelpSection section)
{
    return QString::fromUtf8(textOf(section).heading);
}

QList<HelpSection> helpSections()
{
    QList<HelpSection> all;
    for (const SectionText &text : Sections)
        all.append(text.section);
    return all;
}

} // namespace tz58
