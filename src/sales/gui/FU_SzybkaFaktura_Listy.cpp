// The choice lists of the quick sale: the stock document's currency and exchange rate and its corrected sales
// document (page 1), the line's client code, packaging and order number (page 2), the recipients, vehicle and
// transport of the sales document (page 3), and the dictionaries F2 opens from them.
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_SzybkaFaktura.h"
#include "FU_tbl_UpOdbioru.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_LiniaDokumentuUi.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_SalesDb.h"
#include "U_SalesKinds.h"
#include "U_Sounds.h"
#include "U_StockDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace kalvero {

namespace {

// Goes with an entry in m_slownikiF2: a control that shows this hint but is not registered there
// gets no dictionary from klawiszF2.
const QString kWybierzF2 = QStringLiteral("Wybierz pozycję, lub wciśnij F2 aby dodać");

// The home currency falls back to "ZŁ" when the system variables are not loaded or hold an empty
// WAL.
QString walutaDomowa() {
    return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ");
}

// A blank currency counts as the home one, so it needs no rate. Outer spaces and letter case are
// ignored: with "ZŁ" as home, " zł " is home and "EUR" is foreign.
bool walutaObca(const QString& w) {
    return !w.trimmed().isEmpty() && w.trimmed().compare(walutaDomowa(), Qt::CaseInsensitive) != 0;
}

// A list whose items carry codes: the item of the field's code is shown; choosing an item writes its code.
QComboBox* poleKodu(QWidget* parent, const QString& name, TDataSource* ds, const QString& field) {
    // The list comes back empty: the caller adds the items, with the code as item data.
    auto* cb = new TZorv_DBKeyList(parent);
    cb->setObjectName(name);
    cb->setDataField(field);
    cb->setDataSource(ds);
    return cb;
}

} // namespace

// A typed list over a text field: the edit shows the field, the drop-down offers rows whose item data (when set)
// is what choosing the row writes.
QComboBox* TF_SzybkaFaktura::poleListy(QWidget* parent, const QString& name, TDataSource* ds, const QString& field) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->setEditable(true);
    // Without NoInsert, Enter in the edit would add the typed text to the drop-down as a new row.
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setToolTip(kWybierzF2);
    // The link is a child of the combo and the connections below use the combo as context, so the
    // raw pointers captured in the lambdas stay valid as long as they can be called.
    auto* link = new TFieldLink(cb);
    link->DataField = field;
    // Field to edit. The text is set only when it differs, because setting it again would move the
    // cursor while the user types.
    link->OnDataChange = [cb, link] {
        const QSignalBlocker b(cb);
        TField* f = link->field();
        const QString t = f ? f->asString() : QString();
        if (cb->currentText() != t)
            cb->setEditText(t);
    };
    // Edit to field. Blank text is stored as null, and an unchanged value is not written: leaving
    // the currency edit untouched must not look like a new currency, since walutaZmieniona drops
    // the rate.
    link->OnUpdateRecord = [cb, link] {
        TField* f = link->field();
        const QString t = cb->currentText().trimmed();
        if (f && link->editing() && f->asString() != t)
            f->setValue(t.isEmpty() ? QVariant() : QVariant(t));
    };
    // Attached after both callbacks are set, so that a notification from the source finds them in
    // place.
    link->setDataSource(ds);
    // The first entry put into an empty list becomes the combo's text; the field's value (none before a document
    // exists) is what must show.
    connect(cb->model(), &QAbstractItemModel::rowsInserted, cb, [link] {
        if (link->OnDataChange)
            link->OnDataChange();
    });
    // Writes the row's item data, or its text when it has none. The currency row "EUR - Euro"
    // carries "EUR", so the field gets "EUR".
    connect(cb, &QComboBox::activated, cb, [cb, link](int i) {
        TField* f = link->field();
        if (f && link->editing()) {
            const QVariant d = cb->itemData(i);
            f->setValue(d.isValid() ? d : QVariant(cb->itemText(i)));
        }
        // The combo now shows the whole row text, so the field's value is put back. Without this,
        // "EUR - Euro" would be written into the field when the edit is left. When the record is
        // not being edited, this also undoes the choice on screen.
        if (link->OnDataChange)
            link->OnDataChange();
    });
    // Text typed by hand reaches the field on Enter or when the edit is left, and only while the
    // record is being edited.
    connect(cb->lineEdit(), &QLineEdit::editingFinished, cb, [link] {
        if (link->editing() && link->OnUpdateRecord)
            link->OnUpdateRecord();
    });
    return cb;
}

// --- page 1: currency and rate ---------------------------------------------------------------------------------

