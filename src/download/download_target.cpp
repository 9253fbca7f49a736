// One controller of a download to several at once.
#include "download/download_target.h"

#include "link/frame_codec.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>

namespace tz58
{

DownloadTarget::DownloadTarget(DownloadEndpoint endpoint, const Clock &clock,
                               const SerialPortDirectory &ports, QObject *parent)
    : QObject(parent), endpoint_(std::move(endpoint)), clock_(clock)
{
    SerialPortDirectory directory = ports;
    // A serial endpoint given by a path gets its own ports folder: a temporary directory holding a
    // link named COM1 that points at the device. The Link reaches it as port 1, which is the port
    // start() asks for.
    if (endpoint_.kind == DownloadEndpoint::Kind::Serial && !endpoint_.devicePath.isEmpty()) {
        portsFolder_ = std::make_unique<QTemporaryDir>();
        // An absolute target, so that a relative device path still names the same file from inside
        // the temporary folder.
        QFile::link(QFileInfo(endpoint_.devicePath).absoluteFilePath(),
                    QDir(portsFolder_->path()).filePath(QStringLiteral("COM1")));
        directory = SerialPortDirectory(portsFolder_->path());
    }
    link_ = std::make_unique<Link>(clock_, directory);
    // The link comes first because the download is built on the link's protocol.
    download_ = std::make_unique<ShowDownload>(link_->protocol(), clock_);

    connect(download_.get(), &ShowDownload::statusChanged, this, &DownloadTarget::statusChanged);
    connect(download_.get(), &ShowDownload::stepChanged, this, &DownloadTarget::stepChanged);
    connect(download_.get(), &ShowDownload::failed, this, &DownloadTarget::onDownloadFailed);
    // The last block is counted whole, so the bytes sent can run past the image's end.
    connect(download_.get(), &ShowDownload::progressChanged, this, [this](int, qint64 done, qint64) {
        bytesDone_ = std::min(done, bytesTotal_);
        emit progressChanged();
    });
    connect(download_.get(), &ShowDownload::succeeded, this, [this] {
        // Success of the download does not finish the target. It waits in Finishing until the end
        // frame is seen sent, and the flag is cleared so an earlier frame cannot count.
        finishSent_ = false;
        setPhase(Phase::Finishing);
    });
    connect(&link_->protocol(), &FrameProtocol::frameSent, this, [this](const QByteArray &frame) {
        // In Finishing, a frame whose byte at offset FrameHeaderSize + 2 is DownloadEndCode marks
        // the end frame as sent. Shorter frames are ignored.
        if (phase_ == Phase::Finishing && frame.size() > FrameHeaderSize + 2 &&
            static_cast<quint8>(frame.at(FrameHeaderSize + 2)) == DownloadEndCode)
            finishSent_ = true;
    });
    connect(&link_->wifiClient(), &WifiClient::socketClosedOnError, this, [this](const QString &error) {
        // A socket error ends the target only while it is connecting; in other phases this handler
        // ignores it.
        if (phase_ == Phase::Connecting)
            fail({DownloadTargetFailure::SocketError, error, 0, {}, {}});
    });
}

DownloadTarget::~DownloadTarget() = default;

void DownloadTarget::start(const QByteArray &image)
{
    // A target runs once: start() in any phase but Idle does nothing.
    if (phase_ != Phase::Idle)
        return;
    // The image is kept because the download starts later, in linkCycle, once the connect
    // procedure is over.
    image_ = image;
    bytesTotal_ = image_.size();
    setPhase(Phase::Connecting);
    LinkManager &manager = link_->manager();
    if (endpoint_.kind == DownloadEndpoint::Kind::Tcp) {
        manager.setWifiEndpoint(endpoint_.host, endpoint_.port);
        // Over TCP the connect is only begun here; linkCycle watches it finish or time out.
        manager.startWifiConnect();
        return;
    }
    // A path endpoint uses port 1, the COM1 link made in the constructor.
    const QString port = QString::number(endpoint_.devicePath.isEmpty() ? endpoint_.portNumber : 1);
    // A false return means the port or baud text was refused, and the target fails at once.
    if (!manager.startSerialConnect(port, QString::number(endpoint_.baud))) {
        fail({DownloadTargetFailure::BadSerialSettings, {}, 0, {}, {}});
        return;
    }
    if (!link_->serialPort().isOpen()) {
        LinkProblemReport report = link_->serialPort().openProblem();
        // When the port gives no report of its own, the directory decides. No device for the port
        // gives NoDevice; a device gives OpenFailed with its path.
        if (report.problem == LinkProblem::None) {
            const QString device = link_->serialPort().directory().devicePath(port.toInt());
            report = {device.isEmpty() ? LinkProblem::NoDevice : LinkProblem::OpenFailed, device, {}};
        }
        // A device given by its path is named by it, not by the port number it was given here.
        const int shownPort = endpoint_.devicePath.isEmpty() ? endpoint_.portNumber : 0;
        fail({DownloadTargetFailure::SerialOpenFailed, {}, shownPort, {}, report});
    }
}

DownloadStopPoint DownloadTarget::stopPoint() const
{
    using K = DownloadStopPoint;
    // Tells where a stopped target had got to: before the image, at a block, at another step or at
    // the finish.
    switch (phase_) {
    case Phase::Idle:
    case Phase::Connecting:
        return {K::NotStarted, ShowDownload::Step::Idle, 0, 0};
    case Phase::Downloading:
        switch (download_->step()) {
        case ShowDownload::Step::Idle:
        case ShowDownload::Step::ClearingLink:
        case ShowDownload::Step::Preparing:
            return {K::NotStarted, ShowDownload::Step::Idle, 0, 0};
        case ShowDownload::Step::WriteBlocks:
            // blocksDone() + 1 is the block being sent, counted from 1: with 3 of 10 blocks done
            // it reports block 4 of 10.
            return {K::AtBlock, ShowDownload::Step::WriteBlocks, download_->blocksDone() + 1,
                    download_->blockCount()};
        case ShowDownload::Step::Succeeded:
            // A download that has succeeded but whose end frame is not yet sent counts as stopped
            // at the finish, like Finishing.
            return {K::AtFinish, ShowDownload::Step::Idle, 0, 0};
        default:
            return {K::AtStep, download_->step(), 0, 0};
        }
    case Phase::Finishing:
        return {K::AtFinish, ShowDownload::Step::Idle, 0, 0};
    case Phase::Succeeded:
    case Phase::Failed:
        // A target that has ended has no stop point and gets the default value.
        break;
    }
    return {};
}

void DownloadTarget::linkCycle()
{
    // The link is cycled only between start() and the end; before and after there is nothing to
    // drive.
    if (phase_ == Phase::Idle || finished())
        return;
    link_->Fun_LinkCycle();
    // Time since the current phase began. setPhase restamps it, so each limit counts from the
    // start of its own phase.
    const qint64 elapsed = clock_.nowMs() - phaseStartMs_;
    switch (phase_) {
    case Phase::Connecting:
        // The download starts once the controller has answered and the connect procedure is over.
        if (link_->manager().isConnected() && !link_->manager().connectInProgress()) {
            const QByteArray image = image_;
            // The lambda holds its own copy, so the builder hands back the same bytes whenever it
            // is called.
            download_->start([image] { return ImageBuildResult{image, {}}; });
            setPhase(Phase::Downloading);
        } else if (elapsed > HandshakeLimitMs) {
            fail({DownloadTargetFailure::NoHandshake, {}, 0, {}, {}});
        }
        return;
    case Phase::Finishing: {
        const FrameTransport *transport = link_->protocol().transport();
        // Success needs the end frame sent and the transport ready for another frame, or no
        // transport at all.
        if (finishSent_ && (!transport || transport->readyForFrame())) {
            setPhase(Phase::Succeeded);
            emit done();
        } else if (elapsed > FinishLimitMs) {
            fail({DownloadTargetFailure::FinishNotSent, {}, 0, {}, {}});
        }
        return;
    }
    default:
        return;
    }
}

void DownloadTarget::cancel()
{
    if (phase_ == Phase::Idle || finished())
        return;
    // A running download is cancelled through it. Otherwise, while connecting or finishing, the
    // target fails at once as Cancelled.
    if (download_->isRunning()) {
        download_->cancel();
        return;
    }
    fail({DownloadTargetFailure::Cancelled, {}, 0, {}, {}});
}

int DownloadTarget::percent() const
{
    if (phase_ == Phase::Succeeded)
        return 100;
    // The percentage is truncated, not rounded: 999 of 1000 bytes shows 99, and only a succeeded
    // target shows 100.
    return bytesTotal_ > 0 ? int(bytesDone_ * 100 / bytesTotal_) : 0;
}

void DownloadTarget::setPhase(Phase phase)
{
    phase_ = phase;
    // Every phase change restamps the start time used by the limits in linkCycle and reports a
    // step change.
    phaseStartMs_ = clock_.nowMs();
    emit stepChanged();
}

void DownloadTarget::fail(DownloadTargetFailure failure)
{
    // Only the first end counts; a failure after success or an earlier failure is dropped.
    if (finished())
        return;
    failure_ = std::move(failure);
    setPhase(Phase::Failed);
    emit done();
}

void DownloadTarget::onDownloadFailed(const ShowDownload::Failure &failure)
{
    // The download's own failure is kept whole inside the target's failure.
    failure_ = {DownloadTargetFailure::DownloadFailed, {}, 0, failure, {}};
    setPhase(Phase::Failed);
    // The download's own status line ("下载失败！0%") follows this signal; the end is told after it.
    QTimer::singleShot(0, this, &DownloadTarget::done);
}

} // namespace tz58
