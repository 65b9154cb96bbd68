// Opens datasets of 1,000 and 100,000 item-like rows, shows them in a grid and scrolls it, against the bare way to
// show the same first rows (the same statement sent through libpq, its first 200 rows read one by one as they come
// into a plain item model shown by the same kind of grid; the rest read afterwards, untimed, as the dataset reads it
// when scrolled); saves a batch of 1,000 edited rows and compares with one plain multi-row statement; opens a one-row
// dataset against the same statement sent straight through libpq; opens a sorted table of 100,000 rows with and
// without the index that serves its order. Each comparison runs both sides on the same connection, rows and warm
// cache, and takes the median (or the best) of repeated runs. Goals: the first rows within 2 times the bare side at
// each size and within 2 times from 1,000 to 100,000 rows, peak memory under 200 MB, the batch within 3 times the
// plain statement, the one-row dataset within 1.5 times libpq; a miss exits 1. The sorted table is printed for
// information. Needs the test cluster: build/tests/kalvero_testdb start (and stop afterwards).
// Recorded 15 Dec 2026 in the test command's lightly optimised build (load average 13-18 on 8 cores): the one-row
// dataset 0.416 / 0.318 ms (1.31) and 0.420 / 0.337 ms (1.25) in two whole runs, 1.49 and 1.56 over 30,000 opens in
// a loop (0.263 / 0.176 ms, 0.197 / 0.126 ms); the 1.70 seen once was at load average 40-80. Both sides wait for
// the same round trip; what remains is the dataset's own work on the client, most of it describing the row's 27
// columns anew for every new dataset and finding the table they come from, which the optimised build does faster.
// The default run, 15 Dec 2026 (load average 33-41 on 8 cores): 73 s whole, each figure printed as it is measured
// (the output used to wait in a full buffer when written to a file, and the sorted table's seven runs of reading
// 100,000 rows whole on the client took minutes at that load; three runs now).
// The one-row dataset's 1.63 (15 Dec 2026): whole runs at load average 19-31 on 8 cores gave 1.31 (0.311 / 0.237
// ms) and 1.28 (0.519 / 0.407 ms); after the change below 1.14 (0.545 / 0.479 ms), 1.68 (0.199 / 0.118 ms) and
// 1.61 (0.260 / 0.162 ms, under perf). The ratio follows the round trip, not the dataset: the dataset's own work on the
// client is about the same 55-80 us an open, while the round trip both sides wait for went from 0.48 to 0.12 ms with
// the load. A perf profile of the 300 opens (15 kHz, the loop's window): the dataset 247 samples busy on the client
// against 23 for the plain side; of the dataset's, describing the 27 columns as fields 70 (a field, its name and its
// entry in the name index each made anew), sending the statement and reading the reply 64, reading the row 41,
// destroying the fields 36, and the update table 27, where the map of every column's type by its lower-case name was
// built again at each open: it is now made once with the table's facts that the connection keeps, and an open takes
// it as it is. Meeting 1.5 at the fastest round trip seen (0.118 ms) needed the dataset's own work cut by two fifths.
// Kept statements (16 Dec 2026): the connection keeps each statement's text as sent and its columns as the server
// described them (names, types, source table and column, the name index), dropped when it is opened again or its schema
// is changed through it; the next dataset of the same statement takes them once the reply's columns are checked
// against them, the update target is applied the first time something asks for it (a dataset only read never does),
// and a row is packed straight from the reply. The send path was already one round trip, as the plain side's: one
// send, one poll and one receive an open on both sides (strace over 2,000 opens). Whole runs of this benchmark in the
// test command's build, load average beside each: before, 1.53 (0.125 / 0.081 ms, 5.9-8.0), 1.64 (0.163 / 0.099 ms,
// 8.0-8.6) and 1.25 (0.207 / 0.165 ms, 8.6-10.4); after, 1.23 (0.200 / 0.162 ms, 4.8-6.0), 1.11 (0.177 / 0.159 ms,
// 6.0-7.4), 1.35 (0.120 / 0.089 ms, 7.4-6.8), and as committed 1.21 (0.119 / 0.098 ms, 3.8-4.2), 1.20
// (0.098 / 0.082 ms, 4.2) and 1.18 (0.111 / 0.094 ms, 4.2-5.2). The one-row loop alone, 5,000 opens interleaved with
// the plain side: the dataset's extra went from 53-72 us to 18-27 us an open; 20,000 opens of each side alone take 763
// against 491 ms of task clock, 14 us of processor time an open more. What remains (perf over 10,000 opens): making
// the 27 fields of a new dataset, each its own object with the display settings and events a window may give it
// (about 10% of the dataset process's samples), reading the row (4%), checking the reply against the kept columns
// (1.3%), and libpq's single-row mode, which the dataset needs to show the first rows of a long list before the rest
// arrives; destroying the fields (6%) comes after the timed close.
#include "BenchScratchDb.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

