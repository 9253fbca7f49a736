// ShowDownload: writes the device image of a show into the controller's flash over one link, as
// an event-driven sequence: clear the link, prepare, start the erase ("90 00"), check the erase
// ("91 00", then the image is built), send the image in acknowledged blocks of 200 bytes ("92 …")
// and finish ("98 "). Every wait ends on a reply or on its time limit; nothing here blocks.
// Each link has one ShowDownload (the download window's, or one per controller in the CLI), so
// the refusal of a second start keeps two downloads from interleaving on one link. A connect
// that starts while a download runs fails the download: it never goes on over another link.
//
// The blocks are paced by the controller: each leaves ahead of the send queue as soon as the
// reply to the one before has been parsed, so only one block is ever unacknowledged. The
// other commands (erase, erase check, finish) go through the queue and the link cycle.
// Every failure names its step and its cause as values, which the windows and the command line
// put into words of their own; cancel() ends a running download at once.
//
// A reply carries nothing but its code, so which command it answers is told by timing alone:
// a reply counts only while the command of the running wait has left and is unanswered. A
// reply with nothing in flight (a stray one, the surplus of a doubled reply, a late one) is
// dropped and counted, and never completes a wait or releases a block; of the replies of one
// delivery at most one counts, and the next command leaves only after the whole delivery has
// been handled. A download that ended with a command unanswered leaves that command's reply
// outstanding: the next start waits until it has come or its time limit has passed, so that
// it cannot complete the new download's first wait.
#pragma once

