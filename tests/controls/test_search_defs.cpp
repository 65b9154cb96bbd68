/*
 * Builds the SQL of the search window from the register definitions, runs it on a seeded database
 * and compares the rows with the expected ones. A test gives a table, typed keys and options;
 * these become a request, and the request together with the column types read from the server
 * becomes a statement with its parameters. The stock columns can be computed per item, summed over
 * a warehouse, or left for the server to choose, and much of the code here proves that these forms
 * give the same rows. The read plans of the server are used to see which form really ran.
 */
#include "SearchFixture.h"
#include "U_SearchInfo.h"
#include "U_SearchSql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <functional>

using namespace kalvero;
using kalvero::test::SearchFixture;

namespace {

// Results are compared by address with entries of SearchInfoItems, so the positions 1 (clients)
// and 8 (orders) are fixed here. A definition inserted before them shifts both. With neither a
// table nor a class given, nothing is found.
TEST(SearchInfo, LookupByTableOrClassIgnoresCase) {
    ASSERT_NE(FindSearchInfo(QString(), QStringLiteral("tblklienci")), nullptr);
    EXPECT_EQ(FindSearchInfo(QString(), QStringLiteral("tblklienci")), &SearchInfoItems()[1]);
    EXPECT_EQ(FindSearchInfo(QStringLiteral("TF_TBL_ZAMOWIENIA"), QString()), &SearchInfoItems()[8]);
    EXPECT_EQ(FindSearchInfo(QStringLiteral("TF_Nieznane"), QStringLiteral("tblNieznana")), nullptr);
    EXPECT_EQ(FindSearchInfo(QString(), QString()), nullptr);
    // A table lookup never carries the fixed keys; only the definition holds them.
    EXPECT_EQ(SearchInfoItems()[8].fixedFields(),
              (QStringList{QStringLiteral("Dok_NrMag"), QStringLiteral("Status"), QStringLiteral("IDOdbiorcy")}));
}

// The flag chooses between a match anywhere (a leading %) and a match from the start. The trailing
// % is added in both cases, after the typed text has been escaped, so "50%" becomes %50\%%: the
// first and last signs are wildcards and the middle one is a plain character.
TEST(SearchSql, LikePatternsMatchTypedWildcardsLiterally) {
    EXPECT_EQ(LikePattern(QStringLiteral("50%"), true), QStringLiteral("%50\\%%"));
    EXPECT_EQ(LikePattern(QStringLiteral("A_B"), false), QStringLiteral("A\\_B%"));
    // The backslash is the escape character, so a typed one has to be doubled. Left single, it
    // would escape the x after it and vanish from the match.
    EXPECT_EQ(LikePattern(QStringLiteral("c:\\x"), false), QStringLiteral("c:\\\\x%"));
    // Each column of the list gets the TAB prefix, not only the first, and keeps its own
    // direction.
    EXPECT_EQ(QualifyOrderBy(QStringLiteral("NrDokumentu ASC, DataWystawienia DESC")),
              QStringLiteral("TAB.NrDokumentu ASC, TAB.DataWystawienia DESC"));
}

// The options of the search window with the values most tests want: all keys required, text
// matched anywhere, active rows, the year 2026, warehouse 1 and sums read per row. The cases below
// leave them as {} and name only what differs.
struct Opts {
    bool andKeys = true, anywhere = true, activeOnly = true;
    QStringList fixed;
    QStringList join;
    QString period = QStringLiteral("2026");
    int mag = 1;
    bool onlyInStock = false;
    QString order;
    SearchSums sums = SearchSums::PerRow;
};
// With activeOnly off the search shows the withdrawn rows instead of the active ones, not both
// together: "klej" then finds STARY and no longer KLEJ-01.
Opts Inactive() {
    Opts o;
    o.activeOnly = false;
    return o;
}
// Text must match from its start, so "AB" no longer finds RAB-50.
Opts Prefix() {
    Opts o;
    o.anywhere = false;
    return o;
}
Opts Period(const char* p) {
    Opts o;
    o.period = QString::fromLatin1(p);
    return o;
}
// The values go to the joined keys of the definition by position. An empty string skips a key, so
// a value for the second key needs one in front of it.
Opts Joined(const QStringList& j) {
    Opts o;
    o.join = j;
    return o;
}

class SearchDefs : public SearchFixture {
protected:
    // Fills a request the way the window would. The keys stay in the order given, and that order
    // is also the order of their conditions and parameters in the statement.
    SearchRequest request(const QString& table, const QList<QPair<QString, QString>>& keys, const Opts& o) {
        SearchRequest r;
        r.def = FindSearchInfo(QString(), table);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(r.def, nullptr);
        r.keys = keys;
        r.joinValues = o.join;
        r.fixedKeys = o.fixed;
        r.andKeys = o.andKeys;
        r.anywhere = o.anywhere;
        r.activeOnly = o.activeOnly;
        r.periodSymbol = o.period;
        r.stockNrMag = o.mag;
        r.onlyInStock = o.onlyInStock;
        r.orderBy = o.order;
        r.sums = o.sums;
        return r;
    }
    // Registers without a joined table get an empty set of types, so the server is not asked about
    // a table with no name.
    ColumnTypes joinTypes(const SearchRequest& r) {
        return r.def->JoinTable.isEmpty() ? ColumnTypes() : ReadColumnTypes(db(), r.def->JoinTable);
    }
    // Builds the statement in the form that o.sums names, which is per row unless a test changes
    // it. This makes build the fixed reference that the statements from plan are compared with.
    SearchStatement build(const QString& table, const QList<QPair<QString, QString>>& keys, const Opts& o = Opts()) {
        const SearchRequest r = request(table, keys, o);
        return BuildSearchStatement(r, ReadColumnTypes(db(), r.def->Table), joinTypes(r));
    }
    // The search as the window runs it, its sums chosen by the planner's estimate.
    SearchStatement plan(const QString& table, const QList<QPair<QString, QString>>& keys, const Opts& o = Opts(),
                         SearchWarehouseRows* kept = nullptr) {
        // kept may be null. When it is given, it carries a warehouse's row counts from one search
        // to the next and is updated when the warehouse changes.
        const SearchRequest r = request(table, keys, o);
        return PlanSearchStatement(db(), r, ReadColumnTypes(db(), r.def->Table), joinTypes(r), kept);
    }
    // How many times the statement read the deliveries when run: 1 summed over the warehouse, once an item found
    // when read per item (the most reads of any scan of tblKartStanB in its plan).
    int readsOfDeliveries(const SearchStatement& st) {
        // PREPARE wants $1, $2 and so on, while the statement marks its parameters with question
        // marks. Each question mark is taken for a parameter, so the SQL must not hold one inside
        // a quoted text.
        QString numbered;
        int n = 0;
        for (const QChar ch : st.sql)
            numbered += ch == QLatin1Char('?') ? QStringLiteral("$") + QString::number(++n) : QString(ch);
        // A prepared statement keeps its name until the connection ends, so a running number gives
        // each call a new name.
        static int plans = 0;
        const QString name = QStringLiteral("odczyty_dostaw_%1").arg(++plans);
        db().execScript(QStringLiteral("PREPARE %1 AS ").arg(name) + numbered);
        QStringList args;
        // EXECUTE gets its values as SQL text. Booleans are written bare and everything else as a
        // quoted literal, which the server converts to the parameter's type. Apostrophes are
        // doubled, so o'neil becomes 'o''neil'.
        for (const QVariant& v : st.params)
            args << (v.typeId() == QMetaType::Bool
                         ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                         : QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                               QLatin1Char('\''));
        // ANALYZE runs the statement for real. Without it the plan would hold only estimates and
        // no loop counts.
        const QByteArray json =
            db().scalar(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) EXECUTE %1(%2)").arg(name, args.join(',')))
                .toString()
                .toUtf8();
        int most = 0;
        // Walks the whole plan tree and keeps the highest loop count instead of adding them up. A
        // statement holding both forms has a scan of the deliveries in each, and the branch the
        // server did not run reports 0 loops, so the maximum belongs to the form that ran.
        std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
            if (node.value(QStringLiteral("Relation Name"))
                    .toString()
                    .compare(QLatin1String("tblkartstanb"), Qt::CaseInsensitive) == 0)
                most = std::max(most, node.value(QStringLiteral("Actual Loops")).toInt());
            for (const QJsonValue& child : node.value(QStringLiteral("Plans")).toArray())
                walk(child.toObject());
        };
        walk(QJsonDocument::fromJson(json).array().at(0).toObject().value(QStringLiteral("Plan")).toObject());
        return most;
    }
    // Every row of a statement, each as its columns' names and values in order (a null apart from any text).
    QStringList rowsOf(const QString& sql, const QVariantList& params) {
        QStringList out;
        for (const DbRow& r : db().exec(sql, params)) {
            QStringList row;
            // The column names are part of the text, so a renamed or moved column counts as a
            // difference just as a changed value does.
            for (int i = 0; i < r.count(); ++i)
                row << r.record().fieldName(i) + QLatin1Char('=') +
                           (r.record().isNull(i) ? QStringLiteral("<null>") : r.record().value(i).toString());
            out << row.join(QStringLiteral(" | "));
        }
        return out;
    }
    // The first row where two lists of rows part, said in words; empty when they are the same.
    static std::string FirstDifference(const QStringList& expected, const QStringList& actual) {
        // Compares the rows both lists have, then the lengths, so a list that merely stops early
        // is reported by its count. The two rows go into one arg call: separate calls would search
        // the first row's text for place marks again, and the data does contain percent signs.
        for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
            if (expected[i] != actual[i])
                return QStringLiteral("row %1:\n  %2\nagainst\n  %3").arg(i).arg(expected[i], actual[i]).toStdString();
        if (expected.size() != actual.size())
            return QStringLiteral("%1 rows against %2").arg(expected.size()).arg(actual.size()).toStdString();
        return std::string();
    }
    // The values of `column` over the rows found, in the order returned.
    QStringList find(const QString& table, const QString& column, const QList<QPair<QString, QString>>& keys,
                     const Opts& o = Opts()) {
        // Rows come back in the statement's own order, and the tests compare whole lists, so the
        // expected values below also fix the default sorting.
        const SearchStatement st = build(table, keys, o);
        QStringList out;
        for (const DbRow& r : db().exec(st.sql, st.params))
            out << r.str(column);
        return out;
    }
    using K = QList<QPair<QString, QString>>;
    static QPair<QString, QString> kv(const char* k, const QString& v) { return {QString::fromLatin1(k), v}; }
};

