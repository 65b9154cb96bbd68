#pragma once

#include <QList>
#include <QSqlError>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace kalvero {

// One entry of the connection's error collection, filled from PostgreSQL's error fields.
struct DbErrorItem {
    int index = 0;
    uint32_t number = 0;      // the class of failure, in the HRESULT numbering the log and table use
    uint32_t nativeError = 0; // the server's own error code: the SQL state packed as PostgreSQL packs it
    QString description;      // the server's message
    QString source;           // "PostgreSQL", or the routine that raised it
    QString sqlState;         // five characters
    QString detail;
    QString hint;
    QString context;
    QString schemaName;
    QString tableName;
    QString columnName;
    QString constraintName;
    // The caption the user knows the column by (set by the dataset that wrote it); empty when not known.
    QString columnLabel;
};

// HRESULT-style numbers for the classes of failure the program distinguishes.
namespace DbHResult {
constexpr uint32_t Generic = 0x80040E14;    // a command failed
constexpr uint32_t Integrity = 0x80040E2F;  // a constraint was violated
constexpr uint32_t Conversion = 0x80040E07; // a value could not be converted
constexpr uint32_t Cast = 0x80040E21;       // invalid character value for a cast
constexpr uint32_t Canceled = 0x80040E57;   // statement cancelled or overflow
constexpr uint32_t RowChanged = 0x80040E38; // row to update not found
constexpr uint32_t MissingParam = 0x80040E10;
constexpr uint32_t Connection = 0x80004005; // connection and other provider failures
} // namespace DbHResult

// PostgreSQL's own integer code of a SQL state (six bits a character).
uint32_t PackSqlState(const QString& sqlState);
uint32_t HResultForSqlState(const QString& sqlState);

// A database error: the whole error collection travels with it.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(QList<DbErrorItem> errors);
    const QList<DbErrorItem>& errors() const { return m_errors; }
    // The first error's description, which holds any marker text a procedure raised.
    QString message() const;
    QString sqlState() const;
    // The descriptions of all errors, one a line.
    QString allDescriptions() const;

private:
    QList<DbErrorItem> m_errors;
};

// Builds the collection from a failure reported by the driver. `verboseText` is the server's message
// in libpq's verbose form ("ERROR:  23505: ...", "DETAIL:  ...", ...); the SQL state comes from the
// driver when it knows it.
DbErrorItem ParseServerError(const QSqlError& error);
QList<DbErrorItem> ErrorsFromSqlError(const QSqlError& error);

// Whether the server stopped a statement for what another session was doing at that moment: a deadlock, a
// serialization failure or a lock it could not wait for ("Instrukcja została zatrzymana"). With two imports at once,
// one of them is stopped so that the other goes on; what the stopped one wrote in its transaction is undone, and
// running it again works.
bool ZatrzymanyPrzezInnego(const EDatabaseError& e);
// The user's words for an import that was stopped so: another user's import met it, nothing of it was kept, and
// running it again will work.
QString TekstZatrzymaniaImportu();
// Whether a statement waited for a lock another session held longer than the session allows (lock_timeout), as
// against a lock refused at once.
bool LockWaitTooLong(const DbErrorItem& e);
bool LockWaitTooLong(const EDatabaseError& e);

} // namespace kalvero