#include "common/clock.h"
#include "link/reply_dispatcher.h"
#include "show/device_image.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace tz58
{

class FrameProtocol;

class ShowDownload : public QObject
{
    Q_OBJECT
public:
    enum class Step {
        Idle,
        ClearingLink, // the send queue and the receive buffer are being emptied
        Preparing,    // the pause before the first command
        EraseStart,   // "90 00" queued, waiting for its reply
        EraseCheck,   // "91 00" queued, waiting for its reply
        BuildImage,   // only ever named by a failure: the show did not fit into an image
        WriteBlocks,  // a "92" block queued, waiting for its reply
        Succeeded,
        Failed,
    };
    Q_ENUM(Step)

    // Why a download stopped.
    enum class Cause {
        None,
        NoAnswer,         // a wait ran past its limit (limitMs) with the link open
        ConnectionClosed, // the link was closed under the download
        NotConnected,     // a wait ran out with no open link to the controller
        ImageNotBuilt,    // the show did not fit into an image (too large, values out of range)
        Cancelled,        // cancel()
        LinkReset,        // a connect started while the download ran
    };
    Q_ENUM(Cause)

    // Where and why a download stopped.
    struct Failure {
        Step step = Step::Idle;
        int block = 0;      // 1-based number of the unanswered block (WriteBlocks only)
        int blockCount = 0; // blocks of the image, once it is built
        Cause cause = Cause::None;
        qint64 limitMs = 0;       // the limit of the wait that ran out (NoAnswer)
        ShowProblem imageProblem; // why the image was not built (ImageNotBuilt)
    };

    static constexpr qint64 PrepareMs = 1000;
    static constexpr qint64 EraseStartLimitMs = 4000;
    static constexpr qint64 EraseCheckLimitMs = 5000;
    static constexpr qint64 BlockLimitMs = 2000;
    static constexpr int BlockSize = 200;
    // How often the running download looks at its clock.
    static constexpr int TickIntervalMs = 5;

    // What the status line says, as a value: the window and the command line word it.
    struct Status {
        enum Kind {
            Preparing, // "正在准备..."
            Erasing,   // "正在擦除..."
            Writing,   // "下载 6%"
            Succeeded, // "下载成功！", then "下载成功！100%"
            Failed,    // "下载失败！0%"
        };
        Kind kind = Preparing;
        int percent = -1; // the percentage the line ends with; -1: none
        bool operator==(const Status &) const = default;
    };

    // The wait texts that DownloadWaitState takes; a reply appends "OK".
    static QString waitText(Step step);

    using ImageBuilder = std::function<ImageBuildResult()>;

    // Registers the reply handler first in the protocol's dispatch. The protocol and the clock
    // must outlive the download.
    ShowDownload(FrameProtocol &protocol, const Clock &clock, QObject *parent = nullptr);
    ~ShowDownload() override;

    // Starts a download. `buildImage` is called once, right after "91 00" has been queued, so
    // the image holds the show as it is at that moment. Refused (false, nothing changes) while
    // a download is running on this link, so that the controller never gets the blocks of two
    // downloads interleaved.
    bool start(ImageBuilder buildImage);
    // Starts a download of `show` built by `coder`; both must live until the image is built.
    bool start(const ShowData &show, const DeviceImage &coder)
    {
        return start([&show, &coder] { return coder.Fun_BuildImage(show); });
    }
    bool isRunning() const;
    // Ends a running download as failed with the cause Cancelled: nothing more of it is sent (its
    // commands still queued are dropped) and the controller waits for a new download, which
    // starts with the erase as always. Nothing happens when none runs.
    void cancel();

    // Moves the sequence on when time has passed: ends the clearing of the link, ends the
    // preparation, fails a wait whose limit is over. A timer runs it every TickIntervalMs while
    // a download runs; tests on a manual clock call it themselves.
    void tick();

    // The reply handler: a reply with code 90, 91 or 92 completes the running wait when the
    // wait's command has left and is unanswered, appending "OK" to DownloadWaitState; while no
    // command is in flight it is dropped (see droppedReplies()). Outside a running download it
    // only appends "OK" to a DownloadWaitState that is not empty. Other codes are ignored.
    void fun_Form下载上传_state(const QString &code, const QString &data);

    Step step() const { return step_; }
    const QString &DownloadWaitState() const { return waitState_; }
    const Failure &failure() const { return failure_; }
    // The image being sent (empty before it is built).
    const QByteArray &image() const { return image_; }
    int blockCount() const;
    // Blocks acknowledged so far.
    int blocksDone() const { return blocksDone_; }
    // Blocks handed to the link so far.
    int blocksSent() const { return blocksSent_; }
    // Replies of this download that answered nothing (no command in flight) and were dropped.
    int droppedReplies() const { return droppedReplies_; }
    // True while the reply to a command of an ended download may still come; a start waits.
    bool lateReplyOutstanding() const;

signals:
    void stepChanged(tz58::ShowDownload::Step step);
    // The status line changed.
    void statusChanged(const tz58::ShowDownload::Status &status);
    // The bar is to be cleared (its drawn position back to 0).
    void progressCleared();
    // The bar and the percentage: `done` of `total` image bytes, as the status line shows it.
    void progressChanged(int percent, qint64 done, qint64 total);
    // A block was handed to the link (1-based number of blockCount()).
    void blockSent(int block);
    // A reply with code `code` came while no command of the download was in flight and was
    // dropped.
    void replyDropped(const QString &code);
    // "98 " has been queued.
    void succeeded();
    // Emitted before the status line changes to Failed, so that a window can show its
    // message first.
    void failed(const tz58::ShowDownload::Failure &failure);

private:
    void setStep(Step step);
    void setStatus(Status::Kind kind);
    // The bar and the status line for `done` of `total`, as the download window draws them.
    void Fun_picture进度条(Status::Kind kind, qint64 total, qint64 done);
    void beginWait(Step step, qint64 limitMs);
    bool waitExpired() const;
    bool inWait() const;
    void onFrameSent(const QByteArray &frame);
    void onDeliveryHandled();
    void dropReply(const QString &code);
    void logDroppedReplies() const;
    // Starts the link clear once no reply of an earlier download is outstanding.
    void beginClear();
    void waitCompleted();
    void queueNextBlock();
    void succeed();
    void fail(Step step, Cause cause, const ShowProblem &imageProblem = {});
    void failWait(Cause cause);

    FrameProtocol &protocol_;
    const Clock &clock_;
    ReplyDispatcher::HandlerId handlerId_ = 0;
    QTimer timer_;

    Step step_ = Step::Idle;
    ImageBuilder buildImage_;
    QString waitState_;
    qint64 stepStartMs_ = 0;
    qint64 waitLimitMs_ = 0;
    QByteArray image_;
    qsizetype position_ = 0;
    qint64 sent_ = 0;
    int blocksDone_ = 0;
    int blocksSent_ = 0;
    Failure failure_;
    // The code of the command the running wait is for; whether it has left and is unanswered;
    // whether its reply came in a delivery that is still being handled.
    quint8 awaitedCode_ = 0;
    bool inFlight_ = false;
    bool answerPending_ = false;
    int droppedReplies_ = 0;
    // When the reply to the unanswered command of an ended download is no longer expected
    // (its wait's limit), or -1 when none is outstanding.
    qint64 lateReplyDueMs_ = -1;
    bool clearStarted_ = false;
};

} // namespace tz58
