#pragma once

#include "U_DbConnection.h"

#include <QObject>

namespace kalvero {

// The data module: owns the program's one connection and what every window shares of the database.
class TMyDB : public QObject {
    Q_OBJECT
public:
    explicit TMyDB(QObject* parent = nullptr);
    DbConnection& AdoConn1() { return m_conn; }
    // The connection is closed when the program starts; only the login opens it.
    bool CloseBeforeRun() const { return true; }

private:
    DbConnection m_conn;
};

extern TMyDB* MyDB;

} // namespace kalvero
