// One controller of "tz58-cli download".
#include "download_target.h"

#include "link/frame_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace tz58::cli
{

namespace
{

// The ports folder of the desktop tool: beside the programs.
QString programPortsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ports"));
}

} // namespace

DownloadTarget::DownloadTarget(DownloadEndpoint endpoint, const Clock &clock, const ShowData &show,
                               const DeviceImage &coder, QObject *parent)
    : QObject(parent), endpoint_(std::move(endpoint)), clock_(clock), show_(show), coder_(coder)
{
    // A device path is reached through a temporary folder holding a link named COM1 to it;
    // portsFolder_ is declared before link_, so the folder outlives the link that uses it.
    QString ports = programPortsFolder();
    if (endpoint_.kind == DownloadEndpoint::Kind::Serial && !endpoint_.devicePath.isEmpty()) {
        portsFolder_ = std::make_unique<QTemporaryDir>();
        ports = portsFolder_->path();
        QFile::link(QFileInfo(endpoint_.devicePath).absoluteFilePath(),
                    QDir(ports).filePath(QStringLiteral("COM1")));
    }
    link_ = std::make_unique<Link>(clock_, SerialPortDirectory(ports));
    // The download drives the link's frame protocol; it is declared after link_, so it is
    // destroyed first.
    download_ = std::make_unique<ShowDownload>(link_->protocol(), clock_);

    connect(download_.get(), &ShowDownload::statusChanged, this, &DownloadTarget::setStatus);
    connect(download_.get(), &ShowDownload::stepChanged, this, &DownloadTarget::stepChanged);
    connect(download_.get(), &ShowDownload::failed, this, &DownloadTarget::onDownloadFailed);
    // A succeeded download is not yet the end: the target waits in Finishing for the finish frame
    // to leave, and finishSent_ is cleared so only a frame sent from now on counts.
    connect(download_.get(), &ShowDownload::succeeded, this, [this] {
        finishSent_ = false;
        setPhase(Phase::Finishing);
    });
    connect(&link_->protocol(), &FrameProtocol::frameSent, this, [this](const QByteArray &frame) {
        // The size check makes sure the byte at FrameHeaderSize + 2 exists before it is compared
        // with DownloadEndCode.
        if (phase_ == Phase::Finishing && frame.size() > FrameHeaderSize + 2 &&
            static_cast<quint8>(frame.at(FrameHeaderSize + 2)) == DownloadEndCode)
            finishSent_ = true;
    });
    connect(&link_->wifiClient(), &WifiClient::socketClosedOnError, this, [this](const QString &error) {
        // A socket error fails the target only while connecting; later errors are left to the
        // download's own failure path.
        if (phase_ == Phase::Connecting)
            fail(QStringLiteral("connect"), error);
    });
}

DownloadTarget::~DownloadTarget() = default;

void DownloadTarget::start()
{
    // Setting the phase also starts the handshake timer that linkCycle measures against
    // HandshakeLimitMs.
    setPhase(Phase::Connecting);
    setStatus(QStringLiteral("connecting"));
    LinkManager &manager = link_->manager();
    if (endpoint_.kind == DownloadEndpoint::Kind::Tcp) {
        manager.setWifiEndpoint(endpoint_.host, endpoint_.port);
        manager.startWifiConnect();
        return;
    }
    // A device path is always port 1 of its own folder; any other serial endpoint uses its port
    // number.
    const QString port = QString::number(endpoint_.devicePath.isEmpty() ? endpoint_.portNumber : 1);
    if (!manager.startSerialConnect(port, QString::number(endpoint_.baud))) {
        fail(QStringLiteral("connect"), manager.serialLog());
        return;
    }
    // A connect that started may still leave the port closed; the message names the device the
    // port maps to, or says none was found.
    if (!link_->serialPort().isOpen()) {
        const QString device = link_->serialPort().directory().devicePath(port.toInt());
        fail(QStringLiteral("connect"), device.isEmpty()
                                            ? QStringLiteral("no serial device for port %1").arg(port)
                                            : QStringLiteral("cannot open %1").arg(device));
    }
}

void DownloadTarget::linkCycle()
{
    // Called over and over by the scheduler; does nothing before start and after the target has
    // ended.
    if (phase_ == Phase::Idle || finished())
        return;
    // The link's cycle runs first, so the states read below are current.
    link_->Fun_LinkCycle();
    // Measured from the last phase change: the handshake limit counts from start, the finish limit
    // from entering Finishing.
    const qint64 elapsed = clock_.nowMs() - phaseStartMs_;
    switch (phase_) {
    case Phase::Connecting:
        // The download starts once the controller has answered and the connect procedure is over.
        if (link_->manager().isConnected() && !link_->manager().connectInProgress()) {
            download_->start(show_, coder_);
            setPhase(Phase::Downloading);
        } else if (elapsed > HandshakeLimitMs) {
            fail(QStringLiteral("handshake"), QStringLiteral("no answer within 2 s"));
        }
        return;
    case Phase::Finishing: {
        const FrameTransport *transport = link_->protocol().transport();
        // The finish counts as done once its frame was sent and the transport is ready for another
        // frame, or there is no transport.
        if (finishSent_ && (!transport || transport->readyForFrame())) {
            setPhase(Phase::Succeeded);
            emit done();
        } else if (elapsed > FinishLimitMs) {
            fail(QStringLiteral("finish"), QStringLiteral("the finish command could not be sent"));
        }
        return;
    }
    default:
        return;
    }
}

QString DownloadTarget::stepText() const
{
    switch (phase_) {
    case Phase::Idle:
        return QStringLiteral("waiting");
    case Phase::Connecting:
        return QStringLiteral("handshake");
    case Phase::Downloading:
        // While blocks are written the count is shown; a download already succeeded reads
        // "finish", since Finishing follows.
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

void DownloadTarget::setPhase(Phase phase)
{
    phase_ = phase;
    // Every phase change restarts the phase timer and tells observers the step changed.
    phaseStartMs_ = clock_.nowMs();
    emit stepChanged();
}

void DownloadTarget::setStatus(const QString &status)
{
    // Only real changes are emitted, so repeated identical statuses cause no redraw.
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void DownloadTarget::fail(const QString &step, const QString &reason)
{
    // A failure after the end is ignored, so a late error never overwrites a success or an earlier
    // failure.
    if (finished())
        return;
    failure_ = step + QStringLiteral(": ") + reason;
    setPhase(Phase::Failed);
    setStatus(QStringLiteral("failed at ") + step);
    emit done();
}

void DownloadTarget::onDownloadFailed(const ShowDownload::Failure &failure)
{
    // Unlike fail, no status is set here; the status comes from the download itself.
    failure_ = ShowDownload::englishDescription(failure);
    setPhase(Phase::Failed);
    // The download's own status line ("下载失败！0%") follows this signal; the end is told after it.
    QTimer::singleShot(0, this, &DownloadTarget::done);
}

} // namespace tz58::cli
