// Wiring of one controller link.
#include "link/link.h"

namespace tz58
{

Link::Link(const Clock &clock, SerialPortDirectory ports, QObject *parent)
    : QObject(parent), clock_(clock), protocol_(clock), serial_(std::move(ports)),
      manager_(clock, protocol_, serial_, wifi_)
{
    connect(&wifi_, &WifiClient::dataReceived, &protocol_,
            [this](const QByteArray &bytes) { protocol_.receiveBytes(bytes); });
    // A serial reply is read as soon as it arrives, as the socket's are, so that a sender that
    // paces itself by the replies is not held back by the link cycle's poll; the link cycle
    // still polls as well.
    connect(&serial_, &SerialPort::dataWaiting, &protocol_, [this] {
        if (manager_.linkKind() != LinkKind::Serial)
            return;
        const QByteArray received = serial_.readReceived(LinkManager::SerialPollBytes);
        if (!received.isEmpty())
            protocol_.receiveBytes(received);
    });
    // Whatever runs over the link learns when its transport is closed under it.
    connect(&wifi_, &WifiClient::socketClosedOnError, &protocol_, [this](const QString &error) {
        if (manager_.linkKind() == LinkKind::Wifi)
            protocol_.reportLinkLost(error);
    });
    connect(&serial_, &SerialPort::portLost, &protocol_, [this](const QString &error) {
        if (manager_.linkKind() == LinkKind::Serial)
            protocol_.reportLinkLost(error);
    });
}

void Link::Fun_LinkCycle()
{
    manager_.Fun_LinkCycle();
}

} // namespace tz58
