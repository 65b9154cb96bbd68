// The stocktaking printouts laid out from a stocktaking counted and settled through its routines, written to PDF and
// read back as text.
#include "DocPrintFixture.h"
#include "RU_Inw.h"
#include "U_InwDb.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

// Gives every test the same stocktaking of three items, counted but not yet settled. Tests about
// differences call Rozlicz themselves, after any change of their own to the items, since the
// settlement works on what is stored at that point.
class InwPrintTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        RegisterInwPrintouts();
        addPeriod();
        // The stocktaking is dated in the current year, so expected dates are built from this
        // field instead of being written out.
        m_rok = QDate::currentDate().year();
        // The codes 109 for surpluses and 209 for shortages are the ones the final settlement is
        // given for its documents. The catalogue number with a Polish letter lets the sheets show
        // that such letters survive in that column.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
                (1, 109, 'PI', 'Nadwyżki', 1, 9), (1, 209, 'RI', 'Niedobory', 2, 9);
            UPDATE tblKartOp SET Nr_Katalog = 'KAT-Ż1' WHERE Indeks = 'K';
        )"));
        // Start and end times differ on purpose: midnight is printed as a bare date, 09:05 with
        // its hour. RETURNING hands back the key of the new row, which the later calls need.
        m_id = db().scalar(QStringLiteral(
                               "INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw, DataRozp, DataZak, Komisja, "
                               "Odpow, Inne, Rodzaj, Sposob) VALUES (3, 1, ?, ?::date, ?::timestamp, ?::timestamp, "
                               "'Jan Żółkiewski, Ewa Łęcka', 'Zofia Ślązak', 'Piotr Gość', 'roczna', 'spis z natury') "
                               "RETURNING ID"),
                           {QString::number(m_rok), QDate(m_rok, 3, 1).toString(Qt::ISODate),
                            QStringLiteral("%1-03-01 00:00").arg(m_rok), QStringLiteral("%1-03-01 09:05").arg(m_rok)})
                   .toInt();
        // Lines 15 to 17 of sheet "A/1": A counted short, B as booked, K over.
        InwDb::Generuj(db(), false, m_id, QStringLiteral("A/1"), 15, 1, {}, QString());
        // Has to follow Generuj, which creates the sheet's rows. Against a booked 100000 each, A
        // is 10 short, B agrees and K is 2.5 over, so at a price of 1.00 the differences come to
        // -7.50 and the counted stock to 299992.50.
        db().exec(QStringLiteral("UPDATE tblInwSpis SET Ilosc_fakt = CASE Indeks WHEN 'A' THEN 99990 WHEN 'B' THEN "
                                 "100000 ELSE 100002.5 END WHERE ID = ?"),
                  {m_id});
    }
    // Starts with the two parameters that most printouts here share and adds the caller's. Since
    // insert replaces the value of a key that is already there, a test can also override the
    // shared ones.
    QVariantMap params(std::initializer_list<std::pair<const char*, QVariant>> extra) const {
        QVariantMap p{{QStringLiteral("Inw_ID"), m_id}, {QStringLiteral("Inw_CurrMag"), QStringLiteral("0001")}};
        for (const auto& e : extra)
            p.insert(QString::fromLatin1(e.first), e.second);
        return p;
    }

    int m_rok = 0;
    // Key of the stocktaking's row in tblInwWykaz, not its number, which is 3 and appears in the
    // headings.
    int m_id = 0;
};

} // namespace

