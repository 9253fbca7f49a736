// "tz58-cli download": downloads a show file into one or more controllers at once.
#pragma once

#include <QIODevice>
#include <QStringList>

namespace tz58::cli
{

// Runs the subcommand with the arguments after "download"; progress goes to `err`, redrawn in
// place when `terminal`. Needs a QCoreApplication. Returns 0 when every controller succeeded,
// 1 when one failed (or the report could not be written), 2 for a usage error.
int runDownloadCommand(const QStringList &args, QIODevice &out, QIODevice &err, bool terminal);

// One line for the command table, and the full help.
const char *downloadCommandSummary();
QString downloadCommandHelp();

} // namespace tz58::cli
