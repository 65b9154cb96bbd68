/*
 * Four batch windows that make new documents from invoices, stock documents or clients due for
 * invoicing. A constructor builds the parameters page, Rows() turns the parameters into rows of
 * five texts, and RunRow() makes the documents for one row. The row carries the data between the
 * two: RunRow() reads its texts back as arguments, so a column moved in Rows() must also move in
 * RunRow() and in the popup commands. Issue and sale dates, payment terms and the current
 * warehouse are not kept in the row but read when it runs.
 */
#include "FU_KopiujFaktury.h"

#include "FU_Dialog.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_QuickSaleDb.h"
#include "U_RegPrefs.h"
#include "U_SalesIIDb.h"
#include "U_SalesKinds.h"
#include "U_SalesSideDialogs.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace kalvero {

namespace {

// The object name selects the behaviour: exactly "Zorv_DataSp" gets the sale date's label and
// period check, and any other name gets those of the issue date. Renaming a control therefore
// changes its check. The start value is the work date, unlike the month preset of TF_TworzWzZWirt,
// which uses the computer's date. The field has no parent until the caller's form layout takes it.
TDateField* dateEdit(const QString& name) {
    auto* e = new TDateField(Clock::workDate());
    e->setObjectName(name);
    const bool sprzedazy = name == QLatin1String("Zorv_DataSp");
    e->setFieldLabel(sprzedazy ? QStringLiteral("Data sprzedaży") : QStringLiteral("Data wystawienia"));
    // The documents made are dated by it, within the accounting period (a sale from a week before it).
    e->setCheck(PeriodCheck(sprzedazy));
    return e;
}

QLineEdit* numberEdit(const QString& name, const QString& text) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    return e;
}

// The accounting periods, the current one chosen; each item keeps its first and last day.
QComboBox* periodCombo() {
    // Only the empty control is made here; fillPeriods() adds the periods once the database is to
    // be read.
    auto* cb = new QComboBox;
    cb->setObjectName(QStringLiteral("lcbOkresySpraw"));
    return cb;
}

// Clears first, so it can run again without doubling the periods. Each item's data is a list with
// DataOd at position 0 and DataDo at position 1, the order in which the Rows() methods read it.
void fillPeriods(QComboBox* cb) {
    cb->clear();
    for (const DbRow& r : ListaOkresowSpraw(MainConnection()))
        cb->addItem(r.str(QStringLiteral("Symbol")),
                    QVariantList{r.date(QStringLiteral("DataOd")), r.date(QStringLiteral("DataDo"))});
    // Without SysVars, or when its period is not listed, the combo stays on the first item, which
    // Qt chose when it was added. With no periods at all the index is -1, and Rows() then returns
    // an empty list.
    const int i = SysVars ? cb->findText(SysVars->BiezacyOkres) : -1;
    if (i >= 0)
        cb->setCurrentIndex(i);
}

// The number range typed into the two edits; an empty edit leaves its end open. False (with a message) when
// either is no whole number, so that nothing typed there ever reaches a statement.
bool numberRange(QLineEdit* od, QLineEdit* doNr, int* lo, int* hi) {
    bool ok1 = true, ok2 = true;
    // The flag tells a wrong text from an empty one, as both may come without a number. Empty and
    // "120" give 0 to 120; "15" and empty give 15 to 2147483647.
    const auto a = LiczbaZFiltra(od->text(), &ok1);
    const auto b = LiczbaZFiltra(doNr->text(), &ok2);
    if (!ok1 || !ok2) {
        ShowWarning(QStringLiteral("Numery dokumentów muszą być liczbami całkowitymi."), QStringLiteral("8"));
        return false;
    }
    *lo = a.value_or(0);
    *hi = b.value_or(std::numeric_limits<int>::max());
    // The outputs are written only on this path, so a caller must test the result before using
    // them.
    return true;
}

QString text(const DbRow& r, const char* col) {
    return r.str(QString::fromLatin1(col));
}

} // namespace

// --- TF_KopiowanieFaktur ---

