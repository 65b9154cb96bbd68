// The stock-document XML import of a year's file: 10,000 and 50,000 lines (a card for every ten of them, new to the
// receiving database, with the dictionaries and a 21-node assortment tree), as the stock-document window runs it.
//
// Program side, all the user waits for: TZorv_ImportDokMagFromXml::LoadFromFile of the file on disk (the parse and
// its checks), ConfirmationText (the question) and Run (the dictionaries, the cards, the lines and the commit that
// books them), on a fresh copy of the receiving database.
// Hand-written side: the best plain bulk insert of the same final rows - the assortment nodes, the cards and the
// lines the program stored, read back before and sent by COPY FROM STDIN in one transaction whose commit books the
// lines - on another fresh copy of the same database. Same rows (checked afterwards), same cache state (each side on
// a database copied from the same template just before it runs, over a new connection), alternating round by round.
//
// Beside it, for the record, the minimal writes of the same final rows: the same COPY with the engine's triggers off
// (the foreign keys on), the deliveries, allocation rows and kept line count the program's booking left copied in as
// well, on a third fresh copy: what the import would cost if the booking were free.
//
// Goals: the program within 1.5 times of the bulk insert at the largest size (median of the rounds: the parse and
// the conversion of every value cost what a COPY of ready text does not); its peak memory (VmHWM from the start of
// LoadFromFile to the end of Run) growing less than 50 MB from 10,000 to 50,000 lines - the file is read as a stream
// and written in batches, so the memory must not follow the file. Exits 1 on a miss, 2 when anything failed.
//
// Before the stream (the whole file as a tree, a look-up and an insert a card, an insert a line), on a busy machine:
// 2,000 lines 7,873 ms against a COPY of 2,046 ms (3.85x), 5,000 lines 16,782 / 7,584 ms (2.21x); peak memory 63 MB
// and 129 MB, about 20 times the file. After it (machine shared by eight builds, load about 30): 10,000 lines 70,295 /
// 37,920 ms (1.85x), peak 68 MB; 50,000 lines (62.8 MB file) 540,459 / 586,144 ms (0.92x), peak 69 MB: growth 1 MB.
// A second run at 50,000 lines alone: 614,326 / 381,423 ms (1.61x), peak 69 MB. At this size both sides wait mostly
// on the commit's booking of the lines, which the engine does alike for both.
// With each line claimed against a file read twice (a hash of its values and an index entry a line, inside the same
// statement), one run at load 8-10: 10,000 lines 18,768 / 15,664 ms (1.20x), peak 68 MB; 50,000 lines 363,568 /
// 319,641 ms (1.14x), peak 70 MB: growth 2 MB.
// Then the lines were sent as JSON texts the server took apart, hashed (sha256 of each line's jsonb text) and
// populated into rows inside the statement that claims and writes them, each claim found through a key led by the
// document's case-insensitive key; at load 19-30, 50,000 lines 246.8 s against 54.6 s (4.5x). Now the file is read
// once, when it is loaded, each line's hash is reckoned by the program, the lines are copied into their store typed
// as the line table's and the claims are found by the hash's bytes first. Recorded 17 Dec 2026, release build, the
// test cluster's server pinned to processor 6 and the benchmark to 7 (taskset), load 1-4 on 8 cores, three rounds:
// 10,000 lines 13,885 / 10,583, 12,325 / 10,007, 15,665 / 10,000 ms: median 13,885 / 10,007 ms (1.39x), peak 36
// MB; 50,000 lines 74,395 / 60,738, 71,797 / 55,104, 77,160 / 57,195 ms (1.22x, 1.30x, 1.35x a round): median
// 74,395 / 57,195 ms (1.30x), against the minimal writes 1.64x, peak 38 MB: growth 2 MB, exit 0.
// Again at 50,000 lines alone, the same day and pinning, load 1-3: 56,452 / 43,347, 58,405 / 48,373, 55,878 / 43,979
// ms: median 56,452 / 43,979 ms (1.28x), against the minimal writes 1.67x, peak 38 MB, exit 0.
//
// Usage: bench_xml_import [lines ...]  (default 10000 50000); KALVERO_BENCH_ROUNDS rounds a size (default 3, the
// median counting: a round of 50,000 lines takes about a minute a side). Needs the test cluster: kalvero_testdb start.
#include "BenchData.h"
#include "BenchMeasure.h"
#include "TestDb.h"
#include "U_DbConnection.h"
#include "U_DokMagXml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <malloc.h>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

