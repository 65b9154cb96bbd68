/*
 * Shows an item's delivery prices beside its current sale price and lets the user work out a new
 * one as net, gross or margin. Wczytaj loads the VAT rate and the average purchase price, which
 * all later calculations use, so it has to run before the user types. An edit in one of the three
 * new-price fields then refills the other two. Nothing is written to the database here: Zapisz
 * hands the net and gross price to the m_zapis callback and closes the window.
 */
#include "FU_DokKalkCene.h"

#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockDb.h"
#include "U_StockOps.h"
#include "U_StockOpsDb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}
QString Pokaz(Currency v) {
    return TekstZPrzecinkiem(v, 2);
}
} // namespace

TF_DokKalkCene::TF_DokKalkCene(QWidget* parent)
    : TDataWindow(QStringLiteral("F_DokKalkCene"), QStringLiteral("Kalkulacja średniej ceny zbytu"), parent) {
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    const QString marza = marze() ? QStringLiteral("Marża %") : QStringLiteral("Narzut %");
    g->addWidget(new QLabel(QStringLiteral("netto"), this), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("brutto"), this), 0, 2, Qt::AlignCenter);
    auto* labMarza = new QLabel(marza, this);
    labMarza->setObjectName(QStringLiteral("labMarza"));
    g->addWidget(labMarza, 0, 3, Qt::AlignCenter);
    // One line of the grid. `nazwa` becomes part of the object names, so "Nowa" yields
    // edNowaNetto, edNowaBrutto and, because `marza` is set, edNowaMarza. Wczytaj finds the fields
    // by these names, so a renamed row must be changed there too.
    struct Wiersz {
        const char* tytul;
        const char* nazwa;
        bool marza;
        bool edytowalny;
    };
    const Wiersz wiersze[] = {
        {"Bieżąca cena dostawy", "Biezaca", false, false},
        {"Minimalna cena dostawy", "Minimalna", false, false},
        {"Maksymalna cena dostawy", "Maksymalna", false, false},
        {"Średnia cena dostawy", "Srednia", false, false},
        {"Obecna cena zbytu", "Obecna", true, false},
        {"Nowa cena zbytu", "Nowa", true, true},
    };
    int r = 1;
    for (const Wiersz& w : wiersze) {
        const QString n = QString::fromLatin1(w.nazwa);
        // The titles hold Polish letters and need fromUtf8; the names are plain ASCII.
        g->addWidget(new QLabel(QString::fromUtf8(w.tytul), this), r, 0);
        g->addWidget(pole(QStringLiteral("ed%1Netto").arg(n), w.edytowalny), r, 1);
        g->addWidget(pole(QStringLiteral("ed%1Brutto").arg(n), w.edytowalny), r, 2);
        if (w.marza)
            g->addWidget(pole(QStringLiteral("ed%1Marza").arg(n), w.edytowalny), r, 3);
        ++r;
    }
    root->addLayout(g);
    root->addStretch();
    // The lookups work only after the loop above has created the fields.
    m_noweNetto = Pole(QStringLiteral("edNowaNetto"));
    m_noweBrutto = Pole(QStringLiteral("edNowaBrutto"));
    m_nowaMarza = Pole(QStringLiteral("edNowaMarza"));

    auto* b = new QHBoxLayout;
    auto* zapisz = new QPushButton(QStringLiteral("&Zapisz"), this);
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    b->addStretch();
    b->addWidget(zapisz);
    b->addWidget(anuluj);
    root->addLayout(b);
    connect(zapisz, &QPushButton::clicked, this, [this] { Guarded([this] { Zapisz(); }); });
    connect(anuluj, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Each field recomputes the others only while the user types into it, never when code fills it.
    connect(m_noweNetto, &QLineEdit::textEdited, this, [this] { nettoZmienione(); });
    connect(m_noweBrutto, &QLineEdit::textEdited, this, [this] { bruttoZmienione(); });
    connect(m_nowaMarza, &QLineEdit::textEdited, this, [this] { marzaZmieniona(); });
    // Esc acts like Anuluj: the window closes and m_zapis is not called.
    SetEscAction([this] { CloseWindow(); });
    resize(minimumSizeHint());
}

