// An invoice of 1,000 lines printed to PDF by the invoice form (its queries, the band engine and the PDF writer)
// against the bare queries the form runs plus a minimal QPdfWriter loop that draws the same line texts at the
// same font, page size and lines per page. Both run in one process on one database after the same warm-up, and
// each is timed as the median of five runs, so the ratio is the form's and the engine's own cost. Goal: within
// three times the bare side.
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_invoice_pdf
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). It works in a database of its own, made from
// the cluster's template and dropped at the end.
#include "BenchScratchDb.h"
#include "RU_Faktura.h"
#include "U_DbConnection.h"
#include "U_DisplayMask.h"
#include "U_DokumentyDb.h"
#include "U_FirmaWydruku.h"
#include "U_MyReport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kalvero;
using kalvero::bench::median;
using namespace kalvero::report;

namespace {

constexpr int kLines = 1000;
constexpr int kRuns = 5;

QString build(DbConnection& db) {
    db.execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
        INSERT INTO tslJednostkaMiary (JM, Precyzja) VALUES ('szt', 0);
        INSERT INTO tslVAT (VAT) VALUES ('23'), ('8');
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu, NazwaFirmy, Ulica, Kod_Pocztowy, NIP)
            VALUES (1, 'Magazyn', 'Łódź', 1, 'Hurtownia Łąka', 'Polna 5', '90-001', '725-10-20-304');
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
            (1, 101, 'PZ', 'Zakup', 1, 1), (1, 201, 'WZ', 'Sprzedaż', 2, 2);
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP)
            VALUES (7, 'Sklep Pod Świerkiem', 'Leśna 3', '30-002', 'Kraków', '677-00-11-222');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 6, '0'), 'Towar numer ' || i, 1, 'Towary', 'szt', '23'
              FROM generate_series(1, 1000) i;
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
            VALUES ('{BENCH-PZ}', 1, 101, 0, '2025-01-02', 7, 'ZŁ');
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                     WybranaDostawaUID)
            SELECT '{PZ-' || i || '}', '{BENCH-PZ}', 1, 'T' || lpad(i::text, 6, '0'), 100, 5, 6.15, '23',
                   '{PZ-' || i || '}'
              FROM generate_series(1, 1000) i;
    )"));
    const QString fa =
        db.scalar(QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, Prefix, NrDokumentu, Suffix, "
                                 "DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES "
                                 "(1, 'FaVat', 'FV/', 1, '/2025', '2025-02-01', '2025-02-01', 7, 'przelew', "
                                 "'2025-02-15') RETURNING UID"))
            .toString();
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta, UID_DokSprzedazy) VALUES ('{BENCH-WZ}', 1, 201, 0, '2025-02-01', 7, 'ZŁ', ?)"),
            {fa});
    db.exec(QStringLiteral(
        "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
        "UpustProcent, WybranaDostawaUID) SELECT '{WZ-' || i || '}', '{BENCH-WZ}', 1, 'T' || lpad(i::text, 6, '0'), 1 "
        "+ i % 7, 10 + (i % 90), "
        "round((10 + (i % 90)) * 1.23, 2), CASE WHEN i % 3 = 0 THEN '8' ELSE '23' END, i % 5, '{WZ-' || i || '}' "
        "FROM generate_series(1, 1000) i"));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
    return fa;
}

double formRun(DbConnection& db, const QString& fa, const QString& file, int& pages) {
    QElapsedTimer t;
    t.start();
    TMyReport rep;
    rep.Conn = &db;
    rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("1"));
    rep.Params.SetValue(QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat"));
    rep.Params.SetValue(QStringLiteral("NrDok"), QStringLiteral("1"));
    rep.Params.SetValue(QStringLiteral("DokSprz_UID"), fa);
    rep.QR->Load(QStringLiteral("TR_Faktura_1"), QStringLiteral("Faktura"), 1);
    const TPreparedReport p = rep.QR->Prepare();
    pages = p.pageCount();
    WritePdf(p, file);
    return t.elapsed() / 1000.0;
}

// The queries the form runs, and one text per cell of each line drawn at the engine's line height.
double bareRun(DbConnection& db, const QString& fa, const QString& file, int& pages) {
    QElapsedTimer t;
    t.start();
    FirmaMagazynu(db, 1);
    InvoicePackagingSale(db, fa);
    InvoiceHeader(db, fa);
    const DbRows lines = InvoiceLines(db, fa, false, true);
    const DbRows vat = InvoiceVat(db, fa, false, true);
    InvoiceStockDocuments(db, fa);
    InvoiceDiscounts(db, fa);
    QPdfWriter w(file);
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double s = w.logicalDpiX() / UnitsPerInch;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7);
    p.setFont(f);
    const double left = Mm(10), top = Mm(10), bottom = Mm(297) - Mm(10) - 16;
    const char* cols[] = {"Nazwa", "Indeks", "Ilosc", "JM", "CenaN", "UpustProcent", "CenaR", "WTN", "VAT", "WTB"};
    const double x[] = {22, 200, 276, 330, 358, 414, 448, 508, 574, 660};
    double y = top + 300;
    pages = 1;
    int no = 0;
    for (const DbRow& r : lines) {
        if (y + 12 > bottom) {
            w.newPage();
            ++pages;
            y = top + 60;
        }
        p.drawText(QRectF(left * s, y * s, 18 * s, 12 * s), Qt::AlignRight | Qt::TextDontClip, QString::number(++no));
        for (size_t i = 0; i < std::size(cols); ++i) {
            const QString v = r.str(QLatin1String(cols[i]));
            p.drawText(QRectF((left + x[i]) * s, y * s, 60 * s, 12 * s), Qt::AlignLeft | Qt::TextDontClip,
                       i >= 4 && i != 8 ? FormatValue(v, QStringLiteral("#,##0.00")) : v);
        }
        y += 12;
    }
    for (const DbRow& r : vat) {
        p.drawText(QRectF((left + 500) * s, y * s, 200 * s, 12 * s), Qt::AlignLeft | Qt::TextDontClip,
                   r.str(QStringLiteral("VAT")) + QLatin1Char(' ') + r.str(QStringLiteral("WN")) + QLatin1Char(' ') +
                       r.str(QStringLiteral("WB")));
        y += 12;
    }
    p.end();
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    RegisterInvoicePrintouts();
    QTemporaryDir dir;
    QString fa;
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_invoice"), "an invoice of 1,000 lines", [&fa](DbConnection& db) { fa = build(db); },
        [&](DbConnection& db) {
            int formPages = 0, barePages = 0;
            formRun(db, fa, dir.filePath(QStringLiteral("w.pdf")), formPages); // warm-up of both sides
            bareRun(db, fa, dir.filePath(QStringLiteral("w2.pdf")), barePages);
            std::vector<double> form, bare;
            for (int i = 0; i < kRuns; ++i) {
                form.push_back(formRun(db, fa, dir.filePath(QStringLiteral("f.pdf")), formPages));
                bare.push_back(bareRun(db, fa, dir.filePath(QStringLiteral("b.pdf")), barePages));
            }
            const double f = median(form), b = median(bare);
            std::printf("invoice of %d lines: form %.3f s (%d pages), bare queries and QPdfWriter %.3f s (%d pages), "
                        "ratio %.2f (goal <= 3)\n",
                        kLines, f, formPages, b, barePages, f / b);
            return f <= 3 * b ? 0 : 1;
        });
}
