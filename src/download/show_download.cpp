// The download sequence of one link as a state machine on the injected clock.
#include "download/show_download.h"

#include "common/command_codes.h"
#include "download/download_progress.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"

#include <QLoggingCategory>

namespace tz58
{

namespace
{
Q_LOGGING_CATEGORY(downloadLog, "tz58.download")

// The replies that end a wait: those of the erase start, the erase check and a block.
bool isAcknowledgement(const QString &code)
{
    const QStringView c = QStringView(code).left(2);
    return c == codeHex(EraseStartCode) || c == codeHex(EraseCheckCode) || c == codeHex(WriteBlockCode);
}
} // namespace

QString ShowDownload::waitText(Step step)
{
    switch (step) {
    case Step::EraseStart:
        return QStringLiteral("开始擦除flash");
    case Step::EraseCheck:
        return QStringLiteral("检查擦除是否完成");
    case Step::WriteBlocks:
        return QStringLiteral("下载中");
    default:
        return {};
    }
}

ShowDownload::ShowDownload(FrameProtocol &protocol, const Clock &clock, QObject *parent)
    : QObject(parent), protocol_(protocol), clock_(clock)
{
    handlerId_ =
        protocol_.addReplyHandler(ReplyOrder::Download, [this](const QString &code, const QString &data) {
            fun_Form下载上传_state(code, data);
        });
    // A download belongs to the link it started on: a connect in the meantime (to this
    // controller or another one) ends it as failed, so its blocks never go on over another link.
    // A reply still expected from an earlier download cannot come over the new link either.
    connect(&protocol_, &FrameProtocol::linkReset, this, [this] {
        if (isRunning())
            fail(step_, Cause::LinkReset);
        lateReplyDueMs_ = -1;
    });
    // No reply can come over a link that is gone: the download ends at once.
    connect(&protocol_, &FrameProtocol::linkLost, this, [this] {
        if (isRunning())
            fail(step_, Cause::ConnectionClosed);
        lateReplyDueMs_ = -1;
    });
    connect(&protocol_, &FrameProtocol::sendingFrame, this, &ShowDownload::onFrameSent);
    connect(&protocol_, &FrameProtocol::deliveryHandled, this, &ShowDownload::onDeliveryHandled);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TickIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &ShowDownload::tick);
}

ShowDownload::~ShowDownload()
{
    protocol_.removeReplyHandler(handlerId_);
}

bool ShowDownload::isRunning() const
{
    switch (step_) {
    case Step::ClearingLink:
    case Step::Preparing:
    case Step::EraseStart:
    case Step::EraseCheck:
    case Step::WriteBlocks:
        return true;
    default:
        return false;
    }
}

int ShowDownload::blockCount() const
{
    return static_cast<int>((image_.size() + BlockSize - 1) / BlockSize);
}

bool ShowDownload::start(ImageBuilder buildImage)
{
    if (isRunning())
        return false;
    buildImage_ = std::move(buildImage);
    image_.clear();
    position_ = 0;
    sent_ = 0;
    blocksDone_ = 0;
    blocksSent_ = 0;
    droppedReplies_ = 0;
    inFlight_ = false;
    answerPending_ = false;
    awaitedCode_ = 0;
    failure_ = {};
    clearStarted_ = false;
    beginClear();
    timer_.start();
    setStep(Step::ClearingLink);
    return true;
}

bool ShowDownload::lateReplyOutstanding() const
{
    return lateReplyDueMs_ >= 0 && clock_.nowMs() <= lateReplyDueMs_;
}

void ShowDownload::beginClear()
{
    // The reply to a command of the last download could otherwise complete this one's first
    // wait: nothing is sent until it has come or can no longer come.
    if (lateReplyOutstanding())
        return;
    lateReplyDueMs_ = -1;
    protocol_.Fun_ClearLink();
    clearStarted_ = true;
}

