// The message boxes.
#include "ui/message_box_dialog.h"

#include "common/product.h"

#include <QMessageBox>
#include <QPushButton>

namespace tz58
{

void MessageBoxDialog::information(const QString &text)
{
    // exec() is modal and returns only once the box is closed; its result is not needed here.
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, owner_);
    box.exec();
}

bool MessageBoxDialog::askYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    owner_);
    box.setDefaultButton(QMessageBox::Yes);
    // Any way of closing the box other than Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

MessageAnswer MessageBoxDialog::askYesNoCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner_);
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // Any result other than Yes or No becomes Cancel.
    default:
        return MessageAnswer::Cancel;
    }
}

SaveAnswer MessageBoxDialog::askSaveChanges(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner_);
    // Only the captions change; the buttons keep their standard codes, so the switch below still
    // matches Save, Discard and Cancel.
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    // Enter saves and Escape cancels, so neither key throws away unsaved work.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Anything but Save or Discard, such as closing the box, cancels and keeps the work.
    default:
        return SaveAnswer::Cancel;
    }
}

} // namespace tz58