TF_KopiowanieFaktur::TF_KopiowanieFaktur(QWidget* parent)
    : TF_BatchTool(QStringLiteral("F_KopiowanieFaktur"), QStringLiteral("Kopiowanie faktur"),
                   {QStringLiteral("Kopiowana faktura"), QStringLiteral("IDOdbiorcy"), QStringLiteral("UID"),
                    QStringLiteral("Nowa faktura"), QStringLiteral("UID_NowejFa")},
                   parent) {
    auto* f = new QFormLayout(ParamsPage());
    m_typ = new QComboBox;
    m_typ->setObjectName(QStringLiteral("cbTyp"));
    // The three codes named below are not offered for copying. The caption comes from SysVars, or
    // is the code itself without it, while the item's data is always the code, which is what
    // Rows() passes to the query.
    for (const QString& code : TypyDokSprz())
        if (code != QLatin1String("FaKor") && code != QLatin1String("FaKorPar") && code != QLatin1String("KorPar"))
            m_typ->addItem(SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), code) : code, code);
    m_okres = periodCombo();
    m_mag = new QComboBox;
    m_mag->setObjectName(QStringLiteral("lcbMagazyn"));
    // The presets are sent as real limits, 1 and 999999; emptying both edits widens the range to 0
    // and 2147483647.
    m_nrOd = numberEdit(QStringLiteral("edNrOd"), QStringLiteral("1"));
    m_nrDo = numberEdit(QStringLiteral("edNrDo"), QStringLiteral("999999"));
    m_wyst = dateEdit(QStringLiteral("Zorv_DataWyst"));
    m_sprz = dateEdit(QStringLiteral("Zorv_DataSp"));
    f->addRow(QStringLiteral("Typ dokumentu"), m_typ);
    f->addRow(QStringLiteral("Okres"), m_okres);
    f->addRow(QStringLiteral("Magazyn"), m_mag);
    f->addRow(QStringLiteral("Numery od"), m_nrOd);
    f->addRow(QStringLiteral("do"), m_nrDo);
    f->addRow(new QLabel(QStringLiteral("Parametry nowej faktury:")));
    f->addRow(QStringLiteral("Data wystawienia"), m_wyst);
    f->addRow(QStringLiteral("Data sprzedaży"), m_sprz);
    // These lists are read in the constructor, after all the controls exist, whereas the recurring
    // invoices and the stock documents read theirs in AfterShowData().
    Guarded([this] {
        fillPeriods(m_okres);
        for (const DbRow& r : ListaMagazynow(MainConnection()))
            m_mag->addItem(QStringLiteral("%1 - %2").arg(text(r, "Nr_Mag"), text(r, "Nazwa")),
                           int(r.integer(QStringLiteral("Nr_Mag"))));
        // The lookup works because the items store the warehouse number as an int, the type
        // compared here. Without a match the first warehouse stays chosen.
        const int i = m_mag->findData(G().CurrentMag);
        if (i >= 0)
            m_mag->setCurrentIndex(i);
    });
    // Column 2 holds the source invoice's UID from the moment the list is filled. ColNewUID is
    // filled by RunRow(), so it is empty before the run and for a skipped row.
    SetMenu({{QStringLiteral("Pokaż okno faktury"), 2, [](const QString& uid) { PokazDokumentSprzedazy(uid); }},
             {QStringLiteral("Pokaż okno nowej faktury"), ColNewUID,
              [](const QString& uid) { PokazDokumentSprzedazy(uid); }},
             {QStringLiteral("Podgląd faktury"), 2, [](const QString& uid) { PokazFakture(uid); }},
             {QStringLiteral("Podgląd nowej faktury"), ColNewUID, [](const QString& uid) { PokazFakture(uid); }}});
}

QList<TF_BatchTool::Row> TF_KopiowanieFaktur::Rows() {
    int lo = 0, hi = 0;
    // The numbers are checked first, so a wrong one brings its message; a missing period just
    // gives an empty list.
    if (!numberRange(m_nrOd, m_nrDo, &lo, &hi) || m_okres->currentIndex() < 0)
        return {};
    const QVariantList okres = m_okres->currentData().toList();
    QList<Row> rows;
    for (const DbRow& r :
         ListaFakturDoKopii(MainConnection(), m_typ->currentData().toString(), m_mag->currentData().toInt(), lo, hi,
                            okres.value(0).toDate(), okres.value(1).toDate()))
        rows << Row{{text(r, "NrDok"), text(r, "IDOdbiorcy"), text(r, "UID"), QString(), QString()}};
    return rows;
}

