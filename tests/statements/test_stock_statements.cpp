// The stock statements over receipts, FIFO and LIFO issues, an issue's correction and a transfer between two
// warehouses: their stock and value at a date are the stock engine's own, and each one is laid out, written to PDF
// and read back.
#include "../printing/PdfText.h"
#include "StockFixture.h"
#include "U_MyReport.h"
#include "U_StockMechanisms.h"
#include "U_StockStatements.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The fixture builds one small stock history and gives the tests two views of it. engine() reads
// the reference stock at a date, and summed() folds a routine's rows into the same text shape, so
// the two lists compare directly. statement() takes a caption and typed parameters through the
// report to PDF text. The quantities and prices in SetUp() are the source of nearly all figures
// expected below, so changing one of them means working those figures out again.
class StockStatementTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        InstallStockStatements();
        // K and L bring in what the assertions need besides A and B: a second assortment (Kawy
        // beside Towary), a unit with precision 3 (kg) and one with precision 5 (m), which is
        // above the largest quantity mask. The script inserts neither A nor B, so both must
        // already exist when the base set-up returns.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Miasto) VALUES (1, 'Hurtownia Łąka', 'Łódź');
            UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Łąka';
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3), ('m', 'metr', 5);
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary'), (2, 'GŁÓWNY', 'Kawy');
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (1, 'K', 'Kawa ziarnista', 2, 'Kawy', 'kg', '23'),
                (1, 'L', 'Lina', 1, 'Towary', 'm', '23');
        )"));
        // Warehouse 1 issues FIFO, warehouse 2 LIFO.
        rA1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
        // A's two deliveries differ in price so that the order of issue shows in the value. Twelve
        // pieces taken FIFO cost 10 x 5 + 2 x 7.33 = 64.66; taken LIFO they would cost 10 x 7.33 +
        // 2 x 5 = 83.30.
        rA2 = receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7.33"));
        receipt(1, QStringLiteral("2026-01-15"), QStringLiteral("4"), QStringLiteral("2.5"), QStringLiteral("B"));
        // 2.125 x 31.99 = 67.97875 is the one receipt value here that does not end on a whole
        // grosz. It is expected as 67.98 throughout, so it is the item that tests rounding.
        receipt(1, QStringLiteral("2026-01-20"), QStringLiteral("2.125"), QStringLiteral("31.99"), QStringLiteral("K"));
        receipt(1, QStringLiteral("2026-01-20"), QStringLiteral("3.5"), QStringLiteral("1.1"), QStringLiteral("L"));
        // Only A's January delivery gets an expiry date and a batch number. The stock by
        // deliveries prints both, the expired-goods statement looks for the date and the batch
        // turnover for P-7. The FIFO issue below uses up all ten pieces of this delivery, so the
        // date and the batch belong to stock that is gone from March on.
        db().exec(QStringLiteral("UPDATE tblKartStanB SET DataWaznosci = '2026-02-01', NrPartii = 'P-7' "
                                 "WHERE UID_MainTab = ?"),
                  {rA1});
        // FIFO: 10 @ 5 and 2 @ 7.33.
        issue = line(doc(1, 201, QStringLiteral("2026-03-01")), QStringLiteral("A"), QStringLiteral("12"),
                     QStringLiteral("20"));
        // The issue corrected to 11 a day later.
        {
            // A correction is a document of the same code with two lines naming the corrected one:
            // the old quantity with sign -1, then the new one with sign 1. Its effect is -12 + 11
            // = -1 piece, so A goes from 8 to 9 and the cost of the issue from 64.66 to 57.33 (10
            // x 5 + 1 x 7.33). Both lines are committed together.
            DbTransaction tx(db());
            const QString kor = doc(1, 201, QStringLiteral("2026-03-02"));
            line(kor, QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("20"), -1, issue);
            line(kor, QStringLiteral("A"), QStringLiteral("11"), QStringLiteral("20"), 1, issue);
            tx.commit();
        }
        // A transfer of 3 A into warehouse 2, then a receipt there and a LIFO issue.
        db().exec(
            QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                           "IDOdbiorcy, Waluta, Nr_MagPMM) VALUES ('{MM}', 1, 213, 0, '2026-03-03', 1, 'ZŁ', 2)"));
        // January's delivery is used up by now, so the three pieces leave at February's 7.33 and
        // cost 21.99. The price 7 on the line is only the document's own: it gives the 21.00 that
        // the statement by internal recipient prints beside 21.99.
        line(QStringLiteral("{MM}"), QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("7"));
        // The receiving document points at the transfer through Z_UID_DokTrans and gets no line
        // here, yet the tests expect 3 pieces worth 21.99 in warehouse 2. It is dated a day after
        // the transfer, so on 3 March the pieces are in neither warehouse's stock.
        db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                 "IDOdbiorcy, Waluta, Z_UID_DokTrans) VALUES ('{PMM}', 2, 114, 0, '2026-03-04', 1, "
                                 "'ZŁ', '{MM}')"));
        // The price differs from the transferred 7.33 so that LIFO can be told from FIFO. The
        // issue of 4 takes this later receipt: 4 x 6.01 = 24.04, leaving 3 x 7.33 + 1 x 6.01 =
        // 28.00. FIFO would issue 28.00 and leave 24.04.
        receipt(2, QStringLiteral("2026-03-05"), QStringLiteral("5"), QStringLiteral("6.01"));
        line(doc(2, 201, QStringLiteral("2026-03-06")), QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("9"));
        // An opening balance of warehouse 3, and the accounting period from March.
        line(doc(3, 112, QStringLiteral("2026-01-02")), QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("3"));
        // The balance of the accounting year is printed without any date parameter, so its symbol
        // and its dates come from this default period. It starts on 1 March, which makes the stock
        // of 28 February the opening balance.
        db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) "
                                 "VALUES ('OS-2026', '2026-03-01', '2026-12-31', true)"));
    }

    // The engine's stock as "mag/WK/item:quantity@value" (value to the grosz), for one warehouse or all (-1).
    QStringList engine(int mag, const QString& date) {
        QStringList out;
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT Nr_Mag || '/' || WK || '/' || Indeks || ':' || trim_scale(Ilosc) || '@' || "
                                "round(Wartosc, 2) AS s FROM Fn_StanMagazynuNaDzien(?, ?) ORDER BY 1"),
                 {mag < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(mag), date}))
            out << r.str(QStringLiteral("s"));
        return out;
    }

    // A routine's rows summed per warehouse and item in the same shape.
    QStringList summed(const QString& select, const QVariantList& args) {
        // The select is pasted in as a subquery and must yield the columns Nr_Mag, WK, Indeks, q
        // and v; args fill its own placeholders. Values are summed first and rounded afterwards,
        // so a routine that returns one row per delivery still gives one figure per item. Items
        // whose quantity and value both sum to zero are dropped, since a routine may list an item
        // that has moved but is no longer in stock.
        QStringList out;
        for (const DbRow& r : db().exec(QStringLiteral("SELECT Nr_Mag || '/' || WK || '/' || Indeks || ':' || "
                                                       "trim_scale(sum(q)) || '@' || round(sum(v), 2) AS s FROM (") +
                                            select +
                                            QStringLiteral(") x GROUP BY Nr_Mag, WK, Indeks "
                                                           "HAVING sum(q) <> 0 OR sum(v) <> 0 ORDER BY 1"),
                                        args))
            out << r.str(QStringLiteral("s"));
        return out;
    }

    // Runs a statement as the menu does and returns its PDF's text (empty when it was not loaded).
    QString statement(const QString& caption, const QString& formClass, const QVariantMap& params) {
        // The caption is what goes to PrintReport(); formClass serves only to name the PDF. Two
        // runs with the same class therefore write to the same path, and the text must be taken
        // before the next run, as the return value does.
        TMyReport rep;
        rep.Conn = &db();
        // Messages are cleared at the start of each run, so a test that checks m_messages sees
        // those of its latest statement() call only. A check meant for an earlier run has to stand
        // before the next call.
        m_messages.clear();
        // The hook collects the message text in the fixture, where a test can count or read it;
        // the other two arguments are dropped.
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        for (auto it = params.begin(); it != params.end(); ++it)
            rep.Params.SetValue(it.key(), it.value());
        rep.PrintReport(caption, 1);
        // This is how a refused parameter reaches a test: no report is loaded, nothing is prepared
        // or written, and the text comes back empty. Tests of refusals check for the empty text
        // and usually for exactly one message as well.
        if (!rep.QR->IsLoaded())
            return {};
        const report::TPreparedReport p = rep.QR->Prepare();
        const QString file = m_dir.filePath(formClass + QStringLiteral(".pdf"));
        // This has to be an EXPECT: the ASSERT macros of GoogleTest return without a value and do
        // not compile in a function that returns a QString.
        EXPECT_TRUE(report::WritePdf(p, file));
        // The PDFs lie in a temporary directory that is deleted with the fixture. Setting
        // KALVERO_KEEP_PDF to an existing directory keeps a copy of each for looking at; unset or
        // empty, nothing is copied.
        const QString keep = qEnvironmentVariable("KALVERO_KEEP_PDF");
        if (!keep.isEmpty()) {
            // QFile::copy() does not overwrite, so the copy of an earlier run must go first or the
            // old PDF would stay. As the name comes from the class alone, what remains is the last
            // statement printed with that class.
            QFile::remove(keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf"));
            QFile::copy(file, keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf"));
        }
        rep.UnloadCurrent();
        // The expected strings below have single spaces between cells, so this squeezed text is
        // what they must be written against. Line ends and page breaks are still in it: one test
        // looks for "\n" after an amount and another splits the pages at "\f".
        return Squeeze(PdfText(file));
    }

    // These are the parameters that the statements at a date share, with the date typed as
    // dd-MM-yyyy, unlike the ISO dates given to engine(). Warehouse 1 is the default. An empty
    // NrMag means all warehouses, and an empty WK or assortment means no restriction.
    static QVariantMap on(const QString& date, const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("StanWart_Data"), date},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("SprzInd_WK"), QString()},
                      {QStringLiteral("StanWart_Asort"), QString()}};
        // Inserting under an existing key replaces its value, so whatever the caller passes wins
        // over the defaults, an empty NrMag included.
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // rA1 and rA2 are the receipts of A, used as UID_MainTab to find their cards in tblKartStanB.
    // issue is the UID of a document line, not of the document, so the document has to be looked
    // up through tblDokTransSzcz.
    QString rA1, rA2, issue;
    QStringList m_messages;
    QTemporaryDir m_dir;
};

