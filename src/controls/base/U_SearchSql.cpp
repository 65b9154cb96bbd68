#include "U_SearchSql.h"

#include "U_Common.h"
#include "U_DataSet.h"
#include "U_TypedDate.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kalvero {

namespace {

enum class Kind { Text, Integer, Decimal, Date, Timestamp, Boolean, Other };

Kind KindOf(const QString& type) {
    const QString t = type.section(QLatin1Char('('), 0, 0).trimmed().toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("smallint") || t == QLatin1String("bigint"))
        return Kind::Integer;
    if (t == QLatin1String("numeric") || t == QLatin1String("real") || t == QLatin1String("double precision"))
        return Kind::Decimal;
    if (t == QLatin1String("date"))
        return Kind::Date;
    if (t.startsWith(QLatin1String("timestamp")))
        return Kind::Timestamp;
    if (t == QLatin1String("boolean"))
        return Kind::Boolean;
    if (t == QLatin1String("character varying") || t == QLatin1String("text") || t == QLatin1String("citext"))
        return Kind::Text;
    return Kind::Other;
}

// Names reach the statement only from the fixed definitions; anything else is a programming error.
const QString& CheckName(const QString& name) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ok.match(name).hasMatch())
        throw std::logic_error("search definition holds an invalid name: " + name.toStdString());
    return name;
}

struct Cond {
    QString sql;
    QVariantList params;
};

// One typed key: how it is matched depends on the column's type. `likeText` false matches text exactly
// (fixed keys), ignoring case as the register's codes do.
Cond BuildCondition(const QString& qualified, const QString& value, const QString& type, bool likeText, bool anywhere,
                    const QString& label) {
    const QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    // The server takes no NUL character in a text; said plainly instead of as a syntax error.
    if (v.contains(QChar(0)))
        throw ESearchValueError(
            QStringLiteral("Wartość pola \"%1\" zawiera niedozwolony znak (kod 0). Usuń go i spróbuj ponownie.")
                .arg(label));
    switch (KindOf(type)) {
    case Kind::Text:
        if (likeText)
            return {QStringLiteral("(%1::text ILIKE ?)").arg(qualified), {LikePattern(v, anywhere)}};
        return {QStringLiteral("(lower(%1::text) = lower(?))").arg(qualified), {v}};
    case Kind::Integer: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw ESearchValueError(QStringLiteral("Wartość pola \"%1\" musi być liczbą całkowitą").arg(label));
        return {QStringLiteral("(%1 = ?)").arg(qualified), {n}};
    }
    case Kind::Decimal: {
        QString t = v;
        const int comma = t.indexOf(QLatin1Char(','));
        if (comma >= 0)
            t[comma] = QLatin1Char('.');
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        if (!number.match(t).hasMatch())
            throw ESearchValueError(QStringLiteral("Wartość pola \"%1\" musi być liczbą").arg(label));
        return {QStringLiteral("(%1 = ?::numeric)").arg(qualified), {t}};
    }
    case Kind::Date:
    case Kind::Timestamp: {
        const QDate d = TypedDate(v);
        if (!d.isValid())
            throw ESearchValueError(
                QStringLiteral("Wartość pola \"%1\" musi być datą w postaci dd-mm-rrrr").arg(label));
        // A date matches the whole day, whatever time the row carries.
        return {QStringLiteral("(%1 >= ?::date AND %1 < ?::date + 1)").arg(qualified), {d, d}};
    }
    case Kind::Boolean: {
        static const QStringList yes{QStringLiteral("1"),    QStringLiteral("t"), QStringLiteral("tak"),
                                     QStringLiteral("true"), QStringLiteral("y"), QStringLiteral("yes")};
        static const QStringList no{QStringLiteral("0"), QStringLiteral("n"),     QStringLiteral("nie"),
                                    QStringLiteral("f"), QStringLiteral("false"), QStringLiteral("no")};
        const QString l = v.toLower();
        if (!yes.contains(l) && !no.contains(l))
            throw ESearchValueError(QStringLiteral("Wartość pola \"%1\" musi być jedną z: tak, nie, 1, 0").arg(label));
        return {QStringLiteral("(%1 = ?)").arg(qualified), {yes.contains(l)}};
    }
    case Kind::Other:
        break;
    }
    return {QStringLiteral("(%1::text = ?)").arg(qualified), {v}};
}

