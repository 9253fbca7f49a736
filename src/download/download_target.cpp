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
    if (endpoint_.kind == DownloadEndpoint::Kind::Serial && !endpoint_.devicePath.isEmpty()) {
        portsFolder_ = std::make_unique<QTemporaryDir>();
        QFile::link(QFileInfo(endpoint_.devicePath).absoluteFilePath(),
                    QDir(portsFolder_->path()).filePath(QStringLiteral("COM1")));
        directory = SerialPortDirectory(portsFolder_->path());
    }
    link_ = std::make_unique<Link>(clock_, directory);
    download_ = std::make_unique<ShowDownload>(link_->protocol(), clock_);

    connect(download_.get(), &ShowDownload::statusChanged, this, &DownloadTarget::setStatus);
    connect(download_.get(), &ShowDownload::stepChanged, this, &DownloadTarget::stepChanged);
    connect(download_.get(), &ShowDownload::failed, this, &DownloadTarget::onDownloadFailed);
    // The last block is counted whole, so the bytes sent can run past the image's end.
    connect(download_.get(), &ShowDownload::progressChanged, this, [this](int, qint64 done, qint64) {
        bytesDone_ = std::min(done, bytesTotal_);
        emit progressChanged();
    });
    connect(download_.get(), &ShowDownload::succeeded, this, [this] {
        finishSent_ = false;
        setPhase(Phase::Finishing);
    });
    connect(&link_->protocol(), &FrameProtocol::frameSent, this, [this](const QByteArray &frame) {
        if (phase_ == Phase::Finishing && frame.size() > FrameHeaderSize + 2 &&
            static_cast<quint8>(frame.at(FrameHeaderSize + 2)) == DownloadEndCode)
            finishSent_ = true;
    });
    connect(&link_->wifiClient(), &WifiClient::socketClosedOnError, this, [this](const QString &error) {
        if (phase_ == Phase::Connecting)
            fail(QStringLiteral("connect"), error, QStringLiteral("连接失败：") + error);
    });
}

DownloadTarget::~DownloadTarget() = default;

void DownloadTarget::start(const QByteArray &image)
{
    if (phase_ != Phase::Idle)
        return;
    image_ = image;
    bytesTotal_ = image_.size();
    setPhase(Phase::Connecting);
    setStatus(QStringLiteral("connecting"));
    LinkManager &manager = link_->manager();
    if (endpoint_.kind == DownloadEndpoint::Kind::Tcp) {
        manager.setWifiEndpoint(endpoint_.host, endpoint_.port);
        manager.startWifiConnect();
        return;
    }
    const QString port = QString::number(endpoint_.devicePath.isEmpty() ? endpoint_.portNumber : 1);
    if (!manager.startSerialConnect(port, QString::number(endpoint_.baud))) {
        fail(QStringLiteral("connect"), manager.serialLog(), QStringLiteral("连接失败"));
        return;
    }
    if (!link_->serialPort().isOpen()) {
        LinkProblemReport report = link_->serialPort().openProblem();
        if (report.problem == LinkProblem::None) {
            const QString device = link_->serialPort().directory().devicePath(port.toInt());
            report = {device.isEmpty() ? LinkProblem::NoDevice : LinkProblem::OpenFailed, device, {}};
        }
        // A device given by its path is named by it, not by the port number it was given here.
        const int shownPort = endpoint_.devicePath.isEmpty() ? endpoint_.portNumber : 0;
        fail(QStringLiteral("connect"), serialOpenProblemText(report, shownPort),
             QStringLiteral("连接失败：") + userSerialOpenProblemText(report, shownPort));
    }
}

QString DownloadTarget::serialOpenProblemText(const LinkProblemReport &report, int port)
{
    switch (report.problem) {
    case LinkProblem::NoDevice:
        return QStringLiteral("serial port %1 stands for no device").arg(port);
    case LinkProblem::DeviceMissing:
        return QStringLiteral("no such device %1").arg(report.device);
    case LinkProblem::PermissionDenied:
        return QStringLiteral("no permission to open %1: add your user to the dialout group "
                              "(sudo usermod -aG dialout $USER) and log in again")
            .arg(report.device);
    default:
        break;
    }
    if (report.errorText.isEmpty())
        return QStringLiteral("cannot open %1").arg(report.device);
    return QStringLiteral("cannot open %1: %2").arg(report.device, report.errorText);
}

QString DownloadTarget::userSerialOpenProblemText(const LinkProblemReport &report, int port)
{
    switch (report.problem) {
    case LinkProblem::NoDevice:
        return QStringLiteral("串口 %1 没有设备").arg(port);
    case LinkProblem::DeviceMissing:
        return QStringLiteral("设备 %1 不存在").arg(report.device);
    case LinkProblem::PermissionDenied:
        return QStringLiteral("没有权限打开 %1，请把当前用户加入 dialout 组").arg(report.device);
    default:
        break;
    }
    return QStringLiteral("无法打开 %1").arg(report.device);
}

