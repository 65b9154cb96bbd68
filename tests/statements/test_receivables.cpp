/*
 * Checks receivables, payables, their ageing and the reminder letters against one fixed set of
 * invoices and payments, as they stood on 30-04-2024. SetUp writes the set through invoice() and
 * pay(); the first test then asks the database functions directly through money(), while the
 * others print whole statements through statement() and search the text. The parameters come from
 * params(), whose defaults a test overrides one by one. A run leaves its text as the result and
 * its messages and page count in m_messages and m_pages; an empty text means the statement was
 * refused. The same totals, such as 617.00, return in several tests, so a changed amount in SetUp
 * has to be followed through them.
 */
#include "../printing/DocPrintFixture.h"
#include "StatementRun.h"
#include "U_Common.h"
#include "U_Globals.h"
#include "U_SalesStatements.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// As of 30-04-2024, warehouse 1:
//  client 7: FV/1 of 05-03 due 19-03, 246.00 less 100.00 paid on 20-03 (a further 50.00 paid on 10-05 comes after
//            the day): 146.00 left, 42 days overdue; FV/2 of 20-04 due 04-05, 41.00, not yet due;
//  client 8: FV/3 of 01-02 due 15-02 in EUR at 4.3000, 123.00 EUR = 528.90 zł less 23.00 EUR = 98.90 zł paid on
//            01-03: 430.00 zł left, 75 days overdue; FV/4 paid in full, left out;
//  the accounting program's file: 55.55 owed by client 7 on FK/9, due 01-04, 5.55 of it paid.
class ReceivablesTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        G().CurrentMag = 1;
        InstallSalesStatements();
        // Prices are net and the tax is 23 %: 2 x 100 gives 246.00 gross, and 33.33 x 1.23 =
        // 40.9959 rounds to 41.00, so the second invoice also tries the rounding to the grosz.
        const QString fv1 = invoice(1, QStringLiteral("2024-03-05"), 7, QStringLiteral("2"), QStringLiteral("100"));
        invoice(2, QStringLiteral("2024-04-20"), 7, QStringLiteral("1"), QStringLiteral("33.33"));
        const QString fv3 = invoice(3, QStringLiteral("2024-02-01"), 8, QStringLiteral("10"), QStringLiteral("10"));
        // Currency and rate are kept on the stock document, not on the sale, so the row is found
        // by the sale it belongs to. It exists only after invoice() has made it. From here the
        // 123.00 of FV/3 are euro, worth 123 x 4.3 = 528.90 zł.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.3 WHERE UID_DokSprzedazy = ?"),
                  {fv3});
        const QString fv4 = invoice(4, QStringLiteral("2024-04-01"), 8, QStringLiteral("1"), QStringLiteral("100"));
        pay(fv1, QStringLiteral("2024-03-20"), QStringLiteral("100"), {});
        // Dated after the reporting day, this payment must not lower the 146.00 of FV/1 on 30-04,
        // but it does count on 31-05.
        pay(fv1, QStringLiteral("2024-05-10"), QStringLiteral("50"), {});
        // A payment in euro is given in both amounts, which have to agree with the rate of the
        // invoice: 23 x 4.3 = 98.90.
        pay(fv3, QStringLiteral("2024-03-01"), QStringLiteral("98.90"), QStringLiteral("23"));
        pay(fv4, QStringLiteral("2024-04-02"), QStringLiteral("123"), {});
        // Rows of this file know the client by tax number only, here that of client 7. They carry
        // no warehouse number either.
        db().exec(QStringLiteral("INSERT INTO tblNaleznosciFK (NIP, NrFaktury, DataFakt, DataZaplaty, Kwota) VALUES "
                                 "('677-00-11-222', 'FK/9', '2024-03-18', '2024-04-01', 55.55)"));
        // A payment of 5.55 against it in the same file (the credit side).
        db().exec(QStringLiteral("INSERT INTO tblNaleznosciFK (NIP, NrFaktury, Strona, DataFakt, Kwota) VALUES "
                                 "('677-00-11-222', 'FK/9', 'Ma', '2024-04-05', 5.55)"));
        // Purchase invoices: 160.00 owed to client 8 and 227.00 to client 7, overdue; 50.00 to client 7 not yet due.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, SposobZaplaty, Kwota,
                                      Zaplacono, IDOdbiorcy)
                VALUES (1, 'FaVat', 'Z/1', '2024-03-01', 14, 'przelew', 200, 40, 8),
                       (1, 'FaVat', 'Z/2', '2024-03-10', 14, 'przelew', 227, 0, 7),
                       (1, 'FaVat', 'Z/3', '2024-04-25', 14, 'przelew', 50, 0, 7),
                       (1, 'FaVat', 'Z/4', '2024-03-01', 14, 'przelew', 80, 80, 7);
        )"));
    }

    // Makes a sale, the stock issue bound to it and one line of item A, then moves the sale to the
    // wanted client. The key returned is that of the sale, which is what pay() and the currency
    // update need. The issue takes the date of the sale, and price is net.
    QString invoice(int nr, const QString& date, int client, const QString& qty, const QString& price) {
        const QString uid = sale(QStringLiteral("FaVat"), nr, date);
        saleLine(boundIssue(uid, date), QStringLiteral("A"), qty, price, QStringLiteral("23"));
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDOdbiorcy = ? WHERE UID = ?"), {client, uid});
        return uid;
    }

    // Writes one payment header and one row under it that settles the given sale. The date goes in
    // twice, once as the time of payment and once inside the number, so a payment of 2024-03-20
    // prints as KP/2024-03-20 and a test can look for it by its day.
    void pay(const QString& doc, const QString& date, const QString& zl, const QString& eur) {
        const QString head =
            db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NR) VALUES ('K', 1, ?::timestamp, "
                                       "'KP/' || ?) RETURNING UID"),
                        {date, date})
                .toString();
        // For a payment in złoty the currency amount must be a database null: an empty string
        // cannot be cast to numeric and the insert would fail. The null variant is given the
        // string type, like the value it stands in for.
        db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono, KwotaWaluty, "
                                 "SposobZaplaty) VALUES (?, ?, ?::numeric, ?::numeric, 'gotówka')"),
                  {head, doc, zl, eur.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(eur)});
    }

    QString statement(const QString& caption, const QString& formClass, const QVariantMap& params) {
        return RunStatement(db(), QDir(m_dir.path()), caption, formClass, params, m_messages, &m_pages);
    }

    // The defaults take warehouse 1 on 30-04-2024 with the filters empty. Nal is 1 for all
    // receivables and 0 for the overdue ones only. An entry of more replaces the default of that
    // name or, like NalWiekZakresy, is added when there is none.
    static QVariantMap params(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("StanWart_Data"), QStringLiteral("30-04-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("AnUpusty_Odbiorca"), QString()},
                      {QStringLiteral("ZestNal_PowDni"), QString()},
                      {QStringLiteral("SprzAsort_Akwizytorzy"), QString()},
                      {QStringLiteral("Trasa"), QString()},
                      {QStringLiteral("Nal"), QStringLiteral("1")},
                      {QStringLiteral("Co"), QStringLiteral("0")},
                      {QStringLiteral("ZrNal"), QStringLiteral("0")},
                      {QStringLiteral("Faktura1_TypDok"), QString()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // The queries turn their sums into text with two decimals before they get here, so amounts are
    // compared exactly, to the grosz, with no floating point between.
    QString money(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }
};

// Receivables equal the invoices less the payments dated by then, to the grosz, and the brackets add up to them.
TEST_F(ReceivablesTest, ReceivablesAreInvoicesLessPaymentsAtTheDay) {
    // The calls below vary a few positions of this list: the 1st is the warehouse, the 2nd the
    // day, the 4th the days overdue, the 7th is 1 to include what is not yet due, the 9th picks
    // the source (0 own invoices, 1 both, 2 the accounting file alone) and the 12th is the amount
    // to exceed.
    const QString byDoc = QStringLiteral(
        "SELECT string_agg(NrFaktury || '=' || PozDoZaplaty::numeric(19,2)::text, ' ' ORDER BY NrFaktury) "
        "FROM rp_ZestNalPrzetFK1(1, '2024-04-30', NULL, NULL, NULL, NULL, 1, 0, 0, 0, '', NULL, NULL)");
    // FV/4 is missing because it is fully paid, not shown with zero. The three amounts add up to
    // the 617.00 of the next check, which reaches it by another road, from the documents and
    // payments themselves.
    EXPECT_EQ(money(byDoc), QStringLiteral("FV/1/2024=146.00 FV/2/2024=41.00 FV/3/2024=430.00"));
    // The same at the documents' own reckoning: the amount due less every payment dated by the day.
    EXPECT_EQ(money(QStringLiteral(
                  "SELECT sum(CASE WHEN h.Waluta = 'EUR' THEN round(Fn_DoZaplatyDokSprz(d.UID) * h.Kurs, 2) "
                  "ELSE Fn_DoZaplatyDokSprz(d.UID) END - coalesce((SELECT sum(w.Zaplacono) FROM tblWplatySzcz w "
                  "JOIN tblWplaty m ON m.UID = w.UID_MainTab WHERE w.UID_DokSprzedazy = d.UID "
                  "AND m.Data <= '2024-04-30'), 0))::numeric(19,2)::text FROM tblDokSprzedazy d "
                  "JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID")),
              QStringLiteral("617.00"));
    // Later, the payment of 10-05 counts; earlier, documents not yet issued do not.
    EXPECT_EQ(money(QStringLiteral("SELECT sum(PozDoZaplaty)::numeric(19,2)::text FROM rp_ZestNalPrzetFK1(1, "
                                   "'2024-05-31', NULL, NULL, NULL, NULL, 1, 0, 0, 0, '', NULL, NULL)")),
              QStringLiteral("567.00"));
    // At the end of February only FV/3 had been issued, and its payment of 01-03 was still to
    // come, so it stands at its full 528.90.
    EXPECT_EQ(money(QStringLiteral("SELECT sum(PozDoZaplaty)::numeric(19,2)::text FROM rp_ZestNalPrzetFK1(1, "
                                   "'2024-02-29', NULL, NULL, NULL, NULL, 1, 0, 0, 0, '', NULL, NULL)")),
              QStringLiteral("528.90"));
    // Overdue only, above 50 days; above an amount; the accounting program's file with ours and alone.
    EXPECT_EQ(money(QStringLiteral("SELECT string_agg(NrFaktury, ' ' ORDER BY NrFaktury) FROM rp_ZestNalPrzetFK1(1, "
                                   "'2024-04-30', NULL, 50, NULL, NULL, 0, 0, 0, 0, '', NULL, NULL)")),
              QStringLiteral("FV/3/2024"));
    // The limit is exclusive: FV/1 with exactly 146.00 left is not above 146.00, so only FV/3 with
    // its 430.00 remains.
    EXPECT_EQ(money(QStringLiteral("SELECT string_agg(NrFaktury, ' ' ORDER BY NrFaktury) FROM rp_ZestNalPrzetFK1(1, "
                                   "'2024-04-30', NULL, NULL, NULL, NULL, 1, 0, 0, 0, '', 146.00, NULL)")),
              QStringLiteral("FV/3/2024"));
    // The own 617.00 plus what is left of FK/9, 55.55 - 5.55 = 50.00.
    EXPECT_EQ(money(QStringLiteral("SELECT sum(PozDoZaplaty)::numeric(19,2)::text FROM rp_ZestNalPrzetFK1(NULL, "
                                   "'2024-04-30', NULL, NULL, NULL, NULL, 1, 0, 1, 0, '', NULL, NULL)")),
              QStringLiteral("667.00"));
    // The number 7 is found through the tax number, since the imported row names no client by
    // number.
    EXPECT_EQ(money(QStringLiteral("SELECT string_agg(Odb || ':' || NrFaktury, ' ') FROM rp_ZestNalPrzetFK1(NULL, "
                                   "'2024-04-30', NULL, NULL, NULL, NULL, 1, 0, 2, 0, '', NULL, NULL)")),
              QStringLiteral("7:FK/9"));

    // Ageing: every document in one column, the columns adding up to the total.
    const DbRows age = db().exec(QStringLiteral(
        "SELECT NrFaktury, PoTerminie, PozDoZaplaty, Z0, Z1, Z2, Z3, Z4, Z5, Z0 + Z1 + Z2 + Z3 + Z4 + Z5 AS s "
        "FROM rp_ZestNalWiek(1, '2024-04-30', NULL, NULL, 15, 30, 45, 60, 0) ORDER BY NrFaktury"));
    // The limits 15, 30, 45 and 60 make the columns Z1 to Z4, with Z0 for what is not yet due and
    // Z5 for what is older. The names in column follow the order of the rows: FV/1 at 42 days
    // falls in 31 to 45, FV/2 is not due, FV/3 at 75 days is past 60.
    ASSERT_EQ(age.size(), 3);
    const char* column[] = {"Z3", "Z0", "Z5"};
    for (int i = 0; i < 3; ++i) {
        // Both checks are needed: the first finds an amount lost or counted twice across the
        // columns, the second finds one that is whole but in the wrong column.
        EXPECT_EQ(age[i].str(QStringLiteral("s")), age[i].str(QStringLiteral("PozDoZaplaty")));
        EXPECT_EQ(Currency::fromVariant(age[i].value(QLatin1String(column[i]))),
                  Currency::fromVariant(age[i].value(QStringLiteral("PozDoZaplaty"))))
            << age[i].str(QStringLiteral("NrFaktury")).toStdString();
    }
    // Payments: the document's rows add up to what is left of it, in its currency and in złoty.
    EXPECT_EQ(money(QStringLiteral("SELECT string_agg(NrFaktury || ':' || w || '/' || z, ' ' ORDER BY NrFaktury) "
                                   "FROM (SELECT NrFaktury, sum(BruttoW)::numeric(19,2)::text w, "
                                   "sum(BruttoZ)::numeric(19,2)::text z FROM rp_ZestNalPrzetW(1, '2024-04-30', NULL, "
                                   "NULL, NULL, NULL, NULL, 1, 0) GROUP BY NrFaktury) x")),
              QStringLiteral("FV/1/2024:146.00/146.00 FV/2/2024:41.00/41.00 FV/3/2024:100.00/430.00"));
}

TEST_F(ReceivablesTest, TheReceivablesStatementGroupsByClient) {
    const QString text = statement(QStringLiteral("Należności"), QStringLiteral("TR_ZestNal"), params());
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Należności na dzień: 30-04-2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("7 - Sklep Pod Świerkiem(NIP:677-00-11-222)")));
    EXPECT_TRUE(text.contains(QStringLiteral("146,00")));
    // Both invoices of client 7 count, 146.00 + 41.00, as Nal is 1 in the defaults and FV/2 need
    // not be overdue.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem odbiorca 187,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem 617,00")));
    // Client 8 has one document: no client total under it.
    EXPECT_EQ(text.count(QStringLiteral("Razem odbiorca")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("Wybrane opcje:")));

    const QString overdue = statement(QStringLiteral("Należności"), QStringLiteral("TR_ZestNal"),
                                      params({{QStringLiteral("Nal"), QStringLiteral("0")},
                                              {QStringLiteral("ZestNal_PowDni"), QStringLiteral("30")},
                                              {QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("8")}}));
    EXPECT_TRUE(overdue.contains(QStringLiteral("Należności przeterminowane na dzień: 30-04-2024 (powyżej dni:30)")));
    EXPECT_TRUE(overdue.contains(QStringLiteral(" - kontrahent: 8")));
    // The client filter is what brings this down to 430,00: FV/1 of client 7, at 42 days, is above
    // 30 days as well and would make it 576,00.
    EXPECT_TRUE(overdue.contains(QStringLiteral("Razem 430,00")));
}

