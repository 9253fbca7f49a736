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
}

void Link::Fun_LinkCycle()
{
    manager_.Fun_LinkCycle();
}

} // namespace tz58