// Creates a field, while Pole with a capital P looks one up. Read-only fields take no focus, so
// Tab passes only through the new-price fields and the buttons.
QLineEdit* TF_DokKalkCene::pole(const QString& name, bool edytowalne) {
    auto* e = new QLineEdit(QStringLiteral("0"), this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(!edytowalne);
    e->setMaximumWidth(110);
    if (!edytowalne)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Gives nullptr for an unknown name, and callers use the result directly, so the name must match
// one built in the constructor.
QLineEdit* TF_DokKalkCene::Pole(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

bool TF_DokKalkCene::marze() const {
    return G().LiczycWStu;
}

// A gross price that cannot be calculated is shown as 0,00.
QString TF_DokKalkCene::brutto(Currency netto) const {
    return Pokaz(CenaBruttoZNetto(netto, m_vat).value_or(Currency()));
}

// An undefined percentage leaves the field empty, so it cannot be mistaken for a real 0,00.
void TF_DokKalkCene::pokazMarze(Currency netto, QLineEdit* cel) {
    const std::optional<Currency> m = MarzaCeny(netto, m_sredniaPo, marze());
    cel->setText(m ? Pokaz(*m) : QString());
}

void TF_DokKalkCene::Wczytaj(int wk, const QString& indeks, const QString& dostawa, Currency cena,
                             const QString& ilosc) {
    const TCenyDostaw d = StockOpsDb::CenyDostaw(Conn(), wk, indeks, dostawa, cena, ilosc);
    // m_vat and m_sredniaPo must be set before any field is filled, because brutto and pokazMarze
    // read them.
    m_vat = StockOpsDb::VatIndeksu(Conn(), wk, indeks);
    m_sredniaPo = d.sredniaPo;
    auto para = [this](const QString& n, Currency v) {
        Pole(QStringLiteral("ed%1Netto").arg(n))->setText(Pokaz(v));
        Pole(QStringLiteral("ed%1Brutto").arg(n))->setText(brutto(v));
    };
    para(QStringLiteral("Biezaca"), cena);
    para(QStringLiteral("Minimalna"), d.minimalna);
    para(QStringLiteral("Maksymalna"), d.maksymalna);
    // The average shown is the one that includes this line, the same value the margins are based
    // on, and not d.srednia.
    para(QStringLiteral("Srednia"), d.sredniaPo);
    // Without a central price the current and new price fields keep the text they had, "0" in a
    // fresh window. With one, the gross price comes from the price list and is not recalculated
    // from net.
    if (const auto c = StockOpsDb::CenaCentralna(Conn(), wk, indeks, Clock::workDate())) {
        Pole(QStringLiteral("edObecnaNetto"))->setText(Pokaz(c->first));
        Pole(QStringLiteral("edObecnaBrutto"))->setText(Pokaz(c->second));
        m_noweNetto->setText(Pokaz(c->first));
        m_noweBrutto->setText(Pokaz(c->second));
        pokazMarze(c->first, Pole(QStringLiteral("edObecnaMarza")));
        m_nowaMarza->setText(Pole(QStringLiteral("edObecnaMarza"))->text());
    }
    // Selecting after the fill lets the first key typed replace the suggested price.
    m_noweNetto->setFocus();
    m_noweNetto->selectAll();
}

// Empty or unreadable text counts as 0, so gross becomes 0,00 while the percentage goes blank for
// margins and -100,00 for mark-ups (if the average is not 0). The field being typed in is left
// alone, which keeps the cursor in place.
void TF_DokKalkCene::nettoZmienione() {
    const Currency n = LiczbaZPrzecinkiem(m_noweNetto->text()).value_or(Currency());
    m_noweBrutto->setText(brutto(n));
    pokazMarze(n, m_nowaMarza);
}

// Net is derived first, and the percentage is calculated from that value, not from the rounded
// text in the net field.
void TF_DokKalkCene::bruttoZmienione() {
    const Currency b = LiczbaZPrzecinkiem(m_noweBrutto->text()).value_or(Currency());
    const Currency n = CenaNettoZBrutto(b, m_vat).value_or(Currency());
    m_noweNetto->setText(Pokaz(n));
    pokazMarze(n, m_nowaMarza);
}

// For an average of 10,00, typing 20 gives net 12,50 with margins and 12,00 with mark-ups. A
// margin above 99 is priced as 99, though the typed text stays.
void TF_DokKalkCene::marzaZmieniona() {
    const Currency m = LiczbaZPrzecinkiem(m_nowaMarza->text()).value_or(Currency());
    const Currency n = CenaZMarzy(m, m_sredniaPo, marze());
    m_noweNetto->setText(Pokaz(n));
    m_noweBrutto->setText(brutto(n));
}

// Both prices are read back from the fields, so the callback gets the figures on screen, and gross
// is not recalculated from net. If m_zapis throws, CloseWindow is not reached and the entries
// remain.
void TF_DokKalkCene::Zapisz() {
    const Currency n = LiczbaZPrzecinkiem(m_noweNetto->text()).value_or(Currency());
    const Currency b = LiczbaZPrzecinkiem(m_noweBrutto->text()).value_or(Currency());
    if (m_zapis)
        m_zapis(n, b);
    CloseWindow();
}

} // namespace kalvero
