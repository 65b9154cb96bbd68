/*
 * Builds a two-page window over the promotions dataset and the dataset of their items, and keeps
 * the two in step. Showing the window, scrolling the promotions or changing the page leads to
 * pokazPromocje, which stores the current promotion's ID in m_id and filters the items by it; a
 * new item takes the same m_id as its parent key. A change of base price or discount reaches
 * przeliczCene through the field handlers, and the result goes into the price after the discount.
 * The typed client, item and dates are checked by rules set in sprawdzajPola.
 */
#include "FU_tsl_Promocje.h"

#include "FU_DBNav.h"
#include "U_CenaPoRabacie.h"
#include "U_CenyDb.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_KlienciDb.h"
#include "U_RecepturyDb.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

TF_tsl_Promocje::TF_tsl_Promocje(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_Promocje"), QStringLiteral("PROMOCJE"), parent) {
    m_promo = UseDataSet(QStringLiteral("tsl_Promocje"), Refresh::Open, Refresh::Requery);
    m_items = UseDataSet(QStringLiteral("tsl_PromocjeSzcz"), Refresh::Open, Refresh::Requery);
    TDataSource* s1 = SourceOf(m_promo);
    TDataSource* s2 = SourceOf(m_items);
    auto* root = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPromocje"));
    root->addWidget(m_pages, 1);

    auto* p1 = new QWidget;
    auto* v1 = new QVBoxLayout(p1);
    v1->addWidget(MakeGrid(QStringLiteral("dbgPromocje"), m_promo), 1);
    auto* e1 = new QWidget(p1);
    e1->setObjectName(QStringLiteral("panPromocja"));
    auto* g1 = new QGridLayout(e1);
    // The label goes into the given column and the editor into the next one, so callers pass
    // column 0 or 2. The label takes the editor's parent, which means the editor must already have
    // been created on its panel.
    auto put = [](QGridLayout* g, int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, w->parentWidget()), row, col);
        g->addWidget(w, row, col + 1);
    };
    put(g1, 0, 0, QStringLiteral("Aktywna"),
        MakeDBCheckBox(e1, QStringLiteral("cbAktywna"), s1, QStringLiteral("Aktywna")));
    put(g1, 0, 2, QStringLiteral("Nazwa"), MakeDBEdit(e1, QStringLiteral("edNazwa"), s1, QStringLiteral("Nazwa")));
    put(g1, 1, 0, QStringLiteral("Priorytet"),
        MakeDBEdit(e1, QStringLiteral("edPriorytet"), s1, QStringLiteral("Priorytet")));
    auto* start = MakeDBEdit(e1, QStringLiteral("edDataPoczatku"), s1, QStringLiteral("DataPoczatku"));
    auto* stop = MakeDBEdit(e1, QStringLiteral("edDataKonca"), s1, QStringLiteral("DataKonca"));
    put(g1, 1, 2, QStringLiteral("Data rozpoczęcia"), start);
    put(g1, 2, 2, QStringLiteral("zakończenia"), stop);
    auto* klient = MakeDBEdit(e1, QStringLiteral("edIDOdbiorcy"), s1, QStringLiteral("IDOdbiorcy"));
    put(g1, 2, 0, QStringLiteral("ID klienta"), klient);
    m_klient = new QLabel(e1);
    m_klient->setObjectName(QStringLiteral("lbKlient"));
    // Row 3, column 1 is the cell directly under the client ID edit, which put() placed at row 2,
    // column 1.
    g1->addWidget(m_klient, 3, 1);
    auto* seg = new TZorv_DBLookupComboBox(e1);
    seg->setObjectName(QStringLiteral("dblcSymbolRynku"));
    seg->setDataSource(s1);
    seg->setDataField(QStringLiteral("SymbolRynku"));
    seg->setListSource(MakeListSource(this, SegmentyListaSql()), QStringLiteral("SymbolRynku"),
                       QStringLiteral("Nazwa"));
    put(g1, 3, 2, QStringLiteral("Segment rynku"), seg);
    put(g1, 4, 0, QStringLiteral("Opłata"), MakeDBEdit(e1, QStringLiteral("edOplata"), s1, QStringLiteral("Oplata")));
    put(g1, 4, 2, QStringLiteral("koszty"), MakeDBEdit(e1, QStringLiteral("edKoszty"), s1, QStringLiteral("Koszty")));
    put(g1, 5, 0, QStringLiteral("inne"),
        MakeDBEdit(e1, QStringLiteral("edKosztyInne"), s1, QStringLiteral("KosztyInne")));
    auto* uwagi = MakeDBEdit(e1, QStringLiteral("edUwagi"), s1, QStringLiteral("Uwagi"));
    uwagi->setMaxLength(300);
    put(g1, 5, 2, QStringLiteral("Opis"), uwagi);
    v1->addWidget(e1);
    v1->addWidget(MakeNavigator(m_promo, QStringLiteral("DBNavPromocje")));
    m_pages->addTab(p1, QStringLiteral("&1. Promocje"));

    auto* p2 = new QWidget;
    auto* v2 = new QVBoxLayout(p2);
    m_tytul = new QLabel(p2);
    m_tytul->setObjectName(QStringLiteral("lbPromocja"));
    v2->addWidget(m_tytul);
    QTableView* grid2 = MakeGrid(QStringLiteral("dbgPozycje"), m_items);
    v2->addWidget(grid2, 1);
    auto* e2 = new QWidget(p2);
    e2->setObjectName(QStringLiteral("panPozycja"));
    auto* g2 = new QGridLayout(e2);
    auto* wk = new TZorv_DBLookupComboBox(e2);
    wk->setObjectName(QStringLiteral("dblcWK"));
    wk->setDataSource(s2);
    wk->setDataField(QStringLiteral("WK"));
    wk->setListSource(MakeListSource(this, KartMagSql()), QStringLiteral("WK"), QStringLiteral("Nazwa"));
    put(g2, 0, 0, QStringLiteral("WK"), wk);
    auto* indeks = MakeDBEdit(e2, QStringLiteral("edIndeks"), s2, QStringLiteral("Indeks"), {false, true});
    put(g2, 0, 2, QStringLiteral("Indeks"), indeks);
    m_szukaj = new TIndeksSzukaj(indeks, m_items, this, QStringLiteral("IndeksFindType"));
    put(g2, 1, 0, QStringLiteral("Cena bazowa"),
        MakeDBEdit(e2, QStringLiteral("edCenaBazowa"), s2, QStringLiteral("CenaBazowa")));
    put(g2, 1, 2, QStringLiteral("Rabat"), MakeDBEdit(e2, QStringLiteral("edRabat"), s2, QStringLiteral("Rabat")));
    auto* po = MakeDBEdit(e2, QStringLiteral("edCenaPoRabacie"), s2, QStringLiteral("CenaPoRabacie"));
    // The price is calculated by przeliczCene from the base price and the discount, so it is shown
    // but not typed.
    po->setReadOnly(true);
    put(g2, 2, 0, QStringLiteral("Cena po rabacie"), po);
    put(g2, 2, 2, QStringLiteral("Ilość"),
        MakeDBEdit(e2, QStringLiteral("edIloscDlaPromocji"), s2, QStringLiteral("IloscDlaPromocji")));
    auto* wyk = MakeDBEdit(e2, QStringLiteral("edIloscWykorzystana"), s2, QStringLiteral("IloscWykorzystana"));
    wyk->setReadOnly(true);
    put(g2, 3, 0, QStringLiteral("/wykorzystana"), wyk);
    auto* sposob = new QComboBox(e2);
    sposob->setObjectName(QStringLiteral("cbLiczenieRabatu"));
    // The numbers 1 and 2 are the values stored in LiczenieRabatu. They travel as item data, so
    // the field never holds the list index, which is one lower.
    sposob->addItem(QStringLiteral("sumowany z pozostałymi rabatami klienta"), 1);
    sposob->addItem(QStringLiteral("po innych rabatach klienta"), 2);
    put(g2, 3, 2, QStringLiteral("Sposób liczenia rabatu"), sposob);
    v2->addWidget(e2);
    m_itemsNav = MakeNavigator(m_items, QStringLiteral("DBNavPozycje"));
    v2->addWidget(m_itemsNav);
    m_pages->addTab(p2, QStringLiteral("&2. Szczegóły"));

    // Only the promotions of the warehouse the window was opened in.
    m_promo->setFilter(QStringLiteral("NrMag = %1").arg(G().CurrentMag));
    m_promo->setFiltered(true);

    // Both inputs of the calculation get the same handler, so changing either one recomputes the
    // price. CenaPoRabacie is left writable because przeliczCene writes to it; typing is kept out
    // by the read-only edit instead. A field the dataset lacks is skipped.
    m_setup = m_items->addFieldSetup([this](TDataSet& ds) {
        for (const char* name : {"CenaBazowa", "Rabat"})
            if (TField* f = ds.findField(QString::fromLatin1(name)))
                f->OnChange = [this](TField& fld) { przeliczCene(fld.dataSet()); };
        if (TField* f = ds.findField(QStringLiteral("CenaPoRabacie")))
            f->ReadOnly = false;
    });
    // The setup captures this window, so it has to be removed from the dataset when the window
    // goes. The destroyed signal comes from QObject's destructor, when the members of this class
    // are already gone; that is why the lambda carries its own copies of the dataset pointer and
    // the registration id. The QPointer covers a dataset that was deleted first.
    connect(this, &QObject::destroyed, m_items, [ds = QPointer<TDataSet>(m_items), id = m_setup] {
        if (ds)
            ds->removeFieldSetup(id);
    });
    // A new promotion gets the current warehouse number, the key the filter above selects by.
    SetEvent(m_promo, &TDataSet::OnNewRecord, [](TDataSet& d) {
        d.fieldByName(QStringLiteral("Aktywna")).setValue(true);
        d.fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
    });
    SetEvent(m_promo, &TDataSet::BeforePost, [](TDataSet& d) {
        d.fieldByName(QStringLiteral("Modyfikacja")).setValue(Clock::now());
        d.fieldByName(QStringLiteral("Uzytkownik_mod")).setValue(G().CurrentUser);
    });
    SetEvent(m_promo, &TDataSet::AfterScroll, [this](TDataSet&) { pokazPromocje(); });
    // The box is not bound to the field, so both are set by hand: value 1 in LiczenieRabatu
    // corresponds to index 0 in the list.
    SetEvent(m_items, &TDataSet::OnNewRecord, [this, sposob](TDataSet& d) {
        d.fieldByName(QStringLiteral("ID_MainTab")).setValue(m_id);
        d.fieldByName(QStringLiteral("LiczenieRabatu")).setValue(1);
        sposob->setCurrentIndex(0);
    });
    // The stored value is looked up among the item data: 2 selects the second entry, and a value
    // that is not in the list gives index -1, which leaves the box without a selection.
    SetEvent(m_items, &TDataSet::AfterScroll, [sposob](TDataSet& d) {
        if (d.active() && !d.isEmpty())
            sposob->setCurrentIndex(sposob->findData(int(d.fieldByName(QStringLiteral("LiczenieRabatu")).asInteger())));
    });
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex, so
    // showing another record does not write back to it.
    connect(sposob, &QComboBox::activated, this, [this, sposob] {
        if (m_items->isEditing())
            m_items->fieldByName(QStringLiteral("LiczenieRabatu")).setValue(sposob->currentData());
    });
    sprawdzajPola();
    // Looks up the client once the edit is left and shows the name beside it. The number is read
    // from the field, not from the edit's text. An empty field hides the name without a sound, an
    // unknown client hides it with sound 2, and a known one shows it with sound 3.
    connect(klient, &QLineEdit::editingFinished, this, [this] {
        if (!m_promo->isEditing())
            return;
        TField& f = m_promo->fieldByName(QStringLiteral("IDOdbiorcy"));
        if (f.isNull()) {
            m_klient->hide();
            return;
        }
        Guarded([&] {
            const std::optional<QString> nazwa = SprawdzIDOdbiorcy(Conn(), int(f.asInteger()));
            if (!nazwa) {
                PlaySoundCode(QStringLiteral("2"));
                m_klient->hide();
            } else {
                PlaySoundCode(QStringLiteral("3"));
                m_klient->setText(*nazwa);
                m_klient->show();
            }
        });
    });
    // An item is identified by WK together with Indeks, so both go into the lookup. The outcome is
    // only signalled by sound; nothing in the record changes here.
    connect(indeks, &QLineEdit::editingFinished, this, [this] {
        if (!m_items->isEditing() || m_items->fieldByName(QStringLiteral("Indeks")).isNull())
            return;
        Guarded([&] {
            if (NazwaIndeksu(Conn(), int(m_items->fieldByName(QStringLiteral("WK")).asInteger()),
                             m_items->fieldByName(QStringLiteral("Indeks")).asString())) {
                PlaySoundCode(QStringLiteral("3"));
            } else {
                PlaySoundCode(QStringLiteral("2"));
            }
        });
    });
    // While a record is edited its grid is disabled, so the user cannot move to another row from
    // it in the middle of the edit. The item page below follows the same rule.
    Navigator()->OnChangeState = [e1, this](QObject*, bool inEdit) {
        e1->setEnabled(inEdit);
        Grid()->setEnabled(!inEdit);
    };
    m_itemsNav->OnChangeState = [e2, grid2](QObject*, bool inEdit) {
        e2->setEnabled(inEdit);
        grid2->setEnabled(!inEdit);
    };
    e1->setEnabled(false);
    e2->setEnabled(false);
    // One level is edited at a time: showing the other page drops this one's edit.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Page 1 shows the items, so the level being left is the promotions; on return to page 0
        // it is the items.
        TDataSet* other = page == 1 ? m_promo : m_items;
        if (other->isEditing() || other->updatesPending())
            Guarded([&] {
                // The open record edit is cancelled first, then the changes already posted to the
                // batch. The updatesPending test above brings in the case where nothing is being
                // edited but such changes remain.
                if (other->isEditing())
                    other->cancel();
                other->cancelBatch();
            });
        pokazPromocje();
    });
    RememberSize(620, 460);
}

