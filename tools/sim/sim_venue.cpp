// The simulator's controllers on consecutive ports.
#include "sim_venue.h"

#include <QDir>
#include <QFileInfo>

namespace tz58::sim
{

SimVenue::SimVenue(SimOptions options, EventLog log) : options_(std::move(options)), log_(std::move(log)) {}

SimVenue::~SimVenue()
{
    stop();
}

// Only with more than one room does the image name gain the room number before the last suffix.
// For room 2, "out.bin" becomes "out-2.bin", "a.tar.gz" becomes "a.tar-2.gz" and "image" becomes
// "image-2".
SimOptions SimVenue::roomOptions(int room, quint16 port) const
{
    SimOptions o = options_;
    if (o.tcp)
        o.tcp->port = port;
    if (options_.rooms > 1 && !o.imageOut.isEmpty()) {
        const QFileInfo file(o.imageOut);
        const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
        o.imageOut =
            QDir(file.path()).filePath(file.completeBaseName() + QStringLiteral("-%1").arg(room) + suffix);
    }
    return o;
}

EventLog SimVenue::roomLog(int room) const
{
    if (options_.rooms == 1)
        return log_;
    return [log = log_, room](const QString &line) { log(QStringLiteral("room %1: ").arg(room) + line); };
}

QString SimVenue::startFrom(quint16 firstPort)
{
    for (int room = 1; room <= options_.rooms; ++room) {
        // Later rooms count from the port the first server actually bound, so with port 0 they
        // follow the port the system chose.
        const int port = room == 1 ? firstPort : servers_.front()->tcpPort() + room - 1;
        // For example, a first port of 65530 with 8 rooms fails at room 7, which would need port
        // 65536.
        if (port > 65535) {
            stop();
            return QStringLiteral("no TCP port for room %1").arg(room);
        }
        auto server = std::make_unique<SimServer>(roomOptions(room, quint16(port)), roomLog(room));
        if (QString error = server->start(); !error.isEmpty()) {
            stop();
            return error;
        }
        servers_.push_back(std::move(server));
    }
    return {};
}

QString SimVenue::start()
{
    const quint16 first = options_.tcp ? options_.tcp->port : 0;
    // A fixed first port is tried once. Only port 0 with several rooms is retried, up to
    // PortRunAttempts times; each failed attempt stops its servers, and the last error is
    // returned.
    if (options_.rooms == 1 || first != 0)
        return startFrom(first);
    // A free first port need not have free ports after it: try again from another.
    QString error;
    for (int attempt = 0; attempt < PortRunAttempts; ++attempt) {
        error = startFrom(0);
        if (error.isEmpty())
            return {};
    }
    return error;
}

void SimVenue::stop()
{
    for (const auto &server : servers_)
        server->stop();
    servers_.clear();
}

} // namespace tz58::sim
