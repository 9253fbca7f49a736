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

    QStringList shown;
    QStringList questions;
    // The answers to the next questions, in order; No when none is left.
    QList<bool> answers;
    // Run inside information() and askYesNo(), as code would run while a modal box is open.
    std::function<void(const QString &)> onInformation;
    std::function<void(const QString &)> onQuestion;
};

class ScriptedFileDialogs final : public FileDialogs
{
public:
    QString Fun_OpenFileDialog(const QString &extension) override
    {
        calls << QStringLiteral("open ") + extension;
        return openPath;
    }
    QString Fun_SaveFileDialog(const QString &extension) override
    {
        calls << QStringLiteral("save ") + extension;
        // What a user typed, with the save dialog's extension rule applied.
        return withExtension(cleanDialogResult(savePath), extension);
    }

    QString openPath;
    QString savePath;
    QStringList calls;
};

} // namespace tz58::test
