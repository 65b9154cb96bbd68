/*
 * Records serial numbers against the lines of a document. The choice narrows from document code to
 * document to line, and each step resets the ones below it: WybierzKod calls WybierzDokument,
 * which calls WybierzLinie, which has zaladujSerie query the serials of the line held in
 * m_liniaUid. Szukaj walks the same chain starting from a typed serial number. New rows take their
 * keys from m_liniaUid and m_dokument, so both must be set before a row is appended. Pressing
 * Enter in the second serial edit saves the row and, after a new one, opens the next for fast
 * entry.
 */
#include "FU_tbl_KartSeria.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_NavButtons.h"
#include "U_RecepturyDb.h"
#include "U_SysExceptions.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {
const QString kSection = QStringLiteral("F_tbl_KartSeria");

// A serial edit in its own colour while it has the focus, so fast entry shows which of the two numbers is typed;
// leaving it restores white and, while the row is edited, trims the field's value.
class TKolorFokusu : public QObject {
public:
    // The filter is a child of the edit it watches, so Qt deletes it together with the edit and
    // the plain new in the window's constructor needs no owner of its own.
    TKolorFokusu(QLineEdit* edit, const QColor& kolor, TDataSet* ds, const QString& pole)
        : QObject(edit), m_edit(edit), m_kolor(kolor), m_ds(ds), m_pole(pole) {
        edit->installEventFilter(this);
    }
    // Returns false in every case, so the edit still handles the focus event itself; the filter
    // only adds the colouring and trimming.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const bool in = e->type() == QEvent::FocusIn;
            QPalette pal = m_edit->palette();
            pal.setColor(QPalette::Base, in ? m_kolor : QColor(Qt::white));
            m_edit->setPalette(pal);
            if (!in && m_ds && m_ds->active() && m_ds->isEditing()) {
                TField& f = m_ds->fieldByName(m_pole);
                // A null field stays null, and the value is written only when trimming changes it:
                // " AB12 " becomes "AB12", while "AB12" is not set again.
                if (!f.isNull() && f.asString() != f.asString().trimmed())
                    f.setValue(f.asString().trimmed());
            }
        }
        return false;
    }

private:
    QLineEdit* m_edit;
    QColor m_kolor;
    // Guarded pointer, because the data set is not tied to the edit's lifetime: it turns null if
    // the data set is destroyed first, and the filter then only recolours.
    QPointer<TDataSet> m_ds;
    QString m_pole;
};
} // namespace