// The program's side against the bulk insert at the largest size.
constexpr double kGoal = 1.5;

const char* const kAsortCols =
    "Asortyment, AsortNamePath, AsortRecPath, Typ, Nazwa, MarzaHurt, MarzaDetal, PokazDlaWWW";
const char* const kKartaCols =
    "WK, Indeks, KodKreskowy, KWiU, Konto_Mat, Nazwa, Opis, JM, Nr_Katalog, Vat, Zapas_Min, Zapotrzebowanie, "
    "Asortyment, AsortymentNazwa, AsortNamePath, Zmien_JM, JM_Sprzedazy, JM_sp_przelicznik, KodPCN, "
    "IDKrajuPochTowaru, StatusTowaru, LimitDniPrzyjeciaDost, LimitDniSprzedTowaru, RodzajTowaru, PolskaNorma, "
    "Wycofany, IDBazy, UID, DniWaznosciTowaru, JM_ilosc";
const char* const kLiniaCols =
    "UID, UID_MainTab, WK, Indeks, Cena, CenaBrutto, WybranaDostawaUID, WskaznikZmiany, IloscBrutto, IloscNetto, "
    "IloscKlienta, VAT, Zatwierdzone, CenaZbytuNetto, Opis, WazneOd, CenaZakupu, IDKrajuPochTowaru, NrPartiiWpr, "
    "NrZezwSanepidu, TerminPrzydDoSpoz";

// What the receiving database has before the file: the dictionaries and the document the lines go into.
QString Cel() {
    return bench::SlownikiOkien() + bench::KodyDok({bench::kKodPZ}) +
           QStringLiteral("INSERT INTO tslVAT (VAT) VALUES ('8');\n"
                          "INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                          "Waluta) VALUES ('{CEL}', 1, 101, 0, DATE '2026-03-02', 1, 'ZŁ');\n");
}