// Money as the statements print it (decimal comma, two places).
QString MoneyTextForTest(const Currency& c) {
    // 125.81 becomes "125,81". No thousands separator is put in, so a sum of a thousand or more
    // would come out without one.
    return QString::number(c.toString().toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Each date stands for another state of A: one delivery in stock, both deliveries, the issue
// before its correction (8 left), the transfer out of warehouse 1, its arrival in warehouse 2 a
// day later, and the end of March with everything done.
const QStringList Dates{"2026-01-31", "2026-02-28", "2026-03-01", "2026-03-03", "2026-03-04", "2026-03-31"};

// Four routines are held against the engine for the same date and warehouse: two by quantity and
// value per item, one by quantity alone and one by the total value. For A in warehouse 1 the last
// date gives 20 - 11 - 3 = 6 pieces, all of February's delivery: 6 x 7.33 = 43.98.
TEST_F(StockStatementTest, StockAtADateIsTheEnginesInEveryStatement) {
    // The null must carry the int type so that it can be bound as the warehouse argument. It also
    // marks the pass over all warehouses, which becomes -1 for engine().
    const QVariant all(QMetaType(QMetaType::Int));
    for (const QString& d : Dates) {
        for (const QVariant& mag : {all, QVariant(1), QVariant(2)}) {
            SCOPED_TRACE((d + QStringLiteral(" mag ") + mag.toString()).toStdString());
            const QStringList expected = engine(mag.isNull() ? -1 : mag.toInt(), d);
            // Two empty lists would compare equal and prove nothing, so an empty expectation stops
            // the test. Warehouse 2 is the exception: it holds nothing until the transfer arrives
            // on 4 March.
            ASSERT_FALSE(expected.isEmpty() && mag != QVariant(2)) << "the fixture moved nothing";
            EXPECT_EQ(summed(QStringLiteral("SELECT Nr_Mag, WK, Indeks, IloscKoniec q, WartZakK v FROM "
                                            "rp_StanWartI(?::date, ?, NULL, NULL, 1, NULL, 1, '', '', NULL, '', '')"),
                             {d, mag}),
                      expected);
            EXPECT_EQ(summed(QStringLiteral("SELECT Nr_Mag, WK, Indeks, IKo q, WKo v FROM "
                                            "rp_ObrotyMag1(?::date, ?, NULL, NULL, 1, NULL, 0, '', '')"),
                             {d, mag}),
                      expected);
            // Quantities only in these two: the value is checked through the statements above.
            QStringList qty;
            for (const QString& e : expected)
                qty << e.section(QLatin1Char('@'), 0, 0);
            QStringList got;
            for (const DbRow& r : db().exec(QStringLiteral("SELECT Nr_Mag || '/' || WK || '/' || Indeks || ':' || "
                                                           "trim_scale(IloscKoniec) AS s FROM rp_ObrotyMag2(?::date, "
                                                           "?, NULL, NULL, 1, NULL, 1) ORDER BY 1"),
                                            {d, mag}))
                got << r.str(QStringLiteral("s"));
            EXPECT_EQ(got, qty);
            // The value statement sums the engine's values by assortment.
            const QString total = db().scalar(QStringLiteral("SELECT coalesce(round(sum(WartZakK), 2), 0)::text FROM "
                                                             "rp_StanWartA(?::date, ?, NULL, NULL)"),
                                              {d, mag})
                                      .toString();
            // The expected total adds values already rounded per item, while the routine's sum is
            // rounded once at the end. The two agree here because only the coffee has a fraction
            // of a grosz: 205.12875 on 28 February rounds to 205.13, and so does the sum with
            // 67.98 in it. More such items in the fixture could make the two ways differ by a
            // grosz.
            Currency sum;
            for (const QString& e : expected)
                sum += *Currency::fromVariant(e.section(QLatin1Char('@'), 1));
            EXPECT_EQ(*Currency::fromVariant(total), sum);
        }
    }
    // Stock on the day before the FIFO issue, the issue corrected to 11, the transfer and the LIFO issue.
    EXPECT_EQ(engine(-1, QStringLiteral("2026-03-31")),
              (QStringList{"1/1/A:6@43.98", "1/1/B:4@10.00", "1/1/K:2.125@67.98", "1/1/L:3.5@3.85", "2/1/A:4@28.00",
                           "3/1/B:7@21.00"}));
}

// The balance is checked row by row in SQL, for quantity and value: opening plus receipts less
// issues must give the closing figure. It catches a movement that is counted on one side and not
// in the closing stock, whichever date cuts the history.
TEST_F(StockStatementTest, TurnoverOpeningPlusReceiptsLessIssuesIsClosing) {
    for (const QString& d : Dates) {
        SCOPED_TRACE(d.toStdString());
        // Nothing is in stock when 2025 ends, so the fixture's whole turnover lies inside 2026.
        // Were a receipt added before that date, this check would fail first and point to the
        // cause.
        const QStringList open = engine(-1, QStringLiteral("2025-12-31"));
        EXPECT_TRUE(open.isEmpty());
        for (const DbRow& r : db().exec(QStringLiteral("SELECT *, IBO + IP - IR = IKo AND WBO + WP - WR = WKo AS ok "
                                                       "FROM rp_ObrotyMag1(?::date, NULL, NULL, NULL, 1, NULL, 0, '', "
                                                       "'')"),
                                        {d})) {
            EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool()) << r.str(QStringLiteral("Indeks")).toStdString();
        }
        // Month opening of version 3 is the engine's stock at the end of the month before.
        const QString prevMonth = QDate::fromString(d, Qt::ISODate)
                                      .addDays(1 - QDate::fromString(d, Qt::ISODate).day())
                                      .addDays(-1)
                                      .toString(Qt::ISODate);
        // For 2026-03-04 the date above goes back three days to 1 March and one more to 28
        // February; for 2026-01-31 it gives 2025-12-31, where both lists are empty. The query
        // leaves out openings of zero, because an item first received during the month has a row
        // here but no entry in the engine's list.
        QStringList pocz;
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT Nr_Mag || '/' || WK || '/' || Indeks || ':' || trim_scale(IloscPocz) AS s "
                                "FROM rp_ObrotyMag2(?::date, NULL, NULL, NULL, 1, NULL, 0) WHERE IloscPocz <> 0 "
                                "ORDER BY 1"),
                 {d}))
            pocz << r.str(QStringLiteral("s"));
        QStringList expected;
        for (const QString& e : engine(-1, prevMonth))
            expected << e.section(QLatin1Char('@'), 0, 0);
        EXPECT_EQ(pocz, expected);
    }
    // Warehouse 2 in March: 3 transferred in and 5 received, 4 issued by LIFO from the later receipt.
    const DbRows m2 =
        db().exec(QStringLiteral("SELECT trim_scale(IP) || '/' || trim_scale(WP) || ' ' || trim_scale(IR) "
                                 "|| '/' || trim_scale(WR) AS s FROM rp_ObrotyMag1('2026-03-31', 2, NULL, "
                                 "NULL, 1, NULL, 0, '', '')"));
    // A is the only item that ever enters warehouse 2, so there is one row, and first() below
    // needs it to exist.
    ASSERT_EQ(m2.size(), 1);
    // Received: 3 x 7.33 + 5 x 6.01 = 52.04. Issued: 4 x 6.01 = 24.04. The difference, 28.00 for 4
    // pieces, is the closing stock that the engine gives for this warehouse.
    EXPECT_EQ(m2.first().str(QStringLiteral("s")), QStringLiteral("8/52.04 4/24.04"));
}

// These are plain functions, checked without a report. For a first argument of 0 or 1 the layout
// code equals that argument, plus 2 when the second one is 0: (1, 0) gives 3 and (0, 1) gives 0. A
// 4 comes back as 4.
TEST_F(StockStatementTest, LayoutCodeAndQuantityMasks) {
    EXPECT_EQ(statements::StockLayoutCode(1, 0), 3);
    EXPECT_EQ(statements::StockLayoutCode(1, 1), 1);
    EXPECT_EQ(statements::StockLayoutCode(0, 0), 2);
    EXPECT_EQ(statements::StockLayoutCode(0, 1), 0);
    EXPECT_EQ(statements::StockLayoutCode(4, 1), 4);
    // Outside 0-3 the nearest mask.
    EXPECT_EQ(statements::QuantityMask(-2), statements::QuantityMask(0));
    // The unit "m" with its precision of 5 relies on this clamp: its quantities print with three
    // decimals, as "3,500 m" in the printing test.
    EXPECT_EQ(statements::QuantityMask(5), statements::QuantityMask(3));
    // The quantity is rounded to the mask's precision, not cut: 3.5 without decimals is 4.
    EXPECT_EQ(statements::QuantityText(QStringLiteral("3.500"), 0), QStringLiteral("4"));
    // A typed * and ? become the % and _ of SQL LIKE, so the "A*" typed as an item filter below
    // means any code that begins with A.
    EXPECT_EQ(statements::WildcardsToPattern(QStringLiteral("AB*1?")), QStringLiteral("AB%1_"));
}