QString DownloadTarget::stopPoint() const
{
    switch (phase_) {
    case Phase::Idle:
    case Phase::Connecting:
        return QStringLiteral("not started");
    case Phase::Downloading:
        switch (download_->step()) {
        case ShowDownload::Step::Idle:
        case ShowDownload::Step::ClearingLink:
        case ShowDownload::Step::Preparing:
            return QStringLiteral("not started");
        case ShowDownload::Step::WriteBlocks:
            return QStringLiteral("stopped at block %1 of %2")
                .arg(download_->blocksDone() + 1)
                .arg(download_->blockCount());
        case ShowDownload::Step::Succeeded:
            return QStringLiteral("stopped at finish");
        default:
            return QStringLiteral("stopped at ") + ShowDownload::stepName(download_->step());
        }
    case Phase::Finishing:
        return QStringLiteral("stopped at finish");
    case Phase::Succeeded:
    case Phase::Failed:
        break;
    }
    return {};
}

void DownloadTarget::linkCycle()
{
    if (phase_ == Phase::Idle || finished())
        return;
    link_->Fun_LinkCycle();
    const qint64 elapsed = clock_.nowMs() - phaseStartMs_;
    switch (phase_) {
    case Phase::Connecting:
        // The download starts once the controller has answered and the connect procedure is over.
        if (link_->manager().isConnected() && !link_->manager().connectInProgress()) {
            const QByteArray image = image_;
            download_->start([image] { return ImageBuildResult{image, {}}; });
            setPhase(Phase::Downloading);
        } else if (elapsed > HandshakeLimitMs) {
            fail(QStringLiteral("handshake"), QStringLiteral("no answer within 2 s"),
                 QStringLiteral("连接：控制器 2 秒内没有应答"));
        }
        return;
    case Phase::Finishing: {
        const FrameTransport *transport = link_->protocol().transport();
        if (finishSent_ && (!transport || transport->readyForFrame())) {
            setPhase(Phase::Succeeded);
            emit done();
        } else if (elapsed > FinishLimitMs) {
            fail(QStringLiteral("finish"), QStringLiteral("the finish command could not be sent"),
                 QStringLiteral("结束：结束命令没能发出"));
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
    if (download_->isRunning()) {
        download_->cancel();
        return;
    }
    fail(QStringLiteral("cancelled"), QStringLiteral("cancelled"), ShowDownload::cancelledText());
}

int DownloadTarget::percent() const
{
    if (phase_ == Phase::Succeeded)
        return 100;
    return bytesTotal_ > 0 ? int(bytesDone_ * 100 / bytesTotal_) : 0;
}

QString DownloadTarget::stepText() const
{
    switch (phase_) {
    case Phase::Idle:
        return QStringLiteral("waiting");
    case Phase::Connecting:
        return QStringLiteral("handshake");
    case Phase::Downloading:
        if (download_->step() == ShowDownload::Step::WriteBlocks)
            return QStringLiteral("writing %1 blocks").arg(download_->blockCount());
        if (download_->step() == ShowDownload::Step::Succeeded)
            return QStringLiteral("finish");
        return ShowDownload::stepName(download_->step());
    case Phase::Finishing:
        return QStringLiteral("finish");
    case Phase::Succeeded:
        return QStringLiteral("done");
    case Phase::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString DownloadTarget::userStepText() const
{
    switch (phase_) {
    case Phase::Idle:
        return QStringLiteral("等待");
    case Phase::Connecting:
        return QStringLiteral("连接");
    case Phase::Downloading:
        switch (download_->step()) {
        case ShowDownload::Step::ClearingLink:
        case ShowDownload::Step::Preparing:
            return QStringLiteral("准备");
        case ShowDownload::Step::EraseStart:
        case ShowDownload::Step::EraseCheck:
            return QStringLiteral("擦除");
        case ShowDownload::Step::WriteBlocks:
            return QStringLiteral("第 %1/%2 块")
                .arg(download_->blocksDone() + 1)
                .arg(download_->blockCount());
        default:
            return QStringLiteral("结束");
        }
    case Phase::Finishing:
        return QStringLiteral("结束");
    case Phase::Succeeded:
        return QStringLiteral("完成");
    case Phase::Failed:
        return QStringLiteral("失败");
    }
    return {};
}

void DownloadTarget::setPhase(Phase phase)
{
    phase_ = phase;
    phaseStartMs_ = clock_.nowMs();
    emit stepChanged();
}

void DownloadTarget::setStatus(const QString &status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void DownloadTarget::fail(const QString &step, const QString &reason, const QString &userText)
{
    if (finished())
        return;
    failure_ = step + QStringLiteral(": ") + reason;
    userFailure_ = userText;
    setPhase(Phase::Failed);
    setStatus(QStringLiteral("failed at ") + step);
    emit done();
}

void DownloadTarget::onDownloadFailed(const ShowDownload::Failure &failure)
{
    failure_ = ShowDownload::englishDescription(failure);
    userFailure_ =
        failure.cause == ShowDownload::Cause::Cancelled
            ? ShowDownload::cancelledText()
            : ShowDownload::stepText(failure) + QStringLiteral("：") + ShowDownload::causeText(failure);
    setPhase(Phase::Failed);
    // The download's own status line ("下载失败！0%") follows this signal; the end is told after it.
    QTimer::singleShot(0, this, &DownloadTarget::done);
}

} // namespace tz58
