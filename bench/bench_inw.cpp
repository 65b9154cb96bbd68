// Stocktaking on large data, each routine against one hand-written statement that writes or reads the same rows:
// (1) count sheets for 50,000 items with stock made by sp_GenerujInw (through InwDb::Generuj) against one
// INSERT ... SELECT of the same lines (goal: within 3 times); (2) the trial settlement of 50,000 counted lines by
// sp_RozliczInw (through InwDb::Rozlicz) against one INSERT ... SELECT of the same settlement rows, book prices
// included (goal: within 3 times); (3) the stock-levels list of sp_PobierzStany with the limit the window starts
// with (50) over 200,000 items against the bare aggregate query of the same rows (goal: within 2 times).
// Like with like: both sides run in the same run on the same rows, alternating round by round so they share the
// cache state; the writing steps run inside a transaction rolled back afterwards, so every round starts from the
// same tables. One untimed warm-up round, then the median of five. The results of both sides are compared (an
// md5 of the rows written or read) so a fast hand-written side cannot be fast by doing less.
// Needs the test cluster: build/tests/kalvero_testdb start (and stop).
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"
#include "U_DbError.h"
#include "U_InwDb.h"
#include "U_StanyMagDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

// Warehouse 1 holds stock of 200,000 items (every seventh at 0) and customer orders; warehouse 2 holds two
// deliveries of each of 50,000 of them. Stocktaking 1 of warehouse 2 has no sheets yet; stocktaking 2 has a
// sheet of 50,000 counted lines, every tenth with a typed price.
const char* kData = R"(
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, 'T' || lpad(g::text, 6, '0'), 'towar ' || (g * 7919 % 200003), 1, 'Wszystko', 'szt', '23'
      FROM generate_series(1, 200000) g;
INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, CenaZakupu, BO)
    SELECT '{A' || g || '}', 1, 1, 'T' || lpad(g::text, 6, '0'), DATE '2026-01-01', (g % 311) + 0.25, g % 7
      FROM generate_series(1, 200000) g;
INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, CenaZakupu, BO)
    SELECT '{B' || g || '-' || d || '}', 2, 1, 'T' || lpad(g::text, 6, '0'), DATE '2026-01-01' + d * 30,
           (g % 211) + d + 0.5, g % 9 + d
      FROM generate_series(4, 200000, 4) g, generate_series(1, 2) d;
INSERT INTO tblZamowienia (UID, IDOdbiorcy, Data, Dok_NrMag, Status)
    SELECT '{Z' || g || '}', 1, DATE '2026-01-01', 1, g % 3 + 1 FROM generate_series(1, 5000) g;
INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana, CenaZbytuNetto,
                               CenaZbytuBrutto)
    SELECT '{Z' || (g % 5000 + 1) || '}', 1, 1, 'T' || lpad((g * 7 % 200000 + 1)::text, 6, '0'), 5, g % 3, 1, 1.23
      FROM generate_series(1, 40000) g;
INSERT INTO tblInwWykaz (ID, NrInw, NrMag, Symbol, DataInw)
    VALUES (1, 1, 2, 'INW', DATE '2026-06-30'), (2, 2, 2, 'INW', DATE '2026-06-30');
INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, Cena)
    SELECT 2, 'S1', g / 4, 1, 'T' || lpad(g::text, 6, '0'), g % 5, CASE WHEN g % 40 = 0 THEN 9.99 END
      FROM generate_series(4, 200000, 4) g;
ANALYZE;
)";

// The same lines sp_GenerujInw makes for an empty sheet of stocktaking 1, by name.
const char* kArkuszRecznie = R"(
INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, NrPartii, DataWaznosci, Poprawione)
SELECT 1, 'A1', row_number() OVER (ORDER BY k.Nazwa, k.Indeks), k.WK, k.Indeks, 0, NULL, NULL, false
  FROM (SELECT WK, Indeks FROM tblKartStanB WHERE Nr_Mag = 2 AND BO + PR > 0 GROUP BY WK, Indeks) b
  JOIN tblKartOp k ON k.WK = b.WK AND k.Indeks = b.Indeks
)";

