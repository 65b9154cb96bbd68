/*
 * Prints the payment forms from rows written to the test database and compares the text that comes
 * out. A payment is a header in tblWplaty with lines in tblWplatySzcz, each pointing at a sales
 * document; print loads a form for the payment's UID, and Squeeze evens out its text for
 * comparison. Two tests also call the SQL function Fn_Wplaty_DokInfo, which makes the description
 * of a paid document. RegisterPaymentPrintouts has to run before a form is loaded by its name.
 */
#include "DocPrintFixture.h"
#include "RU_Wplaty.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

class PaymentPrintTest : public DocPrintTest {
protected:
    // A payment of that kind paying three invoices, written as the payments register writes it.
    QString payment(const QString& typ) {
        // The header has two numbers, 17 in NrRap and KP/5/2024 in NR, because the forms show one
        // or the other depending on the payment's kind. RETURNING hands back the new key in the
        // same statement.
        const QString uid = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap, NR) VALUES "
                                                       "(?, 1, '2024-03-20', 17, 'KP/5/2024') RETURNING UID"),
                                        {typ})
                                .toString();
        // The order 14, 12, 13 is deliberate: a printout that merely followed the order of
        // insertion would fail the tests that expect number order. The amounts add up to 1335.49,
        // the total the tests look for.
        const struct {
            int nr;
            const char* kwota;
        } paid[] = {{14, "100.50"}, {12, "1234.00"}, {13, "0.99"}};
        // Each amount is sent as text and turned into a number by the database, so it never passes
        // through a binary fraction.
        for (const auto& p : paid)
            db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                                     "VALUES (?, ?, ?::numeric)"),
                      {uid, sale(QStringLiteral("FaVat"), p.nr), QString::fromLatin1(p.kwota)});
        return uid;
    }
};

} // namespace

// Both copies stand on the same page, so whatever belongs to a copy is counted twice while the
// page count stays at one.
TEST_F(PaymentPrintTest, ACashReceiptPrintsTwoCopiesOnOnePage) {
    RegisterPaymentPrintouts();
    const QString t =
        Squeeze(print(QStringLiteral("TR_KP"), {{QStringLiteral("Wplaty_UID"), payment(QStringLiteral("K"))}}));
    EXPECT_TRUE(m_messages.isEmpty());
    ASSERT_EQ(m_pages, 1);
    EXPECT_EQ(t.count(QStringLiteral("Dowód wpłaty")), 2) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("KP nr KP/5/2024 z dnia 20-03-2024")), 2);
    EXPECT_EQ(t.count(QStringLiteral("Wpłacający: Zakłady Żółć GmbH")), 2) << "the client's payer pays";
    // The paid documents in number order on each copy, named as the sales windows name them, the total and its words.
    const int a = t.indexOf(QStringLiteral("Faktura Vat FV/12/2024 z 05-03-2024 1 234,00"));
    // An amount below one prints without its leading zero on the lines: 0.99 becomes ",99".
    const int b = t.indexOf(QStringLiteral("Faktura Vat FV/13/2024 z 05-03-2024 ,99"));
    const int c = t.indexOf(QStringLiteral("Faktura Vat FV/14/2024 z 05-03-2024 100,50"));
    // indexOf gives -1 for a missing text. With a at least 0 and each position above the one
    // before, all three are present and in order.
    EXPECT_TRUE(a >= 0 && a < b && b < c) << a << " " << b << " " << c;
    // The total is grouped with a dot, unlike the amounts on the lines above it, which have a
    // blank.
    EXPECT_EQ(t.count(QStringLiteral("RAZEM 1.335,49")), 2);
    EXPECT_EQ(t.count(QStringLiteral("jeden tys. trzysta trzydzieści pięć 49/100")), 2) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Nr 17")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("Kwotę powyższą otrzymałem")));
}

