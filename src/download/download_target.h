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
    // The status line the download window would show ("下载 6%"), or the connect state.
    const QString &status() const { return status_; }
    // The step the target is in, in a few English words ("erase start", "block 3 of 18").
    QString stepText() const;
    // The same for the user of the desktop tool ("连接", "擦除", "第 3/18 块").
    QString userStepText() const;
    // The image bytes acknowledged so far and the image's length (0 before the download).
    qint64 bytesDone() const { return bytesDone_; }
    qint64 bytesTotal() const { return bytesTotal_; }
    // 0..100 over the whole image.
    int percent() const;
    // Where and why it failed, in English ("block 2 of 18: no answer within 2 s") and for the
    // user of the desktop tool ("第 2 块（共 18 块）：控制器 2 秒内没有应答").
    const QString &failureText() const { return failure_; }
    const QString &userFailureText() const { return userFailure_; }
    // Where a target that has not finished stands, in English, for a run that is stopped from
    // outside: "not started" while the controller's flash is untouched (connecting, clearing the
    // link, preparing), else "stopped at erase start", "stopped at block 3 of 18" or "stopped at
    // finish". Empty once the target has finished.
    QString stopPoint() const;

    // Why a serial port could not be opened, in English and for the user of the desktop tool:
    // no device for the port number, no such device, no permission (with the dialout hint), or
    // the system's own words.
    static QString serialOpenProblemText(const LinkProblemReport &report, int port);
    static QString userSerialOpenProblemText(const LinkProblemReport &report, int port);

signals:
    void statusChanged();
    void stepChanged();
    // Image bytes were acknowledged.
    void progressChanged();
    void done();

private:
    void setPhase(Phase phase);
    void setStatus(const QString &status);
    void fail(const QString &step, const QString &reason, const QString &userText);
    void onDownloadFailed(const ShowDownload::Failure &failure);

    DownloadEndpoint endpoint_;
    const Clock &clock_;
    std::unique_ptr<QTemporaryDir> portsFolder_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<ShowDownload> download_;
    QByteArray image_;

    Phase phase_ = Phase::Idle;
    QString status_;
    QString failure_;
    QString userFailure_;
    qint64 phaseStartMs_ = 0;
    qint64 bytesDone_ = 0;
    qint64 bytesTotal_ = 0;
    bool finishSent_ = false;
};

} // namespace tz58
