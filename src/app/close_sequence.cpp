// The close sequence.
#include "app/close_sequence.h"

#include "link/link_manager.h"
#include "ui/message_service.h"

namespace tz58
{

CloseSequence::CloseSequence(LinkManager &manager, MessageService &messages, QObject *parent)
    : QObject(parent), manager_(manager), messages_(messages)
{
    connect(&manager_, &LinkManager::restartFinished, this, &CloseSequence::onRestartFinished);
}

void CloseSequence::run()
{
    if (asking_ || ending_)
        return;
    manager_.fun_重新连接();
    asking_ = true;
    if (unsavedCheck_ && !unsavedCheck_()) {
        asking_ = false;
        emit cancelled();
        return;
    }
    const bool yes = messages_.askYesNo(Question());
    asking_ = false;
    if (!yes) {
        emit declined();
        return;
    }
    ending_ = true;
    manager_.Fun_RestartDevice(QuitAfterMs);
    emit accepted();
}

void CloseSequence::onRestartFinished()
{
    if (ending_)
        emit quitRequested();
}

} // namespace tz58
