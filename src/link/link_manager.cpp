// The link manager's procedures and link cycle.
#include "link/link_manager.h"

#include "common/command_codes.h"
#include "link/frame_codec.h"
#include "link/frame_protocol.h"
#include "link/link_transports.h"

#include <utility>

namespace tz58
{

namespace
{

// Runs the serial and Wi-Fi connect procedures as a timed step machine that Fun_LinkCycle
// advances. It recognises the handshake reply through two registered reply handlers. A device
// restart works by clearing the link, queuing the restart command, and closing the port later.
// Each cycle polls the protocol, advances the connect step, the restart and the diagnosis, then
// sends, and for serial also reads. kind_ chooses the transport and filters replies, step_ holds
// sending off while a link opens, and serialResult_ and wifiResult_ record a handshake reply as
// "OK".
const QString ResultOk = QStringLiteral("OK");

std::optional<int> positiveNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Zero, negative or non-numeric text gives nothing; surrounding blanks are allowed, so " 3 "
    // gives 3.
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
    : QObject(parent), clock_(clock), protocol_(protocol), serial_(serial), wifi_(wifi)
{
    // The handlers are registered under fixed dispatch orders, and the destructor removes both.
    serialHandler_ = protocol_.addReplyHandler(
        ReplyOrder::SerialHandshake,
        [this](const QString &code, const QString &data) { Fun_串口连接返回(code, data); });
    wifiHandler_ = protocol_.addReplyHandler(
        ReplyOrder::WifiHandshake,
        [this](const QString &code, const QString &data) { Fun_Wifi连接返回(code, data); });
    // Only a restart in its clearing phase acts on this signal.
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
    // The port is kept as a number; the baud is only checked here and is passed on as text.
    if (!port || !positiveNumber(baudText)) {
        startLog(serialLog_, {LinkLogLine::BadSerialSettings, {}, {}, 0});
        return false;
    }
    // A new attempt replaces one still running and what is left of a restart, whose late
    // port close would otherwise cut the new link.
    step_ = Step::Idle;
    restart_ = RestartPhase::None;

    setKind(LinkKind::Serial);
    // Resetting empties what was queued or half-received for the earlier link and ends a clear in
    // progress, so the handshake starts on an empty link.
    protocol_.resetLink();
    serialResult_.clear();
    serialPortText_ = portText;
    serialPort_ = *port;
    serialBaudText_ = baudText.trimmed();
    diagnosisKind_ = LinkKind::Serial;
    attemptStartMs_ = clock_.nowMs();
    startLog(serialLog_, {LinkLogLine::SerialConnecting, portText, {}, 0});
    setCaption(LinkCaption::NotConnected);
    serial_.Fun_OpenPort(serialPort_, baudText, QStringLiteral("8"), QStringLiteral("0"),
                         QStringLiteral("0"));
    // From here each link cycle runs advanceProcedure, which queues the handshake once
    // SerialOpenSettleMs has passed.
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
    // Cleared so that a diagnosis taken before the connect call reports the address as bad.
    wifiConnectStarted_ = false;
    startLog(wifiLog_, {LinkLogLine::WifiConnecting, {}, {}, 0});
    setCaption(LinkCaption::NotConnected);
    // The socket is closed now and connected only after WifiCloseSettleMs, in advanceProcedure.
    wifi_.closeSocket();
    enter(Step::WifiBeforeConnect);
}

bool LinkManager::isHandshakeReply(const QString &code) const
{
    // Only the first two hex digits are compared, ignoring case, so upper- and lower-case codes
    // both match.
    return code.left(2).compare(codeHex(HandshakeCode), Qt::CaseInsensitive) == 0;
}

void LinkManager::Fun_串口连接返回(const QString &code, const QString &)
{
    // Both handlers see every reply, and Wi-Fi bytes reach the protocol whatever the kind, so this
    // check keeps one transport's handshake from marking the other connected.
    if (!isHandshakeReply(code) || kind_ != LinkKind::Serial)
        return;
    addToLog(serialLog_, {LinkLogLine::Connected, {}, {}, 0});
    serialResult_ = ResultOk;
    setCaption(LinkCaption::SerialConnected);
    // Nothing here checks step_, so a reply after the procedure has finished still sets the result
    // and the caption.
    emit menusUnlocked();
}

void LinkManager::Fun_Wifi连接返回(const QString &code, const QString &)
{
    if (!isHandshakeReply(code) || kind_ != LinkKind::Wifi)
        return;
    addToLog(wifiLog_, {LinkLogLine::Connected, {}, {}, 0});
    wifiResult_ = ResultOk;
    setCaption(LinkCaption::WifiConnected);
    emit menusUnlocked();
}

void LinkManager::fun_重新连接()
{
    switch (kind_) {
    case LinkKind::Serial:
        restart_ = RestartPhase::None;
        // If the stored port text no longer parses, nothing is reopened; otherwise the fallback
        // baud is used, not the one first asked for.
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

// The restart runs in phases: the link is cleared, onLinkCleared queues the restart command, then
// advanceRestart closes the port after closePortAfterMs.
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
    setCaption(LinkCaption::NotConnected);
    restart_ = RestartPhase::ClosingPort;
    // The close delay counts from here, when the restart commands were queued, not from when the
    // clear started.
    restartStartMs_ = clock_.nowMs();
}

void LinkManager::Fun_LinkCycle()
{
    // Polling first lets a clear that is now due queue the restart commands in this same cycle,
    // before advanceRestart checks its time.
    protocol_.poll();
    advanceProcedure();
    advanceRestart();
    advanceDiagnosis();
    switch (kind_) {
    case LinkKind::Serial: {
        // While a connect step holds sending, queued frames wait, but received bytes are still
        // read.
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

void LinkManager::setCaption(LinkCaption caption)
{
    connected_ = caption != LinkCaption::NotConnected;
    caption_ = caption;
    emit captionChanged(caption_);
}

void LinkManager::startLog(QList<LinkLogLine> &log, LinkLogLine line)
{
    log.clear();
    addToLog(log, std::move(line));
}

void LinkManager::addToLog(QList<LinkLogLine> &log, LinkLogLine line)
{
    log.append(std::move(line));
    // The log is identified by its address, so only serialLog_ and wifiLog_ may be passed in.
    if (&log == &serialLog_)
        emit serialLogChanged();
    else
        emit wifiLogChanged();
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

// Sending is held off in the steps before the handshake is queued, so nothing goes to a port or
// socket that is still settling; the await steps let the handshake out.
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
            // The result is read only when the full wait has passed; an early reply does not
            // shorten it.
            if (serialResult_ == ResultOk) {
                finishProcedure();
            } else {
                // Without a reply, the port is reopened at SerialFallbackBaud and the handshake is
                // tried once more.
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
            // A false return is kept; it later makes the diagnosis report a bad address.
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
        // Wi-Fi has no fallback: the procedure ends whether or not a handshake reply came back.
        if (waited > WifiReplyWaitMs)
            finishProcedure();
        break;
    }
}

void LinkManager::advanceDiagnosis()
{
    // Unlike the connect steps this uses at-least, so the diagnosis runs on the first cycle once
    // ConnectDiagnosisMs has passed since the attempt began.
    if (diagnosisKind_ == LinkKind::None || clock_.nowMs() - attemptStartMs_ < ConnectDiagnosisMs)
        return;
    // Clearing diagnosisKind_ makes each attempt diagnosed at most once; later cycles return
    // early.
    const LinkKind kind = std::exchange(diagnosisKind_, LinkKind::None);
    // Only the attempt still in use is told about; the caption stays as it is.
    if (kind != kind_)
        return;
    if (kind == LinkKind::Serial && serialResult_ != ResultOk)
        addToLog(serialLog_, serialDiagnosis());
    else if (kind == LinkKind::Wifi && wifiResult_ != ResultOk)
        addToLog(wifiLog_, wifiDiagnosis());
}

LinkLogLine LinkManager::serialDiagnosis() const
{
    const LinkProblemReport report = serial_.openProblem();
    switch (report.problem) {
    case LinkProblem::NoDevice:
        return {LinkLogLine::NoSerialDevice, {}, {}, serialPort_};
    case LinkProblem::DeviceMissing:
        return {LinkLogLine::DeviceMissing, report.device, {}, 0};
    case LinkProblem::PermissionDenied:
        return {LinkLogLine::PermissionDenied, report.device, {}, 0};
    case LinkProblem::OpenFailed:
        return {LinkLogLine::OpenFailed, report.device, report.errorText, 0};
    // Any other report falls through to the port's state and the baud that was tried.
    default:
        break;
    }
    if (!serial_.isOpen())
        return {LinkLogLine::PortClosed, {}, {}, 0};
    const QString fallback = QString::number(SerialFallbackBaud);
    // When the first baud was already the fallback, both tries used the same speed, so only one is
    // named.
    if (serialBaudText_ == fallback)
        return {LinkLogLine::NoAnswerAtFallbackBaud, {}, fallback, 0};
    return {LinkLogLine::NoAnswerAtEitherBaud, serialBaudText_, fallback, 0};
}

LinkLogLine LinkManager::wifiDiagnosis() const
{
    const QString address = wifiHost_.trimmed() + QLatin1Char(':') + wifiPort_.trimmed();
    // connectToController returned false, so there was no socket attempt to diagnose.
    if (!wifiConnectStarted_)
        return {LinkLogLine::BadAddress, address, {}, 0};
    const LinkProblemReport report = wifi_.connectProblem();
    switch (report.problem) {
    case LinkProblem::Refused:
        return {LinkLogLine::Refused, address, {}, 0};
    case LinkProblem::HostNotFound:
        return {LinkLogLine::HostNotFound, wifiHost_.trimmed(), {}, 0};
    case LinkProblem::Unreachable:
        return {LinkLogLine::Unreachable, wifiHost_.trimmed(), {}, 0};
    case LinkProblem::TimedOut:
        return {LinkLogLine::TimedOut, address, {}, 0};
    case LinkProblem::ClosedByPeer:
        return {LinkLogLine::ClosedByPeer, {}, {}, 0};
    case LinkProblem::OtherSocketError:
        return {LinkLogLine::SocketError, {}, report.errorText, 0};
    default:
        break;
    }
    // No socket error and an open socket mean the controller was reached but sent no handshake
    // reply.
    if (wifi_.isLinkOpen())
        return {LinkLogLine::SilentController, address, {}, 0};
    // A socket that is neither open nor reporting an error is reported as a timeout.
    return {LinkLogLine::TimedOut, address, {}, 0};
}

void LinkManager::advanceRestart()
{
    // The wait ends once at least restartCloseAfterMs_ has passed since onLinkCleared queued the
    // restart.
    if (restart_ != RestartPhase::ClosingPort || clock_.nowMs() - restartStartMs_ < restartCloseAfterMs_)
        return;
    restart_ = RestartPhase::None;
    serial_.Fun_ClosePort();
    emit restartFinished();
}

} // namespace tz58