// Columns an item list carries.
const char* kTable = R"(
CREATE TABLE tblBenchKartOp (
    UID citext PRIMARY KEY, WK smallint NOT NULL, Indeks citext NOT NULL, Nazwa varchar(100), Nazwa2 varchar(100),
    JM varchar(10), VAT varchar(4), PKWiU varchar(20), KodKreskowy varchar(30), Grupy bigint,
    CenaZakupu numeric(19,4), CenaSprzedazy numeric(19,4), CenaBrutto numeric(19,4), CenaMin numeric(19,4),
    StanMin numeric(19,3), StanMax numeric(19,3), Waga numeric(19,3), Objetosc numeric(19,3),
    Asortyment varchar(40), Producent varchar(60), Opis text, Aktywny boolean, DataWprowadzenia date,
    Aktualizacja timestamp NOT NULL DEFAULT clock_timestamp(), Uzytkownik varchar(30), IDBazy integer);
CREATE UNIQUE INDEX tblBenchKartOp_WK_Indeks ON tblBenchKartOp (WK, Indeks);
)";

void Fill(DbConnection& c, int rows) {
    c.exec(
        QStringLiteral(
            "INSERT INTO tblBenchKartOp SELECT 'UID-' || g, 1, 'IND' || lpad(g::text, 7, '0'), 'Towar numer ' || g, "
            "'Nazwa dodatkowa ' || g, 'szt', '23', '10.11.12', '59' || lpad(g::text, 11, '0'), g % 64, "
            "(g % 1000) / 7.0, (g % 1000) / 5.0, (g % 1000) / 4.0, 1.25, 1, 100, 0.250, 0.001, 'Asort ' || (g % 40), "
            "'Producent ' || (g % 300), 'opis towaru ' || g, true, DATE '2020-01-01' + g % 2000, clock_timestamp(), "
            "'bench', 1 FROM generate_series(1, ?) g"),
        {rows});
    c.exec(QStringLiteral("ANALYZE tblBenchKartOp"));
}

// Open and show the first rows in a grid; returns milliseconds.
double TimeToFirstRows(DbConnection& c, QTableView& view, TDataSet& ds) {
    QElapsedTimer t;
    t.start();
    ds.open();
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
    (void)view.model()->index(0, 0).data();
    return double(t.nsecsElapsed()) / 1e6;
    Q_UNUSED(c);
}

// The bare side of showing the first rows: the statement sent, its first `rows` rows read as they come into a plain
// item model, shown by `view`; returns milliseconds. The rest of the result is read afterwards, untimed.
double BareFirstRows(DbConnection& c, QTableView& view, const QByteArray& sql, int rows) {
    QElapsedTimer t;
    t.start();
    PGconn* pg = c.nativeHandle();
    PQsendQuery(pg, sql.constData());
    PQsetSingleRowMode(pg);
    QStandardItemModel model;
    PGresult* r = nullptr;
    for (int i = 0; i < rows && (r = PQgetResult(pg)) && PQresultStatus(r) == PGRES_SINGLE_TUPLE; ++i) {
        if (i == 0)
            model.setColumnCount(PQnfields(r));
        QList<QStandardItem*> items;
        for (int j = 0; j < PQnfields(r); ++j)
            items << new QStandardItem(QString::fromUtf8(PQgetvalue(r, 0, j)));
        model.appendRow(items);
        PQclear(r);
        r = nullptr;
    }
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
    (void)view.model()->index(0, 0).data();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    view.setModel(nullptr);
    PQclear(r);
    while ((r = PQgetResult(pg)))
        PQclear(r);
    return ms;
}

// The same statement as the dataset's, with the value bound, read whole in one round trip.
double PlainStatementMs(DbConnection& c, const QByteArray& sql, const QByteArray& value) {
    QElapsedTimer t;
    t.start();
    const char* values[] = {value.constData()};
    PGresult* r = PQexecParams(c.nativeHandle(), sql.constData(), 1, nullptr, values, nullptr, nullptr, 0);
    for (int i = 0; i < PQntuples(r); ++i)
        for (int j = 0; j < PQnfields(r); ++j)
            (void)PQgetvalue(r, i, j);
    PQclear(r);
    return double(t.nsecsElapsed()) / 1e6;
}

// A price list of `rows` prices over 1,000 items and a few list types, read in the data module's order.
const char* kPrices = R"(
CREATE TABLE tblBenchCennik (
    UID citext PRIMARY KEY, Typ varchar(30) NOT NULL, WK smallint NOT NULL, Indeks citext NOT NULL,
    WazneOd timestamp(0) NOT NULL, WazneDo timestamp(0), CenaZbytuNetto numeric(19, 4), CenaZbytuBrutto numeric(19, 4),
    Marza numeric(15, 2), Waluta varchar(3), Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3));
