// The windows the stock-document window opens for its current line and document: the price window of the line's
// item, and the receivables of the document's client.
#include "FU_Cennik.h"
#include "FU_DokList.h"
#include "FU_tbl_Cennik.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_StockLinesDb.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

bool Rozchod(int rodzaj) {
    return rodzaj == (SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2);
}

} // namespace

void TF_DokList::PokazCennik() {
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    if (!m_poz->active() || ind.isNull())
        return;
    const int wk = int(m_poz->fieldByName(QStringLiteral("WK")).asInteger());
    const QString indeks = ind.asString().trimmed();
    const auto cenaLinii = m_poz->fieldByName(QStringLiteral("Cena")).asCurrency();
    if (G().WywolujStaryCennik) {
        // The price list of the one item, opened at the line's card and item.
        if (indeks.isEmpty() || m_poz->fieldByName(QStringLiteral("WK")).isNull())
            return;
        const QString sekcja = QStringLiteral("WinPrefs\\F_tbl_Cennik");
        WriteRegValue(sekcja, QStringLiteral("WK"), QString::number(wk));
        WriteRegValue(sekcja, QStringLiteral("Indeks"), indeks);
        auto* cennik = qobject_cast<TF_tbl_Cennik*>(ShowMyForm(QStringLiteral("TF_tbl_Cennik")));
        if (!cennik)
            return;
        // A window open already does not read the values again.
        cennik->ShowItemPrices(wk, indeks);
        // A receipt line's price is the purchase price the item's margins count from.
        if (!Rozchod(m_rodzaj))
            RunOptional(QStringLiteral("TF_DokList.PokazCennik"),
                        [&] { cennik->UstawCeneZakupu(cenaLinii.value_or(Currency())); });
        return;
    }
    // The price-list editor with its margin panel, the item's central price made first when it has none.
    Currency cena = cenaLinii.value_or(Currency());
    if (const auto k = kurs(); k && !k->isZero())
        cena = RoundCurr(cena * *k);
    StockLinesDb::UtworzCennik(Conn(), wk, ind.asString(), cena);
    auto* cennik = qobject_cast<TF_Cennik*>(ShowMyForm(QStringLiteral("TF_Cennik")));
    if (!cennik || !cennik->isVisible())
        return;
    const auto zbytu = m_poz->fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency();
    if (Rozchod(m_rodzaj)) {
        cennik->CenaZakupuPanelu =
            StockLinesDb::MarzaKoszt(Conn(), G().CurrentMag, wk, ind.asString(),
                                     m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString());
    } else {
        cennik->CenaZakupuPanelu = cena;
    }
    cennik->CenaNettoPanelu = zbytu.value_or(cena);
    cennik->UstawFiltrIndeksu(wk, ind.asString());
    cennik->PokazPanelMarzy();
}

bool TF_DokList::PokazNaleznosciKontrahenta() {
    auto& hook = PokazNaleznosciHook();
    if (!hook || !m_dok->active() || m_dok->isEmpty())
        return false;
    // A client that is not a number is client 0; a foreign-currency document asks for foreign amounts.
    bool ok = false;
    int id = m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asString().trimmed().toInt(&ok);
    if (!ok)
        id = 0;
    hook(1, id, IsHomeCurrency(waluta()) ? 0 : 1);
    return true;
}

} // namespace kalvero
