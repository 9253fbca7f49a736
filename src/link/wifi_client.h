// The TCP client socket of a link: asynchronous connect, close, whole-frame sends, and every
// received chunk handed on as a data event. A socket error closes the socket.
#pragma once

#include "link/link_transports.h"

#include <QObject>
#include <QTcpSocket>

namespace tz58
{

class WifiClient : public QObject, public WifiTransport
{
    Q_OBJECT
public:
    // The controller's address and port when set.ini gives none.
    static QString defaultHost() { return QStringLiteral("192.168.1.219"); }
    static QString defaultPort() { return QStringLiteral("3219"); }
    // The most bytes one data event carries; Qt's receive buffer is capped to it.
    static constexpr qint64 ReadChunkBytes = 8192;

    explicit WifiClient(QObject *parent = nullptr);
    ~WifiClient() override;

    bool connectToController(const QString &host, const QString &port) override;
    void closeSocket() override;
    LinkProblemReport connectProblem() const override { return problem_; }
    bool isLinkOpen() const override { return isConnected(); }
    static LinkProblem problemOf(QAbstractSocket::SocketError error);

    // Ready unless the socket still holds unwritten bytes of an earlier frame.
    bool readyForFrame() const override;
    // Sends the frame when connected; otherwise it is lost, as on a socket that is not
    // connected.
    void sendFrame(const QByteArray &frame) override;

    QAbstractSocket::SocketState state() const { return socket_.state(); }
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

signals:
    // Bytes received in one chunk (never empty).
    void dataReceived(const QByteArray &bytes);
    void socketConnected();
    // A socket error (refused, timed out, closed by the peer …) has closed the socket.
    void socketClosedOnError(const QString &errorText);

private:
    void Client_DataArrival();
    void Client_Error(QAbstractSocket::SocketError error);

    QTcpSocket socket_;
    // Counts connects, so that a close scheduled by an error never ends a later connection.
    quint64 connectCount_ = 0;
    bool closeScheduled_ = false;
    LinkProblemReport problem_;
};

} // namespace tz58
