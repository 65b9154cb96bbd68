// The quick sale on a large catalogue: 200,000 items with barcodes, 400 of them in stock.
//
// 1. From the last key of a 30-line receipt to the saved documents: what the quick-sale window sends to the database
//    once the seller posts the 30th line and saves the receipt, through the same program classes it uses (the line
//    posted through the pessimistic dataset, which writes it at once; the sales document's number proposal and its
//    stock document listed for binding; the header posted through the batch dataset, numbered and bound by the
//    database; the header and the document list read again). Against the minimal writes of the same rows: the 30th
//    line inserted by hand and the header inserted with its number typed and its binding set by hand, the sales
//    triggers off. The stock engine books the line in both, so both issue the same stock. Each run works on a fresh
//    stock document with the 29 other lines already saved, and is undone afterwards. Each window run is paired with
//    a baseline run beside it and the ratio is the median of the pairs'. Goal: within 3 times.
// 2. An item found by its barcode among the 200,000, as the line editor asks for it (the search routine in its
//    barcode mode, with the item's stock in the warehouse and in all warehouses), against the hand-written query
//    over the barcode index returning the same columns. Goal: within 2 times.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_quicksale
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). It works in a database of its own, made from
// the cluster's template and dropped at the end.
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "TestDb.h"
#include "U_DataSet.h"
#include "U_DbConnection.h"
#include "U_QuickSaleDb.h"
#include "U_SalesDb.h"
#include "U_StockLinesDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

constexpr int kItems = 200000;
constexpr int kRuns = 9;
constexpr int kReceiptRuns = 15;

QString uid() {
    return QUuid::createUuid().toString().toUpper();
}

void build(DbConnection& db) {
    db.execScript(bench::Slowniki(bench::kVat23, bench::kMagazyn, bench::kJednostkaCala) + QStringLiteral(R"(
        INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES ('2026', '2026-01-01', '2026-12-31', true);
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, SzybkaFaktura) VALUES
            (1, 101, 'PZ', 'Zakup', 1, 1, false), (1, 201, 'WZ', 'Sprzedaż', 2, 2, true);
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, SposobZaplaty) VALUES (1, 'Firma', 'gotówka');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, KodKreskowy)
            SELECT 1, 'T' || lpad(i::text, 6, '0'), 'Towar ' || i, 1, 'Towary', 'szt', '23',
                   '590' || lpad(i::text, 10, '0')
              FROM generate_series(1, 200000) i;
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
            VALUES ('{PZ}', 1, 101, 0, '2026-01-02', 1, 'ZŁ');
        INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID)
            SELECT '{PZ}', 1, 'T' || lpad((i * 500)::text, 6, '0'), 1000000, 5, 6.15, '23', ''
              FROM generate_series(1, 400) i;
    )"));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

QString indeks(int i) {
    return QStringLiteral("T%1").arg(i * 500, 6, 10, QLatin1Char('0'));
}

// A stock document of the quick sale with 29 lines saved.
QString przygotuj(DbConnection& db) {
    const QString dok = uid();
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES (?, 1, 201, 0, '2026-12-10', 1, 'ZŁ')"),
            {dok});
    db.exec(
        QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                       "VAT, WybranaDostawaUID) SELECT '{' || upper(gen_random_uuid()::text) || '}', ?, 1, "
                       "'T' || lpad((i * 500)::text, 6, '0'), 1, 10, 12.30, '23', '' FROM generate_series(1, 29) i"),
        {dok});
    return dok;
}

void sprzataj(DbConnection& db, const QString& dok, const QString& fa) {
    db.exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa});
    db.exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {dok});
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {dok});
}

double windowRun(DbConnection& db) {
    const QString dok = przygotuj(db);
    const QString fa = uid();
    TDataSet poz(&db);
    poz.setLockType(LockType::Pessimistic);
    poz.setSQL(StockLinesDb::PozycjeZMarza(dok).sql, StockLinesDb::PozycjeZMarza(dok).params);
    poz.open();
    TDataSet head(&db);
    head.setSQL(QStringLiteral("SELECT * FROM tblDokSprzedazy WHERE false"));
    head.open();
    TDataSet lista(&db);
    QElapsedTimer t;
    t.start();
    // The 30th line posted.
    poz.append();
    poz.fieldByName(QStringLiteral("UID")).setValue(uid());
    poz.fieldByName(QStringLiteral("UID_MainTab")).setValue(dok);
    poz.fieldByName(QStringLiteral("WK")).setValue(1);
    poz.fieldByName(QStringLiteral("Indeks")).setValue(indeks(30));
    poz.fieldByName(QStringLiteral("IloscBrutto")).setValue(QStringLiteral("1"));
    poz.fieldByName(QStringLiteral("Cena")).setValue(QStringLiteral("10"));
    poz.fieldByName(QStringLiteral("CenaBrutto")).setValue(QStringLiteral("12.30"));
    poz.fieldByName(QStringLiteral("VAT")).setValue(QStringLiteral("23"));
    poz.fieldByName(QStringLiteral("WybranaDostawaUID")).setValue(poz.fieldByName(QStringLiteral("UID")).asString());
    poz.post();
    // The sales document added and saved.
    PodpowiedzPrefixSuffix(db, 1, QDate(2026, 12, 14), QStringLiteral("Paragon"));
    QuickSaleDb::ZapiszDokumentDlaFaktury(db, fa, 1, QStringLiteral("Paragon"), 1, dok);
    head.append();
    head.fieldByName(QStringLiteral("UID")).setValue(fa);
    head.fieldByName(QStringLiteral("NrMag")).setValue(1);
    head.fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("Paragon"));
    head.fieldByName(QStringLiteral("NrDokumentu")).setValue(0);
    head.fieldByName(QStringLiteral("DataWystawienia")).setValue(QStringLiteral("2026-12-10"));
    head.fieldByName(QStringLiteral("DataSprzedazy")).setValue(QStringLiteral("2026-12-10"));
    head.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(1);
    head.fieldByName(QStringLiteral("SposobZaplaty")).setValue(QStringLiteral("gotówka"));
    head.fieldByName(QStringLiteral("TerminZaplaty")).setValue(QStringLiteral("2026-12-10"));
    head.post();
    head.updateBatch();
    head.setSQL(QuickSaleDb::DokSprzedazy(fa).sql, QuickSaleDb::DokSprzedazy(fa).params);
    head.requery();
    const auto q = QuickSaleDb::ListaDokumentow(1, 201, QStringLiteral("Paragon"), 1, QStringLiteral("2026"), -1);
    lista.setSQL(q.sql, q.params);
    lista.open();
    lista.locate({QStringLiteral("UID_DokSprz")}, {fa});
    const double ms = t.nsecsElapsed() / 1e6;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {fa}).toInt() != 1)
        std::fprintf(stderr, "the receipt was not bound\n");
    sprzataj(db, dok, fa);
    return ms;
}

