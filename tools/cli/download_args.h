// The arguments of "tz58-cli download": the show file and the controllers to download it to.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tz58::cli
{

struct DownloadEndpoint {
    enum class Kind { Tcp, Serial };
    Kind kind = Kind::Tcp;
    QString host;       // Tcp
    QString port;       // Tcp: the port number as text
    int portNumber = 0; // Serial: 1..30, or 0 when devicePath is given
    QString devicePath; // Serial: a device given by its path
    int baud = 115200;  // Serial
    // How the target is named in the output: "tcp HOST:PORT" or "serial PORT".
    QString label() const;
};

struct DownloadArgs {
    QString showFile;
    QList<DownloadEndpoint> targets;
    bool help = false;
    QString error; // a usage error
};

DownloadArgs parseDownloadArgs(const QStringList &args);
QString downloadHelp();

} // namespace tz58::cli
