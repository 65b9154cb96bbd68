/*
 * Lists issued invoice duplicates or correcting notes, with one window class serving both kinds.
 * The kind chosen at construction picks a TRodzajListy, which supplies the field names, captions,
 * table and log text that the other methods use. Wczytaj checks the filters, runs the query of
 * that kind and fills the grid; Usun and PokazFakture then read their keys back from the current
 * grid row. A deletion goes through MakeTracedChanges and is followed by a reload.
 */
#include "FU_PrzegladDupl.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_TraceChanges.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_ColumnsWhole.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_SalesBrowse.h"
#include "U_SalesIIDb.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// What the twins differ in.
struct TRodzajListy {
    // klucz is the key of the listed row itself and kluczFaktury the key of the invoice behind it.
    // The field names must match those the list queries return, since the grid is filled and read
    // by them. opis takes five values in the order date, type, invoice number, invoice key and
    // recipient.
    QString objectName, caption, klucz, kluczFaktury, nrPole, nrEtykieta, dataPole, dataEtykieta, tabela, opis;
};

// Both descriptions are static, so the returned reference stays valid for as long as the window
// needs it. A kind other than Duplikaty gets the notes' description, so a third kind would need
// its own branch here.
const TRodzajListy& opisListy(TF_PrzegladWystawionych::Rodzaj r) {
    static const TRodzajListy dupl{QStringLiteral("F_PrzegladDupl"),
                                   QStringLiteral("Przeglądanie wystawionych duplikatów"),
                                   QStringLiteral("UID"),
                                   QStringLiteral("FaUID"),
                                   QStringLiteral("NrDuplikatu"),
                                   QStringLiteral("Nr duplikatu"),
                                   QStringLiteral("DataDuplikatu"),
                                   QStringLiteral("Data duplikatu"),
                                   QStringLiteral("tslDuplikaty"),
                                   QStringLiteral("Usunięcie duplikatu z dnia: %1 dla %2 nr %3 (UID=%4) dla odbiorcy "
                                                  "ID=%5")};
    // The log names the table the note is deleted from.
    static const TRodzajListy noty{
        QStringLiteral("F_PrzegladNot"),
        QStringLiteral("Przeglądanie wystawionych not"),
        QStringLiteral("ID"),
        QStringLiteral("UIDFa"),
        QStringLiteral("NrKolejny"),
        QStringLiteral("Nr noty"),
        QStringLiteral("DataNoty"),
        QStringLiteral("Data noty"),
        QStringLiteral("tblNoty"),
        QStringLiteral("Usunięcie noty z dnia: %1 dla %2 nr %3 (UID=%4) dla odbiorcy ID=%5")};
    return r == TF_PrzegladWystawionych::Rodzaj::Duplikaty ? dupl : noty;
}

} // namespace