// The warehouse chosen on the page only filters the source invoices; the copy is made with the
// current warehouse and sales centre from G(). An exception is left to the base class, which marks
// the row and goes on.
void TF_KopiowanieFaktur::RunRow(QTreeWidgetItem* item) {
    const auto made = KopiujFakture(MainConnection(), item->text(2), m_wyst->date(), m_sprz->date(), G().CurrentMag,
                                    G().CentrumSprzedazy);
    // An empty result means that no invoice was made. Both cells are written in either case, so a
    // row run again keeps nothing from its earlier result.
    item->setText(ColResult, made ? made->nr : QStringLiteral("Pominięta"));
    item->setText(ColNewUID, made ? made->uid : QString());
}

// --- TF_FakturyCykliczne ---

TF_FakturyCykliczne::TF_FakturyCykliczne(QWidget* parent)
    : TF_BatchTool(QStringLiteral("F_FakturyCykliczne"), QStringLiteral("Faktury cykliczne"),
                   {QStringLiteral("Kontrahent"), QStringLiteral("Typ dokumentu"), QStringLiteral("Typ pozycji"),
                    QStringLiteral("Nowa faktura"), QStringLiteral("UID_NowejFa")},
                   parent) {
    auto* f = new QFormLayout(ParamsPage());
    m_typ = new QComboBox;
    m_typ->setObjectName(QStringLiteral("cbTyp"));
    // The order matters: Rows() takes index 0 as "FaVat" and any other index as "FaVatPar".
    m_typ->addItems({QStringLiteral("Faktura VAT"), QStringLiteral("Faktura VAT z paragonem")});
    m_sprz = dateEdit(QStringLiteral("Zorv_DataSp"));
    m_wyst = dateEdit(QStringLiteral("Zorv_DataWyst"));
    m_platnosc = new QComboBox;
    m_platnosc->setObjectName(QStringLiteral("cbTypPlatnosci"));
    m_termin = new QSpinBox;
    m_termin->setObjectName(QStringLiteral("udTerminPlatn"));
    // The spin box also limits a value restored from the preferences: a saved 70 would become 50.
    m_termin->setRange(0, 50);
    m_kod = new QComboBox;
    m_kod->setObjectName(QStringLiteral("cbKodDokRozchodu"));
    m_wydane = new QCheckBox(QStringLiteral("Dodaj indeksy wydane"));
    m_wydane->setObjectName(QStringLiteral("cbIndeksyWydane"));
    m_wydane->setChecked(true);
    m_wydane->setToolTip(QStringLiteral("Dzięki tej opcji dodane zostaną automatycznie indeksy dodane"));
    m_trasa = new QComboBox;
    m_trasa->setObjectName(QStringLiteral("cbTrasa"));
    f->addRow(QStringLiteral("Domyślny typ dokumentu"), m_typ);
    f->addRow(new QLabel(QStringLiteral("Parametry nowej faktury:")));
    f->addRow(QStringLiteral("Data sprzedaży"), m_sprz);
    f->addRow(QStringLiteral("Data wystawienia"), m_wyst);
    f->addRow(QStringLiteral("Domyślny typ płatności"), m_platnosc);
    f->addRow(QStringLiteral("Domyślny termin płatności"), m_termin);
    f->addRow(QStringLiteral("Kod dokumentu rozchodu"), m_kod);
    f->addRow(QString(), m_wydane);
    f->addRow(QStringLiteral("Filtruj wg trasy"), m_trasa);
    // These are the two controls CanRun() tests, so each change of choice must refresh the
    // buttons.
    for (QComboBox* cb : {m_platnosc, m_kod})
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    // There are no commands on column 2 here, since it holds the item type and not the UID of a
    // source document.
    SetMenu({{QStringLiteral("Pokaż okno nowej faktury"), ColNewUID,
              [](const QString& uid) { PokazDokumentSprzedazy(uid); }},
             {QStringLiteral("Podgląd nowej faktury"), ColNewUID, [](const QString& uid) { PokazFakture(uid); }}});
}