void TF_tsl_Promocje::AfterShowData() {
    m_pages->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits no signal when page 0 is already the current
    // one.
    pokazPromocje();
}

QString TF_tsl_Promocje::Tytul() const {
    return m_tytul->text();
}

// Makes the current promotion the parent for the item page. A closed or empty dataset, or a
// promotion still being inserted, has no usable ID, so m_id becomes -1 and the title falls back to
// the plain word. A promotion with ID 12 named Lato gives the title "12. Lato".
void TF_tsl_Promocje::pokazPromocje() {
    const bool has = m_promo->active() && !m_promo->isEmpty() && m_promo->state() != DataSetState::Insert;
    m_id = has ? int(m_promo->fieldByName(QStringLiteral("ID")).asInteger()) : -1;
    m_tytul->setText(
        has ? QStringLiteral("%1. %2").arg(m_id).arg(m_promo->fieldByName(QStringLiteral("Nazwa")).asString())
            : QStringLiteral("Promocja"));
    // Changing the filter under an item that is being edited would disturb that edit, so only m_id
    // and the title are updated then.
    if (m_items->isEditing())
        return;
    Guarded([&] {
        if (!m_items->active())
            m_items->open();
        m_items->setFilter(QStringLiteral("ID_MainTab = %1").arg(m_id));
        m_items->setFiltered(true);
    });
}

