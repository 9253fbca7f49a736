// Telling whether two endpoints reach the same controller.
#include "download/controller_address.h"

#include <QFileInfo>
#include <QHostInfo>

namespace tz58
{

namespace
{

bool sameAddress(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

QString deviceOf(const QString &path)
{
    // Empty for an empty path, which is the case of a port number that names no device.
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. The absolute path is used then,
    // so a missing device still compares by its spelling.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QList<QHostAddress> systemHostLookup(const QString &host)
{
    return QHostInfo::fromName(host).addresses();
}

ControllerAddress ControllerAddress::of(const DownloadEndpoint &endpoint, const SerialPortDirectory &ports,
                                        const HostLookup &lookup)
{
    ControllerAddress a;
    a.kind = endpoint.kind;
    if (endpoint.kind == DownloadEndpoint::Kind::Tcp) {
        a.host = endpoint.host;
        a.port = endpoint.port;
        // A literal address is taken as it is, with no lookup. A name goes through lookup; with an
        // empty lookup the list stays empty, and only the name comparison can match.
        if (QHostAddress literal; literal.setAddress(endpoint.host))
            a.addresses = {literal};
        else if (lookup)
            a.addresses = lookup(endpoint.host);
        return a;
    }
    // A path endpoint records port number 0, so it compares only by its device. A number endpoint
    // gets its device from the port directory.
    a.portNumber = endpoint.devicePath.isEmpty() ? endpoint.portNumber : 0;
    a.device =
        deviceOf(endpoint.devicePath.isEmpty() ? ports.devicePath(endpoint.portNumber) : endpoint.devicePath);
    return a;
}

bool ControllerAddress::sameController(const ControllerAddress &other) const
{
    return kind == other.kind && !commonPlace(other).isEmpty();
}

QString ControllerAddress::commonPlace(const ControllerAddress &other) const
{
    if (kind != other.kind)
        return {};
    if (kind == DownloadEndpoint::Kind::Serial) {
        // When either side has a device, the devices decide, and an empty device never matches a
        // real one. Port numbers decide only when neither side has a device.
        if (!device.isEmpty() || !other.device.isEmpty())
            return device == other.device ? device : QString();
        return portNumber == other.portNumber ? QString::number(portNumber) : QString();
    }
    if (port != other.port)
        return {};
    // Names are compared first, without case, so two endpoints whose name does not resolve still
    // match: "Host" and "host" on port 3219 give "Host:3219".
    if (host.compare(other.host, Qt::CaseInsensitive) == 0)
        return host + QLatin1Char(':') + port;
    for (const QHostAddress &mine : addresses)
        for (const QHostAddress &theirs : other.addresses)
            if (sameAddress(mine, theirs)) {
                // The first pair of addresses in common decides. An IPv6 address is put in
                // brackets so the port after the colon stays readable, e.g. "[::1]:3219".
                const QString text = mine.protocol() == QAbstractSocket::IPv6Protocol
                                         ? QLatin1Char('[') + mine.toString() + QLatin1Char(']')
                                         : mine.toString();
                return text + QLatin1Char(':') + port;
            }
    return {};
}

std::optional<std::pair<int, int>> findSameController(const QList<DownloadEndpoint> &endpoints,
                                                      const SerialPortDirectory &ports,
                                                      const HostLookup &lookup)
{
    QList<ControllerAddress> resolved;
    resolved.reserve(endpoints.size());
    // Each endpoint is resolved once up front, so each possibly blocking lookup runs once however
    // many pairs are compared.
    for (const DownloadEndpoint &e : endpoints)
        resolved << ControllerAddress::of(e, ports, lookup);
    // Pairs are tried with i before j, giving the lowest i with its lowest matching j. n endpoints
    // cost n(n−1)/2 comparisons.
    for (int i = 0; i < resolved.size(); ++i)
        for (int j = i + 1; j < resolved.size(); ++j)
            if (resolved.at(i).sameController(resolved.at(j)))
                return std::make_pair(i, j);
    return std::nullopt;
}

} // namespace tz58
