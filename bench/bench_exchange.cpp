// The stock-document XML on a document of 5,000 lines (500 items): (1) the export (TZorv_EksportDokMagToXml, the
// whole file built and serialised) against the bare reads of the same rows (the header, the lines with their
// deliveries, the five dictionaries and the cards, each read once) - goal: within 3 times; (2) the import of that
// file into an empty document (TZorv_ImportDokMagFromXml::Run: the parse, the dictionary checks, one insert a line
// and the commit that books the lines) against the bare writes of the same lines (one prepared INSERT a line of the
// same values, in one transaction, booked at its commit) - goal: within 3 times.
// Like with like: both sides run in the same run on the same rows, alternating round by round; each import round
// writes into a fresh empty document. One untimed warm-up round, then the median of five.
// Needs the test cluster: build/tests/kalvero_testdb start (and stop).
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

const char* kData = R"(
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES (1, 101, 'PZ', 'Zakup', 1, 1);
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, 'T' || lpad(g::text, 4, '0'), 'towar ' || g, 1, 'Wszystko', 'szt', '23' FROM generate_series(1, 500) g;
INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
    VALUES ('{ZRODLO}', 1, 101, 0, DATE '2026-03-01', 1, 'ZŁ');
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID,
                             Opis)
    SELECT '{L' || g || '}', '{ZRODLO}', 1, 'T' || lpad((g % 500 + 1)::text, 4, '0'), g % 17 + 1, (g % 97) + 0.25,
           round(((g % 97) + 0.25) * 1.23, 2), '23', '{L' || g || '}', 'pozycja ' || g
      FROM generate_series(1, 5000) g;
ANALYZE;
)";

const char* kBareReads[] = {
    "SELECT * FROM tblDokTrans WHERE UID = '{ZRODLO}'",
    "SELECT DS.*, SB.DataWaznosci, SB.NrZezwSanepidu, SB.IDKrajuPochTowaru, SB.NrPartii, SB.CenaZakupu, KO.VAT "
    "FROM tblDokTransSzcz DS LEFT JOIN tblKartStanB SB ON SB.UID_MainTab = DS.WybranaDostawaUID "
    "LEFT JOIN tblKartOp KO ON KO.WK = SB.WK AND KO.Indeks = SB.Indeks WHERE DS.UID_MainTab = '{ZRODLO}' "
    "ORDER BY DS.Aktualizacja, DS.UID",
    "SELECT * FROM tslKartMag",
    "SELECT * FROM tslJednostkaMiary",
    "SELECT * FROM tslVAT",
    "SELECT * FROM tslAsortyment",
    "SELECT * FROM tslKraje",
    "SELECT KO.* FROM tblKartOp KO WHERE EXISTS (SELECT 1 FROM tblDokTransSzcz DS WHERE DS.UID_MainTab = "
    "'{ZRODLO}' AND DS.WK = KO.WK AND DS.Indeks = KO.Indeks)",
};

double Time(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_exchange"), "a document of 5,000 lines",
        [](DbConnection& db) { db.execScript(bench::SlownikiOkien() + QString::fromUtf8(kData)); },
        [](DbConnection& db) {
            std::vector<double> eksport, odczyt, import, zapis;
            QByteArray xml;
            int dok = 0;
            auto nowyDokument = [&] {
                const QString uid = QStringLiteral("{CEL%1}").arg(++dok);
                db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                       "IDOdbiorcy, Waluta) VALUES (?, 1, 101, 0, DATE '2026-03-02', 1, 'ZŁ')"),
                        {uid});
                return uid;
            };
            for (int round = 0; round < 6; ++round) {
                const double e = Time([&] {
                    TZorv_EksportDokMagToXml w(db, 1, QStringLiteral("{ZRODLO}"));
                    xml = w.GetXmlText();
                });
                const double o = Time([&] {
                    for (const char* sql : kBareReads)
                        db.exec(QString::fromUtf8(sql));
                });
                const QString cel = nowyDokument();
                const double i = Time([&] {
                    TZorv_ImportDokMagFromXml imp(db, cel);
                    imp.LoadFromData(xml);
                    if (imp.Run().linie != 5000)
                        throw std::runtime_error("the import did not add every line");
                });
                const QString cel2 = nowyDokument();
                const DbRows linie = db.exec(QStringLiteral("SELECT * FROM tblDokTransSzcz WHERE UID_MainTab = "
                                                            "'{ZRODLO}' ORDER BY Aktualizacja, UID"));
                const double z = Time([&] {
                    DbTransaction tx(db);
                    int n = 0;
                    for (const DbRow& l : linie)
                        db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, Cena, "
                                               "CenaBrutto, WybranaDostawaUID, WskaznikZmiany, IloscBrutto, VAT, "
                                               "Zatwierdzone, CenaZbytuNetto, Opis) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, "
                                               "?, false, ?, ?)"),
                                {QStringLiteral("{W%1-%2}").arg(dok).arg(++n), cel2, l.value(QStringLiteral("WK")),
                                 l.value(QStringLiteral("Indeks")), l.value(QStringLiteral("Cena")),
                                 l.value(QStringLiteral("CenaBrutto")), QStringLiteral("{W%1-%2}").arg(dok).arg(n),
                                 l.value(QStringLiteral("IloscBrutto")), l.value(QStringLiteral("VAT")),
                                 l.value(QStringLiteral("Cena")), l.value(QStringLiteral("Opis"))});
                    tx.commit();
                });
                if (round == 0)
                    continue;
                eksport.push_back(e);
                odczyt.push_back(o);
                import.push_back(i);
                zapis.push_back(z);
            }
            const double re = median(eksport) / median(odczyt), ri = median(import) / median(zapis);
            std::printf("export %.1f ms, bare reads %.1f ms: %.2fx (goal 3x)\n", median(eksport), median(odczyt), re);
            std::printf("import %.1f ms, bare writes %.1f ms: %.2fx (goal 3x)\n", median(import), median(zapis), ri);
            std::printf("file %lld bytes, peak memory %ld MB\n", qlonglong(xml.size()), bench::PeakRssMb());
            return re <= 3 && ri <= 3 ? 0 : 1;
        });
}
