// WifiEndpoint: what the Wi-Fi connect dialog connects to, read from set.ini when it loads.
#pragma once

#include <QString>

namespace tz58
{

// The controller's address and port for the Wi-Fi connect, from "IP" and "端口" in set.ini,
// each replaced by its default (192.168.1.219, 3219) when empty.
struct WifiEndpoint {
    QString host;
    QString port;
    static QString HostKey() { return QStringLiteral("IP"); }
    static QString PortKey() { return QStringLiteral("端口"); }
    static WifiEndpoint fromSettings(const QString &settingsPath);
};

} // namespace tz58