// Each of the eleven registers, with the texts that trip hand-made SQL: apostrophes, % and _, Polish letters.
TEST_F(SearchDefs, EveryDefinitionFindsItsRows) {
    // Each row is one typed search. "50%" must find RAB-50 and leave out RAB-500, and "a_" only
    // A_B, since both signs are plain characters. "AB" with Prefix finds nothing because RAB-50
    // holds it only in the middle. " 12 " shows that spaces around a number are dropped, and
    // "12,5" that a decimal comma is accepted. The client with "100%" in the street appears only
    // under Inactive, so the same key is tried both ways.
    const struct Case {
        const char* table;
        const char* column;
        K keys;
        QStringList expected;
        Opts opts;
    } cases[] = {
        {"tblKartOp", "Indeks", {kv("Nazwa", QStringLiteral("o'neil"))}, {QStringLiteral("KLEJ-01")}, {}},
        {"tblKartOp", "Indeks", {kv("Nazwa", QStringLiteral("50%"))}, {QStringLiteral("RAB-50")}, {}},
        {"tblKartOp", "Indeks", {kv("Nazwa", QStringLiteral("żółw"))}, {QStringLiteral("ZOLW")}, {}},
        {"tblKartOp", "Indeks", {kv("Opis", QStringLiteral("ŹDŹB"))}, {QStringLiteral("ZOLW")}, {}},
        {"tblKartOp", "Indeks", {kv("Indeks", QStringLiteral("a_"))}, {QStringLiteral("A_B")}, {}},
        {"tblKartOp", "Indeks", {kv("Nazwa", QStringLiteral("klej"))}, {QStringLiteral("KLEJ-01")}, {}},
        {"tblKartOp", "Indeks", {kv("Nazwa", QStringLiteral("klej"))}, {QStringLiteral("STARY")}, Inactive()},
        {"tblKartOp",
         "Indeks",
         {kv("WK", QStringLiteral("1")), kv("Indeks", QStringLiteral("rab"))},
         {QStringLiteral("RAB-50"), QStringLiteral("RAB-500")},
         Prefix()},
        {"tblKartOp", "Indeks", {kv("Indeks", QStringLiteral("AB"))}, {}, Prefix()},
        {"tblKlienci", "IDOdbiorcy", {kv("Nazwa_Firmy", QStringLiteral("o'brien"))}, {QStringLiteral("12")}, {}},
        {"tblKlienci", "IDOdbiorcy", {kv("Nazwa_Firmy", QStringLiteral("łukasz"))}, {QStringLiteral("13")}, {}},
        {"tblKlienci", "IDOdbiorcy", {kv("IDOdbiorcy", QStringLiteral(" 12 "))}, {QStringLiteral("12")}, {}},
        {"tblKlienci", "IDOdbiorcy", {kv("Ulica", QStringLiteral("100%"))}, {}, {}},
        {"tblKlienci", "IDOdbiorcy", {kv("Ulica", QStringLiteral("100%"))}, {QStringLiteral("14")}, Inactive()},
        {"tblKlienci", "IDOdbiorcy", {kv("Miasto", QStringLiteral("łódź"))}, {QStringLiteral("1")}, {}},
        {"tblCennik", "UID", {kv("CenaZbytuNetto", QStringLiteral("12,5"))}, {QStringLiteral("{C1}")}, {}},
        {"tblCennik", "UID", {kv("WazneOd", QStringLiteral("01-03-2026"))}, {QStringLiteral("{C2}")}, {}},
        {"tblCennik",
         "UID",
         {kv("Typ", QStringLiteral("centr")), kv("Indeks", QStringLiteral("zolw"))},
         {QStringLiteral("{C3}")},
         {}},
        {"tslObceIndeksy", "ID", {kv("ObcyIndeksNazwa", QStringLiteral("\"o'brien\""))}, {QStringLiteral("1")}, {}},
        {"tslObceIndeksy", "ID", {kv("ObcyIndeksNazwa", QStringLiteral("ŻÓŁW 100%"))}, {QStringLiteral("2")}, {}},
        {"tblDokSprzedazy",
         "UID",
         {kv("IDOdbiorcy", QStringLiteral("12"))},
         {QStringLiteral("{D5}"), QStringLiteral("{D4}"), QStringLiteral("{D2}")},
         {}},
        {"tblDokSprzedazy", "UID", {kv("IDOdbiorcy", QStringLiteral("12"))}, {QStringLiteral("{D1}")}, Period("2025")},
        {"tblDokSprzedazy", "UID", {kv("SposobZaplaty", QStringLiteral("gotów"))}, {QStringLiteral("{D5}")}, {}},
        {"tblUpustyKlienta",
         "UID",
         {kv("UpustProcent", QStringLiteral("5,5")), kv("IDOdbiorcy", QStringLiteral("12"))},
         {QStringLiteral("{U1}")},
         {}},
        {"tblUpustyKlienta", "UID", {kv("Asortyment", QStringLiteral("7"))}, {QStringLiteral("{U2}")}, {}},
        {"tslNryZlecen", "NrZlecenia", {kv("Nazwa", QStringLiteral("o'briena"))}, {QStringLiteral("Z/1/2026")}, {}},
        {"tslNryZlecen", "NrZlecenia", {kv("Opis", QStringLiteral("50%"))}, {QStringLiteral("Z/1/2026")}, {}},
        {"tslNryZlecen", "NrZlecenia", {kv("Nazwa", QStringLiteral("ŁÓŻ"))}, {QStringLiteral("Z/2/2026")}, {}},
        {"tslSkladoweIndeksu", "ID", {kv("Indeks", QStringLiteral("zolw"))}, {QStringLiteral("2")}, {}},
        {"tslSkladoweIndeksu", "ID", {kv("RodzajWydruku", QStringLiteral("2"))}, {QStringLiteral("1")}, {}},
        {"tblZamowienia", "Nr", {kv("NrZamKlienta", QStringLiteral("7'a"))}, {QStringLiteral("1")}, {}},
        {"tblZamowienia",
         "Nr",
         {kv("Data", QStringLiteral("2026-01-04"))},
         {QStringLiteral("2"), QStringLiteral("3")},
         {}},
        {"tslKolory",
         "NrKoloru",
         {kv("Nazwa", QStringLiteral("zieleń"))},
         {QStringLiteral("K01"), QStringLiteral("K03")},
         {}},
        {"tslKolory", "NrKoloru", {kv("Nazwa", QStringLiteral("100%"))}, {QStringLiteral("K03")}, {}},
        {"tblPracownicy", "UID", {kv("Nazwisko", QStringLiteral("wiśniewski"))}, {QStringLiteral("{P1}")}, {}},
        {"tblPracownicy", "UID", {kv("Nazwisko", QStringLiteral("d'angelo"))}, {QStringLiteral("{P2}")}, {}},
        {"tblPracownicy", "UID", {kv("NrETO", QStringLiteral("12"))}, {QStringLiteral("{P3}")}, {}},
    };
    // Collects the tables that had a case, in lower case so that spelling does not count one
    // twice. Comparing with SearchInfoCount makes a newly added register fail here until it gets a
    // case of its own.
    QSet<QString> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.keys.first().first.toStdString() + "=" +
                     c.keys.first().second.toStdString());
        EXPECT_EQ(find(QString::fromLatin1(c.table), QString::fromLatin1(c.column), c.keys, c.opts), c.expected);
        covered.insert(QString::fromLatin1(c.table).toLower());
    }
    EXPECT_EQ(covered.size(), SearchInfoCount);
}

