/*
 * Keeps track of whether the database connection is alive, using two timers. While it is up, check
 * tests it at intervals, and noticeFailure lets an error handler report a break sooner; both lead
 * to markLost, which starts the retry timer. Each retry tries to reconnect, and the first success
 * stops that timer, rebuilds the session and announces the return. The m_lost flag decides which
 * half is at work.
 */
#include "U_ConnectionWatch.h"

#include "FU_Dialog.h"
#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SysVars.h"
#include "U_Trace.h"
#include "U_WinManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace kalvero {

namespace {
QPointer<TConnectionWatch> g_watch;

const char* LostText = "Utracono połączenie z serwerem bazy danych. Program połączy się ponownie, gdy serwer będzie "
                       "znów dostępny; do tego czasu praca z bazą nie jest możliwa.";
const char* LostStatus = "Brak połączenia z serwerem bazy danych - ponowne łączenie...";
const char* RestoredStatus = "Połączenie z serwerem bazy danych zostało przywrócone";
} // namespace

TConnectionWatch::TConnectionWatch(QObject* parent) : QObject(parent) {
    m_check = new QTimer(this);
    m_check->setInterval(CheckIntervalMs);
    connect(m_check, &QTimer::timeout, this, &TConnectionWatch::check);
    m_check->start();
    // Not started here: markLost starts it and a successful retry stops it.
    m_retry = new QTimer(this);
    m_retry->setInterval(RetryIntervalMs);
    connect(m_retry, &QTimer::timeout, this, [this] { retry(); });
}

// Looked up afresh on each call, as the data module may not exist yet. The result can be null, and
// callers test for it.
DbConnection* TConnectionWatch::connection() const {
    if (m_conn)
        return m_conn;
    return MyDB ? &MyDB->AdoConn1() : nullptr;
}

void TConnectionWatch::markLost() {
    if (m_lost) {
        SetStatusText(QString::fromUtf8(LostStatus));
        return;
    }
    // Raised before the signal and the message, so a further call made during either takes the
    // short path above and shows no second message.
    m_lost = true;
    Trace(QStringLiteral("TConnectionWatch: utracono połączenie z serwerem"));
    SetDBState(DBStateLost);
    SetStatusText(QString::fromUtf8(LostStatus));
    m_retry->start();
    emit connectionLost();
    // Told once; the attempts to connect again go on quietly.
    ShowDialog(dkBlad, QStringLiteral("\r\n") + QString::fromUtf8(LostText), dbZamknij, nullptr, 0, QStringLiteral("0"),
               true);
}

bool TConnectionWatch::noticeFailure() {
    DbConnection* c = connection();
    if (m_lost || (c && c->isBroken())) {
        markLost();
        return true;
    }
    return false;
}

void TConnectionWatch::check() {
    DbConnection* c = connection();
    // While the connection is lost, the retry timer does the work and this one's ticks pass idly.
    if (m_lost || !c)
        return;
    if (!c->checkAlive())
        markLost();
}

bool TConnectionWatch::retry() {
    DbConnection* c = connection();
    // True when nothing was lost, false when it was but there is no connection object to try.
    if (!m_lost || !c)
        return !m_lost;
    if (!c->reconnect())
        return false;
    m_lost = false;
    m_retry->stop();
    try {
        restoreSession();
    } catch (const std::exception& e) {
        // A failure here is only traced; the connection still counts as restored.
        Trace(QStringLiteral("TConnectionWatch: odtworzenie sesji: %1").arg(QString::fromUtf8(e.what())));
    }
    SetDBState(0);
    SetStatusText(QString::fromUtf8(RestoredStatus));
    Trace(QStringLiteral("TConnectionWatch: połączenie przywrócone"));
    emit connectionRestored();
    return true;
}

void TConnectionWatch::restoreSession() {
    DbConnection* c = connection();
    const SessionGlobals& g = G();
    if (!c || g.CurrentDB.isEmpty())
        return;
    // What the database choice gave the session lives on the server's side of the connection: made again.
    c->setStatementTimeout(g.AdoTimeOut);
    if (!SysVars)
        return;
    // The table must exist before the variables below are written to it.
    SysVars->CreateTableForSessionVars();
    if (g.CurrentMag >= 0)
        SysVars->SetSessionVar(QStringLiteral("Magazyn"), QString::number(g.CurrentMag));
    SysVars->SetSessionVar(QStringLiteral("Kasa"), QString::number(SysVars->NrKasy));
    SysVars->SetSessionVar(QStringLiteral("OkresSpraw"), SysVars->OkresSpraw.Symbol);
}

TConnectionWatch& ConnectionWatch() {
    // The application owns the watch, and the QPointer turns null when it is destroyed.
    if (!g_watch)
        g_watch = new TConnectionWatch(QCoreApplication::instance());
    return *g_watch;
}

bool ConnectionLost() {
    return g_watch && g_watch->lost();
}

} // namespace kalvero
