// The link manager's procedures and link cycle.
#include "link/link_manager.h"

#include "common/command_codes.h"
#include "common/product.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"
#include "link/link_transports.h"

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
            wifi_.connectToController(wifiHost_, wifiPort_);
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

void LinkManager::advanceRestart()
{
    if (restart_ != RestartPhase::ClosingPort || clock_.nowMs() - restartStartMs_ < restartCloseAfterMs_)
        return;
    restart_ = RestartPhase::None;
    serial_.Fun_ClosePort();
    emit restartFinished();
}

} // namespace tz58