TEST_F(SearchDefs, ItemColumnsCarryStockOrdersDimensionsAndRecipes) {
    const SearchStatement st = build(QStringLiteral("tblKartOp"), {kv("Indeks", QStringLiteral("KLEJ"))});
    const DbRows rows = db().exec(st.sql, st.params);
    ASSERT_EQ(rows.size(), 1);
    // Compared as text, so the three decimals of the quantities are checked along with their
    // values.
    EXPECT_EQ(rows[0].str(QStringLiteral("Stan")), QStringLiteral("7.000"));
    EXPECT_EQ(rows[0].str(QStringLiteral("Zamówienie")), QStringLiteral("3.000"));
    EXPECT_EQ(rows[0].str(QStringLiteral("Wymiar")), QStringLiteral("10.5x2x1"));
    EXPECT_EQ(rows[0].str(QStringLiteral("Rec")), QStringLiteral("R"));
    // The warehouse of the stock columns is the one asked for; only-in-stock drops the others.
    Opts other;
    // Warehouse 2 also holds KLEJ-01, so the item must stay in the list when the filter and the
    // stock columns both look there instead of in warehouse 1.
    other.mag = 2;
    other.onlyInStock = true;
    EXPECT_EQ(
        find(QStringLiteral("tblKartOp"), QStringLiteral("Indeks"), {kv("Indeks", QStringLiteral("KLEJ"))}, other),
        QStringList{QStringLiteral("KLEJ-01")});
}

