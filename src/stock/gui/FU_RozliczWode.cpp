/*
 * Turns a customer's meter readings and standing fees into positions of one water bill.
 * PobierzStany looks up the customer's standing item for each position, fills in previous states
 * and fees, and marks which positions take part; a typed current state then updates that meter's
 * consumption and the sewage quantity. Rozlicz books the texts shown on screen in one transaction.
 * The constructor loads only the item codes and names, so PobierzStany has to run, with customer
 * and document date set, before the settle button becomes available. Picking another item or card
 * file runs it again.
 */
#include "FU_RozliczWode.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_DateText.h"
#include "U_DialogKinds.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockOps.h"
#include "U_StockOpsDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Fetched anew for each use rather than kept; MyDB must exist before the window is built, because
// the constructor already reads through it.
DbConnection& Conn() {
    return MyDB->AdoConn1();
}

// One row of the form: ustawienie is the settings key and also the suffix of the widgets' object
// names, tytul is the visible label.
struct TPozycjaDef {
    const char* ustawienie;
    const char* tytul;
};
// Indexed by Pozycja, so the order here must match the enum. Changing a key orphans the item code
// already stored under it.
constexpr TPozycjaDef kPozycje[TF_RozliczWode::LiczbaPozycji] = {
    {"MainMeter", "Licznik główny wody"}, {"MainMeterCWU", "Licznik główny CWU"}, {"SubMeter1", "Podlicznik 1"},
    {"SubMeter2", "Podlicznik 2"},        {"SubMeter3", "Podlicznik 3"},          {"Sewage", "Ścieki"},
    {"WaterFee", "Abonament woda"},       {"SewageFee", "Abonament ścieki"},
};
const QString kGrupa = QStringLiteral("RozlWody");
const QString kNiezdefiniowany = QStringLiteral("niezdefiniowany");

QString Ustawienie(int p) {
    return QString::fromLatin1(kPozycje[p].ustawienie);
}

// Rounded text with a decimal comma for the edits; a value that does not convert, such as a
// database null, shows as zero.
QString Dwa(const QVariant& v) {
    return TekstZPrzecinkiem(RoundCurr(Currency::fromVariant(v).value_or(Currency())));
}

// Text that does not parse counts as zero, so Rozlicz skips such a position instead of failing on
// it.
bool Dodatnia(const QString& text) {
    return LiczbaZPrzecinkiem(text).value_or(Currency()) > Currency();
}

} // namespace

