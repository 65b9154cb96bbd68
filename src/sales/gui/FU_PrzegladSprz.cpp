/*
 * Browses the sales documents of a period in a list, with the lines of the current document and a
 * summary of its payments below. Wczytaj turns the filters into a query and fills the list; each
 * change of row runs scrolled, which reads the lines at once and updates the payments window if it
 * is open. The summary costs further queries, so it waits for a short timer that key, mouse and
 * wheel events restart. The list is the shared state: the methods take the current document from
 * its current row, and an empty key means there is none. TF_PrzegladSprz_f shows the payments and
 * gets its document from scrolled.
 */
#include "FU_PrzegladSprz.h"
#include "U_DecimalText.h"

#include "FU_AnalizaKlienta.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_ColumnsWhole.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_SalesBrowse.h"
#include "U_SalesIIDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kalvero {

namespace {

// Typ has to stay first, because Wczytaj passes column 0 to NazwijTypyDokSprz. UID has no caption
// but must be present: CurrentUID reads it, and the lines, the summary and the payments all depend
// on it.
const QList<FieldSetup>& kolumnyListy() {
    static const QList<FieldSetup> cols = {
        {QStringLiteral("Typ"), QStringLiteral("Typ"), 14},
        {QStringLiteral("UID"), {}, 0, {}, true},
        {QStringLiteral("NrFaktury"), QStringLiteral("Nr"), 14, {}, false, Qt::AlignRight},
        {QStringLiteral("DataWystawienia"), QStringLiteral("Data wystawienia"), 10, kData, false, Qt::AlignHCenter},
        {QStringLiteral("TerminZaplaty"), QStringLiteral("Termin zapłaty"), 10, kData, false, Qt::AlignHCenter},
        {QStringLiteral("IDOdbiorcy"), QStringLiteral("Odbiorca"), 6, {}, false, Qt::AlignRight},
        {QStringLiteral("NazwaFirmy"), QStringLiteral("Nazwa firmy"), 50},
        {QStringLiteral("Miejscowosc"), QStringLiteral("Miejscowość"), 20},
        {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapłaty"), 10, {}, false, Qt::AlignHCenter},
        {QStringLiteral("Dotyczy"), QStringLiteral("Faktura korygowana"), 10},
        {QStringLiteral("Waluta"), QStringLiteral("Waluta"), 5, {}, false, Qt::AlignHCenter},
        {QStringLiteral("Zaplacono"), {}, 0, kKwota, true, Qt::AlignRight},
    };
    return cols;
}

const QList<FieldSetup>& kolumnySzczegolow() {
    static const QList<FieldSetup> cols = {
        {QStringLiteral("WK"), QStringLiteral("WK"), 3, {}, false, Qt::AlignRight},
        {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 20},
        {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 27},
        {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 8, {}, false, Qt::AlignRight},
        {QStringLiteral("JM"), QStringLiteral("JM"), 6},
        {QStringLiteral("UpustProcent"), QStringLiteral("Up %"), 6, {}, false, Qt::AlignRight},
        {QStringLiteral("CenaRN"), QStringLiteral("Cena netto"), 12, kKwota, false, Qt::AlignRight},
        {QStringLiteral("VAT"), QStringLiteral("Vat"), 3, {}, false, Qt::AlignRight},
        {QStringLiteral("CenaRB"), QStringLiteral("Cena brutto"), 12, kKwota, false, Qt::AlignRight},
        {QStringLiteral("WartoscNetto"), QStringLiteral("Wartość netto"), 12, kKwota, false, Qt::AlignRight},
        {QStringLiteral("WartoscBrutto"), QStringLiteral("Wartość brutto"), 12, kKwota, false, Qt::AlignRight},
    };
    return cols;
}

} // namespace

TF_PrzegladSprz::TF_PrzegladSprz(QWidget* parent)
    : TDataWindow(QStringLiteral("F_PrzegladSprz"), QStringLiteral("Przeglądanie sprzedaży"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_typ = new QComboBox;
    m_typ->setObjectName(QStringLiteral("cbTypDok"));
    // The first letter of the entry, F or P, is what the query and the stored setting receive, so
    // the entries must begin with different letters. Their order matters as well: the end of the
    // constructor selects the second one for P.
    m_typ->addItems({QStringLiteral("Faktury"), QStringLiteral("Paragony")});
    m_odb = new QLineEdit;
    m_odb->setObjectName(QStringLiteral("WOdb"));
    m_odb->setMaximumWidth(80);
    m_szukaj = new QPushButton(QStringLiteral("&Szukaj"));
    m_szukaj->setObjectName(QStringLiteral("btn_IDplatnik"));
    m_wco = new QComboBox;
    m_wco->setObjectName(QStringLiteral("listWCo"));
    // Wczytaj passes on the position of the entry and not its text, so reordering these changes
    // what the query filters by.
    m_wco->addItems({QStringLiteral("wszystkie"), QStringLiteral("niezapłacone"), QStringLiteral("zapłacone"),
                     QStringLiteral("niezapłacone z terminem")});
    m_okres = new QComboBox;
    m_okres->setObjectName(QStringLiteral("lcbRokObr"));
    top->addWidget(new QLabel(QStringLiteral("Typ")));
    top->addWidget(m_typ);
    auto* labOdb = new QLabel(QStringLiteral("&Odbiorca"));
    labOdb->setBuddy(m_odb);
    top->addWidget(labOdb);
    top->addWidget(m_odb);
    top->addWidget(m_szukaj);
    top->addWidget(new QLabel(QStringLiteral("Pokaż")));
    top->addWidget(m_wco);
    auto* labOkres = new QLabel(QStringLiteral("&Rok obrotowy"));
    labOkres->setBuddy(m_okres);
    top->addWidget(labOkres);
    top->addWidget(m_okres);
    top->addStretch(1);
    v->addLayout(top);
    m_labTitle = new QLabel(QStringLiteral(" Lista faktur "));
    m_labTitle->setObjectName(QStringLiteral("labListTitle"));
    m_labTitle->setStyleSheet(QStringLiteral("QLabel { background: #1f4e79; color: white; font-weight: bold; }"));
    v->addWidget(m_labTitle);
    m_list = SiatkaPrzegladu(QStringLiteral("dbgList"));
    v->addWidget(m_list, 1);
    // As wide as the columns of both lists need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_list);
    auto* sum = new QHBoxLayout;
    m_labBrutto = new QLabel;
    m_labBrutto->setObjectName(QStringLiteral("labListTitle_brutto"));
    m_labNiezaks = new QLabel;
    m_labNiezaks->setObjectName(QStringLiteral("labListTitle_niezaks"));
    m_labNiezaks->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    // Hidden until Podsumowanie finds an amount that is not zero.
    m_labNiezaks->hide();
    m_labDetails = new QLabel;
    m_labDetails->setObjectName(QStringLiteral("labListTitle_details"));
    sum->addWidget(m_labBrutto);
    sum->addWidget(m_labNiezaks);
    sum->addStretch(1);
    sum->addWidget(m_labDetails);
    v->addLayout(sum);
    m_details = SiatkaPrzegladu(QStringLiteral("gridDetails"));
    v->addWidget(m_details, 1);
    ShowColumnsWhole(this, m_details);
    auto* bottom = new QHBoxLayout;
    auto* wplaty = new QPushButton(QStringLiteral("&Wpłaty"));
    wplaty->setObjectName(QStringLiteral("btnWplaty"));
    auto* faktura = new QPushButton(QStringLiteral("Faktura"));
    faktura->setObjectName(QStringLiteral("btnFakturaShow"));
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("btnClose"));
    zamknij->setShortcut(QKeySequence(QStringLiteral("Alt+Z")));
    bottom->addWidget(wplaty);
    bottom->addWidget(faktura);
    bottom->addStretch(1);
    bottom->addWidget(zamknij);
    v->addLayout(bottom);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timerPodsumowanie"));
    // Starting a running timer begins the wait again, so moving quickly through many rows leads to
    // one summary, 250 ms after the last restart.
    m_timer->setSingleShot(true);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, [this] { Guarded([this] { Podsumowanie(); }); });
    // Keys arrive at the table itself, but mouse and wheel events arrive at its viewport, so both
    // are watched. The lines grid needs only the wheel.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_details->viewport()->installEventFilter(this);