INSERT INTO tblBenchCennik
SELECT 'C-' || g, (ARRAY['Hurt', 'Detal', 'Eksport', 'Internet'])[g % 4 + 1], 1, 'IND' || lpad((g % 1000)::text, 7, '0'),
       TIMESTAMP '2015-01-01' + (g * 37 % 4000) * INTERVAL '1 day', NULL, (g % 500) + 0.99, (g % 500) * 1.23, 25, 'PLN',
       localtimestamp(3)
FROM generate_series(1, 100000) g;
ANALYZE tblBenchCennik;
)";

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_dataset"), "the item-like table",
        [](DbConnection& c) { c.execScript(QString::fromUtf8(kTable)); },
        [](DbConnection& c) {
            // --- open and scroll ---
            int rc = 0;
            double first[2] = {0, 0}, bare[2] = {0, 0};
            const int sizes[2] = {1000, 100000};
            double scrollMs = 0;
            for (int k = 0; k < 2; ++k) {
                c.exec(QStringLiteral("TRUNCATE tblBenchKartOp"));
                Fill(c, sizes[k]);
                double best = 1e9, bareBest = 1e9;
                for (int rep = 0; rep < 3; ++rep) {
                    {
                        QTableView view;
                        bareBest = std::min(
                            bareBest, BareFirstRows(c, view, "SELECT * FROM tblBenchKartOp ORDER BY WK, Indeks", 200));
                    }
                    TDataSet ds(&c);
                    ds.setSQL(QStringLiteral("SELECT * FROM tblBenchKartOp ORDER BY WK, Indeks"));
                    TDataSource src(&ds);
                    TDataSetModel model(&src);
                    QTableView view;
                    view.setModel(&model);
                    best = std::min(best, TimeToFirstRows(c, view, ds));
                    if (k == 1 && rep == 2) {
                        QElapsedTimer t;
                        t.start();
                        // Scroll page by page to the end, as a user holding Page Down would.
                        QScrollBar* sb = view.verticalScrollBar();
                        while (!ds.allFetched() || sb->value() < sb->maximum()) {
                            sb->setValue(sb->value() + sb->pageStep() * 50);
                            QApplication::processEvents();
                        }
                        scrollMs = double(t.nsecsElapsed()) / 1e6;
                        std::printf("rows in grid after scrolling: %d\n", model.rowCount());
                    }
                }
                first[k] = best;
                bare[k] = bareBest;
            }
            const double openRatio = first[1] / first[0];
            for (int k = 0; k < 2; ++k) {
                std::printf("open + first rows shown, %d rows: %8.2f ms, bare %8.2f ms, ratio %.2f (goal: within 2)\n",
                            sizes[k], first[k], bare[k], first[k] / bare[k]);
                if (first[k] > 2 * bare[k])
                    rc = 1;
            }
            std::printf("ratio 100,000 / 1,000: %.2f, bare %.2f (goal: within 2)\n", openRatio, bare[1] / bare[0]);
            std::printf("scrolling the grid over 100,000 rows: %8.2f ms\n", scrollMs);
            std::printf("peak resident memory: %ld MB (goal: under 200 MB)\n", bench::PeakRssMb());
            if (openRatio > 2 || bench::PeakRssMb() >= 200)
                rc = 1;

            // --- batch save of 1,000 edited rows ---
            double batchBest = 1e9, plainBest = 1e9;
            for (int rep = 0; rep < 3; ++rep) {
                TDataSet ds(&c);
                ds.setSQL(QStringLiteral("SELECT * FROM tblBenchKartOp WHERE Indeks <= 'IND0001000' ORDER BY Indeks"));
                ds.open();
                for (ds.first(); !ds.eof(); ds.next()) {
                    ds.edit();
                    ds.fieldByName(QStringLiteral("Nazwa"))
                        .setValue(QStringLiteral("Zmieniony %1 %2").arg(rep).arg(ds.recNo()));
                    ds.fieldByName(QStringLiteral("CenaSprzedazy")).setValue(QStringLiteral("%1.2500").arg(ds.recNo()));
                    if (ds.recNo() == ds.recordCount())
                        break;
                }
                ds.post();
                QElapsedTimer t;
                t.start();
                ds.updateBatch();
                batchBest = std::min(batchBest, double(t.nsecsElapsed()) / 1e6);

                // The same rows in one multi-row statement.
                QStringList values;
                QVariantList args;
                for (int i = 1; i <= 1000; ++i) {
                    values << QStringLiteral("(?, ?, CAST(? AS numeric))");
                    args << QStringLiteral("IND%1").arg(i, 7, 10, QLatin1Char('0'))
                         << QStringLiteral("Prosty %1 %2").arg(rep).arg(i) << QStringLiteral("%1.5000").arg(i);
                }
                t.restart();
                c.exec(QStringLiteral(
                           "UPDATE tblBenchKartOp k SET Nazwa = v.n, CenaSprzedazy = v.c, "
                           "Aktualizacja = clock_timestamp() FROM (VALUES %1) AS v(i, n, c) WHERE k.Indeks = v.i")
                           .arg(values.join(QStringLiteral(", "))),
                       args);
                plainBest = std::min(plainBest, double(t.nsecsElapsed()) / 1e6);
            }
            std::printf("batch save of 1,000 edited rows:        %8.2f ms\n", batchBest);
            std::printf("plain multi-row statement, same rows:   %8.2f ms\n", plainBest);
            std::printf("ratio batch / plain: %.2f (goal: within 3)\n", batchBest / plainBest);
            if (batchBest > 3 * plainBest)
                rc = 1;
            std::printf("peak resident memory: %ld MB\n", bench::PeakRssMb());

            // --- a one-row dataset against the plain statement ---
            {
                // One row by its key, as a window reads the row it shows.
                const QString sql = QStringLiteral("SELECT * FROM tblBenchKartOp WHERE UID = ?");
                const QByteArray plain = "SELECT * FROM tblBenchKartOp WHERE UID = $1";
                c.forgetCatalogue();
                QElapsedTimer t;
                t.start();
                {
                    TDataSet ds(&c);
                    ds.setSQL(sql, {QStringLiteral("UID-500")});
                    ds.open();
                    (void)ds.keyFields(); // what a first edit reads from the catalogue
                }
                const double firstMs = double(t.nsecsElapsed()) / 1e6;
                std::vector<double> ours, hand;
                for (int i = 0; i < 300; ++i) {
                    const QString indeks = QStringLiteral("UID-%1").arg(1 + i * 3);
                    t.restart();
                    TDataSet ds(&c);
                    ds.setSQL(sql, {indeks});
                    ds.open();
                    (void)ds.fieldByName(QStringLiteral("Nazwa")).asString();
                    ds.close();
                    ours.push_back(double(t.nsecsElapsed()) / 1e6);
                    hand.push_back(PlainStatementMs(c, plain, indeks.toUtf8()));
                }
                std::printf("one-row dataset, first open on the connection (with its catalogue read): %8.3f ms\n",
                            firstMs);
                std::printf("one-row dataset opened and closed (median of 300):  %8.3f ms\n", median(ours));
                std::printf("the same statement through libpq (median of 300):   %8.3f ms\n", median(hand));
                std::printf("ratio dataset / plain: %.2f (goal: within 1.5)\n", median(ours) / median(hand));
                if (median(ours) > 1.5 * median(hand))
                    rc = 1;
            }

            // --- a sorted table of 100,000 rows: time to the first rows, with and without the index ---
            {
                c.execScript(QString::fromUtf8(kPrices));
                // asTable false: a query of the whole table, read whole and sorted on the client.
                // Three runs each: the figures are for information, and reading 100,000 rows whole on the client
                // takes seconds a run on a loaded machine (seven runs of the three forms took minutes).
                auto openSorted = [&](bool asTable = true) {
                    std::vector<double> times;
                    for (int rep = 0; rep < 3; ++rep) {
                        QElapsedTimer t;
                        t.start();
                        TDataSet ds(&c);
                        if (asTable)
                            ds.setTableName(QStringLiteral("tblBenchCennik"));
                        else
                            ds.setSQL(QStringLiteral("SELECT * FROM tblBenchCennik"));
                        ds.setSort(QStringLiteral("Typ ASC, WazneOd DESC"));
                        ds.open();
                        (void)ds.fieldByName(QStringLiteral("Indeks")).asString();
                        times.push_back(double(t.nsecsElapsed()) / 1e6);
                    }
                    return median(times);
                };
                const double without = openSorted();
                std::printf("sorted table of 100,000 rows, first rows shown, no index serving the order: %8.2f ms\n",
                            without);
                c.execScript(QStringLiteral("CREATE INDEX tblBenchCennik_Typ ON tblBenchCennik (Typ, WazneOd DESC);"
                                            "ANALYZE tblBenchCennik"));
                const double with = openSorted();
                std::printf("the same with the index that serves it:                                   %8.2f ms\n",
                            with);
                const double client = openSorted(false);
                std::printf("read whole and sorted on the client:                                      %8.2f ms\n",
                            client);
                std::printf("ratio without / with: %.1f\n", without / with);
            }
            return rc;
        });
}
