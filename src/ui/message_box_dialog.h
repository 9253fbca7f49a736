// The desktop tool's message boxes: modal, captioned with the application title, one OK button
// for a message, Yes and No (and Cancel where asked for) for a question, 保存 / 不保存 / 取消
// before unsaved work would be lost.
#pragma once

#include "ui/message_service.h"

#include <QPointer>
#include <QWidget>

namespace tz58
{

class MessageBoxDialog final : public MessageService
{
public:
    // The boxes are centred on `owner` once it is set (the main window).
    void setOwner(QWidget *owner) { owner_ = owner; }

    void information(const QString &text) override;
    bool askYesNo(const QString &text) override;
    MessageAnswer askYesNoCancel(const QString &text) override;
    SaveAnswer askSaveChanges(const QString &text) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace tz58
