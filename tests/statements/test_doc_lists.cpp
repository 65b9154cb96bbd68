/*
 * Prints the document lists and related statements end to end against a PostgreSQL database and
 * checks the text of the result against figures that can be worked out by hand. The fixture writes
 * one receipt and one issue in March, march() supplies a complete set of parameters, and run()
 * prints a statement and returns its text. listed() skips printing and asks the SQL function
 * behind the lists directly, so a wrong total can be traced to the query or to the layout. A test
 * that needs more data changes the database before it calls run(), then reads the messages and
 * page count of that run from m_messages and m_pages.
 */
#include "../printing/DocPrintFixture.h"
#include "U_Globals.h"
#include "U_ListStatements.h"
#include "U_SalesStatements.h"
#include "U_SysExceptions.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// March in warehouse 1: a receipt (code 101) of two lines written by the test's own login, and an issue (code 201)
// of one line to client 7 on a vehicle, written by a second user; January's opening receipts stay out.
class DocListTest : public DocPrintTest {
protected:
    // The expected figures in the tests rest on these lines: the receipt is 10 x 2.50 + 3 x 1.10 =
    // 28.30 for 13 units, the issue 4 x 5 = 20.00 for 4 units. Changing a quantity or price here
    // changes the totals expected throughout the file.
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallListStatements();
        pz = doc(1, 101, QStringLiteral("2024-03-04"));
        line(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("2.50"));
        line(pz, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("1.10"));
        // The second login has to exist before the issue is made, because the document, its line
        // and the update below all go through that connection. This is what lets the tests tell
        // the two writers apart.
        other = login(&otherName);
        wz = doc(1, 201, QStringLiteral("2024-03-06"), other.get());
        line(wz, QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("5"), 1, {}, {}, other.get());
        other->exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7, Pojazd = 'EL 12345', Naczepa = 'EL 999', "
                                   "Zamowienie = 'K/7' WHERE UID = ?"),
                    {wz});
    }

    // The statement's text with blanks collapsed, so that a line's columns compare as words.
    QString run(const QString& caption, const QString& formClass, const QVariantMap& params) {
        return Squeeze(statement(caption, formClass, params));
    }

    // Filters are present but empty, which means no restriction; a key that is missing altogether
    // is another case, tried with DataOd further down.
    static QVariantMap march(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("SprzInd_WK"), QString()},
                      {QStringLiteral("SprzAsort_Odbiorcy"), QString()},
                      {QStringLiteral("KodyDok"), QString()},
                      {QStringLiteral("StanWart_Asort"), QString()},
                      {QStringLiteral("LoginUz"), QString()}};
        // insert() replaces a value already under the key, so the caller's entries win over the
        // defaults and new keys are simply added.
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        // For example, march({{"KodyDok", "150-"}}) keeps the March dates and warehouse 1 and
        // changes only the code filter.
        return m;
    }

    // rp_ZestDokum over March in warehouse 1, summed by kind as "quantity/realisation/stock".
    QMap<int, QString> listed(int jak, const QVariant& kodOd = QVariant(QMetaType(QMetaType::QString)),
                              const QVariant& kodDo = QVariant(QMetaType(QMetaType::QString)),
                              const QVariant& odb = QVariant(QMetaType(QMetaType::QString))) {
        // Keyed by kind, 1 for receipts and 2 for issues. A kind without rows gets no key at all,
        // so a filter can be checked by keys() alone.
        QMap<int, QString> out;
        // The client is bound twice, as both ends of a range, so one value selects one client. The
        // bound values must follow the order of the question marks: client, client, first code,
        // last code, then the layout. Null variants leave a filter off.
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT Rodzaj, sum(Ilosc)::text || '/' || sum(WartoscDok1)::text || '/' || "
                                "sum(WartoscZak)::text AS t FROM rp_ZestDokum('2024-03-01', '2024-03-31', 1, NULL, "
                                "?, ?, ?, ?, NULL, NULL, 0, ?, 0, 0, '') GROUP BY Rodzaj"),
                 {odb, odb, kodOd, kodDo, jak}))
            out.insert(int(r.integer(QStringLiteral("Rodzaj"))), r.str(QStringLiteral("t")));
        return out;
    }

    // UIDs of the receipt and the issue, used to add lines or read their numbers, and the name of
    // the second login as the statements print it.
    QString pz, wz, otherName;
    std::unique_ptr<DbConnection> other;
};

