// The error log, the database error table and the texts of the exception handler. Showing the error is in
// U_SysExceptionsUi.cpp.
#include "U_SysExceptions.h"

#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_Globals.h"
#include "U_Sounds.h"
#include "U_Trace.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <any>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <typeindex>
#include <variant>

namespace kalvero {

namespace {

constexpr int LocalIndent = 28;
constexpr int ServerIndent = 30;

bool messageHas(const DbErrorItem& e, const char* words) {
    return e.description.contains(QLatin1String(words), Qt::CaseInsensitive);
}

// Syntax errors share one state; the text tells a wrong keyword or a wrong INSERT from the rest.
bool plainSyntaxError(const DbErrorItem& e) {
    return !messageHas(e, "at or near") && !messageHas(e, "INSERT has more");
}
bool syntaxNearWord(const DbErrorItem& e) {
    return messageHas(e, "at or near");
}
bool insertShapeError(const DbErrorItem& e) {
    return e.sqlState != QLatin1String("42601") || messageHas(e, "INSERT has more");
}
// A wait for a lock that lasted longer than the session allows (lock_timeout), as against a lock refused at once.
bool lockWaitTooLong(const DbErrorItem& e) {
    return LockWaitTooLong(e);
}
bool lockNotWaitedFor(const DbErrorItem& e) {
    return !lockWaitTooLong(e);
}
// The server's refusal of a table a login holds no write privilege on (a login that may only read holds none); the
// program's own refusals of the same kind are worded already.
bool noWritePrivilege(const DbErrorItem& e) {
    return messageHas(e, "permission denied for table") || messageHas(e, "permission denied for view");
}
bool insideRaise(const DbErrorItem& e) {
    return e.context.contains(QLatin1String("RAISE")) || messageHas(e, "RAISE");
}

// A routine's refusal names a column by its table, as a statement at SQL writes it ("tblreceptury.nailosc: ...");
// where the window that wrote the row knows the column's caption, the user reads the caption instead.
QString withCaption(QString text, const DbErrorItem& e) {
    if (e.columnLabel.isEmpty() || e.columnName.isEmpty())
        return text;
    if (!e.tableName.isEmpty())
        text.replace(e.tableName + QLatin1Char('.') + e.columnName, e.columnLabel, Qt::CaseInsensitive);
    return text;
}

std::unique_ptr<TSysExceptions> g_handler;

// The table whose row a lock wait was for, as the server's context names it ("while locking tuple (0,1) in relation
// \"tbldoktrans\""); empty when the wait was for something else.
QString lockedTable(const DbErrorItem& e) {
    static const QRegularExpression relation(QStringLiteral("tuple \\([0-9,]+\\) in relation \"([^\"]+)\""));
    const QRegularExpressionMatch m = relation.match(e.context);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// The table the program's users know, written for PostgreSQL. Each entry keeps its place and text; the
// states are those of the server's failures that mean the same to the user.
const QList<DbErrorRule>& DbErrorTable() {
    static const QList<DbErrorRule> table{
        // 1: a second row with the same unique key
        {1,
         {QStringLiteral("23505")},
         nullptr,
         QStringLiteral("Podana wartość klucza już istnieje. Nie można wstawić drugiej pozycji z takim samym kluczem")},
        // 2: a row that conflicts with another through an exclusion constraint
        {2,
         {QStringLiteral("23P01")},
         nullptr,
         QStringLiteral("Podana wartość klucza już istnieje. Nie można wstawić drugiej pozycji z takim samym kluczem")},
        // 3: a required column left empty
        {3, {QStringLiteral("23502")}, nullptr, QStringLiteral("Wartość pola nie może być pusta")},
        // 4: a CHECK constraint refused the row
        {4,
         {QStringLiteral("23514")},
         nullptr,
         QStringLiteral("Aktualizacja nie powiodła się z powodu przekroczenia ograniczenia")},
        // 5: a foreign key refused the row (a missing parent, or children left behind)
        {5,
         {QStringLiteral("23503")},
         nullptr,
         QStringLiteral("Nastąpiło naruszenie ograniczenia w połączeniu kluczy tabel")},
        // 6: the statement was cancelled (by the user or the statement time-out)
        {6, {QStringLiteral("57014")}, nullptr, QStringLiteral("Instrukcja została zatrzymana")},
        // 7: a statement refused because an earlier one of the same transaction failed
        {7, {QStringLiteral("25P02")}, nullptr, QStringLiteral("Instrukcja została zatrzymana")},
        // 8: a lock refused at once, or the statement chosen as a deadlock's victim
        {8,
         {QStringLiteral("55P03"), QStringLiteral("40P01")},
         lockNotWaitedFor,
         QStringLiteral("Instrukcja została zatrzymana")},
        // 9: a syntax error, typically at the end of the text
        {9,
         {QStringLiteral("42601")},
         plainSyntaxError,
         QStringLiteral("Nieprawidłowa składnia zapytania SQL w linii")},
        // 10: a syntax error at a word of the statement
        {10,
         {QStringLiteral("42601")},
         syntaxNearWord,
         QStringLiteral("Nieprawidłowa składnia zapytania SQL w pobliżu słowa kluczowego")},
        // 11: an INSERT whose columns and values do not match the table
        {11,
         {QStringLiteral("42601"), QStringLiteral("42703")},
         insertShapeError,
         QStringLiteral("Błąd dodania pozycji. Nazwa kolumny lub liczba podanych wartości nie odpowiada definicji "
                        "tabeli")},
        // 12: a text that is no date or time
        {12,
         {QStringLiteral("22007"), QStringLiteral("22008")},
         nullptr,
         QStringLiteral("Błąd składni dla konwersji wartości daty/czasu z ciągu znaków")},
        // 13: a value written into an identity column generated always
        {13,
         {QStringLiteral("428C9")},
         nullptr,
         QStringLiteral("Bieżące zapytanie SQL nie może bezpośrednio nadać wartości dla kolumny IDENTITY")},
        // 14: the row was changed by someone else since it was read
        {14,
         {QStringLiteral("40001")},
         nullptr,
         QStringLiteral("Pozycja do aktualizacji nie może być znaleziona. Dane mogły być zmienione od ostatniego "
                        "odczytu")},
        // 15: a RAISE given a parameter of the wrong type
        {15,
         {QStringLiteral("42804")},
         insideRaise,
         QStringLiteral("Niewłaściwy typ danych parametru funkcji RAISERROR")},
        // 16: a number too large for its column or type
        {16,
         {QStringLiteral("22003")},
         nullptr,
         QStringLiteral("Błąd przepełnienia przy konwersji zmiennych typu numeric")},
        // 17: a RAISE with wrong parameters (re-raise outside a handler, wrong options)
        {17,
         {QStringLiteral("0Z002"), QStringLiteral("P0000")},
         nullptr,
         QStringLiteral("Błąd w instrukcji RAISERROR. Nieprawidłowe parametry")},
        // 18: a text that cannot be cast to the type asked for
        {18,
         {QStringLiteral("22P02"), QStringLiteral("22018")},
         nullptr,
         QStringLiteral("Nieprawidłowa wartość znaku dla instrukcji CAST")},
        // 19: a routine called without the parameters it needs, or a statement missing a bound value
        {19,
         {QStringLiteral("42883"), QStringLiteral("08P01")},
         nullptr,
         QStringLiteral("Procedura SQL wymaga dodatkowego paramteru")},
        // 20: a statement meant for one row found several
        {20,
         {QStringLiteral("21000")},
         nullptr,
         QStringLiteral("Informacja o kluczowej kolumnie jest niedostateczna lub nieprawidłowa")},
        // 21: the connection failed or the server went away (also a failure the driver gave no state for)
        {21,
         {QStringLiteral("08"), QStringLiteral("57P01"), QStringLiteral("57P02"), QStringLiteral("57P03"),
          QStringLiteral("53300"), QString()},
         nullptr,
         QStringLiteral("Błąd połączenia")},
        // 22: a text longer than its column
        {22, {QStringLiteral("22001")}, nullptr, QStringLiteral("Tekst jest dłuższy, niż pozwala pole")},
        // 23: a save waited longer than the session allows for a lock another user's unfinished save holds
        {23,
         {QStringLiteral("55P03")},
         lockWaitTooLong,
         QStringLiteral("Zapis czekał zbyt długo, aż inny użytkownik zakończy zapis tych samych danych. Nic nie "
                        "zostało zapisane: zapisz ponownie za chwilę.")},
        // 24: a write to a table the login holds no privilege on
        {24,
         {QStringLiteral("42501")},
         noWritePrivilege,
         QStringLiteral("Masz dostęp tylko do odczytu. Zmiany w tym oknie są niedozwolone.")},
    };
    return table;
}

QString DbErrorText(const EDatabaseError& error) {
    if (error.errors().isEmpty())
        return QString::fromUtf8(error.what());
    const DbErrorItem& first = error.errors().first();
    bool found = false;
    QString text;
    TSysExceptions::TranslateADOError(first, found, text);
    // A routine's own refusal may share a state with the server's failures (a date out of range): its words stand.
    if (found && first.context.contains(QLatin1String("at RAISE")))
        text = QString(first.description).replace(QLatin1String("<NL>"), QLatin1String("\n"));
    return found && !first.context.contains(QLatin1String("at RAISE")) ? text : withCaption(text, first);
}

QString ErrorText(const std::exception& error) {
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&error))
        return DbErrorText(*db);
    return QString::fromUtf8(error.what());
}

TSysExceptions::TSysExceptions() : LogFileName(GetLogFile()) {}

QString TSysExceptions::GetLogFile() {
    Trace(QStringLiteral("TSysExceptions.GetLogFile: start"));
    const QString dir = WritableProgramSubDir(QStringLiteral("Raporty"));
    Trace(QStringLiteral("TSysExceptions.GetLogFile: folder %1").arg(dir));
    if (!QDir(dir).exists())
        Trace(QStringLiteral("TSysExceptions.GetLogFile: nie można utworzyć folderu %1").arg(dir));
    QString computer = QSysInfo::machineHostName();
    computer.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = QDir(dir).filePath(QStringLiteral("Kalvero_LOG_%1.TXT").arg(computer));
    Trace(QStringLiteral("TSysExceptions.GetLogFile: %1").arg(path));
    return path;
}

bool TSysExceptions::append(const QString& record) {
    QString error;
    bool ok = false;
    try {
        ok = AppendAnsiText(LogFileName, record, &error);
    } catch (...) {
        // Reported below, with the record, to the trace.
        error = QStringLiteral("nieznany błąd");
    }
    if (ok)
        return true;
    if (!m_failureReported) {
        m_failureReported = true;
        Trace(QStringLiteral("TSysExceptions: nie można zapisać dziennika błędów %1: %2. Wpisy trafiają do śladu "
                             "programu.")
                  .arg(LogFileName, error));
    }
    Trace(QStringLiteral("TSysExceptions: wpis dziennika:") + record);
    return false;
}

namespace {
QString stamp() {
    const QDateTime now = Clock::now();
    return FormatShortDate(now.date()) + QLatin1Char('.') + FormatLongTime(now.time());
}
QString hex(quint32 value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
} // namespace

void TSysExceptions::LogLocalError(const QString& senderPath, const QString& className, const QString& message) {
    const QString pad(LocalIndent, QLatin1Char(' '));
    append(QStringLiteral("\r\n%1.LOCAL.Source:%2\r\n%3.Except:%4\r\n%3.Msg:%5")
               .arg(stamp(), senderPath, pad, className, message));
}

void TSysExceptions::LogServerError(const DbErrorItem& error, int index) {
    const QString prefix = stamp() + QLatin1String(".SERVER");
    QString record = QStringLiteral("\r\n");
    record += index == 0 ? QStringLiteral("\r\n") + prefix : QString(prefix.size(), QLatin1Char(' '));
    record += QLatin1Char('.') + hex(quint32(index), 3) + QLatin1Char('.') + hex(error.number, 8) + QLatin1Char('.') +
              hex(error.nativeError, 8);
    const QString pad(ServerIndent, QLatin1Char(' '));
    record += QStringLiteral("\r\n%1.Msg:%2").arg(pad, error.description);
    record += QStringLiteral("\r\n%1.Source:%2").arg(pad, error.source);
    record += QStringLiteral("\r\n%1.SQLstate:%2").arg(pad, error.sqlState);
    if (!error.detail.isEmpty())
        record += QStringLiteral("\r\n%1.Detail:%2").arg(pad, error.detail);
    append(record);
}

void TSysExceptions::WriteInfo2Log(const QString& text) {
    Trace(QStringLiteral("TSysExceptions.WriteInfo2Log: init"));
    append(QStringLiteral("\r\n%1.INFO.%2").arg(stamp(), text));
    Trace(QStringLiteral("TSysExceptions.WriteInfo2Log: done"));
}

void TSysExceptions::TranslateADOError(const DbErrorItem& error, bool& found, QString& text) {
    found = false;
    text = error.description;
    text.replace(QLatin1String("<NL>"), QLatin1String("\n"));
    for (const DbErrorRule& rule : DbErrorTable()) {
        bool stateMatches = false;
        for (const QString& s : rule.sqlStates) {
            if (s.size() == 2 ? error.sqlState.startsWith(s) : error.sqlState == s) {
                stateMatches = true;
                break;
            }
        }
        if (stateMatches && (!rule.test || rule.test(error))) {
            found = true;
            text = rule.text;
            return;
        }
    }
}

QString TSysExceptions::CollectADOErrors(const QList<DbErrorItem>& errors) {
    QString result;
    for (int i = 0; i < errors.size(); ++i) {
        const DbErrorItem& e = errors[i];
        LogServerError(e, i);
        try {
            bool found = false;
            QString text;
            TranslateADOError(e, found, text);
            result += found ? text : withCaption(text, e);
            // The server's own wording goes to the log only; the user is told which field, in the window's words.
            // A refusal of the program's own says all the user needs in its message: its detail names the rows by
            // their keys, for the log.
            if (found && !e.columnName.isEmpty())
                result += QStringLiteral("\nPole: ") + (e.columnLabel.isEmpty() ? e.columnName : e.columnLabel);
            else if (found && lockWaitTooLong(e) && !lockedTable(e).isEmpty())
                result += QStringLiteral("\nTabela: ") + lockedTable(e);
            result += QLatin1Char('\n');
        } catch (...) {
            // Every server record is in the log already (above); only the text shown stops here.
            break;
        }
    }
    return result.trimmed();
}

QString TSysExceptions::GetAllErrors(const EDatabaseError& error) {
    return error.allDescriptions();
}

bool TSysExceptions::RuntimeErrorText(const std::exception& error, QString& text) {
    struct Entry {
        std::type_index type;
        const char* text;
    };
    // Exact classes only: a subclass keeps its own message.
    static const Entry entries[] = {
        {typeid(EConvertError), "Nieprawidłowa wartość"},
        {typeid(std::domain_error), "Błąd obliczeń"},
        {typeid(ERangeError), "Przekroczono dopuszczalny zakres"},
        {typeid(std::out_of_range), "Przekroczono dopuszczalny zakres"},
        {typeid(std::range_error), "Przekroczono dopuszczalny zakres"},
        {typeid(std::bad_alloc), "Brak pamięci dla operacji"},
        {typeid(std::bad_array_new_length), "Brak pamięci dla operacji"},
        {typeid(std::overflow_error), "Przepełnienie zakresu zmiennej w obliczeniach"},
        {typeid(std::underflow_error), "Wartość zbyt mała"},
        {typeid(std::bad_function_call), "Błąd metody Abstract"},
        {typeid(std::bad_variant_access), "Błąd zmiennej typu VARIANT"},
        {typeid(std::bad_any_cast), "Błąd zmiennej typu VARIANT"},
    };
    const std::type_index t(typeid(error));
    for (const Entry& e : entries) {
        if (e.type == t) {
            text = QString::fromUtf8(e.text);
            return true;
        }
    }
    return false;
}

QString TSysExceptions::ErrorClassName(const std::exception& error) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    QString result = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(typeid(error).name());
    std::free(name);
    if (result.startsWith(QLatin1String("kalvero::")))
        result = result.mid(9);
    return result;
}

int TSysExceptions::ProcessException(QObject* sender, std::exception_ptr error, QString& text) {
    text.clear();
    QString message;
    QString className = QStringLiteral("(nieznany)");
    QList<DbErrorItem> serverErrors;
    bool isDatabase = false;
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        isDatabase = true;
        serverErrors = e.errors();
        message = QString::fromUtf8(e.what());
        className = ErrorClassName(e);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
        className = ErrorClassName(e);
        RuntimeErrorText(e, text);
        if (text.isEmpty())
            text = message;
    } catch (...) {
        // Not one of ours: shown and logged below as "Nieznany błąd" of an unknown class.
    }
    if (isDatabase)
        text = message;
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Nieznany błąd");
    PlaySoundCode(QStringLiteral("0"));
    const QString serverText = CollectADOErrors(serverErrors);
    if (isDatabase) {
        if (!serverText.isEmpty()) {
            text = serverText;
            return 7;
        }
        return 6;
    }
    if (!serverText.isEmpty())
        text += QLatin1Char('\n') + serverText;
    QString source;
    try {
        source = GetSenderPath(sender);
    } catch (...) {
        // The record is written without the sender's path.
        source = QStringLiteral("NIL");
    }
    LogLocalError(source, className, message);
    return 6;
}

void TSysExceptions::LogIgnoredError(const QString& step, std::exception_ptr error) {
    QString className = QStringLiteral("(nieznany)");
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        const QList<DbErrorItem> items = e.errors();
        for (int i = 0; i < items.size(); ++i)
            LogServerError(items[i], i);
        className = ErrorClassName(e);
        message = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        className = ErrorClassName(e);
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Not one of ours: the record says so through its class name.
    }
    LogLocalError(step, className, message);
}

void LogCaughtError(const QString& step, std::exception_ptr error) noexcept {
    try {
        SysExceptions().LogIgnoredError(step, error);
    } catch (...) {
        // The log itself failed (no memory for the record): the trace is the last place left.
        Trace(QStringLiteral("LogCaughtError: nie można zapisać wpisu dla ") + step);
    }
}

TSysExceptions& SysExceptions() {
    if (!g_handler)
        g_handler = std::make_unique<TSysExceptions>();
    return *g_handler;
}

} // namespace kalvero