// The same settlement rows sp_RozliczInw writes for stocktaking 2: the book price is the price typed on the sheet,
// else the item's book price on the stocktaking's day (latest standard-price change, else latest delivery up to
// that day, else latest delivery), found here for all items at once.
const char* kRozliczenieRecznie = R"(
INSERT INTO tblInwRozliczenie (ID, Lp, WK, Indeks, NrPartii, Il_f, Il_k, Cena_ewid, DataWaznosci, NrZezwSanepidu,
                               IDKrajuPochTowaru)
WITH sp AS (
    SELECT s.WK, s.Indeks, sum(s.Ilosc_fakt) AS Il_f,
           (array_agg(s.Cena ORDER BY s.NrArkusza, s.Lp) FILTER (WHERE s.Cena IS NOT NULL))[1] AS Cena,
           max(s.DataWaznosci) AS DataWaznosci, max(s.NrZezwSanepidu) AS NrZezwSanepidu,
           max(s.IDKrajuPochTowaru) AS IDKrajuPochTowaru
      FROM tblInwSpis s WHERE s.ID = 2 GROUP BY 1, 2),
st AS (
    SELECT b.WK, b.Indeks, sum(b.BO + b.PR) AS Il_k
      FROM tblKartStanB b WHERE b.Nr_Mag = 2 AND b.BO + b.PR <> 0 GROUP BY 1, 2),
cena AS (
    SELECT DISTINCT ON (b.WK, b.Indeks) b.WK, b.Indeks, b.CenaZakupu
      FROM tblKartStanB b
      LEFT JOIN (tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                 JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok AND kd.FnDok = 16)
             ON l.UID = b.UID_MainTab
     WHERE b.Nr_Mag = 2
     ORDER BY b.WK, b.Indeks, (l.UID IS NOT NULL AND b.Data_wystawienia <= TIMESTAMP '2026-06-30 23:59:59') DESC,
              b.Data_wystawienia <= TIMESTAMP '2026-06-30 23:59:59' DESC, b.Data_wystawienia DESC,
              b.Aktualizacja DESC, b.ID DESC)
SELECT 2, row_number() OVER (ORDER BY k.Nazwa, k.Indeks), k.WK, k.Indeks, '', coalesce(sp.Il_f, 0),
       coalesce(st.Il_k, 0), coalesce(sp.Cena, c.CenaZakupu, 0), sp.DataWaznosci, sp.NrZezwSanepidu,
       sp.IDKrajuPochTowaru
  FROM sp FULL JOIN st ON st.WK = sp.WK AND st.Indeks = sp.Indeks
  JOIN tblKartOp k ON k.WK = coalesce(sp.WK, st.WK) AND k.Indeks = coalesce(sp.Indeks, st.Indeks)
  JOIN tslKartMag m ON m.WK = k.WK AND m.TypKartoteki <> 2
  LEFT JOIN cena c ON c.WK = k.WK AND c.Indeks = k.Indeks
)";

// The stock list of warehouse 1 as the window first asks for it (items with stock, any name, first 50 by code),
// written directly: stock and deliveries per item, the customer orders of those items.
const char* kStanyRecznie = R"(
SELECT k.Indeks, k.Nazwa, s.Stan, k.JM, s.Dost::integer, coalesce(z.ZamAll, 0), coalesce(z.ZamWaiting, 0)
  FROM tblKartOp k
  JOIN LATERAL (SELECT sum(b.BO + b.PR) AS Stan, count(*) FILTER (WHERE b.BO + b.PR <> 0) AS Dost
                  FROM tblKartStanB b WHERE b.Nr_Mag = 1 AND b.WK = k.WK AND b.Indeks = k.Indeks) s ON s.Stan <> 0
  LEFT JOIN LATERAL (SELECT sum(greatest(zs.IloscZamawiana - coalesce(zs.IloscZrealizowana, 0), 0)) AS ZamAll,
                            sum(greatest(zs.IloscZamawiana - coalesce(zs.IloscZrealizowana, 0), 0))
                                FILTER (WHERE zz.Status = 1) AS ZamWaiting
                       FROM tblZamowieniaSzcz zs JOIN tblZamowienia zz ON zz.UID = zs.MainUID
                      WHERE zs.NrMag = 1 AND zs.WK = k.WK AND zs.Indeks = k.Indeks AND zz.Status IN (1, 2)) z ON true
 WHERE k.WK = 1
 ORDER BY k.Indeks
 LIMIT 50
)";

