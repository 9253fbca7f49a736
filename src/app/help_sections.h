// The sections of the guide (帮助 → 使用说明) and which one F1 opens: the section about the
// window in front, so a user who is stuck in a window reads about that window first.
#pragma once

#include <QList>
#include <QString>

namespace tz58
{

enum class HelpSection {
    FirstShow,      // the overview: the order of the tasks and the menu bar
    Start,          // offline editing and opening a program from the scenes
    Patch,          // the editor's fixture buttons and patch fields
    Steps,          // adding steps and their durations
    Levels,         // faders and value boxes
    Run,            // the editor's 运行 and the run window
    Scenes,         // putting programs on the scene buttons
    Save,           // show and program files
    Connect,        // the serial and Wi-Fi connect windows
    Download,       // the download window
    Tools,          // where the other tools are
    GlobalSettings, // 全局设置
    Venue,          // 场馆
    PatchOverview,  // 配接总览
    DmxMonitor,     // DMX监视
};

// The section about the window whose objectName is `windowName` ("Form程序调试", "Form场景选择",
// …); the overview for any window without a section of its own, and for none.
HelpSection helpSectionForWindow(const QString &windowName);

// The anchor that marks the section in the guide's HTML.
QString helpAnchor(HelpSection section);
// The section's heading as the guide shows it.
QString helpHeading(HelpSection section);

// Every section, in the order the guide shows them.
QList<HelpSection> helpSections();

} // namespace tz58
