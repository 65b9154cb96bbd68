// The line's cached prices and what the line page shows of them: the purchase price of the line's delivery, the
// price that delivery had on its receipt document and the item's current sale price, read when an item is taken
// (and again when a price is typed for a line standing on a delivery under actual prices); the default price a
// new quantity gives; the price information under the price row (central and warehouse price, the difference of
// the line's price from the central one, a promotion and what it has sold) with its button adding a sale price;
// a retail line's gross price from the price list; and the delivery a serial number came in with, preselected.
#include "FU_DokList.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_StockLinesDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

int RdR() {
    return SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2;
}

QString Wal() {
    return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ");
}

QString Pieniadze(const std::optional<Currency>& c) {
    return c ? FormatMoney(*c, Wal()) : QString();
}

QLabel* Wartosc(QWidget* parent, const char* name, int width) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(width);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The cached prices of the line being edited and the panels showing them.
struct TF_DokList::TCenyPozycji : public QObject {
    explicit TCenyPozycji(QObject* parent) : QObject(parent) {}

    QWidget* row = nullptr;
    QFrame* panCenaInfo = nullptr;
    QLabel* lblCenaCY = nullptr;
    QLabel* lblRoznicaCY = nullptr;
    QLabel* lblCenaOD = nullptr;
    QPushButton* btnDodajCene = nullptr;
    QFrame* panPromocja = nullptr;
    QLabel* lblPromocja = nullptr;
    QLabel* lblIloscWykorzystana = nullptr;

    // 0 until read; nullopt when a read failed or found nothing.
    std::optional<Currency> cenaZakupuDostawy, cenaSprzedazyBiezaca, cenaDokumentuPrzychodu;
    TCenaSprzedazy sprzedaz;
    bool maSprzedaz = false; // the sale-price answer came for the current item
    QString indeksZapisany;  // the item the line had when its editing began
    QString dostawaSerii;    // the delivery of the serial number found, preselected among the deliveries

    void zeruj() {
        cenaZakupuDostawy = cenaSprzedazyBiezaca = cenaDokumentuPrzychodu = Currency();
        sprzedaz = TCenaSprzedazy();
        maSprzedaz = false;
    }
};

void TF_DokList::budujCenyPozycji() {
    m_cp = new TCenyPozycji(this);
    TCenyPozycji& c = *m_cp;
    c.zeruj();
    QWidget* rowCena = m_wiersze.value(QStringLiteral("dsrow_visible4"));
    auto* pageLayout = qobject_cast<QVBoxLayout*>(rowCena->parentWidget()->layout());
    c.row = new QWidget(rowCena->parentWidget());
    c.row->setObjectName(QStringLiteral("RowPan_CenaInfo"));
    auto* h = new QHBoxLayout(c.row);
    h->setContentsMargins(2, 1, 2, 1);
    h->addSpacing(154);

    c.panCenaInfo = new QFrame(c.row);
    c.panCenaInfo->setObjectName(QStringLiteral("panCenaInfo"));
    c.panCenaInfo->setFrameShape(QFrame::StyledPanel);
    auto* ih = new QHBoxLayout(c.panCenaInfo);
    ih->setContentsMargins(4, 1, 4, 1);
    ih->addWidget(new QLabel(QStringLiteral("Bieżąca cena z cennika centralnego"), c.panCenaInfo));
    c.lblCenaCY = Wartosc(c.panCenaInfo, "lblCenaCY", 90);
    ih->addWidget(c.lblCenaCY);
    c.lblRoznicaCY = Wartosc(c.panCenaInfo, "lblRoznicaCY", 70);
    c.lblRoznicaCY->setToolTip(QStringLiteral("Różnica pomiędzy podaną ceną a ceną z cennika centralnego"));
    ih->addWidget(c.lblRoznicaCY);
    ih->addSpacing(8);
    ih->addWidget(new QLabel(QStringLiteral("oddziałowa"), c.panCenaInfo));
    c.lblCenaOD = Wartosc(c.panCenaInfo, "lblCenaOD", 90);
    ih->addWidget(c.lblCenaOD);
    c.btnDodajCene = new QPushButton(QStringLiteral("+"), c.panCenaInfo);
    c.btnDodajCene->setObjectName(QStringLiteral("btnDodajCene"));
    c.btnDodajCene->setToolTip(QStringLiteral("Dodaj cenę sprzedaży indeksu"));
    c.btnDodajCene->setFixedWidth(28);
    ih->addWidget(c.btnDodajCene);
    h->addWidget(c.panCenaInfo);
    connect(c.btnDodajCene, &QPushButton::clicked, this, [this] { Guarded([this] { PokazCennik(); }); });

    c.panPromocja = new QFrame(c.row);
    c.panPromocja->setObjectName(QStringLiteral("panPromocja"));
    c.panPromocja->setFrameShape(QFrame::StyledPanel);
    auto* ph = new QHBoxLayout(c.panPromocja);
    ph->setContentsMargins(4, 1, 4, 1);
    ph->addWidget(new QLabel(QStringLiteral("Promocja"), c.panPromocja));
    c.lblPromocja = Wartosc(c.panPromocja, "lblPromocja", 20);
    c.lblPromocja->setAlignment(Qt::AlignCenter);
    ph->addWidget(c.lblPromocja);
    ph->addWidget(new QLabel(QStringLiteral("wykorzystano"), c.panPromocja));
    c.lblIloscWykorzystana = Wartosc(c.panPromocja, "lblIloscWykorzystana", 70);
    ph->addWidget(c.lblIloscWykorzystana);
    h->addWidget(c.panPromocja);
    h->addStretch();
    pageLayout->insertWidget(pageLayout->indexOf(rowCena) + 1, c.row);
    pokazInformacjeOCenie(false, false);
}

