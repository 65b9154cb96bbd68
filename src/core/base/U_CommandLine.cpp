/*
 * Carries out administrative commands given on the command line: creating, starting, probing and
 * stopping the private database server, and creating or upgrading a program database.
 * RunMaintenanceCommand first decides whether the arguments concern it, has parseArguments check
 * them against the Options table and turn them into a map from name to value, then runs the first
 * command it finds in a fixed order. A password is read only in the branches that need one, once
 * the arguments have been accepted. The exit code is 0 for success, 1 for a failure or an absent
 * private server, and 2 for wrong arguments.
 */
#include "U_CommandLine.h"

#include "U_LocalCluster.h"
#include "U_LoginCore.h"
#include "U_Schema.h"
#include "U_Server.h"
#include "U_SysExceptions.h"

#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

namespace kalvero {

namespace {

QString osUserName() {
    // getpwuid returns null when the effective user id has no account entry, as can happen in a
    // container; the fixed name below then serves as the login.
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("kalvero");
}

// Reads one line from the terminal without showing what is typed.
QString readHiddenLine() {
    termios old{};
    // This fails when standard input is not a terminal; the line is then read as it comes and
    // there are no settings to restore.
    const bool haveTerm = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (haveTerm) {
        termios quiet = old;
        // Only the echo is switched off, so the terminal goes on handling backspace and hands the
        // line over at Enter. TCSAFLUSH also discards keys typed before the prompt, which would
        // otherwise become part of the password.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    char c = 0;
    // Reading one byte at a time takes nothing beyond the line end. End of input or a read error
    // also ends the loop, and what was read so far is the result.
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line += c;
    if (haveTerm)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The bytes are decoded together at the end, because one character may take several bytes.
    return QString::fromLocal8Bit(line);
}

// The password of a maintenance command: from KALVERO_PASSWORD or KALVERO_ADMIN_PASSWORD (both then removed
// from the environment, so no child process inherits them), else asked for at a terminal without echo, else
// the first line of standard input.
QString readPassword(QTextStream& in, QTextStream& out, const QString& login) {
    // The first variable wins when both are set; an empty one counts as not set and the search
    // goes on.
    for (const char* var : {"KALVERO_PASSWORD", "KALVERO_ADMIN_PASSWORD"}) {
        const QString fromEnv = qEnvironmentVariable(var);
        if (!fromEnv.isEmpty()) {
            // The value is already held in fromEnv, so clearing the environment does not lose it.
            ForgetPasswordVariables();
            return fromEnv;
        }
    }
    ForgetPasswordVariables();
    if (::isatty(STDIN_FILENO)) {
        // The prompt has no line end, so without the flush it could stay in the buffer while the
        // program already waits for the keys.
        out << QStringLiteral("Hasło użytkownika %1: ").arg(login) << Qt::flush;
        const QString typed = readHiddenLine();
        // The Enter that ended the typing was not echoed, so the line is ended here.
        out << Qt::endl;
        return PasswordFromInput(typed);
    }
    return PasswordFromInput(in.readLine());
}

// One known switch, its name written without the leading "--". With takesValue a non-empty value
// is required; without it a value is refused.
struct Option {
    const char* name;
    bool takesValue;
};
// Commands and their options share this table. A new switch needs an entry here to be accepted and
// a use in RunMaintenanceCommand to have an effect, and the help text lists it separately.
const Option Options[] = {
    {"init-local-server", false},
    {"start-local-server", false},
    {"local-server-exists", false},
    {"stop-local-server", false},
    {"create-database", true},
    {"upgrade-database", true},
    {"server", true},
    {"user", true},
    {"demo", false},
    {"local-dir", true},
    {"help", false},
};

// The switches given: name -> value (empty for a switch without one). False with a Polish message when a
// switch is unknown, lacks its value, or is given a value that is itself a switch.
bool parseArguments(const QStringList& arguments, QMap<QString, QString>& given, QString& error) {
    // Element 0 is the program's own name. The first error stops the loop, so after false the map
    // may hold the switches read before it.
    for (int i = 1; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("-?"))
            arg = QStringLiteral("--help");
        if (!arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("Nieoczekiwany argument \"%1\": polecenia i ich wartości zaczynają się od "
                                   "\"--\" (zob. --help).")
                        .arg(arg);
            return false;
        }
        QString name = arg.mid(2);
        QString value;
        bool inlineValue = false;
        // Only the first "=" separates, so "--user=a=b" gives the name "user" and the value "a=b".
        if (const int eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        const Option* option = nullptr;
        for (const Option& o : Options)
            if (name == QLatin1String(o.name))
                option = &o;
        if (!option) {
            error = QStringLiteral("Nieznane polecenie lub opcja \"--%1\" (zob. --help).").arg(name);
            return false;
        }
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Opcja --%1 wymaga wartości.").arg(name);
                return false;
            }
            value = arguments[++i];
            // Without this check "--create-database --demo" would take "--demo" as the database
            // name. A value that really begins with "--" can still be given after "=", as that
            // form does not come through here.
            if (value.startsWith(QLatin1String("--"))) {
                error = QStringLiteral("Opcja --%1 wymaga wartości, a podano po niej \"%2\". Podaj wartość zaraz "
                                       "po opcji (np. --%1 NAZWA).")
                            .arg(name, value);
                return false;
            }
        } else if (!option->takesValue && inlineValue) {
            error = QStringLiteral("Opcja --%1 nie przyjmuje wartości.").arg(name);
            return false;
        }
        // Catches both "--user=" and an empty argument after "--user".
        if (option->takesValue && value.isEmpty()) {
            error = QStringLiteral("Opcja --%1 wymaga niepustej wartości.").arg(name);
            return false;
        }
        // A repeated switch replaces the earlier one, so its last value counts.
        given.insert(name, value);
    }
    return true;
}

} // namespace