// The sending database: the same dictionaries, an assortment tree of a root and 20 branches, a card for every ten
// lines and one receipt of `n` lines with every kind of value a line carries, loaded unbooked (only the export reads
// them).
QString Zrodlo(int n) {
    return Cel() + bench::Wyzwalacze(false, {"tblDokTransSzcz"}) +
           QStringLiteral(R"(
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, AsortNamePath, AsortRecPath, MarzaHurt)
    SELECT 1 + g, 'PODRZĘDNY', 'Grupa ' || g, 'Wszystko\', '00000001\', g FROM generate_series(1, 20) g;
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Opis, Asortyment, AsortymentNazwa, AsortNamePath, JM, VAT, KodKreskowy,
                       Zapas_Min, DniWaznosciTowaru)
    SELECT 1, 'T' || lpad(g::text, 6, '0'), 'Towar ''' || g || '''', 'opis <' || g || '> & więcej',
           2 + g % 20, 'Grupa ' || (1 + g % 20), 'Wszystko\', 'szt', CASE WHEN g % 3 = 0 THEN '8' ELSE '23' END,
           lpad(g::text, 13, '5'), g % 7, 30 FROM generate_series(1, %1) g;
INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
    VALUES ('{ZRODLO}', 1, 101, 0, DATE '2026-03-01', 1, 'ZŁ');
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, IloscNetto, Cena, CenaBrutto, VAT,
                             WybranaDostawaUID, Opis, WazneOd, CenaZbytuNetto, NrPartiiWpr)
    SELECT '{L' || g || '}', '{ZRODLO}', 1, 'T' || lpad((g % %1 + 1)::text, 6, '0'), g % 17 + 1, g % 17 + 1,
           (g % 97) + 0.25, round(((g % 97) + 0.25) * 1.23, 2), CASE WHEN (g % %1 + 1) % 3 = 0 THEN '8' ELSE '23' END,
           '{L' || g || '}', 'pozycja ''' || g || ''' <b>', DATE '2026-01-01' + g % 365, (g % 97) + 1.5, 'P/' || g
      FROM generate_series(1, %2) g;
)")
               .arg(n / 10)
               .arg(n);
}

struct Baza {
    QString name;
    std::unique_ptr<DbConnection> c;
};

DbConnection& Admin() {
    static DbConnection admin;
    if (!admin.isOpen())
        admin.open(test::TestServer::adminParams());
    return admin;
}

void Drop(const QString& name) {
    Admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

std::unique_ptr<DbConnection> Copy(const QString& name, const QString& from) {
    Drop(name);
    Admin().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, from));
    auto c = std::make_unique<DbConnection>();
    c->open(test::TestServer::adminParams(name));
    return c;
}

[[noreturn]] void Fail(PGconn* c, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + PQerrorMessage(c));
}

void Exec(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok)
        Fail(c, sql);
}

// The rows of `select` as COPY text.
QByteArray CopyOut(PGconn* c, const QString& select) {
    const QByteArray sql = QStringLiteral("COPY (%1) TO STDOUT").arg(select).toUtf8();
    PGresult* r = PQexec(c, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT)
        Fail(c, "COPY TO");
    PQclear(r);
    QByteArray out;
    char* buf = nullptr;
    int n;
    while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
        out.append(buf, n);
        PQfreemem(buf);
    }
    while ((r = PQgetResult(c)))
        PQclear(r);
    return out;
}

void CopyIn(PGconn* c, const char* table, const char* cols, const QByteArray& data) {
    const QByteArray sql =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(QLatin1String(table), QLatin1String(cols)).toUtf8();
    PGresult* r = PQexec(c, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN)
        Fail(c, "COPY FROM");
    PQclear(r);
    if (PQputCopyData(c, data.constData(), int(data.size())) != 1 || PQputCopyEnd(c, nullptr) != 1)
        Fail(c, "COPY data");
    bool ok = true;
    while ((r = PQgetResult(c))) {
        ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    if (!ok)
        Fail(c, "COPY FROM");
}

// The final rows of the import: the assortment nodes, the cards and the lines, in the order they were written; and
// what the booking left: the lines' deliveries and allocation rows and the document's kept line count.
struct Wiersze {
    QByteArray asort, karty, linie;
    QByteArray dostawy, przydzialy, stan;
};

// The columns of a table a COPY writes (a generated one is the server's; an identity is copied as it was).
QString Kolumny(PGconn* c, const char* table) {
    const QByteArray sql = QStringLiteral("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM "
                                          "pg_attribute WHERE attrelid = '%1'::regclass AND attnum > 0 AND NOT "
                                          "attisdropped AND attgenerated = ''")
                               .arg(QLatin1String(table))
                               .toUtf8();
    PGresult* r = PQexec(c, sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        Fail(c, "the columns");
    }
    const QString out = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return out;
}

Wiersze Ksiegowanie(DbConnection& db) {
    PGconn* c = db.nativeHandle();
    Wiersze w;
    w.dostawy = CopyOut(c, QStringLiteral("SELECT %1 FROM tblKartStanB ORDER BY ID").arg(Kolumny(c, "tblkartstanb")));
    w.przydzialy = CopyOut(
        c,
        QStringLiteral("SELECT %1 FROM tblDokTransSzczDostawy ORDER BY ID").arg(Kolumny(c, "tbldoktransszczdostawy")));
    w.stan = CopyOut(
        c, QStringLiteral("SELECT %1 FROM tblDokTransStan WHERE UID = '{CEL}'").arg(Kolumny(c, "tbldoktransstan")));
    return w;
}

Wiersze Odczytaj(DbConnection& db, bool wgKlucza) {
    PGconn* c = db.nativeHandle();
    const QString order = wgKlucza ? QStringLiteral("1, 2") : QStringLiteral("ctid");
    Wiersze w;
    w.asort =
        CopyOut(c, QStringLiteral("SELECT %1 FROM tslAsortyment ORDER BY %2").arg(QLatin1String(kAsortCols), order));
    w.karty = CopyOut(c, QStringLiteral("SELECT %1 FROM tblKartOp ORDER BY %2").arg(QLatin1String(kKartaCols), order));
    w.linie = CopyOut(c, QStringLiteral("SELECT %1 FROM tblDokTransSzcz WHERE UID_MainTab = '{CEL}' ORDER BY %2")
                             .arg(QLatin1String(kLiniaCols), order));
    return w;
}

struct Wynik {
    double program = 0, copy = 0, minimal = 0;
    long peakMb = 0;
};

Wynik Runda(const QString& base, const QString& plik, int n) {
    Wynik w;
    Wiersze stored, byKey, booked;
    {
        auto db = Copy(base + QStringLiteral("_a"), base + QStringLiteral("_cel"));
        malloc_trim(0);
        bench::ResetPeakRss();
        QElapsedTimer t;
        t.start();
        // The program's side: what the window runs between the file's choice and the lines on screen.
        TZorv_ImportDokMagFromXml imp(*db, QStringLiteral("{CEL}"));
        if (imp.LoadFromFile(plik) != 1 || !imp.IsStockDocument())
            throw std::runtime_error(("the file did not load: " + imp.ParseError()).toStdString());
        imp.ConfirmationText();
        const TDokMagXmlWynik r = imp.Run();
        w.program = t.nsecsElapsed() / 1e6;
        w.peakMb = bench::PhasePeakRssMb();
        if (r.linie != n)
            throw std::runtime_error("the import did not add every line");
        stored = Odczytaj(*db, false);
        byKey = Odczytaj(*db, true);
        booked = Ksiegowanie(*db);
        db.reset();
        Drop(base + QStringLiteral("_a"));
    }
    auto db = Copy(base + QStringLiteral("_b"), base + QStringLiteral("_cel"));
    PGconn* c = db->nativeHandle();
    QElapsedTimer t;
    t.start();
    // The hand-written side: the same final rows in one bulk transaction, booked at its commit.
    Exec(c, "BEGIN");
    CopyIn(c, "tslAsortyment", kAsortCols, stored.asort);
    CopyIn(c, "tblKartOp", kKartaCols, stored.karty);
    CopyIn(c, "tblDokTransSzcz", kLiniaCols, stored.linie);
    Exec(c, "COMMIT");
    w.copy = t.nsecsElapsed() / 1e6;
    // Like with like: both databases hold the same rows to the byte.
    const Wiersze copied = Odczytaj(*db, true);
    if (copied.asort != byKey.asort || copied.karty != byKey.karty || copied.linie != byKey.linie)
        throw std::runtime_error("the bulk insert did not store the program's rows");
    db.reset();
    Drop(base + QStringLiteral("_b"));

    // The minimal writes of the same final rows: the bulk insert above without the engine (its triggers off, the
    // foreign keys on), with the deliveries, allocation rows and kept line count the booking left copied in too.
    db = Copy(base + QStringLiteral("_c"), base + QStringLiteral("_cel"));
    c = db->nativeHandle();
    const QString stanKol = Kolumny(c, "tbldoktransstan");
    const QByteArray dostKol = Kolumny(c, "tblkartstanb").toUtf8();
    const QByteArray przKol = Kolumny(c, "tbldoktransszczdostawy").toUtf8();
    Exec(c, "BEGIN");
    Exec(c, "ALTER TABLE tblDokTrans DISABLE TRIGGER USER");
    Exec(c, "ALTER TABLE tblDokTransSzcz DISABLE TRIGGER USER");
    Exec(c, "DELETE FROM tblDokTransStan WHERE UID = '{CEL}'");
    t.restart();
    CopyIn(c, "tslAsortyment", kAsortCols, stored.asort);
    CopyIn(c, "tblKartOp", kKartaCols, stored.karty);
    CopyIn(c, "tblDokTransSzcz", kLiniaCols, stored.linie);
    CopyIn(c, "tblKartStanB", dostKol.constData(), booked.dostawy);
    CopyIn(c, "tblDokTransSzczDostawy", przKol.constData(), booked.przydzialy);
    CopyIn(c, "tblDokTransStan", stanKol.toUtf8().constData(), booked.stan);
    w.minimal = t.nsecsElapsed() / 1e6;
    Exec(c, "ALTER TABLE tblDokTrans ENABLE TRIGGER USER");
    Exec(c, "ALTER TABLE tblDokTransSzcz ENABLE TRIGGER USER");
    t.restart();
    Exec(c, "COMMIT");
    w.minimal += t.nsecsElapsed() / 1e6;
    const Wiersze written = Odczytaj(*db, true);
    const Wiersze writtenBooked = Ksiegowanie(*db);
    if (written.linie != byKey.linie || writtenBooked.dostawy != booked.dostawy ||
        writtenBooked.przydzialy != booked.przydzialy || writtenBooked.stan != booked.stan)
        throw std::runtime_error("the minimal writes did not store the program's rows");
    db.reset();
    Drop(base + QStringLiteral("_c"));
    return w;
}

// One size: the two databases, the file written by the program's own export in a process of its own (its memory is
// not the import's), then the rounds.
bool Rozmiar(int n, const QString& self, QTemporaryDir& dir, double& ratio, long& peak) {
    const QString base = QStringLiteral("bench_xmlimp_%1").arg(QCoreApplication::applicationPid());
    QElapsedTimer t;
    t.start();
    {
        auto zr = Copy(base + QStringLiteral("_zr"), test::TestServer::templateDatabase());
        zr->execScript(Zrodlo(n));
        auto cel = Copy(base + QStringLiteral("_cel"), test::TestServer::templateDatabase());
        cel->execScript(Cel());
    }
    const QString plik = dir.filePath(QStringLiteral("dok%1.xml").arg(n));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(self, {QStringLiteral("--plik"), base + QStringLiteral("_zr"), plik});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("the export of the file failed");
    Drop(base + QStringLiteral("_zr"));
    std::printf("%d lines: built the databases and a file of %.1f MB in %.1f s\n", n,
                QFileInfo(plik).size() / 1048576.0, t.elapsed() / 1000.0);
    std::fflush(stdout);
    std::vector<double> prog, copy, minimal;
    peak = 0;
    const int rounds = qEnvironmentVariableIsSet("KALVERO_BENCH_ROUNDS")
                           ? qMax(1, qEnvironmentVariableIntValue("KALVERO_BENCH_ROUNDS"))
                           : 3;
    for (int r = 0; r < rounds; ++r) {
        const Wynik w = Runda(base, plik, n);
        std::printf("  round %d: program %.0f ms (peak %ld MB), COPY of the same rows %.0f ms, minimal writes of the "
                    "same final rows %.0f ms\n",
                    r + 1, w.program, w.peakMb, w.copy, w.minimal);
        std::fflush(stdout);
        prog.push_back(w.program);
        copy.push_back(w.copy);
        minimal.push_back(w.minimal);
        peak = std::max(peak, w.peakMb);
    }
    Drop(base + QStringLiteral("_cel"));
    QFile::remove(plik);
    ratio = median(prog) / median(copy);
    std::printf("%d lines: program %.0f ms, COPY %.0f ms: %.2fx (goal %.1fx), peak memory %ld MB\n", n, median(prog),
                median(copy), ratio, kGoal, peak);
    std::printf("%d lines: against the minimal writes of the same final rows (%.0f ms, the booking's rows copied in, "
                "the engine not running): %.2fx\n",
                n, median(minimal), median(prog) / median(minimal));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("--plik")) {
            DbConnection db;
            db.open(test::TestServer::adminParams(args[2]));
            TZorv_EksportDokMagToXml w(db, 0, QStringLiteral("{ZRODLO}"));
            return w.SaveToFile(args[3]) ? 0 : 2;
        }
        std::vector<int> sizes;
        for (int i = 1; i < args.size(); ++i)
            sizes.push_back(args[i].toInt());
        if (sizes.empty())
            sizes = {10000, 50000};
        QTemporaryDir dir;
        std::vector<long> peaks;
        double ratio = 0;
        for (int n : sizes) {
            long peak = 0;
            Rozmiar(n, app.applicationFilePath(), dir, ratio, peak);
            peaks.push_back(peak);
        }
        const long growth = peaks.back() - peaks.front();
        std::printf("ratio at %d lines %.2fx (goal %.1fx); peak memory %ld MB at %d lines, %ld MB at %d: growth %ld MB "
                    "(goal under 50 MB)\n",
                    sizes.back(), ratio, kGoal, peaks.front(), sizes.front(), peaks.back(), sizes.back(), growth);
        return ratio <= kGoal && growth < 50 ? 0 : 1;
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 2;
}