// The stock and the ordered quantity are computed once per row, by the statement itself: they equal the stock
// summed from the deliveries and what Fn_StanZamowienia returns, in every warehouse asked for, and the
// deliveries are read once per row (not again for the row's colour or the in-stock filter).
TEST_F(SearchDefs, StockColumnsAreComputedOncePerRowAsTheRoutinesDo) {
    // The added rows bring the awkward quantities: an order line with nothing realised yet (null),
    // one with more realised than ordered (5 against 3), and a delivery of 2 emptied by -2, so
    // that an item has deliveries but adds nothing to its stock from them.
    test::WriteRealisedFigures(db(), QStringLiteral(R"SQL(
        INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana, CenaZbytuNetto,
                                       CenaZbytuBrutto)
            SELECT UID, 2, 1, 'KLEJ-01', 4, NULL, 1, 1 FROM tblZamowienia WHERE Nr = 3
            UNION ALL SELECT UID, 1, 1, 'KLEJ-01', 10, 0, 1, 1 FROM tblZamowienia WHERE Nr = 4
            UNION ALL SELECT UID, 1, 1, 'ZOLW', 3, 5, 1, 1 FROM tblZamowienia WHERE Nr = 2
            UNION ALL SELECT UID, 1, 1, 'ZOLW', 2.5, 1, 1, 1 FROM tblZamowienia WHERE Nr = 1;
        INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, BO, PR)
            VALUES ('{S3}', 1, 1, 'ZOLW', '2026-01-03', 2, -2), ('{S4}', 1, 1, 'KLEJ-01', '2026-01-04', 0, 1.5);
    )SQL"));
    // No delivery belongs to warehouse -1, so stock there is 0 for every item, while the ordered
    // quantity still has to equal what the routine returns for -1.
    for (const int mag : {1, 2, -1}) {
        for (const bool inStock : {false, true}) {
            Opts o;
            o.mag = mag;
            o.onlyInStock = inStock;
            const SearchStatement st = build(QStringLiteral("tblKartOp"), {kv("WK", QStringLiteral("1"))}, o);
            EXPECT_FALSE(st.sql.contains(QLatin1String("Fn_StanZamowienia"), Qt::CaseInsensitive));
            int rows = 0;
            for (const DbRow& r : db().exec(st.sql, st.params)) {
                ++rows;
                const QString indeks = r.str(QStringLiteral("Indeks"));
                SCOPED_TRACE(
                    QStringLiteral("%1 in %2%3").arg(indeks).arg(mag).arg(inStock ? " in stock" : "").toStdString());
                // The reference sum is taken straight from the deliveries. COALESCE turns the null
                // sum of an item without deliveries into 0, which is what the column has to show
                // too.
                const QVariant stock = db().scalar(
                    QStringLiteral("SELECT COALESCE(SUM(BO + PR), 0) FROM tblKartStanB WHERE Nr_Mag = ? AND WK = 1 "
                                   "AND Indeks = ?"),
                    {mag, indeks});
                const QVariant ordered =
                    db().scalar(QStringLiteral("SELECT Fn_StanZamowienia(?, 1, ?, 0)"), {mag, indeks});
                // Both sides are compared as Currency, so 7 and 7.000 count as equal and only the
                // amount matters.
                EXPECT_EQ(r.money(QStringLiteral("Stan")), Currency::fromVariant(stock));
                EXPECT_EQ(r.money(QStringLiteral("Zamówienie")), Currency::fromVariant(ordered));
                // The colour must be there exactly when the stock is above zero: a missing colour
                // on an item in stock fails just as a colour on an empty one does.
                EXPECT_EQ(r.str(QStringLiteral("Zorv_Eksporter_FORMAT")) == QLatin1String("color=FFE098"),
                          *r.money(QStringLiteral("Stan")) > Currency())
                    << "the colour of an item in stock";
                if (inStock) {
                    EXPECT_GT(*r.money(QStringLiteral("Stan")), Currency());
                }
            }
            // Guards against a loop that checked nothing. Rows must be found in each combination
            // except one: in stock only, in warehouse -1, where the stock is 0 for every item and
            // the filter must leave none.
            EXPECT_EQ(rows > 0, !inStock || mag != -1) << mag;
            // The deliveries appear once in the plan, whatever reads the stock.
            QString numbered;
            int n = 0;
            for (const QChar ch : st.sql)
                numbered += ch == QLatin1Char('?') ? QStringLiteral("$") + QString::number(++n) : QString(ch);
            // The number is raised by one because a minus sign cannot stand in an unquoted name:
            // warehouse -1 gives plan_zapasu_0_0.
            const QString plan = QStringLiteral("plan_zapasu_%1_%2").arg(mag + 1).arg(int(inStock));
            db().execScript(QStringLiteral("PREPARE %1 AS ").arg(plan) + numbered);
            QStringList args;
            for (const QVariant& v : st.params)
                args << (v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                                       : QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
            // Matches the plan lines that name the table itself. The space or line end after the
            // name keeps out an index whose name merely begins with the table's name.
            static const QRegularExpression scanOfDeliveries(QStringLiteral(" on tblkartstanb( |$)"),
                                                             QRegularExpression::CaseInsensitiveOption);
            // This counts the places in the plan where the deliveries are read, not how often each
            // of them runs. One place means that the colour and the in-stock filter reuse the sum
            // already computed.
            int scans = 0;
            for (const DbRow& r :
                 db().exec(QStringLiteral("EXPLAIN (COSTS OFF) EXECUTE %1(%2)").arg(plan, args.join(QLatin1Char(',')))))
                scans += r.str(QStringLiteral("QUERY PLAN")).contains(scanOfDeliveries);
            EXPECT_EQ(scans, 1) << mag;
        }
    }
}