// The defaults named in this text are set in RunMaintenanceCommand; change both together.
QString MaintenanceHelpText() {
    return QStringLiteral(
        "Kalvero Magazynowy - polecenia administracyjne (bez okien):\n"
        "  --init-local-server [--user NAZWA]    tworzy i uruchamia prywatny serwer bazy danych\n"
        "                                        (NAZWA - administrator serwera, domyślnie użytkownik systemu)\n"
        "  --start-local-server                  uruchamia prywatny serwer bazy danych\n"
        "  --stop-local-server                   zatrzymuje prywatny serwer (ostrzega o podłączonych klientach)\n"
        "  --local-server-exists                 kod wyjścia 0, gdy prywatny serwer istnieje\n"
        "  --create-database NAZWA [--demo]      tworzy nową bazę programu (z --demo: z danymi pokazowymi)\n"
        "  --upgrade-database NAZWA              aktualizuje bazę programu do wersji tego programu\n"
        "Opcje:\n"
        "  --server SERWER                       serwer: (local) albo host[:port] (domyślnie (local))\n"
        "  --user NAZWA                          login na serwerze (domyślnie użytkownik systemu)\n"
        "  --local-dir FOLDER                    folder prywatnego serwera\n"
        "  --help                                ten opis\n"
        "Hasło jest czytane ze zmiennej KALVERO_PASSWORD lub KALVERO_ADMIN_PASSWORD, a gdy ich brak - z "
        "terminala\n(bez wyświetlania) albo z pierwszego wiersza wejścia. Nigdy nie podaje się go w wierszu "
        "poleceń.\n");
}