// A paid document is named by its kind's name as the firm set it, with its whole number and date: a name too long for
// the line gives way, never the number or the date.
TEST_F(PaymentPrintTest, APaidDocumentIsNamedByItsKindsName) {
    // Changes the name the firm gave to this kind, so the first case expects "Faktura VAT" where
    // the cash receipt test finds "Faktura Vat".
    db().exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = 'Faktura VAT' "
                             "WHERE VAR_Group = 'DokSp' AND VAR_Name = 'FaVat'"));
    // The third case shows the name giving way. "Faktura korekta do FaV" is cut to 22 characters;
    // with a blank, the 14 of FV/123456/2024, the 3 of " z " and the 10 of the date it comes to
    // exactly 50.
    const struct {
        const char* typ;
        int nr;
        const char* opis;
    } cases[] = {
        {"FaVat", 1, "Faktura VAT FV/1/2024 z 05-03-2024"},
        {"Paragon", 2, "Paragon fiskalny FV/2/2024 z 05-03-2024"},
        {"FaKorPar", 123456, "Faktura korekta do FaV FV/123456/2024 z 05-03-2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        const QString uid = sale(QString::fromLatin1(c.typ), c.nr);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_Wplaty_DokInfo(?)"), {uid}).toString(),
                  QString::fromUtf8(c.opis));
    }
}

// A number that fills its columns (a prefix and a suffix of 30 characters each) keeps the description to its 50
// characters: the prefix and the suffix give way at their far ends, the number and the date stay whole, and no blank
// stands first. On the cash receipt the description ends before the amount printed beside it.
TEST_F(PaymentPrintTest, APaidDocumentWithTheLongestNumberKeepsToItsLine) {
    const QString prefix = QStringLiteral("ODDZIAŁ PÓŁNOCNY SKLEP NR 12/"),
                  suffix = QStringLiteral("/2024/KASA 3/ZMIANA PORANNA/AB");
    ASSERT_EQ(prefix.size(), 29);
    // One more character brings the prefix to 30. Being the very first one, the X also has to
    // disappear when the prefix is cut from its far end.
    const QString prefix30 = QLatin1Char('X') + prefix;
    ASSERT_EQ(suffix.size(), 30);
    // The largest 32-bit signed number, ten digits long, so no other document number of that type
    // takes more room.
    const QString uid = sale(QStringLiteral("FaVat"), 2147483647);
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Prefix = ?, Suffix = ? WHERE UID = ?"),
              {prefix30, suffix, uid});
    const QString opis = db().scalar(QStringLiteral("SELECT Fn_Wplaty_DokInfo(?)"), {uid}).toString();
    // The kind's name is gone altogether. What remains is an ellipsis, the last 13 characters of
    // the prefix, 10 digits, the first 12 of the suffix and 14 for the second ellipsis with the
    // date: 1 + 13 + 10 + 12 + 14 = 50.
    EXPECT_EQ(opis, QStringLiteral("…") + prefix30.right(13) + QStringLiteral("2147483647") + suffix.left(12) +
                        QStringLiteral("… z 05-03-2024"));
    EXPECT_EQ(opis.size(), 50);

    RegisterPaymentPrintouts();
    const QString kp = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap, NR) VALUES "
                                                  "('K', 1, '2024-03-20', 17, 'KP/5/2024') RETURNING UID"))
                           .toString();
    db().exec(
        QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, 11.01)"),
        {kp, uid});
    // Uses a dispatcher of its own, because the test needs the prepared report with its items,
    // fonts and rectangles and not just the printed text.
    TMyReport rep;
    rep.Conn = &db();
    rep.Params.SetValue(QStringLiteral("Wplaty_UID"), kp);
    rep.QR->Load(QStringLiteral("TR_KP"), QStringLiteral("TR_KP"), 1);
    ASSERT_TRUE(rep.QR->IsLoaded());
    const report::TPreparedReport p = rep.QR->Prepare();
    writePdf(p, QStringLiteral("TR_KP_dlugi_numer"));
    int lines = 0;
    for (const auto& line : p.pageLines(0)) {
        // Looks for the item whose text is the whole description. Lines without it are passed
        // over, and the count after the loop makes sure that the comparison really took place on
        // both copies.
        const auto at =
            std::find_if(line.begin(), line.end(), [&](const report::TPageItem* it) { return it->text == opis; });
        if (at == line.end())
            continue;
        ++lines;
        ASSERT_NE(at + 1, line.end()) << "the amount beside it";
        const report::TPageItem& amount = **(at + 1);
        EXPECT_EQ(amount.text, QStringLiteral("11,01"));
        // Measured on the report's 96-dpi grid, as the engine lays text out.
        QImage grid(4, 4, QImage::Format_RGB32);
        // 96 dots per inch divided by 0.0254 metres per inch is about 3780 dots per metre. Without
        // this the widths would follow the resolution of the machine running the test.
        grid.setDotsPerMeterX(3780);
        grid.setDotsPerMeterY(3780);
        const QFontMetricsF fm(report::ToQFont(p.fonts[(*at)->font]), &grid);
        const QFontMetricsF fa(report::ToQFont(p.fonts[amount.font]), &grid);
        // Compares where the letters end and begin, not the items' rectangles: the description
        // runs from its left edge, and the amount ends at its right edge.
        EXPECT_LT((*at)->rect.left() + fm.horizontalAdvance(opis),
                  amount.rect.right() - fa.horizontalAdvance(amount.text));
    }
    EXPECT_EQ(lines, 2) << "both copies";
}

