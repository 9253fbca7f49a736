// The show-file actions of the menus: " 保存到电脑 " (save under a name asked for), 保存 (save to
// the current file), " 读取电脑文件 " and the recent files. They ask for a show file with the file
// dialogs, save or load it, tell the user what went wrong (or "保存完成!!!" after a save), tell
// the show's document what it now is stored as, and keep the recent files. Before a load
// replaces a modified show they ask whether to save it first.
#pragma once

#include "show/device_image.h"
#include "show/show_data.h"

#include <QString>

namespace tz58
{

class FileDialogs;
class MessageService;
class RecentFiles;
class ShowDocument;

class ShowFileActions
{
public:
    static QString SavedText() { return QStringLiteral("保存完成!!!"); }
    static QString UnsavedQuestion() { return QStringLiteral("演出已修改，是否保存？"); }
    static QString missingFileText(const QString &path) { return QStringLiteral("文件不存在：%1").arg(path); }
    static QString missingRecentText(const QString &path)
    {
        return QStringLiteral("文件不存在：%1\n已从最近文件中删去。").arg(path);
    }

    // Everything given must outlive the actions.
    ShowFileActions(ShowData &show, ShowDocument &document, DeviceImage &image, FileDialogs &dialogs,
                    MessageService &messages, RecentFiles &recent);

    // Asks for a name and saves the show. True when it was saved; a cancelled dialog writes and
    // shows nothing, a failure shows its message and never the success text.
    bool Fun_SaveShowFile();
    // Saves the show to its current file, or asks for a name when it has none.
    bool saveToCurrentFile();
    // Asks for a file and loads it into the show. True when a show was loaded (the caller then
    // shows the scenes); a cancelled question or dialog does nothing, a refused file shows its
    // message and leaves the show as it was.
    bool Fun_LoadShowFile();
    // Loads a show of the recent list. A file that is no longer there is taken off the list,
    // with a message.
    bool loadRecentFile(const QString &path);
    // Loads a show named from outside the tool (its command line), as Fun_LoadShowFile() loads
    // the file picked in the dialog: asks first when the open show is modified. A missing file
    // is told with a message and changes nothing.
    bool loadGivenFile(const QString &path);

    // Before something replaces or ends a modified show: asks "演出已修改，是否保存？". True to go
    // on: nothing was modified, 不保存, or 保存 and the save worked. 取消, or a save that was
    // cancelled or failed, gives false.
    bool settleUnsavedChanges();

private:
    bool saveTo(const QString &path);
    bool loadFrom(const QString &path);

    ShowData &show_;
    ShowDocument &document_;
    DeviceImage &image_;
    FileDialogs &dialogs_;
    MessageService &messages_;
    RecentFiles &recent_;
};

} // namespace tz58