// One statement after another is printed from the same history, and t is reused, so the assertions
// after a call belong to that call alone. The flags are not uniform: StanWartIGrupownie groups at
// "0" and does not at "1". The expected strings are runs of neighbouring cells, which ties down
// the order of the columns as well as the figures.
TEST_F(StockStatementTest, TheStockStatementsPrint) {
    // Deliveries by item, grouped by assortment: A's two deliveries in stock on 28 February are numbered once and
    // subtotalled; the totals take the largest precision (3 of kg) and the grand value is the engine's.
    QString t = statement(QStringLiteral("Stany magazynowe"), QStringLiteral("TR_StanWartI"),
                          on(QStringLiteral("28-02-2026"), {{QStringLiteral("StanWartIGrupownie"), QStringLiteral("0")},
                                                            {QStringLiteral("Inw_Uklad"), QStringLiteral("1")}}));
    // An empty message list shows that the parameters were accepted and the data was read without
    // complaint. The messages are joined into the failure text because the missing cells alone
    // would not tell why a statement did not load.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Stany magazynowe"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("na dzień: 28-02-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem: Kawy"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem: Towary")));
    // The January delivery as one line: unit price 5,00, batch P-7, 10 pieces worth 50,00, then
    // the date of receipt and the expiry date set in SetUp().
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 A Towar A 5,00 P-7 10 szt 0,0 50,00 10-01-2026 01-02-2026")))
        << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Towar A")), 1) << "the second delivery prints without the item's cells";
    EXPECT_TRUE(t.contains(QStringLiteral("123,30"))) << "A's subtotal: 50 + 73.30";
    // The total is A's 123,30 with 10,00 for B, 67,98 for the coffee and 3,85 for the rope.
    EXPECT_TRUE(t.contains(QStringLiteral("205,13"))) << "the total value";

    // Without grouping no assortment lines; precision 5 of metres takes the three-decimal mask.
    t = statement(QStringLiteral("Stany magazynowe"), QStringLiteral("TR_StanWartI"),
                  on(QStringLiteral("28-02-2026"), {{QStringLiteral("StanWartIGrupownie"), QStringLiteral("1")},
                                                    {QStringLiteral("StanyMagJakDrukowac"), QStringLiteral("0")}}));
    EXPECT_FALSE(t.contains(QStringLiteral("Razem: ")));
    EXPECT_FALSE(t.contains(QStringLiteral("Termin")));
    EXPECT_TRUE(t.contains(QStringLiteral("3,500 m"))) << t.toStdString();

    // With an empty NrMag the heading names all warehouses. This statement goes down to the
    // assortment only, each printed as a name with its number in brackets, so item names must not
    // appear.
    t = statement(QStringLiteral("Stan wartościowy magazynu"), QStringLiteral("TR_StanWart"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("NrMag"), QString()}}));
    EXPECT_TRUE(t.contains(QStringLiteral("Wszystkie magazyny"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Kawy (2)")));
    EXPECT_TRUE(t.contains(QStringLiteral("174,81")))
        << "all warehouses on the day: 43.98 + 28 + 10 + 67.98 + 3.85 + 21";
    EXPECT_FALSE(t.contains(QStringLiteral("Towar A"))) << "no detail lines";

    t = statement(QStringLiteral("Stany magazynowe ilościowo"), QStringLiteral("TR_StanWartI_Szt"),
                  on(QStringLiteral("28-02-2026")));
    // The two deliveries of A stand in one line here, 10 + 10 = 20, where the statement by
    // deliveries gave them a line each.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt 20,000 2,00"))) << t.toStdString();

    // The January delivery is the only one with an expiry date, and the issue of 1 March and its
    // correction used up all of it. The title must still print although no goods qualify.
    t = statement(QStringLiteral("Towary przeterminowane"), QStringLiteral("TR_StanPrzetI"), on(QString()));
    EXPECT_TRUE(t.contains(QStringLiteral("Towary przeterminowane")));
    EXPECT_FALSE(t.contains(QStringLiteral("P-7"))) << "the expired delivery was issued in March" << t.toStdString();

    t = statement(QStringLiteral("Stany i obroty magazynu (wersja 2)"), QStringLiteral("TR_StanyObroty1"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("NrMag"), QStringLiteral("2")},
                                                    {QStringLiteral("Cennik_Pokaz"), QStringLiteral("0")},
                                                    {QStringLiteral("TylkoIndeksy"), QStringLiteral("A*")}}));
    EXPECT_TRUE(t.contains(QStringLiteral("Tylko indeksy: A*"))) << t.toStdString();
    // Warehouse 2 opened the year empty, hence the dashes. Then come 8 received for 52,04 and 4
    // issued for 24,04, and the closing 4 worth 28,00 with their average price in front: 28 / 4 =
    // 7,00.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt - - 8,00 52,04 4,00 24,04 7,00 4,00 28,00")))
        << t.toStdString();

    // By warehouse: every warehouse under its heading with its totals; "ogólnie" leaves the warehouses out.
    t = statement(QStringLiteral("Stany i obroty magazynu (wersja 2)"), QStringLiteral("TR_StanyObroty1"),
                  on(QStringLiteral("31-03-2026"),
                     {{QStringLiteral("NrMag"), QString()}, {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")}}));
    // ProdMozl_Uklad chooses the layout: "1" gives each warehouse its heading and total line, "0"
    // prints without them. The second run checks that the totals are really gone.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem magazyn: 1 - Magazyn 1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem magazyn: 2 - Magazyn 2")));
    EXPECT_TRUE(t.contains(QStringLiteral("2 Magazyn 2")));
    t = statement(QStringLiteral("Stany i obroty magazynu (wersja 2)"), QStringLiteral("TR_StanyObroty1"),
                  on(QStringLiteral("31-03-2026"),
                     {{QStringLiteral("NrMag"), QString()}, {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")}}));
    EXPECT_FALSE(t.contains(QStringLiteral("Razem magazyn")));
    EXPECT_TRUE(t.contains(QStringLiteral("Mag Nazwa"))) << t.toStdString();

    // Version 3 counts quantities only. The row ends at 6 because the 20 pieces at the start of
    // March lose 14: the issue and its correction make 11, the transfer 3.
    t = statement(QStringLiteral("Stany i obroty magazynu (wersja 3)"), QStringLiteral("TR_StanyObroty2"),
                  on(QStringLiteral("31-03-2026")));
    // A in warehouse 1: 20 at the start of March, 0 received and 14 issued (12 + 3 - 1) in March.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 A Towar A szt 20,000 0,000 20,000 14,000 14,000 6,000")))
        << t.toStdString();
}

// Two different balances are tested. The one of the accounting year is the stock on the day before
// the default period, however it came in; the one of the system holds only what opening-balance
// documents (code 112) brought in, so the same warehouse can have the first and lack the second.
TEST_F(StockStatementTest, OpeningBalancesAreTheStockWhenThePeriodBegins) {
    // The year's balance is every delivery in stock at the end of the day before the period.
    QStringList expected = engine(-1, QStringLiteral("2026-02-28"));
    EXPECT_EQ(summed(QStringLiteral("SELECT d.Nr_Mag, b.WK, b.Indeks, b.BO q, b.Wartosc v FROM rp_StanBO_OkrSpr("
                                    "'2026-03-01', NULL, NULL) b JOIN tblKartStanB d ON true WHERE false UNION ALL "
                                    "SELECT Nr_Mag, WK, Indeks, Ilosc, Wartosc FROM Fn_Zest_StanDostaw('2026-02-28', "
                                    "NULL, NULL, NULL, NULL)"),
                     {}),
              expected);
    QString t = statement(QStringLiteral("Bilans otwarcia roku obrotowego"), QStringLiteral("TR_StanBO_OkrSpr"),
                          {{QStringLiteral("NrMag"), QStringLiteral("1")}, {QStringLiteral("SprzInd_WK"), QString()}});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // No date was passed, so this symbol and the dates in the next line can only come from the
    // default row of tblOkresySpraw.
    EXPECT_TRUE(t.contains(QStringLiteral("Bilans otwarcia OS-2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("(rok obrotowy od 01-03-2026 do 31-12-2026)")));
    // The balance lists deliveries at their own price, 10 x 5,00 = 50,00, with the date of
    // receipt. This delivery still counts as whole, because its issue falls on the first day of
    // the period and not before it.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 A Towar A szt 10,000 5,00 50,00 10-01-2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("20,000 123,30")));
    // The quantity adds up items of different units: 20 + 4 + 2.125 + 3.5 = 29,625. The value is
    // the same 205,13 that the stock statement prints for 28 February.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 29,625 205,13")));
    EXPECT_FALSE(t.contains(QStringLiteral("przeniesienia"))) << "one page carries nothing";

    // The system's balance: what the opening-balance documents brought in.
    t = statement(QStringLiteral("Bilans otwarcia systemu"), QStringLiteral("TR_StanBO"),
                  {{QStringLiteral("NrMag"), QStringLiteral("3")}, {QStringLiteral("SprzInd_WK"), QString()}});
    EXPECT_TRUE(t.contains(QStringLiteral("Bilans otwarcia systemu"))) << t.toStdString();
    // Warehouse 3 was opened by the fixture's document 112: 7 x 3,00 = 21,00.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 B Towar B szt 7,000 3,00 21,00 02-01-2026"))) << t.toStdString();
    t = statement(QStringLiteral("Bilans otwarcia systemu"), QStringLiteral("TR_StanBO"),
                  {{QStringLiteral("NrMag"), QStringLiteral("1")}, {QStringLiteral("SprzInd_WK"), QString()}});
    EXPECT_FALSE(t.contains(QStringLiteral("Towar"))) << "warehouse 1 was opened by receipts";
}

// 150 items in a warehouse of their own are enough to push the balance over a page. The page texts
// and the round totals can then be checked without the other goods mixing in.
TEST_F(StockStatementTest, ALongBalanceCarriesItsSumsFromPageToPage) {
    for (int i = 0; i < 150; ++i) {
        // The item must exist before the receipt that names it. Codes are padded to three digits,
        // P000 to P149, so they are unique and their text order is also their numeric order.
        db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                                 "VALUES (1, ?, 'Pozycja', 1, 'Towary', 'szt', '23')"),
                  {QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))});
        receipt(4, QStringLiteral("2026-01-05"), QStringLiteral("1"), QStringLiteral("2"),
                QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    const QString t =
        statement(QStringLiteral("Bilans otwarcia roku obrotowego"), QStringLiteral("TR_StanBO_OkrSpr"),
                  {{QStringLiteral("NrMag"), QStringLiteral("4")}, {QStringLiteral("SprzInd_WK"), QString()}});
    // PdfText marks page breaks with a form feed. Empty parts are skipped so that a break after
    // the last page does not count as one more page, which would make pages.last() an empty text
    // and the last check pass for nothing.
    const QStringList pages = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // At least two pages are needed before pages[1] may be read, so this one stops the test
    // instead of going on.
    ASSERT_GE(pages.size(), 2) << t.toStdString();
    // A page that is followed by another ends with the sum carried forward ("do przeniesienia"),
    // and the next one begins with it ("z przeniesienia"). So the first page must not open with a
    // carried sum and the last must not hand one on.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("do przeniesienia")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("z przeniesienia")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("z przeniesienia")));
    EXPECT_FALSE(pages.last().contains(QStringLiteral("do przeniesienia")));
    // 150 deliveries of 1 piece at 2: 150 pieces, 300,00. A carried sum counted again on the next
    // page would make this total too large.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 150,000 300,00"))) << t.toStdString();
}

// The check is run on the untouched fixture first, which includes a FIFO and a LIFO issue, a
// correction and a transfer. Only then is a card altered, so what the second run reports comes
// from that one change.
TEST_F(StockStatementTest, TheCheckFindsABrokenCardAndNoneOnASoundDatabase) {
    for (int mag : {1, 2, 3})
        EXPECT_TRUE(db().exec(QStringLiteral("SELECT * FROM sp_StanyNiezgodne(?)"), {mag}).isEmpty());
    QString t = statement(QStringLiteral("Kontrola stanu magazynowego"), QStringLiteral("TR_NiezgStany"),
                          {{QStringLiteral("NrMag"), QStringLiteral("1")}});
    EXPECT_TRUE(t.contains(QStringLiteral("Stany magazynowe zgodne z dokumentami"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Towar")));

    // A delivery card changed behind the engine's back.
    db().execScript(QStringLiteral("ALTER TABLE tblKartStanB DISABLE TRIGGER USER"));
    // Two pieces are added to February's card with no document behind them. The user triggers are
    // off for this one statement, so none of them can react to the change, and they are switched
    // on again before the check runs.
    db().exec(QStringLiteral("UPDATE tblKartStanB SET PR = PR + 2 WHERE UID_MainTab = ?"), {rA2});
    db().execScript(QStringLiteral("ALTER TABLE tblKartStanB ENABLE TRIGGER USER"));
    t = statement(QStringLiteral("Kontrola stanu magazynowego"), QStringLiteral("TR_NiezgStany"),
                  {{QStringLiteral("NrMag"), QStringLiteral("1")}});
    EXPECT_TRUE(t.contains(QStringLiteral("Niezgodne stany magazynowe"))) << t.toStdString();
    // The altered card now makes A 8 pieces, while the documents still give 6. B is untouched and
    // must not be listed.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt 8,000 6,000"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Towar B")));
}

TEST_F(StockStatementTest, TheItemJournalRunsFromTheOpeningToTheClosingStock) {
    // The period ends on 31 March in each call; the start, the warehouse and the document code
    // vary. The item is typed as "a" although its code is "A", so every journal here also tests
    // that case does not matter. The default code "0" restricts nothing: issues, receipts and
    // transfers all appear.
    auto journal = [&](const QString& od, const QString& mag, const QString& kod = QStringLiteral("0")) {
        return statement(QStringLiteral("Dziennik obrotów"), QStringLiteral("TR_ZestOI"),
                         {{QStringLiteral("DataOd"), od},
                          {QStringLiteral("DataDo"), QStringLiteral("31-03-2026")},
                          {QStringLiteral("NrMag"), mag},
                          {QStringLiteral("SprzInd_WK"), QStringLiteral("1")},
                          {QStringLiteral("SprzInd_Indeks"), QStringLiteral("a")},
                          {QStringLiteral("KodDok"), kod}});
    };
    // March in warehouse 1: 20 at the start, the FIFO issue of 12, its correction (back 12, out 11), the transfer.
    QString t = journal(QStringLiteral("01-03-2026"), QStringLiteral("1"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // The heading repeats the code as it was typed, while the name beside it is the one stored for
    // the item.
    EXPECT_TRUE(t.contains(QStringLiteral("Dziennik obrotów indeksu: a - Towar A"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("stan początkowy 20,000"))) << t.toStdString();
    // Each line ends with the running stock: 20 - 12 = 8 after the issue and 8 + 12 = 20 when the
    // correction gives it back. The new 11 leaves 9, and the transfer takes that to 6. A returned
    // issue stands as a negative issue, not as a receipt.
    EXPECT_TRUE(t.contains(QStringLiteral("szt 12,000 8,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("szt -12,000 20,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("szt 3,000 6,000"))) << t.toStdString();
    // Closing: the engine's stock at the end of the period.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 0,000 14,000 6,000"))) << t.toStdString();
    // A quiet period still opens at the stock it had.
    t = journal(QStringLiteral("20-03-2026"), QStringLiteral("1"));
    // With no movement in the period there is no line to take the stock from, so the opening must
    // be worked out from what happened before it; 6 must then stand at both ends.
    EXPECT_TRUE(t.contains(QStringLiteral("stan początkowy 6,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 0,000 0,000 6,000"))) << t.toStdString();
    // Warehouse 2 from January: the transfer in, the receipt and the LIFO issue.
    t = journal(QStringLiteral("01-01-2026"), QStringLiteral("2"));
    // The warehouse was empty in January: 3 transferred in and 5 received make 8, and the issue of
    // 4 leaves 4.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 8,000 4,000 4,000"))) << t.toStdString();
    t = journal(QStringLiteral("01-01-2026"), QStringLiteral("x1"));
    // "x1" is no warehouse number, so the statement does not load and says so once.
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m_messages.size(), 1);
}

TEST_F(StockStatementTest, WarehouseTurnoverSplitsReceiptsAndIssuesByCode) {
    // The caller's codes decide in which column a document falls: 101 in purchases, 201 in sales
    // and 213 in a column whose title is given too. Entries passed in more replace these, as in
    // on().
    auto turnover = [&](const QVariantMap& more) {
        QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2026")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2026")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("StanWart_Asort"), QString()},
                      {QStringLiteral("ObrMag_KodyPZ"), QStringLiteral("101")},
                      {QStringLiteral("ObrMag_KodyRS"), QStringLiteral("201")},
                      {QStringLiteral("ObrMag_KodyRM"), QStringLiteral("213")},
                      {QStringLiteral("ObrMag_NazRM"), QStringLiteral("Przesunięcia")}};
        for (auto it = more.begin(); it != more.end(); ++it)
            p.insert(it.key(), it.value());
        return statement(QStringLiteral("Obroty magazynu"), QStringLiteral("TR_ObrotyMag"), p);
    };
    QString t = turnover({});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Obroty magazynu w okresie: 01-03-2026 - 31-03-2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Przesunięcia")));
    // No parameter here supplies this title, so it is the statement's own default for a column
    // that was not renamed.
    EXPECT_TRUE(t.contains(QStringLiteral("Próby")));
    // A: 20 at the start; sales 12 - 12 + 11 (the corrected issue), 3 transferred, 6 left at the engine's value.
    EXPECT_TRUE(t.contains(QStringLiteral("123,30 0,00 0,00 0,00 0,00 57,33 21,99 0,00 0,00 0,00 79,32 43,98")))
        << t.toStdString();
    // The whole warehouse closes at the engine's value on the last day.
    Currency closing;
    for (const QString& e : engine(1, QStringLiteral("2026-03-31")))
        closing += *Currency::fromVariant(e.section(QLatin1Char('@'), 1));
    // The space before and the line end after the amount make it a whole cell at the end of a
    // line: 43.98 + 10.00 + 67.98 + 3.85 = 125,81. Without them the same digits inside a longer
    // number would pass.
    EXPECT_TRUE(t.contains(QStringLiteral(" ") + MoneyTextForTest(closing) + QStringLiteral("\n"))) << t.toStdString();

    // Codes that are no numbers are refused before anything runs.
    t = turnover({{QStringLiteral("ObrMag_KodyRS"), QStringLiteral("201; DROP TABLE tblDokTrans")}});
    // A list of codes with anything but numbers in it stops the statement before it is loaded, and
    // the user gets one message.
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m_messages.size(), 1);
}

// Group masks are signed 64-bit numbers, so bit 63 alone is the lowest negative value. Filtering
// by it works only if the common bits are compared with zero for being different; a test for being
// greater than zero would lose the coffee, whose result is negative.
TEST_F(StockStatementTest, AGroupMaskWithItsTopBitSetFiltersAndPrintsLikeAnyOther) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslGrupy (Tabela, NrBitu, Waga, Opis) VALUES ('tblKartOp', 0, 1, 'Spożywcze'),
            ('tblKartOp', 63, -9223372036854775808, 'Wyprzedaż');
        UPDATE tblKartOp SET Grupy = -9223372036854775808 WHERE Indeks = 'K';
        UPDATE tblKartOp SET Grupy = 1 WHERE Indeks = 'B';
    )"));
    // Bit 63 alone: the coffee only, and its group named in the memo.
    QString t = statement(QStringLiteral("Stany magazynowe ilościowo"), QStringLiteral("TR_StanWartI_Szt"),
                          on(QStringLiteral("28-02-2026"),
                             {{QStringLiteral("Grupy_tblKartOp"), QStringLiteral("-9223372036854775808")}}));
    // The restriction line names the chosen groups by their descriptions, so the top bit has to be
    // found both in the filter and when the names are gathered.
    EXPECT_TRUE(t.contains(QStringLiteral("Grupy: Wyprzedaż"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Kawa ziarnista")));
    EXPECT_FALSE(t.contains(QStringLiteral("Towar")));
    // Both bits.
    t = statement(QStringLiteral("Stany magazynowe ilościowo"), QStringLiteral("TR_StanWartI_Szt"),
                  on(QStringLiteral("28-02-2026"),
                     {{QStringLiteral("Grupy_tblKartOp"), QStringLiteral("-9223372036854775807")}}));
    // -9223372036854775807 is the lowest value plus 1, that is bits 63 and 0 together. One common
    // bit is enough to be listed: B has only bit 0 and the coffee only bit 63. A was put in
    // neither group and stays out.
    EXPECT_TRUE(t.contains(QStringLiteral("Grupy: Spożywcze,Wyprzedaż"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Towar B")));
    EXPECT_FALSE(t.contains(QStringLiteral("Towar A")));
    // No number: no filter, no line.
    t = statement(QStringLiteral("Stany magazynowe ilościowo"), QStringLiteral("TR_StanWartI_Szt"),
                  on(QStringLiteral("28-02-2026"), {{QStringLiteral("Grupy_tblKartOp"), QStringLiteral("x")}}));
    // A mask that is no number is ignored here and the statement prints unfiltered, unlike the
    // document codes and the assortment, where such a value stops it.
    EXPECT_FALSE(t.contains(QStringLiteral("Grupy:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A")));
}

TEST_F(StockStatementTest, SlowMovingStockAgeingAndBatchTurnover) {
    // On 30 June: A's delivery of February (7.33) last moved on 3 March, the others of January never after it.
    QString t = statement(QStringLiteral("Wykaz indeksów nie wykazujących ruchu"), QStringLiteral("TR_BrakRuchu"),
                          {{QStringLiteral("StanWart_Data"), QStringLiteral("30-06-2026")},
                           {QStringLiteral("NrMag"), QStringLiteral("1")},
                           {QStringLiteral("OkresZalOd"), QStringLiteral("4")},
                           {QStringLiteral("OkresZalDo"), QStringLiteral("6")},
                           {QStringLiteral("PominKodyDok"), QString()}});
    // On 30 June the January deliveries of B and the coffee have lain for five full months, inside
    // 4 to 6. What is left of A last moved with the transfer on 3 March, three full months before,
    // so it falls outside.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("(zakres miesiący zalegania: 4 - 6)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Towar B")));
    EXPECT_TRUE(t.contains(QStringLiteral("Kawa ziarnista")));
    EXPECT_FALSE(t.contains(QStringLiteral("Towar A"))) << t.toStdString();
    t = statement(QStringLiteral("Wykaz indeksów nie wykazujących ruchu"), QStringLiteral("TR_BrakRuchu"),
                  {{QStringLiteral("StanWart_Data"), QStringLiteral("30-06-2026")},
                   {QStringLiteral("NrMag"), QStringLiteral("1")},
                   {QStringLiteral("OkresZalOd"), QStringLiteral("3")},
                   {QStringLiteral("OkresZalDo"), QStringLiteral("3")},
                   {QStringLiteral("PominKodyDok"), QString()}});
    // Equal limits print as a single number instead of a range. A now qualifies with what remains
    // of its February delivery, 6 x 7,33 = 43,98; the January one is used up and gives no line.
    EXPECT_TRUE(t.contains(QStringLiteral("(zakres miesiący zalegania: 3)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A szt 10-02-2026 7,33 6,000 43,98"))) << t.toStdString();
    // With the codes of the issues and the transfer left out, A's delivery has not moved since it came on 10
    // February.
    t = statement(QStringLiteral("Wykaz indeksów nie wykazujących ruchu"), QStringLiteral("TR_BrakRuchu"),
                  {{QStringLiteral("StanWart_Data"), QStringLiteral("30-06-2026")},
                   {QStringLiteral("NrMag"), QStringLiteral("1")},
                   {QStringLiteral("OkresZalOd"), QStringLiteral("4")},
                   {QStringLiteral("OkresZalDo"), QStringLiteral("6")},
                   {QStringLiteral("PominKodyDok"), QStringLiteral("201,213")}});
    // Leaving out codes changes which movements count, not the stock: the line still shows 6
    // pieces worth 43,98. Counted from the receipt of 10 February the age is four full months, so
    // A enters the range that it missed above.
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A szt 10-02-2026 7,33 6,000 43,98"))) << t.toStdString();
    // Typed codes are numbers or nothing runs.
    t = statement(QStringLiteral("Wykaz indeksów nie wykazujących ruchu"), QStringLiteral("TR_BrakRuchu"),
                  {{QStringLiteral("StanWart_Data"), QStringLiteral("30-06-2026")},
                   {QStringLiteral("PominKodyDok"), QStringLiteral("201') OR true --")}});
    EXPECT_TRUE(t.isEmpty());

    // Ageing on 31 March: A's 6 of February are 31 to 60 days old, B of January over 60.
    t = statement(QStringLiteral("Wiekowanie zapasu"), QStringLiteral("TR_WiekowanieZapasu"),
                  {{QStringLiteral("StanWart_Data"), QStringLiteral("31-03-2026")},
                   {QStringLiteral("NrMag"), QStringLiteral("1")}});
    EXPECT_TRUE(t.contains(QStringLiteral("Wiekowanie stanu magazynowego"))) << t.toStdString();
    // The four quantities are followed by the four values in the same age bands. A's remaining
    // pieces are 49 days old and fall in the second band; B, received on 15 January, is 75 days
    // old and falls in the third.
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A szt 0,000 6,000 0,000 0,000 0,00 43,98 0,00 0,00")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Towar B szt 0,000 0,000 4,000 0,000 0,00 0,00 10,00 0,00")));

    // Batch P-7 (A's January delivery): its receipt, the FIFO issue and its correction.
    const QString partia = QStringLiteral("P-7' OR '1'='1");
    t = statement(QStringLiteral("Obroty partii"), QStringLiteral("TR_ObrPartii"),
                  {{QStringLiteral("SQL_NrPartii"), partia},
                   {QStringLiteral("DataOd"), QStringLiteral("01-01-2026")},
                   {QStringLiteral("DataDo"), QStringLiteral("31-12-2026")}});
    EXPECT_FALSE(t.contains(QStringLiteral("Przychód"))) << "the typed number is a value, not SQL";
    t = statement(QStringLiteral("Obroty partii"), QStringLiteral("TR_ObrPartii"),
                  {{QStringLiteral("SQL_NrPartii"), QStringLiteral("P-7")},
                   {QStringLiteral("DataOd"), QStringLiteral("01-01-2026")},
                   {QStringLiteral("DataDo"), QStringLiteral("31-12-2026")}});
    EXPECT_TRUE(t.contains(QStringLiteral("Analizowana partia: P-7 w okresie: 01-01-2026 - 31-12-2026")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dotyczy indeksu: A")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 Przychód 101 1 10-01-2026 10,000")));
    // The FIFO issue took all ten, the correction gave them back and took them again.
    EXPECT_TRUE(t.contains(QStringLiteral("1 Rozchód 201 1 01-03-2026 -10,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1 Rozchód 201 2 02-03-2026 10,000")));
}

// The routine gives one row a day for the whole warehouse, so the engine's items are added up for
// that day before comparing. The span from 25 February to 8 March takes in days without movement
// as well as the issue, its correction and the transfer.
TEST_F(StockStatementTest, DayByDayStockIsTheEnginesEveryDay) {
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Dzien::text AS d, trim_scale(Il) AS il, Zakup::text AS w "
                                                   "FROM rp_StanMagDni('2026-02-25', '2026-03-08', 1, NULL, NULL, "
                                                   "NULL, NULL)"))) {
        const QString d = r.str(QStringLiteral("d"));
        SCOPED_TRACE(d.toStdString());
        Currency qty, value;
        for (const QString& e : engine(1, d)) {
            qty += *Currency::fromVariant(e.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0));
            value += *Currency::fromVariant(e.section(QLatin1Char('@'), 1));
        }
        EXPECT_EQ(*Currency::fromVariant(r.str(QStringLiteral("il"))), qty);
        EXPECT_EQ(*Currency::fromVariant(r.str(QStringLiteral("w"))), value);
    }
    // Any span a firm keeps books for ends on the same figures; centuries of days are refused at once.
    const QString dzien = QStringLiteral("SELECT Dzien::text || ' ' || trim_scale(Il) || ' ' || Zakup || ' ' || Sprz "
                                         "FROM rp_StanMagDni(?::date, '2026-03-08', 1, NULL, NULL, NULL, NULL) "
                                         "ORDER BY Dzien DESC LIMIT 1");
    // A span of 196 years, just under the limit, must end on the same stock, value and sales as a
    // span of a single day. The last day is picked by descending order, so both calls compare the
    // row of 8 March.
    EXPECT_EQ(db().scalar(dzien, {QStringLiteral("1830-01-01")}).toString(),
              db().scalar(dzien, {QStringLiteral("2026-03-08")}).toString());
    // The span is refused under SQLSTATE 22008, the class for date values out of range. The
    // message has to name the limit and repeat the chosen period in the printed date format.
    const QString msg = refused(
        [&] {
            db().exec(QStringLiteral("SELECT count(*) FROM rp_StanMagDni('1753-01-01', '9999-12-31', 1, NULL, NULL, "
                                     "NULL, NULL)"));
        },
        QStringLiteral("22008"));
    EXPECT_EQ(msg, QStringLiteral("Statystyka stanu dniami obejmuje najwyżej 200 lat; wybrany okres: 01-01-1753 - "
                                  "31-12-9999."));
    const QString t = statement(QStringLiteral("Statystyka stanu dniami"), QStringLiteral("TR_StanWartD"),
                                {{QStringLiteral("DataOd"), QStringLiteral("28-02-2026")},
                                 {QStringLiteral("DataDo"), QStringLiteral("02-03-2026")},
                                 {QStringLiteral("NrMag"), QStringLiteral("1")},
                                 {QStringLiteral("SprzInd_WK"), QStringLiteral("1")},
                                 {QStringLiteral("StanWart_Asort"), QString()},
                                 {QStringLiteral("SprzInd_Indeks"), QStringLiteral("A")}});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("w okresie: 28-02-2026 - 02-03-2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Indeks: A Towar A")));
    // A: 20 before the issue; 8 after it (sold 12 at 20); 9 after the correction (11 sold).
    EXPECT_TRUE(t.contains(QStringLiteral("28-02-2026 20,000 123,30 0,00"))) << t.toStdString();
    // Left are 8 x 7,33 = 58,64; sold are 12 x 20 = 240,00.
    EXPECT_TRUE(t.contains(QStringLiteral("01-03-2026 8,000 58,64 240,00")));
    // The sales column runs on from the start of the period: the correction adds -240 + 220 to the
    // 240 of the day before, which gives 220. The stock is 9 x 7,33 = 65,97.
    EXPECT_TRUE(t.contains(QStringLiteral("02-03-2026 9,000 65,97 220,00")));
}

TEST_F(StockStatementTest, StockAndTurnoverDeliveryByDelivery) {
    // Per delivery: opening + receipts - issues of the year = closing, and the closing is the engine's stock.
    const DbRows rows = db().exec(QStringLiteral("SELECT * FROM rp_ObrotyMag_i('2026-03-31', NULL, NULL, NULL, 1, "
                                                 "NULL, 0, 0)"));
    ASSERT_FALSE(rows.isEmpty());
    QMap<QString, Currency> byItem;
    for (const DbRow& r : rows) {
        // Reads a column by its name as an exact number. The result is dereferenced without a
        // check, so it suits only columns that hold a figure in each row.
        auto c = [&](const char* f) { return *Currency::fromVariant(r.value(QLatin1String(f))); };
        // Two ways must lead to the same closing quantity of a delivery: from the whole year,
        // which opened with nothing, and from the month, which opened with the stock of the end of
        // February.
        EXPECT_EQ(c("PrzNar") - c("RozNar"), c("IloscKoniec")) << "the year opened empty";
        EXPECT_EQ(c("IloscPocz") + c("PrzMies") - c("RozMies"), c("IloscKoniec"));
        byItem[r.str(QStringLiteral("Indeks"))] += c("IloscKoniec");
    }
    Currency a;
    for (const QString& e : engine(-1, QStringLiteral("2026-03-31")))
        if (e.section(QLatin1Char('/'), 2).startsWith(QLatin1String("A:")))
            a += *Currency::fromVariant(e.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0));
    EXPECT_EQ(byItem.value(QStringLiteral("A")), a);

    // A in warehouse 1 with its documents: two deliveries, a subtotal, the documents under each.
    QString t = statement(QStringLiteral("Stany i obroty magazynu"), QStringLiteral("TR_StanyObroty"),
                          on(QStringLiteral("31-03-2026"), {{QStringLiteral("PokazacDokument"), QStringLiteral("1")},
                                                            {QStringLiteral("Cennik_Pokaz"), QStringLiteral("0")}}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // The January delivery: 10 at the start of March, nothing received in the month, 10 received
    // in the year, 10 issued in both, at 5,00, and nothing left. A delivery that is used up still
    // prints, because it moved in the period.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 A Towar A szt 10,000 - 10,000 10,000 10,000 5,00 0,000 0,00")))
        << t.toStdString();
    // The February delivery gave 1 piece to the corrected issue and 3 to the transfer. So 4 are
    // issued, and 6 x 7,33 = 43,98 remain.
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A szt 10,000 - 10,000 4,000 4,000 7,33 6,000 43,98")));
    // Documents stand under the delivery they drew from, with the quantity taken from it: 10 of
    // the issue's 12.
    EXPECT_TRUE(t.contains(QStringLiteral("WZ 201 1 01-03-2026 1 10,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("20,000 0,000 20,000 14,000 14,000 6,000 43,98"))) << "A's subtotal";
    // Without documents no document lines; a value of 2 counts as none.
    t = statement(QStringLiteral("Stany i obroty magazynu"), QStringLiteral("TR_StanyObroty"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("PokazacDokument"), QStringLiteral("2")}}));
    // Only "1" asks for the documents. With any other value neither their lines nor their column
    // heading may print, and "2" stands for those here.
    EXPECT_FALSE(t.contains(QStringLiteral("WZ 201"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Kod dok.")));
}

TEST_F(StockStatementTest, ValueByDocumentCodeBalancesToTheEnginesStock) {
    // March in warehouse 1: purchases none, sales 11 (12 - 12 + 11) and the transfer of 3.
    const QString t = statement(QStringLiteral("Zestawienie wartościowe dokumentami"), QStringLiteral("TR_ZestDokKod"),
                                {{QStringLiteral("DataOd"), QStringLiteral("01-03-2026")},
                                 {QStringLiteral("DataDo"), QStringLiteral("31-03-2026")},
                                 {QStringLiteral("NrMag"), QStringLiteral("1")},
                                 {QStringLiteral("SprzInd_WK"), QString()}});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("wg cen ewidencyjnych"))) << t.toStdString();
    // The value is the cost at which the goods left the stock, not the sale price: 10 x 5 + 1 x
    // 7,33 = 57,33 for the net 11 pieces.
    EXPECT_TRUE(t.contains(QStringLiteral("R 201 Sprzedaż 11,000 57,33"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("R 213 Rozchód 3,000 21,99")));
    EXPECT_TRUE(t.contains(QStringLiteral("Na początek okresu 29,625 205,13")));
    // 57,33 + 21,99 = 79,32 for 11 + 3 = 14 pieces.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem rozchody(-) 14,000 79,32")));
    Currency closing;
    for (const QString& e : engine(1, QStringLiteral("2026-03-31")))
        closing += *Currency::fromVariant(e.section(QLatin1Char('@'), 1));
    // The opening 205,13 less issues of 79,32 gives 125,81, and 29,625 - 14 = 15,625 pieces. The
    // value is taken from the engine and not written out, so the statement is tied to the stock
    // itself.
    EXPECT_TRUE(t.contains(QStringLiteral("Podsumowanie 15,625 ") + MoneyTextForTest(closing))) << t.toStdString();
}

TEST_F(StockStatementTest, ADeliveryNamedInAnotherCaseIsStillItsOwnLine) {
    // Warehouse 3 issues from the delivery a line names: a receipt whose UID is in lower case, issued naming it in
    // upper case. The statements find deliveries by the bytes the engine writes, so the delivery stays one line with
    // the engine's figures.
    const QString d = doc(3, 101, QStringLiteral("2026-01-25"));
    // The line is inserted directly because the test needs to choose the UID, lower-case letters
    // included. The delivery it opens is named by the same UID: 5 pieces at 2.
    db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                             "CenaBrutto, VAT, WybranaDostawaUID) VALUES ('{dost-mala}', ?, 1, 'A', 5, 2, 2, '23', "
                             "'{dost-mala}')"),
              {d});
    // The last argument names the delivery to issue from, here in upper case, so the engine has to
    // match it without regard to case.
    line(doc(3, 201, QStringLiteral("2026-01-26")), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("3"), 1,
         QStringLiteral("{DOST-MALA}"));
    EXPECT_EQ(stan(QStringLiteral("{dost-mala}")), QStringLiteral("3"));
    const DbRows rows = db().exec(QStringLiteral("SELECT trim_scale(IloscKoniec) AS q, WartZakK::text AS w FROM "
                                                 "rp_StanWartI('2026-01-31', 3, NULL, NULL, 1, NULL, 1, '', '', NULL, "
                                                 "'', '') WHERE Indeks = 'A'"));
    // Had the issue been booked under the name as typed, the statement would see two deliveries,
    // one with 5 pieces and one with -2. A single row with 5 - 2 = 3 pieces worth 6 shows that it
    // was not.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().str(QStringLiteral("q")), QStringLiteral("3"));
    EXPECT_EQ(*Currency::fromVariant(rows.first().value(QStringLiteral("w"))),
              *Currency::fromVariant(QStringLiteral("6")));
    EXPECT_TRUE(engine(3, QStringLiteral("2026-01-31")).contains(QStringLiteral("3/1/A:3@6.00")));
}

// An assortment that is no number must stop the statement with a message that says so, and the
// empty text shows that no report was left loaded. The size is asserted first because first()
// needs an entry.
TEST_F(StockStatementTest, AFailingStatementIsNeitherPreviewedNorPrinted) {
    const QString t =
        statement(QStringLiteral("Stany magazynowe"), QStringLiteral("TR_StanWartI"),
                  on(QStringLiteral("28-02-2026"), {{QStringLiteral("StanWart_Asort"), QStringLiteral("x'; --")}}));
    EXPECT_TRUE(t.isEmpty());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("nie jest liczbą")));
}

} // namespace

namespace {

// Adds minimum stocks and customer orders to the same history. They sit in a fixture of their own,
// so the tests above run without them, while this one keeps the stock figures and the helpers of
// the base.
class StockOrdersStatementTest : public StockStatementTest {
protected:
    void SetUp() override {
        // The base must run first: the script below updates items that it relies on, K among them,
        // and an UPDATE that finds no row changes nothing and reports no error.
        StockStatementTest::SetUp();
        // Minimum stock of A, B and the coffee; customer orders of warehouse 1 waiting, in progress and completed
        // (the completed one wants nothing any more).
        WriteRealisedFigures(db(), QStringLiteral(R"(
            UPDATE tblKartOp SET Zapas_Min = 10 WHERE Indeks = 'A';
            UPDATE tblKartOp SET Zapas_Min = 2 WHERE Indeks = 'B';
            UPDATE tblKartOp SET Zapas_Min = 5 WHERE Indeks = 'K';
            INSERT INTO tblZamowienia (UID, IDOdbiorcy, Data, Dok_NrMag, Status) VALUES
                ('{Z1}', 1, '2026-03-10', 1, 1), ('{Z2}', 1, '2026-03-11', 1, 2), ('{Z3}', 1, '2026-03-12', 1, 3),
                ('{Z4}', 1, '2026-03-12', 2, 1);
            INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana,
                                           CenaZbytuNetto, CenaZbytuBrutto) VALUES
                ('{Z1}', 1, 1, 'A', 3, 1, 20, 24.6), ('{Z2}', 1, 1, 'a', 1, 0, 20, 24.6),
                ('{Z2}', 1, 1, 'K', 1, 0, 50, 61.5), ('{Z3}', 1, 1, 'A', 100, 0, 20, 24.6),
                ('{Z4}', 2, 1, 'A', 7, 0, 20, 24.6);
        )"));
    }
};

TEST_F(StockOrdersStatementTest, MinimumStockAndStockForOrdersStandOnTheEnginesStock) {
    // The stock of both statements is the engine's on the day.
    QMap<QString, QString> stock;
    for (const QString& e : engine(1, QStringLiteral("2026-03-31")))
        stock.insert(e.section(QLatin1Char('/'), 2).section(QLatin1Char(':'), 0, 0),
                     e.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0));
    // An item with a minimum but no stock would be missing from the engine's list, so the lookup
    // falls back to "0" for it.
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Indeks::text AS i, trim_scale(Stan) AS s FROM "
                                                   "rp_ZapasyMin1('2026-03-31', 1, NULL, 0, NULL)")))
        EXPECT_EQ(r.str(QStringLiteral("s")), stock.value(r.str(QStringLiteral("i")), QStringLiteral("0")))
            << r.str(QStringLiteral("i")).toStdString();
    const DbRows dost = db().exec(QStringLiteral("SELECT Indeks::text AS i, trim_scale(IloscKoniec) AS s FROM "
                                                 "rp_StanDost('2026-03-31', 1, NULL, NULL, 1, NULL)"));
    // Equal sizes together with the loop below mean that neither side has an item the other lacks;
    // the loop alone would not notice one left out by the routine.
    ASSERT_EQ(dost.size(), stock.size());
    for (const DbRow& r : dost)
        EXPECT_EQ(r.str(QStringLiteral("s")), stock.value(r.str(QStringLiteral("i"))))
            << r.str(QStringLiteral("i")).toStdString();

    // A: 2 still waiting (3 ordered, 1 issued), 1 in progress (the code typed in lower case), 6 in stock; the
    // completed order and warehouse 2's order do not count. L has no minimum and is left out.
    QString t = statement(QStringLiteral("Zapasy minimalne"), QStringLiteral("TR_ZapasyMin"),
                          on(QStringLiteral("31-03-2026"), {{QStringLiteral("TylkoPonZap"), QStringLiteral("0")}}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Stan zapasów minimalnych"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("na dzień: 31-03-2026")));
    // In order: 2 waiting (3 ordered less 1 issued), 1 in progress, 3 together, 6 in stock, 6 - 3
    // = 3 free and the minimum of 10. The completed order for 100 would swamp these figures if it
    // were counted.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 A Towar A szt 2,000 1,000 3,000 6,000 3,000 10,000")))
        << t.toStdString();
    // B is above its minimum, 4 against 2, and still listed, because TylkoPonZap is "0" in this
    // run.
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 B Towar B szt 0,000 0,000 0,000 4,000 4,000 2,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("3 1 K Kawa ziarnista kg 0,000 1,000 1,000 2,125 1,125 5,000")));
    EXPECT_FALSE(t.contains(QStringLiteral("Lina")));
    EXPECT_FALSE(t.contains(QStringLiteral("tylko pozycje")));
    // Below the minimum only, in the coffee's assortment: one restriction line naming both.
    t = statement(QStringLiteral("Zapasy minimalne"), QStringLiteral("TR_ZapasyMin"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("TylkoPonZap"), QStringLiteral("1")},
                                                    {QStringLiteral("StanWart_Asort"), QStringLiteral("2")}}));
    // With both restrictions on, only the coffee is left: it has 2,125 - 1 = 1,125 free against a
    // minimum of 5. A is below its minimum too, but belongs to the other assortment.
    EXPECT_TRUE(t.contains(QStringLiteral("- tylko pozycje z zapasem mniejszym od zapasu minimalnego , "
                                          "asortyment: (2)Kawy")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Kawa ziarnista")));
    EXPECT_FALSE(t.contains(QStringLiteral("Towar")));
    t = statement(QStringLiteral("Zapasy minimalne"), QStringLiteral("TR_ZapasyMin"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("TylkoPonZap"), QStringLiteral("0")},
                                                    {QStringLiteral("StanWart_Asort"), QStringLiteral("1")}}));
    EXPECT_TRUE(t.contains(QStringLiteral("- asortyment: (1)Towary"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A")));
    EXPECT_FALSE(t.contains(QStringLiteral("Kawa")));

    // For orders: figures without a mask; A reserves 3 of its 6, K 1 of 2.125; no assortment lines without grouping.
    t = statement(QStringLiteral("Stany magazynowe dla zamówień"), QStringLiteral("TR_StanDost"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("StanWartIGrupownie"), QStringLiteral("1")}}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Stany magazynowe dla zamówień"))) << t.toStdString();
    // The last figure is what remains above the minimum and does not go below zero: A has 3 free
    // against a minimum of 10, so 0. The rope has no minimum and keeps its whole 3,5.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt 6 3 0 3 0"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1 K Kawa ziarnista kg 2,125 1 0 1,125 0")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 L Lina m 3,5 0 0 3,5 3,5")));
    EXPECT_FALSE(t.contains(QStringLiteral("Razem: ")));
    // Free stock is 15,625 - 4 = 11,625. The last total is 3,5 for the rope and 2 for B (4 less
    // its minimum of 2); A and the coffee add nothing.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 15,625 4 0 11,625 5,5"))) << t.toStdString();
    t = statement(QStringLiteral("Stany magazynowe dla zamówień"), QStringLiteral("TR_StanDost"),
                  on(QStringLiteral("31-03-2026"), {{QStringLiteral("StanWartIGrupownie"), QStringLiteral("0")}}));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem: Kawy 2,125 1 0 1,125 0"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem: Towary")));
}

