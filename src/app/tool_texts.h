// The tool's words: what the logic reports as values (problems, causes, steps) in the Chinese
// of the desktop tool. This is the one table of them; a second language would be a second table
// beside it, and the command line has its English one.
#pragma once

#include "download/download_target.h"
#include "download/room_list.h"
#include "download/show_download.h"
#include "link/link_manager.h"
#include "show/show_problem.h"

#include <QString>

namespace tz58
{

// "文件不是有效的演出文件！", "无法创建文件 PATH！", …
QString showProblemText(const ShowProblem &problem);

// The text of a connect dialog's log box, e.g. "正在连接串口 7\r\n连接成功！".
QString connectLogText(const QList<LinkLogLine> &lines);
// The main window's caption as the link sets it, e.g. "[已连接-串口]TZ-58S A10".
QString linkCaptionText(LinkCaption caption);

// The download window's status line, e.g. "正在准备...", "下载 6%" or "下载失败！0%".
QString downloadStatusText(const ShowDownload::Status &status);
// The status line's first words for a download that failed.
QString downloadFailedText();
// A download that was cancelled.
QString downloadCancelledText();
// A download that worked.
QString downloadSucceededText();
// The step where a download stopped, e.g. "开始擦除" or "第 3 块（共 18 块）".
QString downloadStepText(const ShowDownload::Failure &failure);
// Why it stopped, e.g. "控制器 4 秒内没有应答".
QString downloadCauseText(const ShowDownload::Failure &failure);
// What the user is told at the end: "下载失败！", then the step and the cause.
QString downloadFailureMessage(const ShowDownload::Failure &failure);

// One controller of a venue download: the step it is in ("连接", "擦除", "第 3/18 块") and
// where and why it failed ("第 2 块（共 18 块）：控制器 2 秒内没有应答").
QString targetStepText(const DownloadTarget &target);
QString targetFailureText(const DownloadTargetFailure &failure);
// Why a serial port could not be opened: no device for the port number, no such device, no
// permission (with the dialout hint), or that it cannot be opened.
QString serialOpenProblemText(const LinkProblemReport &report, int port);

// A problem of the room list, e.g. "第 3 行：连接“x”不是 地址[:端口] 也不是串口号！".
QString roomListProblemText(const RoomListProblem &problem);
// Every problem of a read, one line each in the file's order; after RoomList::MaxListedProblems
// lines, how many more there are.
QString roomListProblemsText(const QList<RoomListProblem> &problems);

} // namespace tz58
