// How the tool tells the user something or asks a question. The desktop tool shows message
// boxes captioned with the application title; tests put a recorder in their place that answers
// questions and keeps the texts, without modal loops.
#pragma once

#include <QString>

namespace tz58
{

enum class MessageAnswer { Yes, No, Cancel };
// The answers to the question before unsaved work would be lost.
enum class SaveAnswer { Save, Discard, Cancel };

class MessageService
{
public:
    virtual ~MessageService() = default;
    // A message with one OK button; returns once the user has closed it.
    virtual void information(const QString &text) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
    // A question with the buttons Yes, No and Cancel. A service without a third button asks
    // Yes or No.
    virtual MessageAnswer askYesNoCancel(const QString &text)
    {
        return askYesNo(text) ? MessageAnswer::Yes : MessageAnswer::No;
    }
    // A question before unsaved work would be lost, with the buttons 保存, 不保存 and 取消. A
    // service without those buttons asks Yes, No or Cancel.
    virtual SaveAnswer askSaveChanges(const QString &text)
    {
        switch (askYesNoCancel(text)) {
        case MessageAnswer::Yes:
            return SaveAnswer::Save;
        case MessageAnswer::No:
            return SaveAnswer::Discard;
        case MessageAnswer::Cancel:
            break;
        }
        return SaveAnswer::Cancel;
    }
};

} // namespace tz58