void TF_SzybkaFaktura::buildWaluta(QHBoxLayout* row, TDataSource* ds) {
    // The currency list is always in the row; the day, table and rate sit in m_walutaPan, which
    // walutaZmieniona shows for a foreign currency only. m_panDokTrans has to exist before this
    // call, as it is the parent of the list.
    row->addWidget(new QLabel(QStringLiteral("Waluta")));
    m_edWaluta = poleListy(m_panDokTrans, QStringLiteral("edWaluta"), ds, QStringLiteral("Waluta"));
    m_edWaluta->setFixedWidth(90);
    m_edWaluta->view()->setMinimumWidth(220);
    row->addWidget(m_edWaluta);
    m_walutaPan = new QWidget;
    m_walutaPan->setObjectName(QStringLiteral("WalutaPan"));
    auto* wl = new QHBoxLayout(m_walutaPan);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(new QLabel(QStringLiteral("Dzień tabeli")));
    // The day is chosen from the currency's rates only: the table number and the rate come with it.
    m_edWalutaDzien = new QComboBox(m_walutaPan);
    m_edWalutaDzien->setObjectName(QStringLiteral("edWalutaDzien"));
    m_edWalutaDzien->setEditable(true);
    m_edWalutaDzien->lineEdit()->setReadOnly(true);
    m_edWalutaDzien->setFixedWidth(110);
    m_edWalutaDzien->view()->setMinimumWidth(260);
    m_edWalutaDzien->setToolTip(kWybierzF2);
    auto* link = new TFieldLink(m_edWalutaDzien);
    link->DataField = QStringLiteral("DzienTabeli");
    // One date feeds both the list's edit and the label beside it. The link has no OnUpdateRecord:
    // the day is written only by the handler of a chosen row further down.
    link->OnDataChange = [this, link] {
        const QSignalBlocker b(m_edWalutaDzien);
        TField* f = link->field();
        const QString t = f ? DateText(f->value()) : QString();
        m_edWalutaDzien->setEditText(t);
        m_labDzienTabeli->setText(t);
    };
    m_labDzienTabeli = new QLabel(m_walutaPan);
    m_labDzienTabeli->setObjectName(QStringLiteral("labDzienTabeli"));
    m_labDzienTabeli->setMinimumWidth(80);
    // Must follow the creation of m_labDzienTabeli, because OnDataChange writes into that label.
    link->setDataSource(ds);
    wl->addWidget(m_edWalutaDzien);
    wl->addWidget(m_labDzienTabeli);
    // Both controls show the same date; at the start the label is visible and the list is not.
    m_edWalutaDzien->hide();
    wl->addWidget(new QLabel(QStringLiteral("Tabela")));
    auto* nrTab = MakeDBEdit(m_walutaPan, QStringLiteral("edNrTabeli"), ds, QStringLiteral("NrTabeli"));
    // Table number and rate are read-only here because dzienTabeliZmieniony fills them from the
    // chosen row; typing them could separate them from their day.
    nrTab->setReadOnly(true);
    nrTab->setMinimumWidth(110);
    wl->addWidget(nrTab);
    wl->addWidget(new QLabel(QStringLiteral("Kurs")));
    auto* kurs = MakeDBEdit(m_walutaPan, QStringLiteral("edKurs"), ds, QStringLiteral("Kurs"));
    kurs->setReadOnly(true);
    kurs->setFixedWidth(80);
    wl->addWidget(kurs);
    m_walutaPan->hide();
    row->addWidget(m_walutaPan);

    // The item data is the bare IDWaluty, which is what poleListy writes into the field; the name
    // is there for reading only.
    m_edWaluta->clear();
    for (const DbRow& r : StockDb::Waluty(conn()))
        m_edWaluta->addItem(
            QStringLiteral("%1 - %2").arg(r.str(QStringLiteral("IDWaluty")), r.str(QStringLiteral("Nazwa"))),
            r.str(QStringLiteral("IDWaluty")));
    // The row number is used directly as an index into m_kursy, which holds because ladujKursy
    // adds one item per rate in the same order. Any code that sorts or filters one of them must do
    // the same to the other.
    connect(m_edWalutaDzien, &QComboBox::activated, this, [this](int i) {
        Guarded([this, i] {
            if (!edytowana(m_dok) || i < 0 || i >= m_kursy.size())
                return;
            m_dok->fieldByName(QStringLiteral("DzienTabeli")).setValue(m_kursy.at(i).value(QStringLiteral("Dzien")));
            // The same day chosen again (another table of it) copies that table's rate too.
            dzienTabeliZmieniony(m_dok->fieldByName(QStringLiteral("DzienTabeli")));
            // The combo shows "day; table; rate" after a choice, so the edit is cut back to the
            // day. The current index stays on the chosen row.
            m_edWalutaDzien->setEditText(DateText(m_kursy.at(i).value(QStringLiteral("Dzien"))));
        });
    });
    m_slownikiF2.insert(m_edWaluta, QStringLiteral("TF_tsl_Waluta"));
    m_slownikiF2.insert(m_edWalutaDzien, QStringLiteral("TF_tsl_KursyWalut"));
}

