/*
 * Runs the exchange rate download from start to finish and paints its result on the desktop.
 * AktualizujKursyWalut_pobierz reads the chosen currencies from the settings, lets the shared
 * downloader fetch a table behind a cancellable progress window, stores the chosen rates and has
 * the desktop and the rates window refreshed. KW() and WybraneWaluty() hold the state shared by
 * these steps; the painter reads both, so it shows the table in memory and not what the database
 * holds.
 */
#include "U_KursyWalutUi.h"

#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_KursyDb.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>

namespace kalvero {

// The application object has to exist before the first call, as it becomes the parent; the
// QPointer turns null once the downloader is destroyed.
TZorv_KursyWalut& KW() {
    // Owned by the application, so it goes before the network layer does.
    static QPointer<TZorv_KursyWalut> kw;
    if (!kw)
        kw = new TZorv_KursyWalut(qApp);
    return *kw;
}

QStringList& WybraneWaluty() {
    static QStringList list;
    return list;
}

namespace {

// Guards against re-entry, not against threads: a run processes events, and one of them may ask
// for another run.
bool g_running = false;

// Looked up at each use, because the window may be closed while events are processed during a run.
IKursyWidok* widok() {
    QWidget* w = FindOpenForm(QStringLiteral("TF_tsl_KursyWalut"));
    return w && w->isVisible() ? dynamic_cast<IKursyWidok*>(w) : nullptr;
}

// Events are processed at once so that the new caption is painted before the next blocking step.
void etykieta(const QString& text) {
    if (IKursyWidok* v = widok()) {
        v->EtykietaPobierania(text);
        QApplication::processEvents();
    }
}

} // namespace

// The message is built in up to three parts: the reason, the downloader's own description on the
// next line, and the effect after a blank line.
void PokazBladPobierania(const TZorv_KursyWalut& kw, QWidget* owner, const QString& skutek) {
    using W = TZorv_KursyWalut::Wynik;
    QString text;
    switch (kw.OstatniWynik()) {
    case W::OK:
        return;
    case W::BrakOdnosnika:
        text = GetMsg(QStringLiteral("MSGBOX_7"));
        break;
    case W::BrakTabeli:
        text = GetMsg(QStringLiteral("MSGBOX_6"));
        break;
    case W::BladTabeli:
        text = GetMsg(QStringLiteral("MSGBOX_9"));
        break;
    default:
        text = GetMsg(QStringLiteral("MSGBOX_10"));
        break;
    }
    if (!kw.OpisBledu().isEmpty())
        text += QLatin1Char('\n') + kw.OpisBledu();
    if (!skutek.isEmpty())
        text += QStringLiteral("\n\n") + skutek;
    ShowWarningBox(owner ? owner : (F_MDI ? static_cast<QWidget*>(F_MDI) : nullptr),
                   QStringLiteral("Kalvero Magazynowy"), text);
}

bool AktualizujKursyWalut_pobierz() {
    if (g_running)
        return false;
    // Only a login that may store rates fetches them: the database would refuse what the others fetched.
    if (MyDB && MyDB->AdoConn1().isOpen() && !MozeZapisacKursy(MyDB->AdoConn1()))
        return false;
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_15")));
    // Set before the first step that can process events; the catch-all below lets a failed run
    // reach the reset at the end.
    g_running = true;
    bool result = false;
    try {
        // Reloaded first, so a choice of currencies saved since the last read counts in this run.
        if (SysVars)
            SysVars->ReloadGroup(QStringLiteral("WalDoPob"));
        SetStatusText(GetMsg(QStringLiteral("MSGTXT_16")));
        WybraneWaluty() = WybraneZUstawienia(
            SysVars ? SysVars->GetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane")) : QString());
        etykieta(GetMsg(QStringLiteral("MSGTXT_17b")));
        SetStatusText(GetMsg(QStringLiteral("MSGTXT_17")));
        TZorv_KursyWalut& kw = KW();
        QProgressDialog progress(GetMsg(QStringLiteral("MSGTXT_17")), QStringLiteral("Przerwij"), 0, 0, F_MDI);
        progress.setObjectName(QStringLiteral("dlgPobieranieKursow"));
        progress.setWindowTitle(QStringLiteral("Kursy walut"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(500);
        // Reaching the maximum must not hide or reset the window, since another stage may follow
        // with its own total.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QObject::connect(&progress, &QProgressDialog::canceled, &kw, [&kw] { kw.Przerwij(); });
        kw.OnProgress = [&progress](const QString& etap, qint64 got, qint64 total) {
            progress.setLabelText(QStringLiteral("Pobieranie: %1").arg(etap));
            // Progress is scaled to thousandths, which keeps large byte counts within int: 300 of
            // 1200 gives 250. An unknown total sets the range to 0..0, which Qt shows as a busy
            // bar.
            progress.setMaximum(total > 0 ? 1000 : 0);
            if (total > 0)
                progress.setValue(int(got * 1000 / total));
        };
        const bool ok = kw.Pobierz();
        // The downloader outlives this dialog, so the handler that refers to it is dropped as soon
        // as the download returns.
        kw.OnProgress = nullptr;
        progress.hide();
        if (!ok) {
            PokazBladPobierania(kw);
        } else {
            DbConnection& c = MyDB->AdoConn1();
            ZapiszTabeleKursow(c, kw.Dane, WybraneWaluty(), G().CurrentUser, [](const QString& kod) {
                etykieta(GetMsg(QStringLiteral("MSGTXT_17a")) + QLatin1Char(' ') + kod + QLatin1Char(')'));
                SetStatusText(GetMsg(QStringLiteral("MSGTXT_14")) + QLatin1Char(' ') + kod);
            });
            if (F_MDI)
                F_MDI->RepaintBackground();
            // With no currency chosen yet the choice opens once there is a table to choose from: after a failed
            // download it would stand empty.
            if (WybraneWaluty().isEmpty())
                PokazWybierzWaluty();
            result = true;
        }
    } catch (...) {
        HandleException(F_MDI, std::current_exception());
        result = false;
    }
    // Done after failures too: the window is re-read and its caption returns to the idle text.
    if (IKursyWidok* v = widok()) {
        RunOptional(QStringLiteral("AktualizujKursyWalut.Odswiez"), [v] { v->PoPobraniu(); });
        v->EtykietaPobierania(QStringLiteral("Pobieranie z internetu"));
    }
    SetStatusText(QStringLiteral("OK"));
    g_running = false;
    return result;
}

// Draws nothing until a table has been downloaded; positions are fixed, so the size is not used.
void RysujKursyWalut(QPainter& p, const QSize&) {
    const TZorv_TabelaKursow& t = KW().Dane;
    if (t.NrTabeli.isEmpty())
        return;
    p.save();
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    // The sample has a mark above the capital and a descender, so the line height suits Polish
    // text.
    const int h = fm.boundingRect(QStringLiteral("Ąy")).height();
    p.setPen(QColor(230, 230, 255));
    p.drawText(8, 8 + fm.ascent(), QStringLiteral("Kursy walut: ") + t.NrTabeli);
    p.drawText(8, 8 + h + fm.ascent(), QStringLiteral("data: ") + DateText(t.Data));
    p.setPen(QColor(208, 208, 255));
    // With h = 14 the two heading lines start at 8 and 22 and end at 36; the list starts at 40.
    int y = 2 * h + 12;
    for (const TZorv_Waluta& w : t.Waluty) {
        // Rows follow the table's order, and a skipped currency leaves no gap because y grows
        // after drawing.
        if (!WybraneWaluty().contains(w.Symbol, Qt::CaseInsensitive))
            continue;
        p.drawText(12, y + fm.ascent(), QStringLiteral("- ") + w.Symbol + QStringLiteral(": "));
        p.drawText(62, y + fm.ascent(), KursOpis(w.Kurs, w.Przelicznik));
        y += h;
    }
    p.restore();
}

void PokazWybierzWaluty() {
    ShowMyForm(QStringLiteral("TF_WybierzWaluty"));
}

} // namespace kalvero