void ShowDownload::tick()
{
    const qint64 now = clock_.nowMs();
    switch (step_) {
    case Step::ClearingLink:
        if (!clearStarted_) {
            beginClear();
            return;
        }
        // The link cycle may not run (no link kind yet), so the clear is finished from here too.
        protocol_.poll();
        if (protocol_.clearing())
            return;
        stepStartMs_ = now;
        setStep(Step::Preparing);
        setStatus(Status::Preparing);
        return;
    case Step::Preparing:
        if (now - stepStartMs_ <= PrepareMs)
            return;
        protocol_.Fun_QueueCommand(commandHex(EraseStartCode, QByteArray(1, '\0')));
        setStatus(Status::Erasing);
        emit progressCleared();
        beginWait(Step::EraseStart, EraseStartLimitMs);
        return;
    case Step::EraseStart:
    case Step::EraseCheck:
    case Step::WriteBlocks:
        if (waitExpired())
            failWait(Cause::NoAnswer);
        return;
    default:
        return;
    }
}

void ShowDownload::cancel()
{
    if (!isRunning())
        return;
    for (const quint8 code : {EraseStartCode, EraseCheckCode, WriteBlockCode})
        protocol_.dropQueuedWithCode(code);
    fail(step_, Cause::Cancelled);
}

void ShowDownload::fun_Form下载上传_state(const QString &code, const QString &data)
{
    Q_UNUSED(data);
    if (!isAcknowledgement(code))
        return;
    if (!inWait()) {
        // The reply that an ended download left outstanding has come.
        if (lateReplyOutstanding()) {
            lateReplyDueMs_ = -1;
        } else if (isRunning()) {
            dropReply(code);
            return;
        }
        // Outside a download the appended "OK" only marks the stale state text.
        if (!isRunning() && !waitState_.isEmpty())
            waitState_ += QStringLiteral("OK");
        return;
    }
    // Only the one reply to the command in flight counts; one that came before the command
    // left, or after its reply, answers nothing this download sent.
    if (!inFlight_ || answerPending_) {
        dropReply(code);
        return;
    }
    // The time is looked at before the reply, so a reply that comes after the limit is too late.
    if (waitExpired()) {
        failWait(Cause::NoAnswer);
        return;
    }
    inFlight_ = false;
    waitState_ += QStringLiteral("OK");
    // The next command waits until every reply of this delivery has been seen, so that a
    // doubled reply finds nothing in flight and is dropped instead of answering the next one.
    if (protocol_.handlingDelivery()) {
        answerPending_ = true;
        return;
    }
    waitCompleted();
}

bool ShowDownload::inWait() const
{
    return step_ == Step::EraseStart || step_ == Step::EraseCheck || step_ == Step::WriteBlocks;
}

void ShowDownload::onFrameSent(const QByteArray &frame)
{
    if (!inWait() || inFlight_ || answerPending_ || frame.size() <= FrameHeaderSize + 2)
        return;
    if (static_cast<quint8>(frame.at(FrameHeaderSize + 2)) == awaitedCode_)
        inFlight_ = true;
}

void ShowDownload::onDeliveryHandled()
{
    if (!answerPending_)
        return;
    answerPending_ = false;
    if (inWait())
        waitCompleted();
}

void ShowDownload::dropReply(const QString &code)
{
    ++droppedReplies_;
    // One line for the first; the total follows when the download ends.
    if (droppedReplies_ == 1)
        qCInfo(downloadLog, "reply %s dropped: no command of the download was waiting for it",
               qPrintable(code));
    emit replyDropped(code);
}

void ShowDownload::setStep(Step step)
{
    if (step_ == step)
        return;
    step_ = step;
    emit stepChanged(step);
}

void ShowDownload::setStatus(Status::Kind kind)
{
    emit statusChanged(Status{kind});
}

void ShowDownload::Fun_picture进度条(Status::Kind kind, qint64 total, qint64 done)
{
    emit statusChanged(Status{kind, progressPercent(total, done)});
    emit progressChanged(progressPercent(total, done), done, total);
}

void ShowDownload::beginWait(Step step, qint64 limitMs)
{
    waitState_ = waitText(step);
    stepStartMs_ = clock_.nowMs();
    waitLimitMs_ = limitMs;
    inFlight_ = false;
    answerPending_ = false;
    awaitedCode_ = step == Step::EraseStart   ? EraseStartCode
                   : step == Step::EraseCheck ? EraseCheckCode
                                              : WriteBlockCode;
    setStep(step);
}