// Refills the day list from the currency's rates, keeping m_kursy and the items in step. The edit
// text is saved first because clearing the list empties it.
void TF_SzybkaFaktura::ladujKursy(const QString& waluta) {
    m_kursy = QuickSaleDb::KursyWaluty(conn(), waluta.trimmed());
    const QSignalBlocker b(m_edWalutaDzien);
    const QString keep = m_edWalutaDzien->currentText();
    m_edWalutaDzien->clear();
    for (const DbRow& r : m_kursy)
        m_edWalutaDzien->addItem(QStringLiteral("%1; %2; %3")
                                     .arg(DateText(r.value(QStringLiteral("Dzien"))), r.str(QStringLiteral("NrTabeli")),
                                          r.money(QStringLiteral("Kurs")).value_or(Currency()).toFixed(4)));
    // No row may count as chosen after loading, or dzienTabeliZmieniony would copy the first rate.
    // Resetting the index also blanks the edit, so the kept text is restored after it and not
    // before.
    m_edWalutaDzien->setCurrentIndex(-1);
    m_edWalutaDzien->setEditText(keep);
}

// Runs on each change of the Waluta field. It clears the old rate, drops the old list and loads
// the new currency's rates, in that order, so the rates of two currencies never mix.
void TF_SzybkaFaktura::walutaZmieniona(TField& f) {
    const bool obca = walutaObca(f.asString());
    m_walutaPan->setVisible(obca);
    // A rate belongs to one currency: a new currency starts without one.
    TDataSet& d = f.dataSet();
    // Clearing DzienTabeli can run dzienTabeliZmieniony, which on a null day clears the other two
    // as well, so the order of the names does not matter.
    for (const char* n : {"NrTabeli", "DzienTabeli", "Kurs"})
        if (TField* p = d.findField(QString::fromLatin1(n)); p && !p->isNull())
            p->clear();
    // The rates and the list are emptied together, since a list index is read as an index into
    // m_kursy.
    m_kursy.clear();
    m_edWalutaDzien->clear();
    // The rates are fetched only for a foreign currency on a record being edited; otherwise no day
    // can be chosen from them.
    if (obca && d.isEditing())
        ladujKursy(f.asString());
}

// Copies the table number and rate of the row chosen in the list. It looks at the list's index and
// not at the date, because one day may have several tables: if rows 0 and 1 share a day, choosing
// row 1 must give the rate of row 1.
void TF_SzybkaFaktura::dzienTabeliZmieniony(TField& f) {
    if (!f.dataSet().isEditing())
        return;
    TDataSet& d = f.dataSet();
    const int i = m_edWalutaDzien->currentIndex();
    // Without a day or a chosen row, table and rate are cleared, so those of another day cannot
    // remain. Code that sets DzienTabeli without a list choice therefore has to write NrTabeli and
    // Kurs after it.
    if (f.isNull() || i < 0 || i >= m_kursy.size()) {
        d.fieldByName(QStringLiteral("NrTabeli")).clear();
        d.fieldByName(QStringLiteral("Kurs")).clear();
        return;
    }
    const DbRow& r = m_kursy.at(i);
    d.fieldByName(QStringLiteral("NrTabeli")).setValue(r.value(QStringLiteral("NrTabeli")));
    // The document stores KursJednostkowy, while the list displays the Kurs column of the same
    // row.
    d.fieldByName(QStringLiteral("Kurs")).setValue(r.value(QStringLiteral("KursJednostkowy")));
}

// Expects m_dok and m_navDok to exist. The handlers are attached in a field setup, and each field
// is looked up with findField, so a result without one of the columns is accepted.
void TF_SzybkaFaktura::hookListy() {
    m_fieldSetups.append({m_dok, m_dok->addFieldSetup([this](TDataSet& d) {
                              if (TField* f = d.findField(QStringLiteral("Waluta")))
                                  f->OnChange = [this](TField& w) { Guarded([&] { walutaZmieniona(w); }); };
                              if (TField* f = d.findField(QStringLiteral("DzienTabeli")))
                                  f->OnChange = [this](TField& t) { Guarded([&] { dzienTabeliZmieniony(t); }); };
                          })});
    // A foreign currency needs its table and rate before the stock document is saved.
    m_navDok->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        // Only saving is checked. Other buttons, a record not being edited and the home currency
        // pass with cont untouched.
        if (button != navbUPDATE || !edytowana(m_dok) ||
            !walutaObca(m_dok->fieldByName(QStringLiteral("Waluta")).asString()))
            return;
        // Stops at the first empty field and names it. The day comes first because choosing it
        // also fills the other two.
        for (const char* n : {"DzienTabeli", "NrTabeli", "Kurs"})
            if (m_dok->fieldByName(QString::fromLatin1(n)).asString().trimmed().isEmpty()) {
                ShowError(QStringLiteral("Pole '%1' musi mieć wartość.")
                              .arg(m_dok->fieldByName(QString::fromLatin1(n)).label()),
                          QStringLiteral("8"));
                // Clearing cont holds the save back; the record stays in edit with what was
                // entered.
                cont = false;
                return;
            }
    };
}

