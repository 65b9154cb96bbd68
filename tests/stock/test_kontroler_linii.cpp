// The reactions of a typed line on a real lines' dataset: the net and gross prices following each other at the
// line's rate and rounded to the grosz, a typed quantity cut once, a typed item taken with its rate.
#include "StockFixture.h"
#include "U_KontrolerLinii.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace kalvero {
// Amounts read in a failure's message.
void PrintTo(const Currency& c, std::ostream* os) {
    *os << c.toString().toStdString();
}
} // namespace kalvero

using namespace kalvero;
using namespace kalvero::test;

namespace {

std::optional<Currency> kwota(const char* t) {
    return *t ? std::optional<Currency>(Currency::parse(QString::fromLatin1(t))) : std::nullopt;
}

class KontrolerLiniiTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        m_poz = std::make_unique<TDataSet>(&db());
        m_poz->setSQL(QStringLiteral("SELECT * FROM tblDokTransSzcz WHERE false"));
        m_poz->open();
        m_poz->append();
        f("WK").setValue(1);
        m_linie.Powiaz(*m_poz);
    }

    TField& f(const char* n) { return m_poz->fieldByName(QString::fromLatin1(n)); }
    void ustaw(const char* n, const char* v) { f(n).setValue(*v ? QVariant(QString::fromLatin1(v)) : QVariant()); }

    TLiniaDokumentu m_linia{[this]() -> DbConnection& { return db(); }};
    TKontrolerLinii m_linie{m_linia};
    std::unique_ptr<TDataSet> m_poz;
};