TF_RozliczWode::TF_RozliczWode(QWidget* parent)
    : TDataWindow(QStringLiteral("F_RozliczWode"), QStringLiteral("Rozliczenie wody"), parent) {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Kartoteka do rozliczeń"), this));
    m_wk = new QComboBox(this);
    m_wk->setObjectName(QStringLiteral("cbKartoteka"));
    m_wk->setMinimumContentsLength(20);
    top->addWidget(m_wk);
    top->addStretch();
    root->addLayout(top);
    m_okres = new QLabel(this);
    m_okres->setObjectName(QStringLiteral("labOkres"));
    QFont f = m_okres->font();
    f.setBold(true);
    m_okres->setFont(f);
    root->addWidget(m_okres);

    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    const char* naglowki[] = {"", "Nazwa skojarzonego indeksu", "", "Zużycie", "Stan poprzedni", "Stan bieżący"};
    for (int c = 0; c < 6; ++c)
        g->addWidget(new QLabel(QString::fromUtf8(naglowki[c]), box), 0, c);
    // Value edits start disabled; PobierzStany enables the ones whose position was found for the
    // customer.
    auto edit = [box](const QString& name, bool readOnly) {
        auto* e = new QLineEdit(box);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(readOnly);
        e->setMaximumWidth(100);
        e->setEnabled(false);
        return e;
    };
    // Grid row 0 holds the headings, so position p sits in row p + 1. The button's tag is also p +
    // 1, which leaves 0 free to mean that no search is pending.
    for (int p = 0; p < LiczbaPozycji; ++p) {
        const int r = p + 1;
        const QString n = Ustawienie(p);
        g->addWidget(new QLabel(QString::fromUtf8(kPozycje[p].tytul), box), r, 0);
        m_nazwa[p] = new QLabel(kNiezdefiniowany, box);
        m_nazwa[p]->setObjectName(QStringLiteral("labNazwa") + n);
        m_nazwa[p]->setMinimumWidth(220);
        g->addWidget(m_nazwa[p], r, 1);
        m_szukaj[p] = new QPushButton(QStringLiteral("..."), box);
        m_szukaj[p]->setObjectName(QStringLiteral("btnSzukaj") + n);
        m_szukaj[p]->setProperty("tag", p + 1);
        m_szukaj[p]->setMaximumWidth(30);
        m_szukaj[p]->installEventFilter(this);
        g->addWidget(m_szukaj[p], r, 2);
        const bool licznik = Licznik(Pozycja(p));
        m_wartosc[p] = edit(QStringLiteral("edWartosc") + n, true);
        g->addWidget(m_wartosc[p], r, 3);
        // Only meters get state edits. For the other positions m_poprzedni and m_biezacy are not
        // created here, and later code uses a null m_biezacy to tell the two kinds apart.
        if (licznik) {
            m_poprzedni[p] = edit(QStringLiteral("edPoprzedni") + n, true);
            m_biezacy[p] = edit(QStringLiteral("edBiezacy") + n, false);
            g->addWidget(m_poprzedni[p], r, 4);
            g->addWidget(m_biezacy[p], r, 5);
            connect(m_biezacy[p], &QLineEdit::textChanged, this, [this, p] { przeliczZuzycie(Pozycja(p)); });
        }
        connect(m_szukaj[p], &QPushButton::clicked, this, [this, p] {
            // Remembers which position the search is for; eventFilter collects the result when
            // this button loses focus.
            m_szukanyTag = p + 1;
            if (F_Search) {
                F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, m_szukaj[p]);
                F_Search->SetKeyValue(QStringLiteral("WK"), QString::number(wk()), true);
            }
        });
    }
    root->addWidget(box);

    m_cbCykliczny = new QCheckBox(QStringLiteral("dodaj automatycznie indeks cykliczny"), this);
    m_cbCykliczny->setObjectName(QStringLiteral("cbCykliczny"));
    m_cbCykliczny->setChecked(true);
    m_cbWydany = new QCheckBox(QStringLiteral("dodaj automatycznie indeks wydany"), this);
    m_cbWydany->setObjectName(QStringLiteral("cbWydany"));
    m_cbWydany->setChecked(true);
    root->addWidget(m_cbCykliczny);
    root->addWidget(m_cbWydany);
    auto* b = new QHBoxLayout;
    m_btnRozlicz = new QPushButton(QStringLiteral("&Rozlicz"), this);
    m_btnRozlicz->setObjectName(QStringLiteral("btnRozlicz"));
    m_btnRozlicz->setEnabled(false);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    b->addStretch();
    b->addWidget(m_btnRozlicz);
    b->addWidget(zamknij);
    root->addLayout(b);
    connect(m_btnRozlicz, &QPushButton::clicked, this, [this] { Rozlicz(); });
    connect(zamknij, &QPushButton::clicked, this, [this] { Zamknij(); });
    SetEscAction([this] { Zamknij(); });

    // An empty list of card files would look like nothing to settle: a failed read is said.
    Guarded([this] {
        for (const DbRow& r : StockOpsDb::KartotekiRozliczen(Conn()))
            m_wk->addItem(QStringLiteral("%1 - %2").arg(r.str(QStringLiteral("WK")), r.str(QStringLiteral("Nazwa"))),
                          int(r.integer(QStringLiteral("WK"))));
    });
    // The positions' items are set by any user: read them as they are now, not as the session started.
    if (SysVars)
        RunOptional(QStringLiteral("TF_RozliczWode.Ustawienia"), [] { SysVars->ReloadGroup(kGrupa); });
    // With no settings available -1 is looked up; a value that is not in the list leaves the combo
    // without a selection, and wk() then returns -1.
    const int zapisana = SysVars ? SysVars->GetValueI(kGrupa, QStringLiteral("WK")) : -1;
    m_wk->setCurrentIndex(m_wk->findData(zapisana));
    // activated fires only on a user's choice, so restoring the saved card file above does not
    // start a read before the caller has set the customer and date.
    connect(m_wk, &QComboBox::activated, this, [this] { Guarded([this] { PobierzStany(); }); });
    for (int p = 0; p < LiczbaPozycji; ++p)
        m_indeks[p] = SysVars ? SysVars->GetValueT(kGrupa, Ustawienie(p)).trimmed() : QString();
    wczytajNazwy();
}