TEST_F(ReceivablesTest, PayablesAndTheirBalanceAgainstReceivables) {
    const QString zob =
        statement(QStringLiteral("Zobowiązania przeterminowane"), QStringLiteral("TR_ZestZob"), params());
    ASSERT_FALSE(zob.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(zob.contains(QStringLiteral("Zobowiązania przeterminowane na dzień: 30-04-2024")));
    // The due date is the issue date plus the 14 days of the invoice: 10-03 gives 24-03, which is
    // 37 days before 30-04. Z/1 is 46 days late in the same way, with 200 - 40 = 160.00 still to
    // pay.
    EXPECT_TRUE(zob.contains(QStringLiteral("Z/2 10-03-2024 24-03-2024 37 227,00")));
    EXPECT_TRUE(zob.contains(QStringLiteral("Z/1 01-03-2024 15-03-2024 46 160,00")));
    // Due on 09-05, Z/3 is left out though Nal is 1 in the defaults: this statement takes overdue
    // invoices only.
    EXPECT_FALSE(zob.contains(QStringLiteral("Z/3")));
    EXPECT_FALSE(zob.contains(QStringLiteral("Z/4")));
    EXPECT_TRUE(zob.contains(QStringLiteral("Razem 387,00")));

    // Client 7 owes 146.00 overdue and is owed 227.00: its balance is 81.00 on the payables side, "_" on the other.
    const QString both = statement(QStringLiteral("Należności i zobowiązania przeterminowane"),
                                   QStringLiteral("TR_ZestNalZob"), params());
    ASSERT_FALSE(both.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("Razem kontrahent 146,00 227,00 Saldo _ 81,00")));
    EXPECT_TRUE(both.contains(QStringLiteral("Razem kontrahent 430,00 160,00 Saldo 270,00 _")));
    // The balance can be reached both ways: 576 - 387 across the totals, or 270 - 81 over the two
    // clients, whose balances lie on opposite sides.
    EXPECT_TRUE(both.contains(QStringLiteral("Razem 576,00 387,00 Saldo 189,00 _")));
}

