// The TCP client socket of a link.
#include "link/wifi_client.h"

#include <QTimer>

namespace tz58
{

WifiClient::WifiClient(QObject *parent) : QObject(parent)
{
    socket_.setReadBufferSize(ReadChunkBytes);
    connect(&socket_, &QTcpSocket::readyRead, this, &WifiClient::Client_DataArrival);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &WifiClient::Client_Error);
    connect(&socket_, &QTcpSocket::connected, this, &WifiClient::socketConnected);
}

WifiClient::~WifiClient()
{
    socket_.abort();
}

bool WifiClient::connectToController(const QString &host, const QString &port)
{
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        return false;
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 65535 || host.trimmed().isEmpty())
        return false;
    ++connectCount_;
    closeScheduled_ = false;
    problem_ = {};
    socket_.connectToHost(host.trimmed(), static_cast<quint16>(number));
    return true;
}

void WifiClient::closeSocket()
{
    socket_.abort();
}

bool WifiClient::readyForFrame() const
{
    return !isConnected() || socket_.bytesToWrite() == 0;
}

void WifiClient::sendFrame(const QByteArray &frame)
{
    if (!isConnected() || frame.isEmpty())
        return;
    // A failed write loses this frame only; a broken connection shows up as a socket error.
    if (socket_.write(frame) < 0)
        return;
}

void WifiClient::Client_DataArrival()
{
    const QByteArray data = socket_.readAll();
    if (!data.isEmpty())
        emit dataReceived(data);
}

LinkProblem WifiClient::problemOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return LinkProblem::Refused;
    case QAbstractSocket::HostNotFoundError:
        return LinkProblem::HostNotFound;
    case QAbstractSocket::NetworkError:
        return LinkProblem::Unreachable;
    case QAbstractSocket::SocketTimeoutError:
        return LinkProblem::TimedOut;
    case QAbstractSocket::RemoteHostClosedError:
        return LinkProblem::ClosedByPeer;
    default:
        return LinkProblem::OtherSocketError;
    }
}

void WifiClient::Client_Error(QAbstractSocket::SocketError error)
{
    if (problem_.problem == LinkProblem::None)
        problem_ = {problemOf(error), {}, socket_.errorString()};
    // The socket may still be inside its own error handling here; closing it from the event
    // loop right after is safe, and a connect started in between is left alone.
    if (closeScheduled_)
        return;
    closeScheduled_ = true;
    const QString text = socket_.errorString();
    const quint64 failedConnect = connectCount_;
    QTimer::singleShot(0, this, [this, text, failedConnect] {
        if (connectCount_ != failedConnect)
            return;
        socket_.abort();
        emit socketClosedOnError(text);
    });
}

} // namespace tz58