// The base class is initialised before m_rodzaj, so its name and caption are looked up by the
// parameter and not by the member.
TF_PrzegladWystawionych::TF_PrzegladWystawionych(Rodzaj rodzaj, QWidget* parent)
    : TDataWindow(opisListy(rodzaj).objectName, opisListy(rodzaj).caption, parent), m_rodzaj(rodzaj) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_odb = new QLineEdit;
    m_odb->setObjectName(QStringLiteral("WOdb"));
    m_odb->setMaximumWidth(80);
    // The pattern also accepts an empty text, so the filter can be cleared again.
    m_odb->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_odb));
    m_szukaj = new QPushButton(QStringLiteral("&Szukaj"));
    m_szukaj->setObjectName(QStringLiteral("btn_IDplatnik"));
    m_okres = new QComboBox;
    m_okres->setObjectName(QStringLiteral("lcbRokObr"));
    top->addWidget(new QLabel(QStringLiteral("Odbiorca")));
    top->addWidget(m_odb);
    top->addWidget(m_szukaj);
    // For the duplicates this field is not created and m_nrFa stays null, which Wczytaj tests
    // before reading it.
    if (rodzaj == Rodzaj::Noty) {
        m_nrFa = new QLineEdit;
        m_nrFa->setObjectName(QStringLiteral("edNrFa"));
        m_nrFa->setMaximumWidth(80);
        // Digits only: the number part of an invoice's number.
        m_nrFa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_nrFa));
        top->addWidget(new QLabel(QStringLiteral("Numer faktury (część numeryczna)")));
        top->addWidget(m_nrFa);
        connect(m_nrFa, &QLineEdit::returnPressed, this, [this] { Wczytaj(); });
    }
    top->addWidget(new QLabel(QStringLiteral("Rok obrotowy:")));
    top->addWidget(m_okres);
    top->addStretch(1);
    v->addLayout(top);
    m_list = SiatkaPrzegladu(QStringLiteral("dbgList"));
    // Without this policy the grid would not emit customContextMenuRequested, and the menu below
    // would not open.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(m_list, 1);
    // As wide as its columns need, within the main window: the numbers and dates read without scrolling sideways.
    ShowColumnsWhole(this, m_list);
    auto* bottom = new QHBoxLayout;
    auto* faktura = new QPushButton(QStringLiteral("Faktura"));
    faktura->setObjectName(QStringLiteral("btnFakturaShow"));
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("btnClose"));
    zamknij->setShortcut(QKeySequence(QStringLiteral("Alt+Z")));
    bottom->addWidget(faktura);
    bottom->addStretch(1);
    bottom->addWidget(zamknij);
    v->addLayout(bottom);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    QAction* usun = menu->addAction(QStringLiteral("Usuń"));
    usun->setObjectName(QStringLiteral("miUsun"));
    // The item is enabled anew at each opening, as a reload may have emptied the list. The point
    // comes in the coordinates of the grid's viewport, so it is mapped from there and not from the
    // grid.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this, menu, usun](const QPoint& p) {
        usun->setEnabled(m_list->rowCount() > 0);
        menu->popup(m_list->viewport()->mapToGlobal(p));
    });
    connect(usun, &QAction::triggered, this, [this] { Usun(); });
    // activated is emitted for the user's choice only, so filling the list and selecting the
    // current period below start no load.
    connect(m_okres, &QComboBox::activated, this, [this] { Wczytaj(); });
    connect(m_odb, &QLineEdit::returnPressed, this, [this] { Wczytaj(); });
    connect(m_szukaj, &QPushButton::clicked, this, [this] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, m_szukaj);
    });
    connect(faktura, &QPushButton::clicked, this, [this] { PokazFakture(); });
    connect(zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });
    Guarded([this] {
        for (const DbRow& r : ListaOkresowSpraw(MainConnection()))
            m_okres->addItem(r.str(QStringLiteral("Symbol")));
        // With no SysVars, or a period that is not listed, the index is -1 and the box stays on
        // its first entry.
        const int i = SysVars ? m_okres->findText(SysVars->BiezacyOkres) : -1;
        if (i >= 0)
            m_okres->setCurrentIndex(i);
    });
    RememberSize(400, 420);
}

// The first load waits for this point, when the filters are built and the period is selected. The
// focus is set here too, because Wczytaj returns before its own focus step when a filter is
// rejected.
void TF_PrzegladWystawionych::AfterShowData() {
    Wczytaj();
    m_list->setFocus();
}

bool TF_PrzegladWystawionych::Wczytaj() {
    // Both start as true, so the duplicates, which have no invoice number field, pass the check
    // below.
    bool ok1 = true, ok2 = true;
    const std::optional<int> klient = LiczbaZFiltra(m_odb->text(), &ok1);
    const std::optional<int> nrFa = m_nrFa ? LiczbaZFiltra(m_nrFa->text(), &ok2) : std::nullopt;
    if (!ok1 || !ok2) {
        ShowWarning(QStringLiteral("Numer odbiorcy i numer faktury muszą być liczbami."), QStringLiteral("8"));
        return false;
    }
    const TRodzajListy& o = opisListy(m_rodzaj);
    // The first three fields have no caption and no width: they are there so that Usun and
    // PokazFakture can read them by name from the current row.
    const QList<FieldSetup> cols = {
        {o.klucz, {}, 0, {}, true},
        {o.kluczFaktury, {}, 0, {}, true},
        {QStringLiteral("Typ"), {}, 0, {}, true},
        {o.nrPole, o.nrEtykieta, 12, {}, false, Qt::AlignRight},
        {o.dataPole, o.dataEtykieta, 10, kData, false, Qt::AlignHCenter},
        {QStringLiteral("NrFaktury"), QStringLiteral("Nr"), 18, {}, false, Qt::AlignRight},
        {QStringLiteral("DataWystawienia"), QStringLiteral("Data wystawienia"), 10, kData, false, Qt::AlignHCenter},
        {QStringLiteral("IDOdbiorcy"), QStringLiteral("Odbiorca"), 6, {}, false, Qt::AlignRight},
        {QStringLiteral("Nazwa_Firmy"), QStringLiteral("Nazwa firmy"), 50},
        {QStringLiteral("Miasto"), QStringLiteral("Miejscowość"), 20},
        {QStringLiteral("NIP"), QStringLiteral("NIP"), 14},
    };
    const bool loaded = Guarded([&] {
        // State 10 lasts for the query alone and is back to 0 before the grid is filled.
        SetDBState(10);
        const DbRows rows = m_rodzaj == Rodzaj::Duplikaty
                                ? ListaDuplikatow(MainConnection(), G().CurrentMag, m_okres->currentText(), klient)
                                : ListaNot(MainConnection(), G().CurrentMag, m_okres->currentText(), klient, nrFa);
        SetDBState(0);
        WypelnijSiatke(m_list, rows, cols);
        SetStatusText(QStringLiteral("OK"));
    });
    // Repeated outside the guarded block: when the query fails, the reset inside is skipped and
    // this one ends the state.
    SetDBState(0);
    // A load made while the window is not on screen leaves the focus alone.
    if (m_list->isVisible())
        m_list->setFocus();
    return loaded;
}