TEST_F(InwPrintTest, ACountedSheetPrintsItsLinesValuesAndStatements) {
    // Without the descriptions: heads, lines, the sum and the end mark only.
    const QString bez = Squeeze(print(
        QStringLiteral("TR_Arkusz"),
        params({{"Inw_NrArkLista", QStringLiteral("A/1")}, {"Inw_Co1", 0}, {"Inw_Co3", 1}, {"Cennik_Pokaz", 0}})));
    // Inw_Co3 = 1 drops the commission and the statements, 0 in the next print brings them in; the
    // end mark has to be there even in the short form.
    EXPECT_FALSE(bez.contains(QStringLiteral("Oświadczam")));
    EXPECT_FALSE(bez.contains(QStringLiteral("Skład komisji")));
    EXPECT_TRUE(bez.contains(QStringLiteral("- Koniec wydruku -")));
    const QString t = Squeeze(print(
        QStringLiteral("TR_Arkusz"),
        params({{"Inw_NrArkLista", QStringLiteral("A/1")}, {"Inw_Co1", 0}, {"Inw_Co3", 0}, {"Cennik_Pokaz", 0}})));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ARKUSZ SPISU Z NATURY NR: A/1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Inwentaryzacja nr: 3 z dnia: 01-03-")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rodzaj inwentaryzacji: roczna")));
    EXPECT_TRUE(t.contains(QStringLiteral("Jan Żółkiewski, Ewa Łęcka")));
    // Started at midnight: the date alone; ended at five past nine, blank-padded.
    EXPECT_TRUE(t.contains(QStringLiteral("Spis rozpoczęto dn: 01-03-%1\n").arg(m_rok)) ||
                t.contains(QStringLiteral("Spis rozpoczęto dn: 01-03-%1 ").arg(m_rok)))
        << t.toStdString();
    // Guards the midnight rule from the other side: no hour may follow the start date.
    EXPECT_FALSE(t.contains(QStringLiteral("rozpoczęto dn: 01-03-%1 godz.").arg(m_rok)));
    EXPECT_TRUE(t.contains(QStringLiteral("Spis zakończono dn: 01-03-%1 godz. 9: 5").arg(m_rok))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Lp Indeks Nr katalogowy Nazwa Jm Cena ewidenc. Ilość spisana Wartość")));
    // The numbering goes on from 15, the first number given when the sheet was made, and the value
    // is the counted quantity times the price, 99990 x 1.00.
    EXPECT_TRUE(t.contains(QStringLiteral("15 A Towar A szt 1,00 99.990,000 99.990,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("17 K KAT-Ż1 Kawa ziarnista palona kg 1,00 100.002,500 100.002,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("299.992,50"))) << "the sheet's total value";
    // The statement is a long sentence that can break over lines at any word, so line ends are
    // turned into blanks first. The copy is needed because replace changes the string it is called
    // on and t is const.
    EXPECT_TRUE(QString(t)
                    .replace(QLatin1Char('\n'), QLatin1Char(' '))
                    .contains(QStringLiteral("magazynu nr 1 od pozycji 15 do pozycji 17 zostały w mojej")));
    EXPECT_TRUE(t.contains(QStringLiteral("Podpisy osób materialnie odpowiedzialnych:")));
}

TEST_F(InwPrintTest, TheSettlementPrintsDifferencesAndWhatWasLeftUnsettled) {
    // Without this step there would be no differences to print; the loop then prints one
    // settlement in two ways.
    InwDb::Rozlicz(db(), false, m_id);
    // Inw_Co2 chooses the content: 0 lists just the items that differ, 1 the whole settlement. B,
    // counted exactly as booked, tells the two apart and is what listsB stands for.
    struct {
        int co2;
        const char* title;
        bool listsB;
    } cases[] = {{0, "Różnice inwentaryzacyjne", false}, {1, "Rozlicznie inwentaryzacji", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString t = Squeeze(print(QStringLiteral("TR_Rozl"), params({{"Inw_Co2", c.co2}, {"Inw_Uklad", 1}})));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.title))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Ograniczenie inwentaryzacji"))) << "no limits, no memo";
        // Counted, booked, difference, price, value: 99990 - 100000 = -10, times 1.00.
        EXPECT_TRUE(t.contains(QStringLiteral("1 1 A Towar A szt 99.990,000 100.000,000 -10,000 1,00 -10,00")))
            << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Towar B szt 100.000,000 100.000,000 0,000")), c.listsB);
        EXPECT_TRUE(t.contains(QStringLiteral("Razem")));
        EXPECT_TRUE(t.contains(QStringLiteral("-7,50"))) << "the value of the differences: -10.00 + 2.50";
        // The settlement fits on one page, so there is nothing to carry in or out.
        EXPECT_FALSE(t.contains(QStringLiteral("z przeniesienia")));
        EXPECT_FALSE(t.contains(QStringLiteral("do przeniesienia")));
    }
    // A card file that is gone prints its bare code.
    db().exec(QStringLiteral("INSERT INTO tslKartMag (WK, Nazwa) VALUES (7, 'Opakowania')"));
    // Limits the stocktaking to card file 7. The memo that was missing above must now appear, with
    // the code in brackets followed by the name just inserted.
    db().exec(QStringLiteral("UPDATE tblInwWykaz SET WK = 7 WHERE ID = ?"), {m_id});
    const QString z = Squeeze(print(QStringLiteral("TR_Rozl"), params({{"Inw_Co2", 0}, {"Inw_Uklad", 0}})));
    EXPECT_TRUE(z.contains(QStringLiteral("Ograniczenie inwentaryzacji: - kartoteka: (7) Opakowania")))
        << z.toStdString();

    // Closes the stocktaking on 2 March with a receipt for the surpluses and an issue for the
    // shortages, both numbered 1. The error report afterwards names the two documents and has no
    // unsettled line left, which it says in words.
    InwDb::RozliczOstatecznie(db(), m_id, QDate(m_rok, 3, 2), 109, QStringLiteral("1"), 209, QStringLiteral("1"));
    const QString b = Squeeze(print(QStringLiteral("TR_RozlBledy"), params({})));
    EXPECT_TRUE(b.contains(QStringLiteral("Rozliczona dn: 02-03-%1").arg(m_rok))) << b.toStdString();
    EXPECT_TRUE(b.contains(QStringLiteral("Dokument przychodu -> kod: 109 nr: 1")));
    EXPECT_TRUE(b.contains(QStringLiteral("Dokument rozchodu -> kod: 209 nr: 1")));
    EXPECT_TRUE(b.contains(QStringLiteral("* Nie ma nierozliczonych pozycji *")));
    EXPECT_TRUE(b.contains(QStringLiteral("Razem nierozliczone")));
}

