// The stock-document window on a large document table. Like with like, in one run and one cache state:
// - level 2 (the documents of one code, period "all") over N headers (default 1,000,000; the first argument sets
//   it): from pressing "next list" on the code until the grid has its first rows, against the statement a person
//   would write for the same first page (the client's name joined, the purchase-register mark and the approved
//   mark as existence probes by the documents' keys, the code, warehouse and period, newest number first, LIMIT 200;
//   the same columns) (goal: within 2 times);
// - saving a 1,000-line issue through the window's line dataset (rows appended through the fields, one batch),
//   against the minimal writes of the same rows (BenchMinimalWrites.h): the rows the window's first save left (the
//   1,000 lines, the document's kept line count, the allocation rows and the deliveries they drew on at their
//   stock after it) written directly, a statement a table, with the engine's triggers off and the foreign keys on,
//   each run undone afterwards (goal: within 3 times). Until 15 Dec 2026 the hand side inserted the same lines
//   through the same engine, which booked them, so that the ratio measured the dataset alone (figures below).
// Medians of 5 and 4 rounds (the first rounds warm the cache); a missed goal or a short first page exits 1. Run it
// with QT_QPA_PLATFORM=offscreen where no display is open.
// The hand side of level 2 shows the rows it read in a plain table view and paints them, as the window paints its
// grid (both include one pass of the event loop after the list is read).
// Recorded 14 Dec 2026 at 1,000,000 headers (load average 1-4 on 8 cores; built in 318 s), before the hand side
// painted and before the re-read list stopped letting events through: level 2 window 24.75 ms, by hand 11.36 ms
// (2.18, missed); 1,000-line issue 5,205 ms against 1,996 ms (2.61).
// Recorded again the same day (load average 3-6), after both: level 2 window 24.09 ms against 23.72 ms at 100,000
// headers (1.02) and 39.26 ms against 29.10 ms at 1,000,000 (1.35). The 1,000-line issue 3,289 ms against 698 ms
// at 100,000 (4.71) and 3,653 ms against 663 ms at 1,000,000 (5.51), missed: the hand side's one INSERT ... SELECT
// had become four times faster when the engine began booking a whole queue's issue lines at once, while the
// window's dataset still sent each new line as a statement of its own, each paying the engine's per-statement work
// (the rights check, the queue entry, the document's kept line count). Now the dataset sends new rows that give the
// same columns as one statement: 710 ms against 819 ms at 100,000 headers (0.87; load average 3-6).
// The second argument gives each header lines (default none): 500000 4 is a busy firm's year, 500,000 documents with
// 2,000,000 stock lines, loaded straight into the table with their kept states counted again, three documents in
// four approved, so that the approved mark probes real lines. Recorded 15 Dec 2026 (load average 12-16 on 8 cores,
// other benchmarks running alongside): at 500,000 headers of 4 lines, built in 795 s and 1,085 s, level 2 window
// 76.62 ms against 59.49 ms by hand (1.29) and 44.47 ms against 59.80 ms (0.74), the 1,000-line issue 1,600 ms
// against 754 ms (2.12) and 1,248 ms against 619 ms (2.02); at the default 1,000,000 headers without lines, built in
// 507 s, level 2 17.13 ms against 20.32 ms (0.84), the issue 603 ms against 469 ms (1.29). Every goal met.
// Against the minimal writes of the same 3,002 rows (15 Dec 2026, 100,000 headers, load average 33-41 on 8 cores):
// the 1,000-line issue 810 ms against 314 ms (2.58), level 2 39.3 / 38.5 ms (1.02).
// After the guards of the login's warehouses, of values and of issued documents came onto the line table (15 Dec
// 2026, the default 1,000,000 headers, load average 15-21 on 8 cores): level 2 69.4 / 85.0 ms (0.82), the issue
// 631 / 237 ms (2.66). Both goals met.
// Needs the test cluster: build/tests/kalvero_testdb start (and stop).
#include "BenchData.h"
#include "BenchMinimalWrites.h"
#include "BenchScratchDb.h"
#include "FU_DokList.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockDb.h"
#include "U_SysVars.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

const char* kCommon = R"(
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, AutoNum) VALUES
    (1, 101, 'PZ', 'Zakup', 1, 1, true), (1, 201, 'WZ', 'Sprzedaż', 2, 2, true), (1, 213, 'RW', 'Rozchód', 2, 13, true);
INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) SELECT g, 'Klient ' || g FROM generate_series(1, 500) g;
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, 'T' || lpad(g::text, 5, '0'), 'towar ' || g, 1, 'Towary', 'szt', '23' FROM generate_series(1, 1000) g;
INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES ('2026', '2026-01-01', '2026-12-31', true)
    ON CONFLICT DO NOTHING;
)";

