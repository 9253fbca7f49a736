// The subcommands of tz58-cli and the dispatcher that picks one. A new subcommand is one
// function (in its own file) plus one line in the table of cli_commands.cpp.
#pragma once

#include "cli_command.h"

#include <span>

namespace tz58::cli
{

int runInfo(const QStringList &args, CliIo &io);
int runExport(const QStringList &args, CliIo &io);
int runImport(const QStringList &args, CliIo &io);
int runDownload(const QStringList &args, CliIo &io);
int runEffect(const QStringList &args, CliIo &io);

std::span<const CliCommand> cliCommands();

// Runs tz58-cli with `args` (without the program name) and returns the exit code.
int runCli(const QStringList &args, CliIo &io);

} // namespace tz58::cli