    // The letter is saved on each change, but the load waits for m_shown, which AfterShowData
    // sets. The selection restored at the end of this constructor therefore does not have to query
    // anything.
    connect(m_typ, &QComboBox::currentIndexChanged, this, [this] {
        SaveKeyValue(objectName(), QStringLiteral("TypDok"), m_typ->currentText().left(1).toUpper());
        if (m_shown)
            Wczytaj();
    });
    connect(m_wco, &QComboBox::activated, this, [this] { Wczytaj(); });
    connect(m_okres, &QComboBox::activated, this, [this] { Wczytaj(); });
    connect(m_odb, &QLineEdit::returnPressed, this, [this] { Wczytaj(); });
    connect(m_szukaj, &QPushButton::clicked, this, [this] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, m_szukaj);
    });
    // Moving sideways within a row also emits this signal; comparing the rows avoids reading the
    // same lines again.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev) {
        if (row != prev)
            Guarded([this] { scrolled(); });
    });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { PokazWplaty(); });
    connect(wplaty, &QPushButton::clicked, this, [] { ShowMyForm(QStringLiteral("TF_tbl_Wplaty")); });
    connect(faktura, &QPushButton::clicked, this, [this] { PokazFakture(); });
    connect(zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });

    Guarded([this] {
        for (const DbRow& r : ListaOkresowSpraw(MainConnection()))
            m_okres->addItem(r.str(QStringLiteral("Symbol")));
        // A period that is not found leaves the box on its first entry. Selecting one from code
        // does not emit activated, so no load starts here.
        const int i = SysVars ? m_okres->findText(SysVars->BiezacyOkres) : -1;
        if (i >= 0)
            m_okres->setCurrentIndex(i);
    });
    const QString litera = LoadKeyValue(objectName(), QStringLiteral("TypDok"));
    // Anything but P, a setting never stored included, selects Faktury. That is already the
    // current entry, so the change handler runs only when P is restored.
    m_typ->setCurrentIndex(litera == QLatin1String("P") ? 1 : 0);
    RememberSize(400, 420);
}

