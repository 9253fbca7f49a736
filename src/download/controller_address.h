// ControllerAddress: which controller a download endpoint reaches, as far as can be told before
// connecting. A TCP endpoint is known by the addresses its host resolves to and its port, a
// serial one by the device file it stands for with every link followed, so that two spellings
// of one controller ("localhost:47101" and "127.0.0.1:47101"; port 7 and the device that
// ports/COM7 points at) are found to be the same: one controller must never get two downloads.
#pragma once

#include "download/download_endpoint.h"
#include "link/serial_port_directory.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace tz58
{

// The addresses a host name resolves to. An address given as such is taken as it is.
using HostLookup = std::function<QList<QHostAddress>(const QString &host)>;
// The system's resolver (a blocking lookup; /etc/hosts answers "localhost" at once).
QList<QHostAddress> systemHostLookup(const QString &host);

struct ControllerAddress {
    DownloadEndpoint::Kind kind = DownloadEndpoint::Kind::Tcp;
    QString host;                  // Tcp: as given
    QList<QHostAddress> addresses; // Tcp: what the host resolves to (empty when it does not)
    QString port;                  // Tcp
    // Serial: the device with every link followed, or the path as given when it does not
    // exist; empty when a port number stands for no device.
    QString device;
    int portNumber = 0; // Serial: the port number given, 0 for a path

    // The resolved form of `endpoint`; port numbers are looked up in `ports`.
    static ControllerAddress of(const DownloadEndpoint &endpoint, const SerialPortDirectory &ports,
                                const HostLookup &lookup = systemHostLookup);

    // True when both reach the same controller: the same port and a host of the same name or
    // an address in common (an IPv4 address and its IPv6-mapped form are one), or the same
    // device (the same port number when neither stands for a device).
    bool sameController(const ControllerAddress &other) const;
    // Where both reach the one controller, e.g. "127.0.0.1:47101" or "/dev/pts/3".
    QString commonPlace(const ControllerAddress &other) const;
};

// The first two endpoints (by index) that reach the same controller, or nothing.
std::optional<std::pair<int, int>> findSameController(const QList<DownloadEndpoint> &endpoints,
                                                      const SerialPortDirectory &ports,
                                                      const HostLookup &lookup = systemHostLookup);

} // namespace tz58