bool ShowDownload::waitExpired() const
{
    return clock_.nowMs() - stepStartMs_ > waitLimitMs_;
}

void ShowDownload::waitCompleted()
{
    switch (step_) {
    case Step::EraseStart: {
        protocol_.Fun_QueueCommand(commandHex(EraseCheckCode, QByteArray(1, '\0')));
        // Built here, once: edits made to the show from now on are not sent.
        ImageBuildResult built = buildImage_ ? buildImage_() : ImageBuildResult{};
        buildImage_ = {};
        if (!built.ok()) {
            fail(Step::BuildImage, Cause::ImageNotBuilt, built.problem);
            return;
        }
        image_ = std::move(built.image);
        beginWait(Step::EraseCheck, EraseCheckLimitMs);
        return;
    }
    case Step::EraseCheck:
        if (image_.isEmpty())
            succeed();
        else
            queueNextBlock();
        return;
    case Step::WriteBlocks:
        ++blocksDone_;
        Fun_picture进度条(Status::Writing, image_.size(), sent_);
        if (position_ < image_.size())
            queueNextBlock();
        else
            succeed();
        return;
    default:
        return;
    }
}

void ShowDownload::queueNextBlock()
{
    const QByteArray block = image_.mid(position_, BlockSize);
    position_ += block.size();
    // Counted as a whole block also when the last one is shorter, so the last percentage may
    // come out above 100 before it is capped.
    sent_ += BlockSize;
    // The wait starts before the block leaves: a reply parsed while it is being sent counts.
    beginWait(Step::WriteBlocks, BlockLimitMs);
    // Whoever heard of the step may have cancelled the download.
    if (step_ != Step::WriteBlocks)
        return;
    ++blocksSent_;
    // Refused only while an earlier block still waits to leave, which the pacing rules out;
    // a block that could not leave is never answered, and its wait runs out.
    protocol_.sendPaced(commandHex(WriteBlockCode, block));
    emit blockSent(blocksSent_);
}

void ShowDownload::succeed()
{
    timer_.stop();
    // Every block has been sent once and answered once.
    Q_ASSERT(blocksSent_ == blockCount() && blocksDone_ == blocksSent_);
    logDroppedReplies();
    step_ = Step::Succeeded;
    // Only queued: the link cycle sends it, nothing waits for an answer.
    protocol_.Fun_QueueCommand(commandHex(DownloadEndCode));
    setStatus(Status::Succeeded);
    Fun_picture进度条(Status::Succeeded, 100, 100);
    emit stepChanged(step_);
    emit succeeded();
}

void ShowDownload::failWait(Cause cause)
{
    // A wait that ran out on a link that is not open had nobody to answer it.
    if (cause == Cause::NoAnswer && !protocol_.linkOpen())
        cause = Cause::NotConnected;
    fail(step_, cause);
}

void ShowDownload::fail(Step step, Cause cause, const ShowProblem &imageProblem)
{
    timer_.stop();
    // A command still unanswered on a link that stays may yet be answered: the next start
    // waits for that reply until the command's limit. A wait that ran out has passed it, and
    // over a link that is gone no reply comes.
    if (inFlight_ && cause != Cause::NoAnswer && cause != Cause::LinkReset &&
        cause != Cause::ConnectionClosed)
        lateReplyDueMs_ = stepStartMs_ + waitLimitMs_;
    inFlight_ = false;
    answerPending_ = false;
    logDroppedReplies();
    // A block of this download still waiting to leave never does.
    protocol_.dropQueuedWithCode(WriteBlockCode);
    failure_ = Failure{step,  step == Step::WriteBlocks ? blocksDone_ + 1 : 0, blockCount(),
                       cause, cause == Cause::NoAnswer ? waitLimitMs_ : 0,     imageProblem};
    step_ = Step::Failed;
    emit stepChanged(step_);
    emit failed(failure_);
    Fun_picture进度条(Status::Failed, 1, 0);
}

void ShowDownload::logDroppedReplies() const
{
    if (droppedReplies_ > 1)
        qCInfo(downloadLog, "%d replies dropped in all: no command of the download was waiting for them",
               droppedReplies_);
}

} // namespace tz58
