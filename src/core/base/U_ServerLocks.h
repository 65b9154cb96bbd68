#pragma once

#include "U_DbConnection.h"

#include <QString>

namespace kalvero {

// The server's advisory locks are no login's: a login that may take them fills the server's shared lock table with
// one statement, and from then on no connection to any database can be opened until it disconnects. The functions
// are a database's own, so the program's databases take them from every login in their schema, and the server's own
// databases (postgres, where a login's connection starts, and template1, from which new databases are made) are
// closed here, where the program acts as the server's administrator.

// The statement that takes every advisory lock function from PUBLIC in the database it runs in, and refuses when one
// is still open to every login afterwards. Runs as their owner or a superuser; again, it changes nothing.
QString CloseAdvisoryLocksSql();

// In the database `db` is connected to: true when no login may take an advisory lock there (now or already before),
// false when one still may and the connected user may not change that (only the functions' owner or a superuser
// may).
bool CloseAdvisoryLocks(DbConnection& db);

// The same in template1 and in postgres of the server `server` connects to (its database aside), each on a connection
// of its own. Never throws: a database that cannot be reached or changed is logged and left as it is, so the work of
// the administrator who called it goes on.
void CloseServerAdvisoryLocks(const ConnectParams& server) noexcept;

} // namespace kalvero