int TF_RozliczWode::wk() const {
    return m_wk->currentIndex() >= 0 ? m_wk->currentData().toInt() : -1;
}

// The mark on a value edit means that its position belongs to this bill. It uses the same property
// name as the search buttons, but there the number is a position, here it is just 0 or 1.
bool TF_RozliczWode::oznaczone(const QLineEdit* e) {
    return e && e->property("tag").toInt() == 1;
}

void TF_RozliczWode::oznacz(QLineEdit* e, bool on) {
    if (e)
        e->setProperty("tag", on ? 1 : 0);
}

// Names depend on the selected card file as well as the item code, so they are read again whenever
// PobierzStany runs.
void TF_RozliczWode::wczytajNazwy() {
    for (int p = 0; p < LiczbaPozycji; ++p) {
        std::optional<QString> nazwa;
        if (!m_indeks[p].isEmpty())
            // A failed read is said; the position then shows as undefined.
            Guarded([&] { nazwa = StockOpsDb::NazwaIndeksu(Conn(), wk(), m_indeks[p]); });
        m_nazwa[p]->setText(nazwa ? *nazwa : kNiezdefiniowany);
    }
}

// Resets the form and rebuilds it from the database. IDOdbiorcy and DataDokumentu must be set
// first, as both go into the queries.
void TF_RozliczWode::PobierzStany() {
    // Off until the main meter is found again, so a reload that finds nothing cannot leave an
    // earlier customer's bill ready to settle.
    m_btnRozlicz->setEnabled(false);
    for (int p = 0; p < LiczbaPozycji; ++p) {
        oznacz(m_wartosc[p], false);
        m_wartosc[p]->setEnabled(false);
        m_wartosc[p]->setText(QStringLiteral("0,00"));
        if (m_biezacy[p]) {
            m_biezacy[p]->setEnabled(false);
            m_poprzedni[p]->setEnabled(false);
            m_poprzedni[p]->setText(QStringLiteral("0,00"));
        }
    }
    wczytajNazwy();
    // Collected before anything is shown, because the fees further down need the period, and the
    // period comes from the main meter's row.
    std::array<std::optional<DbRow>, LiczbaPozycji> wiersze;
    for (int p = 0; p < LiczbaPozycji; ++p)
        if (!m_indeks[p].isEmpty())
            // A position whose standing item cannot be read counts as not found, and the failure is said.
            Guarded([&] {
                wiersze[p] = StockOpsDb::StalyIndeksKlienta(Conn(), IDOdbiorcy, wk(), m_indeks[p], Licznik(Pozycja(p)),
                                                            DataDokumentu);
            });
    m_okres->clear();
    m_poprzednie = QDate();
    // The main meter decides whether a bill is possible: its last state date opens the period, and
    // without its row the button stays disabled.
    if (wiersze[Glowny]) {
        m_poprzednie = wiersze[Glowny]->date(QStringLiteral("DataStanu"));
        m_okres->setText(
            QStringLiteral("Rozliczenie za okres: %1 do %2").arg(DateText(m_poprzednie), DateText(DataDokumentu)));
        m_btnRozlicz->setEnabled(true);
    }
    oznacz(m_wartosc[Glowny], true);
    // The state edits are used here without a null check, so Licznik() must hold for every
    // position from Glowny to Pod3.
    for (int p = Glowny; p <= Pod3; ++p) {
        if (!wiersze[p])
            continue;
        m_biezacy[p]->setEnabled(true);
        m_poprzedni[p]->setEnabled(true);
        m_wartosc[p]->setEnabled(true);
        oznacz(m_wartosc[p], true);
        m_poprzedni[p]->setText(Dwa(wiersze[p]->value(QStringLiteral("Stan"))));
    }
    // This is the starting quantity from the standing item; the first change of a current state
    // replaces it through przeliczScieki.
    if (wiersze[Scieki]) {
        m_wartosc[Scieki]->setEnabled(true);
        oznacz(m_wartosc[Scieki], true);
        m_wartosc[Scieki]->setText(Dwa(wiersze[Scieki]->value(QStringLiteral("Ilosc"))));
    }
    // Fees are stored per month and charged for the whole period: a quantity of 2 over 3 months
    // gives 6.
    const int miesiace = MiesiaceRozliczenia(m_poprzednie, DataDokumentu);
    for (int p : {AbonamentWoda, AbonamentScieki}) {
        if (!wiersze[p])
            continue;
        m_wartosc[p]->setEnabled(true);
        oznacz(m_wartosc[p], true);
        const Currency ilosc = Currency::fromVariant(wiersze[p]->value(QStringLiteral("Ilosc"))).value_or(Currency());
        m_wartosc[p]->setText(TekstZPrzecinkiem(ilosc * miesiace));
    }
}