// A search reads the stock per found item or summed over the warehouse; the rows shown are the same to the last
// column either way: items without deliveries or orders, emptied deliveries, several deliveries and order lines of
// one item in both warehouses, order lines typed in another case than the card, and two card files holding one
// code, or codes that differ only in case. The window sums over the warehouse when the planner expects many items.
TEST_F(SearchDefs, StockSummedOverTheWarehouseShowsTheRowsReadPerItem) {
    // Every tenth of the 400 hinges is withdrawn and every third number from 1 has three
    // deliveries spread over both warehouses. Number 7 gets 4.5 + 1 = 5.5 in warehouse 1 and 3 + 8
    // = 11 in warehouse 2. Numbers divisible by 4 have each delivery taken back in full, as 6 and
    // -6 for number 4, so their stock is 0 although rows exist. ANALYZE at the end lets the
    // planner's estimates take the new rows into account.
    test::WriteRealisedFigures(db(), QStringLiteral(R"SQL(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, Wycofany)
            SELECT 1, 'ZAW-' || g, 'Zawias ' || g, 1, 'Okucia', 'kg', '23', g % 10 = 0
              FROM generate_series(1, 400) g
            UNION ALL SELECT 2, 'klej-01', 'Klej usługa', 1, 'Chemia', 'kg', '23', false
            UNION ALL SELECT 2, 'ZAW-4', 'Zawias montaż', 1, 'Okucia', 'kg', '23', false;
        INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, BO, PR)
            SELECT '{Z' || g || '-' || d || '}', 1 + (g + d) % 2, 1, 'ZAW-' || g, DATE '2026-01-01' + d,
                   (g % 5 + d) * 1.5, CASE WHEN g % 4 = 0 THEN -(g % 5 + d) * 1.5 ELSE d END
              FROM generate_series(1, 400, 3) g, generate_series(0, 2) d
            UNION ALL VALUES ('{KW2}', 1, 2, 'klej-01', '2026-01-05'::timestamp, 40, 0),
                             ('{KW2b}', 1, 2, 'klej-01', '2026-01-06'::timestamp, 0, 2.5),
                             ('{ZW2}', 1, 2, 'ZAW-4', '2026-01-06'::timestamp, 11, 0);
        INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana, CenaZbytuNetto,
                                       CenaZbytuBrutto)
            SELECT z.UID, z.Dok_NrMag, 1, CASE WHEN g % 2 = 0 THEN 'zaw-' ELSE 'ZAW-' END || g, g % 7 + 0.5,
                   CASE WHEN g % 3 = 0 THEN NULL ELSE g % 4 END, 1, 1
              FROM generate_series(1, 400, 2) g JOIN tblZamowienia z ON z.Nr = 1 + g % 4
            UNION ALL SELECT UID, 1, 2, 'KLEJ-01', 9, 1, 1, 1 FROM tblZamowienia WHERE Nr = 2
            UNION ALL SELECT UID, 1, 2, 'ZAW-4', 6, 0, 1, 1 FROM tblZamowienia WHERE Nr = 2;
        ANALYZE;
    )SQL"));
    const struct Case {
        const char* what;
        K keys;
        int mag;
        bool activeOnly, onlyInStock;
    } cases[] = {
        {"many items", {kv("Nazwa", QStringLiteral("zawias"))}, 1, true, false},
        {"many items, the other warehouse", {kv("Nazwa", QStringLiteral("zawias"))}, 2, true, false},
        {"many items, orders of every warehouse", {kv("Nazwa", QStringLiteral("zawias"))}, -1, true, false},
        {"many items in stock", {kv("Nazwa", QStringLiteral("zawias"))}, 1, true, true},
        {"withdrawn items", {kv("Nazwa", QStringLiteral("zawias"))}, 1, false, false},
        {"one code in two card files", {kv("Indeks", QStringLiteral("klej-01"))}, 1, true, false},
        {"one item", {kv("Nazwa", QStringLiteral("o'neil"))}, 2, true, false},
        {"every card file", {}, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opts o;
        o.mag = c.mag;
        o.activeOnly = c.activeOnly;
        o.onlyInStock = c.onlyInStock;
        const SearchStatement perItem = build(QStringLiteral("tblKartOp"), c.keys, o);
        // Only the way of summing changes between the two statements, so any difference in the
        // rows comes from it.
        o.sums = SearchSums::Warehouse;
        const SearchStatement summed = build(QStringLiteral("tblKartOp"), c.keys, o);
        // If both texts were the same, the comparison below would hold a form against itself and
        // prove nothing.
        ASSERT_NE(perItem.sql, summed.sql);
        const QStringList expected = rowsOf(perItem.sql, perItem.params);
        // Two empty results would also be equal, so each case has to find something.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(FirstDifference(expected, rowsOf(summed.sql, summed.params)), std::string());
    }
    // The stock of each card file's own code; an order line typed in another case counts for its item.
    Opts byCardFile;
    // The same code, differing only in case, is in card files 1 and 2. Sorting by WK fixes which
    // of the two rows comes first.
    byCardFile.order = QStringLiteral("WK");
    byCardFile.sums = SearchSums::Warehouse;
    const SearchStatement st =
        build(QStringLiteral("tblKartOp"), {kv("Indeks", QStringLiteral("klej-01"))}, byCardFile);
    QStringList stock;
    for (const DbRow& r : db().exec(st.sql, st.params))
        stock << r.str(QStringLiteral("WK")) + QLatin1Char(':') + r.str(QStringLiteral("Stan")) + QLatin1Char('/') +
                     r.str(QStringLiteral("Zamówienie"));
    // For card file 2 the deliveries give 40 + 2.5 = 42.5, and the order line typed as KLEJ-01
    // gives 9 - 1 = 8 for the item klej-01. Card file 1 keeps its own 7 and 3, so the two must not
    // be added together.
    EXPECT_EQ(stock, (QStringList{QStringLiteral("1:7.000/3.000"), QStringLiteral("2:42.500/8.000")}));

    // The window's statement reads both forms and the server runs the one the count of items found calls for: the
    // same rows, summed for the many items, per item for one, and per item for many where the warehouse's kept
    // counts are larger still. Which ran shows in how often the deliveries were read (once summed, once an item).
    const K many{kv("Nazwa", QStringLiteral("zawias"))};
    const K one{kv("Nazwa", QStringLiteral("o'neil"))};
    const SearchStatement perItemMany = build(QStringLiteral("tblKartOp"), many);
    const SearchStatement windowMany = plan(QStringLiteral("tblKartOp"), many);
    // Either means that one statement holds both forms and the choice is made when it runs. That
    // is why the checks look at the reads made and not at the SQL text.
    EXPECT_EQ(windowMany.sums, SearchSums::Either);
    EXPECT_EQ(FirstDifference(rowsOf(perItemMany.sql, perItemMany.params), rowsOf(windowMany.sql, windowMany.params)),
              std::string());
    EXPECT_EQ(readsOfDeliveries(windowMany), 1);
    // For a single item only the rows are compared with the per-item form. The number of reads
    // would say nothing, since one read per item and one read for the warehouse are both 1.
    const SearchStatement windowOne = plan(QStringLiteral("tblKartOp"), one);
    const SearchStatement perItemOne = build(QStringLiteral("tblKartOp"), one);
    EXPECT_EQ(FirstDifference(rowsOf(perItemOne.sql, perItemOne.params), rowsOf(windowOne.sql, windowOne.params)),
              std::string());
    // The warehouse's counts a window keeps serve the next search of that warehouse only.
    SearchWarehouseRows kept{true, 1, 1e9, 0};
    // The kept counts claim 1e9 deliveries in warehouse 1, which makes the sum over the warehouse
    // look dearer than reading each item. At least 360 active hinges are found (400 less the 40
    // withdrawn), so per-item reading shows as well over 100 reads, and the rows must still be the
    // same.
    const SearchStatement keptMany = plan(QStringLiteral("tblKartOp"), many, {}, &kept);
    EXPECT_GT(readsOfDeliveries(keptMany), 100);
    EXPECT_EQ(FirstDifference(rowsOf(perItemMany.sql, perItemMany.params), rowsOf(keptMany.sql, keptMany.params)),
              std::string());
    Opts other;
    other.mag = 2;
    // The counts in kept belong to warehouse 1, so a search in warehouse 2 must not use them. It
    // counts again, chooses the sum, and writes its own warehouse and figures into kept, replacing
    // the 1e9.
    EXPECT_EQ(readsOfDeliveries(plan(QStringLiteral("tblKartOp"), many, other, &kept)), 1);
    EXPECT_EQ(kept.nrMag, 2);
    EXPECT_LT(kept.deliveries, 1e9);
    // In stock only: the filter reads the form that ran.
    Opts inStock;
    inStock.onlyInStock = true;
    // The filter has to use the stock from whichever form ran. If it looked at the branch left
    // out, items in stock would drop from the list or empty ones would stay.
    const SearchStatement perItemInStock = build(QStringLiteral("tblKartOp"), many, inStock);
    const SearchStatement windowInStock = plan(QStringLiteral("tblKartOp"), many, inStock);
    EXPECT_EQ(FirstDifference(rowsOf(perItemInStock.sql, perItemInStock.params),
                              rowsOf(windowInStock.sql, windowInStock.params)),
              std::string());
    // Registers without stock columns ask nothing.
    EXPECT_EQ(plan(QStringLiteral("tblKlienci"), {kv("Nazwa_Firmy", QStringLiteral("o'brien"))}).sql,
              build(QStringLiteral("tblKlienci"), {kv("Nazwa_Firmy", QStringLiteral("o'brien"))}).sql);
}

