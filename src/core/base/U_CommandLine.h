#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace kalvero {

// The program's maintenance commands, run without windows:
//   --init-local-server [--user NAME]          create the private server; the password comes from standard input
//   --start-local-server / --stop-local-server / --local-server-exists (exit code 0 when it does)
//   --create-database NAME [--server S] [--user U] [--demo]
//   --upgrade-database NAME [--server S] [--user U]
// Passwords come from the environment variable KALVERO_PASSWORD (or KALVERO_ADMIN_PASSWORD), from the terminal
// without echo, or from the first line of standard input; never from the command line. `--local-dir DIR`
// places the private server elsewhere. `--help` describes them in Polish.
// Returns the exit code, or nothing when the arguments hold no maintenance command.
QString MaintenanceHelpText();
std::optional<int> RunMaintenanceCommand(const QStringList& arguments, QTextStream& in, QTextStream& out,
                                         QTextStream& err);

} // namespace kalvero
