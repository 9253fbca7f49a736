// The command line of tz58-sim: where it listens and which faults it injects.
#pragma once

#include "reply_plan.h"
#include "sim_controller.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tz58::sim
{

struct TcpAddress {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 3219;
};

// The most controllers one simulator runs.
inline constexpr int MaxRooms = 64;

struct SimOptions {
    std::optional<TcpAddress> tcp;
    QString serialPath;
    qint32 baud = 115200;
    QString imageOut;
    // One line per live frame with its time and levels.
    bool dmxLog = false;
    ControllerFaults controller;
    LineFaults line;
    // Controllers on consecutive TCP ports from the --tcp port (a free run of ports for port 0).
    int rooms = 1;
};

struct SimOptionsResult {
    SimOptions options;
    QString error; // a usage error, empty when the line was understood
    bool help = false;
    bool version = false;
};

// Reads the arguments (the program name first). Without --tcp and --serial the simulator
// listens on TCP 127.0.0.1:3219.
SimOptionsResult parseSimOptions(const QStringList &arguments);
// "[HOST:]PORT"; nothing when the port is not a number from 0 to 65535 or the host is empty.
std::optional<TcpAddress> parseTcpAddress(const QString &text);
QString simUsage();

} // namespace tz58::sim