// --- page 1: the corrected document ------------------------------------------------------------------------------

void TF_SzybkaFaktura::buildKorekta(QBoxLayout* box, TDataSource* ds) {
    // Two rows: the upper one chooses the source of the corrected document and opens the search,
    // the lower one holds its fields. The lower row has its own panel so that its fields can be
    // enabled or disabled together.
    m_panKorekta = new QWidget;
    m_panKorekta->setObjectName(QStringLiteral("panDokTrans_Row4a"));
    auto* v = new QVBoxLayout(m_panKorekta);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row5 = new QWidget;
    row5->setObjectName(QStringLiteral("panDokTrans_Row5"));
    auto* h5 = new QHBoxLayout(row5);
    h5->setContentsMargins(0, 0, 0, 0);
    h5->addWidget(new QLabel(QStringLiteral("Dokument korygowany")));
    m_listDokKorWybor = new QComboBox(row5);
    m_listDokKorWybor->setObjectName(QStringLiteral("listDokKorWybor"));
    m_listDokKorWybor->addItems({QStringLiteral("z kartoteki"), QStringLiteral("wpisany ręcznie")});
    // Nothing is preselected; pokazWyborKorekty sets the choice from the document shown.
    m_listDokKorWybor->setCurrentIndex(-1);
    h5->addWidget(m_listDokKorWybor);
    m_btnDokSprzSearch = new QPushButton(QStringLiteral("Szukaj"), row5);
    m_btnDokSprzSearch->setObjectName(QStringLiteral("btnDokSprzSearch"));
    h5->addWidget(m_btnDokSprzSearch);
    h5->addStretch(1);
    v->addWidget(row5);

    m_panKorektaPola = new QWidget;
    m_panKorektaPola->setObjectName(QStringLiteral("panDokTrans_Row6"));
    auto* h6 = new QHBoxLayout(m_panKorektaPola);
    h6->setContentsMargins(0, 0, 0, 0);
    h6->addWidget(new QLabel(QStringLiteral("Typ")));
    m_listDokSprzTyp = poleKodu(m_panKorektaPola, QStringLiteral("listDokSprzTyp"), ds, QStringLiteral("DokSprz_Typ"));
    m_listDokSprzTyp->setMinimumWidth(180);
    h6->addWidget(m_listDokSprzTyp);
    h6->addWidget(new QLabel(QStringLiteral("Nr")));
    h6->addWidget(
        MakeDBEdit(m_panKorektaPola, QStringLiteral("edDokSprzKorNrDok"), ds, QStringLiteral("DokSprz_NrDok")), 1);
    h6->addWidget(new QLabel(QStringLiteral("Data wyst.")));
    auto* wyst =
        MakeDBEdit(m_panKorektaPola, QStringLiteral("edDokSprzKorDataWyst"), ds, QStringLiteral("DokSprz_DataWyst"));
    wyst->setFixedWidth(150);
    h6->addWidget(wyst);
    // The label follows the start of the settlement period: 2012 gives "Data sprzedaży", 2013 and
    // later "Data dostawy". Without a valid date it is "sprzedaży". It is decided once, when the
    // page is built.
    const bool dostawy = SysVars && SysVars->OkresSpraw.DataOd.isValid() && SysVars->OkresSpraw.DataOd.year() > 2012;
    auto* lab =
        new QLabel(QStringLiteral("Data %1").arg(dostawy ? QStringLiteral("dostawy") : QStringLiteral("sprzedaży")));
    lab->setObjectName(QStringLiteral("lblDataSprzKor"));
    h6->addWidget(lab);
    auto* sprz =
        MakeDBEdit(m_panKorektaPola, QStringLiteral("edDokSprzKorDataSprz"), ds, QStringLiteral("DokSprz_DataSprz"));
    sprz->setFixedWidth(150);
    h6->addWidget(sprz);
    v->addWidget(m_panKorektaPola);
    box->addWidget(m_panKorekta);

    // The kinds a corrected document may be of.
    {
        const QSignalBlocker b(m_listDokSprzTyp);
        for (const DbRow& r : QuickSaleDb::TypyDokSprz(conn()))
            m_listDokSprzTyp->addItem(r.str(QStringLiteral("Var_ValueT")), r.str(QStringLiteral("Var_Name")));
        // Adding the first item to a combo selects it, so the selection is taken back; otherwise a
        // kind nobody chose would be shown.
        m_listDokSprzTyp->setCurrentIndex(-1);
    }
    // The activated signal comes from the user only. With currentIndexChanged, the setCurrentIndex
    // in pokazWyborKorekty would run listDokKorWyborChange as well, as if the user had switched
    // the source.
    connect(m_listDokKorWybor, &QComboBox::activated, this,
            [this](int) { Guarded([this] { listDokKorWyborChange(); }); });
    connect(m_btnDokSprzSearch, &QPushButton::clicked, this, [this] { Guarded([this] { btnDokSprzSearchClick(); }); });
    m_btnDokSprzSearch->installEventFilter(this);
    m_panKorekta->hide();
}