void TF_DokList::pokazInformacjeOCenie(bool info, bool promocja) {
    TCenyPozycji& c = *m_cp;
    // A code whose sale prices are hidden hides the price row, and its information with it.
    const bool wiersz = info && WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("VISIBLE4"));
    c.panCenaInfo->setVisible(wiersz);
    c.panPromocja->setVisible(wiersz && promocja);
    c.row->setVisible(wiersz);
}

std::optional<Currency> TF_DokList::CenaZakupuDostawy() const {
    return m_cp ? m_cp->cenaZakupuDostawy : std::nullopt;
}

std::optional<Currency> TF_DokList::CenaSprzedazyBiezaca() const {
    return m_cp ? m_cp->cenaSprzedazyBiezaca : std::nullopt;
}

std::optional<Currency> TF_DokList::CenaDokumentuPrzychodu() const {
    return m_cp ? m_cp->cenaDokumentuPrzychodu : std::nullopt;
}

// ------------------------------------------------------------------------------------------------ the three prices

namespace {
// Runs one price question with its status; an error leaves the price unknown and says so.
template <typename F> void PytanieOCene(TF_DokList* w, const QString& status, const QString& krok, F&& f) {
    w->UstawStatus(status);
    try {
        if (f())
            w->UstawStatus(QStringLiteral("OK"));
    } catch (const EDatabaseError&) {
        LogCaughtError(krok, std::current_exception());
        w->UstawStatus(QStringLiteral("Wystąpił błąd pobierania ceny dla indeksu"));
    }
}
} // namespace

void TF_DokList::PobierzCeneDokumentu() {
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    if (!m_cp || ind.isNull() || ind.asString().trimmed().isEmpty())
        return;
    m_cp->cenaDokumentuPrzychodu.reset();
    PytanieOCene(this, QStringLiteral("Pobieranie ceny dokumentu przychodowego dla indeksu..."),
                 QStringLiteral("TF_DokList.PobierzCeneDokumentu"), [&] {
                     m_cp->cenaDokumentuPrzychodu = StockLinesDb::CenaDokumentu(
                         Conn(), m_dokUid, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString(),
                         m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString());
                     return true;
                 });
}

void TF_DokList::PobierzCeneZakupu() {
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    if (!m_cp || ind.isNull() || ind.asString().trimmed().isEmpty())
        return;
    m_cp->cenaZakupuDostawy.reset();
    PytanieOCene(this, QStringLiteral("Pobieranie ceny zakupu dla indeksu..."),
                 QStringLiteral("TF_DokList.PobierzCeneZakupu"), [&] {
                     m_cp->cenaZakupuDostawy = StockLinesDb::CenaZakupu(
                         Conn(), G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                         ind.asString(), m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString());
                     return true;
                 });
}

void TF_DokList::PobierzCeneSprzedazy() {
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    if (!m_cp || ind.isNull() || ind.asString().trimmed().isEmpty())
        return;
    TCenyPozycji& c = *m_cp;
    c.cenaSprzedazyBiezaca.reset();
    c.sprzedaz = TCenaSprzedazy();
    c.maSprzedaz = false;
    PytanieOCene(this, QStringLiteral("Pobieranie bieżącej ceny sprzedaży dla indeksu..."),
                 QStringLiteral("TF_DokList.PobierzCeneSprzedazy"), [&] {
                     c.sprzedaz = StockLinesDb::CenaSprzedazy(Conn(), G().CurrentMag,
                                                              int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                                              ind.asString(), m_dokUid);
                     c.maSprzedaz = true;
                     c.cenaSprzedazyBiezaca = c.sprzedaz.cenaAktualna;
                     if (c.cenaSprzedazyBiezaca)
                         return true;
                     PlaySoundCode(QStringLiteral("2"));
                     UstawStatus(QStringLiteral("Nie znaleziono ceny sprzedaży w cenniku !"));
                     return false;
                 });
    c.lblCenaCY->setText(Pieniadze(c.sprzedaz.cenaCY));
    c.lblCenaOD->setText(Pieniadze(c.sprzedaz.cenaOD));
    c.lblPromocja->setText(c.sprzedaz.promocja ? QStringLiteral("P") : QString());
    c.lblIloscWykorzystana->setText(c.sprzedaz.iloscWykorzystana);
    c.lblRoznicaCY->clear();
}