// From here on a change of the document type reloads the list. Going back to the first payment
// filter emits no activated signal, so showing the window costs a single load.
void TF_PrzegladSprz::AfterShowData() {
    m_shown = true;
    m_wco->setCurrentIndex(0);
    Wczytaj();
    m_list->setFocus();
}

// Returning true ends the handling of an event here; whatever is not consumed goes on to the base
// class and then to the grid.
bool TF_PrzegladSprz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list) {
        if (event->type() == QEvent::KeyPress) {
            // A key press holds the summary back and the release starts the wait again. Releases
            // made by auto-repeat are skipped, so holding an arrow key down does not bring up
            // summaries on the way.
            m_timer->stop();
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter) {
                PokazWplaty();
                // Consumed, so the table does not handle the key as well once the payments are
                // open.
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            m_timer->start();
        }
    } else if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        m_timer->start();
    }
    // The wheel moves row by row in the grids, as the arrow keys do.
    if ((watched == m_list->viewport() || watched == m_details->viewport()) && event->type() == QEvent::Wheel) {
        auto* grid = watched == m_list->viewport() ? m_list : m_details;
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // A positive delta goes one row up and a negative one goes down: from row 4, +120 leads to
        // 3 and -120 to 5.
        const int row = grid->currentRow() + (dy > 0 ? -1 : 1);
        // At either end the new row is out of range and the current one stays. In an empty grid
        // the current row is -1, so the result is at most 0, which is not below a row count of 0.
        // The qMax covers a grid that has no current column yet.
        if (row >= 0 && row < grid->rowCount())
            grid->setCurrentCell(row, qMax(grid->currentColumn(), 0));
        // The summary describes the document of the main list, so turning the wheel over the lines
        // does not restart it.
        if (grid == m_list)
            m_timer->start();
        // Consumed, or the grid would scroll in addition to the change of row.
        return true;
    }
    return TDataWindow::eventFilter(watched, event);
}

