/*
 * Lets the user tick proposed stock lines, correct their issue quantities and write them into a
 * stock document. One entry works for a production order and creates a new issue header; the other
 * adds raw materials to a document the caller already has. Both clear the shared window state, set
 * the mode flags, load the document codes and fill the list through wypelnij. The list itself
 * holds the working data: edited quantities, limits and card numbers are read back from its cells
 * on saving. m_dokUID decides between the two paths, because an empty one makes zalozNaglowek
 * create a header.
 */
#include "FU_TworzDokumentRozch.h"

#include "FU_Dialog.h"
#include "U_ColumnsWhole.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_ProdukcjaDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The order must match the header labels given to the list in the constructor. kWK and kLimit are
// hidden from the user but carry values that Zapisz and rozchodZmieniony read back.
enum Kolumna { kWybierz, kNazwa, kIndeks, kIlosc, kRozchod, kWK, kLimit };

// Cells filled here are parsed again by tekstNaLiczbe, so both must agree on the separator. A
// quantity of 12.5 becomes "12,500".
QString liczba3(const Currency& c) {
    // Three decimals with the program's decimal comma.
    return c.toFixed(3).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Accepts a comma or a dot, so "2,5" and "2.5" give the same value. Text that is not a number
// gives no value, and each caller chooses its own fallback.
std::optional<Currency> tekstNaLiczbe(const QString& s) {
    return Currency::tryParse(QString(s).trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
}

} // namespace

// Builds the widgets of both modes at once; UstawDlaZlecenia and UstawSurowceDoPW later show or
// hide the panels they need. The window is not usable for saving until one of them has run.
TF_TworzDokumentRozch::TF_TworzDokumentRozch(QWidget* parent)
    : TDataWindow(QStringLiteral("F_TworzDokumentRozch"), QStringLiteral("Wybierz pozycje do rozchodu"), parent) {
    auto* v = new QVBoxLayout(this);
    m_panHeaderDok = new QWidget;
    m_panHeaderDok->setObjectName(QStringLiteral("panHeaderDok"));
    auto* hd = new QHBoxLayout(m_panHeaderDok);
    hd->setContentsMargins(0, 0, 0, 0);
    m_listKodDok = new QComboBox;
    m_listKodDok->setObjectName(QStringLiteral("listKodDok"));
    m_listKodDok->setMinimumWidth(220);
    m_cbTypDok = new QCheckBox(QStringLiteral("rozchodowe"));
    m_cbTypDok->setObjectName(QStringLiteral("cbTypDok"));
    hd->addWidget(new QLabel(QStringLiteral("Kod dokumentu")));
    hd->addWidget(m_listKodDok, 1);
    hd->addWidget(m_cbTypDok);
    v->addWidget(m_panHeaderDok);
    m_panHeaderMag = new QWidget;
    m_panHeaderMag->setObjectName(QStringLiteral("panHeaderMag"));
    auto* hm = new QHBoxLayout(m_panHeaderMag);
    hm->setContentsMargins(0, 0, 0, 0);
    m_listMag = new QComboBox;
    m_listMag->setObjectName(QStringLiteral("listMag"));
    hm->addWidget(new QLabel(QStringLiteral("Magazyn")));
    hm->addWidget(m_listMag, 1);
    v->addWidget(m_panHeaderMag);
    m_panDaty = new QWidget;
    m_panDaty->setObjectName(QStringLiteral("panDaty"));
    auto* hdat = new QHBoxLayout(m_panDaty);
    hdat->setContentsMargins(0, 0, 0, 0);
    m_lblDaty = new QLabel(QStringLiteral("Data dokumentu"));
    m_edData = new TDateField;
    m_edData->setObjectName(QStringLiteral("edData"));
    // The field keeps its own copy of the caption, so whoever renames m_lblDaty must set it here
    // again, as both entries do.
    m_edData->setFieldLabel(m_lblDaty->text());
    m_lblDoDnia = new QLabel(QStringLiteral("do dnia"));
    m_lblDoDnia->setObjectName(QStringLiteral("lblDoDnia"));
    m_edDataDo = new TDateField;
    m_edDataDo->setObjectName(QStringLiteral("edDataDo"));
    m_edDataDo->setFieldLabel(QStringLiteral("do dnia"));
    m_btnRefresh = new QPushButton(QStringLiteral("Odśwież"));
    m_btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    hdat->addWidget(m_lblDaty);
    hdat->addWidget(m_edData);
    hdat->addWidget(m_lblDoDnia);
    hdat->addWidget(m_edDataDo);
    hdat->addStretch(1);
    hdat->addWidget(m_btnRefresh);
    v->addWidget(m_panDaty);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("Wybierz"), QStringLiteral("Nazwa"), QStringLiteral("Indeks"),
                             QStringLiteral("Ilość"), QStringLiteral("Rozchód"), QStringLiteral("WK"),
                             QStringLiteral("Rozchod-test")});
    m_list->setColumnWidth(kWybierz, 60);
    m_list->setColumnWidth(kNazwa, 300);
    m_list->setColumnWidth(kIndeks, 100);
    m_list->setColumnWidth(kIlosc, 80);
    m_list->setColumnWidth(kRozchod, 80);
    // Hidden, not removed: the cells are the only place where a row keeps its card number and its
    // highest allowed issue.
    m_list->hideColumn(kWK);
    m_list->hideColumn(kLimit);
    v->addWidget(m_list, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_list);
    // Says why the list is empty, so an order without recipes is not taken for a fault.
    m_labInfo = new QLabel;
    m_labInfo->setObjectName(QStringLiteral("labInfo"));
    m_labInfo->setWordWrap(true);
    m_labInfo->hide();
    v->addWidget(m_labInfo);

    auto* dol = new QHBoxLayout;
    m_panEditRozchod = new QWidget;
    m_panEditRozchod->setObjectName(QStringLiteral("panEditRozchod"));
    auto* he = new QHBoxLayout(m_panEditRozchod);
    he->setContentsMargins(0, 0, 0, 0);
    m_edRozchod = new QLineEdit;
    m_edRozchod->setObjectName(QStringLiteral("edRozchod"));
    m_edRozchod->setMaximumWidth(100);
    he->addWidget(new QLabel(QStringLiteral("Rozchód")));
    he->addWidget(m_edRozchod);
    dol->addWidget(m_panEditRozchod);
    m_panButtons = new QWidget;
    auto* hb = new QHBoxLayout(m_panButtons);
    hb->setContentsMargins(0, 0, 0, 0);
    auto* wszystko = new QPushButton(QStringLiteral("&Wybierz wszystko"));
    wszystko->setObjectName(QStringLiteral("btnSelectAll"));
    auto* odwroc = new QPushButton(QStringLiteral("Odwróć"));
    odwroc->setObjectName(QStringLiteral("btnInvert"));
    m_btnSave = new QPushButton(QStringLiteral("&Zapisz"));
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    // Stays disabled until there is a document code to save under; wypelnij enables it once rows
    // are loaded.
    m_btnSave->setEnabled(false);
    m_btnCancel = new QPushButton(QStringLiteral("&Anuluj"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    hb->addWidget(wszystko);
    hb->addWidget(odwroc);
    hb->addStretch(1);
    hb->addWidget(m_btnSave);
    hb->addWidget(m_btnCancel);
    dol->addWidget(m_panButtons, 1);
    v->addLayout(dol);

    SetEnterButton(m_btnSave);
    SetEscAction([this] { m_btnCancel->click(); });
    // Each of these widgets would otherwise handle Enter itself, so the filter has to sit on them
    // and not only on the window.
    for (QWidget* w : std::initializer_list<QWidget*>{m_list, m_edRozchod, m_listKodDok, m_listMag})
        w->installEventFilter(this);
    connect(wszystko, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(kWybierz, Qt::Checked);
    });
    // Works on the tick alone; issue quantities already corrected in the rows are kept.
    connect(odwroc, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = m_list->topLevelItem(i);
            it->setCheckState(kWybierz, it->checkState(kWybierz) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { Zapisz(); }); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { Guarded([this] { PobierzSurowceDlaWyrobow(); }); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { zaznaczony(); });
    // Emitted when the edit loses focus as well as on Return, so a typed quantity reaches its row
    // when the user moves on.
    connect(m_edRozchod, &QLineEdit::editingFinished, this, [this] { rozchodZmieniony(); });
    // activated comes only from the user's choice. Setting the index in code does not emit it, so
    // filling the list does not start a reload.
    connect(m_listMag, &QComboBox::activated, this, [this] { Guarded([this] { PobierzKodyDok(); }); });
    connect(m_listKodDok, &QComboBox::activated, this,
            [this] { m_btnSave->setEnabled(m_listKodDok->currentIndex() >= 0); });
    // clicked is not emitted by setChecked, so the entries can preset the box without loading
    // codes. They have to set the caption and m_rodzaj by other means: 2 when ticked, 1 when not.
    connect(m_cbTypDok, &QCheckBox::clicked, this, [this] {
        m_rodzaj = m_cbTypDok->isChecked() ? 2 : 1;
        m_cbTypDok->setText(m_cbTypDok->isChecked() ? QStringLiteral("rozchodowe") : QStringLiteral("przychodowe"));
        Guarded([this] { PobierzKodyDok(); });
    });

    // Without a database connection the warehouse list stays empty and the window still opens.
    Guarded([this] {
        if (!MyDB)
            return;
        for (const DbRow& r : ProdukcjaDb::Magazyny(MainConnection()))
            m_listMag->addItem(r.str(QStringLiteral("Nazwa")) + QStringLiteral(" (") + r.str(QStringLiteral("Nr_Mag")) +
                                   QLatin1Char(')'),
                               r.value(QStringLiteral("Nr_Mag")));
        // When the current warehouse is not in the list, findData gives -1 and nothing is
        // selected. PobierzKodyDok then falls back to the current warehouse, while
        // PobierzSurowceDlaWyrobow stops.
        m_listMag->setCurrentIndex(m_listMag->findData(G().CurrentMag));
    });
    m_edData->setDate(Clock::today());
    m_edDataDo->setDate(Clock::today());
    // No row is selected yet, so this blanks and disables the quantity edit.
    zaznaczony();
    RememberSize(545, 350);
}

bool TF_TworzDokumentRozch::eventFilter(QObject* o, QEvent* e) {
    // Key preview: Enter anywhere saves, but only while "&Zapisz" can be pressed.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // The key is swallowed below, so the edit never sees it and would not emit
            // editingFinished. Without this call the save would use the row's previous quantity.
            if (o == m_edRozchod)
                rozchodZmieniony();
            if (m_btnSave->isEnabled())
                m_btnSave->click();
            // Swallowed even while saving is impossible, so Enter does not trigger the list's or a
            // combo's own reaction.
            return true;
        }
    }
    return TDataWindow::eventFilter(o, e);
}

