// SimVenue: the simulator's controllers, one SimServer each. With --rooms N they listen on N
// consecutive TCP ports, so that a venue of N rooms can be tried on one machine; each one's
// lines then start with "room K: " and each writes its own image file.
#pragma once

#include "sim_server.h"

#include <memory>
#include <vector>

namespace tz58::sim
{

class SimVenue
{
public:
    // How often a free run of ports is looked for when the first port is 0.
    static constexpr int PortRunAttempts = 50;

    SimVenue(SimOptions options, EventLog log);
    ~SimVenue();

    // Starts every controller; on failure the reason is returned and nothing is left open.
    QString start();
    void stop();
    int size() const { return int(servers_.size()); }

private:
    QString startFrom(quint16 firstPort);
    SimOptions roomOptions(int room, quint16 port) const;
    EventLog roomLog(int room) const;

    SimOptions options_;
    EventLog log_;
    std::vector<std::unique_ptr<SimServer>> servers_;
};

} // namespace tz58::sim