// Runs on every change of the current state, typed or set by code. Clearing the field gives zero
// consumption rather than a calculation from an empty reading.
void TF_RozliczWode::przeliczZuzycie(Pozycja p) {
    if (!m_biezacy[p])
        return;
    m_wartosc[p]->setText(m_biezacy[p]->text().isEmpty()
                              ? QStringLiteral("0,00")
                              : ZuzycieLicznika(m_poprzedni[p]->text(), m_biezacy[p]->text()));
    przeliczScieki();
}

// Works from the displayed consumptions, so it has to run after the changed meter's own value is
// set.
void TF_RozliczWode::przeliczScieki() {
    m_wartosc[Scieki]->setText(IloscSciekow(m_wartosc[Glowny]->text(), m_wartosc[Cwu]->text(), m_wartosc[Pod1]->text(),
                                            m_wartosc[Pod2]->text(), m_wartosc[Pod3]->text()));
}

// Returns true only after the commit, and then the window is closed; on a refused date or a failed
// booking it stays open with the entries intact.
bool TF_RozliczWode::Rozlicz() {
    // The period must be at least one day long, so an equal date is refused too. With no previous
    // date known, only the document date's validity is checked.
    if (!DataDokumentu.isValid() || (m_poprzednie.isValid() && DataDokumentu <= m_poprzednie)) {
        ShowDialog(dkInformacja,
                   QStringLiteral("Data rozliczenia mniejsza lub taka sama jak data poprzedniego "
                                  "rozliczenia"),
                   dbZamknij, nullptr, 0, QString(), true);
        return false;
    }
    auto liczba = [](const QLineEdit* e) { return LiczbaDoBazy(e->text()); };
    const Currency glowny = LiczbaZPrzecinkiem(m_wartosc[Glowny]->text()).value_or(Currency());
    const Currency cwu = LiczbaZPrzecinkiem(m_wartosc[Cwu]->text()).value_or(Currency());
    const Currency scieki = LiczbaZPrzecinkiem(m_wartosc[Scieki]->text()).value_or(Currency());
    // The part of the water that does not go to sewage, stored with the main meter. For example 30
    // + 10 - 25 gives 15, while 20 + 5 - 30 gives -5 and is raised to 0.
    Currency podliczniki = glowny + cwu - scieki;
    if (podliczniki < Currency())
        podliczniki = Currency();
    const int klasa = wk();
    const bool ok = Guarded([&] {
        DbConnection& c = Conn();
        DbTransaction tx(c);
        StockOpsDb::TPozycjaWody glownyP{m_indeks[Glowny], liczba(m_wartosc[Glowny]), liczba(m_biezacy[Glowny]),
                                         podliczniki.toFixed(3)};
        // The main meter is booked first and even at zero consumption, which still records its new
        // state; the other positions need a mark and a positive quantity.
        StockOpsDb::RozliczWode(c, DokUID, IDOdbiorcy, m_poprzednie, DataDokumentu, klasa, glownyP);
        // One settlement, one transaction: a position or an addition that fails takes the whole bill back with it,
        // reading included, and its error is shown.
        for (int p = Cwu; p <= Pod3; ++p)
            if (oznaczone(m_wartosc[p]) && Dodatnia(m_wartosc[p]->text()))
                StockOpsDb::RozliczWode(
                    c, DokUID, IDOdbiorcy, m_poprzednie, DataDokumentu, klasa,
                    {m_indeks[p], liczba(m_wartosc[p]), liczba(m_biezacy[p]), QStringLiteral("0.00")});
        // These positions have no current state edit to read, so a zero goes in its place.
        for (int p : {Scieki, AbonamentWoda, AbonamentScieki})
            if (oznaczone(m_wartosc[p]) && Dodatnia(m_wartosc[p]->text()))
                StockOpsDb::RozliczWode(
                    c, DokUID, IDOdbiorcy, m_poprzednie, DataDokumentu, klasa,
                    {m_indeks[p], liczba(m_wartosc[p]), QStringLiteral("0.00"), QStringLiteral("0")});
        // Both additions work on the document identified by DokUID and run inside the same
        // transaction, after the bill's own positions.
        if (m_cbCykliczny->isChecked())
            StockOpsDb::TworzWzCykliczna(c, G().CurrentMag, IDOdbiorcy, DataDokumentu, DokUID);
        if (m_cbWydany->isChecked())
            StockOpsDb::IndeksyWydane(c, G().CurrentMag, IDOdbiorcy, DokUID);
        tx.commit();
    });
    if (!ok)
        return false;
    CloseWindow();
    return true;
}

