#pragma once

#include "U_DbConnection.h"

namespace kalvero {

// Makes the transaction just begun on `c` (before its first statement) a read-only snapshot: every statement of it
// sees the database as it was at the first one, and what another session commits meanwhile stays out of it.
void MakeSnapshot(DbConnection& c);

// A part of a transaction that can fail alone: a failure inside it is undone back to where it began and the
// transaction goes on, instead of refusing every later statement as aborted. Undone unless released.
class DbSavepoint {
public:
    explicit DbSavepoint(DbConnection& c);
    ~DbSavepoint();
    void release();
    DbSavepoint(const DbSavepoint&) = delete;
    DbSavepoint& operator=(const DbSavepoint&) = delete;

private:
    DbConnection& m_c;
    bool m_done = false;
};

} // namespace kalvero
