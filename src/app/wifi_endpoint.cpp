// Where the Wi-Fi connect goes.
#include "app/wifi_endpoint.h"

#include "link/wifi_client.h"
#include "settings/settings_file.h"

namespace tz58
{

WifiEndpoint WifiEndpoint::fromSettings(const QString &settingsPath)
{
    WifiEndpoint endpoint{Fun_ReadSetting(settingsPath, HostKey()), Fun_ReadSetting(settingsPath, PortKey())};
    if (endpoint.host.isEmpty())
        endpoint.host = WifiClient::defaultHost();
    if (endpoint.port.isEmpty())
        endpoint.port = WifiClient::defaultPort();
    return endpoint;
}

} // namespace tz58