double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The level-2 list written by hand: the rows read with LIMIT 200 shown in a plain table view over them, with the
// statement's own columns, so that the hand side paints the same page of rows as the window does.
class HandRows : public QAbstractTableModel {
public:
    void show(DbRows rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || m_rows.isEmpty() ? 0 : m_rows.first().count();
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[i.row()].record().value(i.column()).toString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && !m_rows.isEmpty())
            return m_rows.first().record().fieldName(section);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    DbRows m_rows;
};

// The first page of level 2 as a person writes it.
const QString kLevel2ByHand = QStringLiteral(
    "SELECT k.Nazwa_Firmy AS Nazwa, DT.*, EXISTS (SELECT 1 FROM tblRejZakupu RZ WHERE RZ.DokTransUID = DT.UID) "
    "AS RejZakupu, EXISTS (SELECT 1 FROM tblDokTransSzcz DS WHERE DS.UID_MainTab = DT.UID AND DS.Zatwierdzone) AS Zatw "
    "FROM tblDokTrans DT LEFT JOIN tblKlienci k ON k.IDOdbiorcy = DT.IDOdbiorcy "
    "WHERE DT.KodDok = 213 AND DT.Nr_Mag = 1 AND DT.Data_wystawienia >= ? AND DT.Data_wystawienia < ? "
    "ORDER BY DT.Nr_dokum DESC LIMIT 200");

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int headers = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    const int lines = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 0;
    if (headers < 1000 || lines < 0) {
        std::fprintf(stderr, "usage: bench_doklist [headers [lines of each]]\n");
        return 2;
    }
    const auto build = [headers, lines](DbConnection& c) {
        c.execScript(bench::SlownikiOkien() + QString::fromUtf8(kCommon));
        // Headers of the issue code spread over the year, numbered by hand; one delivery of every item.
        c.exec(
            QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                           "SELECT 1, 213, g, TIMESTAMP '2026-01-01' + (g % 360) * INTERVAL '1 day', 1 + g % 500, "
                           "'ZŁ' FROM generate_series(1, ?) g"),
            {headers});
        if (lines > 0) {
            // Their lines loaded as a history is, straight into the table without the triggers or row-by-row key
            // checks, and the documents' kept states counted again afterwards: three of every four documents
            // approved.
            c.execScript(bench::Wyzwalacze(false, {"tblDokTransSzcz"}) +
                         QStringLiteral("SET session_replication_role = replica;"));
            c.exec(
                QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                               "VAT, WybranaDostawaUID, Zatwierdzone) SELECT DT.UID, 1, "
                               "'T' || lpad((1 + (DT.Nr_dokum * 7 + j) % 1000)::text, 5, '0'), 1 + j, 5, 6.15, "
                               "'23', 'x', DT.Nr_dokum % 4 <> 0 FROM tblDokTrans DT, generate_series(1, ?) j "
                               "WHERE DT.KodDok = 213"),
                {lines});
            c.execScript(QStringLiteral("RESET session_replication_role;") +
                         bench::Wyzwalacze(true, {"tblDokTransSzcz"}) +
                         QStringLiteral("SELECT sp_OdswiezStanDokSprz();"));
        }
        c.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                              "Waluta) VALUES ('{PZ}', 1, 101, 1, '2026-01-01', 1, 'ZŁ')"));
        c.exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                           "WybranaDostawaUID) SELECT '{PZ}', 1, Indeks, 100000, 5, 6.15, '23', '' FROM tblKartOp"));
        c.execScript(QStringLiteral("VACUUM ANALYZE"));
    };
    const QByteArray what = QStringLiteral("%1 document headers of %2 lines each").arg(headers).arg(lines).toUtf8();
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_doklist"), what.constData(), build, [headers](DbConnection& c) {
            int rc = 0;
            TMyDB module;
            module.AdoConn1().open(c.params());
            MyDB = &module;
            module.DeclareModuleDataSets();
            SysVars = new TZorv_SysVars;
            SysVars->setConnection(&module.AdoConn1());
            SysVars->PobierzBiezacyOkresSpraw();
            SysVars->Init();
            G().CurrentMag = 1;
            Clock::setFixedNow(QDateTime(QDate(2026, 12, 30), QTime(12, 0)));

            TFiltrDokumentow f;
            f.nrMag = 1;
            f.kodDok = 213;
            f.okresOd = QDate(2026, 1, 1);
            f.okresDo = QDate(2026, 12, 31);
            f.dzis = QDate(2026, 12, 30);
            f.okresListy = 3;
            // The hand-written page gives the window's statement's first rows.
            {
                const TBoundSql q = StockDb::Dokumenty(f);
                QStringList ours, byHand;
                for (const DbRow& r : module.AdoConn1().exec(q.sql + QStringLiteral(" LIMIT 200"), q.params))
                    ours << r.str(QStringLiteral("UID")) + r.str(QStringLiteral("Nazwa")) +
                                r.str(QStringLiteral("Zatw"));
                for (const DbRow& r : module.AdoConn1().exec(kLevel2ByHand, {QDate(2026, 1, 1), QDate(2027, 1, 1)}))
                    byHand << r.str(QStringLiteral("UID")) + r.str(QStringLiteral("Nazwa")) +
                                  r.str(QStringLiteral("Zatw"));
                if (ours != byHand) {
                    std::printf("level 2: the hand-written page differs from the window's statement's\n");
                    rc = 1;
                }
            }

            std::vector<double> window, hand;
            int rows = 0;
            for (int run = 0; run < 7; ++run) {
                auto* w = new TF_DokList;
                w->show();
                QApplication::processEvents();
                w->UstawOkresListy(3);
                w->KodyDataSet()->locate({QStringLiteral("KodDok")}, {213});
                QElapsedTimer t;
                t.start();
                w->btnRightClick();
                QApplication::processEvents();
                const double a = Ms(t);
                rows = w->DokDataSet()->recordCount();
                delete w;
                for (const char* ds : {"q_DokTrans", "q_KodyDok"})
                    module.DataSet(QString::fromLatin1(ds))->close();
                QTableView handView;
                HandRows handRows;
                handView.setModel(&handRows);
                handView.resize(1000, 700);
                handView.show();
                QApplication::processEvents();
                t.restart();
                DbRows first = module.AdoConn1().exec(kLevel2ByHand, {QDate(2026, 1, 1), QDate(2027, 1, 1)});
                const qsizetype firstRows = first.size();
                handRows.show(std::move(first));
                QApplication::processEvents();
                const double b = Ms(t);
                if (run >= 2) {
                    window.push_back(a);
                    hand.push_back(b);
                }
                if (firstRows != 200)
                    rc = 1;
            }
            const double ratio = median(window) / median(hand);
            std::printf(
                "level 2 over %d headers: window %.2f ms (%d rows held), by hand %.2f ms, ratio %.2f (goal 2.00)\n",
                headers, median(window), rows, median(hand), ratio);
            if (ratio > 2.0)
                rc = 1;

            // 1,000 issue lines: through the window's dataset, and by hand; each run on a fresh header.
            std::vector<double> dsTimes, sqlTimes;
            bench::MinimalWrites minimal;
            TDataSet* poz = module.DataSet(QStringLiteral("q_DokTransSzcz"));
            for (int run = 0; run < 5; ++run) {
                const QString uidA = QStringLiteral("{WZ-A-%1}").arg(run);
                c.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                      "IDOdbiorcy, Waluta) VALUES (?, 1, 201, 0, '2026-06-01', 1, 'ZŁ')"),
                       {uidA});
                const TBoundSql pq = StockDb::Pozycje(uidA, QString());
                poz->setSQL(pq.sql, pq.params);
                poz->open();
                QElapsedTimer t;
                t.start();
                for (int i = 1; i <= 1000; ++i) {
                    poz->append();
                    const QString uid = QUuid::createUuid().toString().toUpper();
                    poz->fieldByName(QStringLiteral("UID")).setValue(uid);
                    poz->fieldByName(QStringLiteral("UID_MainTab")).setValue(uidA);
                    poz->fieldByName(QStringLiteral("WybranaDostawaUID")).setValue(uid);
                    poz->fieldByName(QStringLiteral("WK")).setValue(1);
                    poz->fieldByName(QStringLiteral("Indeks"))
                        .setValue(QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')));
                    poz->fieldByName(QStringLiteral("IloscBrutto")).setValue(QStringLiteral("2"));
                    poz->fieldByName(QStringLiteral("Cena")).setValue(QStringLiteral("8"));
                    poz->fieldByName(QStringLiteral("CenaBrutto")).setValue(QStringLiteral("9.84"));
                    poz->fieldByName(QStringLiteral("VAT")).setValue(QStringLiteral("23"));
                    poz->fieldByName(QStringLiteral("WskaznikZmiany")).setValue(1);
                    poz->fieldByName(QStringLiteral("Zatwierdzone")).setValue(false);
                    poz->post();
                }
                poz->updateBatch();
                const double a = Ms(t);
                poz->close();
                // The hand side: the same lines' rows, as the first save left them, written plainly.
                if (run == 0) {
                    minimal.record(c, uidA, true);
                    std::printf("the minimal writes write the %d rows the window's save leaves (header kept)\n",
                                minimal.rows());
                } else {
                    // Deleted through the engine, which gives the stock back: every run starts from the same stock.
                    c.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {uidA});
                }
                const double b = minimal.write(c);
                if (run >= 1) {
                    dsTimes.push_back(a);
                    sqlTimes.push_back(b);
                }
            }
            const double saveRatio = median(dsTimes) / median(sqlTimes);
            std::printf("1,000-line issue: window's dataset %.2f ms, minimal writes %.2f ms, ratio %.2f (goal 3.00)\n",
                        median(dsTimes), median(sqlTimes), saveRatio);
            if (saveRatio > 3.0)
                rc = 1;
            delete SysVars;
            SysVars = nullptr;
            MyDB = nullptr;
            return rc;
        });
}