TEST_F(InwPrintTest, ALongSettlementCarriesItsSumsFromPageToPage) {
    // Sixty items each short by one: the settlement runs over several landscape pages.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(n::text, 3, '0'), 'Towar ' || n, 1, 'Towary', 'szt', '23' FROM generate_series(1, 60) n;
    )"));
    // The index is padded to three digits, so 7 gives T007, to match what lpad made of the card's
    // number. These items came after the sheet was generated, so they have no counted line on it.
    for (int n = 1; n <= 60; ++n)
        receipt(1, QStringLiteral("%1-01-02").arg(m_rok), QStringLiteral("2"), QStringLiteral("1"),
                QStringLiteral("T%1").arg(n, 3, 10, QLatin1Char('0')));
    InwDb::Rozlicz(db(), false, m_id);
    print(QStringLiteral("TR_Rozl"), params({{"Inw_Co2", 0}, {"Inw_Uklad", 1}}));
    // The checks below read the first two pages, so the test stops here if the settlement fits on
    // one.
    ASSERT_GE(m_pages, 2);
    ASSERT_EQ(m_prepared.size(), m_pages);
    const QString p1 = Squeeze(m_prepared[0]);
    const QString p2 = Squeeze(m_prepared[1]);
    EXPECT_FALSE(p1.contains(QStringLiteral("z przeniesienia")));
    EXPECT_TRUE(p1.contains(QStringLiteral("do przeniesienia")));
    EXPECT_TRUE(p2.contains(QStringLiteral("z przeniesienia")));
    EXPECT_FALSE(Squeeze(m_prepared.last()).contains(QStringLiteral("do przeniesienia")));
    // What page 1 carries forward is what page 2 brings forward.
    const auto sumy = [](const QString& page, const QString& label) {
        // Takes the rest of the line after the label, 60 characters at most, and trims it. The
        // label itself is left out because it differs between the two pages; a missing label gives
        // an empty string.
        const int at = int(page.indexOf(label));
        return at < 0 ? QString() : page.mid(at + label.size(), 60).section(QLatin1Char('\n'), 0, 0).trimmed();
    };
    // Two missing labels would give two empty strings, which are equal, so the sums have to be
    // there first.
    EXPECT_FALSE(sumy(p1, QStringLiteral("do przeniesienia")).isEmpty());
    EXPECT_EQ(sumy(p1, QStringLiteral("do przeniesienia")), sumy(p2, QStringLiteral("z przeniesienia")));
}

TEST_F(InwPrintTest, BlankSheetsPrintTheirDottedLines) {
    const QString t = Squeeze(print(QStringLiteral("TR_ArkuszPu"), params({{"Inw_Ilosc", 3}})));
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka")));
    EXPECT_TRUE(t.contains(QStringLiteral("ARKUSZ SPISU Z NATURY NR: . . . . . .")));
    // A dotted line of 64 points (the PDF's text may drop the blanks between them).
    int kreski = 0;
    // Blanks are removed before comparing, and the line must then be exactly 64 points. That keeps
    // the shorter dots after the sheet number out of the count, which should equal the 3 asked for
    // in Inw_Ilosc.
    for (const QString& l : t.split(QLatin1Char('\n')))
        if (QString(l).remove(QLatin1Char(' ')) == QString(64, QLatin1Char('.')))
            ++kreski;
    EXPECT_EQ(kreski, 3) << t.toStdString();
    print(QStringLiteral("TR_ArkuszPu"), params({{"Inw_Ilosc", QStringLiteral("dużo")}}));
    EXPECT_EQ(m_messages.size(), 1) << "a count that is no number gives the message";
    m_messages.clear();
    // The map is built by hand because this sheet is printed without a stocktaking, so Inw_ID is
    // left out. With no warehouse given the firm's name is missing, but the column heads remain.
    const QString pusty =
        Squeeze(print(QStringLiteral("TR_ArkuszPusty"), {{QStringLiteral("Inw_CurrMag"), QString()}}));
    EXPECT_FALSE(pusty.contains(QStringLiteral("Hurtownia Łąka"))) << "no warehouse, no firm";
    EXPECT_TRUE(pusty.contains(QStringLiteral("Lp WK Indeks Nazwa Jm Cena ewid. Ilość spisana Wartość")));
}