double baselineRun(DbConnection& db, int run) {
    const QString dok = przygotuj(db);
    const QString fa = uid();
    QElapsedTimer t;
    t.start();
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                           "WybranaDostawaUID) VALUES (?, 1, ?, 1, 10, 12.30, '23', '')"),
            {dok, indeks(30)});
    db.beginTransaction();
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy DISABLE TRIGGER USER"));
    db.exec(QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                           "IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (?, 1, 'Paragon', ?, '2026-12-10', "
                           "'2026-12-10', 1, 'gotówka', '2026-12-10')"),
            {fa, 900000 + run});
    db.exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {fa, dok});
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy ENABLE TRIGGER USER"));
    db.commit();
    const double ms = t.nsecsElapsed() / 1e6;
    db.exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = NULL WHERE UID = ?"), {dok});
    db.beginTransaction();
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy DISABLE TRIGGER USER"));
    db.exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa});
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy ENABLE TRIGGER USER"));
    db.commit();
    sprzataj(db, dok, fa);
    return ms;
}

int benchReceipt(DbConnection& db) {
    std::vector<double> win, base, pary;
    windowRun(db); // warm the plans of the routines
    baselineRun(db, 0);
    for (int i = 1; i <= kReceiptRuns; ++i) {
        // Each window run is paired with a baseline run next to it (which one goes first alternates), so the load
        // of a shared machine weighs on both alike; the ratio is the median of the pairs' ratios.
        const bool bazaNajpierw = i % 2 == 1;
        const double b1 = bazaNajpierw ? baselineRun(db, i) : 0;
        const double w = windowRun(db);
        const double b = bazaNajpierw ? b1 : baselineRun(db, i);
        base.push_back(b);
        win.push_back(w);
        pary.push_back(w / b);
    }
    const double ratio = median(pary);
    std::printf("last key of a 30-line receipt to the saved documents: %.2f ms, minimal writes %.2f ms, ratio %.2f "
                "(median of %d pairs, goal 3)\n",
                median(win), median(base), ratio, kReceiptRuns);
    return ratio <= 3.0 ? 0 : 1;
}

int benchBarcode(DbConnection& db) {
    std::vector<double> win, base;
    const QString hand = QStringLiteral(
        "SELECT k.KodKreskowy AS X, k.WK, k.Indeks, k.Nazwa, k.Opis, "
        "coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b WHERE b.Nr_Mag = 1 AND b.WK = k.WK AND "
        "b.Indeks = k.Indeks), 0) AS Stan, "
        "coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b WHERE b.WK = k.WK AND b.Indeks = k.Indeks), 0) AS "
        "StanAll, k.JM FROM tblKartOp k WHERE k.KodKreskowy = ?");
    for (int i = 0; i < kRuns * 20; ++i) {
        const QString code = QStringLiteral("590%1").arg(1000 + i * 997, 10, 10, QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        const DbRows h = db.exec(hand, {code});
        base.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const auto w = StockLinesDb::ListaIndeksow(db, 1, 1, code, 3);
        win.push_back(t.nsecsElapsed() / 1e6);
        if (w.size() != 1 || h.size() != 1)
            std::fprintf(stderr, "barcode %s: %d and %d rows\n", qPrintable(code), int(w.size()), int(h.size()));
    }
    const double ratio = median(win) / median(base);
    std::printf("item by barcode among %d items: search routine %.3f ms, hand-written indexed query %.3f ms, ratio "
                "%.2f (goal 2)\n",
                kItems, median(win), median(base), ratio);
    return ratio <= 2.0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::RunOnScratchDatabase(QStringLiteral("bench_quicksale"), "200,000 items", build, [](DbConnection& db) {
        int rc = benchReceipt(db);
        rc |= benchBarcode(db);
        return rc;
    });
}
