#pragma once

#include "U_DbError.h"

#include <QList>
#include <QString>
#include <exception>

class QObject;

namespace kalvero {

// The application-wide error handler: shows an error in the message dialog and writes it to the log.
// Call it with the error caught at a slot or event boundary; `sender` is the control that raised it.
void HandleException(QObject* sender, std::exception_ptr error);

// Runs `step` and hands any error it raises to HandleException, for code that runs outside the
// application's event dispatch (which is guarded already).
template <typename F> void RunGuarded(QObject* sender, F&& step) {
    try {
        step();
    } catch (...) {
        HandleException(sender, std::current_exception());
    }
}

// Writes an error that its caller handles itself to the handler's log, without the handler's message: a step
// the program goes on without (a refresh, a clean-up after another error, a lookup with a fallback), or a
// failure the caller reports in its own way. `step` names the step in the record ("TF_Search.FillOkresy").
// Never raises.
void LogCaughtError(const QString& step, std::exception_ptr error) noexcept;

// Runs an optional step; an error it raises is logged as above and the caller goes on. True when it ran through.
template <typename F> bool RunOptional(const QString& step, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (...) {
        LogCaughtError(step, std::current_exception());
        return false;
    }
}

// One entry of the table that turns the server's errors into the texts the users read. PostgreSQL's SQL
// state (and, where one state covers several cases, the error's text) decides; the number is the entry's
// place in the table, which is searched in order.
struct DbErrorRule {
    int number;
    QStringList sqlStates;                  // full states, or two-character classes that match every state of the class
    bool (*test)(const DbErrorItem& error); // a further condition, or null
    QString text;
};
const QList<DbErrorRule>& DbErrorTable();

// What the user reads of a database error that a window or statement shows itself: the table's text for a failure
// the table knows (a statement cancelled at the time limit, a broken key), else the first error's own words; a
// routine's own refusal (raised by RAISE) keeps its Polish words whatever its state. The server's wording of a known
// failure goes to the log only.
QString DbErrorText(const EDatabaseError& error);
// The same for an error caught by a base type: a database error in the program's words, any other in its own.
QString ErrorText(const std::exception& error);

// The handler with its log "Raporty/Kalvero_LOG_<computer>.TXT" (code page 1250, one record after another).
class TSysExceptions {
public:
    TSysExceptions();

    // Builds the log's path and makes its folder: "Raporty" beside the program, or in the user's data folder
    // when the program's folder cannot be written.
    static QString GetLogFile();
    QString LogFileName;

    // Shows the error after logging it (the dialog is modal, "&Zamknij" alone).
    void HandleException(QObject* sender, std::exception_ptr error);
    // Everything HandleException does except showing: plays the error cue, logs the records and returns the
    // dialog kind (6 local, 7 server) with the text to show.
    int ProcessException(QObject* sender, std::exception_ptr error, QString& text);

    // The translated texts of the errors, each logged as a SERVER record.
    QString CollectADOErrors(const QList<DbErrorItem>& errors);
    // The server's own descriptions, one a line (windows look for their markers in them).
    static QString GetAllErrors(const EDatabaseError& error);
    // The table's text for the error (found), else the server's description with "<NL>" as line breaks.
    static void TranslateADOError(const DbErrorItem& error, bool& found, QString& text);
    // The fixed Polish text of a common run-time error when its exact class is listed.
    static bool RuntimeErrorText(const std::exception& error, QString& text);
    static QString ErrorClassName(const std::exception& error);

    // Each appends one record; none raises. A record that cannot be written goes to the trace instead, and
    // the first failure says why.
    void LogLocalError(const QString& senderPath, const QString& className, const QString& message);
    void LogServerError(const DbErrorItem& error, int index);
    void WriteInfo2Log(const QString& text);
    // The records of an error an optional step met: its server errors and one local record naming the step.
    void LogIgnoredError(const QString& step, std::exception_ptr error);

private:
    bool append(const QString& record);
    bool m_failureReported = false;
};

// The one handler of the program, created on first use.
TSysExceptions& SysExceptions();

} // namespace kalvero