// An empty text hides the label, which gives its space back to the list.
void TF_TworzDokumentRozch::pokazInfo(const QString& tekst) {
    m_labInfo->setText(tekst);
    m_labInfo->setVisible(!tekst.isEmpty());
}

// Puts the document and recipient data back to "nothing chosen" before an entry fills them. The
// mode flags, m_indeks and m_wk are not touched here, so an entry must set those it relies on.
void TF_TworzDokumentRozch::wyczysc() {
    pokazInfo(QString());
    m_dokUID.clear();
    m_zrodloUID.clear();
    m_nrDokumentu = -1;
    m_idOdbiorcy = -1;
    // This text stands for "no internal recipient": it fails the integer conversion in
    // zalozNaglowek, which then leaves the header's field unset.
    m_idOdbWew = QStringLiteral("Null");
    m_nrZlecenia.clear();
    m_list->clear();
    m_wiersze = report::TReportTable();
    m_btnSave->setEnabled(false);
    // The list has just lost its rows, so the quantity edit must let go of the old value.
    zaznaczony();
}

// Reads m_trybSurowcow, m_rodzaj and m_tylkoAutoNum, so these must be set before the call. The
// previous choice of code is lost, as the list is rebuilt from scratch.
void TF_TworzDokumentRozch::PobierzKodyDok() {
    const int mag = m_listMag->currentIndex() >= 0 ? m_listMag->currentData().toInt() : G().CurrentMag;
    // The production-order mode issues in the current warehouse.
    const int nrMag = m_trybSurowcow ? mag : G().CurrentMag;
    m_listKodDok->clear();
    for (const DbRow& r : ProdukcjaDb::KodyDok(MainConnection(), nrMag, m_rodzaj, m_tylkoAutoNum))
        m_listKodDok->addItem(
            QStringLiteral("%1 - %2 %3")
                .arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Symbol")), r.str(QStringLiteral("Nazwa"))),
            r.value(QStringLiteral("KodDok")));
    // The first code is preselected. This does not enable saving by itself, as no activated signal
    // follows; an empty list does disable it.
    m_listKodDok->setCurrentIndex(m_listKodDok->count() > 0 ? 0 : -1);
    if (m_listKodDok->count() == 0)
        m_btnSave->setEnabled(false);
}

