// DownloadTarget: one controller that gets a download over a link of its own (frame protocol,
// transport, link manager): connect and handshake, then the download sequence, then the wait
// until the finish command has left. The command line's download and the venue window run
// several side by side, each one driven by its owner's link cycle.
#pragma once

#include "download/download_endpoint.h"
#include "download/show_download.h"
#include "link/link.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace tz58
{

// Where and why a target failed.
struct DownloadTargetFailure {
    enum Kind {
        None,
        BadSerialSettings, // the port or the baud rate is not a positive number
        SocketError,       // the connect failed: `detail` is the socket's error text
        SerialOpenFailed,  // the serial port could not be opened: see `serial`; `port` names it
                           // (0 for a device given by its path)
        NoHandshake,       // no answer to the handshake within HandshakeLimitMs
        FinishNotSent,     // the finish command did not leave within FinishLimitMs
        Cancelled,         // cancelled before its download started
        DownloadFailed,    // the download stopped: see `download`
    };
    Kind kind = None;
    QString detail;
    int port = 0;
    ShowDownload::Failure download;
    LinkProblemReport serial;
};

// Where a target stood when a run was stopped from outside.
struct DownloadStopPoint {
    enum Kind {
        Finished,   // it had finished: nothing was stopped
        NotStarted, // the controller's flash was untouched
        AtStep,     // at the download's `step`
        AtBlock,    // at `block` (1-based) of `blockCount`
        AtFinish,   // the image was written; the finish command had not left
    };
    Kind kind = Finished;
    ShowDownload::Step step = ShowDownload::Step::Idle;
    int block = 0;
    int blockCount = 0;
};

class DownloadTarget : public QObject
{
    Q_OBJECT
public:
    // A controller that has not answered the handshake this long after the connect started fails.
    static constexpr qint64 HandshakeLimitMs = 2000;
    // How long the finish command may take to leave once it is queued.
    static constexpr qint64 FinishLimitMs = 2000;

    enum class Phase { Idle, Connecting, Downloading, Finishing, Succeeded, Failed };

    // `ports` says which device a port number stands for; a device given by its path is reached
    // as port 1 of a ports folder of its own. The clock must outlive the target.
    DownloadTarget(DownloadEndpoint endpoint, const Clock &clock, const SerialPortDirectory &ports,
                   QObject *parent = nullptr);
    ~DownloadTarget() override;

    // Connects, then downloads `image` (a built device image). Once only.
    void start(const QByteArray &image);
    // This target's part of the link cycle.
    void linkCycle();
    // Ends a target that has not finished as failed ("cancelled"); a running download stops
    // sending at once.
    void cancel();

    const DownloadEndpoint &endpoint() const { return endpoint_; }
    Phase phase() const { return phase_; }
    bool finished() const { return phase_ == Phase::Succeeded || phase_ == Phase::Failed; }
    bool succeeded() const { return phase_ == Phase::Succeeded; }
    // The step of the download while the phase is Downloading.
    ShowDownload::Step downloadStep() const { return download_->step(); }
    // Blocks of the image acknowledged so far, and all of them (0 before the image is known).
    int blocksDone() const { return download_->blocksDone(); }
    int blockCount() const { return download_->blockCount(); }
    // The image bytes acknowledged so far and the image's length (0 before the download).
    qint64 bytesDone() const { return bytesDone_; }
    qint64 bytesTotal() const { return bytesTotal_; }
    // 0..100 over the whole image.
    int percent() const;
    // Where and why it failed (kind None unless the phase is Failed).
    const DownloadTargetFailure &failure() const { return failure_; }
    // Where a target that has not finished stands, for a run that is stopped from outside: not
    // started while the controller's flash is untouched (connecting, clearing the link,
    // preparing), else at a step, at a block or at the finish. Finished once it has finished.
    DownloadStopPoint stopPoint() const;

signals:
    // The download's status line changed (its percentage, or its step).
    void statusChanged();
    void stepChanged();
    // Image bytes were acknowledged.
    void progressChanged();
    void done();

private:
    void setPhase(Phase phase);
    void fail(DownloadTargetFailure failure);
    void onDownloadFailed(const ShowDownload::Failure &failure);

    DownloadEndpoint endpoint_;
    const Clock &clock_;
    std::unique_ptr<QTemporaryDir> portsFolder_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<ShowDownload> download_;
    QByteArray image_;

    Phase phase_ = Phase::Idle;
    DownloadTargetFailure failure_;
    qint64 phaseStartMs_ = 0;
    qint64 bytesDone_ = 0;
    qint64 bytesTotal_ = 0;
    bool finishSent_ = false;
};

} // namespace tz58
