// Item codes in a large catalogue and in a young one.
// (1) The proposal of an auto-numbered span's next number (fn_FormatIndeksuNextIDGrupy) in a series of 200,000 items
// whose span's end is reached (PP999999 typed by hand, the first free number found among what items hold and held)
// against the proposal in a series of 200,000 items below its end (one more than the last) - goal: within 3 times.
// Each round proposes a number in both series and saves an item under it, as a clerk does; the first proposal at the
// end, which finds where the series' numbers stop, is shown apart.
// (2) Cards and an import's lines saved into a fresh database, whose catalogue the server has no statistics of yet:
// 3,000 and 6,000 cards in one statement, and the XML import of a receipt of 5,000 and 10,000 lines bringing 500 and
// 1,000 new cards (the parse, the cards and dictionary rows it lacks, the lines and the commit that books them), and
// 3,000 and 6,000 cards in one statement into a catalogue of 100 cards the server has counted - goal: twice the rows
// within 2.6 times the time.
// Like with like: both sides of each comparison run the same path in the same run; (1) on one analysed database, the
// median of 20 rounds after the first; (2) each size on a database of its own made from the template, the median of
// three.
// The 400,000 items are loaded with the catalogue's triggers off, as a migration would load them.
// Needs the test cluster: build-release/tests/kalvero_testdb start (and stop).
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"
#include "U_DokMagXml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

const char* kKatalog = R"(
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
INSERT INTO tblFormatIndeksu (ID, Nazwa, AutoNumPrecyzja) VALUES (1, 'Grupa', 0), (3, 'Numer', 6);
ALTER TABLE tblKartOp DISABLE TRIGGER USER;
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, s || lpad(g::text, 6, '0'), 'towar ' || g, 1, 'Wszystko', 'szt', '23'
      FROM unnest(ARRAY['PP', 'QQ']) s CROSS JOIN generate_series(1, 200000) g;
ALTER TABLE tblKartOp ENABLE TRIGGER USER;
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    VALUES (1, 'PP999999', 'wpisany ręcznie', 1, 'Wszystko', 'szt', '23');
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, 'T' || lpad(g::text, 4, '0'), 'importowany ' || g, 1, 'Wszystko', 'szt', '23'
      FROM generate_series(1, 1000) g;
INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
    VALUES ('{Z1}', 1, 101, 0, DATE '2026-03-01', 1, 'ZŁ'), ('{Z2}', 1, 101, 0, DATE '2026-03-01', 1, 'ZŁ');
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID)
    SELECT '{L' || r || '-' || g || '}', '{Z' || r || '}', 1, 'T' || lpad((g % (500 * r) + 1)::text, 4, '0'),
           g % 17 + 1, (g % 97) + 0.25, round(((g % 97) + 0.25) * 1.23, 2), '23', '{L' || r || '-' || g || '}'
      FROM generate_series(1, 2) r CROSS JOIN LATERAL generate_series(1, 5000 * r) g;
ANALYZE;
)";

// (2): `?` cards saved in one statement.
const QString kKarty = QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                                      "SELECT 1, 'K' || lpad(g::text, 6, '0'), 'karta ' || g, 1, 'Wszystko', 'szt', "
                                      "'23' FROM generate_series(1, ?) g");

