// Prices and recipes on large data. (1) A percentage change over 100,000 price rows through
// sp_ZmianaCenyIndeksowCennika against one hand-written UPDATE of the same rows to the same prices (goal: within 3
// times); both run on the same rows in the same run, each inside a transaction rolled back afterwards, best of
// three, so they start from the same state and cache. (2) The explosion of a 6-level recipe with 2,000 materials
// through sp_ListaPozDlaRecTree against a bare recursive walk of the same lines (goal: well under a second).
// Needs the test cluster: build/tests/kalvero_testdb start (and stop).
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_CenyDb.h"
#include "U_DbConnection.h"
#include "U_DbError.h"
#include "U_RecepturyDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kalvero;

namespace {

const char* kData = R"(
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, 'T' || lpad(g::text, 6, '0'), 'towar ' || g, 1, 'Wszystko', CASE WHEN g % 2 = 0 THEN 'kg' ELSE 'szt' END,
           '23' FROM generate_series(1, 100000) g;
INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Waluta)
    SELECT 'C' || g, 'Centralny', 1, 'T' || lpad(g::text, 6, '0'), '2026-01-01', (g % 997) + 0.37,
           round(((g % 997) + 0.37) * 1.23, 2), 'ZŁ' FROM generate_series(1, 100000) g;
-- A product P whose recipe holds S1 and 333 materials; S1..S4 each hold the next semi-product and 333 materials;
-- S5 holds 335: six levels, 2,000 materials.
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, s, s, 1, 'Wszystko', 'szt', '23' FROM unnest(ARRAY['P', 'S1', 'S2', 'S3', 'S4', 'S5']) s;
INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc)
    SELECT 'R-' || s, 1, s, s, 2 FROM unnest(ARRAY['P', 'S1', 'S2', 'S3', 'S4', 'S5']) s;
INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
    SELECT 'R-' || p, 0, 1, n, 3 FROM (VALUES ('P', 'S1'), ('S1', 'S2'), ('S2', 'S3'), ('S3', 'S4'), ('S4', 'S5')) x(p, n);
INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
    SELECT 'R-' || (ARRAY['P', 'S1', 'S2', 'S3', 'S4', 'S5'])[least((g - 1) / 333, 5) + 1], 0, 1,
           'T' || lpad(g::text, 6, '0'), 0.125 FROM generate_series(1, 2000) g;
ANALYZE;
)";

double best(DbConnection& c, const std::function<void()>& step) {
    double out = 1e18;
    for (int i = 0; i < 3; ++i) {
        c.beginTransaction();
        QElapsedTimer t;
        t.start();
        step();
        out = std::min(out, t.nsecsElapsed() / 1e6);
        c.rollback();
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_ceny"), "100,000 price rows and a 6-level recipe",
        [](DbConnection& db) {
            db.execScript(bench::Slowniki(bench::kVat23, bench::kMagazynGlowny,
                                          "(JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0), ('kg', 'kilogram', 3)") +
                          QString::fromUtf8(kData));
        },
        [](DbConnection& db) {
            QStringList uids;
            for (int g = 1; g <= 100000; ++g)
                uids << QStringLiteral("C%1").arg(g);
            int changed = 0;
            const double proc = best(db, [&] {
                changed = ZmianaCenyIndeksowCennika(db, uids, Currency::parse(QStringLiteral("12.5")), Currency(), {});
            });
            const double hand = best(db, [&] {
                db.exec(
                    QStringLiteral(
                        "UPDATE tblCennik c SET CenaZbytuNetto = round(c.CenaZbytuNetto * 1.125, 2), "
                        "CenaZbytuBrutto = round(round(c.CenaZbytuNetto * 1.125, 2) * 1.23, 2), "
                        "Aktualizacja = localtimestamp(3), Uzytkownik = session_user "
                        "FROM tblKartOp ko WHERE ko.WK = c.WK AND ko.Indeks = c.Indeks AND c.UID = ANY (?::citext[])"),
                    {QStringLiteral("{") + uids.join(QLatin1Char(',')) + QLatin1Char('}')});
            });
            const double ratio = proc / hand;
            std::printf("percentage change of %d price rows: procedure %.1f ms, hand-written UPDATE %.1f ms, "
                        "ratio %.2f (goal <= 3)\n",
                        changed, proc, hand, ratio);

            int rows = 0;
            double expl = 1e18, bare = 1e18;
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                rows = int(ListaPozDlaRecTree(db, 1, QStringLiteral("P"), 1, QStringLiteral("R-P")).size());
                expl = std::min(expl, t.nsecsElapsed() / 1e6);
                t.restart();
                db.exec(QStringLiteral(
                    "WITH RECURSIVE d AS (SELECT s.WK, s.Indeks, s.Ilosc / 2 AS q FROM tblRecepturySzcz s "
                    "WHERE s.UID_MainTab = 'R-P' UNION ALL SELECT s.WK, s.Indeks, d.q * s.Ilosc / 2 FROM d "
                    "JOIN tblReceptury r ON r.WK = d.WK AND r.Indeks = d.Indeks "
                    "JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID) SELECT * FROM d"));
                bare = std::min(bare, t.nsecsElapsed() / 1e6);
            }
            std::printf(
                "explosion of a 6-level recipe: %d rows in %.1f ms (bare recursive walk %.1f ms; goal < 1000 ms)\n",
                rows, expl, bare);
            return ratio <= 3.0 && expl < 1000 ? 0 : 1;
        });
}