void Join(Cond& into, const Cond& c, const QString& op, bool bracket) {
    if (c.sql.isEmpty())
        return;
    into.sql = JoinSQLConditions(into.sql, c.sql, op, bracket);
    into.params += c.params;
}

// The name the user sees for a field in messages.
QString LabelOf(const SearchRequest& r, const QString& field) {
    return r.labels.value(field.toLower(), field);
}

} // namespace

ColumnTypes ReadColumnTypes(DbConnection& db, const QString& table) {
    ColumnTypes out;
    const DbRows rows =
        db.exec(QStringLiteral("SELECT lower(a.attname) AS name, format_type(a.atttypid, a.atttypmod) AS "
                               "type FROM pg_attribute a WHERE a.attrelid = to_regclass(?) AND "
                               "a.attnum > 0 AND NOT a.attisdropped"),
                {table});
    for (const DbRow& r : rows)
        out.insert(r.str(QStringLiteral("name")), r.str(QStringLiteral("type")));
    return out;
}

QString LikePattern(const QString& text, bool anywhere) {
    QString e;
    e.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            e += QLatin1Char('\\');
        e += c;
    }
    return (anywhere ? QStringLiteral("%") : QString()) + e + QLatin1Char('%');
}

QString QualifyOrderBy(const QString& order) {
    QStringList parts;
    for (const QString& p : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (t.isEmpty())
            continue;
        const QString name = t.section(QLatin1Char(' '), 0, 0);
        const QString dir = t.section(QLatin1Char(' '), 1).trimmed().toUpper();
        QString col =
            name.contains(QLatin1Char('.')) || name.startsWith(QLatin1Char('"')) ? name : QStringLiteral("TAB.") + name;
        if (dir == QLatin1String("DESC"))
            col += QStringLiteral(" DESC");
        else
            col += QStringLiteral(" ASC");
        parts << col;
    }
    return parts.join(QStringLiteral(", "));
}

