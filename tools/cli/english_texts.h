// The command line's words: what the logic reports as values (problems, causes, steps) in
// English, for tz58-cli and the simulator's log. The desktop tool has its Chinese table.
#pragma once

#include "download/download_target.h"
#include "download/room_list.h"
#include "download/show_download.h"
#include "show/show_problem.h"

#include <QString>

namespace tz58::english
{

// "not a show file", "cannot create the file", … The path is not named: the command line puts
// it in front of the text.
QString showProblemText(const ShowProblem &problem);

// A short name of a download step: "erase start", "writing blocks", …
QString downloadStepName(ShowDownload::Step step);
// Where and why a download stopped, e.g. "block 3 of 18: no answer within 2 s".
QString downloadFailureText(const ShowDownload::Failure &failure);

// One controller of a download to many: the step it is in ("handshake", "writing 18 blocks")
// and where and why it failed ("block 2 of 18: no answer within 2 s").
QString targetStepText(const DownloadTarget &target);
QString targetFailureText(const DownloadTargetFailure &failure);
// Why a serial port could not be opened, e.g. "no such device /dev/ttyUSB9"; `port` is the
// number the user gave (0 for a device given by its path).
QString serialOpenProblemText(const LinkProblemReport &report, int port);
// Where a stopped target stood: "not started", "stopped at block 3 of 18", "stopped at finish";
// empty for one that had finished.
QString stopPointText(const DownloadStopPoint &point);

// A problem of a room file, e.g. "line 3: the room "Bar" is given twice".
QString roomListProblemText(const RoomListProblem &problem);

} // namespace tz58::english
