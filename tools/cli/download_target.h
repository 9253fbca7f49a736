// DownloadTarget: one controller of "tz58-cli download" with its own link (frame protocol,
// transport, link manager) and its own download: connect and handshake, then the download
// sequence, then the wait until the finish command has left.
#pragma once

#include "download_args.h"
#include "link/link.h"
#include "link/show_download.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace tz58::cli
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

    // The clock, the show and the coder must outlive the target.
    DownloadTarget(DownloadEndpoint endpoint, const Clock &clock, const ShowData &show,
                   const DeviceImage &coder, QObject *parent = nullptr);
    ~DownloadTarget() override;

    // Starts the connect and its handshake.
    void start();
    // This target's part of the scheduler's link cycle.
    void linkCycle();

    const DownloadEndpoint &endpoint() const { return endpoint_; }
    Phase phase() const { return phase_; }
    bool finished() const { return phase_ == Phase::Succeeded || phase_ == Phase::Failed; }
    // The status line the download window would show ("下载 6%"), or the connect state.
    const QString &status() const { return status_; }
    // The step the target is in, in a few English words ("erase start", "block 3 of 18").
    QString stepText() const;
    // Where and why it failed ("erase start: 下载失败！").
    const QString &failureText() const { return failure_; }

signals:
    void statusChanged();
    void stepChanged();
    void done();

private:
    void setPhase(Phase phase);
    void setStatus(const QString &status);
    void fail(const QString &step, const QString &reason);
    void onDownloadFailed(const ShowDownload::Failure &failure);

    DownloadEndpoint endpoint_;
    const Clock &clock_;
    const ShowData &show_;
    const DeviceImage &coder_;
    // A device given by its path is reached as port 1 of a ports folder of its own.
    std::unique_ptr<QTemporaryDir> portsFolder_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<ShowDownload> download_;

    Phase phase_ = Phase::Idle;
    QString status_;
    QString failure_;
    qint64 phaseStartMs_ = 0;
    bool finishSent_ = false;
};

} // namespace tz58::cli
