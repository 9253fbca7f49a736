// Stand-ins for the services that talk to the user: a message service that records every text
// and answers questions from a script, and file dialogs that return prepared paths. Shared by
// the app tests and the GUI tests.
#pragma once

#include "ui/file_dialogs.h"
#include "ui/message_service.h"

#include <QStringList>
#include <functional>

namespace tz58::test
{

class RecordingMessages final : public MessageService
{
public:
    void information(const QString &text) override
    {
        shown << text;
        if (onInformation)
            onInformation(text);
    }
    bool askYesNo(const QString &text) override
    {
        questions << text;
        if (onQuestion)
            onQuestion(text);
        if (answers.isEmpty())
            return false;
        return answers.takeFirst();
    }

    SaveAnswer askSaveChanges(const QString &text) override
    {
        questions << text;
        if (onQuestion)
            onQuestion(text);
        if (saveAnswers.isEmpty())
            return SaveAnswer::Cancel;
        return saveAnswers.takeFirst();
    }

    QStringList shown;
    // Every question asked, of either kind, in order.
    QStringList questions;
    // The answers to the next Yes/No questions, in order; No when none is left.
    QList<bool> answers;
    // The answers to the next 保存 / 不保存 / 取消 questions, in order; 取消 when none is left.
    QList<SaveAnswer> saveAnswers;
    // Run inside information() and the questions, as code would run while a modal box is open.
    std::function<void(const QString &)> onInformation;
    std::function<void(const QString &)> onQuestion;
};

class ScriptedFileDialogs final : public FileDialogs
{
public:
    QString Fun_OpenFileDialog(const QString &extension) override
    {
        calls << QStringLiteral("open ") + extension;
        openedIn << startFolder();
        return chosen(openPath);
    }
    QString Fun_SaveFileDialog(const QString &extension) override
    {
        calls << QStringLiteral("save ") + extension;
        openedIn << startFolder();
        // What a user typed, with the save dialog's extension rule applied.
        return chosen(withExtension(cleanDialogResult(savePath), extension));
    }

    QString openPath;
    QString savePath;
    QStringList calls;
    // The folder each dialog opened in.
    QStringList openedIn;
};

} // namespace tz58::test