// Each list is cleared and refilled before the saved choices are restored, because they are looked
// up among the items. The blank first items mean "not chosen": CanRun() refuses an empty payment
// method and the code 0.
void TF_FakturyCykliczne::AfterShowData() {
    m_platnosc->clear();
    m_platnosc->addItem(QString());
    for (const QString& s : QuickSaleDb::SposobyZaplaty(MainConnection()))
        m_platnosc->addItem(s);
    m_kod->clear();
    m_kod->addItem(QString(), 0);
    for (const DbRow& r : KodyDokRozchodu(MainConnection(), G().CurrentMag))
        m_kod->addItem(text(r, "NazwaKodu"), int(r.integer(QStringLiteral("KodDok"))));
    m_trasa->clear();
    // This item has no data, which Rows() reads as no filter by route.
    m_trasa->addItem(QString());
    for (const DbRow& r : ListaTras(MainConnection()))
        m_trasa->addItem(text(r, "Nazwa"), int(r.integer(QStringLiteral("Nr"))));
    // The choices of the last run; a value that cannot be read leaves the control as it is.
    const QString sekcja = QStringLiteral("WinPrefs\\") + objectName();
    const QString blad = QStringLiteral("!PREFS_OPERATION_ERROR!");
    const QString sposob = ReadRegValue(sekcja, QStringLiteral("SposobZaplaty"));
    if (sposob != blad && m_platnosc->findText(sposob) >= 0)
        m_platnosc->setCurrentIndex(m_platnosc->findText(sposob));
    // A saved text that is no number becomes 0 through toInt().
    const QString termin = ReadRegValue(sekcja, QStringLiteral("TerminDni"));
    if (termin != blad)
        m_termin->setValue(termin.toInt());
    // The code is looked up by its value and not by its position, since the list depends on the
    // current warehouse. A code this warehouse lacks leaves the blank item, and the user must
    // choose again before running.
    const QString kod = ReadRegValue(sekcja, QStringLiteral("KodDok"));
    if (kod != blad && m_kod->findData(kod.toInt()) >= 0)
        m_kod->setCurrentIndex(m_kod->findData(kod.toInt()));
    // Needed besides the signals, which come only when an index changes.
    UpdateButtons();
}

// An empty code list gives no data, which toInt() turns into 0, so that case is refused too.
bool TF_FakturyCykliczne::CanRun() const {
    return !m_platnosc->currentText().trimmed().isEmpty() && m_kod->currentData().toInt() > 0;
}

// Stores the choices under the same section and names that AfterShowData() reads. The payment
// method is saved untrimmed so that findText() can match the item's exact text next time; RunRow()
// trims it for the invoice.
void TF_FakturyCykliczne::BeforeRun() {
    const QString sekcja = QStringLiteral("WinPrefs\\") + objectName();
    WriteRegValue(sekcja, QStringLiteral("SposobZaplaty"), m_platnosc->currentText());
    WriteRegValue(sekcja, QStringLiteral("TerminDni"), QString::number(m_termin->value()));
    WriteRegValue(sekcja, QStringLiteral("KodDok"), QString::number(m_kod->currentData().toInt()));
}

QList<TF_BatchTool::Row> TF_FakturyCykliczne::Rows() {
    const QString typ = m_typ->currentIndex() == 0 ? QStringLiteral("FaVat") : QStringLiteral("FaVatPar");
    // The blank route has an invalid QVariant and becomes nullopt. Testing validity instead of the
    // number keeps a route numbered 0 usable as a filter.
    const QVariant trasa = m_trasa->currentData();
    QList<Row> rows;
    for (const DbRow& r : ListaOdbDoFaktCykl(MainConnection(), m_sprz->date(), typ, m_wydane->isChecked(),
                                             trasa.isValid() ? std::optional<int>(trasa.toInt()) : std::nullopt))
        rows << Row{{text(r, "IDODbiorcy"), text(r, "TypDok"),
                     TypPozycjiCyklicznej(int(r.integer(QStringLiteral("TypInd")))), QString(), QString()}};
    return rows;
}

