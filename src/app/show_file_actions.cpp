// The show-file menu actions.
#include "app/show_file_actions.h"

#include "show/show_document.h"
#include "show/show_file.h"
#include "ui/file_dialogs.h"
#include "ui/message_service.h"

namespace tz58
{

ShowFileActions::ShowFileActions(ShowData &show, ShowDocument &document, DeviceImage &image,
                                 FileDialogs &dialogs, MessageService &messages)
    : show_(show), document_(document), image_(image), dialogs_(dialogs), messages_(messages)
{
}

bool ShowFileActions::Fun_SaveShowFile()
{
    const QString path = dialogs_.Fun_SaveFileDialog(ShowFileExtension());
    if (path.isEmpty())
        return false;
    if (const QString error = tz58::Fun_SaveShowFile(path, show_, image_); !error.isEmpty()) {
        messages_.information(error);
        return false;
    }
    document_.markSaved(path);
    messages_.information(SavedText());
    return true;
}

bool ShowFileActions::Fun_LoadShowFile()
{
    const QString path = dialogs_.Fun_OpenFileDialog(ShowFileExtension());
    if (path.isEmpty())
        return false;
    if (const QString error = tz58::Fun_LoadShowFile(path, show_, image_); !error.isEmpty()) {
        messages_.information(error);
        return false;
    }
    document_.markLoaded(path);
    return true;
}

} // namespace tz58
