// WifiEndpoint: what the Wi-Fi connect dialog connects to, read from set.ini when it loads and
// taken from the dialog's address and port fields when a connect starts.
#pragma once

#include <QString>
#include <optional>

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

    // The fields as typed, trimmed, when the address is an IPv4 address or a host name and the
    // port a number from 1 to 65535; otherwise nothing, and `error` says which field is wrong.
    static std::optional<WifiEndpoint> fromFields(const QString &host, const QString &port, QString *error);
    static bool isHostText(const QString &host);
    // Stores both in set.ini; false when the file could not be written.
    bool store(const QString &settingsPath) const;
};

} // namespace tz58