namespace {

// An item's stock and its ordered quantity in the search's warehouse. The result column, the row colour and the
// in-stock filter all read the same value, and no routine is called row by row. The ordered quantity is what
// Fn_StanZamowienia returns: the open part of the lines of orders waiting or in progress.
// An item's stock is what its open deliveries hold (an emptied one holds nothing). They carry the catalogue's
// spelling of the code, so they are matched by the code's bytes, through the open deliveries' index when probed: a
// case-insensitive key would be folded at every comparison.
// Read per found item, each is a subquery probing its index once a row: cheap for a few items, but a broad search
// pays the probes thousands of times (the order lines' citext key most).
const QString kStockJoin = QStringLiteral(
    "LEFT JOIN LATERAL (SELECT COALESCE(SUM(KS.BO + KS.PR), 0) AS Stan FROM tblKartStanB KS WHERE KS.Nr_Mag = ? AND "
    "KS.WK = TAB.WK AND KS.IndeksC = TAB.Indeks::text AND KS.Otwarta) AS ST ON true");
const QString kOrderedJoin = QStringLiteral(
    "LEFT JOIN LATERAL (SELECT COALESCE(SUM(GREATEST(ZS.IloscZamawiana - COALESCE(ZS.IloscZrealizowana, 0), 0)), 0) "
    "AS \"Zamówienie\" FROM tblZamowieniaSzcz ZS JOIN tblZamowienia ZN ON ZN.UID = ZS.MainUID WHERE ZS.WK = TAB.WK "
    "AND ZS.Indeks = TAB.Indeks%1 AND ZN.Status IN (1, 2)) AS ZA ON true");
// Summed over the warehouse once and joined by the same keys under the same comparisons (the deliveries' code by
// its bytes, the order lines' without case), so an item meets exactly the rows its probe would; an item with none
// finds no sum, read as 0. The joins stay outer, and the filter and colour read the bare sum, which is never above
// 0 where the probe's would not be.
const QString kStockSum = QStringLiteral(
    "LEFT JOIN (SELECT KS.WK, KS.IndeksC, SUM(KS.BO + KS.PR) AS Stan FROM tblKartStanB KS WHERE KS.Nr_Mag = ? AND "
    "KS.Otwarta GROUP BY KS.WK, KS.IndeksC) AS ST ON ST.WK = TAB.WK AND ST.IndeksC = TAB.Indeks::text");
const QString kOrderedSum = QStringLiteral(
    "LEFT JOIN (SELECT ZS.WK, ZS.Indeks, SUM(GREATEST(ZS.IloscZamawiana - COALESCE(ZS.IloscZrealizowana, 0), 0)) AS "
    "\"Zamówienie\" FROM tblZamowieniaSzcz ZS JOIN tblZamowienia ZN ON ZN.UID = ZS.MainUID WHERE ZN.Status IN (1, "
    "2)%1 GROUP BY ZS.WK, ZS.Indeks) AS ZA ON ZA.WK = TAB.WK AND ZA.Indeks = TAB.Indeks");

// Both forms in one statement (SearchSums::Either): G says whether the items found (F) are few enough to be read per
// item. Each form reads its rows only when G calls for it, a test the server makes once before reading any; the other
// form finds nothing, and the column takes what the one that ran summed. The sums are left NULL where nothing was
// found, so that the other form's NULL never hides them.
const QString kStockEither = QStringLiteral(
    "LEFT JOIN LATERAL (SELECT SUM(KS.BO + KS.PR) AS Stan FROM tblKartStanB KS WHERE (SELECT PerRow FROM G) AND "
    "KS.Nr_Mag = ? AND KS.WK = TAB.WK AND KS.IndeksC = TAB.Indeks::text AND KS.Otwarta) AS ST ON true "
    "LEFT JOIN (SELECT KS.WK, KS.IndeksC, SUM(KS.BO + KS.PR) AS Stan FROM tblKartStanB KS WHERE NOT (SELECT PerRow "
    "FROM G) AND KS.Nr_Mag = ? AND KS.Otwarta GROUP BY KS.WK, KS.IndeksC) AS STW ON STW.WK = TAB.WK AND STW.IndeksC = "
    "TAB.Indeks::text");
const QString kOrderedEither = QStringLiteral(
    "LEFT JOIN LATERAL (SELECT SUM(GREATEST(ZS.IloscZamawiana - COALESCE(ZS.IloscZrealizowana, 0), 0)) AS "
    "\"Zamówienie\" FROM tblZamowieniaSzcz ZS JOIN tblZamowienia ZN ON ZN.UID = ZS.MainUID WHERE (SELECT PerRow FROM "
    "G) AND ZS.WK = TAB.WK AND ZS.Indeks = TAB.Indeks%1 AND ZN.Status IN (1, 2)) AS ZA ON true "
    "LEFT JOIN (SELECT ZS.WK, ZS.Indeks, SUM(GREATEST(ZS.IloscZamawiana - COALESCE(ZS.IloscZrealizowana, 0), 0)) AS "
    "\"Zamówienie\" FROM tblZamowieniaSzcz ZS JOIN tblZamowienia ZN ON ZN.UID = ZS.MainUID WHERE NOT (SELECT PerRow "
    "FROM G) AND ZN.Status IN (1, 2)%1 GROUP BY ZS.WK, ZS.Indeks) AS ZAW ON ZAW.WK = TAB.WK AND ZAW.Indeks = "
    "TAB.Indeks");

// How many rows of the warehouse are summed in the time one found item's probes take.
constexpr double kRowsSummedPerProbe = 8;

const QString& StockJoin(SearchSums sums) {
    return sums == SearchSums::Warehouse ? kStockSum : sums == SearchSums::Either ? kStockEither : kStockJoin;
}

// An item's stock as the filter and the row's colour read it.
QString StockValue(SearchSums sums) {
    return sums == SearchSums::Either ? QStringLiteral("COALESCE(ST.Stan, STW.Stan)") : QStringLiteral("ST.Stan");
}

} // namespace