// Does nothing until buildKorekta has made the panel, so it may be called while the window is
// being built.
void TF_SzybkaFaktura::pokazKorekte() {
    if (m_panKorekta)
        m_panKorekta->setVisible(korekta());
}

// The choice follows the stock document shown: a corrected document taken from the register, or typed.
void TF_SzybkaFaktura::pokazWyborKorekty() {
    // During an edit the user's choice stands. With "z kartoteki" chosen and no document taken
    // yet, DokSprz_UID is empty, and the code below would switch the list to "wpisany ręcznie".
    if (!m_listDokKorWybor || edytowana(m_dok))
        return;
    const bool row = m_dok->active() && !m_dok->isEmpty();
    // A filled DokSprz_UID is what marks a document taken from the register; a typed one has none.
    const bool zKartoteki = row && !m_dok->fieldByName(QStringLiteral("DokSprz_UID")).asString().isEmpty();
    m_listDokKorWybor->setCurrentIndex(row ? (zKartoteki ? 0 : 1) : -1);
    // Fields taken from the register are locked, so that they keep matching the document the UID
    // points to.
    m_panKorektaPola->setEnabled(row && !zKartoteki);
}

void TF_SzybkaFaktura::listDokKorWyborChange() {
    const int i = m_listDokKorWybor->currentIndex();
    if (edytowana(m_dok)) {
        // Switching the source clears all five fields, so a UID from the register cannot stay
        // beside typed data. "Z kartoteki" then fills them from the search result; "wpisany
        // ręcznie" leaves them empty for typing.
        for (const char* n : {"DokSprz_UID", "DokSprz_Typ", "DokSprz_NrDok", "DokSprz_DataWyst", "DokSprz_DataSprz"})
            m_dok->fieldByName(QString::fromLatin1(n)).clear();
        if (i == 0)
            wynikSzukaniaKorekty();
    }
    // Also runs outside an edit, where the switch changes no data and only enables or disables the
    // fields.
    m_panKorektaPola->setEnabled(i == 1);
}

// Starts the search with the current warehouse and client as key values. Nothing is copied into
// the document here: wynikSzukaniaKorekty reads the result later.
void TF_SzybkaFaktura::btnDokSprzSearchClick() {
    if (!F_Search)
        return;
    F_Search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, m_btnDokSprzSearch);
    F_Search->SetKeyValue(QStringLiteral("NrMag"), QString::number(G().CurrentMag), true);
    F_Search->SetKeyValue(QStringLiteral("IDOdbiorcy"), QString::number(m_idOdbiorcy), true);
    F_Search->DoSearch(false);
}

// The sales document chosen in the search window, written into the stock document being edited. A document of
// another warehouse is not taken.
void TF_SzybkaFaktura::wynikSzukaniaKorekty() {
    // Needs a search window and a stock document in edit; otherwise the fields stay as they are.
    if (!F_Search || !edytowana(m_dok))
        return;
    RunOptional(QStringLiteral("TF_SzybkaFaktura.DokumentKorygowany"), [this] {
        const auto wynik = [](const char* n) { return F_Search->GetResultValue(QString::fromLatin1(n)); };
        // The number is put together from three columns: prefix "FV/", number 125 and suffix "/K"
        // give "FV/125/K". When the number is missing, prefix and suffix are ignored and the field
        // becomes null.
        const QVariant nr = wynik("NrDokumentu");
        const QString numer = !nr.isNull() && !nr.toString().isEmpty()
                                  ? wynik("Prefix").toString() + nr.toString() + wynik("Suffix").toString()
                                  : QString();
        // Checked before the first write, so a refused document leaves no half-filled fields. A
        // result without a warehouse is refused too.
        if (wynik("NrMag").isNull() || wynik("NrMag").toInt() != G().CurrentMag)
            return;
        // This local pisz hides the method of the same name and sets the value directly, without
        // marking it as written by code.
        const auto pisz = [this](const char* n, const QVariant& v) {
            m_dok->fieldByName(QString::fromLatin1(n)).setValue(v);
        };
        // The stock document also takes over the client of the corrected document.
        pisz("IDOdbiorcy", wynik("IDOdbiorcy"));
        pisz("DokSprz_Typ", wynik("Typ"));
        pisz("DokSprz_NrDok", numer.isEmpty() ? QVariant() : QVariant(numer));
        pisz("DokSprz_DataWyst", wynik("DataWystawienia"));
        pisz("DokSprz_DataSprz", wynik("DataSprzedazy"));
        // From this value pokazWyborKorekty later recognises a document from the register.
        pisz("DokSprz_UID", wynik("UID"));
    });
}

// --- page 2: client code, packaging and order number of a line -------------------------------------------------

