// The download sequence of one link as a state machine on the injected clock.
#include "download/show_download.h"

#include "common/command_codes.h"
#include "download/download_progress.h"
#include "link/frame_protocol.h"

namespace tz58
{

namespace
{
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
    connect(&protocol_, &FrameProtocol::linkReset, this, [this] {
        if (isRunning())
            fail(step_, Cause::LinkReset);
    });
    // No reply can come over a link that is gone: the download ends at once.
    connect(&protocol_, &FrameProtocol::linkLost, this, [this] {
        if (isRunning())
            fail(step_, Cause::ConnectionClosed);
    });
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
    failure_ = {};
    protocol_.Fun_ClearLink();
    timer_.start();
    setStep(Step::ClearingLink);
    return true;
}

void ShowDownload::tick()
{
    const qint64 now = clock_.nowMs();
    switch (step_) {
    case Step::ClearingLink:
        // The link cycle may not run (no link kind yet), so the clear is finished from here too.
        protocol_.poll();
        if (protocol_.clearing())
            return;
        stepStartMs_ = now;
        setStep(Step::Preparing);
        setStatus(QStringLiteral("正在准备..."));
        return;
    case Step::Preparing:
        if (now - stepStartMs_ <= PrepareMs)
            return;
        protocol_.Fun_QueueCommand(commandHex(EraseStartCode, QByteArray(1, '\0')));
        setStatus(QStringLiteral("正在擦除..."));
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
    if (waitState_.isEmpty() || !isAcknowledgement(code))
        return;
    waitState_ += QStringLiteral("OK");
    // Outside a wait the appended "OK" only marks the stale state text and changes nothing.
    if (step_ != Step::EraseStart && step_ != Step::EraseCheck && step_ != Step::WriteBlocks)
        return;
    if (waitState_ != waitText(step_) + QStringLiteral("OK"))
        return;
    // The time is looked at before the reply, so a reply that comes after the limit is too late.
    if (waitExpired()) {
        failWait(Cause::NoAnswer);
        return;
    }
    waitCompleted();
}

void ShowDownload::setStep(Step step)
{
    if (step_ == step)
        return;
    step_ = step;
    emit stepChanged(step);
}

void ShowDownload::setStatus(const QString &text)
{
    emit statusChanged(text);
}

void ShowDownload::Fun_picture进度条(const QString &text, qint64 total, qint64 done)
{
    emit statusChanged(progressText(text, total, done));
    emit progressChanged(progressPercent(total, done), done, total);
}

void ShowDownload::beginWait(Step step, qint64 limitMs)
{
    waitState_ = waitText(step);
    stepStartMs_ = clock_.nowMs();
    waitLimitMs_ = limitMs;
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
        Fun_picture进度条(QStringLiteral("下载 "), image_.size(), sent_);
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
    protocol_.sendPaced(commandHex(WriteBlockCode, block));
    emit blockSent(blocksDone_ + 1);
}

void ShowDownload::succeed()
{
    timer_.stop();
    step_ = Step::Succeeded;
    // Only queued: the link cycle sends it, nothing waits for an answer.
    protocol_.Fun_QueueCommand(commandHex(DownloadEndCode));
    setStatus(QStringLiteral("下载成功！"));
    Fun_picture进度条(QStringLiteral("下载成功！"), 100, 100);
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
    // A block of this download still waiting to leave never does.
    protocol_.dropQueuedWithCode(WriteBlockCode);
    failure_ = Failure{step,  step == Step::WriteBlocks ? blocksDone_ + 1 : 0, blockCount(),
                       cause, cause == Cause::NoAnswer ? waitLimitMs_ : 0,     imageProblem};
    step_ = Step::Failed;
    emit stepChanged(step_);
    emit failed(failure_);
    Fun_picture进度条(failureText(), 1, 0);
}

} // namespace tz58
