// The show-file menu actions.
#include "app/show_file_actions.h"

#include "app/tool_texts.h"
#include "settings/recent_files.h"
#include "show/show_document.h"
#include "show/show_file.h"
#include "ui/file_dialogs.h"
#include "ui/message_service.h"

#include <QFileInfo>

namespace tz58
{

ShowFileActions::ShowFileActions(ShowData &show, ShowDocument &document, DeviceImage &image,
                                 FileDialogs &dialogs, MessageService &messages, RecentFiles &recent)
    : show_(show), document_(document), image_(image), dialogs_(dialogs), messages_(messages), recent_(recent)
{
}

bool ShowFileActions::Fun_SaveShowFile()
{
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    const QString path = dialogs_.Fun_SaveFileDialog(ShowFileExtension());
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

bool ShowFileActions::saveToCurrentFile()
{
    // A show with no file yet goes through the name dialog.
    if (document_.filePath().isEmpty())
        return Fun_SaveShowFile();
    return saveTo(document_.filePath());
}

bool ShowFileActions::saveTo(const QString &path)
{
    // The member Fun_SaveShowFile hides the free function of the same name, hence the tz58::
    // qualifier.
    if (const ShowProblem problem = tz58::Fun_SaveShowFile(path, show_, image_); problem.failed()) {
        messages_.information(showProblemText(problem));
        return false;
    }
    // The document is marked saved and the recent list updated only after the write succeeds.
    document_.markSaved(path);
    recent_.add(path);
    messages_.information(SavedText());
    return true;
}

bool ShowFileActions::Fun_LoadShowFile()
{
    // The unsaved-changes question comes before the file dialog, so 取消 opens no dialog.
    if (!settleUnsavedChanges())
        return false;
    const QString path = dialogs_.Fun_OpenFileDialog(ShowFileExtension());
    if (path.isEmpty())
        return false;
    return loadFrom(path);
}

bool ShowFileActions::loadRecentFile(const QString &path)
{
    // A missing file is taken off the list before any question about unsaved changes is asked.
    if (!QFileInfo::exists(path)) {
        recent_.remove(path);
        messages_.information(missingRecentText(path));
        return false;
    }
    if (!settleUnsavedChanges())
        return false;
    return loadFrom(path);
}

bool ShowFileActions::loadGivenFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        messages_.information(missingFileText(path));
        return false;
    }
    if (!settleUnsavedChanges())
        return false;
    // A relative command-line path is made absolute, so the document and the recent list store the
    // full path.
    return loadFrom(QFileInfo(path).absoluteFilePath());
}

bool ShowFileActions::loadFrom(const QString &path)
{
    // On failure, the document's path and modified state and the recent list are left unchanged.
    if (const ShowProblem problem = tz58::Fun_LoadShowFile(path, show_, image_); problem.failed()) {
        messages_.information(showProblemText(problem));
        return false;
    }
    document_.markLoaded(path);
    recent_.add(path);
    return true;
}

bool ShowFileActions::settleUnsavedChanges()
{
    if (!document_.isModified())
        return true;
    switch (messages_.askSaveChanges(UnsavedQuestion())) {
    case SaveAnswer::Save:
        // Saving may open the name dialog. Cancelling it or a failed save returns false, which
        // stops the caller.
        return saveToCurrentFile();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace tz58
