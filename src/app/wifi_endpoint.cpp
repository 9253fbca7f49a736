// Where the Wi-Fi connect goes.
#include "app/wifi_endpoint.h"

#include "link/wifi_client.h"
#include "settings/settings_file.h"

#include <QRegularExpression>

namespace tz58
{

WifiEndpoint WifiEndpoint::fromSettings(const QString &settingsPath)
{
    // A key that is missing or empty in set.ini takes the client's default, so the endpoint's host
    // and port are never empty when the dialog loads.
    WifiEndpoint endpoint{Fun_ReadSetting(settingsPath, HostKey()), Fun_ReadSetting(settingsPath, PortKey())};
    if (endpoint.host.isEmpty())
        endpoint.host = WifiClient::defaultHost();
    if (endpoint.port.isEmpty())
        endpoint.port = WifiClient::defaultPort();
    return endpoint;
}

bool WifiEndpoint::isHostText(const QString &host)
{
    // 253 characters is the longest host text accepted.
    if (host.isEmpty() || host.size() > 253)
        return false;
    // An empty label, as in "a..b" or after a trailing dot, matches neither pattern below and is
    // refused.
    const QStringList labels = host.split(QLatin1Char('.'));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Numbers only: an IPv4 address, four numbers from 0 to 255.
    if (std::all_of(labels.begin(), labels.end(),
                    [](const QString &l) { return digits.match(l).hasMatch(); })) {
        if (labels.size() != 4)
            return false;
        return std::all_of(labels.begin(), labels.end(),
                           [](const QString &l) { return l.size() <= 3 && l.toInt() <= 255; });
    }
    // A host name: labels of letters, digits and hyphens, not starting or ending with a hyphen.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    return std::all_of(labels.begin(), labels.end(),
                       [](const QString &l) { return label.match(l).hasMatch(); });
}

std::optional<WifiEndpoint> WifiEndpoint::fromFields(const QString &host, const QString &port, QString *error)
{
    const WifiEndpoint endpoint{host.trimmed(), port.trimmed()};
    if (!isHostText(endpoint.host)) {
        if (error)
            *error = QStringLiteral("设备地址不正确！请输入IP地址（如192.168.1.219）或主机名。");
        return std::nullopt;
    }
    bool ok = false;
    const int number = endpoint.port.toInt(&ok);
    // toInt accepts a leading sign, so "+80" is refused here explicitly. "-5" and "0" fail the
    // range, and "80x" fails the conversion.
    if (!ok || number < 1 || number > 65535 || endpoint.port.startsWith(QLatin1Char('+'))) {
        if (error)
            *error = QStringLiteral("端口不正确！请输入1到65535之间的数字。");
        return std::nullopt;
    }
    return endpoint;
}

bool WifiEndpoint::store(const QString &settingsPath) const
{
    // The host is written first, and the port is written whatever that write gave. The result is
    // true only when both writes succeed.
    const bool hostStored = Fun_WriteSetting(settingsPath, HostKey(), host);
    return Fun_WriteSetting(settingsPath, PortKey(), port) && hostStored;
}

} // namespace tz58
