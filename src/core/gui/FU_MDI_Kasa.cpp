/*
 * Shows which cash desk the session works on, together with the figures read for it. FillListaKas
 * builds the menu of choices, ListaKasClick stores the number picked in SysVars and in a session
 * variable, and ShowKasaStatus rewrites the panel and the registered labels before calling
 * RefreshStanKasy. That call leaves StanKasy, UtargDzienny, the reading time and the
 * StanKasyOdczytany flag behind, and PaintStanKasy draws from them later without reading the
 * figures again. A desk number below zero means none is chosen, so 0 counts as a desk.
 */
#include "FU_MDI.h"

#include "FU_Dialog.h"
#include "FU_MDI_p.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>

// The main window's cash-desk status: the session's cash desk, its state and the day's takings, in the status
// bar and on the desktop.

namespace kalvero {

namespace {
// The windows' labels that show the cash desk chosen; a closed window's label drops out by itself.
QList<QPointer<QLabel>>& kasaInfoLabels() {
    static QList<QPointer<QLabel>> labels;
    return labels;
}
} // namespace

// Entries of destroyed labels are pruned here, on each registration. The new label gets no text
// yet; ShowKasaStatus fills it on its next run.
void ShowKasaInfoIn(QLabel* label) {
    QList<QPointer<QLabel>>& labels = kasaInfoLabels();
    labels.removeAll(nullptr);
    labels << label;
}

using mdi::msg;

namespace {
// When the figures were last read: the panel and the desktop show this time, not the time they are painted.
QTime& stanKasyGodzina() {
    static QTime t;
    return t;
}

// Whether the login may see the cash figures; without the answer they stay hidden.
bool kasaDozwolona() {
    bool allowed = false;
    RunOptional(QStringLiteral("TF_MDI.UprawnionyDoKasy"), [&allowed] { allowed = UprawnionyDoKasy(); });
    return allowed;
}
} // namespace

// Must run before ShowKasaStatus: when desks are in use and none is chosen, an empty list is what
// makes the panel say BRAK instead of Wybierz.
void TF_MDI::FillListaKas(const DbRows& rows) {
    m_listaKas->clear();
    for (const DbRow& r : rows) {
        const int nr = int(r.integer(QStringLiteral("NrKasy")));
        // The name goes in with the last arg call, so a percent sign inside it is not taken for a
        // placeholder. Desk 2 named Sklep reads "2. Sklep".
        QAction* a = m_listaKas->addAction(QStringLiteral("%1. %2").arg(nr).arg(r.str(QStringLiteral("Nazwa"))));
        a->setProperty("Tag", nr);
        connect(a, &QAction::triggered, this, [this, nr] { ListaKasClick(nr); });
    }
}

// The order of the cases matters: a chosen desk wins even when UzywajKase is off, and the list is
// looked at only when desks are in use but none is chosen.
void TF_MDI::ShowKasaStatus() {
    if (SysVars && SysVars->NrKasy >= 0) {
        m_kasa->setText(QStringLiteral(" %1 ").arg(SysVars->NrKasy));
        QString name;
        // The tooltip goes without the name when it cannot be read.
        RunOptional(QStringLiteral("TF_MDI.ShowKasaStatus"),
                    [this, &name] { name = NazwaKasy(conn(), SysVars->NrKasy); });
        m_kasa->setToolTip(QStringLiteral("Wybrana kasa: ") + name);
    } else if (!G().UzywajKase) {
        m_kasa->setText(QStringLiteral(" K:Obrót "));
        m_kasa->setToolTip(QStringLiteral("Wpłaty - Obrót bez prowadzenia kasy"));
    } else if (!m_listaKas->actions().isEmpty()) {
        m_kasa->setText(QStringLiteral(" Wybierz "));
        m_kasa->setToolTip(QStringLiteral("Kasa nie wybrana"));
    } else {
        m_kasa->setText(QStringLiteral(" BRAK "));
        m_kasa->setToolTip(QStringLiteral("Brak zdefiniowanych kas dla bieżącego użytkownika"));
    }
    // repaint draws at once, where update would wait for the event loop, so the new desk is on
    // screen before the figures are read.
    m_kasa->repaint();
    for (const QPointer<QLabel>& label : std::as_const(kasaInfoLabels()))
        if (label)
            label->setText(m_kasa->toolTip());
    // Lets pending paints through but holds back clicks and keys, so the user cannot pick another
    // desk in the middle of this refresh.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (G().CurrentDB.isEmpty())
        return;
    RefreshStanKasy();
}

void TF_MDI::ListaKasClick(int nrKasy) {
    try {
        SysVars->NrKasy = nrKasy;
        SysVars->SetSessionVar(QStringLiteral("Kasa"), QString::number(nrKasy));
        ShowKasaStatus();
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

QString TF_MDI::GetNazwaKasy() {
    if (!SysVars || SysVars->NrKasy < 0)
        return QString();
    return NazwaKasy(conn(), SysVars->NrKasy);
}

Currency TF_MDI::GetStanKasy(int nrKasy) {
    return kalvero::StanKasy(conn(), nrKasy);
}

Currency TF_MDI::GetUtargDzienny() {
    const SessionGlobals& g = G();
    return kalvero::UtargDzienny(conn(), g.CurrentMag, g.DataPracy, g.CurrentUser, g.CentrumSprzedazy);
}

void TF_MDI::RefreshStanKasy() {
    const bool allowed = kasaDozwolona();
    if (!allowed) {
        m_stanKasy->setText(QStringLiteral(" Brak uprawnień do kasy "));
        m_stanKasy->repaint();
        return;
    }
    try {
        // The flag drops before the first read and rises only when both figures and the time are
        // stored. An exception in between therefore cannot put a new balance next to old takings
        // on the desktop.
        StanKasyOdczytany = false;
        StanKasy = GetStanKasy(SysVars ? SysVars->NrKasy : -1);
        UtargDzienny = GetUtargDzienny();
        stanKasyGodzina() = Clock::now().time();
        StanKasyOdczytany = true;
    } catch (...) {
        m_stanKasy->setText(QStringLiteral(" Nie można odczytać stanu kasy "));
        m_stanKasy->repaint();
        // The repaint takes the old figures off the desktop, because PaintStanKasy draws nothing
        // while the flag is down.
        if (G().StanKasyNaPulpicie)
            RepaintBackground();
        HandleException(this, std::current_exception());
        return;
    }
    if (G().StanKasyNaPulpicie) {
        RepaintBackground();
        m_stanKasy->setText(QStringLiteral(" Klinkij aby odświezyć stan kasy"));
    } else {
        m_stanKasy->setText(QStringLiteral("Stan z godziny %1 - %2 zł")
                                .arg(FormatShortTime(stanKasyGodzina()),
                                     StanKasy.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
    m_stanKasy->repaint();
}

// True means that desks are in use, none is chosen, and the warning has already been shown over
// the owner.
bool TF_MDI::KasaNieWybrana(QWidget* owner) {
    if ((SysVars && SysVars->NrKasy >= 0) || !G().UzywajKase)
        return false;
    ShowWarningBox(owner, msg("MSGBOX_1a"), msg("MSGBOX_1"));
    return true;
}

void TF_MDI::PaintStanKasy(QPainter& p, const QSize& area) {
    if (m_selDB->currentIndex() < 0 || m_selMag->currentIndex() < 0 || !G().StanKasyNaPulpicie)
        return;
    if (!StanKasyOdczytany || !kasaDozwolona())
        return;
    const int smallLine = QFontMetrics(mdi::desktopFont(8)).height();
    int lines = 0;
    for (const QString& v : StatusLines)
        if (!v.isEmpty())
            ++lines;
    // b is the lower limit of the block, lifted above the filled status lines. With a height of
    // 600, smallLine 13 and two filled lines, b is 600 - 13 - 16 - 26 = 545; with h at 20 the
    // three rows then start at 480, 500 and 520.
    const int b = area.height() - smallLine - 16 - lines * smallLine;
    const QFont f = mdi::desktopFont(12);
    p.setFont(f);
    p.setPen(QColor(230, 230, 255));
    const QFontMetrics fm(f);
    const int h = fm.height();
    // The title carries the sum and the rows below its parts: 1000.00 in the desk and 250.50 of
    // takings give 1250,50 here.
    const QString title = QStringLiteral("Stan kasy z godziny %1: %2 %3")
                              .arg(FormatShortTime(stanKasyGodzina()),
                                   (StanKasy + UtargDzienny).toFixed(2).replace(QLatin1Char('.'), QLatin1Char(',')),
                                   QStringLiteral("zł"));
    // The right end of the title is the edge both amounts are aligned to. drawText takes a
    // baseline, hence the ascent added to each row's top.
    const int right = 8 + fm.horizontalAdvance(title);
    p.drawText(8, b - 3 * h - 5 + fm.ascent(), title);
    auto rightText = [&](int y, const QString& t) { p.drawText(right - fm.horizontalAdvance(t), y + fm.ascent(), t); };
    p.drawText(13, b - 2 * h - 5 + fm.ascent(), QStringLiteral("Kasa"));
    rightText(b - 2 * h - 5,
              QStringLiteral("%1 zł").arg(StanKasy.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','))));
    const QString who = G().CentrumSprzedazy > 0 ? G().NazwaCentrumSprzedazy : G().CurrentUser;
    p.drawText(13, b - h - 5 + fm.ascent(), QStringLiteral("Utarg dzienny ") + who);
    rightText(b - h - 5,
              QStringLiteral("%1 zł").arg(UtargDzienny.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','))));
}

} // namespace kalvero