// A header printed before any document is paid on it still says what it is: its kind, number, date and report.
TEST_F(PaymentPrintTest, AHeaderWithNoPaidDocumentPrintsItsOwnData) {
    RegisterPaymentPrintouts();
    // The kind picks both the title and the number on TR_WycBankowy: W shows the document number
    // KP/5/2024, while D and C show the report number 17. An empty payment has a total of 0,00 and
    // not a blank.
    const struct {
        const char* form;
        const char* kind;
        std::initializer_list<const char*> shown;
    } cases[] = {
        {"TR_KP", "K", {"KP nr KP/5/2024 z dnia 20-03-2024", "Nr 17", "RAZEM 0,00"}},
        {"TR_WycBankowy", "W", {"Wyciąg bankowy nr KP/5/2024", "z dnia 20-03-2024", "Razem 0,00"}},
        {"TR_WycBankowy", "D", {"Zestawienie utargów nr 17", "z dnia 20-03-2024"}},
        {"TR_WycBankowy", "C", {"Zestawienie kompensat nr 17", "z dnia 20-03-2024"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.kind);
        // Written here and not through payment(), which would add the three paid invoices.
        const QString uid = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap, NR) VALUES "
                                                       "(?, 1, '2024-03-20', 17, 'KP/5/2024') RETURNING UID"),
                                        {QString::fromLatin1(c.kind)})
                                .toString();
        // Cleared for each case, so a message belongs to the form just printed.
        m_messages.clear();
        const QString t = Squeeze(print(QString::fromLatin1(c.form), {{QStringLiteral("Wplaty_UID"), uid}}));
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
        for (const char* shown : c.shown)
            EXPECT_TRUE(t.contains(QString::fromUtf8(shown))) << shown << "\n" << t.toStdString();
    }
}

TEST_F(PaymentPrintTest, AStatementListNamesItsKind) {
    RegisterPaymentPrintouts();
    const struct {
        const char* kind;
        const char* title;
    } cases[] = {
        {"W", "Wyciąg bankowy nr KP/5/2024"}, {"D", "Zestawienie utargów nr 17"}, {"C", "Zestawienie kompensat nr 17"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString t = Squeeze(print(QStringLiteral("TR_WycBankowy"),
                                        {{QStringLiteral("Wplaty_UID"), payment(QString::fromLatin1(c.kind))}}));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.title))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("z dnia 20-03-2024")));
        EXPECT_TRUE(t.contains(QStringLiteral("Lp Nr faktury Data Kwota wpłaty Kontrahent")));
        // The leading figure is the place in the list. FV/14 was inserted first but comes third,
        // so the list too follows the document numbers.
        EXPECT_TRUE(t.contains(QStringLiteral("1 FV/12/2024 05-03-2024 1 234,00 7-Sklep Pod Świerkiem")));
        EXPECT_TRUE(t.contains(QStringLiteral("3 FV/14/2024 05-03-2024 100,50")));
        EXPECT_TRUE(t.contains(QStringLiteral("Razem 1 335,49"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("drukowano dn:")) && t.contains(QStringLiteral("str. 1")));
    }
    // Without Wplaty_UID there is no payment to print, and the user is told so in a single
    // message.
    print(QStringLiteral("TR_KP"), {});
    EXPECT_EQ(m_messages.size(), 1);
}
