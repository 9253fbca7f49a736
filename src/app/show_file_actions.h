// The menu actions " 保存到电脑 " and " 读取电脑文件 ": ask for a show file with the file dialogs,
// save or load it, tell the user what went wrong (or "保存完成!!!" after a save), and tell the
// show's document what it now is stored as.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"

#include <QString>

namespace tz58
{

class FileDialogs;
class MessageService;
class ShowDocument;

class ShowFileActions
{
public:
    static QString SavedText() { return QStringLiteral("保存完成!!!"); }

    // Everything given must outlive the actions.
    ShowFileActions(ShowData &show, ShowDocument &document, DeviceImage &image, FileDialogs &dialogs,
                    MessageService &messages);

    // Asks for a name and saves the show. True when it was saved; a cancelled dialog writes and
    // shows nothing, a failure shows its message and never the success text.
    bool Fun_SaveShowFile();
    // Asks for a file and loads it into the show. True when a show was loaded (the caller then
    // shows the scenes); a cancelled dialog does nothing, a refused file shows its message and
    // leaves the show as it was.
    bool Fun_LoadShowFile();

private:
    ShowData &show_;
    ShowDocument &document_;
    DeviceImage &image_;
    FileDialogs &dialogs_;
    MessageService &messages_;
};

} // namespace tz58