void TF_DokList::odswiezCenyPozycji() {
    PobierzCeneDokumentu();
    PobierzCeneZakupu();
    PobierzCeneSprzedazy();
}

// ------------------------------------------------------------------------------------------------ the editor's hooks

void TF_DokList::UstawCenyPozycji(bool cenaTylkoZListy, bool ladujDostawy, bool domyslnaCena) {
    if (!m_cp || !pozycjaEdytowana())
        return;
    TCenyPozycji& c = *m_cp;
    // Whether the price may only come from the delivery list follows the delivery rules as they stand now.
    Q_UNUSED(cenaTylkoZListy);
    ustawWyborCeny();
    std::optional<Currency> cena;
    if (domyslnaCena) {
        cena = DomyslnaCenaPozycji(m_wypelnicCenaZak, !IsHomeCurrency(waluta()), c.cenaZakupuDostawy,
                                   c.cenaDokumentuPrzychodu, c.cenaSprzedazyBiezaca);
        pokazInformacjeOCenie(true, c.maSprzedaz && c.sprzedaz.promocja);
    } else {
        pokazInformacjeOCenie(false, false);
    }
    // A price the user typed is not put aside for the default one (nor emptied).
    if (!m_cenaWpisana) {
        TField& pole = m_poz->fieldByName(QStringLiteral("Cena"));
        if (cena)
            pole.setCurrency(*cena);
        else
            pole.clear();
        CenaWpisana();
    }
    if (!ladujDostawy)
        m_cbDostawy->hidePopup();
    else if (m_linia.Dostawy().isEmpty())
        zaladujDostawy();
}

void TF_DokList::cenyIndeksu() {
    if (!m_cp || !pozycjaEdytowana())
        return;
    odswiezCenyPozycji();
    // An issue by actual prices of an item found by its serial number starts at the delivery the unit came with.
    m_cp->dostawaSerii.clear();
    const TField& seria = m_poz->fieldByName(QStringLiteral("UID_KartSeria"));
    if (TrybSzukania() == 2 && m_rodzaj == RdR() && m_metoda == 3 && !seria.isNull())
        m_cp->dostawaSerii = StockLinesDb::DostawaSerii(Conn(), seria.asString());
}

void TF_DokList::cenyIlosci() {
    if (!m_cp || !pozycjaEdytowana() || m_iloscZProgramu)
        return;
    TCenyPozycji& c = *m_cp;
    const QString indeks = m_poz->fieldByName(QStringLiteral("Indeks")).asString().trimmed();
    // A new line's item is always new; an edited line's only when it differs from the stored one.
    const bool zmiana =
        m_poz->state() == DataSetState::Insert || indeks.compare(c.indeksZapisany, Qt::CaseInsensitive) != 0;
    if (zmiana)
        UstawCenyPozycji(false, false, false);
    if (m_poz->fieldByName(QStringLiteral("IloscBrutto")).isNull() || indeks.isEmpty())
        return;
    // The quantity's sign now chooses the delivery rule.
    if (zmiana && kartaMaStany())
        UstawCenyPozycji(regula(QStringLiteral("Wybor")), regula(QStringLiteral("Dostawy")), true);
    if (zmiana && m_detal) {
        // A retail line is priced gross: the price list's gross price at the line's rate, the net price untouched.
        const auto brutto = StockLinesDb::CenaBruttoCennika(
            Conn(), G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), indeks, m_dokUid,
            m_poz->fieldByName(QStringLiteral("VAT")).asString());
        if (brutto)
            m_poz->fieldByName(QStringLiteral("CenaBrutto")).setCurrency(*brutto);
    }
}

void TF_DokList::cenyCeny() {
    if (!m_cp || !pozycjaEdytowana())
        return;
    TCenyPozycji& c = *m_cp;
    // A price typed for a line standing on a delivery under actual prices: the delivery's prices are read again.
    if (m_metoda == 3 && !m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).isNull())
        odswiezCenyPozycji();
    const auto cena = m_poz->fieldByName(QStringLiteral("Cena")).asCurrency();
    std::optional<Currency> wKraju = cena;
    if (cena && !IsHomeCurrency(waluta()))
        wKraju = MulByRateRound(cena, kurs());
    c.lblRoznicaCY->setText(c.maSprzedaz ? RoznicaOdCenyCentralnej(wKraju, c.sprzedaz.cenaCY) : QString());
}

void TF_DokList::cenyStanu(bool inEdit) {
    if (!m_cp || m_level != 3)
        return;
    TCenyPozycji& c = *m_cp;
    c.zeruj();
    c.dostawaSerii.clear();
    c.lblRoznicaCY->clear();
    c.indeksZapisany = inEdit && m_poz->state() == DataSetState::Edit
                           ? m_poz->fieldByName(QStringLiteral("Indeks")).asString().trimmed()
                           : QString();
    pokazInformacjeOCenie(false, false);
}

int TF_DokList::dostawaSeriiDoWyboru() const {
    if (!m_cp || m_cp->dostawaSerii.isEmpty())
        return -1;
    return m_linia.Dostawa(m_cp->dostawaSerii);
}

} // namespace kalvero