QString fingerprint(const DbRows& rows) {
    QStringList out;
    for (const DbRow& r : rows)
        for (int i = 0; i < r.count(); ++i)
            out << r.record().value(i).toString();
    return out.join(QLatin1Char('|'));
}

struct TWynik {
    double proc = 0;
    double hand = 0;
    bool same = false;
};

// Alternates the routine and the hand-written side; `check` reads the result inside the same transaction.
TWynik porownaj(DbConnection& c, bool write, const std::function<void()>& proc, const std::function<void()>& hand,
                const std::function<QString()>& check) {
    std::vector<double> p, h;
    QString fp, fh;
    for (int round = 0; round < 6; ++round) {
        for (int side = 0; side < 2; ++side) {
            if (write)
                c.beginTransaction();
            QElapsedTimer t;
            t.start();
            (side == 0 ? proc : hand)();
            const double ms = t.nsecsElapsed() / 1e6;
            (side == 0 ? fp : fh) = check();
            if (write)
                c.rollback();
            if (round > 0)
                (side == 0 ? p : h).push_back(ms);
        }
    }
    return {median(p), median(h), !fp.isEmpty() && fp == fh};
}

bool raport(const char* what, const TWynik& w, double goal) {
    const double ratio = w.proc / w.hand;
    std::printf("%s: routine %.1f ms, hand-written %.1f ms, ratio %.2f (goal <= %.0f)%s\n", what, w.proc, w.hand, ratio,
                goal, w.same ? "" : "  RESULTS DIFFER");
    return w.same && ratio <= goal;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_inw"), "stocktaking data of 200,000 items",
        [](DbConnection& db) {
            test::WriteRealisedFigures(db, bench::Slowniki(bench::kVat23,
                                                           "(1, 'Główny', 'Łódź', 1), (2, 'Skład', 'Łódź', 1)",
                                                           bench::kJednostkaSztuka) +
                                               QString::fromUtf8(kData));
        },
        [](DbConnection& db) {
            bool ok = true;

            const auto arkusz = [&] {
                return fingerprint(
                    db.exec(QStringLiteral("SELECT count(*), md5(string_agg(concat_ws(',', NrArkusza, Lp, WK, Indeks, "
                                           "Ilosc_fakt, NrPartii, "
                                           "DataWaznosci, Poprawione), ';' ORDER BY Lp)) FROM tblInwSpis WHERE ID = ?"),
                            {1}));
            };
            const TWynik gen = porownaj(
                db, true, [&] { InwDb::Generuj(db, false, 1, QStringLiteral("A1"), 1, 0, QVariant(), QString()); },
                [&] { db.exec(QString::fromUtf8(kArkuszRecznie)); }, arkusz);
            ok &= raport("count sheet of 50,000 items", gen, 3);

            const auto rozliczenie = [&] {
                return fingerprint(db.exec(
                    QStringLiteral("SELECT count(*), md5(string_agg(concat_ws(',', Lp, WK, Indeks, NrPartii, Il_f, "
                                   "Il_k, Il_d, Cena_ewid, DataWaznosci, NrZezwSanepidu, IDKrajuPochTowaru), ';' "
                                   "ORDER BY Lp)) FROM tblInwRozliczenie WHERE ID = ?"),
                    {2}));
            };
            const TWynik roz = porownaj(
                db, true, [&] { InwDb::Rozlicz(db, false, 2); },
                [&] { db.exec(QString::fromUtf8(kRozliczenieRecznie)); }, rozliczenie);
            ok &= raport("trial settlement of 50,000 counted lines", roz, 3);

            TFiltrStanow f;
            f.nrMag = 1;
            f.wk = 1;
            f.szukajWg = 1;
            f.podobne = true;
            f.limit = 50;
            f.stany = 0;
            DbRows lp, lh;
            const TWynik st = porownaj(
                db, false,
                [&] {
                    const TBoundSql q = StanyMagDb::Stany(f);
                    lp = db.exec(q.sql, q.params);
                },
                [&] { lh = db.exec(QString::fromUtf8(kStanyRecznie)); }, [&] { return QString::number(lp.size()); });
            // Both sides' rows were kept by the last round: the same 50 rows, value for value.
            TWynik st2 = st;
            st2.same = lp.size() == 50 && fingerprint(lp) == fingerprint(lh);
            ok &= raport("stock list (limit 50) over 200,000 items", st2, 2);
            return ok ? 0 : 1;
        });
}
