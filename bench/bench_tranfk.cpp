// The document transfer to the accounting program over a year of a busy firm: 200,000 issue documents of 10 lines
// each (2,000,000 lines; the first argument sets the documents), every one made into an invoice, posted by four rules
// (gross, net and the VAT of two rates).
//
// The transfer: a new run as the window starts it (the selection with its posting formulas, the five sections read,
// the ';' file written, the documents marked), against the bare queries that read the same rows (the documents with
// their invoices and clients, and their lines) through the same connection class, writing a windows-1250 file with
// CR LF ends of as many lines as the transfer writes. Like with like: both read their rows as they arrive over one
// connection, keep none, and write the file as they go. The marks are taken off again between runs (not timed).
// Goals: within 3 times; the program's peak memory (over its runs alone, not the data built before) bounded, under
// 300 MB whatever the year holds (it holds the protocol's one line per document, no section's rows).
// Before the sections were streamed the transfer read each section whole and built the whole file in memory: 3.4 GB
// of peak at 20,000 documents. Now (a lightly optimised build, load average 40-80 from eight other builds), 20,000
// documents, 121,000 file lines: transfer 156.7 s, bare 78.9 s, ratio 1.99; peak 123 MB. That peak was mostly this
// benchmark's own: it read the whole written file back to count its lines, and the peak counted the data built
// before. The file's lines are now counted in pieces and the peak is taken over the transfer's runs alone.
// A year (200,000 documents, 2,000,000 lines, 1,201,000 file lines; load average 5-17): transfer 252.8 s, bare
// 64.8 s, ratio 3.90 (a miss); peak 21 MB, the same as at 20,000 documents (ratio 3.55 / 3.64 there): the memory
// is bounded. Where a run's time goes at 20,000 documents (the first run prints it): the selection 10.1-10.4 s
// (the postings' statement 6.0 s, the documents' 2.2 s, the sales register 1.9 s), writing the postings 5.3-5.6 s,
// the sales register 2.0-2.2 s, marking the documents 2.9-3.1 s (the update's triggers 2.3 s for 20,000 rows).
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_tranfk [documents [runs]]
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). It works in a database of its own, made from
// the cluster's template and dropped at the end.
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_AnsiText.h"
#include "U_DbConnection.h"
#include "U_TranFKRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

int g_runs = 3;
constexpr long kPeakGoalMb = 300;
int g_docs = 200000;

void build(DbConnection& db) {
    db.execScript(bench::Slowniki(bench::kVat23i8) + bench::KodyDok({bench::kKodPZ, bench::kKodWZ}) + QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, NIP, Miasto, Ulica, Kod_Pocztowy)
            SELECT i, 'Klient ' || i, '123-456-' || i, 'Łódź', 'Długa ' || i, '90-001' FROM generate_series(1, 1000) i;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1, 'Towary', 'szt', CASE WHEN i % 3 = 0 THEN '8' ELSE '23' END
              FROM generate_series(1, 400) i;
        INSERT INTO tblTransmisjaFK (ID, NrMag, KodDok, Konto, Strona, Algorytm) VALUES
            (1, 1, 201, '201', true, 'BCS()'), (2, 1, 201, '700', false, 'NCS()'),
            (3, 1, 201, '221-23', false, 'VCS(23)'), (4, 1, 201, '221-8', false, 'VCS(8)');
)") + bench::Wyzwalacze(false, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}));
    db.exec(QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, OkresNumeracji, "
                           "DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) "
                           "SELECT '{S-' || i || '}', 1, 'FaVat', 'FV', i, '2026', '2026', date '2026-03-01' + i % 28, "
                           "date '2026-03-01' + i % 28, 1 + i % 1000, 'przelew', date '2026-03-15' + i % 28 "
                           "FROM generate_series(1, ?) i"),
            {g_docs});
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta, UID_DokSprzedazy) SELECT '{D-' || i || '}', 1, 201, i, date '2026-03-01' + i % 28, "
                           "1 + i % 1000, 'ZŁ', '{S-' || i || '}' FROM generate_series(1, ?) i"),
            {g_docs});
    db.exec(QStringLiteral(
                "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                "WybranaDostawaUID) SELECT '{D-' || i || '}', 1, 'T' || lpad((1 + (i * 7 + j) % 400)::text, 4, '0'), "
                "1 + j, 10 + j, CASE WHEN (1 + (i * 7 + j) % 400) % 3 = 0 THEN 10.8 + 1.08 * j ELSE 12.3 + 1.23 * j "
                "END, CASE WHEN (1 + (i * 7 + j) % 400) % 3 = 0 THEN '8' ELSE '23' END, 'x' "
                "FROM generate_series(1, ?) i, generate_series(1, 10) j"),
            {g_docs});
    db.execScript(bench::Wyzwalacze(true, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}));
    db.exec(QStringLiteral("VACUUM ANALYZE"));
}