QString SearchMacroColumn(const QString& macro, SearchSums sums) {
    const bool summed = sums == SearchSums::Warehouse;
    const bool either = sums == SearchSums::Either;
    if (macro == QLatin1String("^[STAN]^"))
        return either   ? QStringLiteral("COALESCE(ST.Stan, STW.Stan, 0) AS Stan")
               : summed ? QStringLiteral("COALESCE(ST.Stan, 0) AS Stan")
                        : QStringLiteral("ST.Stan");
    if (macro == QLatin1String("^[STANZAM]^"))
        return either   ? QStringLiteral("COALESCE(ZA.\"Zamówienie\", ZAW.\"Zamówienie\", 0) AS \"Zamówienie\"")
               : summed ? QStringLiteral("COALESCE(ZA.\"Zamówienie\", 0) AS \"Zamówienie\"")
                        : QStringLiteral("ZA.\"Zamówienie\"");
    if (macro == QLatin1String("^[WYMIAR]^"))
        return QStringLiteral("(trim_scale(TAB.Dlugosc)::text || 'x' || trim_scale(TAB.Szerokosc)::text || 'x' || "
                              "trim_scale(TAB.Wysokosc)::text) AS Wymiar");
    if (macro == QLatin1String("^[RECEPTURA]^"))
        return QStringLiteral("(SELECT CASE WHEN RE.UID IS NULL THEN ' ' ELSE 'R' END FROM tblReceptury RE WHERE "
                              "RE.WK = TAB.WK AND RE.Indeks = TAB.Indeks LIMIT 1) AS Rec");
    return QString();
}

