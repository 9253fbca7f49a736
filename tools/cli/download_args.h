// The arguments of "tz58-cli download": the show file, the controllers to download it to (given
// one by one or as a room file) and where the report goes.
#pragma once

#include "download/room_list.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tz58::cli
{

struct DownloadArgs {
    QString showFile;
    // Rooms from --targets keep their names; a controller given with --tcp or --serial is named
    // by its endpoint's label ("tcp HOST:PORT").
    QList<Room> targets;
    QString reportFile;
    enum class ReportFormat { None, Csv, Json } reportFormat = ReportFormat::None;
    bool help = false;
    QString error; // a usage error
};

// Reads the arguments; a room file named by --targets is read here (its problems are usage
// errors that name the file and line).
DownloadArgs parseDownloadArgs(const QStringList &args);
QString downloadHelp();

} // namespace tz58::cli