// The order of steps matters: flags first, since PobierzKodyDok reads them, then codes, since
// wypelnij enables saving only when a code is selected. With caleZlecenie false only the product
// given by wk and indeks is meant, and m_jedenWyrob lets Zapisz pass that on.
void TF_TworzDokumentRozch::UstawDlaZlecenia(const QString& zlecenieUID, int wk, const QString& indeks,
                                             bool caleZlecenie) {
    wyczysc();
    m_trybSurowcow = false;
    m_jedenWyrob = !caleZlecenie;
    m_panHeaderDok->show();
    m_panHeaderMag->hide();
    m_panDaty->show();
    m_lblDaty->setText(QStringLiteral("Data dokumentu"));
    m_edData->setFieldLabel(m_lblDaty->text());
    // The issue made is dated by it: a day outside the accounting period is refused as it is typed.
    m_edData->setCheck(PeriodCheck());
    m_edDataDo->hide();
    m_lblDoDnia->hide();
    m_btnRefresh->hide();
    // The kind of document is fixed to issues here, so the box only shows it and cannot be
    // changed.
    m_cbTypDok->setEnabled(false);
    m_cbTypDok->setChecked(true);
    m_cbTypDok->setText(QStringLiteral("rozchodowe"));
    m_rodzaj = 2;
    m_tylkoAutoNum = true;
    m_indeks = indeks;
    m_wk = wk;
    PobierzKodyDok();
    const DbRows rows = ProdukcjaDb::PozycjeDlaZlecenia(MainConnection(), zlecenieUID, wk, indeks, caleZlecenie);
    // Recipient and order number are taken from the first row, as the query is for a single order.
    // With no rows the values set by wyczysc remain.
    if (!rows.isEmpty()) {
        const DbRow& r = rows.first();
        m_idOdbiorcy = r.isNull(QStringLiteral("IDODbiorcy")) ? -1 : int(r.integer(QStringLiteral("IDODbiorcy")));
        m_nrZlecenia = r.str(QStringLiteral("NrZlecenia"));
        m_idOdbWew = r.isNull(QStringLiteral("IDODbWew")) ? QStringLiteral("Null") : r.str(QStringLiteral("IDODbWew"));
    }
    wypelnij(rows, true);
    if (rows.isEmpty())
        pokazInfo(QStringLiteral("Brak pozycji do rozchodu: wyroby tego zlecenia nie mają receptur. Recepturę wyrobu "
                                 "wpisuje się w oknie \"Indeksy własne\", na stronie \"6. Receptury\"."));
    // Making the first row current also selects it, which loads its quantity into the edit through
    // zaznaczony.
    m_list->setFocus();
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// No header is created in this mode: the caller's UID becomes m_dokUID and the lines go there. The
// list stays empty until the user asks for the rows.
void TF_TworzDokumentRozch::UstawSurowceDoPW(const QString& dokUID) {
    wyczysc();
    m_trybSurowcow = true;
    m_panHeaderDok->show();
    m_panHeaderMag->show();
    m_panDaty->show();
    m_lblDaty->setText(QStringLiteral("Analiza od dnia"));
    m_edData->setFieldLabel(m_lblDaty->text());
    // The two dates only limit the analysed range here, so the accounting period check that the
    // other entry may have left on the field is removed.
    m_edData->setCheck({});
    m_edDataDo->show();
    m_lblDoDnia->show();
    m_btnRefresh->show();
    m_cbTypDok->setEnabled(true);
    m_cbTypDok->setChecked(false);
    m_cbTypDok->setText(QStringLiteral("przychodowe"));
    // Must be set before the next call, which compares it with the m_dokUID that wyczysc has
    // emptied.
    m_zrodloUID = dokUID;
    PobierzSurowceDlaWyrobow();
    m_list->setFocus();
}

void TF_TworzDokumentRozch::PobierzSurowceDlaWyrobow() {
    // Read from the box again, because an entry may have changed it with setChecked, which does
    // not run the click handler.
    m_rodzaj = m_cbTypDok->isChecked() ? 2 : 1;
    m_tylkoAutoNum = false;
    // On the first call m_dokUID is empty and differs from the source, so only the codes are
    // loaded. From the second call on they are equal and the rows are fetched.
    if (m_dokUID != m_zrodloUID) {
        // The first call only takes the document: the user chooses warehouse, code and dates, then "Odśwież".
        m_dokUID = m_zrodloUID;
        PobierzKodyDok();
        return;
    }
    // Both a warehouse and a code are needed for the query. The rows already listed stay, but
    // saving is blocked.
    if (m_listKodDok->currentIndex() < 0 || m_listMag->currentIndex() < 0) {
        m_btnSave->setEnabled(false);
        return;
    }
    const DbRows rows =
        ProdukcjaDb::SurowceDlaWyrobow(MainConnection(), m_listMag->currentData().toInt(),
                                       m_listKodDok->currentData().toInt(), m_edData->date(), m_edDataDo->date());
    wypelnij(rows, false);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Rebuilds the list from query rows. In the order mode the proposed issue comes from the row's own
// Rozchod, otherwise it equals the quantity.
void TF_TworzDokumentRozch::wypelnij(const DbRows& rows, bool zlecenie) {
    m_list->clear();
    // The printout uses these rows as they were fetched; quantities the user edits later change
    // only the list.
    m_wiersze = report::TReportTable::FromRows(rows);
    if (rows.isEmpty()) {
        m_btnSave->setEnabled(false);
        return;
    }
    for (const DbRow& r : rows) {
        const Currency ilosc = r.money(QStringLiteral("Ilosc")).value_or(Currency());
        // With Ilosc 10 and Rozchod 4, an order row shows 10,000 and 4,000. In the raw materials
        // mode the same row would propose 10,000. A null amount counts as zero.
        const Currency rozchod = zlecenie ? r.money(QStringLiteral("Rozchod")).value_or(Currency()) : ilosc;
        auto* it = new QTreeWidgetItem(m_list);
        it->setCheckState(kWybierz, Qt::Unchecked);
        it->setText(kNazwa, r.str(QStringLiteral("Nazwa")));
        it->setText(kIndeks, r.str(QStringLiteral("Indeks")));
        it->setText(kIlosc, liczba3(ilosc));
        it->setText(kRozchod, liczba3(rozchod));
        it->setText(kWK, r.str(QStringLiteral("WK")));
        // The proposed issue is also the ceiling: rozchodZmieniony lets the user lower it or
        // return to it, not exceed it.
        it->setText(kLimit, liczba3(rozchod));
        for (int c : {kIlosc, kRozchod})
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (m_listKodDok->currentIndex() >= 0)
            m_btnSave->setEnabled(true);
    }
}

// A row can be current without being selected, so both are required before its quantity is offered
// for editing.
void TF_TworzDokumentRozch::zaznaczony() {
    QTreeWidgetItem* it = m_list->currentItem();
    const bool jest = it && it->isSelected();
    m_edRozchod->setText(jest ? it->text(kRozchod) : QString());
    m_edRozchod->setEnabled(jest);
    m_panEditRozchod->setEnabled(jest);
}

// Forces the typed quantity into the range from zero to the row's limit and writes it to both the
// edit and the row. With a limit of 4,000, "2,5" becomes "2,500", "5" becomes "4,000", and "-1" or
// letters become "0,000". A correction is signalled by a sound.
void TF_TworzDokumentRozch::rozchodZmieniony() {
    QTreeWidgetItem* it = m_list->currentItem();
    if (!it || !it->isSelected())
        return;
    const Currency limit = tekstNaLiczbe(it->text(kLimit)).value_or(Currency());
    std::optional<Currency> v = tekstNaLiczbe(m_edRozchod->text());
    if (!v || *v < Currency()) {
        PlaySoundCode(QStringLiteral("8"));
        v = Currency();
    } else if (*v > limit) {
        PlaySoundCode(QStringLiteral("8"));
        v = limit;
    }
    m_edRozchod->setText(liczba3(*v));
    it->setText(kRozchod, liczba3(*v));
}

// Makes sure there is a document to write to. A UID that is already set is used as it is, which is
// how the raw materials mode reaches the caller's document.
bool TF_TworzDokumentRozch::zalozNaglowek() {
    if (!m_dokUID.isEmpty())
        return true;
    if (m_listKodDok->currentIndex() < 0)
        return false;
    ProdukcjaDb::TNaglowekRozchodu n;
    n.uid = QUuid::createUuid().toString().toUpper();
    n.nrMag = G().CurrentMag;
    n.kodDok = m_listKodDok->currentData().toInt();
    n.data = m_edData->date();
    n.idOdbiorcy = m_idOdbiorcy;
    n.waluta = SysVars ? SysVars->WAL : QStringLiteral("ZŁ");
    n.nrZlecenia = m_nrZlecenia;
    n.indeks = m_indeks;
    try {
        // Has its own try block, so a failed lookup of the description does not stop the header
        // from being created.
        n.opisIndeksu = ProdukcjaDb::OpisIndeksu(MainConnection(), m_wk, m_indeks);
    } catch (const EDatabaseError&) {
        LogCaughtError(QStringLiteral("TF_TworzDokumentRozch.OpisIndeksu"), std::current_exception());
        n.opisIndeksu.clear(); // the description only decorates the header
    }
    bool ok = false;
    // "Null" does not convert, so idOdbWew is filled only for a real number.
    const int odb = m_idOdbWew.toInt(&ok);
    if (ok)
        n.idOdbWew = odb;
    // Emptied first, so that Zapisz cannot show the reason of an earlier attempt.
    m_bladNaglowka.clear();
    try {
        m_nrDokumentu = ProdukcjaDb::ZalozNaglowekRozchodu(MainConnection(), n);
    } catch (const EDatabaseError& e) {
        LogCaughtError(QStringLiteral("TF_TworzDokumentRozch.zalozNaglowek"), std::current_exception());
        m_bladNaglowka = DbErrorText(e);
        m_nrDokumentu = -1;
    }
    // A negative number counts as failure even when no exception came. The reason is then empty
    // and the user sees only the general message.
    if (m_nrDokumentu < 0)
        return false;
    // Stored only after success; a UID kept after a failure would make the next call believe the
    // header exists.
    m_dokUID = n.uid;
    return true;
}

// Confirms the dates, secures a header, collects the ticked rows, writes them in one call and
// closes the window. A refused date leaves the window open for correction, while a failed header
// closes it.
void TF_TworzDokumentRozch::Zapisz() {
    // A date still refused in its field dates nothing: the document would take the last one the field read.
    if (!m_edData->confirm() || (m_edDataDo->isVisibleTo(this) && !m_edDataDo->confirm()))
        return;
    if (!zalozNaglowek()) {
        ShowInformation(QStringLiteral("Nie udało się założyć główki dokumentu magazynowego, anulowano operację") +
                        (m_bladNaglowka.isEmpty() ? QString() : QLatin1Char('\n') + m_bladNaglowka));
        CloseWindow();
        return;
    }
    // processEvents below handles waiting clicks, so the buttons and the list are locked first to
    // prevent a second save or a changed tick.
    m_panButtons->setEnabled(false);
    m_list->setEnabled(false);
    QList<QTreeWidgetItem*> wiersze;
    QList<ProdukcjaDb::TPozycjaRozchodu> linie;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_list->topLevelItem(i);
        if (it->checkState(kWybierz) != Qt::Checked)
            continue;
        it->setText(kWybierz, QStringLiteral("..."));
        // wiersze and linie grow together, so index i in the callback below names the same row in
        // both.
        wiersze << it;
        // toFixed gives the dot form, so the amounts leave the window as "2.500", not with the
        // decimal comma shown in the list.
        linie.append({it->text(kWK).toInt(), it->text(kIndeks),
                      tekstNaLiczbe(it->text(kRozchod)).value_or(Currency()).toFixed(3),
                      tekstNaLiczbe(it->text(kLimit)).value_or(Currency()).toFixed(3)});
    }
    // Lets the "..." marks be painted before the write occupies the thread.
    QApplication::processEvents();
    // The lines are written together; a line the database refuses is reported and the others are kept.
    const bool ponad = m_jedenWyrob && !m_trybSurowcow;
    // The last argument is true only for a single product of an order. The callback gets the
    // line's index and an error text, where an empty text means the line was accepted.
    ProdukcjaDb::DodajTowaryZlecenia(
        MainConnection(), m_dokUID, linie, m_nrZlecenia,
        [&](int i, const QString& blad) {
            if (blad.isEmpty()) {
                wiersze[i]->setText(kWybierz, QStringLiteral("Ok"));
                return;
            }
            wiersze[i]->setText(kWybierz, QStringLiteral("Błąd"));
            ShowWarning(
                QStringLiteral("Problem z dodaniem indeksu: %1, naciśnij aby kontynuować").arg(linie[i].indeks) +
                QStringLiteral("\n") + blad);
        },
        ponad);
    m_panButtons->setEnabled(true);
    m_list->setEnabled(true);
    // In the raw materials mode no header was created and the number is still -1, so no message is
    // shown.
    if (m_nrDokumentu > 0)
        ShowInformation(QStringLiteral("Powstał dokument o numerze %1, sprawdź jego zawartość").arg(m_nrDokumentu));
    CloseWindow();
}

// Collects the window's state for printing. The mode is read from which panels are shown;
// isVisibleTo answers for the panel within this window, even if the window itself is hidden.
TPozGenRozchoduDane TF_TworzDokumentRozch::DaneWydruku() const {
    TPozGenRozchoduDane d;
    d.trybSurowcow = m_panHeaderMag->isVisibleTo(const_cast<TF_TworzDokumentRozch*>(this));
    d.magazynZrodlowy = m_listMag->currentIndex() >= 0 ? m_listMag->currentData().toInt() : G().CurrentMag;
    d.okres = m_edDataDo->isVisibleTo(const_cast<TF_TworzDokumentRozch*>(this));
    // The start date and the document date come from the same field; okres tells the reader which
    // meaning applies.
    d.od = m_edData->date();
    d.doDnia = m_edDataDo->date();
    d.dataDokumentu = m_edData->date();
    if (m_listKodDok->currentIndex() >= 0) {
        d.kodDok = m_listKodDok->currentData().toString();
        d.kodDokOpis = m_listKodDok->currentText();
    }
    d.pozycje = m_wiersze;
    return d;
}

void TF_TworzDokumentRozch::FillReportParams(TReportRequest& r) const {
    r.Params.SetValue(ParamPozGenRozchodu, QVariant::fromValue(DaneWydruku()));
}

// Nothing happens when ShowMyForm gives no window of this class. An already used window is fine
// too, as the entry clears it first.
void PokazRozchodDlaZlecenia(const QString& zlecenieUID, int wk, const QString& indeks, bool caleZlecenie) {
    if (auto* w = qobject_cast<TF_TworzDokumentRozch*>(ShowMyForm(QStringLiteral("TF_TworzDokumentRozch"))))
        w->Guarded([&] { w->UstawDlaZlecenia(zlecenieUID, wk, indeks, caleZlecenie); });
}

void PokazRozchodSurowcowDoPW(const QString& dokUID) {
    if (auto* w = qobject_cast<TF_TworzDokumentRozch*>(ShowMyForm(QStringLiteral("TF_TworzDokumentRozch"))))
        w->Guarded([&] { w->UstawSurowceDoPW(dokUID); });
}

} // namespace kalvero