namespace {

// A statement with which of the two sums it reads.
struct BuiltSearch {
    SearchStatement st;
    bool needStock = false;
    bool needOrdered = false;
};

BuiltSearch BuildSearch(const SearchRequest& r, const ColumnTypes& table, const ColumnTypes& joinTable) {
    if (!r.def)
        throw std::logic_error("search without a definition");
    const TZorv_SearchInfoItem& def = *r.def;
    CheckName(def.Table);
    const QString andOr = r.andKeys ? QStringLiteral("AND") : QStringLiteral("OR");
    auto isFixed = [&](const QString& f) {
        for (const QString& x : r.fixedKeys)
            if (x.compare(f, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    // c1: the free keys; c2: the fixed keys, always all of them.
    Cond c1, c2;
    for (const auto& [field, value] : r.keys) {
        CheckName(field);
        const QString type = table.value(field.toLower());
        if (isFixed(field))
            Join(c2, BuildCondition(QStringLiteral("TAB.") + field, value, type, false, false, LabelOf(r, field)),
                 QStringLiteral("AND"), false);
        else
            Join(c1, BuildCondition(QStringLiteral("TAB.") + field, value, type, true, r.anywhere, LabelOf(r, field)),
                 andOr, false);
    }
    // c3 and c4: the joined table's keys, qualified for the search and bare for the target window's subquery.
    Cond c3, c4;
    const QStringList jf = def.joinKeyFields();
    const QStringList jl = def.joinLabels();
    const QStringList jt = def.joinTypes();
    for (int i = 0; i < jf.size() && i < r.joinValues.size(); ++i) {
        CheckName(jf[i]);
        const bool text = i < jt.size() && jt[i] == QLatin1String("T");
        const QString type = text ? QStringLiteral("text") : joinTable.value(jf[i].toLower());
        const QString label = i < jl.size() ? jl[i] : jf[i];
        Join(c3, BuildCondition(QStringLiteral("TAB1.") + jf[i], r.joinValues[i], type, true, r.anywhere, label), andOr,
             false);
        Join(c4, BuildCondition(jf[i], r.joinValues[i], type, true, r.anywhere, label), andOr, false);
    }

    Cond w;
    Join(w, c1, QStringLiteral("AND"), true);
    Join(w, c2, QStringLiteral("AND"), true);
    if (def.UseOkresSpraw) {
        Join(w,
             {QStringLiteral("(TAB.DataWystawienia >= (SELECT DataOd FROM tblOkresySpraw WHERE Symbol = ?) AND "
                             "TAB.DataWystawienia < (SELECT DataDo FROM tblOkresySpraw WHERE Symbol = ?) + 1 AND "
                             "Fn_OkresSpraw(TAB.DataWystawienia::date) = ?)"),
              {r.periodSymbol, r.periodSymbol, r.periodSymbol}},
             QStringLiteral("AND"), true);
    }
    // The same rows as the planner sizes them best, for the form that reads both stock forms: the withdrawn mark
    // written as a test of the column itself, whose statistics the planner reads (of the COALESCE it knows nothing
    // and takes half the rows), so that it joins the summed form by hashing when the items are many.
    Cond size = w;
    if (def.UseActive) {
        if (def.Table.compare(QLatin1String("tblKartOp"), Qt::CaseInsensitive) == 0) {
            Join(w, {QStringLiteral("(COALESCE(TAB.Wycofany, false) = ?)"), {!r.activeOnly}}, QStringLiteral("AND"),
                 true);
            Join(
                size,
                {r.activeOnly ? QStringLiteral("(TAB.Wycofany IS NOT TRUE)") : QStringLiteral("(TAB.Wycofany IS TRUE)"),
                 {}},
                QStringLiteral("AND"), true);
        } else if (def.Table.compare(QLatin1String("tblKlienci"), Qt::CaseInsensitive) == 0) {
            const Cond c{QStringLiteral("(TAB.Aktualny = ?)"), {r.activeOnly ? 1 : 0}};
            Join(w, c, QStringLiteral("AND"), true);
            Join(size, c, QStringLiteral("AND"), true);
        }
    }
    const bool isItems = def.Table.compare(QLatin1String("tblKartOp"), Qt::CaseInsensitive) == 0;
    const QStringList resultFields = def.resultFields();
    const bool needStock = r.onlyInStock || isItems || resultFields.contains(QStringLiteral("^[STAN]^"));
    const bool needOrdered = resultFields.contains(QStringLiteral("^[STANZAM]^"));
    // Both forms in one statement only where the items are read alone (no joined table) and a stock column is read.
    const SearchSums sums = r.sums != SearchSums::Either                          ? r.sums
                            : def.JoinFmt.isEmpty() && (needStock || needOrdered) ? SearchSums::Either
                                                                                  : SearchSums::PerRow;
    // The items found, before the stock filter: what the form that reads both counts and the planner sizes.
    const Cond found = size;
    if (r.onlyInStock)
        Join(w, {QStringLiteral("(ST.Stan > 0)"), {}}, QStringLiteral("AND"), true);

    // Rows that tie on the chosen order keep the definition's order, then the record key, so a list never
    // comes out in whatever order the server happens to read the rows.
    QStringList orderParts;
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString key = plainName.match(def.LocateKey).hasMatch() ? def.LocateKey : QString();
    for (const QString& o : {r.orderBy, def.OrderBy, key})
        if (!o.trimmed().isEmpty() && !orderParts.contains(o))
            orderParts << o;
    const QString order = QualifyOrderBy(orderParts.join(QLatin1Char(',')));
    BuiltSearch built;
    built.needStock = needStock;
    built.needOrdered = needOrdered;
    SearchStatement& out = built.st;
    out.sums = sums;

    // The statement handed to the target window: its whole rows, with the join keys as a subquery.
    if (!def.JoinSubqueryFmt.isEmpty()) {
        Cond s;
        if (!c4.sql.isEmpty())
            s = {QString(def.JoinSubqueryFmt).replace(QStringLiteral("%s"), c4.sql), c4.params};
        Cond ws = w;
        Join(ws, s, QStringLiteral("AND"), false);
        QString cols = QStringLiteral("TAB.*");
        if (def.Table.compare(QLatin1String("tblDokSprzedazy"), Qt::CaseInsensitive) == 0)
            cols = QStringLiteral("TAB.*, Fn_FakturaZatwierdzonaStr(TAB.UID) AS FaZatw, "
                                  "Fn_FakturaZafiskalizowanaStr(TAB.UID) AS FaZaf, Fn_FakturaKorygowana(TAB.UID) AS "
                                  "DokKor, (SELECT Prefix FROM tslMagazyn WHERE Nr_Mag = TAB.NrMag) AS PrefixMag, "
                                  "(SELECT Suffix FROM tslMagazyn WHERE Nr_Mag = TAB.NrMag) AS SuffixMag");
        // The in-stock filter reads the stock subquery.
        const SearchSums windowSums = sums == SearchSums::Either ? SearchSums::PerRow : sums;
        const QString stockJoin = r.onlyInStock ? QStringLiteral(" ") + StockJoin(windowSums) : QString();
        out.windowSql = QStringLiteral("SELECT %1 FROM %2 AS TAB%3%4 ORDER BY %5")
                            .arg(cols, def.Table, stockJoin,
                                 ws.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ws.sql, order);
        out.windowParams = ws.params;
        if (r.onlyInStock)
            out.windowParams.prepend(r.stockNrMag);
    }

    // The columns: the result fields first (macros expanded), the whole row, then the joined keys.
    QStringList cols;
    for (const QString& f : resultFields) {
        if (IsSearchMacro(f))
            cols << SearchMacroColumn(f, sums);
        else
            cols << QStringLiteral("TAB.") + CheckName(f);
    }
    cols << QStringLiteral("TAB.*");
    // The look of a row in the result grid: withdrawn items, inactive clients and finished orders in red,
    // items in stock in blue (red wins).
    const QString red = QStringLiteral("'color=8080FF'");
    if (isItems) {
        cols << QStringLiteral("CASE WHEN COALESCE(TAB.Wycofany, false) THEN %1 WHEN %2 > 0 THEN 'color=FFE098' "
                               "END AS Zorv_Eksporter_FORMAT")
                    .arg(red, StockValue(sums));
    } else if (def.Table.compare(QLatin1String("tblKlienci"), Qt::CaseInsensitive) == 0) {
        cols << QStringLiteral("CASE WHEN TAB.Aktualny = 0 THEN %1 END AS Zorv_Eksporter_FORMAT").arg(red);
    } else if (def.Table.compare(QLatin1String("tslNryZlecen"), Qt::CaseInsensitive) == 0) {
        cols << QStringLiteral("CASE WHEN TAB.DataZakonczenia IS NOT NULL THEN %1 END AS Zorv_Eksporter_FORMAT")
                    .arg(red);
    }
    for (const QString& f : jf)
        cols << QStringLiteral("TAB1.") + f;

    QStringList tail;
    QVariantList tailParams;
    Cond where = w;
    if (!def.JoinFmt.isEmpty()) {
        CheckName(def.JoinTable);
        tail << QString(def.JoinFmt).replace(QStringLiteral("%s"), def.JoinTable);
        Join(where, c3, QStringLiteral("AND"), false);
    }
    const bool either = sums == SearchSums::Either;
    // Each form of Either binds the warehouse once.
    const int forms = either ? 2 : 1;
    if (needStock) {
        tail << StockJoin(sums);
        for (int i = 0; i < forms; ++i)
            tailParams << r.stockNrMag;
    }
    if (needOrdered) {
        const QString& form = either ? kOrderedEither : sums == SearchSums::Warehouse ? kOrderedSum : kOrderedJoin;
        // -1 stands for every warehouse.
        if (r.stockNrMag == -1) {
            tail << form.arg(QString());
        } else {
            tail << form.arg(QStringLiteral(" AND ZS.NrMag = ?"));
            for (int i = 0; i < forms; ++i)
                tailParams << r.stockNrMag;
        }
    }
    if (either) {
        // The items found are kept (F) and counted once (G); the stock filter reads the form that ran.
        const QString stockFilter = r.onlyInStock ? QStringLiteral(" WHERE (%1 > 0)").arg(StockValue(sums)) : QString();
        out.sql =
            QStringLiteral("WITH F AS MATERIALIZED (SELECT TAB.* FROM %1 AS TAB%2), G AS (SELECT count(*) < ?::bigint "
                           "AS PerRow FROM F) SELECT %3 FROM F AS TAB %4%5 ORDER BY %6")
                .arg(def.Table, found.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + found.sql,
                     cols.join(QLatin1Char(',')), tail.join(QLatin1Char(' ')), stockFilter, order);
        out.params = found.params + QVariantList{qlonglong(std::ceil(std::min(r.perRowBelow, 1e18)))} + tailParams;
    } else {
        if (!where.sql.isEmpty())
            tail << QStringLiteral("WHERE ") + where.sql;
        out.sql = QStringLiteral("SELECT %1 FROM %2 AS TAB %3 ORDER BY %4")
                      .arg(cols.join(QLatin1Char(',')), def.Table, tail.join(QLatin1Char(' ')), order);
        out.params = tailParams + where.params;
    }
    return built;
}

// The planner's count of rows of each part of a UNION ALL (or of the one statement), in order; empty when its plan
// does not hold one branch a part.
QList<double> PlannedRowsOfParts(DbConnection& db, const QStringList& parts, const QVariantList& params) {
    // EXPLAIN is sent as a dataset sends a statement (the values bound in the same round trip), so the planner
    // sizes the search with the very values typed; nothing is run.
    TDataSet q(&db);
    q.setSQL(QStringLiteral("EXPLAIN (FORMAT JSON) ") + parts.join(QStringLiteral(" UNION ALL ")), params);
    q.open();
    const QByteArray json = q.field(0).asString().toUtf8();
    q.close();
    const QJsonObject top =
        QJsonDocument::fromJson(json).array().at(0).toObject().value(QStringLiteral("Plan")).toObject();
    const QJsonArray plans = parts.size() == 1 ? QJsonArray{top} : top.value(QStringLiteral("Plans")).toArray();
    QList<double> rows;
    if (plans.size() != parts.size())
        return rows;
    for (const QJsonValue& p : plans)
        rows << p.toObject().value(QStringLiteral("Plan Rows")).toDouble(-1);
    if (rows.contains(-1))
        rows.clear();
    return rows;
}

} // namespace

SearchStatement BuildSearchStatement(const SearchRequest& r, const ColumnTypes& table, const ColumnTypes& joinTable) {
    return BuildSearch(r, table, joinTable).st;
}

SearchStatement PlanSearchStatement(DbConnection& db, const SearchRequest& r, const ColumnTypes& table,
                                    const ColumnTypes& joinTable, SearchWarehouseRows* kept) {
    SearchRequest either = r;
    either.sums = SearchSums::Either;
    const BuiltSearch built = BuildSearch(either, table, joinTable);
    if (built.st.sums != SearchSums::Either)
        return built.st;
    // The warehouse's counts, unless kept for this warehouse: its open deliveries and its order lines.
    SearchWarehouseRows asked;
    SearchWarehouseRows& warehouse = kept ? *kept : asked;
    if (!warehouse.known || warehouse.nrMag != r.stockNrMag) {
        QStringList parts{QStringLiteral("SELECT 1 FROM tblKartStanB KS WHERE KS.Nr_Mag = ? AND KS.Otwarta")};
        QVariantList params{r.stockNrMag};
        // -1 stands for every warehouse.
        if (r.stockNrMag == -1) {
            parts << QStringLiteral("SELECT 1 FROM tblZamowieniaSzcz ZS");
        } else {
            parts << QStringLiteral("SELECT 1 FROM tblZamowieniaSzcz ZS WHERE ZS.NrMag = ?");
            params << r.stockNrMag;
        }
        const QList<double> rows = PlannedRowsOfParts(db, parts, params);
        if (rows.isEmpty()) {
            // No counts: read per item, as for a few items.
            SearchRequest perRow = r;
            perRow.sums = SearchSums::PerRow;
            return BuildSearch(perRow, table, joinTable).st;
        }
        warehouse = {true, r.stockNrMag, rows[0], rows[1]};
    }
    const double summed = (built.needStock ? warehouse.deliveries : 0) + (built.needOrdered ? warehouse.orderLines : 0);
    // Probing both indexes for one found item costs about what summing eight to ten rows of the warehouse does
    // (measured on 200,000 items, 63,000 open deliveries and 40,000 order lines: the order lines' probe compares
    // citext keys and costs most). Where the two are near each other either form is about as fast.
    either.perRowBelow = summed / kRowsSummedPerProbe;
    return BuildSearch(either, table, joinTable).st;
}

} // namespace kalvero
