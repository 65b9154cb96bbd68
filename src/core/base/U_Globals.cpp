/*
 * Keeps the state one session shares: the globals behind G(), the clock that tests can fix, and
 * the command-line arguments. InitGlobals puts the globals back to their start values, and the
 * date, time and version texts read them at each call. The fixed time and the arguments are stored
 * apart from the globals, so InitGlobals leaves both as they are.
 */
#include "U_Globals.h"

#include <QDateTime>
#include <QSysInfo>
#include <QTimeZone>

namespace kalvero {

namespace {
QDateTime g_fixedNow;
QStringList g_arguments;

bool isSwitchArgument(const QString& arg) {
    if (arg.size() < 2 || arg[0] != QLatin1Char('/'))
        return false;
    // A switch is two characters, or two characters and a separator before its value; "/data/x" is a path.
    return arg.size() == 2 || arg[2] == QLatin1Char(':') || arg[2] == QLatin1Char('=');
}

// The search starts at 1 to skip the program's path. Only the slash and the letter are compared,
// without regard to case, so "/X:abc" answers to "/x"; the first match wins. The pointer refers
// into g_arguments and is good only until SetCommandLine replaces the list.
const QString* findSwitch(const QString& sw) {
    const QString key = sw.left(2);
    for (int i = 1; i < g_arguments.size(); ++i) {
        const QString& a = g_arguments[i];
        if (isSwitchArgument(a) && a.left(2).compare(key, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}
} // namespace

QDate Clock::today() {
    return now().date();
}
QDateTime Clock::now() {
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}
QDate Clock::workDate() {
    return G().DataPracy.isValid() ? G().DataPracy : today();
}
void Clock::setFixedNow(const QDateTime& when) {
    g_fixedNow = when;
}

SessionGlobals& G() {
    static SessionGlobals globals;
    return globals;
}

QString GetTempDir() {
    QString t = qEnvironmentVariable("TMP");
    if (t.isEmpty())
        t = qEnvironmentVariable("TEMP");
    return t;
}

QString GetOSVersion() {
    return QSysInfo::prettyProductName();
}

void InitGlobals() {
    SessionGlobals& g = G();
    // Everything set earlier is discarded here, so settings must be loaded after this call.
    g = SessionGlobals();
    // Taken from Clock, so a time fixed by a test also sets the work date.
    g.DataPracy = Clock::today();
    QString tmp = GetTempDir();
    if (!tmp.endsWith(QLatin1Char('/')))
        tmp += QLatin1Char('/');
    g.TempDir = tmp;
    g.AdoTimeOut = 300;
    g.OSVersionInfo = GetOSVersion();
}

const QStringList& TypyDokSprz() {
    static const QStringList kinds{QStringLiteral("FaVat"),   QStringLiteral("FaVatPar"), QStringLiteral("FaKor"),
                                   QStringLiteral("Paragon"), QStringLiteral("FaKorPar"), QStringLiteral("KorPar"),
                                   QStringLiteral("FaDoPar")};
    return kinds;
}

const QStringList& FormatyPrecyzji() {
    static const QStringList f{QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                               QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000")};
    return f;
}

bool IsCorrectionType(const QString& kind) {
    return kind == QStringLiteral("FaKor") || kind == QStringLiteral("FaKorPar") || kind == QStringLiteral("KorPar");
}

// Compared without regard to case, unlike the exact match in IsCorrectionType.
bool IsParagonType(const QString& kind) {
    return kind.toUpper() == QStringLiteral("PARAGON");
}

QString ProgramVersion() {
    return QStringLiteral(KALVERO_VERSION);
}

QString MainWindowCaption(const QString& version) {
    return QStringLiteral("Kalvero. v%1 (Client/Server for PostgreSQL). ").arg(version);
}

QString GetVersionText() {
    return QStringLiteral("Kalvero v.%1 / DB v.%2").arg(ProgramVersion(), G().WersjaBazy);
}

void SetCommandLine(const QStringList& arguments) {
    g_arguments = arguments;
}

bool HasSwitch(const QString& sw) {
    return findSwitch(sw) != nullptr;
}

// The value starts after the slash, letter and separator and is cut to 128 characters: "/d:abc"
// gives "abc". A bare "/d" gives an empty text just as a missing switch does; HasSwitch tells them
// apart.
QString GetSwitchValue(const QString& sw) {
    const QString* a = findSwitch(sw);
    return a ? a->mid(3, 128) : QString();
}

QString FormatShortDate(const QDate& d) {
    return d.toString(G().Fmt.ShortDateFormat);
}
QString FormatShortTime(const QTime& t) {
    return t.toString(G().Fmt.ShortTimeFormat);
}
QString FormatLongTime(const QTime& t) {
    const QString f = G().Fmt.LongTimeFormat.isEmpty() ? G().Fmt.ShortTimeFormat : G().Fmt.LongTimeFormat;
    return t.toString(f);
}

} // namespace kalvero