TF_tbl_KartSeria::TF_tbl_KartSeria(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_KartSeria"), QStringLiteral("KARTOTEKA SERII"), parent) {
    TDataSet* ds = UseDataSet(QStringLiteral("q_KartSeria"), Refresh::None);
    TDataSource* src = MainSource();
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Nr ser. własny"), this));
    m_szukaj = new QLineEdit(this);
    m_szukaj->setObjectName(QStringLiteral("edSzukaj"));
    top->addWidget(m_szukaj, 1);
    root->addLayout(top);
    auto* wybor = new QHBoxLayout;
    wybor->addWidget(new QLabel(QStringLiteral("Kod"), this));
    m_kody = new QComboBox(this);
    m_kody->setObjectName(QStringLiteral("cbKod"));
    wybor->addWidget(m_kody);
    wybor->addWidget(new QLabel(QStringLiteral("Dokument"), this));
    m_dokumenty = new QComboBox(this);
    m_dokumenty->setObjectName(QStringLiteral("cbDokument"));
    m_dokumenty->setMinimumWidth(200);
    wybor->addWidget(m_dokumenty, 1);
    auto* wszystkie = new QPushButton(QStringLiteral("Pobierz wszystkie"), this);
    wszystkie->setObjectName(QStringLiteral("btnWszystkie"));
    wybor->addWidget(wszystkie);
    root->addLayout(wybor);
    m_linie = new QTableWidget(this);
    m_linie->setObjectName(QStringLiteral("dbgLinie"));
    m_linie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_linie->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_linie->setSelectionMode(QAbstractItemView::SingleSelection);
    m_linie->verticalHeader()->hide();
    // The chosen line stands out navy with white text over the lines' own colours.
    QPalette linie = m_linie->palette();
    // Both colour groups are set so that the chosen line keeps its navy highlight when the window
    // is not the active one.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        linie.setColor(g, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
        linie.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    m_linie->setPalette(linie);
    root->addWidget(m_linie, 1);
    m_ilosc = new QLabel(this);
    m_ilosc->setObjectName(QStringLiteral("lbIlosc"));
    root->addWidget(m_ilosc);
    root->addWidget(MakeGrid(QStringLiteral("dbgSerie")), 1);
    m_rozchod = new QLabel(this);
    m_rozchod->setObjectName(QStringLiteral("lbRozchod"));
    m_rozchod->setToolTip(QStringLiteral("Rozchód:\nKod dokumentu / Nr / Data / Klient"));
    root->addWidget(m_rozchod);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdycja"));
    auto* f = new QFormLayout(m_panel);
    auto* gw = new QComboBox(m_panel);
    gw->setObjectName(QStringLiteral("cbGwarancja"));
    gw->setEditable(true);
    gw->addItems({QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("24"),
                  QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("60")});
    auto* opis = new QComboBox(m_panel);
    opis->setObjectName(QStringLiteral("cbOpis"));
    opis->setEditable(true);
    opis->addItems({QString(), QStringLiteral("gwarancja producenta"), QStringLiteral("lifetime")});
    m_nrWlasny =
        MakeDBEdit(m_panel, QStringLiteral("edNrSeryjnyWlasny"), src, QStringLiteral("NrSeryjnyWlasny"), {false, true});
    m_nrDostawcy = MakeDBEdit(m_panel, QStringLiteral("edNrSeryjnyDostawcy"), src, QStringLiteral("NrSeryjnyDostawcy"),
                              {false, true});
    new TKolorFokusu(m_nrWlasny, QColor(0xD2, 0xF5, 0xFF), ds, QStringLiteral("NrSeryjnyWlasny"));
    new TKolorFokusu(m_nrDostawcy, QColor(0xFF, 0xEA, 0xF7), ds, QStringLiteral("NrSeryjnyDostawcy"));
    f->addRow(QStringLiteral("Gwarancja (mies.)"), gw);
    f->addRow(QStringLiteral("Opis"), opis);
    f->addRow(QStringLiteral("Nr ser. własny"), m_nrWlasny);
    f->addRow(QStringLiteral("Nr ser. dostawcy"), m_nrDostawcy);
    root->addWidget(m_panel);
    root->addWidget(MakeNavigator());

    // activated fires only on the user's own choice, not on setCurrentIndex, so the methods below
    // can move both combos without calling themselves again.
    connect(m_kody, &QComboBox::activated, this, [this] { WybierzKod(m_kody->currentData().toInt()); });
    connect(m_dokumenty, &QComboBox::activated, this,
            [this] { WybierzDokument(m_dokumenty->currentData().toString()); });
    connect(wszystkie, &QPushButton::clicked, this, [this] { PobierzWszystkie(); });
    // The line's UID travels in the user data of column 0. With no current row (row is -1) an
    // empty UID is passed, which deselects the line.
    connect(m_linie, &QTableWidget::currentCellChanged, this, [this](int row) {
        WybierzLinie(row >= 0 && m_linie->item(row, 0) ? m_linie->item(row, 0)->data(Qt::UserRole).toString()
                                                       : QString());
    });
    connect(m_szukaj, &QLineEdit::returnPressed, this, [this] { Szukaj(m_szukaj->text()); });
    // Enter leads through the two numbers: from the own number to the supplier's, and from there
    // to saving, so a series can be entered without the mouse.
    connect(m_nrWlasny, &QLineEdit::returnPressed, this, [this] { m_nrDostawcy->setFocus(); });
    connect(m_nrDostawcy, &QLineEdit::returnPressed, this, [this] { ZapiszIDalej(); });
    // The combo is not bound to the field, so its text is copied by hand while a row is edited:
    // "24" is stored as 24 and blank text as null. The text is also remembered, to become the
    // default of the next new row.
    connect(gw, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (MainDataSet()->isEditing())
            MainDataSet()
                ->fieldByName(QStringLiteral("IloscMiesGwarancji"))
                .setValue(t.trimmed().isEmpty() ? QVariant() : QVariant(t.toInt()));
        SaveFieldValue(kSection, QStringLiteral("IloscMiesGwarancji"), t);
    });
    connect(opis, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (MainDataSet()->isEditing())
            MainDataSet()->fieldByName(QStringLiteral("OpisDodatkowy")).setValue(t);
        SaveFieldValue(kSection, QStringLiteral("OpisDodatkowy"), t);
    });
    // Fills a new row: the remembered warranty and description, plus the keys of the current line
    // and document. An empty remembered warranty leaves the field unset. The combos are then set
    // to the same values, since they do not follow the row by themselves.
    SetEvent(ds, &TDataSet::OnNewRecord, [this, gw, opis](TDataSet& d) {
        const QVariant g = LoadFieldValue(kSection, QStringLiteral("IloscMiesGwarancji"));
        if (!g.toString().isEmpty())
            d.fieldByName(QStringLiteral("IloscMiesGwarancji")).setValue(g.toInt());
        d.fieldByName(QStringLiteral("OpisDodatkowy"))
            .setValue(LoadFieldValue(kSection, QStringLiteral("OpisDodatkowy")));
        d.fieldByName(QStringLiteral("UID_DokTransSzcz")).setValue(m_liniaUid);
        d.fieldByName(QStringLiteral("UID_DokTrans_P")).setValue(m_dokument);
        gw->setCurrentText(g.toString());
        opis->setCurrentText(d.fieldByName(QStringLiteral("OpisDodatkowy")).asString());
    });
    // The quantity belongs to the line, but the issue details belong to the row, so they are
    // looked up again at each scroll by the row's own serial number and blanked when there is no
    // row.
    SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
        RunOptional(QStringLiteral("TF_tbl_KartSeria.Rozchod"), [&] {
            m_ilosc->setText(QStringLiteral("Ilość: ") + IloscKartSeria(Conn(), m_liniaUid));
            m_rozchod->setText(
                d.active() && !d.isEmpty()
                    ? KartSeriaRozchodInfo(Conn(), d.fieldByName(QStringLiteral("NrSeryjnyWlasny")).asString())
                    : QString());
        });
    });
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) { setEditing(inEdit); };
    setEditing(false);
    // The buttons are a bit mask. Only exit is offered until WybierzDokument finds a document with
    // lines.
    Navigator()->setButtons(1 << navbEXIT);
    RememberSize(438, 464);
}

