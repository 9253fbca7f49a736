// The captions, list items and messages of the program editor that its logic hands to the window.
#pragma once

#include "show/program_file.h"

#include <QString>

namespace tz58::EditorText
{

inline constexpr auto StepLimitReached = "已经达到200步最大值";
inline constexpr auto ConfirmDeleteAll = "确认要删除吗？";
inline constexpr auto InputError = "输入错误！！！";
inline constexpr auto MicShakePrefix = "摇麦";
inline constexpr auto FullSyncKey = "联动是完全同步";

// Combo模式, Combo外部触发 and Combo步低音模式, in entry order.
inline constexpr const char *RunModes[] = {"循环运行", "单次运行"};
inline constexpr const char *Triggers[] = {"关闭", "低音触发", "人声效果叠加"};
inline constexpr const char *BassModes[] = {"00 自走,期间低音步进", "01 自走,低音不步进",
                                            "02 自走,走完保持,保持时低音步进",
                                            "03 自走,走完归零,归零时低音步进"};
inline constexpr int BassTriggerIndex = 1; // "低音触发"

// Combo重复次数 holds "0".."20", Combo复制步数 "0".."30" and starts showing "1".
inline constexpr int MaxRepeatCount = 20;
inline constexpr int MaxCopyCount = 30;
inline constexpr auto InitialCopyCount = "1";

// What the editor says when a program file could not be saved or read.
inline QString programFileProblemText(ProgramFileProblem problem)
{
    switch (problem) {
    case ProgramFileProblem::None:
        break;
    case ProgramFileProblem::WrongVersion:
        return QStringLiteral("版本信息不对！");
    case ProgramFileProblem::TooManySteps:
        return QStringLiteral("程序文件的步数超过200步，不能读取！");
    case ProgramFileProblem::CannotOpen:
        return QStringLiteral("程序文件打不开！");
    case ProgramFileProblem::SaveFailed:
        return QStringLiteral("程序文件保存失败！");
    case ProgramFileProblem::NoProgram:
        return QStringLiteral("没有打开的程序！");
    }
    return {};
}

} // namespace tz58::EditorText
