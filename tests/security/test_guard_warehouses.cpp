// A login works in its own warehouses only: it writes no document or line of another warehouse, however the
// statement reaches it, and a statement run for all warehouses shows it only its own.
#include "SalesFixture.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

// Builds documents in two warehouses over the administrator's connection, then narrows a second
// login to warehouse 1 and sends it through a table of writes aimed at warehouse 2. Each write
// must fail with the guard's own message and leave an administrator's snapshot of the tables as it
// was. The same reads are then run on both connections, and finally the login loses its last
// warehouse. The snapshot has to be taken after all the set-up, or the set-up itself would count
// as a change.
class WarehousesTest : public SalesTest {
protected:
    // Reads over the administrator's connection, so what it returns covers both warehouses
    // whatever the login under test may see.
    QString text(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }
};

} // namespace

TEST_F(WarehousesTest, ALoginOfOneWarehouseWritesAndSeesNothingOfAnother) {
    // Warehouse 2 holds a receipt and an invoice of the administrator's.
    const QString receipt2 = doc(2, 114, day(1, 5));
    const QString receiptLine2 = line(receipt2, QStringLiteral("V23"), QStringLiteral("5"), QStringLiteral("10"));
    const QString issue2 = doc(2, 201, day(1, 6));
    // The call to doc() names no client, so the issue gets one by hand before the invoice is made
    // from it.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {issue2});
    saleLine(issue2, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString invoice2 = invoiceOf(issue2, day(1, 6), 2);
    // The lambda gives the issue its line before invoiceOf runs on it.
    const QString invoice1 = invoiceOf(
        [&] {
            const QString wz = issue(5, day(1, 7));
            saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
                     QStringLiteral("23"));
            return wz;
        }(),
        day(1, 7));

    QString name;
    auto c = login(&name);
    // The login is already connected when its other grants go, so the refusals below depend on
    // grants removed during an open session.
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 1"), {name});
    const QString own = doc(1, 114, day(1, 8), c.get());
    // Has no lines, so the attempts to move a document to warehouse 2 concern its header alone.
    const QString empty = doc(1, 114, day(1, 9), c.get());
    const QString ownLine =
        line(own, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"), 1, {}, {}, c.get());

    // Joining with NULL gives NULL, and string_agg over no rows is NULL, so the three listed
    // tables must each hold a row for the snapshot to say anything. A NULL Opis would likewise
    // drop its row from the list, hence the coalesce. UID_MainTab is included so that a line moved
    // to another document shows.
    const QString everything = QStringLiteral(
        "SELECT (SELECT string_agg(UID || Nr_Mag || KodDok || coalesce(Opis, ''), ';' ORDER BY UID) FROM tblDokTrans) "
        "|| "
        "(SELECT string_agg(UID || UID_MainTab || IloscBrutto, ';' ORDER BY UID) FROM tblDokTransSzcz) || "
        "(SELECT string_agg(UID || NrMag || coalesce(Opis, ''), ';' ORDER BY UID) FROM tblDokSprzedazy) || "
        "(SELECT count(*) FROM tblWplaty) || (SELECT count(*) FROM tblInwWykaz)");
    const QString before = text(everything);
    const struct {
        const char* what;
        const char* sql;
    } attempts[] = {
        {"new document", "INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                         "VALUES (2, 114, 0, current_date, 1, 'ZŁ')"},
        {"document changed", "UPDATE tblDokTrans SET Opis = 'x' WHERE Nr_Mag = 2"},
        {"document deleted", "DELETE FROM tblDokTrans WHERE UID = (SELECT UID_MainTab FROM tblDokTransSzcz "
                             "WHERE UID = ?1)"},
        {"own document moved there", "UPDATE tblDokTrans SET Nr_Mag = 2 WHERE UID = ?2"},
        {"own document moved there on conflict",
         "INSERT INTO tblDokTrans SELECT * FROM tblDokTrans WHERE UID = ?2 ON CONFLICT (UID) DO UPDATE SET Nr_Mag = 2"},
        {"new line", "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                     "WskaznikZmiany) SELECT UID_MainTab, WK, Indeks, 1, Cena, CenaBrutto, VAT, WskaznikZmiany "
                     "FROM tblDokTransSzcz WHERE UID = ?1"},
        {"line changed", "UPDATE tblDokTransSzcz SET IloscBrutto = 7 WHERE UID = ?1"},
        {"line deleted", "DELETE FROM tblDokTransSzcz WHERE UID = ?1"},
        {"own line moved there", "UPDATE tblDokTransSzcz SET UID_MainTab = (SELECT UID_MainTab FROM tblDokTransSzcz "
                                 "WHERE UID = ?1) WHERE UID = ?3"},
        {"own line moved there by merge",
         "MERGE INTO tblDokTransSzcz t USING (SELECT UID_MainTab AS dok FROM tblDokTransSzcz WHERE UID = ?1) s "
         "ON t.UID = ?3 WHEN MATCHED THEN UPDATE SET UID_MainTab = s.dok"},
        {"sales document changed", "UPDATE tblDokSprzedazy SET Opis = 'x' WHERE NrMag = 2"},
        {"payment", "INSERT INTO tblWplaty (Typ, NrMag, Data, NR) VALUES ('W', 2, current_date, 'WB/9')"},
        {"stocktaking", "INSERT INTO tblInwWykaz (NrInw, NrMag, DataInw) VALUES (9, 2, current_date)"},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        QString sql = QString::fromUtf8(a.sql);
        QVariantList args;
        // Turns numbered marks into plain ones and collects the values in order of appearance. For
        // the own line moved there, ?1 and ?3 become two bare marks with receiptLine2 and ownLine
        // as arguments. A mark needs a single digit after it, and any digit but 1 or 2 means
        // ownLine.
        for (qsizetype i = sql.indexOf(QLatin1Char('?')); i >= 0; i = sql.indexOf(QLatin1Char('?'), i + 1)) {
            const QChar n = sql.at(i + 1);
            args << (n == QLatin1Char('1') ? receiptLine2 : n == QLatin1Char('2') ? empty : ownLine);
            sql.remove(i + 1, 1);
        }
        // SQLSTATE 42501 also covers ordinary missing privileges, so the message is compared too.
        EXPECT_EQ(refused([&] { c->exec(sql, args); }, QStringLiteral("42501")).toStdString(),
                  "Nie masz uprawnień do magazynu nr 2.");
        // Stops at the first change, since later attempts would be measured against a spoilt
        // snapshot.
        ASSERT_EQ(text(everything).toStdString(), before.toStdString());
    }
    // Its own warehouse it writes.
    c->exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID = ?"), {ownLine});

    // The sales register and the statements of stock documents, run for all warehouses, show the login its own; the
    // administrator sees both.
    const QString registerOf = QStringLiteral("SELECT string_agg(r.UID, ';' ORDER BY r.UID::bytea) FROM "
                                              "Fn_Zest_DokumentyRejestru(?, ?, NULL, 'WSZYSTKIE', 0, 0) r");
    const QVariantList period = {day(1, 1), day(12, 31)};
    EXPECT_EQ(c->scalar(registerOf, period).toString(), invoice1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Fn_Zest_LinieDokumentow(?, ?, NULL, NULL) r "
                                       "WHERE r.UID_DokSprzedazy = ?"),
                        {day(1, 1), day(12, 31), invoice2})
                  .toInt(),
              0);
    QStringList both = {invoice1, invoice2};
    // Matches the query's ORDER BY on bytea, which compares bytes and not by the database's
    // collation.
    std::sort(both.begin(), both.end(), [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); });
    EXPECT_EQ(text(registerOf, period), both.join(QLatin1Char(';')));
    // Shows that the zero the login got above comes from its rights and not from a statement that
    // misses this invoice.
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM Fn_Zest_LinieDokumentow(?, ?, NULL, NULL) r "
                                         "WHERE r.UID_DokSprzedazy = ?"),
                          {day(1, 1), day(12, 31), invoice2})
                  .toInt(),
              0);

    // A login granted no warehouse writes in none.
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ?"), {name});
    // The same login changed this same line a moment ago, so only the lost grant can explain the
    // refusal: an empty list of warehouses means none, not all.
    refused([&] { c->exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 4 WHERE UID = ?"), {ownLine}); },
            QStringLiteral("42501"));
}