double Time(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// (1): a proposal in series `seria` and the save of an item under the number proposed.
double Proposal(DbConnection& db, const QString& seria) {
    qint64 nr = 0;
    const double ms = Time(
        [&] { nr = db.scalar(QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(1, ?, 3)"), {seria}).toLongLong(); });
    db.exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                           "VALUES (1, ? || lpad(?::text, 6, '0'), 'nowy', 1, 'Wszystko', 'szt', '23')"),
            {seria, nr});
    return ms;
}

// A database made from the template for one measurement of (2), dropped when it goes.
class FreshDatabase {
public:
    explicit FreshDatabase(int n)
        : m_name(QStringLiteral("bench_numeracja_mloda_%1_%2").arg(QCoreApplication::applicationPid()).arg(n)) {
        admin().exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, test::TestServer::templateDatabase()));
        db.open(test::TestServer::adminParams(m_name));
    }
    ~FreshDatabase() {
        db.close();
        try {
            admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    DbConnection db;

private:
    static DbConnection& admin() {
        static DbConnection c;
        if (!c.isOpen())
            c.open(test::TestServer::adminParams());
        return c;
    }
    QString m_name;
};

// (1) on the scratch database, then (2) on databases of their own.
int Measure(DbConnection& db) {
    // (1)
    const double pierwsza = Proposal(db, QStringLiteral("PP"));
    Proposal(db, QStringLiteral("QQ"));
    std::vector<double> koniec, ponizej;
    for (int round = 0; round < 20; ++round) {
        koniec.push_back(Proposal(db, QStringLiteral("PP")));
        ponizej.push_back(Proposal(db, QStringLiteral("QQ")));
    }
    const double rp = median(koniec) / median(ponizej);
    std::printf("proposal at the span's end %.2f ms (the first %.1f ms), below the end %.2f ms: %.2fx "
                "(goal 3x)\n",
                median(koniec), pierwsza, median(ponizej), rp);

    // (2)
    QByteArray xml[2];
    for (int r = 0; r < 2; ++r) {
        TZorv_EksportDokMagToXml w(db, 1, QStringLiteral("{Z%1}").arg(r + 1));
        xml[r] = w.GetXmlText();
    }
    std::vector<double> karty[2], wczytanie[2], liczone[2];
    int n = 0;
    for (int round = 0; round < 3; ++round) {
        for (int r = 0; r < 2; ++r) {
            FreshDatabase fresh(++n);
            DbConnection& m = fresh.db;
            m.execScript(bench::Slowniki() + bench::KodyDok({bench::kKodPZ}) +
                         QStringLiteral("INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, "
                                        "'GŁÓWNY', 'Wszystko');\nINSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, "
                                        "Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) VALUES ('{CEL}', 1, "
                                        "101, 0, DATE '2026-03-02', 1, 'ZŁ');\n"));
            karty[r].push_back(Time([&] { m.exec(kKarty, {3000 * (r + 1)}); }));
            wczytanie[r].push_back(Time([&] {
                TZorv_ImportDokMagFromXml imp(m, QStringLiteral("{CEL}"));
                imp.LoadFromData(xml[r]);
                if (imp.Run().linie != 5000 * (r + 1))
                    throw std::runtime_error("the import did not add every line");
            }));
            FreshDatabase counted(++n);
            counted.db.execScript(bench::Slowniki() +
                                  QStringLiteral("INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, "
                                                 "'GŁÓWNY', 'Wszystko');\nINSERT INTO tblKartOp (WK, Indeks, "
                                                 "Nazwa, Asortyment, AsortymentNazwa, JM, VAT) SELECT 1, 'A' || "
                                                 "g, 'x', 1, 'x', 'szt', '23' FROM generate_series(1, 100) g;\n"
                                                 "ANALYZE tblKartOp;\n"));
            liczone[r].push_back(Time([&] { counted.db.exec(kKarty, {3000 * (r + 1)}); }));
        }
    }
    const double rk = median(karty[1]) / median(karty[0]), ri = median(wczytanie[1]) / median(wczytanie[0]),
                 rl = median(liczone[1]) / median(liczone[0]);
    std::printf("3,000 cards in one statement %.0f ms, 6,000 %.0f ms: %.2fx (goal 2.6x)\n", median(karty[0]),
                median(karty[1]), rk);
    std::printf("import of 5,000 lines with 500 new cards %.0f ms, 10,000 with 1,000 %.0f ms: %.2fx (goal 2.6x)\n",
                median(wczytanie[0]), median(wczytanie[1]), ri);
    std::printf("3,000 cards in one statement into 100 counted %.0f ms, 6,000 %.0f ms: %.2fx (goal 2.6x)\n",
                median(liczone[0]), median(liczone[1]), rl);
    return rp <= 3 && rk <= 2.6 && ri <= 2.6 && rl <= 2.6 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_numeracja"), "400,001 items and two receipts of 5,000 and 10,000 lines",
        [](DbConnection& db) {
            db.execScript(bench::Slowniki() + bench::KodyDok({bench::kKodPZ}) + QString::fromUtf8(kKatalog));
        },
        Measure);
}