TEST_F(StockStatementTest, ClientTurnoverAddsUpToTheEnginesStock) {
    // Every document is the client's and the year opened empty: per item, receipts less issues of the client over
    // every warehouse are the engine's stock at the end.
    QMap<QString, Currency> engineQty, statementQty;
    // The warehouses are added together per item, so the transfer cancels out: A has 6 + 4 = 10
    // and B 4 + 7 = 11.
    for (const QString& e : engine(-1, QStringLiteral("2026-03-31")))
        engineQty[e.section(QLatin1Char('/'), 2).section(QLatin1Char(':'), 0, 0)] +=
            *Currency::fromVariant(e.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0));
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Indeks::text AS i, IloscP - IloscR AS q FROM rs_RozPZ("
                                                   "'2026-01-01', '2026-03-31', 1, NULL, NULL, NULL, NULL, NULL, "
                                                   "NULL)")))
        statementQty[r.str(QStringLiteral("i"))] += *Currency::fromVariant(r.value(QStringLiteral("q")));
    // Comparing the maps compares their keys too, so an item that only one side knows fails the
    // test as well as a wrong quantity.
    EXPECT_EQ(statementQty, engineQty);

    // The defaults restrict nothing: all warehouses, clients, items and document numbers. A call
    // narrows the statement by replacing one or two of them.
    auto kontr = [&](const QString& od, const QString& do_, const QVariantMap& more = {}) {
        QVariantMap p{{QStringLiteral("DataOd"), od},
                      {QStringLiteral("DataDo"), do_},
                      {QStringLiteral("NrMag"), QString()},
                      {QStringLiteral("SprzInd_WK"), QString()},
                      {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")},
                      {QStringLiteral("AnUpusty_Odbiorca"), QString()},
                      {QStringLiteral("NumeryDok"), QString()},
                      {QStringLiteral("SprzInd_Indeks"), QString()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            p.insert(it.key(), it.value());
        return statement(QStringLiteral("Analiza obrotu towarowego z klientami"), QStringLiteral("TR_StanyObrotyKontr"),
                         p);
    };
    QString t = kontr(QStringLiteral("01-01-2026"), QStringLiteral("31-03-2026"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Analiza obrotu towarowego z klientami z uwzględnieniem wydań")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("okres od: 01-01-2026 od: 31-03-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka")));
    // A's receipts in warehouse 1 (10 at 5 and 10 at 7.33) and its sales: 12, back 12, then 11, at 20.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt PZ 101 101 1 2026 6,17 20,000 123,30 0,000 0,00")))
        << t.toStdString();
    // The issue and its correction come together in one line: 12 - 12 + 11 = 11 pieces at 20,00.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt WZ 201 201 1 2026 20,00 0,000 0,00 11,000 220,00")));
    // One day, and the item typed in another case.
    t = kontr(QStringLiteral("06-03-2026"), QStringLiteral("06-03-2026"),
              {{QStringLiteral("SprzInd_Indeks"), QStringLiteral("a")}});
    // When both dates are the same, the heading gives one day instead of a range. That day has
    // only warehouse 2's issue, 4 x 9,00 = 36,00.
    EXPECT_TRUE(t.contains(QStringLiteral("okres: 06-03-2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Indeks: a")));
    EXPECT_TRUE(t.contains(QStringLiteral("WZ 201 201 2 2026 9,00 0,000 0,00 4,000 36,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("PZ 101")));
    // Document numbers as a typed list: the correction (number 2) alone.
    t = kontr(QStringLiteral("01-03-2026"), QStringLiteral("31-03-2026"),
              {{QStringLiteral("NumeryDok"), QStringLiteral("2")}, {QStringLiteral("NrMag"), QStringLiteral("1")}});
    EXPECT_TRUE(t.contains(QStringLiteral("Dokumenty nr: 2"))) << t.toStdString();
    // Alone, the correction is worth its two lines: -12 + 11 = -1 piece and -20,00. Its sale in
    // document 1 is outside the chosen numbers.
    EXPECT_TRUE(t.contains(QStringLiteral("WZ 201 201 1 2026 20,00 0,000 0,00 -1,000 -20,00"))) << t.toStdString();
    // Anything else is refused before anything runs.
    for (const QString& bad : {QStringLiteral("2) OR (1=1"), QStringLiteral("x")}) {
        // Each bad list is run by itself, and the messages are cleared between the runs, so one
        // message is expected each time and not a growing number.
        t = kontr(QStringLiteral("01-03-2026"), QStringLiteral("31-03-2026"), {{QStringLiteral("NumeryDok"), bad}});
        EXPECT_TRUE(t.isEmpty());
        EXPECT_EQ(m_messages.size(), 1);
    }
    t = kontr(QStringLiteral("01-03-2026"), QStringLiteral("31-03-2026"),
              {{QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("1 OR 1=1")}});
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(StockStatementTest, ValueByCodeBesideSalesAndByInternalRecipient) {
    // The first sale issue is billed by an invoice of March; the issues go to two departments, the transfer to a
    // third; A is booked on account 330.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslOdbWew (IDOdbWew, Nazwa) VALUES (5, 'Sklep'), (6, 'Hurt'), (7, 'Hala');
        UPDATE tblKartOp SET Konto_Mat = '330' WHERE Indeks = 'A';
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty,
                                     TerminZaplaty)
            VALUES ('{FV1}', 1, 'FV', '2026-03-01', '2026-03-01', 1, 'gotówka', '2026-03-01');
    )"));
    // The fixture keeps the UID of the line, so the document is found through it. This update must
    // come before the next one, which recognises the remaining issue by its missing invoice.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FV1}', IDOdbWew = 5 WHERE UID = "
                             "(SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?)"),
              {issue});
    // In warehouse 1 only the correction still has code 201 and no invoice. It goes to department
    // 6, which splits the sale code between two departments.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbWew = 6 WHERE Nr_Mag = 1 AND KodDok = 201 AND "
                             "UID_DokSprzedazy IS NULL"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbWew = 7 WHERE UID = '{MM}'"));

    QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2026")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2026")},
                  {QStringLiteral("NrMag"), QStringLiteral("1")},
                  {QStringLiteral("SprzInd_WK"), QString()}};
    // The sale of 11 at stock prices beside the invoiced 12 at 20; the transfer has no sale and no difference.
    QString t = statement(QStringLiteral("Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży"),
                          QStringLiteral("TR_ZestDokKodF"), p);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dokumenty dotyczące sprzedaży w okresie"))) << t.toStdString();
    // On the left is the stock side, the net 11 pieces at cost. On the right is the sale side, the
    // invoice's 12 x 20 = 240,00, since the correction is not billed. The difference is 57,33 -
    // 240,00 = -182,67.
    EXPECT_TRUE(t.contains(QStringLiteral("R 201 Sprzedaż 11,000 57,33 1 12,000 240,00 -182,67"))) << t.toStdString();
    // The transfer has no sale, so its sale cells stay as underscores and no difference is worked
    // out.
    EXPECT_TRUE(t.contains(QStringLiteral("R 213 Rozchód 3,000 21,99 1 _ _ _")));
    EXPECT_FALSE(t.contains(QStringLiteral("Razem kod"))) << "every code has one line";
    Currency closing;
    for (const QString& e : engine(1, QStringLiteral("2026-03-31")))
        closing += *Currency::fromVariant(e.section(QLatin1Char('@'), 1));
    EXPECT_TRUE(t.contains(QStringLiteral("Podsumowanie 15,625 ") + MoneyTextForTest(closing))) << t.toStdString();

    // By department: the sale split between two, so the code gets its footer; the transfer's one department none.
    t = statement(QStringLiteral("Zestawienie wartościowe dokumentami"), QStringLiteral("TR_ZestDokKod"), p);
    // Department 5 has 12 pieces for 64,66 and department 6 the correction's -1 for -7,33, which
    // together make 11 and 57,33. A code with a single line gets no such footer, because it would
    // only repeat that line.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem kod 201 11,000 57,33"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Razem kod 213")));

    // By internal recipient: the quantity and stock value are the engine's allocations, the document value the
    // lines' own; issues against receipts at the end.
    p.insert(QStringLiteral("KodyDok"), QString());
    p.insert(QStringLiteral("StanWart_Asort"), QString());
    t = statement(QStringLiteral("Zestawienie kodów dokumentów"), QStringLiteral("TR_ZestOdbW"), p);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie kodów dokumentów transakcyjnych"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("wystawionych w okresie: 01-03-2026 - 31-03-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("201 - Sprzedaż")));
    EXPECT_TRUE(t.contains(QStringLiteral("5 - Sklep 330 12,000 240,00 64,66"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem kod: 201 11,000 220,00 57,33"))) << t.toStdString();
    // Here the two values differ: 3 x 7 = 21,00 by the price on the document's line and 3 x 7,33 =
    // 21,99 by what the stock gave up.
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Hala 330 3,000 21,00 21,99")));
    EXPECT_FALSE(t.contains(QStringLiteral("Razem kod: 213")));
    EXPECT_TRUE(t.contains(QStringLiteral("Przychód 0,000 0,00 0,00")));
    // 11 + 3 = 14 pieces, 220 + 21 = 241,00 by the documents and 57,33 + 21,99 = 79,32 from the
    // stock. With no receipts in the period, the difference below is the same figures with a
    // minus.
    EXPECT_TRUE(t.contains(QStringLiteral("Rozchód 14,000 241,00 79,32")));
    EXPECT_TRUE(t.contains(QStringLiteral("Różnica -14,000 -241,00 -79,32")));
    // Codes as a typed list; anything but numbers and ranges is refused.
    p.insert(QStringLiteral("KodyDok"), QStringLiteral("213"));
    t = statement(QStringLiteral("Zestawienie kodów dokumentów"), QStringLiteral("TR_ZestOdbW"), p);
    EXPECT_TRUE(t.contains(QStringLiteral("- kody dokumentów: 213"))) << t.toStdString();
    // Only the transfer has code 213, and it went to department 7, so department 5 must disappear
    // along with code 201.
    EXPECT_FALSE(t.contains(QStringLiteral("Sklep")));
    p.insert(QStringLiteral("KodyDok"), QStringLiteral("201) OR (1=1"));
    t = statement(QStringLiteral("Zestawienie kodów dokumentów"), QStringLiteral("TR_ZestOdbW"), p);
    // A list that is not made of numbers and ranges is turned down as a whole, with one message
    // and no report.
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m_messages.size(), 1);
}

} // namespace