// Remembers the card file for next time; a failure to store it does not keep the window open. A
// successful Rozlicz closes directly and does not pass through here.
void TF_RozliczWode::Zamknij() {
    if (SysVars && wk() >= 0)
        RunOptional(QStringLiteral("TF_RozliczWode.ZapiszWK"),
                    [this] { SysVars->SetValueI(kGrupa, QStringLiteral("WK"), wk()); });
    CloseWindow();
}

// Takes the button's 1-based tag: 6 means index 5, the sewage row. An empty code clears the
// position in this window but leaves the stored setting as it was. The reload afterwards resets
// the consumptions shown.
void TF_RozliczWode::PrzypiszIndeks(int tag, const QString& indeks) {
    if (tag < 1 || tag > LiczbaPozycji)
        return;
    const int p = tag - 1;
    m_indeks[p] = indeks.trimmed();
    if (!m_indeks[p].isEmpty() && SysVars)
        SysVars->SetValueT(kGrupa, Ustawienie(p), m_indeks[p]);
    PobierzStany();
}

bool TF_RozliczWode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const int tag = watched->property("tag").toInt();
        if (tag > 0 && tag == m_szukanyTag) {
            // Cleared before the result is handled, so a further loss of focus, for instance to an
            // error dialog, does not assign the item twice.
            m_szukanyTag = 0;
            QString indeks;
            if (F_Search)
                RunOptional(QStringLiteral("TF_RozliczWode.Wynik"),
                            [&] { indeks = F_Search->GetResultValue(QStringLiteral("Indeks")).toString(); });
            Guarded([&] { PrzypiszIndeks(tag, indeks); });
        }
    }
    // The event is passed on in every case; the button still needs it for its normal focus
    // handling.
    return TDataWindow::eventFilter(watched, event);
}

} // namespace kalvero
