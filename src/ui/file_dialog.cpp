// The file dialogs.
#include "ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tz58
{

QString FileDialog::Fun_OpenFileDialog(const QString &extension)
{
    const QString picked =
        QFileDialog::getOpenFileName(owner_, OpenDialogTitle(), startFolder(), fileDialogFilter(extension),
                                     nullptr, QFileDialog::DontResolveSymlinks);
    return chosen(cleanDialogResult(picked));
}

QString FileDialog::Fun_SaveFileDialog(const QString &extension)
{
    QFileDialog dialog(owner_, SaveDialogTitle(), startFolder(), fileDialogFilter(extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets it before the dialog asks about replacing a file, so
    // the dialog's question is about the file that is then written.
    dialog.setDefaultSuffix(extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString typed = cleanDialogResult(dialog.selectedFiles().constFirst());
    const QString path = withExtension(typed, extension);
    // A name with another ending ("a.tz58") is saved under the name with the extension added;
    // the dialog asked about the name it saw, so a file under the longer name is asked about here.
    if (path != typed && QFileInfo::exists(path) &&
        QMessageBox::question(owner_, SaveDialogTitle(),
                              QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(path).fileName()),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return {};
    return chosen(path);
}

} // namespace tz58
