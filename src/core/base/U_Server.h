#pragma once

#include "U_DbConnection.h"

#include <QString>

namespace kalvero {

// The text a user types as the server: "(local)" for the private cluster, or host[:port].
constexpr const char* LocalServerName = "(local)";
bool IsLocalServer(const QString& server);

// Turns the server text into connection parameters. For "(local)" the private cluster is started when it
// exists but does not run; `localBaseDir` overrides where it lives (empty: the default folder).
ConnectParams ResolveServer(const QString& server, const QString& user, const QString& password,
                            const QString& localBaseDir = QString());

} // namespace kalvero