void TF_tbl_KartSeria::AfterShowData() {
    m_kody->clear();
    Guarded([&] {
        for (const DbRow& r : KodyDokRodzaju(Conn(), G().CurrentMag, m_rodzaj))
            m_kody->addItem(
                QStringLiteral("%1 %2").arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Nazwa"))),
                int(r.integer(QStringLiteral("KodDok"))));
    });
    // QComboBox selects the first item added to an empty list by itself; -1 undoes that, so no
    // code counts as chosen until the user picks one.
    m_kody->setCurrentIndex(-1);
    zaladujSerie();
}

// Reads the code from m_kody, passing -1 when none is chosen, so the code combo must be set before
// this is called. Each document's UID is kept as item data, from which WybierzDokument takes it.
void TF_tbl_KartSeria::zaladujDokumenty(std::optional<int> nrDok, bool wszystkie) {
    m_dokumenty->clear();
    const int kod = m_kody->currentIndex() >= 0 ? m_kody->currentData().toInt() : -1;
    Guarded([&] {
        const DbRows rows = KartSeriaDokumenty(Conn(), G().CurrentMag, kod, m_rodzaj, nrDok, wszystkie);
        for (const DbRow& r : rows)
            m_dokumenty->addItem(QStringLiteral("%1 / %2 %3")
                                     .arg(r.str(QStringLiteral("Nr_dokum")),
                                          DateText(r.date(QStringLiteral("Data_wystawienia"))),
                                          r.str(QStringLiteral("Firma"))),
                                 r.str(QStringLiteral("UID")));
    });
    m_dokumenty->setCurrentIndex(-1);
}

// The order matters: the document list is loaded for the code now shown in the combo, and the
// empty document then clears the lines and serials left from the previous code.
void TF_tbl_KartSeria::WybierzKod(int kod) {
    m_kody->setCurrentIndex(m_kody->findData(kod));
    zaladujDokumenty(std::nullopt, false);
    WybierzDokument(QString());
}

void TF_tbl_KartSeria::PobierzWszystkie() {
    zaladujDokumenty(std::nullopt, true);
}

// Starts by dropping the previous document, its lines and the edit buttons, so an empty UID serves
// as a plain reset. It ends by choosing the first line, or none when the table is empty.
void TF_tbl_KartSeria::WybierzDokument(const QString& uid) {
    m_dokument.clear();
    m_linie->setRowCount(0);
    Navigator()->setButtons(1 << navbEXIT);
    if (!uid.isEmpty()) {
        m_dokument = uid;
        m_dokumenty->setCurrentIndex(m_dokumenty->findData(uid));
        Guarded([&] {
            const DbRows rows = KartSeriaLinie(Conn(), uid);
            FillTable(m_linie, rows,
                      {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa Indeksu")},
                       {QStringLiteral("Cena"), QStringLiteral("Cena"), 0, QStringLiteral("0.00")},
                       {QStringLiteral("Opis"), QStringLiteral("Opis")}});
            for (int r = 0; r < rows.size(); ++r) {
                // The item in column 0 must exist even if the table filling left it out, because
                // it carries the UID used to identify the line.
                if (!m_linie->item(r, 0))
                    m_linie->setItem(r, 0, new QTableWidgetItem);
                m_linie->item(r, 0)->setData(Qt::UserRole, rows[r].str(QStringLiteral("UID")));
                // Lines still short of serial numbers stand out.
                if (!rows[r].boolean(QStringLiteral("Stan")))
                    for (int c = 0; c < m_linie->columnCount(); ++c)
                        if (auto* it = m_linie->item(r, c))
                            it->setBackground(QColor(0xFF, 0xE0, 0xE0));
            }
            // Rows can be added only when the document has a line for them to belong to.
            if (!rows.isEmpty())
                Navigator()->setButtons(AllNavButtons);
        });
    }
    WybierzLinie(m_linie->rowCount() > 0 && m_linie->item(0, 0) ? m_linie->item(0, 0)->data(Qt::UserRole).toString()
                                                                : QString());
}