// The checks of rights come before the row is looked at and explain a refusal with a message,
// while a list without a current row just returns false. The administrator check applies to the
// notes only; the read-only check applies to both kinds.
bool TF_PrzegladWystawionych::Usun() {
    if (m_rodzaj == Rodzaj::Noty && !G().IsSysAdmin) {
        ShowInformation(QStringLiteral("Opcja dostępna dla administratora!"));
        return false;
    }
    // Deleting changes data: a login that may only read this window is refused like the navigator's changes.
    if (ReadOnly()) {
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")), QStringLiteral("8"));
        return false;
    }
    const int row = m_list->currentRow();
    if (row < 0 || m_list->rowCount() == 0)
        return false;
    const TRodzajListy& o = opisListy(m_rodzaj);
    auto val = [&](const QString& f) { return WartoscWiersza(m_list, row, f); };
    // The text is built before the change, while the row is still in the grid. Passing all five
    // strings in one arg call replaces the markers in a single pass, so a "%2" inside a value
    // would stay as it is.
    const QString opis = o.opis.arg(DateText(val(o.dataPole).toDate()), val(QStringLiteral("Typ")).toString(),
                                    val(QStringLiteral("NrFaktury")).toString(), val(o.kluczFaktury).toString(),
                                    val(QStringLiteral("IDOdbiorcy")).toString());
    // The two keys differ in type: a duplicate is deleted by a text key, a note by an integer.
    const TZmianaStatusu z =
        m_rodzaj == Rodzaj::Duplikaty ? UsunieDuplikatu(val(o.klucz).toString()) : UsuniecieNoty(val(o.klucz).toInt());
    const int result = MakeTracedChanges(o.tabela, opis, z.sql, z.args);
    // Reloads whatever the result, so the grid follows the database after a refused change too.
    // The outcome was kept beforehand, so a failed reload does not alter what is returned.
    Wczytaj();
    return result == TraceDone;
}

void TF_PrzegladWystawionych::PokazFakture() {
    // Takes the invoice's key, FaUID or UIDFa, and not the row's own key, which would name the
    // duplicate or the note.
    const QString uid = WartoscWiersza(m_list, m_list->currentRow(), opisListy(m_rodzaj).kluczFaktury).toString();
    if (m_list->rowCount() == 0 || uid.isEmpty())
        return;
    PokazDokumentSprzedazy(uid);
}

void TF_PrzegladWystawionych::FillReportParams(TReportRequest& r) const {
    // Only the notes browser prints its current note.
    if (m_rodzaj != Rodzaj::Noty || m_list->rowCount() <= 0 || m_list->currentRow() < 0)
        return;
    // ID is the notes' own key, the same one Usun deletes by. For duplicates, or without a current
    // row, the request is left as it came.
    r.Params.SetValue(QStringLiteral("IDNoty"),
                      WartoscWiersza(m_list, m_list->currentRow(), QStringLiteral("ID")).toInt());
}

} // namespace kalvero