void TF_SzybkaFaktura::buildListyPozycji(QGridLayout* g, int row, TDataSource* ds) {
    DBEditOptions plain;
    plain.ucase1stLetter = false;
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Indeks klienta")));
    m_edIndeksKlienta = poleListy(m_panPoz, QStringLiteral("edIndeksKlienta"), ds, QStringLiteral("IndeksKlienta"));
    m_edIndeksKlienta->setMinimumWidth(140);
    h->addWidget(m_edIndeksKlienta, 1);
    h->addWidget(new QLabel(QStringLiteral("Ilość klienta")));
    m_edIloscKlienta =
        MakeDBEdit(m_panPoz, QStringLiteral("edIloscKlienta"), ds, QStringLiteral("IloscKlienta"), plain);
    m_edIloscKlienta->setFixedWidth(80);
    h->addWidget(m_edIloscKlienta);
    h->addWidget(new QLabel(QStringLiteral("Opakowanie")));
    m_listOpakowanie = poleKodu(m_panPoz, QStringLiteral("listOpakowanie"), ds, QStringLiteral("ID_OpakDef"));
    m_listOpakowanie->setMinimumWidth(140);
    h->addWidget(m_listOpakowanie, 1);
    h->addWidget(new QLabel(QStringLiteral("szt.")));
    m_edOpakowaniaIlosc =
        MakeDBEdit(m_panPoz, QStringLiteral("edOpakowaniaIlosc"), ds, QStringLiteral("OpakDef_ilosc"), plain);
    m_edOpakowaniaIlosc->setFixedWidth(60);
    h->addWidget(m_edOpakowaniaIlosc);
    h->addWidget(new QLabel(QStringLiteral("Zlecenie")));
    m_edNrZlecenia = poleListy(m_panPoz, QStringLiteral("edNrZlecenia"), ds, QStringLiteral("NrZlecenia"));
    m_edNrZlecenia->setMinimumWidth(120);
    h->addWidget(m_edNrZlecenia, 1);
    g->addLayout(h, row, 0, 1, 9);

    // poleListy connected its own handler to this signal earlier, so the chosen code is already in
    // the field when the client's quantity is worked out.
    connect(m_edIndeksKlienta, &QComboBox::activated, this,
            [this](int i) { Guarded([this, i] { indeksKlientaWybrany(i); }); });
    connect(m_edOpakowaniaIlosc, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { opakowaniaIloscWpisana(); }); });
    // The map is keyed by pointer, so m_edVAT and m_edIndeks have to be created before this method
    // runs.
    m_slownikiF2.insert(m_edIndeksKlienta, QStringLiteral("TF_tsl_ObceIndeksy"));
    m_slownikiF2.insert(m_edNrZlecenia, QStringLiteral("TF_tsl_NryZlecen"));
    m_slownikiF2.insert(m_edVAT, QStringLiteral("TF_tsl_VAT"));
    m_slownikiF2.insert(m_edIndeks, QStringLiteral("TF_tbl_KartOp"));
}

void TF_SzybkaFaktura::ladujIndeksyKlienta(bool wyczysc) {
    // For a new item the old client code no longer applies, and the client's quantity starts equal
    // to IloscBrutto. With wyczysc false the line keeps its stored values and only the list is
    // loaded.
    if (wyczysc && edytowana(m_poz)) {
        m_poz->fieldByName(QStringLiteral("IndeksKlienta")).clear();
        m_poz->fieldByName(QStringLiteral("IloscKlienta"))
            .setValue(m_poz->fieldByName(QStringLiteral("IloscBrutto")).value());
    }
    // Quantity and price come from m_linia and not from the fields, so the line's data must be up
    // to date there before the call.
    m_linia.ZaladujIndeksyKlienta(m_dokTransUID, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                  m_poz->fieldByName(QStringLiteral("Indeks")).asString(), m_linia.Dane().Ilosc,
                                  m_linia.Dane().Cena);
    // Tells the other methods that the item has client codes; while it is false, the client's
    // quantity is not converted.
    m_indeksyKlientaOtwarte = !m_linia.IndeksyKlienta().isEmpty();
    PokazIndeksyKlienta(m_edIndeksKlienta, m_linia, [](const TIndeksKlientaLinii& k) {
        return QStringLiteral("%1; %2").arg(k.indeks, k.przelicznik);
    });
}

// The client's quantity is worked out from IloscBrutto with the chosen code's units. When the row
// has no matching code, it is simply IloscBrutto.
void TF_SzybkaFaktura::indeksKlientaWybrany(int i) {
    if (!edytowana(m_poz))
        return;
    const QString ilosc = m_poz->fieldByName(QStringLiteral("IloscBrutto")).asString();
    m_poz->fieldByName(QStringLiteral("IloscKlienta"))
        .setValue(m_indeksyKlientaOtwarte && i >= 0 && i < m_linia.IndeksyKlienta().size()
                      ? IloscKlienta(ilosc, m_linia.IndeksyKlienta().at(i))
                      : ilosc);
}

