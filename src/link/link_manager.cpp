// The link manager's procedures and link cycle.
#include "link/link_manager.h"

#include "common/command_codes.h"
#include "common/product.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"
#include "link/link_transports.h"

#include <utility>

namespace tz58
{

namespace
{

const QString ConnectedSerial = QStringLiteral("[已连接-串口]");
const QString ConnectedWifi = QStringLiteral("[已连接-Wifi]");
const QString ConnectedText = QStringLiteral("连接成功！");
const QString BadSerialSettings = QStringLiteral("串口号或波特率不正确！");
const QString ResultOk = QStringLiteral("OK");

std::optional<int> positiveNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString linkKindText(LinkKind kind)
{
    switch (kind) {
    case LinkKind::Serial:
        return QStringLiteral("串口");
    case LinkKind::Wifi:
        return QStringLiteral("Wifi");
    case LinkKind::None:
        break;
    }
    return {};
}

LinkManager::LinkManager(const Clock &clock, FrameProtocol &protocol, SerialTransport &serial,
                         WifiTransport &wifi, QObject *parent)
    : QObject(parent), clock_(clock), protocol_(protocol), serial_(serial), wifi_(wifi),
      caption_(NotConnectedText() + ModelText())
{
    serialHandler_ = protocol_.addReplyHandler(
        ReplyOrder::SerialHandshake,
        [this](const QString &code, const QString &data) { Fun_串口连接返回(code, data); });
    wifiHandler_ = protocol_.addReplyHandler(
        ReplyOrder::WifiHandshake,
        [this](const QString &code, const QString &data) { Fun_Wifi连接返回(code, data); });
    connect(&protocol_, &FrameProtocol::linkCleared, this, &LinkManager::onLinkCleared);
}

LinkManager::~LinkManager()
{
    protocol_.removeReplyHandler(serialHandler_);
    protocol_.removeReplyHandler(wifiHandler_);
}

bool LinkManager::startSerialConnect(const QString &portText, const QString &baudText)
{
    const auto port = positiveNumber(portText);
    if (!port || !positiveNumber(baudText)) {
        serialLog_ = BadSerialSettings;
        emit serialLogChanged(serialLog_);
        return false;
    }
    // A new attempt replaces one still running and what is left of a restart, whose late
    // port close would otherwise cut the new link.
    step_ = Step::Idle;
    restart_ = RestartPhase::None;

    setKind(LinkKind::Serial);
    protocol_.resetLink();
    serialResult_.clear();
    serialPortText_ = portText;
    serialPort_ = *port;
    serialBaudText_ = baudText.trimmed();
    diagnosisKind_ = LinkKind::Serial;
    attemptStartMs_ = clock_.nowMs();
    serialLog_ = QStringLiteral("正在连接串口 ") + portText + QStringLiteral("\r\n");
    emit serialLogChanged(serialLog_);
    setCaption(NotConnectedText());
    serial_.Fun_OpenPort(serialPort_, baudText, QStringLiteral("8"), QStringLiteral("0"),
                         QStringLiteral("0"));
    enter(Step::SerialBeforeHandshake);
    return true;
}

void LinkManager::setWifiEndpoint(const QString &host, const QString &port)
{
    wifiHost_ = host;
    wifiPort_ = port;
}

void LinkManager::startWifiConnect()
{
    step_ = Step::Idle;
    restart_ = RestartPhase::None;

    setKind(LinkKind::Wifi);
    protocol_.resetLink();
    wifiResult_.clear();
    diagnosisKind_ = LinkKind::Wifi;
    attemptStartMs_ = clock_.nowMs();
    wifiConnectStarted_ = false;
    wifiLog_ = QStringLiteral("正在连接设备 \r\n");
    emit wifiLogChanged(wifiLog_);
    setCaption(NotConnectedText());
    wifi_.closeSocket();
    enter(Step::WifiBeforeConnect);
}

bool LinkManager::isHandshakeReply(const QString &code) const
{
    return code.left(2).compare(codeHex(HandshakeCode), Qt::CaseInsensitive) == 0;
}

void LinkManager::Fun_串口连接返回(const QString &code, const QString &)
{
    if (!isHandshakeReply(code) || kind_ != LinkKind::Serial)
        return;
    serialLog_ += ConnectedText;
    emit serialLogChanged(serialLog_);
    serialResult_ = ResultOk;
    setCaption(ConnectedSerial);
    emit menusUnlocked();
}

void LinkManager::Fun_Wifi连接返回(const QString &code, const QString &)
{
    if (!isHandshakeReply(code) || kind_ != LinkKind::Wifi)
        return;
    wifiLog_ += ConnectedText;
    emit wifiLogChanged(wifiLog_);
    wifiResult_ = ResultOk;
    setCaption(ConnectedWifi);
    emit menusUnlocked();
}

void LinkManager::fun_重新连接()
{
    switch (kind_) {
    case LinkKind::Serial:
        restart_ = RestartPhase::None;
        if (const auto port = positiveNumber(serialPortText_))
            serial_.Fun_OpenPort(*port, QString::number(SerialFallbackBaud), QStringLiteral("8"),
                                 QStringLiteral("0"), QStringLiteral("0"));
        break;
    case LinkKind::Wifi:
        restart_ = RestartPhase::None;
        wifi_.connectToController(wifiHost_, wifiPort_);
        break;
    case LinkKind::None:
        break;
    }
}

void LinkManager::Fun_RestartDevice(qint64 closePortAfterMs)
{
    restart_ = RestartPhase::ClearingLink;
    restartCloseAfterMs_ = closePortAfterMs;
    protocol_.Fun_ClearLink();
}

void LinkManager::onLinkCleared()
{
    if (restart_ != RestartPhase::ClearingLink)
        return;
    const QString restart = commandHex(RestartCode);
    protocol_.Fun_QueueCommand(restart);
    protocol_.Fun_QueueCommand(restart);
    setCaption(NotConnectedText());
    restart_ = RestartPhase::ClosingPort;
    restartStartMs_ = clock_.nowMs();
}

void LinkManager::Fun_LinkCycle()
{
    protocol_.poll();
    advanceProcedure();
    advanceRestart();
    advanceDiagnosis();
    switch (kind_) {
    case LinkKind::Serial: {
        if (!holdsSending())
            protocol_.Fun_SendNext();
        const QByteArray received = serial_.readReceived(SerialPollBytes);
        if (!received.isEmpty())
            protocol_.receiveBytes(received);
        break;
    }
    case LinkKind::Wifi:
        // Received bytes come in through the socket's data event.
        if (!holdsSending())
            protocol_.Fun_SendNext();
        break;
    case LinkKind::None:
        break;
    }
}

void LinkManager::setKind(LinkKind kind)
{
    // Frames go to the transport of the current kind; the other one stays as it is.
    if (kind == LinkKind::Serial)
        protocol_.setTransport(&serial_);
    else if (kind == LinkKind::Wifi)
        protocol_.setTransport(&wifi_);
    kind_ = kind;
}

void LinkManager::setCaption(const QString &prefix)
{
    connected_ = prefix != NotConnectedText();
    caption_ = prefix + ModelText();
    emit captionChanged(caption_);
}

void LinkManager::enter(Step step)
{
    step_ = step;
    stepStartMs_ = clock_.nowMs();
}

void LinkManager::finishProcedure()
{
    step_ = Step::Idle;
    emit connectFinished();
}

bool LinkManager::holdsSending() const
{
    switch (step_) {
    case Step::SerialBeforeHandshake:
    case Step::SerialBeforeFallbackHandshake:
    case Step::WifiBeforeConnect:
    case Step::WifiBeforeHandshake:
        return true;
    default:
        return false;
    }
}

void LinkManager::queueHandshake()
{
    // Whatever was queued while the link was being opened is dropped, so that the handshake is
    // the first frame the controller gets over it.
    protocol_.dropQueued();
    protocol_.Fun_QueueCommand(handshakeCommand());
}

// Each wait ends on the first cycle after more than its time has passed, and the next wait
// counts from there, as a pumping delay would.
void LinkManager::advanceProcedure()
{
    const qint64 waited = clock_.nowMs() - stepStartMs_;
    switch (step_) {
    case Step::Idle:
        break;
    case Step::SerialBeforeHandshake:
        if (waited > SerialOpenSettleMs) {
            queueHandshake();
            enter(Step::SerialAwaitReply);
        }
        break;
    case Step::SerialAwaitReply:
        if (waited > SerialReplyWaitMs) {
            if (serialResult_ == ResultOk) {
                finishProcedure();
            } else {
                serial_.Fun_OpenPort(serialPort_, QString::number(SerialFallbackBaud), QStringLiteral("8"),
                                     QStringLiteral("0"), QStringLiteral("0"));
                enter(Step::SerialBeforeFallbackHandshake);
            }
        }
        break;
    case Step::SerialBeforeFallbackHandshake:
        if (waited > SerialFallbackSettleMs) {
            // The procedure does not wait for this one: a later reply still completes the link.
            queueHandshake();
            finishProcedure();
        }
        break;
    case Step::WifiBeforeConnect:
        if (waited > WifiCloseSettleMs) {
            wifiConnectStarted_ = wifi_.connectToController(wifiHost_, wifiPort_);
            enter(Step::WifiBeforeHandshake);
        }
        break;
    case Step::WifiBeforeHandshake:
        if (waited > WifiConnectSettleMs) {
            queueHandshake();
            enter(Step::WifiAwaitReply);
        }
        break;
    case Step::WifiAwaitReply:
        if (waited > WifiReplyWaitMs)
            finishProcedure();
        break;
    }
}

void LinkManager::advanceDiagnosis()
{
    if (diagnosisKind_ == LinkKind::None || clock_.nowMs() - attemptStartMs_ < ConnectDiagnosisMs)
        return;
    const LinkKind kind = std::exchange(diagnosisKind_, LinkKind::None);
    // Only the attempt still in use is told about; the caption stays as it is.
    if (kind != kind_)
        return;
    if (kind == LinkKind::Serial && serialResult_ != ResultOk) {
        serialLog_ += serialDiagnosis() + QStringLiteral("\r\n");
        emit serialLogChanged(serialLog_);
    } else if (kind == LinkKind::Wifi && wifiResult_ != ResultOk) {
        wifiLog_ += wifiDiagnosis() + QStringLiteral("\r\n");
        emit wifiLogChanged(wifiLog_);
    }
}

QString LinkManager::serialDiagnosis() const
{
    const LinkProblemReport report = serial_.openProblem();
    switch (report.problem) {
    case LinkProblem::NoDevice:
        return QStringLiteral("串口%1没有对应的设备。").arg(serialPort_);
    case LinkProblem::DeviceMissing:
        return QStringLiteral("设备 %1 不存在，请检查连线。").arg(report.device);
    case LinkProblem::PermissionDenied:
        return QStringLiteral("没有权限打开 %1：请把当前用户加入 dialout 组"
                              "（sudo usermod -aG dialout $USER），重新登录后再试。")
            .arg(report.device);
    case LinkProblem::OpenFailed:
        return QStringLiteral("无法打开 %1：%2").arg(report.device, report.errorText);
    default:
        break;
    }
    if (!serial_.isOpen())
        return QStringLiteral("串口已关闭：设备被拔出或不可用。");
    const QString fallback = QString::number(SerialFallbackBaud);
    if (serialBaudText_ == fallback)
        return QStringLiteral("设备在 %1 波特率下没有应答。").arg(fallback);
    return QStringLiteral("设备在 %1 和 %2 波特率下都没有应答。").arg(serialBaudText_, fallback);
}

QString LinkManager::wifiDiagnosis() const
{
    const QString address = wifiHost_.trimmed() + QLatin1Char(':') + wifiPort_.trimmed();
    if (!wifiConnectStarted_)
        return QStringLiteral("地址或端口不正确：%1").arg(address);
    const LinkProblemReport report = wifi_.connectProblem();
    switch (report.problem) {
    case LinkProblem::Refused:
        return QStringLiteral("连接被拒绝：%1 上没有设备在等待连接。").arg(address);
    case LinkProblem::HostNotFound:
        return QStringLiteral("找不到主机 %1。").arg(wifiHost_.trimmed());
    case LinkProblem::Unreachable:
        return QStringLiteral("主机 %1 不可达，请检查网络。").arg(wifiHost_.trimmed());
    case LinkProblem::TimedOut:
        return QStringLiteral("连接超时：%1 没有响应。").arg(address);
    case LinkProblem::ClosedByPeer:
        return QStringLiteral("连接被设备关闭。");
    case LinkProblem::OtherSocketError:
        return QStringLiteral("连接失败：%1").arg(report.errorText);
    default:
        break;
    }
    if (wifi_.isLinkOpen())
        return QStringLiteral("已连接到 %1，但设备没有应答。").arg(address);
    return QStringLiteral("连接超时：%1 没有响应。").arg(address);
}

void LinkManager::advanceRestart()
{
    if (restart_ != RestartPhase::ClosingPort || clock_.nowMs() - restartStartMs_ < restartCloseAfterMs_)
        return;
    restart_ = RestartPhase::None;
    serial_.Fun_ClosePort();
    emit restartFinished();
}

} // namespace tz58