TEST_F(KontrolerLiniiTest, PricesFollowEachOtherAtTheRateRoundedToTheGrosz) {
    enum Zmiana { Netto, Brutto, Vat };
    struct Case {
        Zmiana zmiana;
        const char *vat, *cena, *brutto;
        const char* nowyVat; // the rate typed, for a change of rate
        int stawkaIndeksu;   // >= 0: the rate comes from the item, not the line
        bool pustaBruttoZostawiaNetto;
        const char *cenaPo, *bruttoPo;
    } cases[] = {
        {Netto, "23", "10", "", "", -1, false, "10", "12.30"},
        {Netto, "23", "0.50", "", "", -1, false, "0.50", "0.62"},    // 0.615: a tie goes up
        {Netto, "23", "-0.50", "", "", -1, false, "-0.50", "-0.62"}, // and away from zero below it
        {Netto, "zw", "10", "1", "", -1, false, "10", "10"},         // an exempt rate is no rate
        {Netto, "23", "", "5", "", -1, false, "", ""},               // no net price: no gross one
        {Netto, "23", "10", "", "", 8, false, "10", "10.80"},        // the item's rate, not the line's
        {Brutto, "23", "", "12.30", "", -1, false, "10", "12.30"},
        {Brutto, "23", "", "1", "", -1, false, "0.81", "1"},
        {Brutto, "8", "", "0.135", "", -1, false, "0.13", "0.135"}, // 0.125: a tie goes up
        {Brutto, "23", "7", "", "", -1, false, "", ""},             // an emptied gross empties the net
        {Brutto, "23", "7", "", "", -1, true, "7", ""},             // or leaves it where a window asks
        {Vat, "23", "10", "12.30", "8", -1, false, "10", "10.80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.zmiana << " " << c.vat << " " << c.cena << " " << c.brutto);
        m_linie.Opcje().StawkaIndeksu = nullptr;
        if (c.stawkaIndeksu >= 0)
            m_linie.Opcje().StawkaIndeksu = [&c] { return c.stawkaIndeksu; };
        m_linie.Opcje().PustaBruttoZostawiaNetto = c.pustaBruttoZostawiaNetto;
        ustaw("VAT", c.vat);
        ustaw("Cena", c.cena);
        ustaw("CenaBrutto", c.brutto);
        switch (c.zmiana) {
        case Netto:
            m_linie.CenaZmieniona();
            break;
        case Brutto:
            m_linie.CenaBruttoZmieniona();
            break;
        case Vat:
            ustaw("VAT", c.nowyVat);
            m_linie.VatZmieniony();
            break;
        }
        EXPECT_EQ(f("Cena").asCurrency(), kwota(c.cenaPo));
        EXPECT_EQ(f("CenaBrutto").asCurrency(), kwota(c.bruttoPo));
        EXPECT_FALSE(m_linie.Przelicza());
    }
}

// Bound to the fields' changes, a net price made from a typed gross one is not turned back into another gross price:
// 0.03 gross at 23% is 0.02 net, which would give 0.02 gross.
TEST_F(KontrolerLiniiTest, ATypedGrossPriceStaysWhenItsNetFollowsIt) {
    f("Cena").OnChange = [this](TField&) { m_linie.CenaZmieniona(); };
    f("CenaBrutto").OnChange = [this](TField&) { m_linie.CenaBruttoZmieniona(); };
    ustaw("VAT", "23");
    ustaw("CenaBrutto", "0.03");
    EXPECT_EQ(f("Cena").asCurrency(), kwota("0.02"));
    EXPECT_EQ(f("CenaBrutto").asCurrency(), kwota("0.03"));
    EXPECT_EQ(m_linia.Dane().Cena, Currency::parse(QStringLiteral("0.02")));

    // A typed net price gives its gross one.
    ustaw("Cena", "10");
    EXPECT_EQ(f("CenaBrutto").asCurrency(), kwota("12.30"));
}

TEST_F(KontrolerLiniiTest, ATypedQuantityIsCutOnceAndWrittenBack) {
    struct Case {
        const char* typed;
        int precyzja;
        std::optional<int> bezIndeksu;
        bool doStanu;
        const char *out, *zapisana;
        bool zmieniona, ponadStan;
    } cases[] = {
        {"1.23456", 3, {}, false, "1.234", "1.234", true, false},
        {"2", 3, {}, false, "2", "2", false, false},
        {"5", 3, {}, true, "2", "2", true, true}, // beyond the stock of 2
        {"5", 3, {}, false, "5", "5", false, false},
        {"2.5", 0, {}, false, "2", "2", true, false},     // a unit without decimals
        {"2.5", 0, 3, false, "2.5", "2.5", false, false}, // no item looked up: the window's own precision
        {"", 3, {}, false, nullptr, "", false, false},    // nothing typed: nothing done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_linia.Dane().Precyzja = c.precyzja;
        m_linia.Dane().Stan = QStringLiteral("2");
        m_linie.Opcje().PrecyzjaBezIndeksu = c.bezIndeksu;
        ustaw("IloscBrutto", c.typed);
        const auto il = m_linie.IloscWpisana(c.doStanu);
        ASSERT_EQ(il.has_value(), c.out != nullptr);
        if (il) {
            EXPECT_EQ(il->ilosc.ilosc, QString::fromLatin1(c.out));
            EXPECT_EQ(il->zmieniona, c.zmieniona);
            EXPECT_EQ(il->ilosc.ponadStan, c.ponadStan);
            EXPECT_EQ(m_linia.Dane().Ilosc, QString::fromLatin1(c.out));
        }
        EXPECT_EQ(f("IloscBrutto").asCurrency(), kwota(c.zapisana));
    }
}

TEST_F(KontrolerLiniiTest, ATypedItemIsTakenAsItsCardSpellsItWithTheRateTheDocumentAllows) {
    struct Case {
        const char* typed;
        TVatIndeksu vat;
        const char* vatLinii;
        TWynikIndeksu wynik;
        const char *indeksPo, *vatPo;
    } cases[] = {
        {"a ", TVatIndeksu::Indeksu, "8", TWynikIndeksu::Znaleziony, "A", "23"},
        {"b", TVatIndeksu::Zostaw, "8", TWynikIndeksu::Znaleziony, "B", "8"},   // a flat-rate document
        {"A", TVatIndeksu::Zerowa, "", TWynikIndeksu::Znaleziony, "A", "0"},    // without deduction: zero
        {"A", TVatIndeksu::Zerowa, "zw", TWynikIndeksu::Znaleziony, "A", "zw"}, // a zero rate typed stays
        {"ZZZ", TVatIndeksu::Indeksu, "8", TWynikIndeksu::Brak, "", "8"},
        {" ", TVatIndeksu::Indeksu, "8", TWynikIndeksu::Pusty, " ", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ustaw("VAT", c.vatLinii);
        ustaw("Indeks", c.typed);
        const TWynikIndeksu w = m_linie.IndeksWpisany(1);
        EXPECT_EQ(w, c.wynik);
        if (w == TWynikIndeksu::Znaleziony)
            m_linie.PrzyjmijIndeks(c.vat);
        EXPECT_EQ(f("Indeks").asString(), QString::fromLatin1(c.indeksPo));
        EXPECT_EQ(f("VAT").asString(), QString::fromLatin1(c.vatPo));
    }
}

} // namespace