bool TF_PrzegladSprz::Wczytaj() {
    // Turns away a call made while another load is still running. The flag is set only after the
    // filter check, so a rejected number does not block the next attempt.
    if (m_loading)
        return false;
    bool ok = true;
    const std::optional<int> klient = LiczbaZFiltra(m_odb->text(), &ok);
    if (!ok) {
        ShowWarning(QStringLiteral("Numer odbiorcy musi być liczbą."), QStringLiteral("8"));
        m_odb->setFocus();
        return false;
    }
    m_loading = true;
    m_labTitle->setText(QStringLiteral(" Lista faktur "));
    // The two boxes are locked for the time of the load and unlocked after the guarded block, so a
    // failed query does not leave them disabled.
    m_typ->setEnabled(false);
    m_wco->setEnabled(false);
    // Emptied first, so the old lines do not stand under a list that failed to load.
    m_details->setRowCount(0);
    // The first entry means no filter, and the others count from zero: "niezapłacone" at index 1
    // passes 0, "zapłacone" passes 1 and "niezapłacone z terminem" passes 2.
    const std::optional<int> co =
        m_wco->currentIndex() > 0 ? std::optional<int>(m_wco->currentIndex() - 1) : std::nullopt;
    const bool loaded = Guarded([&] {
        SetDBState(10);
        const DbRows rows = PrzegladSprzedazy(MainConnection(), G().CurrentMag, m_typ->currentText().left(1).toUpper(),
                                              klient, m_okres->currentText(), co);
        SetDBState(0);
        WypelnijSiatke(m_list, rows, kolumnyListy());
        // Has to follow the filling, as it works on the rows now in the grid.
        NazwijTypyDokSprz(m_list, 0);
        SetStatusText(QStringLiteral("OK"));
    });
    // Ends the state also when the guarded block was left before its own reset.
    SetDBState(0);
    m_typ->setEnabled(true);
    m_wco->setEnabled(true);
    m_loading = false;
    m_list->setFocus();
    // Called directly because a reload can put another document in the same row number, and the
    // row handler ignores a signal whose row has not changed.
    if (loaded)
        Guarded([this] { scrolled(); });
    // Started after a failed load too, so the summary and the title follow whatever the list holds
    // now.
    m_timer->start();
    return loaded;
}

QString TF_PrzegladSprz::CurrentValue(const QString& field) const {
    return WartoscWiersza(m_list, m_list->currentRow(), field).toString();
}

QString TF_PrzegladSprz::CurrentUID() const {
    return CurrentValue(QStringLiteral("UID"));
}

// Without a current document no query is made and the empty row set clears the lines grid. The
// number of lines is kept because Podsumowanie, which runs later, reports it without reading them
// again.
void TF_PrzegladSprz::scrolled() {
    const QString uid = CurrentUID();
    const DbRows lines = uid.isEmpty() ? DbRows() : DokSprzedazySzcz(MainConnection(), uid);
    WypelnijSiatke(m_details, lines, kolumnySzczegolow());
    m_liczbaPozycji = int(lines.size());
    // The cast gives null when the payments window is not open, so moving through the list reads
    // no payments that nobody sees.
    if (auto* f = qobject_cast<TF_PrzegladSprz_f*>(FindOpenForm(QStringLiteral("TF_PrzegladSprz_f"))))
        f->Odswiez(uid, CurrentValue(QStringLiteral("Typ")), CurrentValue(QStringLiteral("NrFaktury")),
                   DateText(WartoscWiersza(m_list, m_list->currentRow(), QStringLiteral("DataWystawienia")).toDate()));
}

void TF_PrzegladSprz::Podsumowanie() {
    // Cancels a wait still pending, so a direct call is not followed by a second run for the same
    // row.
    m_timer->stop();
    m_labNiezaks->hide();
    const QString uid = CurrentUID();
    // Without a document the texts are cleared and title goes back to the general heading, so
    // nothing of the previous document remains.
    if (uid.isEmpty()) {
        m_labBrutto->clear();
        m_labDetails->clear();
        title();
        return;
    }
    // When there is no summary, the amounts come from a default TPodsumowanieFaktury and the
    // details stay empty, so the steps below need no separate case.
    const auto p = PodsumowanieFaktury(MainConnection(), uid);
    const TPodsumowanieFaktury s = p.value_or(TPodsumowanieFaktury{});
    QString details;
    if (p) {
        // The corrections are looked up by the document's own key, whatever its kind; a failure only leaves the
        // text out.
        QStringList korekty;
        RunOptional(QStringLiteral("TF_PrzegladSprz: korekty"),
                    [&] { korekty = KorektyDokumentu(MainConnection(), uid); });
        if (!korekty.isEmpty())
            details += QStringLiteral("skorygowane przez: ") + korekty.join(QStringLiteral(", "));
        details += QStringLiteral(", pozycji: %1").arg(m_liczbaPozycji);
        details += QStringLiteral(", ") +
                   (s.zatwierdzone ? QStringLiteral("zatwierdzone") : QStringLiteral("nie zatwierdzone"));
        // Without corrections the text begins with a separator: for three lines ", pozycji: 3,
        // zatwierdzone" loses its first two characters. After "skorygowane przez: " the same
        // separator is wanted, so it is cut only at the start.
        if (details.startsWith(QLatin1String(", ")))
            details = details.mid(2);
        // A long list of corrections comes first, so it can push the line count and the approval
        // out of the 100 characters kept.
        details = details.left(100);
    }
    // nieZaksFK is moved from the remaining amount to the paid one. With zaplacono 60, pozostalo
    // 40 and nieZaksFK 10 the label shows 70 paid and 30 remaining, and their sum stays 100.
    m_labBrutto->setText(QStringLiteral(" Brutto: %1. Zapłacono: %2. Pozostało: %3 ")
                             .arg(FormatDecimal(s.brutto, 2), FormatDecimal(s.zaplacono + s.nieZaksFK, 2),
                                  FormatDecimal(s.pozostalo - s.nieZaksFK, 2)));
    if (!s.nieZaksFK.isZero()) {
        m_labNiezaks->setText(QStringLiteral(" (*w tym nie rozliczono w FK: %1)").arg(FormatDecimal(s.nieZaksFK, 2)));
        m_labNiezaks->show();
    }
    m_labDetails->setText(QStringLiteral(" %1 ").arg(details));
    title();
}