// Works out the same figures twice, from the tables and from rp_ZestDokum, and compares them as
// text, so that the number of decimals must agree as well as the value.
TEST_F(DocListTest, TheListTotalsAgreeWithTheDocuments) {
    // The documents' own lines and the stock engine's bookings, summed by kind.
    QMap<int, QString> docs;
    // Bookings are summed in a subquery of their own: joined to the outer rows, a line drawn from
    // two deliveries would count its quantity twice. abs() drops the sign of the booked sum, so
    // receipts and issues compare alike. The lower date bound keeps the January opening receipts
    // out.
    for (const DbRow& r : db().exec(QStringLiteral(
             "SELECT k.Rodzaj, sum(s.IloscBrutto)::text || '/' || sum(round(s.IloscBrutto * s.Cena, 2))::text || '/' "
             "|| (SELECT abs(sum(round(a.Ilosc * a.CenaZakupu, 2)))::text FROM tblDokTransSzczDostawy a "
             "JOIN tblDokTransSzcz x ON x.UID = a.UID_Linii JOIN tblDokTrans y ON y.UID = x.UID_MainTab "
             "JOIN tslKodyDok z ON z.Nr_Mag = y.Nr_Mag AND z.KodDok = y.KodDok WHERE z.Rodzaj = k.Rodzaj "
             "AND y.Data_wystawienia >= '2024-03-01') AS t "
             "FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok "
             "JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID WHERE h.Data_wystawienia >= '2024-03-01' "
             "GROUP BY k.Rodzaj")))
        docs.insert(int(r.integer(QStringLiteral("Rodzaj"))), r.str(QStringLiteral("t")));
    // Quantity 10 + 3, realisation 25.00 + 3.30, and the same 28.30 as stock value, since a
    // receipt enters stock at its own price.
    EXPECT_EQ(docs.value(1), QStringLiteral("13.000/28.30/28.30"));
    // The issue sells 4 at 5.00 but is booked at 4.00, that is 1.00 each: its cost comes from the
    // delivery it draws on, not from its own price nor from the 2.50 of the March receipt.
    EXPECT_EQ(docs.value(2), QStringLiteral("4.000/20.00/4.00"));
    // By line and by document alike.
    EXPECT_EQ(listed(0), docs);
    EXPECT_EQ(listed(1), docs);
    // Typed filters: the issue code alone, client 7 alone, a range open at the top.
    const QVariant none(QMetaType(QMetaType::QString));
    // Bounds travel as text in braces, and {NULL} marks an open end. From 150 upwards only code
    // 201 is left, up to 150 only 101, so each range must return a single kind.
    EXPECT_EQ(listed(0, QStringLiteral("{201}"), QStringLiteral("{201}")).keys(), QList<int>{2});
    EXPECT_EQ(listed(0, QStringLiteral("{150}"), QStringLiteral("{NULL}")).keys(), QList<int>{2});
    EXPECT_EQ(listed(0, QStringLiteral("{NULL}"), QStringLiteral("{150}")).keys(), QList<int>{1});
    EXPECT_EQ(listed(1, none, none, QStringLiteral("{7}")).keys(), QList<int>{2});
}

