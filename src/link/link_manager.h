// The link manager of one controller link: which kind of link is in use, the serial and the
// Wi-Fi connect procedures with their handshake, the reconnect, the restart's link part, and
// the link cycle that moves queued commands out and received bytes in.
//
// Every procedure is a state machine on the injected clock, advanced by the link cycle: the
// manager never waits. What the user is shown (the lines of the connect logs, the state the main
// window's caption tells and the unlock of the gated menus) is reported as values through
// signals; the windows put them into words.
//
// A connect starts the link afresh (see FrameProtocol::resetLink), sends nothing until its
// handshake is queued and drops what was queued before it, so the handshake is the first frame
// the controller gets; commands queued while no link was chosen never leave.
#pragma once

#include "common/clock.h"
#include "link/reply_dispatcher.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tz58
{

class FrameProtocol;
class SerialTransport;
class WifiTransport;

// The link that frames go to. Empty until the first connect attempt, then set by each attempt.
enum class LinkKind { None, Serial, Wifi };
// "" / "串口" / "Wifi", the values the rest of the tool has always used.
QString linkKindText(LinkKind kind);

// One line of a connect dialog's log. A connect's first line starts the log afresh.
struct LinkLogLine {
    enum Kind {
        BadSerialSettings, // the port or the baud rate is not a positive number (nothing started)
        SerialConnecting,  // a serial connect to port `text` (the field as typed) started
        WifiConnecting,    // a Wi-Fi connect started
        Connected,         // the controller answered the handshake
        // A connect that got no answer within ConnectDiagnosisMs, and the likely cause.
        NoSerialDevice,         // no device stands for port `number`
        DeviceMissing,          // the device `text` does not exist
        PermissionDenied,       // the device `text` may not be opened by this user
        OpenFailed,             // the device `text` could not be opened: `detail`
        PortClosed,             // the port was closed under the connect (unplugged)
        NoAnswerAtFallbackBaud, // no answer at the fallback baud rate `detail`
        NoAnswerAtEitherBaud,   // no answer at `text` baud nor at the fallback `detail`
        BadAddress,             // `text` (address:port) cannot be connected to
        Refused,                // nothing waits for connections at `text`
        HostNotFound,           // the host `text` is not known
        Unreachable,            // the host `text` cannot be reached
        TimedOut,               // `text` did not answer the connect
        ClosedByPeer,           // the controller closed the connection
        SocketError,            // the connect failed: `detail`
        SilentController,       // connected to `text`, but the controller did not answer
    };
    Kind kind = Connected;
    QString text;
    QString detail;
    int number = 0;
};

// What the main window's caption tells about the link.
enum class LinkCaption { NotConnected, SerialConnected, WifiConnected };

class LinkManager : public QObject
{
    Q_OBJECT
public:
    // Waits of the serial connect: after opening, for the reply, and after the re-open.
    static constexpr qint64 SerialOpenSettleMs = 50;
    static constexpr qint64 SerialReplyWaitMs = 200;
    static constexpr qint64 SerialFallbackSettleMs = 100;
    static constexpr int SerialFallbackBaud = 115200;
    // Waits of the Wi-Fi connect: after closing, after starting the connect, after the handshake.
    static constexpr qint64 WifiCloseSettleMs = 50;
    static constexpr qint64 WifiConnectSettleMs = 100;
    static constexpr qint64 WifiReplyWaitMs = 200;
    // How long after a restart the serial port is closed.
    static constexpr qint64 RestartClosePortMs = 600;
    // How long after its start a connect without a handshake reply gets a log line that names
    // the likely cause.
    static constexpr qint64 ConnectDiagnosisMs = 3000;
    // The most bytes the link cycle takes from the serial port at once.
    static constexpr qsizetype SerialPollBytes = 402;

    // The protocol and the transports are not owned and must outlive the manager.
    LinkManager(const Clock &clock, FrameProtocol &protocol, SerialTransport &serial, WifiTransport &wifi,
                QObject *parent = nullptr);
    ~LinkManager() override;

    // The serial connect with the texts of the port and baud fields. When either is not a
    // positive number nothing is started: the serial log tells so and false is returned. Each
    // connect empties the send queue and the receive buffer and ends a running download.
    bool startSerialConnect(const QString &portText, const QString &baudText);
    // The Wi-Fi connect to the address and port given by setWifiEndpoint().
    void startWifiConnect();
    void setWifiEndpoint(const QString &host, const QString &port);
    // The port field's text that the serial reconnect uses; a serial connect sets it too.
    void setSerialPortText(const QString &portText) { serialPortText_ = portText; }

    // The handshake reply handlers; the protocol offers them every reply.
    void Fun_串口连接返回(const QString &code, const QString &data);
    void Fun_Wifi连接返回(const QString &code, const QString &data);

    // Re-opens the link of the current kind without a handshake: the serial port at 115200
    // baud, or a new connect of the socket (refused while it is still connected). Errors are
    // ignored.
    void fun_重新连接();

    // The restart's link part: clears the link, then queues F4 twice, shows the caption of no
    // link and closes the serial port closePortAfterMs later, then emits restartFinished(). A connect
    // or reconnect started meanwhile cancels what is left of it.
    void Fun_RestartDevice(qint64 closePortAfterMs = RestartClosePortMs);

    // Advances the running procedures, then serves the link of the current kind: sends at most
    // one queued command and, over serial, hands what has arrived to the protocol.
    void Fun_LinkCycle();

    LinkKind linkKind() const { return kind_; }
    // Where the last connects went: the Wi-Fi address and port, and the serial port number.
    const QString &wifiHost() const { return wifiHost_; }
    const QString &wifiPort() const { return wifiPort_; }
    int serialPortNumber() const { return serialPort_; }
    // The lines of each connect dialog's log box.
    const QList<LinkLogLine> &serialLog() const { return serialLog_; }
    const QList<LinkLogLine> &wifiLog() const { return wifiLog_; }
    // "OK" once the dialog's handler has seen the handshake reply of the current attempt.
    const QString &serialConnectResult() const { return serialResult_; }
    const QString &wifiConnectResult() const { return wifiResult_; }
    // What the main window's caption tells, as last set by the link.
    LinkCaption caption() const { return caption_; }
    // True from the handshake reply until the next connect attempt or restart.
    bool isConnected() const { return connected_; }
    bool connectInProgress() const { return step_ != Step::Idle; }
    bool restartInProgress() const { return restart_ != RestartPhase::None; }

signals:
    void serialLogChanged();
    void wifiLogChanged();
    void captionChanged(tz58::LinkCaption caption);
    // The controller answered the handshake: the gated menu entries are to be enabled.
    void menusUnlocked();
    // A connect procedure has run to its end (whether or not the controller answered).
    void connectFinished();
    // The serial port has been closed after a restart.
    void restartFinished();

private:
    enum class Step {
        Idle,
        SerialBeforeHandshake,
        SerialAwaitReply,
        SerialBeforeFallbackHandshake,
        WifiBeforeConnect,
        WifiBeforeHandshake,
        WifiAwaitReply,
    };
    enum class RestartPhase { None, ClearingLink, ClosingPort };

    void setKind(LinkKind kind);
    void setCaption(LinkCaption caption);
    void startLog(QList<LinkLogLine> &log, LinkLogLine line);
    void addToLog(QList<LinkLogLine> &log, LinkLogLine line);
    void enter(Step step);
    void finishProcedure();
    void advanceProcedure();
    void advanceRestart();
    // Adds the log line of a connect that got no reply within ConnectDiagnosisMs.
    void advanceDiagnosis();
    LinkLogLine serialDiagnosis() const;
    LinkLogLine wifiDiagnosis() const;
    void onLinkCleared();
    // True while a connect is opening the link and has not queued its handshake yet: nothing
    // is sent then.
    bool holdsSending() const;
    void queueHandshake();
    bool isHandshakeReply(const QString &code) const;

    const Clock &clock_;
    FrameProtocol &protocol_;
    SerialTransport &serial_;
    WifiTransport &wifi_;
    ReplyDispatcher::HandlerId serialHandler_ = 0;
    ReplyDispatcher::HandlerId wifiHandler_ = 0;

    LinkKind kind_ = LinkKind::None;
    QList<LinkLogLine> serialLog_;
    QList<LinkLogLine> wifiLog_;
    QString serialResult_;
    QString wifiResult_;
    LinkCaption caption_ = LinkCaption::NotConnected;
    bool connected_ = false;

    Step step_ = Step::Idle;
    qint64 stepStartMs_ = 0;
    QString serialPortText_;
    int serialPort_ = 0;
    QString wifiHost_;
    QString wifiPort_;

    // The connect attempt whose cause is to be told, and when it started.
    LinkKind diagnosisKind_ = LinkKind::None;
    qint64 attemptStartMs_ = 0;
    QString serialBaudText_;
    bool wifiConnectStarted_ = false;

    RestartPhase restart_ = RestartPhase::None;
    qint64 restartCloseAfterMs_ = RestartClosePortMs;
    qint64 restartStartMs_ = 0;
};

} // namespace tz58