// Counted in pieces, so that the count holds none of the file's lines.
int countLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    while (!f.atEnd()) {
        const QByteArray piece = f.read(1 << 16);
        n += int(piece.count('\n'));
    }
    return n;
}

int measure(DbConnection& db) {
    QTemporaryDir dir;
    TTranFKParams p;
    p.tryb = 0;
    p.dataDo = QStringLiteral("31-03-2026");
    p.nrMag = 1;
    p.sciezka = dir.path();
    p.alg = QStringLiteral("D033126");
    p.today = QDate(2026, 4, 1);
    std::vector<double> transfer, bare;
    int lines = 0;
    // The data built above is the benchmark's, not the program's: the peak is taken from here.
    bench::ResetPeakRss();
    for (int i = 0; i < g_runs; ++i) {
        db.exec(QStringLiteral("UPDATE tblDokTrans SET TransmisjaFK = NULL"));
        QElapsedTimer t;
        t.start();
        // The first run says where its time goes, phase by phase (the statuses the window shows).
        qint64 last = 0;
        const TTranFKResult r = RunTranFK(db, p, [&](const QString& status) {
            if (i == 0 && !status.isEmpty()) {
                std::printf("  %8lld ms  %s\n", t.elapsed() - last, qPrintable(status));
                last = t.elapsed();
            }
        });
        transfer.push_back(t.nsecsElapsed() / 1e6);
        if (!r.ok) {
            std::fprintf(stderr, "transfer failed: %s %s\n", qPrintable(r.message), qPrintable(r.detail));
            return 1;
        }
        if (i == 0)
            lines = countLines(r.pathAlg);
    }
    const long peak = bench::PhasePeakRssMb();
    bench::ResetPeakRss();
    for (int i = 0; i < g_runs; ++i) {
        QElapsedTimer t;
        t.start();
        // One line per document and per document line read, up to as many as the transfer wrote.
        TAnsiLineWriter out(dir.filePath(QStringLiteral("bare.txt")));
        out.open();
        int n = 0;
        ForEachRow(
            db,
            QStringLiteral(
                "SELECT h.*, d.*, k.* FROM tblDokTrans h JOIN tblDokSprzedazy d ON d.UID = h.UID_DokSprzedazy "
                "JOIN tblKlienci k ON k.IDOdbiorcy = h.IDOdbiorcy WHERE h.Nr_Mag = 1 AND h.Data_wystawienia < ?"),
            {QDate(2026, 4, 1)}, [&](const DbRow& d) {
                if (n++ < lines)
                    out.add(
                        QStringLiteral("D;%1;%2").arg(d.str(QStringLiteral("Nr_dokum")), d.str(QStringLiteral("Typ"))));
            });
        ForEachRow(db,
                   QStringLiteral("SELECT s.* FROM tblDokTrans h JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID "
                                  "WHERE h.Nr_Mag = 1"),
                   {}, [&](const DbRow& l) {
                       if (n++ < lines)
                           out.add(QStringLiteral("D;%1;%2").arg(l.str(QStringLiteral("Indeks")),
                                                                 l.str(QStringLiteral("Cena"))));
                   });
        out.commit();
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    const double ratio = median(transfer) / median(bare);
    std::printf("transfer of %d documents (%d lines, %d file lines): %.0f ms, bare %.0f ms, ratio %.2f (goal 3)\n",
                g_docs, g_docs * 10, lines, median(transfer), median(bare), ratio);
    std::printf("peak memory: the transfer %ld MB (goal under %ld MB), the bare side %ld MB\n", peak, kPeakGoalMb,
                bench::PhasePeakRssMb());
    return ratio <= 3.0 && peak < kPeakGoalMb ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_docs = std::max(1, atoi(argv[1]));
    if (argc > 2)
        g_runs = std::max(1, atoi(argv[2]));
    return bench::RunOnScratchDatabase(QStringLiteral("bench_tranfk"), "a month of documents", build, measure);
}