// Checks the printed layout from heading to balance, then the memo that names the filters. Printed
// numbers use a decimal comma, unlike the text that comes from SQL.
TEST_F(DocListTest, TheGeneralListPrintsDocumentsCodeTotalsAndTheBalance) {
    const QString t = run(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"), march());
    // An empty text means the statement was not printed. Stopping here with the messages in the
    // log gives the reason once instead of a failure for each check that follows.
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie dokumentów transakcyjnych")));
    EXPECT_TRUE(t.contains(QStringLiteral("wystawionych w okresie: 01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("101 - Zakup")));
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Sklep Pod Świerkiem")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem kod: 101 13,000 28,30 28,30"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem kod: 201 4,000 20,00 4,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Przychód 13,000 28,30 28,30")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rozchód 4,000 20,00 4,00")));
    // The balance is receipts less issues in each column: 13 - 4 = 9, 28.30 - 20.00 = 8.30 and
    // 28.30 - 4.00 = 24.30.
    EXPECT_TRUE(t.contains(QStringLiteral("Różnica 9,000 8,30 24,30")));
    // No filters, no memo.
    EXPECT_FALSE(t.contains(QStringLiteral("Wybrane opcje:")));

    // An open range of codes and an order number must each come back in the memo, the range as it
    // was typed.
    const QString f = run(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"),
                          march({{QStringLiteral("KodyDok"), QStringLiteral("150-")},
                                 {QStringLiteral("ProdMozl_NrZlecenia"), QStringLiteral("Z/1")}}));
    EXPECT_TRUE(f.contains(QStringLiteral("Wybrane opcje:")));
    EXPECT_TRUE(f.contains(QStringLiteral("- kody dokumentów: 150-")));
    EXPECT_TRUE(f.contains(QStringLiteral("- zlecenie: Z/1")));
}

// A document's footer is printed only when it has more than one line, as a single line would just
// be repeated. The receipt and the issue of the fixture cover both cases.
TEST_F(DocListTest, TheDetailedListsSumADocumentOfSeveralLines) {
    const QString t = run(QStringLiteral("Zestawienie dokumentów szczegółowe"), QStringLiteral("TR_ZestD_NS"),
                          march({{QStringLiteral("Dok_Ceny"), QStringLiteral("1")},
                                 {QStringLiteral("CenaRealBrutto"), QStringLiteral("1")}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // The numbers are read back from the database rather than written into the test, because they
    // are assigned when the documents are made.
    const QString nrPz =
        db().scalar(QStringLiteral("SELECT Nr_dokum::text FROM tblDokTrans WHERE UID = ?"), {pz}).toString();
    const QString nrWz =
        db().scalar(QStringLiteral("SELECT Nr_dokum::text FROM tblDokTrans WHERE UID = ?"), {wz}).toString();
    // The receipt of two lines gets its footer; the issue of one line none.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem dokument: ") + nrPz + QStringLiteral(" 13,000"))) << t.toStdString();
    // The blank after the number closes it, so that a number such as 1 is not found at the start
    // of 12.
    EXPECT_FALSE(t.contains(QStringLiteral("Razem dokument: ") + nrWz + QLatin1Char(' ')));
    EXPECT_TRUE(t.contains(QStringLiteral("ewidencyjna")));
    EXPECT_TRUE(t.contains(QStringLiteral("realiz.brutto")));
    EXPECT_TRUE(t.contains(QStringLiteral("Różnica 9,000")));
    // The number prints on the document's first line only.
    EXPECT_EQ(t.count(QStringLiteral("04-03-2024")), 1);

    // This variant prints the client's number and name without the dash that the general list puts
    // between them. The issue total must stay the same as in the other layouts.
    const QString k = run(QStringLiteral("Zestawienie dokumentów szczegółowe z nazwą klienta"),
                          QStringLiteral("TR_ZestD_NSK"), march());
    EXPECT_TRUE(k.contains(QStringLiteral("7 Sklep Pod Świerkiem")));
    EXPECT_TRUE(k.contains(QStringLiteral("Rozchód 4,000 20,00 4,00")));
}

// CenaIlosc chooses what stands between quantity and value: 0 gives the average price, 1 the
// number of deliveries. IndeksKWIU changes the heading of the item column.
TEST_F(DocListTest, TheListByItemsShowsTheChosenThirdFigure) {
    // A second line of A on the receipt: two deliveries of A, and an average price over both.
    line(pz, QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("4"));
    // The extra line is added after the issue was booked, so the issue keeps its cost of 4.00
    // while the receipts of A grow to 15 units worth 25.00 + 20.00 = 45.00, an average of 3.00.
    const QString avg = run(QStringLiteral("Zestawienie dokumentów indeksami"), QStringLiteral("TR_ZestD_I"),
                            march({{QStringLiteral("CenaIlosc"), QStringLiteral("0")},
                                   {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")}}));
    ASSERT_FALSE(avg.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(avg.contains(QStringLiteral("Zestawienie kodów dokumentów transakcyjnych indeksami")));
    // 10 at 2.50 and 5 at 4: 45.00 over 15.
    EXPECT_TRUE(avg.contains(QStringLiteral("1 A Towar A szt 15,000 3,00 45,00 45,00 +"))) << avg.toStdString();
    // The average is taken from the stock value, 4.00 / 4 = 1.00, not from the sales value of
    // 20.00, which would give 5.00.
    EXPECT_TRUE(avg.contains(QStringLiteral("1 A Towar A szt 4,000 1,00 20,00 4,00 -")));
    // The total's average is worked out anew from the sums, 48.30 / 18 = 2.68; it is not the mean
    // of the averages above it.
    EXPECT_TRUE(avg.contains(QStringLiteral("Razem 18,000 2,68 48,30 48,30")));
    EXPECT_TRUE(avg.contains(QStringLiteral("Różnica 14,000 28,30 44,30")));

    // The login filter leaves only the issue of the second user, so the code 101 must vanish. Its
    // 4 units came from one delivery, hence the 1 after the quantity.
    const QString poz = run(QStringLiteral("Zestawienie dokumentów indeksami"), QStringLiteral("TR_ZestD_I"),
                            march({{QStringLiteral("CenaIlosc"), QStringLiteral("1")},
                                   {QStringLiteral("IndeksKWIU"), QStringLiteral("0")},
                                   {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")},
                                   {QStringLiteral("LoginUz"), otherName}}));
    EXPECT_TRUE(poz.contains(QStringLiteral("dostaw")));
    EXPECT_TRUE(poz.contains(QStringLiteral("- wystawione przez: ") + otherName));
    EXPECT_TRUE(poz.contains(QStringLiteral("1 A Towar A szt 4,000 1 20,00 4,00 -"))) << poz.toStdString();
    EXPECT_TRUE(poz.contains(QStringLiteral("Razem kod: 201 4,000 1 20,00 4,00")));
    EXPECT_FALSE(poz.contains(QStringLiteral("101 - Zakup")));

    const QString kw = run(QStringLiteral("Zestawienie dokumentów indeksami"), QStringLiteral("TR_ZestD_I"),
                           march({{QStringLiteral("IndeksKWIU"), QStringLiteral("1")}}));
    EXPECT_TRUE(kw.contains(QStringLiteral("KWiU")));
}

TEST_F(DocListTest, TheDetailedListSubtotalsByAccountAndNamesItsFilters) {
    // Both items share one account, and only A gets a batch and a group. The weights are bits of a
    // mask: group 0 weighs 1 and group 1 weighs 2, so A with Grupy = 1 belongs to the first alone.
    db().execScript(QStringLiteral(R"(
        UPDATE tblDokTransSzcz SET Konto = '501-1', NrPartiiWpr = 'P-77' WHERE Indeks = 'A';
        UPDATE tblDokTransSzcz SET Konto = '501-1' WHERE Indeks = 'B';
        INSERT INTO tslGrupy (Tabela, NrBitu, Waga, Opis) VALUES ('tblKartOp', 0, 1, 'Krajowe'), ('tblKartOp', 1, 2, 'Importowane');
        UPDATE tblKartOp SET Grupy = 1 WHERE Indeks = 'A';
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary') ON CONFLICT DO NOTHING;
    )"));
    // The mask 3 is 1 + 2, both groups. A matches although it has only one of them, so belonging
    // to any chosen group is enough, and the heading names both. Code 101 removes the issue, which
    // leaves 10 x 2.50 = 25.00.
    const QString t = run(QStringLiteral("Zestawienie dokumentów szczegółowe"), QStringLiteral("TR_ZestD_NS"),
                          march({{QStringLiteral("ZestDok_Sum"), QStringLiteral("1")},
                                 {QStringLiteral("Grupy_tblKartOp"), QStringLiteral("3")},
                                 {QStringLiteral("StanWart_Asort"), QStringLiteral("1")},
                                 {QStringLiteral("KodyDok"), QStringLiteral("101")}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // Only A is in a chosen group; its receipt line stands alone under its account, with its batch.
    EXPECT_TRUE(t.contains(QStringLiteral("Grupy: Krajowe,Importowane")));
    EXPECT_TRUE(t.contains(QStringLiteral("Asortyment: (1)")));
    EXPECT_TRUE(t.contains(QStringLiteral("- kody dokumentów: 101")));
    EXPECT_TRUE(t.contains(QStringLiteral("P-77")));
    EXPECT_FALSE(t.contains(QStringLiteral("Towar B")));
    EXPECT_TRUE(t.contains(QStringLiteral("Przychód 10,000 25,00")));
    // The receipt's two lines under one account get the account's footer, and both print their number.
    const QString k = run(QStringLiteral("Zestawienie dokumentów szczegółowe"), QStringLiteral("TR_ZestD_NS"),
                          march({{QStringLiteral("ZestDok_Sum"), QStringLiteral("1")},
                                 {QStringLiteral("Grupy_tblKartOp"), QStringLiteral("0")}}));
    // The footer shows 13 units, not 17: the issue's line of A has the same account but belongs to
    // another document, so the subtotal runs within a document. A group mask of 0 filters nothing
    // and prints no heading.
    EXPECT_TRUE(k.contains(QStringLiteral("Razem Konto/Dział: 501-1 13,000 28,30 28,30"))) << k.toStdString();
    EXPECT_FALSE(k.contains(QStringLiteral("Grupy:")));
    // With subtotals by account each line repeats the date, while the same receipt without them
    // prints it once.
    EXPECT_EQ(k.count(QStringLiteral("04-03-2024")), 2);
}

// The first writer is the test's own connection, so its name is asked from the server with
// session_user and not assumed.
TEST_F(DocListTest, TheUserListNamesWhoWroteEachDocument) {
    const QString t =
        statement(QStringLiteral("Zestawienie dokumentów użytkownikami"), QStringLiteral("TR_ZestD_Uz"), march());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    const QString me = db().scalar(QStringLiteral("SELECT session_user::text")).toString();
    EXPECT_TRUE(t.contains(QStringLiteral("101 - Zakup")));
    EXPECT_TRUE(t.contains(me));
    EXPECT_TRUE(t.contains(otherName));
    // A login keeps that user's documents and adds no memo line.
    const QString one = run(QStringLiteral("Zestawienie dokumentów użytkownikami"), QStringLiteral("TR_ZestD_Uz"),
                            march({{QStringLiteral("LoginUz"), otherName}}));
    EXPECT_TRUE(one.contains(otherName));
    EXPECT_FALSE(one.contains(QStringLiteral("101 - Zakup")));
    EXPECT_FALSE(one.contains(QStringLiteral("Wybrane opcje:")));
}

TEST_F(DocListTest, TheVehicleListSumsTheGoodsCarried) {
    // Only the issue was given a vehicle and a trailer in SetUp, so B, which is on the receipt
    // alone, must not appear.
    const QString t = run(QStringLiteral("Zestawienie dokumentów wg pojazdów"), QStringLiteral("TR_ZestD_P"),
                          march({{QStringLiteral("KodDok"), QString()}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Wykaz dokumentów wg pojazdów")));
    EXPECT_TRUE(t.contains(QStringLiteral("EL 12345 EL 999 K/7 Sklep Pod Świerkiem Towar A 4,000"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Towar B")));
}

// A list filter takes numbers separated as the user types them, and an item that is no number
// stops the statement with a message before anything is printed.
TEST_F(DocListTest, AListItemThatIsNoNumberRefusesTheStatement) {
    const QString t = run(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"),
                          march({{QStringLiteral("SprzAsort_Odbiorcy"), QStringLiteral("7; DROP TABLE x")}}));
    EXPECT_TRUE(t.isEmpty());
    // The size is asserted first because first() needs a list that is not empty.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("nie jest liczbą")));
    // A missing date falls back to the frame's period after one message.
    QVariantMap p = march();
    // The key is taken out, not emptied, which is how the statement sees a date that was never
    // given.
    p.remove(QStringLiteral("DataOd"));
    const QString f = run(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"), p);
    EXPECT_EQ(m_messages.size(), 1);
}

// A statement the server stops at the program's time limit says so in the program's words, not the server's
// English. Another connection holds the documents locked, so the statement waits until the limit stops it.
TEST_F(DocListTest, AStatementStoppedAtTheTimeLimitSaysSoInPolish) {
    // The lock needs a connection of its own, since a session does not wait for locks it holds
    // itself.
    DbConnection holder;
    holder.open(params());
    // PostgreSQL keeps a table lock until its transaction ends, so tx has to stay open while the
    // statement runs. ACCESS EXCLUSIVE is the mode that blocks even a plain SELECT.
    DbTransaction tx(holder);
    holder.exec(QStringLiteral("LOCK TABLE tblDokTrans IN ACCESS EXCLUSIVE MODE"));
    // The limit is a global setting shared with the rest of the program, so it is put back
    // straight after the run, before the checks.
    const int saved = G().AdoTimeOut;
    G().AdoTimeOut = 1;
    const QString t = run(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"), march());
    G().AdoTimeOut = saved;
    EXPECT_TRUE(t.isEmpty());
    // Comparing the whole list also proves that this is the only message shown.
    EXPECT_EQ(m_messages, QStringList{DbErrorTable().at(5).text});
}

// Runs one analysis grouped by client and one by item. Unlike the balance of the lists, the grand
// quantity adds both directions: 13 received + 4 issued = 17.
TEST_F(DocListTest, TheTurnoverAnalysesSumClientsAndItems) {
    const QString t = run(QStringLiteral("Analiza obrotu indeksami"), QStringLiteral("TR_ZestAnObrInd"),
                          march({{QStringLiteral("SprzAsort_Uklad"), QStringLiteral("1")},
                                 {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")},
                                 {QStringLiteral("SprzInd_Indeks"), QString()},
                                 {QStringLiteral("PominKodyDok"), QString()}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("dokumenty wystawione w okresie: 01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Wybrane opcje:")));
    EXPECT_TRUE(t.contains(QStringLiteral("- grupowanie odbiorcami")));
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Sklep Pod Świerkiem")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt 4,000 5,00 20,00 201"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem odbiorca 7 ilość 4,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("wartość rozchodów (w cenie sprzedaży) 20,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("OGÓŁEM ilość 17,000")));
    // The receipts at their stock value, the issue at its booked cost.
    EXPECT_TRUE(t.contains(QStringLiteral("wartość przychodów (w cenie ewidencyjnej) 28,30")));
    EXPECT_TRUE(t.contains(QStringLiteral("wartość rozchodów (w cenie ewidencyjnej) 4,00")));

    // Leaving out code 201 removes the only document of client 7, so the client disappears, and
    // the filter on item A leaves 10 of the receipt's 13 units.
    const QString o = run(QStringLiteral("Analiza obrotu odbiorcami"), QStringLiteral("TR_zestAnObrOdb"),
                          march({{QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")},
                                 {QStringLiteral("SprzInd_Indeks"), QStringLiteral("A")},
                                 {QStringLiteral("PominKodyDok"), QStringLiteral("201")}}));
    ASSERT_FALSE(o.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("- wybrany indeks: A")));
    EXPECT_TRUE(o.contains(QStringLiteral("- pominięte kody dokumentów: 201")));
    EXPECT_TRUE(o.contains(QStringLiteral("Razem WK: 1, indeks: A ilość 10,000"))) << o.toStdString();
    EXPECT_FALSE(o.contains(QStringLiteral("Sklep Pod Świerkiem")));
    EXPECT_FALSE(o.contains(QStringLiteral("Towar B")));
}

// Skladowe_Co chooses the source: 0 reads the recipes, where K is a component of A and B, and 1
// reads the sales sets, where K itself is made of A and B.
TEST_F(DocListTest, TheItemStructureNumbersComponentsWithinEachItem) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslSkladoweIndeksu (ID, WK, Indeks, RodzajWydruku) VALUES (901, 1, 'K', 0);
        INSERT INTO tslSkladoweIndeksuSzcz (ID, WK, Indeks, Ilosc) VALUES (901, 1, 'A', 2), (901, 1, 'B', 1.5);
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa) VALUES ('{R1}', 1, 'A', 1, 'Receptura A'),
                                                                    ('{R2}', 1, 'B', 1, 'Receptura B');
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
            VALUES ('{R1}', 0, 1, 'K', 0.25), ('{R1}', 1, 2, 'USL', 1), ('{R2}', 0, 1, 'K', 4);
    )"));
    const QString p = run(QStringLiteral("Składowe indeksu"), QStringLiteral("TR_StrukturaIndeksu"),
                          {{QStringLiteral("Skladowe_Co"), QStringLiteral("0")},
                           {QStringLiteral("SprzInd_WK"), QString()},
                           {QStringLiteral("SprzInd_Indeks"), QString()}});
    ASSERT_FALSE(p.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Struktura indeksu - produkcja")));
    // Each item starts at 1; labour lines are no components.
    EXPECT_TRUE(p.contains(QStringLiteral("1 A Towar A szt")));
    // The first 1 is the component's number within its item, the second its WK. K is number 1
    // under both A and B, which shows that the count starts again. Quantities here print with a
    // point and without trailing zeros.
    EXPECT_TRUE(p.contains(QStringLiteral("1 1 K Kawa ziarnista palona kg 0.25"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("1 1 K Kawa ziarnista palona kg 4")));
    EXPECT_FALSE(p.contains(QStringLiteral("USL")));

    const QString s = run(QStringLiteral("Składowe indeksu"), QStringLiteral("TR_StrukturaIndeksu"),
                          {{QStringLiteral("Skladowe_Co"), QStringLiteral("1")},
                           {QStringLiteral("SprzInd_WK"), QStringLiteral("1")},
                           {QStringLiteral("SprzInd_Indeks"), QStringLiteral("K")}});
    EXPECT_TRUE(s.contains(QStringLiteral("Składowe indeksu - sprzedaż")));
    EXPECT_TRUE(s.contains(QStringLiteral("1 1 A Towar A szt 2")));
    // The second component of the same item goes on to number 2.
    EXPECT_TRUE(s.contains(QStringLiteral("2 1 B Towar B szt 1.5")));
}

// Needs two clients on different routes, so a second issue is made for client 8 on route 6 beside
// the fixture's issue for client 7 on route 5.
TEST_F(DocListTest, TheRouteListPutsEachRouteOnItsOwnPage) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslTrasy (Nr, Nazwa) VALUES (5, 'Północ'), (6, 'Południe');
        UPDATE tblKlienci SET Trasa = 5, NrNaTrasie = 3 WHERE IDOdbiorcy = 7;
        UPDATE tblKlienci SET Trasa = 6, NrNaTrasie = 1 WHERE IDOdbiorcy = 8;
    )"));
    const QString wz8 = doc(1, 201, QStringLiteral("2024-03-08"));
    line(wz8, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 8 WHERE UID = ?"), {wz8});
    const QString t = run(QStringLiteral("Wykaz dokumentów na trasie"), QStringLiteral("TR_TrasaDokumenty"),
                          {{QStringLiteral("Trasa"), QString()},
                           {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                           {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                           {QStringLiteral("NrMag"), QString()},
                           {QStringLiteral("KodyDok"), QStringLiteral("201")}});
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Trasa - wszystkie")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn - wszystkie")));
    EXPECT_TRUE(t.contains(QStringLiteral("WYbrane kody dokumentów: 201")));
    // Client 7 stands third on the route, which is the leading 3; the 1 and 201 are the warehouse
    // and code of its issue.
    EXPECT_TRUE(t.contains(QStringLiteral("3 Sklep Pod Świerkiem 1 201"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Leśna 3, Kraków")));
    // One page for each route with documents; choosing route 6 below leaves a single page.
    EXPECT_EQ(m_pages, 2);
    const QString one = run(QStringLiteral("Wykaz dokumentów na trasie"), QStringLiteral("TR_TrasaDokumenty"),
                            {{QStringLiteral("Trasa"), QStringLiteral("6")},
                             {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                             {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                             {QStringLiteral("NrMag"), QStringLiteral("1")},
                             {QStringLiteral("KodyDok"), QString()}});
    EXPECT_TRUE(one.contains(QStringLiteral("Trasa nr 6")));
    EXPECT_TRUE(one.contains(QStringLiteral("Magazyn nr 1")));
    EXPECT_FALSE(one.contains(QStringLiteral("Sklep Pod Świerkiem")));
    EXPECT_EQ(m_pages, 1);
}

// Sets what was ordered against what the linked documents received and issued, and totals it by
// order, by client and for the whole statement. With one order left in range the three totals are
// equal.
TEST_F(DocListTest, TheProductionOrdersShowWhatTheirDocumentsMoved) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, DataRealizacji, IDOdbiorcy, Waluta)
            VALUES ('{Z1}', 1, 'Z/1', 'Regały', '2024-03-01', '2024-06-30', 7, 'PLN'),
                   ('{Z2}', 1, 'Z/2', 'Półki', '2024-03-01', '2025-02-01', 7, 'PLN');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc)
            VALUES ('{Z1}', 1, 'A', 3, 10), ('{Z1}', 1, 'B', 1, 2), ('{Z2}', 1, 'A', 5, 1);
    )"));
    // Documents are tied to an order by its number, not by its UID, so the text must match
    // NrZlecenia exactly.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET NrZlecenia = 'Z/1' WHERE UID IN (?, ?)"), {pz, wz});
    QVariantMap p{{QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("7")},
                  {QStringLiteral("SprzInd_WK"), QString()},
                  {QStringLiteral("SprzInd_Indeks"), QString()}};
    // Empty bounds set no limit; only the upper realisation date is filled in, which keeps Z/1 of
    // June 2024 and drops Z/2 of February 2025.
    for (const char* n : {"SQL_DataPOd", "SQL_DataPDo", "SQL_DataKOd", "SQL_DataKDo", "SQL_DataROd"})
        p.insert(QString::fromLatin1(n), QString());
    p.insert(QStringLiteral("SQL_DataRDo"), QStringLiteral("31-12-2024"));
    const QString t = run(QStringLiteral("Zlecenia produkcyjne"), QStringLiteral("TR_Zlecenia"), p);
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("- tylko daty realizacji do: 31-12-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sklep Pod Świerkiem 30-002 Kraków, Leśna 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("Nr zlecenia: Z/1")));
    // The order realised after the range stays out.
    EXPECT_FALSE(t.contains(QStringLiteral("Z/2")));
    // Ordered 10 at 3.00 = 30.00, then 10 received and 4 issued. Adding B, 2 at 1.00, gives the
    // order's 12 and 32.00, with 10 + 3 = 13 received.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt 3,00 10,000 30,00 10,000 4,000 0,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 12,000 32,00 13,000 4,000 0,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem: 7 12,000 32,00 13,000 4,000 0,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 12,000 32,00 13,000 4,000 0,000")));
    // A date that is none refuses the statement.
    p.insert(QStringLiteral("SQL_DataRDo"), QStringLiteral("31.12.24'"));
    EXPECT_TRUE(run(QStringLiteral("Zlecenia produkcyjne"), QStringLiteral("TR_Zlecenia"), p).isEmpty());
    EXPECT_EQ(m_messages.size(), 1);
}

// Uses an invoice with a bound issue in place of the fixture's documents, and needs the sales
// statements installed besides the lists from SetUp.
TEST_F(DocListTest, TheSalesStatementSumsKilogramsAndStockUnits) {
    InstallSalesStatements();
    db().execScript(QStringLiteral(
        "INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary') ON CONFLICT DO NOTHING"));
    const QString fv = sale(QStringLiteral("FaVat"), 1, QStringLiteral("2024-03-05"));
    const QString wzs = boundIssue(fv);
    // Net is 2 x 100 = 200.00 and 1.255 x 40 = 50.20, together 250.20. Tax is 46.00 at 23% and
    // 4.02 at 8%, rounded from 4.016, so 50.02 in all and 300.22 gross.
    saleLine(wzs, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"));
    saleLine(wzs, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("40"), QStringLiteral("8"));
    QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                  {QStringLiteral("NrMag"), QStringLiteral("1")},
                  {QStringLiteral("SprzAsort_Uklad"), QStringLiteral("1")},
                  {QStringLiteral("SprzAsort_Typ"), QStringLiteral("0")}};
    // Each filter is passed empty rather than left out, and the check on m_messages below expects
    // the run to raise no message.
    for (const char* n : {"SprzAsort_Odbiorcy", "Platnicy", "SprzAsort_NIP", "SprzAsort_SymbolRynku",
                          "SprzAsort_StatusKlienta", "SprzAsort_IDDostawcy", "SprzAsort_Akwizytorzy", "Region",
                          "KodyDok", "SprzInd_WK", "Trasa", "Grupy_tblKartOp", "FiltrIndeksu"})
        p.insert(QString::fromLatin1(n), QString());
    const QString t = run(QStringLiteral("Zestawienie sprzedaży"), QStringLiteral("TR_SprzAsortI"), p);
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie sprzedaży")));
    EXPECT_TRUE(t.contains(QStringLiteral("ewidencyjna")));
    // The stock units add up the lines (2 + 1.255); only the coffee is sold by the kilogram.
    const QString units = db().scalar(QStringLiteral("SELECT sum(IloscBrutto)::text FROM tblDokTransSzcz "
                                                     "WHERE UID_MainTab = ?"),
                                      {wzs})
                              .toString();
    // Confirms the sum in the tables first, so that the 3,255 printed below is compared with the
    // data and not only with a constant.
    EXPECT_EQ(units, QStringLiteral("3.255"));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 300,22 250,20 50,02 1,255 3,255"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 300,22 250,20 50,02 1,255 3,255")));
    EXPECT_TRUE(t.contains(QStringLiteral("Informacja o sprzedaży asortymentowej")));
}

} // namespace