// Recomputes the price after the discount for the record being edited. m_recalc turns away a
// nested call if writing the result sets off another change. Without a base price the result is
// cleared; a null discount is passed on as a default Currency, so the base price alone is enough
// to get a result.
void TF_tsl_Promocje::przeliczCene(TDataSet& ds) {
    if (m_recalc || !ds.isEditing())
        return;
    m_recalc = true;
    Guarded([&] {
        const auto baza = ds.fieldByName(QStringLiteral("CenaBazowa")).asCurrency();
        TField& po = ds.fieldByName(QStringLiteral("CenaPoRabacie"));
        if (!baza)
            po.clear();
        else
            po.setCurrency(
                CenaPoRabacie(*baza, ds.fieldByName(QStringLiteral("Rabat")).asCurrency().value_or(Currency())));
    });
    m_recalc = false;
}

void TF_tsl_Promocje::sprawdzajPola() {
    // What is typed against the promotion's rules is refused as it is typed and stays in its edit to be corrected:
    // a client or an item that does not exist, a start after the end (the other date is left as it was).
    SetFieldCheck(this, m_promo, QStringLiteral("IDOdbiorcy"),
                  ExistingNumber([](int id) { return SprawdzIDOdbiorcy(Conn(), id).has_value(); },
                                 QStringLiteral("podany odbiorca (nr %1) nie istnieje")));
    SetFieldCheck(this, m_items, QStringLiteral("Indeks"), IstniejacyIndeks(m_items));
    // Reads the other date from the current record. A null field becomes an invalid QDateTime, and
    // the checks below then have nothing to compare and accept the typed value.
    const auto data = [this](const char* pole) {
        const TField& f = m_promo->fieldByName(QString::fromLatin1(pole));
        return f.isNull() ? QDateTime() : f.asDateTime();
    };
    // An empty string accepts the value, any other text is the reason for refusal. With an end of
    // 9 May, a start of 10 May is refused, while equal values pass. The comparison includes the
    // time of day, although the message shows only the dates.
    SetFieldCheck(this, m_promo, QStringLiteral("DataPoczatku"), [data](const QVariant& v) -> QString {
        const QDateTime d = v.toDateTime(), koniec = data("DataKonca");
        if (d.isValid() && koniec.isValid() && d > koniec)
            return QStringLiteral("data %1 jest po dacie zakończenia (%2)")
                .arg(DateText(d.date()), DateText(koniec.date()));
        return {};
    });
    // The mirror of the check above, needed because either date may be typed last.
    SetFieldCheck(this, m_promo, QStringLiteral("DataKonca"), [data](const QVariant& v) -> QString {
        const QDateTime d = v.toDateTime(), start = data("DataPoczatku");
        if (d.isValid() && start.isValid() && d < start)
            return QStringLiteral("data %1 jest przed datą rozpoczęcia (%2)")
                .arg(DateText(d.date()), DateText(start.date()));
        return {};
    });
}

} // namespace kalvero