TEST_F(InwPrintTest, TheSheetToCountListsTheItemsWithStockAndLeavesTheCountBlank) {
    // Clears two of the descriptions and leaves the others, so one printout shows both the dotted
    // placeholders and the stored names.
    db().exec(QStringLiteral("UPDATE tblInwWykaz SET Komisja = NULL, DataRozp = NULL WHERE ID = ?"), {m_id});
    const QString t = Squeeze(print(
        QStringLiteral("TR_ArkuszDo"),
        params({{"Inw_Uklad", 1}, {"SprzInd_WK", QString()}, {"StanWart_Asort", QString()}, {"Cennik_Pokaz", 1}})));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ARKUSZ SPISU Z NATURY NR: . . . . . ."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Lp WK Indeks Nr katalogowy Nazwa Jm Cena ewidenc. Ilość spisana Wartość")));
    // Here the lines are numbered from 1, unlike the counted sheet that starts at 15. K as number
    // 3 leaves room for B between the two.
    const int a = int(t.indexOf(QStringLiteral("1 A Towar A szt")));
    const int k = int(t.indexOf(QStringLiteral("3 K KAT-Ż1 Kawa ziarnista palona kg")));
    EXPECT_TRUE(a >= 0 && k > a) << t.toStdString();
    // Unset descriptions keep their dotted lines; set ones are printed.
    EXPECT_TRUE(t.contains(QStringLiteral("Spis rozpoczęto: . . .")));
    EXPECT_TRUE(t.contains(QStringLiteral("1. . . . .")));
    // A font may draw "fi" as one ligature, which the text read back then holds as a single
    // character, so both spellings are accepted.
    EXPECT_TRUE(t.contains(QStringLiteral("Zofia Ślązak")) || t.contains(QStringLiteral("Zoﬁa Ślązak")));
    // The item numbers are unknown until the count is done, so the statement keeps dots where the
    // counted sheet has 15 and 17.
    EXPECT_TRUE(
        QString(t)
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .contains(QStringLiteral("magazynu nr 1 od pozycji . . . . . . . . do pozycji . . . . . . . . zostały")));
}

TEST_F(InwPrintTest, ALongNameWrapsInItsColumnOfTheSettlement) {
    // W and M are wide letters, which makes the name outgrow its column, and KONIEC as the last
    // word shows whether the end was kept or cut off.
    const QString nazwa = QStringLiteral("WWWWWW MMMMMM WWWWWW MMMMMM WWWWWW MMMMMM KONIEC");
    db().exec(QStringLiteral("UPDATE tblKartOp SET Nazwa = ? WHERE Indeks = 'A'"), {nazwa});
    InwDb::Rozlicz(db(), false, m_id);
    print(QStringLiteral("TR_Rozl"), params({{"Inw_Co2", 0}, {"Inw_Uklad", 1}}));
    ASSERT_FALSE(m_prepared.isEmpty());
    const QStringList lines = m_prepared[0].split(QLatin1Char('\n'));
    qsizetype row = -1;
    // Finds the line of A by its counted quantity, which no other item has. The index stays at -1
    // when nothing matches, and the assertion after the loop catches that before it is used.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("99.990,000")))
            row = i;
    ASSERT_GE(row, 0) << m_prepared[0].toStdString();
    // The quantities keep their line; the name goes on under itself, whole.
    EXPECT_TRUE(lines[row].contains(QStringLiteral("WWWWWW"))) << lines[row].toStdString();
    // The last word must be on the page but not on this line; together the two checks tell
    // wrapping from both cutting off and overrunning the column.
    EXPECT_FALSE(lines[row].contains(QStringLiteral("KONIEC"))) << lines[row].toStdString();
    EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("KONIEC")));
    const QString dir = qEnvironmentVariable("KALVERO_KEEP_PDF");
    if (!dir.isEmpty())
        QFile::copy(m_dir.filePath(QStringLiteral("TR_Rozl.pdf")), dir + QStringLiteral("/rozliczenie.pdf"));
}