// After the quantity: the item's only client code is the line's, and the client's quantity follows its units.
void TF_SzybkaFaktura::iloscKlientaPrzelicz() {
    const auto& kody = m_linia.IndeksyKlienta();
    if (!m_indeksyKlientaOtwarte || kody.isEmpty() || !edytowana(m_poz))
        return;
    TField& kod = m_poz->fieldByName(QStringLiteral("IndeksKlienta"));
    // A single code is written without asking and replaces whatever the field held. With several
    // codes the user has to choose, and until then the client's quantity is left alone.
    if (kody.size() == 1)
        kod.setValue(kody.first().indeks);
    if (kod.asString().isEmpty())
        return;
    // A typed code that is not on the list gives a negative index, which qMax turns into 0: the
    // units of the first code are then used.
    m_poz->fieldByName(QStringLiteral("IloscKlienta"))
        .setValue(IloscKlienta(m_poz->fieldByName(QStringLiteral("IloscBrutto")).asString(),
                               kody.at(qMax(0, m_linia.IndeksKlienta(kod.asString())))));
}

void TF_SzybkaFaktura::ladujOpakowania() {
    // The isEditing test covers the first line of a document, which is being inserted while the
    // dataset may still count as empty.
    const bool row = m_poz->active() && (m_poz->isEditing() || !m_poz->isEmpty());
    const QString indeks = row ? m_poz->fieldByName(QStringLiteral("Indeks")).asString() : QString();
    // A line without an item must not offer the packaging of the item shown before it.
    if (indeks.isEmpty())
        m_linia.WyczyscOpakowania();
    else
        m_linia.ZaladujOpakowania(int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), indeks);
    PokazOpakowania(m_listOpakowanie, m_linia,
                    row ? m_poz->fieldByName(QStringLiteral("ID_OpakDef")).value() : QVariant(), false);
}

// A number of packages typed makes the quantity: the units one package of the chosen kind holds, times them.
void TF_SzybkaFaktura::opakowaniaIloscWpisana() {
    if (!edytowana(m_poz))
        return;
    // Without a chosen kind of packaging the id is 0, and the count alone says nothing about the
    // quantity.
    const int id = int(m_poz->fieldByName(QStringLiteral("ID_OpakDef")).asInteger());
    if (id == 0)
        return;
    // With 12 units in a package and 5 packages typed, IloscBrutto becomes 60. When no quantity
    // can be worked out, the field keeps its value.
    if (const auto ilosc = m_linia.IloscZOpakowan(id, m_poz->fieldByName(QStringLiteral("OpakDef_ilosc")).asCurrency()))
        m_poz->fieldByName(QStringLiteral("IloscBrutto")).setValue(ilosc->toString());
}

void TF_SzybkaFaktura::ladujZlecenia() {
    // The client of the stock document shown goes before the one chosen on page 1, which serves
    // only while there is no document.
    const int klient = m_dok->active() && !m_dok->isEmpty()
                           ? int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger())
                           : m_idOdbiorcy;
    const QSignalBlocker b(m_edNrZlecenia);
    // Clearing, filling and resetting the index all change the edit text, so the number shown is
    // saved here and put back last.
    const QString keep = m_edNrZlecenia->currentText();
    m_edNrZlecenia->clear();
    for (const DbRow& r : QuickSaleDb::Zlecenia(conn(), klient))
        m_edNrZlecenia->addItem(
            QStringLiteral("%1; %2").arg(r.str(QStringLiteral("NrZlecenia")), r.str(QStringLiteral("NrKontraktu"))),
            r.str(QStringLiteral("NrZlecenia")));
    m_edNrZlecenia->setCurrentIndex(-1);
    m_edNrZlecenia->setEditText(keep);
}

// --- page 3: recipients, vehicle and transport ---------------------------------------------------------------------