// Called both by a click in the table and from code. After a click the row is already current and
// only the serials are loaded; from code the matching row is selected first.
void TF_tbl_KartSeria::WybierzLinie(const QString& uid) {
    m_liniaUid = uid;
    for (int r = 0; r < m_linie->rowCount(); ++r)
        if (m_linie->item(r, 0) && m_linie->item(r, 0)->data(Qt::UserRole).toString() == uid &&
            m_linie->currentRow() != r) {
            // Without the blocker selectRow would raise currentCellChanged, which calls this
            // method again and loads the serials a second time.
            const QSignalBlocker b(m_linie);
            m_linie->selectRow(r);
        }
    zaladujSerie();
}

void TF_tbl_KartSeria::zaladujSerie() {
    TDataSet* ds = MainDataSet();
    // Reopening the data set would discard the row being typed, so nothing is reloaded during an
    // edit.
    if (ds->isEditing())
        return;
    Guarded([&] {
        ds->setSQL(SerieLiniiSql(), {m_liniaUid});
        if (ds->active())
            ds->close();
        ds->open();
    });
    RunOptional(QStringLiteral("TF_tbl_KartSeria.Ilosc"),
                [&] { m_ilosc->setText(QStringLiteral("Ilość: ") + IloscKartSeria(Conn(), m_liniaUid)); });
}

// Clears the current choice first, so blank text or a number that is not found leaves the window
// empty. A serial found in a warehouse other than the current one is treated as not found.
void TF_tbl_KartSeria::Szukaj(const QString& nr) {
    const QString t = nr.trimmed();
    m_kody->setCurrentIndex(-1);
    m_dokumenty->clear();
    WybierzDokument(QString());
    if (t.isEmpty())
        return;
    Guarded([&] {
        const auto m = KartSeriaSzukaj(Conn(), t);
        if (!m || m->nrMag != G().CurrentMag)
            return;
        // Goes from the top down, because each step resets those below: WybierzDokument picks the
        // first line, so the found line is chosen after it, and the serial is located only once
        // that line's rows are loaded.
        m_kody->setCurrentIndex(m_kody->findData(m->kod));
        zaladujDokumenty(m->nrDok, false);
        WybierzDokument(m->uidDokTrans);
        WybierzLinie(m->uidLinii);
        MainDataSet()->locate({QStringLiteral("NrSeryjnyWlasny")}, {t}, loCaseInsensitive);
    });
}

void TF_tbl_KartSeria::ZapiszIDalej() {
    TDataSet* ds = MainDataSet();
    if (!ds->isEditing())
        return;
    // Read before post, because a saved row no longer counts as new.
    const bool nowy = IsNewRow(ds);
    try {
        ds->post();
        ds->updateBatch();
        // After a new row the serials are reloaded, which works only because post has ended the
        // edit, and another row is appended for the same line. A corrected existing row is just
        // saved.
        if (nowy) {
            zaladujSerie();
            ds->last();
            ds->append();
        }
    } catch (...) {
        // The row stays as typed, so it can be corrected and saved again.
        HandleException(this, std::current_exception());
    }
    m_nrWlasny->setFocus();
}

// Editing and choosing exclude each other: the panel is enabled only during an edit, and the
// selectors, grid and search only outside one. Otherwise m_liniaUid could move to another line
// while zaladujSerie refuses to reload, and the grid would no longer match the chosen line.
void TF_tbl_KartSeria::setEditing(bool editing) {
    m_panel->setEnabled(editing);
    m_kody->setEnabled(!editing);
    m_dokumenty->setEnabled(!editing);
    m_linie->setEnabled(!editing);
    Grid()->setEnabled(!editing);
    m_szukaj->setEnabled(!editing);
}

} // namespace kalvero