// The document type comes from the row, as the query returned it, and not from the type combo,
// which only goes into the query.
void TF_FakturyCykliczne::RunRow(QTreeWidgetItem* item) {
    TFakturaCykliczna f;
    f.nrMag = G().CurrentMag;
    // The caption doubles as the client's number, so it must stay a plain number: with any words
    // added, toInt() would give 0.
    f.idOdbiorcy = item->text(0).toInt();
    f.typDok = item->text(1);
    f.kodDok = m_kod->currentData().toInt();
    f.dataWystawienia = m_wyst->date();
    f.dataSprzedazy = m_sprz->date();
    f.sposobZaplaty = m_platnosc->currentText().trimmed();
    f.terminDni = m_termin->value();
    // The text made by TypPozycjiCyklicznej() is passed on as data, so changing its wording
    // changes what the invoice call receives.
    f.typPozycji = item->text(2);
    const auto made = TworzFaktureCykliczna(MainConnection(), f);
    item->setText(ColResult, made ? made->nr : QStringLiteral("Pominięta"));
    item->setText(ColNewUID, made ? made->uid : QString());
}

// --- TF_KopiowanieDok ---

TF_KopiowanieDok::TF_KopiowanieDok(QWidget* parent)
    : TF_BatchTool(QStringLiteral("F_KopiowanieDok"), QStringLiteral("Kopiowanie faktur"),
                   {QStringLiteral("Kopiowany dokument"), QStringLiteral("IDOdbiorcy"), QStringLiteral("UID"),
                    QStringLiteral("Nowy dokument"), QStringLiteral("UID_NowegoDok")},
                   parent) {
    auto* f = new QFormLayout(ParamsPage());
    m_okres = periodCombo();
    m_kod = new QComboBox;
    m_kod->setObjectName(QStringLiteral("lcbKodDok"));
    m_nrOd = numberEdit(QStringLiteral("edNrOd"), QStringLiteral("1"));
    m_nrDo = numberEdit(QStringLiteral("edNrDo"), QStringLiteral("999999"));
    m_wyst = dateEdit(QStringLiteral("Zorv_DataWyst"));
    f->addRow(QStringLiteral("Okres"), m_okres);
    f->addRow(QStringLiteral("Kod dokumentu"), m_kod);
    f->addRow(QStringLiteral("Numery od"), m_nrOd);
    f->addRow(QStringLiteral("do"), m_nrDo);
    f->addRow(new QLabel(QStringLiteral("Parametry nowego dokumentu:")));
    f->addRow(QStringLiteral("Data wystawienia"), m_wyst);
}

// The codes belong to the current warehouse, so they are read together with the periods when the
// data is shown, and cleared first to allow a repeat.
void TF_KopiowanieDok::AfterShowData() {
    fillPeriods(m_okres);
    m_kod->clear();
    for (const DbRow& r : KodyDokMagazynu(MainConnection(), G().CurrentMag))
        m_kod->addItem(QStringLiteral("%1 - %2").arg(text(r, "KodDok"), text(r, "Nazwa")),
                       int(r.integer(QStringLiteral("KodDok"))));
}

QList<TF_BatchTool::Row> TF_KopiowanieDok::Rows() {
    int lo = 0, hi = 0;
    if (!numberRange(m_nrOd, m_nrDo, &lo, &hi) || m_okres->currentIndex() < 0)
        return {};
    const QVariantList okres = m_okres->currentData().toList();
    QList<Row> rows;
    // With no code chosen the missing item data is passed as 0. The source warehouse is the
    // current one, the same that RunRow() gives to the copy.
    for (const DbRow& r : ListaDokDoKopii(MainConnection(), m_kod->currentData().toInt(), G().CurrentMag, lo, hi,
                                          okres.value(0).toDate(), okres.value(1).toDate()))
        rows << Row{{text(r, "NrDok"), text(r, "IDOdbiorcy"), text(r, "UID"), QString(), QString()}};
    return rows;
}

void TF_KopiowanieDok::RunRow(QTreeWidgetItem* item) {
    // Column 2 is the source document's UID put there by Rows(). Only an issue date is passed, as
    // this window has no sale date.
    const auto made = KopiujDokument(MainConnection(), item->text(2), m_wyst->date(), G().CurrentMag);
    item->setText(ColResult, made ? made->nr : QStringLiteral("Pominięta"));
    item->setText(ColNewUID, made ? made->uid : QString());
}

// --- TF_TworzWzZWirt ---