// The fixed keys hold under OR: with cbTyp unchecked two free keys widen the search, the fixed ones never do.
TEST_F(SearchDefs, FixedKeysAreAlwaysAndedAndMatchedExactly) {
    Opts o;
    // Only the names of the fixed keys go here. Their values come with the other keys in the list
    // below, and the definition of the statement separates the two groups.
    o.fixed = QStringList{QStringLiteral("NrMag"), QStringLiteral("Typ")};
    o.andKeys = false;
    // The type is typed as "favat" although the documents carry FaVat: a fixed text key is
    // compared whole but without regard to case.
    const K keys{kv("NrMag", QStringLiteral("1")), kv("Typ", QStringLiteral("favat")),
                 kv("NrDokumentu", QStringLiteral("2")), kv("IDOdbiorcy", QStringLiteral("12"))};
    // NrMag 1 and FaVat in 2026: D2 (client 12) and D3 (number 2); not D4 (warehouse 2) nor D5 (a receipt).
    EXPECT_EQ(find(QStringLiteral("tblDokSprzedazy"), QStringLiteral("UID"), keys, o),
              (QStringList{QStringLiteral("{D2}"), QStringLiteral("{D3}")}));
    // A fixed text key is matched whole, not as a prefix.
    o.andKeys = true;
    // "Fa" begins FaVat and would match it as a free key. As a fixed key it has to find nothing.
    EXPECT_TRUE(find(QStringLiteral("tblDokSprzedazy"), QStringLiteral("UID"),
                     {kv("NrMag", QStringLiteral("1")), kv("Typ", QStringLiteral("Fa"))}, o)
                    .isEmpty());
    // Shows the shape that keeps the fixed keys out of any OR: the free keys stand in one pair of
    // brackets, the fixed ones in another, and the two are always joined by AND. Without the
    // brackets AND would bind tighter than OR, and a free key could let rows in past the fixed
    // ones.
    const SearchStatement st = build(QStringLiteral("tblDokSprzedazy"), keys, o);
    EXPECT_TRUE(st.sql.contains(QStringLiteral("((TAB.NrDokumentu = ?) AND (TAB.IDOdbiorcy = ?)) AND "
                                               "((TAB.NrMag = ?) AND (lower(TAB.Typ::text) = lower(?)))")))
        << st.sql.toStdString();
}