TEST_F(ReceivablesTest, TheAccountingFilesReceivablesWithTheirPayments) {
    const QString text = statement(QStringLiteral("Należności z pliku FK"), QStringLiteral("TR_ZestNal1"), params());
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // The due date of 01-04 is 29 days back. The amount left comes first, 55.55 less the credit
    // row of 5.55, and the amount paid after it.
    EXPECT_TRUE(text.contains(QStringLiteral("FK/9 18-03-2024 01-04-2024 29 50,00 5,55")));
    EXPECT_FALSE(text.contains(QStringLiteral("FV/1/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem 50,00 5,55")));
}

// A client, warehouse or bracket list that cannot be what it says is refused: the statement is neither previewed nor
// printed, and never quietly runs for client 1.
TEST_F(ReceivablesTest, MalformedValuesAreRefused) {
    // Each case spoils one parameter and keeps the other defaults valid, so the message can only
    // be about that one. The values look nearly right: a list, a range or two numbers in place of
    // one client, an amount with a letter after it, a code with a quote in it, a bracket list with
    // one bad entry. The message is matched by a fragment.
    const struct {
        const char* caption;
        const char* formClass;
        const char* param;
        const char* value;
        const char* message;
    } cases[] = {
        {"Należności", "TR_ZestNal", "AnUpusty_Odbiorca", "7,8", "Numer kontrahenta nie jest jedną liczbą"},
        {"Należności", "TR_ZestNal", "AnUpusty_Odbiorca", "abc", "Numer kontrahenta"},
        {"Należności", "TR_ZestNal", "PowyzejKwoty", "12x", "Kwota nie jest kwotą"},
        {"Należności", "TR_ZestNal", "SprzAsort_Akwizytorzy", "A'B", "przedstawiciela"},
        {"Należności przeterminowane - listownik", "TR_ZestNalD", "AnUpusty_Odbiorca", "1-9", "Numer kontrahenta"},
        {"Struktura wiekowa należności", "TR_ZestNalWiek", "NalWiekZakresy", "15,x,45,60", "\"x\" nie jest liczbą"},
        {"Należności na dzień", "TR_ZestNalW", "AnUpusty_Odbiorca", "7 8", "Numer kontrahenta"},
    };
    for (const auto& c : cases) {
        // Captions hold Polish letters and are read as UTF-8; class and parameter names are plain
        // letters, for which Latin-1 is enough.
        const QString text = statement(QString::fromUtf8(c.caption), QString::fromLatin1(c.formClass),
                                       params({{QString::fromLatin1(c.param), QString::fromUtf8(c.value)}}));
        EXPECT_TRUE(text.isEmpty()) << c.formClass << " " << c.value;
        // Exactly one message in every round also shows that a run does not keep the messages of
        // the one before, as nothing here clears the list.
        ASSERT_EQ(m_messages.size(), 1) << c.formClass << " " << c.value;
        EXPECT_TRUE(m_messages.first().contains(QString::fromUtf8(c.message)))
            << c.formClass << " " << m_messages.first().toStdString();
    }
}

