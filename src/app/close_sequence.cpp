// The close sequence.
#include "app/close_sequence.h"

#include "link/link_manager.h"
#include "ui/message_service.h"

#include <QDateTime>
#include <QFile>

namespace tz58
{

CloseSequence::CloseSequence(LinkManager &manager, MessageService &messages, QObject *parent)
    : QObject(parent), manager_(manager), messages_(messages)
{
    // restartFinished is always connected, but onRestartFinished only acts once run has set
    // ending_, so a restart finishing at any other time does not end the program.
    connect(&manager_, &LinkManager::restartFinished, this, &CloseSequence::onRestartFinished);
}

QString CloseSequence::StopQuestion(const RunningDownloads &running, const QString &where)
{
    QString text = QStringLiteral("正在下载到 %1 个控制器。").arg(running.controllers);
    // For example, 3 controllers with 1 left without a complete show asks about re-downloading
    // that one; with 0 it says they keep their old show.
    if (running.withoutCompleteShow > 0)
        text += QStringLiteral("现在停止，%1 个控制器将没有完整的演出，需要重新下载。")
                    .arg(running.withoutCompleteShow);
    else
        text += QStringLiteral("现在停止，它们还保留原来的演出。");
    if (!where.isEmpty())
        text += QStringLiteral("\n停止后各控制器的下载情况将记在 %1。").arg(where);
    return text + QStringLiteral("\n要停止下载并关闭程序吗？");
}

bool CloseSequence::appendLogLine(const QString &path, const QString &line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray bytes =
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n'))
            .toUtf8();
    // False when fewer bytes than the encoded line are written or the flush fails; each line is
    // the ISO date and time, a space, the text and a newline, in UTF-8.
    return file.write(bytes) == bytes.size() && file.flush();
}

void CloseSequence::run()
{
    if (asking_ || ending_)
        return;
    // Set before any question opens, so a close request arriving while a modal box is shown
    // returns at the guard above.
    asking_ = true;
    // Asked before the link is re-opened, since that would end the main link's download.
    if (downloads_.running) {
        const RunningDownloads running = downloads_.running();
        if (running.controllers > 0) {
            const QString where = downloads_.where ? downloads_.where() : QString();
            // No here emits cancelled rather than declined, and the link is left as it was.
            if (!messages_.askYesNo(StopQuestion(running, where))) {
                asking_ = false;
                emit cancelled();
                return;
            }
            // The downloads may have ended while the question was open; stopping what is left
            // of them is harmless.
            if (downloads_.stop)
                downloads_.stop();
        }
    }
    manager_.fun_重新连接();
    if (unsavedCheck_ && !unsavedCheck_()) {
        asking_ = false;
        emit cancelled();
        return;
    }
    const bool yes = messages_.askYesNo(Question());
    // Cleared before the signals go out, so a handler may start the sequence again.
    asking_ = false;
    if (!yes) {
        emit declined();
        return;
    }
    // Set before the restart is queued, so onRestartFinished emits quitRequested and later run
    // calls are ignored.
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