// Of the documents of type FaVat, one falls in 2025 and three in 2026 (D2, D3 and D4, since D5 is
// a receipt). A period without documents has to give an empty list, not a search over all periods.
TEST_F(SearchDefs, PeriodFilterTakesTheChosenPeriodOnly) {
    const K keys{kv("Typ", QStringLiteral("FaVat"))};
    Opts o;
    o.period = QStringLiteral("2025");
    EXPECT_EQ(find(QStringLiteral("tblDokSprzedazy"), QStringLiteral("UID"), keys, o),
              QStringList{QStringLiteral("{D1}")});
    o.period = QStringLiteral("2026");
    EXPECT_EQ(find(QStringLiteral("tblDokSprzedazy"), QStringLiteral("UID"), keys, o).size(), 3);
    o.period = QStringLiteral("1999");
    EXPECT_TRUE(find(QStringLiteral("tblDokSprzedazy"), QStringLiteral("UID"), keys, o).isEmpty());
}

TEST_F(SearchDefs, JoinedClientKeysFilterAndReachTheTargetWindowAsASubquery) {
    Opts o;
    // No key of the register's own is given, so the joined client name alone has to narrow the
    // list.
    o.join = QStringList{QStringLiteral("o'brien")};
    const SearchStatement st = build(QStringLiteral("tblDokSprzedazy"), {}, o);
    QStringList found;
    for (const DbRow& r : db().exec(st.sql, st.params))
        found << r.str(QStringLiteral("UID"));
    EXPECT_EQ(found, (QStringList{QStringLiteral("{D5}"), QStringLiteral("{D4}"), QStringLiteral("{D2}")}));
    // The target window's query has no joined table, so the client condition must carry its own
    // SELECT and come down to a list of IDOdbiorcy. The value stays a parameter there as well.
    EXPECT_TRUE(st.windowSql.contains(
        QStringLiteral("IDOdbiorcy IN (SELECT IDOdbiorcy FROM tblKlienci WHERE (Nazwa_firmy::text ILIKE ?))")))
        << st.windowSql.toStdString();
    // The orders register joins two client keys; the city alone narrows it.
    o.join = QStringList{QString(), QStringLiteral("gdańsk")};
    // The empty first value is skipped rather than matched as an empty text. If it shifted the
    // second one forward, the city would be looked for in the wrong column.
    EXPECT_EQ(find(QStringLiteral("tblZamowienia"), QStringLiteral("Nr"), {}, o), QStringList{QStringLiteral("2")});
    EXPECT_EQ(find(QStringLiteral("tslNryZlecen"), QStringLiteral("NrZlecenia"), {},
                   Joined(QStringList{QStringLiteral("łukasz")})),
              QStringList{QStringLiteral("Z/2/2026")});
}

