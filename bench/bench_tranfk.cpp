// The document transfer to the accounting program over a year of a busy firm: 200,000 issue documents of 10 lines
// each (2,000,000 lines; the first argument sets the documents), every one made into an invoice, posted by four rules
// (gross, net and the VAT of two rates).
//
// The transfer: a new run as the window starts it (the selection with its posting formulas, the five sections read,
// the ';' file written, the documents marked), against what a person writes by hand for the same file and these four
// rules through the same connection class: the lines summed once per document and rate into a temporary table, the
// postings ("D", four a document, the VAT ones only where the rate has lines), the register ("R", one a document and
// rate) and the contractors ("K") read from it and written as windows-1250 lines with CR LF ends, and the documents
// marked in one statement, all in one transaction. Like with like: both read their rows as they arrive over one
// connection, keep none, write the file as they go and mark what they wrote; the marks are taken off again before
// each run (not timed). The hand side knows its four formulas; the program reads them from the rule table.
// Goals: within 3 times; the program's peak memory (over its runs alone, not the data built before) bounded, under
// 300 MB whatever the year holds (it holds the protocol's one line per document, no section's rows).
// Before the sections were streamed the transfer read each section whole and built the whole file in memory: 3.4 GB
// of peak at 20,000 documents; now 21-24 MB at 20,000 and at 200,000 documents alike.
// The earlier hand side read every column of the documents, invoices and clients and every line raw, wrote short
// lines and marked nothing; against it a year (200,000 documents) was 252.8 s to 64.8 s (3.90). Where the program's
// time went then, at 20,000 documents: the selection 10.1-10.4 s (the postings' statement 6.0 s, the documents' 2.2 s,
// the sales register 1.9 s), writing the postings 5.3-5.8 s (most of it a regular expression built for every
// amount), the register 2.0-2.2 s, marking 1.7-3.1 s (2.3 s of it row triggers with nothing to do for a mark).
// Now (load average 6-21 from the other builds): a year, 200,000 documents, 1,201,000 file lines, once: transfer
// 145.7 s, the hand side 108.1 s, ratio 1.35; peak 20 MB. Its first run: the selection 88.8 s, writing the postings
// 50.7 s, the register 17.5 s, marking 21.0 s. The earlier hand side's 64.8 s would make the same 145.7 s 2.25 times.
// 20,000 documents, three times: ratios 1.61, 1.54, 1.61 (transfer 14.3, 16.2, 16.7 s; hand side 8.9, 10.5, 10.4 s);
// peak 21 MB; the first run: the selection 6.7 s, the postings 4.4 s, the register 1.7 s, marking 1.1 s. The hand
// side's file has the transfer's records line for line (checked at 2,000 documents).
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
    int bareLines = 0;
    for (int i = 0; i < g_runs; ++i) {
        db.exec(QStringLiteral("UPDATE tblDokTrans SET TransmisjaFK = NULL"));
        QElapsedTimer t;
        t.start();
        // What a person writes for this file and these four rules: the lines summed once per document and rate in
        // one statement, the postings and the register written from those sums, the contractors, and the
        // documents marked in one statement, all in one transaction.
        DbTransaction tx(db);
        db.exec(QStringLiteral(
            "CREATE TEMP TABLE bare_sumy ON COMMIT DROP AS "
            "SELECT h.UID, h.Nr_dokum, h.Data_wystawienia, h.IDOdbiorcy, "
            "coalesce(k.IDPlatnika, h.IDOdbiorcy) AS IDPlatnika, "
            "d.Prefix || '/' || d.NrDokumentu || '/' || d.Suffix AS NrFaktury, d.NrDokumentu, d.Typ, "
            "d.DataWystawienia, "
            "d.DataSprzedazy, d.TerminZaplaty, d.SposobZaplaty, l.VAT, "
            "sum(round(l.IloscBrutto * l.WskaznikZmiany * round(l.Cena * (100 - coalesce(l.UpustProcent, "
            "0)) / 100, 2), 2)) AS n, "
            "sum(round(l.IloscBrutto * l.WskaznikZmiany * round(l.CenaBrutto * (100 - "
            "coalesce(l.UpustProcent, 0)) / 100, 2), 2)) AS b "
            "FROM tblDokTrans h JOIN tblDokSprzedazy d ON d.UID = h.UID_DokSprzedazy "
            "JOIN tblKlienci k ON k.IDOdbiorcy = h.IDOdbiorcy "
            "JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID "
            "WHERE h.Nr_Mag = 1 AND h.TransmisjaFK IS NULL AND h.Data_wystawienia < date '2026-04-01' "
            "GROUP BY h.UID, k.IDOdbiorcy, d.UID, l.VAT"));
        TAnsiLineWriter out(dir.filePath(QStringLiteral("bare.txt")));
        out.open();
        int n = 0;
        auto date = [](const DbRow& r, const char* column) {
            return r.value(QString::fromLatin1(column)).toDate().toString(QStringLiteral("dd-MM-yyyy"));
        };
        auto common = [&](const DbRow& r) {
            return QStringLiteral("%1;%2;%3;%4;%5")
                .arg(r.str(QStringLiteral("NrFaktury")), r.str(QStringLiteral("Typ")), date(r, "DataWystawienia"),
                     date(r, "DataSprzedazy"), date(r, "TerminZaplaty"));
        };
        ForEachRow(
            db,
            QStringLiteral(
                "SELECT s.*, r.Konto, r.Strona, CASE r.i WHEN 1 THEN s.b WHEN 2 THEN s.n WHEN 3 THEN "
                "round(s.n23 * 0.23, 2) ELSE round(s.n8 * 0.08, 2) END AS Kwota "
                "FROM (SELECT UID, Nr_dokum, Data_wystawienia, IDOdbiorcy, IDPlatnika, NrFaktury, NrDokumentu, Typ, "
                "DataWystawienia, DataSprzedazy, TerminZaplaty, SposobZaplaty, sum(b) AS b, sum(n) AS n, "
                "sum(n) FILTER (WHERE VAT = '23') AS n23, sum(n) FILTER (WHERE VAT = '8') AS n8 "
                "FROM bare_sumy GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) s "
                "CROSS JOIN (VALUES (1, '201', 1), (2, '700', 0), (3, '221-23', 0), (4, '221-8', 0)) "
                "r(i, Konto, Strona) WHERE CASE r.i WHEN 3 THEN s.n23 WHEN 4 THEN s.n8 ELSE 1 END <> 0 "
                "ORDER BY s.Data_wystawienia, s.Nr_dokum, r.i"),
            {}, [&](const DbRow& r) {
                ++n;
                out.add(QStringLiteral("D;%1;%2;\"Sprzedaż WZ %3\";%4;0.00;WZ %3;%5;;;;1.0000;ZŁ;;;%6;%7;%8;%7")
                            .arg(r.str(QStringLiteral("Konto")), r.str(QStringLiteral("Strona")),
                                 r.str(QStringLiteral("Nr_dokum")), r.str(QStringLiteral("Kwota")), common(r),
                                 r.str(QStringLiteral("IDOdbiorcy")), r.str(QStringLiteral("IDPlatnika")),
                                 r.str(QStringLiteral("SposobZaplaty"))));
            });
        ForEachRow(db,
                   QStringLiteral("SELECT *, CASE VAT WHEN '23' THEN round(n * 0.23, 2) ELSE round(n * 0.08, 2) END "
                                  "AS Podatek FROM bare_sumy ORDER BY DataWystawienia, Typ, NrDokumentu, UID, VAT"),
                   {}, [&](const DbRow& r) {
                       ++n;
                       out.add(QStringLiteral("R;%1;;;;%2;%3;%4;ZŁ;%5;%6;%7;")
                                   .arg(common(r), r.str(QStringLiteral("VAT")), r.str(QStringLiteral("n")),
                                        r.str(QStringLiteral("Podatek")), r.str(QStringLiteral("IDOdbiorcy")),
                                        r.str(QStringLiteral("IDPlatnika")), r.str(QStringLiteral("SposobZaplaty"))));
                   });
        ForEachRow(db,
                   QStringLiteral("SELECT k.* FROM tblKlienci k WHERE k.IDOdbiorcy IN (SELECT IDPlatnika FROM "
                                  "bare_sumy) ORDER BY k.IDOdbiorcy"),
                   {}, [&](const DbRow& r) {
                       ++n;
                       out.add(QStringLiteral("K;%1;%1;%2;;\"%3\";%4;\"%5\";\"%6\"")
                                   .arg(r.str(QStringLiteral("IDOdbiorcy")), r.str(QStringLiteral("NIP")).trimmed(),
                                        r.str(QStringLiteral("Nazwa_Firmy")).trimmed(),
                                        r.str(QStringLiteral("Kod_Pocztowy")).trimmed(),
                                        r.str(QStringLiteral("Miasto")).trimmed(),
                                        r.str(QStringLiteral("Ulica")).trimmed()));
                   });
        out.commit();
        db.exec(QStringLiteral("UPDATE tblDokTrans SET TransmisjaFK = localtimestamp(0) "
                               "WHERE UID IN (SELECT UID FROM bare_sumy) AND TransmisjaFK IS NULL"));
        tx.commit();
        bare.push_back(t.nsecsElapsed() / 1e6);
        bareLines = n;
    }
    const double ratio = median(transfer) / median(bare);
    std::printf("transfer of %d documents (%d lines, %d file lines; the bare side's file %d lines): %.0f ms, bare "
                "%.0f ms, ratio %.2f (goal 3)\n",
                g_docs, g_docs * 10, lines, bareLines, median(transfer), median(bare), ratio);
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
