// The desktop tool's open and save dialogs: one filter for the extension, starting in the
// folder last used (at first the program's folder); the save dialog asks before replacing a file.
#pragma once

#include "ui/file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace tz58
{

class FileDialog final : public FileDialogs
{
public:
    // `startFolder`: the folder both dialogs open in until a file is chosen (the program's folder).
    explicit FileDialog(const QString &startFolder) { setStartFolder(startFolder); }
    void setOwner(QWidget *owner) { owner_ = owner; }

    QString Fun_OpenFileDialog(const QString &extension) override;
    QString Fun_SaveFileDialog(const QString &extension) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace tz58
