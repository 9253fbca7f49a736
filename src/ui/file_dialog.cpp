// The file dialogs.
#include "ui/file_dialog.h"

#include <QFileDialog>

namespace tz58
{

QString FileDialog::Fun_OpenFileDialog(const QString &extension)
{
    const QString chosen =
        QFileDialog::getOpenFileName(owner_, OpenDialogTitle(), startFolder_, fileDialogFilter(extension),
                                     nullptr, QFileDialog::DontResolveSymlinks);
    return cleanDialogResult(chosen);
}

QString FileDialog::Fun_SaveFileDialog(const QString &extension)
{
    const QString chosen =
        QFileDialog::getSaveFileName(owner_, SaveDialogTitle(), startFolder_, fileDialogFilter(extension),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    return withExtension(cleanDialogResult(chosen), extension);
}

} // namespace tz58