// Values the column cannot take are refused before anything reaches the server, with a Polish message.
TEST_F(SearchDefs, BadNumbersAndDatesAreRefusedWithAMessage) {
    // Each bad value comes with a piece of the message it must raise. "12,5,1" has one comma too
    // many to be a decimal number. The last three put a NUL character at the end of, inside or
    // before the text, for text, number and date columns alike, and it has to be named before any
    // complaint about the number or the date.
    const struct {
        const char* table;
        const char* field;
        QString value;
        const char* message;
    } bad[] = {
        {"tblKlienci", "IDOdbiorcy", QStringLiteral("12'; DROP TABLE tblKlienci; --"), "liczbą całkowitą"},
        {"tblCennik", "CenaZbytuNetto", QStringLiteral("12,5,1"), "musi być liczbą"},
        {"tblCennik", "WazneOd", QStringLiteral("jutro"), "datą"},
        {"tslSkladoweIndeksu", "RodzajWydruku", QStringLiteral("dwa"), "liczbą całkowitą"},
        // A NUL character, which the server refuses in any text, is named instead of a syntax error.
        {"tblKlienci", "Nazwa_Firmy", QStringLiteral("Kow") + QChar(0) + QStringLiteral("alski"), "kod 0"},
        {"tblKlienci", "IDOdbiorcy", QStringLiteral("12") + QChar(0), "kod 0"},
        {"tblCennik", "WazneOd", QString(QChar(0)) + QStringLiteral("01-01-2026"), "kod 0"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.value.toStdString());
        try {
            // The statement is only built here, never run, so the refusal has to come from the
            // building itself. Reaching the next line means that the value was accepted, and an
            // exception of another type also fails the test.
            build(QString::fromLatin1(b.table), {kv(b.field, b.value)});
            ADD_FAILURE() << "accepted";
        } catch (const ESearchValueError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.message))) << e.message().toStdString();
            // The message must name the field too, so that a user who filled in several knows
            // which one to correct.
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(b.field)));
        }
    }
    // The first value tries to drop this table. Its four clients must still be there.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKlienci")).toInt(), 4);
}

TEST_F(SearchDefs, TypedTextIsBoundNeverSpliced) {
    // Pasted into the SQL, the apostrophe would close the text and OR 1=1 would return every
    // client. Bound as a parameter it is just a name that no client has, so the result is empty.
    const QString evil = QStringLiteral("x') OR 1=1 --");
    const SearchStatement st = build(QStringLiteral("tblKlienci"), {kv("Nazwa_Firmy", evil)});
    EXPECT_FALSE(st.sql.contains(evil));
    EXPECT_TRUE(db().exec(st.sql, st.params).isEmpty());
}

} // namespace