void TF_SzybkaFaktura::buildOdbiorcy(QFormLayout* form, TDataSource* ds) {
    // The lists of people and vehicles stay empty here and are filled by ladujOdbiorcow for each
    // client. m_panFa, m_listSposobZaplaty and m_listBank have to exist already.
    auto* odb = new QHBoxLayout;
    m_edFaktureOdebral = poleListy(m_panFa, QStringLiteral("edFaktureOdebral"), ds, QStringLiteral("FaktureOdebral"));
    m_edTowarOdebral = poleListy(m_panFa, QStringLiteral("edTowarOdebral"), ds, QStringLiteral("TowarOdebral"));
    for (QComboBox* cb : {m_edFaktureOdebral, m_edTowarOdebral}) {
        cb->setMinimumWidth(200);
        odb->addWidget(cb, 1);
    }
    form->addRow(QStringLiteral("Fakturę/Towar odebrał"), odb);
    auto* poj = new QHBoxLayout;
    m_listUprNrRej = poleListy(m_panFa, QStringLiteral("listUprNrRej"), ds, QStringLiteral("UprPoj_NrRej"));
    m_listUprNrRej->setMinimumWidth(140);
    poj->addWidget(m_listUprNrRej);
    poj->addWidget(new QLabel(QStringLiteral("Rodzaj transportu")));
    m_listRodzajTransportu =
        poleListy(m_panFa, QStringLiteral("listRodzajTransportu"), ds, QStringLiteral("RodzajTransportu"));
    m_listRodzajTransportu->setMinimumWidth(160);
    // The kinds of transport do not depend on the client, so they are loaded once.
    m_listRodzajTransportu->addItems(QuickSaleDb::RodzajeTransportu(conn()));
    m_listRodzajTransportu->setCurrentIndex(-1);
    poj->addWidget(m_listRodzajTransportu);
    poj->addStretch(1);
    form->addRow(QStringLiteral("Pojazd"), poj);

    // The goods were taken by whoever took the invoice, unless that was a standing statement of the client.
    connect(m_edFaktureOdebral->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            if (!edytowana(m_fa))
                return;
            // The value is read from the field, not the edit: the handler made in poleListy was
            // connected first and has already written the typed text. A recipient of the goods who
            // is already entered is never replaced.
            const QString fakture = m_fa->fieldByName(QStringLiteral("FaktureOdebral")).asString();
            if (m_fa->fieldByName(QStringLiteral("TowarOdebral")).asString().isEmpty() && !fakture.isEmpty() &&
                !fakture.contains(QStringLiteral("Wg oświadczenia")))
                m_fa->fieldByName(QStringLiteral("TowarOdebral")).setValue(fakture);
        });
    });
    // The digit after the colon is passed by klawiszF2 to the authorisations window: 0 for the two
    // lists of people, 1 for the vehicles.
    m_slownikiF2.insert(m_edFaktureOdebral, QStringLiteral("TF_tbl_UpOdbioru:0"));
    m_slownikiF2.insert(m_edTowarOdebral, QStringLiteral("TF_tbl_UpOdbioru:0"));
    m_slownikiF2.insert(m_listUprNrRej, QStringLiteral("TF_tbl_UpOdbioru:1"));
    m_slownikiF2.insert(m_listRodzajTransportu, QStringLiteral("TF_tsl_RodzajeTransportu"));
    m_slownikiF2.insert(m_listSposobZaplaty, QStringLiteral("TF_tsl_SposobyZap"));
    m_slownikiF2.insert(m_listBank, QStringLiteral("TF_tsl_BankiWlasne"));
}

// Called for a change of client. The early return allows a call before page 3 is built, and a
// negative client id leaves the lists empty.
void TF_SzybkaFaktura::ladujOdbiorcow() {
    if (!m_edFaktureOdebral)
        return;
    const QStringList osoby = m_idOdbiorcy >= 0 ? OsobyUprawnione(conn(), m_idOdbiorcy) : QStringList();
    for (QComboBox* cb : {m_edFaktureOdebral, m_edTowarOdebral}) {
        const QSignalBlocker b(cb);
        // The text shown belongs to the document and not to the list, so it survives the reload
        // even when the new client has no such person.
        const QString keep = cb->currentText();
        cb->clear();
        cb->addItems(osoby);
        cb->setCurrentIndex(-1);
        cb->setEditText(keep);
    }
    const QSignalBlocker b(m_listUprNrRej);
    const QString keep = m_listUprNrRej->currentText();
    m_listUprNrRej->clear();
    if (m_idOdbiorcy >= 0)
        m_listUprNrRej->addItems(PojazdyUprawnione(conn(), m_idOdbiorcy));
    m_listUprNrRej->setCurrentIndex(-1);
    m_listUprNrRej->setEditText(keep);
}

// F2 in a list opens the dictionary it is chosen from.
bool TF_SzybkaFaktura::klawiszF2(QObject* watched) {
    // The key may arrive at the combo or at the line edit inside it, while m_slownikiF2 knows only
    // the combo, so the parent is tried when the control itself is not registered.
    QObject* o = watched;
    if (!m_slownikiF2.contains(o) && o && o->parent() && m_slownikiF2.contains(o->parent()))
        o = o->parent(); // the edit inside a typed list
    const QString okno = m_slownikiF2.value(o);
    // An unregistered control returns false, which leaves the key to its usual handling.
    if (okno.isEmpty())
        return false;
    // "TF_tbl_UpOdbioru:1" is split at the colon: the window is opened for the current client with
    // the argument 1. Other entries are plain window names for ShowMyForm.
    if (okno.startsWith(QLatin1String("TF_tbl_UpOdbioru:")))
        TF_tbl_UpOdbioru::PokazUprawnieniaOdbioru(Qt::Key_F2, m_idOdbiorcy, okno.section(QLatin1Char(':'), 1).toInt());
    else
        ShowMyForm(okno);
    return true;
}

} // namespace kalvero
