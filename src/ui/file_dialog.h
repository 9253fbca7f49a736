// The desktop tool's open and save dialogs: one filter for the extension, starting in the
// program's folder, no question about replacing a file.
#pragma once

#include "ui/file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace tz58
{

class FileDialog final : public FileDialogs
{
public:
    // `startFolder`: the folder both dialogs open in (the program's folder).
    explicit FileDialog(QString startFolder) : startFolder_(std::move(startFolder)) {}
    void setOwner(QWidget *owner) { owner_ = owner; }

    QString Fun_OpenFileDialog(const QString &extension) override;
    QString Fun_SaveFileDialog(const QString &extension) override;

private:
    QString startFolder_;
    QPointer<QWidget> owner_;
};

} // namespace tz58