// Rows count from zero, so row 4 of 20 is shown as 5/20. The number is filled in last, so a
// percent sign in it cannot be taken for one of the other markers.
void TF_PrzegladSprz::title() {
    const QString nr = CurrentValue(QStringLiteral("NrFaktury"));
    if (nr.isEmpty())
        m_labTitle->setText(QStringLiteral(" Lista faktur "));
    else
        m_labTitle->setText(
            QStringLiteral(" Faktura (%1/%2): %3 ").arg(m_list->currentRow() + 1).arg(m_list->rowCount()).arg(nr));
}

void TF_PrzegladSprz::PokazFakture() {
    const QString uid = CurrentUID();
    if (m_list->rowCount() == 0 || uid.isEmpty())
        return;
    PokazDokumentSprzedazy(uid);
}

// A window just opened has no document yet, so scrolled is run again: it finds the window among
// the open forms and passes the current row to it. If another form or none comes back, nothing
// more is done.
void TF_PrzegladSprz::PokazWplaty() {
    if (qobject_cast<TF_PrzegladSprz_f*>(ShowMyForm(QStringLiteral("TF_PrzegladSprz_f"))))
        Guarded([this] { scrolled(); });
}

// An empty or non-numeric recipient fails the conversion, so without a current document this
// returns false and no analysis is opened.
bool TF_PrzegladSprz::PokazNaleznosciKontrahenta() {
    bool ok = false;
    const int id = CurrentValue(QStringLiteral("IDOdbiorcy")).toInt(&ok);
    if (!ok)
        return false;
    PokazAnalizeKlienta(id);
    return true;
}

// --- TF_PrzegladSprz_f ---

TF_PrzegladSprz_f::TF_PrzegladSprz_f(QWidget* parent)
    : TDataWindow(QStringLiteral("F_PrzegladSprz_f"), QStringLiteral("Wykaz wpłat"), parent) {
    // This window reads nothing on its own; it stays empty until TF_PrzegladSprz::scrolled calls
    // Odswiez.
    auto* v = new QVBoxLayout(this);
    m_pan = new QLabel;
    m_pan->setObjectName(QStringLiteral("panDokument"));
    v->addWidget(m_pan);
    m_grid = SiatkaPrzegladu(QStringLiteral("dbGrid"));
    v->addWidget(m_grid, 1);
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    close->setObjectName(QStringLiteral("btnClose"));
    v->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(420, 175);
}

// The caller supplies the heading's texts from its list row, so only the payments are queried
// here.
void TF_PrzegladSprz_f::Odswiez(const QString& uid, const QString& typ, const QString& nr, const QString& data) {
    m_pan->setText(QStringLiteral("%1  nr: %2 z dnia: %3").arg(typ, nr, data));
    static const QList<FieldSetup> cols = {
        {QStringLiteral("Kwota"), QStringLiteral("Kwota"), 12, kKwota, false, Qt::AlignRight},
        {QStringLiteral("Data"), QStringLiteral("Data"), 10, kData, false, Qt::AlignHCenter},
        {QStringLiteral("Dokument"), QStringLiteral("Dokument wpłaty"), 30},
    };
    // An empty key skips the query and clears the grid, which happens when the sales list has no
    // current document.
    WypelnijSiatke(m_grid, uid.isEmpty() ? DbRows() : WplatyFaktury(MyDB->AdoConn1(), G().CurrentMag, uid), cols);
}

} // namespace kalvero