TEST_F(ReceivablesTest, TheAgeingSpreadsTheReceivablesOverBrackets) {
    const QString text = statement(QStringLiteral("Struktura wiekowa należności"), QStringLiteral("TR_ZestNalWiek"),
                                   params({{QStringLiteral("NalWiek"), QStringLiteral("0")},
                                           {QStringLiteral("NalWiekZakresy"), QStringLiteral("10,20")}}));
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Struktura wiekowa należności na dzień: 30-04-2024")));
    // Only two limits are given, so 10 and 20 replace the first two while 45 and 60 stay. Each
    // bracket begins one day after the limit of the one before, hence 11 - 20 and 21 - 45.
    for (const char* caption : {"1 - 10", "11 - 20", "21 - 45", "46 - 60", "powyżej 60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
    // The columns are the total, what is not yet due, then the five brackets, with an underscore
    // for an empty one. FV/1 at 42 days lands in 21 - 45, the third bracket.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem kontrahent 187,00 41,00 _ _ 146,00 _ _")));
    // The issue and due dates stand apart in their columns.
    EXPECT_TRUE(text.contains(QStringLiteral("FV/1/2024 05-03-2024 19-03-2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("OGÓŁEM 617,00 41,00 _ _ 146,00 _ 430,00")));

    // NalWiek sets the depth: 0 lists the documents, 1 stops at the clients, 2 prints the grand
    // total alone. No limits are passed here, and the total row still comes out the same.
    const QString totals = statement(QStringLiteral("Struktura wiekowa należności"), QStringLiteral("TR_ZestNalWiek"),
                                     params({{QStringLiteral("NalWiek"), QStringLiteral("2")}}));
    EXPECT_TRUE(totals.contains(QStringLiteral("OGÓŁEM 617,00 41,00 _ _ 146,00 _ 430,00")));
    EXPECT_FALSE(totals.contains(QStringLiteral("Sklep Pod Świerkiem")));
    EXPECT_FALSE(totals.contains(QStringLiteral("FV/1/2024")));

    const QString perClient = statement(QStringLiteral("Struktura wiekowa należności"),
                                        QStringLiteral("TR_ZestNalWiek"), params({{QStringLiteral("NalWiek"), "1"}}));
    EXPECT_FALSE(perClient.contains(QStringLiteral("FV/1/2024")));
    EXPECT_TRUE(perClient.contains(QStringLiteral("Sklep Pod Świerkiem")));
    EXPECT_TRUE(perClient.contains(QStringLiteral("430,00 _ _ _ _ _ 430,00")));
}

TEST_F(ReceivablesTest, ReceivablesAsOfADayListPayments) {
    // Unlike the grouped statement, this one prints an invoice at its full amount and its payments
    // under it as negative rows, in the currency and in złoty. For FV/3 that is 123.00 - 23.00 =
    // 100.00 EUR and 528.90 - 98.90 = 430.00 zł. The payment of 10-05 lies after the day and gets
    // no row.
    const QString text = statement(QStringLiteral("Należności na dzień"), QStringLiteral("TR_ZestNalW"), params());
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KP/2024-03-20")));
    EXPECT_FALSE(text.contains(QStringLiteral("KP/2024-05-10")));
    EXPECT_TRUE(text.contains(QStringLiteral("123,00 EUR 528,90")));
    EXPECT_TRUE(text.contains(QStringLiteral("-23,00 EUR -98,90")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem odbiorca 187,00")));
    // Złoty and euro have no common sum in a currency: the total sums the złoty column only.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem 617,00")));
    // An invoice in złoty has the same amount in the currency column and in the złoty column.
    EXPECT_TRUE(text.contains(QStringLiteral("146,00 146,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("100,00 430,00")));
}

TEST_F(ReceivablesTest, OneReminderLetterPerClient) {
    const QDir dir(GetTemplatesDir());
    // The file is closed when f goes out of scope, so its bytes are on disk before the statement
    // reads it. A failed ASSERT leaves only this lambda; the test itself goes on.
    auto write = [&](const char* name, const QByteArray& rtf) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    };
    // The head and the foot spell the client's name field differently, nazwaodb and NazwaOdb, and
    // both have to be filled, so upper and lower case must not matter. Letters outside ASCII are
    // written as code page 1250 escapes, which the expected text shows as ł and ń.
    write("NalPrzet_H.rtf", QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250 {\\b Wezwanie do zap\\'b3aty}\\par "
                                              "Szanowni Pa\\'f1stwo, <nazwaodb>, <Ulica>, <Miasto>\\par}"));
    write("NalPrzet_F.rtf", QByteArrayLiteral("{\\rtf1\\ansi Prosimy o wp\\'b3at\\'ea. Kontrahent <Odb> <NazwaOdb> "
                                              "<Brak>\\par}"));
    const QString text =
        statement(QStringLiteral("Należności przeterminowane - listownik"), QStringLiteral("TR_ZestNalD"), params());
    // The letters are already made, so the templates can go now, before the first ASSERT could
    // leave the test early and keep them in the folder.
    QFile::remove(dir.filePath(QStringLiteral("NalPrzet_H.rtf")));
    QFile::remove(dir.filePath(QStringLiteral("NalPrzet_F.rtf")));
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // One page for each of the two clients with something overdue, which are FV/1 for client 7 and
    // FV/3 for client 8.
    EXPECT_EQ(m_pages, 2);
    EXPECT_EQ(text.count(QStringLiteral("Wezwanie do zapłaty")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Szanowni Państwo, Sklep Pod Świerkiem, Leśna 3, Kraków")));
    EXPECT_TRUE(text.contains(QStringLiteral("Szanowni Państwo, Zakłady Żółć GmbH, Hauptstraße 1, Berlin")));
    // Each foot names the client whose letter it closes; an unknown placeholder disappears.
    EXPECT_TRUE(text.contains(QStringLiteral("Kontrahent 7 Sklep Pod Świerkiem")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kontrahent 8 Zakłady Żółć GmbH")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Brak>")));
    // Overdue only: FV/2 is not yet due; every letter has its total, one document or more.
    EXPECT_FALSE(text.contains(QStringLiteral("FV/2/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem odbiorca 146,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem odbiorca 430,00")));
    // The foot of the first letter must stand before the head of the second, not at the end of the
    // whole print. indexOf() gives -1 for a text that is absent, which would pass here, so the
    // contains checks above are needed too.
    EXPECT_LT(text.indexOf(QStringLiteral("Kontrahent 7")), text.indexOf(QStringLiteral("Zakłady Żółć GmbH, Haupt")));
}

TEST_F(ReceivablesTest, LettersWithoutTemplatesSayWhichFileIsMissing) {
    // Templates come from the folder of the warehouse the user works in, here one that has none.
    G().CurrentMag = 9;
    // Without this the test would prove nothing: a template found in the folder would simply be
    // used.
    ASSERT_FALSE(QFile::exists(GetTemplatesDir() + QStringLiteral("NalPrzet_H.rtf")));
    const QString text = statement(QStringLiteral("Należności przeterminowane - listownik"),
                                   QStringLiteral("TR_ZestNalD_bez_wzorcow"), params());
    ASSERT_FALSE(text.isEmpty());
    // Two letters with a head and a foot each make four notices. They are printed in place of the
    // templates, and the letters themselves still come out.
    EXPECT_EQ(text.count(QStringLiteral("nie istnieje")), 4);
    EXPECT_TRUE(text.contains(QStringLiteral("NalPrzet_H.rtf")));
    EXPECT_TRUE(text.contains(QStringLiteral("NalPrzet_F.rtf")));
}

} // namespace