TF_TworzWzZWirt::TF_TworzWzZWirt(QWidget* parent)
    : TF_BatchTool(QStringLiteral("F_TworzWzZWirt"), QStringLiteral("Tworzenie Wz rzeczywistych z wirtualnych"),
                   {QStringLiteral("Kopiowana faktura"), QStringLiteral("IDOdbiorcy"), QStringLiteral("UID"),
                    QStringLiteral("Ilosc zmienionych dok Wz"), QStringLiteral("FK/P")},
                   parent) {
    auto* f = new QFormLayout(ParamsPage());
    // Either end of the period may be left empty: the list is then open on that side.
    m_od = TDateField::optional(QStringLiteral("odDnia"), QStringLiteral("Od daty"));
    m_do = TDateField::optional(QStringLiteral("doDnia"), QStringLiteral("Do daty"));
    f->addRow(QStringLiteral("Od daty"), m_od);
    f->addRow(QStringLiteral("Do daty"), m_do);
    // The current month by the computer's date.
    const QDate today = Clock::today();
    // The last day is found by going one month on and one day back: on 15 February 2024 the first
    // is 1 February, a month later is 1 March, and a day before that is 29 February.
    const QDate first(today.year(), today.month(), 1);
    m_od->setDate(first);
    m_do->setDate(first.addMonths(1).addDays(-1));
    // No command uses column 4, because in this window it holds the "T" or "N" flag and not a new
    // document's UID.
    SetMenu({{QStringLiteral("Pokaż okno faktury"), 2, [](const QString& uid) { PokazDokumentSprzedazy(uid); }},
             {QStringLiteral("Podgląd faktury"), 2, [](const QString& uid) { PokazFakture(uid); }},
             {QStringLiteral("Podgląd braków"), 2, [this](const QString& uid) { pokazBraki(uid); }}});
}

// A negative WirtDlaMag marks a current warehouse that is not virtual. Only the status text tells
// so; the list can still be asked for.
void TF_TworzWzZWirt::AfterShowData() {
    if (G().WirtDlaMag < 0)
        SetStatusText(QStringLiteral("Bieżący magazyn nie jest magazynem wirtualnym."));
}

// The fifth cell keeps the FaZatw status as "T" or "N", and RunRow() compares it with "T" to pass
// it on. The fourth stays empty for the number of changed documents.
QList<TF_BatchTool::Row> TF_TworzWzZWirt::Rows() {
    QList<Row> rows;
    for (const DbRow& r : ListaFakturWirt(MainConnection(), G().CurrentMag, m_od->date(), m_do->date()))
        rows << Row{{text(r, "NrDok"), text(r, "IDODbiorcy"), text(r, "UID"), QString(),
                     StatusUstawiony(text(r, "FaZatw")) ? QStringLiteral("T") : QStringLiteral("N")}};
    return rows;
}

// Missing stock is an ordinary outcome here: the row gets its own text and is unticked, and no
// exception reaches the base class, so FailureText() is not shown for it. Other database errors
// are thrown on and mark the row as failed.
void TF_TworzWzZWirt::RunRow(QTreeWidgetItem* item) {
    const QString uid = item->text(2);
    auto brak = [item] {
        item->setCheckState(0, Qt::Unchecked);
        item->setText(ColResult, QStringLiteral("Brak stanu"));
    };
    // Checking first avoids starting an issue that cannot be completed; the catch below covers
    // stock that goes in between.
    if (BrakStanuWzWirt(MainConnection(), uid, G().CurrentMag, G().WirtDlaMag)) {
        brak();
        return;
    }
    try {
        const int n =
            TworzWzZWirt(MainConnection(), uid, G().CurrentMag, G().WirtDlaMag, item->text(4) == QLatin1String("T"));
        item->setText(ColResult, QString::number(n));
    } catch (const EDatabaseError& e) {
        // Stock taken by someone else between the check and the issue: the same answer as the check.
        if (e.sqlState() != QLatin1String("KV030"))
            throw;
        brak();
    }
}

// Uses the same invoice and pair of warehouses as the check in RunRow(), so it shows the lines
// behind a "Brak stanu" result.
void TF_TworzWzZWirt::pokazBraki(const QString& uid) {
    PokazPozycje(BrakiWzWirt(MainConnection(), uid, G().CurrentMag, G().WirtDlaMag));
}

} // namespace kalvero