// Each command returns as soon as it is done, so of several commands given together only the first
// one tested runs: "--stop-local-server --start-local-server" starts the server and stops nothing.
std::optional<int> RunMaintenanceCommand(const QStringList& arguments, QTextStream& in, QTextStream& out,
                                         QTextStream& err) {
    // Only arguments that start with "--" belong to the maintenance commands; "/x" switches are the GUI's.
    bool any = false;
    // One such argument anywhere claims the whole command line, and parseArguments then refuses a
    // "/x" switch standing beside it.
    for (int i = 1; i < arguments.size(); ++i)
        any = any || arguments[i].startsWith(QLatin1String("--")) || arguments[i] == QLatin1String("-h");
    if (!any)
        return std::nullopt;
    QMap<QString, QString> given;
    QString error;
    if (!parseArguments(arguments, given, error)) {
        err << error << Qt::endl;
        return 2;
    }
    // Help comes before any command, so it needs neither a server nor a password and wins over
    // commands given with it.
    if (given.contains(QStringLiteral("help"))) {
        out << MaintenanceHelpText() << Qt::flush;
        return 0;
    }
    auto isSet = [&](const char* name) { return given.contains(QString::fromLatin1(name)); };
    auto value = [&](const char* name) { return given.value(QString::fromLatin1(name)); };
    const QString base =
        isSet("local-dir") ? QFileInfo(value("local-dir")).absoluteFilePath() : LocalCluster::defaultBaseDir();
    // The same name becomes the administrator of a new private server and the login for the
    // database commands.
    const QString login = isSet("user") ? value("user") : osUserName();
    const QString server = isSet("server") ? value("server") : QString::fromLatin1(LocalServerName);
    try {
        if (isSet("init-local-server")) {
            LocalCluster c(base);
            // An existing server is kept and no password is asked for; it is only started, like a
            // new one.
            if (c.exists()) {
                out << "Lokalny serwer bazy danych już istnieje: " << base << Qt::endl;
            } else {
                const QString pw = readPassword(in, out, login);
                c.init(login, pw);
                out << "Utworzono lokalny serwer bazy danych w " << base << ", administrator: " << login << Qt::endl;
            }
            c.start();
            return 0;
        }
        if (isSet("local-server-exists"))
            return LocalCluster(base).exists() ? 0 : 1;
        if (isSet("start-local-server")) {
            LocalCluster c(base);
            // Asked before start(), because afterwards the two cases could no longer be told apart
            // for the message.
            const bool was = c.isRunning();
            c.start();
            out << (was ? "Lokalny serwer bazy danych już działa: " : "Uruchomiono lokalny serwer bazy danych: ")
                << base << Qt::endl;
            return 0;
        }
        if (isSet("stop-local-server")) {
            LocalCluster c(base);
            if (!c.isRunning()) {
                out << "Lokalny serwer bazy danych nie działa (" << base << "); nic nie zatrzymano." << Qt::endl;
                return 0;
            }
            // This is a warning only: it asks for no consent and the server is stopped next.
            if (const int clients = c.clientCount(); clients > 0)
                err << QStringLiteral("Uwaga: do lokalnego serwera jest podłączonych klientów: %1. Ich połączenia "
                                      "zostaną przerwane, a niezapisane zmiany w nich utracone.")
                           .arg(clients)
                    << Qt::endl;
            c.stop();
            out << "Zatrzymano lokalny serwer bazy danych: " << base << Qt::endl;
            return 0;
        }
        if (isSet("create-database") || isSet("upgrade-database")) {
            const QString pw = readPassword(in, out, login);
            DbConnection conn;
            // The connection is opened before the named database comes into play, since for a
            // creation that database does not exist yet.
            conn.open(ResolveServer(server, login, pw, base));
            if (isSet("create-database")) {
                const QString name = value("create-database");
                Schema::createDatabase(conn, name);
                // The second connection copies the parameters of the first and differs only in the
                // database, so the data is loaded into the new database under the same login.
                ConnectParams p = conn.params();
                p.database = name;
                DbConnection db;
                db.open(p);
                if (isSet("demo"))
                    Schema::loadDemoData(db);
                else
                    Schema::loadStarterData(db);
                out << "Utworzono bazę danych " << name << " w wersji " << Schema::versionText(Schema::programVersion())
                    << Qt::endl;
            } else {
                const QString name = value("upgrade-database");
                // The name is checked before the connection moves to that database, so an
                // exception here leaves it untouched.
                Schema::refuseForeignDatabaseName(name);
                conn.useDatabase(name);
                QStringList notes;
                const int v = Schema::upgradeProgramDatabase(conn, &notes);
                out << "Baza danych " << name << " ma wersję " << Schema::versionText(v) << Qt::endl;
                for (const QString& n : notes)
                    out << n << Qt::endl;
            }
            return 0;
        }
    } catch (const EDatabaseError& e) {
        // Handlers are tried in order, so this one stands before the general one to give server
        // errors their own prefix.
        err << "Błąd z serwera: " << DbErrorText(e) << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << ErrorText(e) << Qt::endl;
        return 1;
    }
    // Reached when only options were given, for instance "--user" alone.
    err << "Nie podano polecenia. Dostępne polecenia opisuje --help." << Qt::endl;
    return 2;
}

} // namespace kalvero
