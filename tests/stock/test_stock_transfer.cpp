// Transfers between warehouses: the issue in one warehouse, the receipt that takes it into the other, the units
// keeping the cost of the deliveries they left, and neither half without the other.
#include "StockFixture.h"

using namespace kalvero;
using kalvero::test::StockTest;

namespace {

// The SELECT sets no order of its own, so callers compare only lists of one element or none.
QStringList waiting(DbConnection& db, int mag) {
    QStringList out;
    for (const DbRow& r : db.exec(QStringLiteral("SELECT UID FROM sp_PrzesuniecieMM_ListaDokDoPobrania(?)"), {mag}))
        out << r.str(QStringLiteral("UID"));
    return out;
}

// The receipt's lines as "quantity@cost batch" in the order their deliveries were made.
QStringList receiptLines(DbConnection& db, const QString& uid) {
    QStringList out;
    // A delivery's stock row carries the UID of the receipt line that made it, which is what the
    // join relies on. The inner join leaves out a line without such a row, and trim_scale makes
    // 10.000 read as 10, so the expected strings do not depend on column scales.
    for (const DbRow& r : db.exec(QStringLiteral("SELECT trim_scale(l.IloscBrutto) || '@' || trim_scale(s.CenaZakupu) "
                                                 "|| ' ' || coalesce(s.NrPartii, '-') AS s FROM tblDokTransSzcz l "
                                                 "JOIN tblKartStanB s ON s.UID_MainTab = l.UID "
                                                 "WHERE l.UID_MainTab = ? ORDER BY s.ID"),
                                  {uid}))
        out << r.str(QStringLiteral("s"));
    return out;
}

} // namespace

// Follows 15 units from two deliveries in warehouse 1 through the transfer, a later price
// correction, an issue in warehouse 2 and the removal of the receipt. Each stage builds on the
// stock left by the one before, so the steps cannot be reordered.
TEST_F(StockTest, ATransferCarriesItsCostIntoTheOtherWarehouse) {
    const QString r1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    // Only the first delivery gets a batch, so the receipt's lines show whether the batch travels
    // with its own units; the second must read "-".
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrPartiiWpr = 'P-1' WHERE UID = ?"), {r1});
    const QString r2 = receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7"));
    // Nr_MagPMM names the warehouse the goods go to and makes this issue a transfer. Nr_dokum 0
    // leaves the numbering to the database, which gives 1, as the check of the source columns
    // below expects.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta, Nr_MagPMM) VALUES ('{MM}', 1, 213, 0, '2026-03-01', 1, 'ZŁ', 2)"));
    // The 6 passed here must not turn up as a cost on the other side, where only the deliveries' 5
    // and 7 count.
    line(QStringLiteral("{MM}"), QStringLiteral("A"), QStringLiteral("15"), QStringLiteral("6"));
    EXPECT_EQ(waiting(db(), 2), QStringList{"{MM}"});
    EXPECT_TRUE(waiting(db(), 3).isEmpty());

    // Warehouse 2 takes the transfer in: its lines come from the deliveries, at their cost and batch.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta, Z_UID_DokTrans) VALUES ('{PMM}', 2, 114, 0, '2026-03-02', 1, 'ZŁ', '{MM}')"));
    // Inserting the header alone created these lines. Warehouse 1 gave up its oldest units first,
    // all 10 at 5 and then 5 at 7, so one issue line became two receipt lines.
    EXPECT_EQ(receiptLines(db(), QStringLiteral("{PMM}")), (QStringList{"10@5 P-1", "5@7 -"}));
    // The insert named only Z_UID_DokTrans; the source's warehouse, code, number and date were
    // filled in from the issue.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Z_Nr_Mag || '/' || Z_KodDok || '/' || Z_Nr_dokum || ' ' || "
                                         "Z_DataWystawienia::date FROM tblDokTrans WHERE UID = '{PMM}'"))
                  .toString(),
              QStringLiteral("1/213/1 2026-03-01"));
    EXPECT_TRUE(waiting(db(), 2).isEmpty());
    // The figure after @ is the total value, not a unit cost: 5 units left at 7 make 35. On the
    // issue's date the 15 units are in neither warehouse, because their receipt is dated a day
    // later.
    EXPECT_EQ(stanNaDzien(-1, QStringLiteral("2026-03-01")), QStringList{"1/A:5@35"});
    // 10 at 5 plus 5 at 7 make 85, so the two warehouses together still hold the 120 that was
    // received.
    EXPECT_EQ(stanNaDzien(-1, QStringLiteral("2026-03-02")), (QStringList{"1/A:5@35", "2/A:15@85"}));

    // A later price of the first delivery reaches the units wherever they went.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Cena = 5.5 WHERE UID = ?"), {r1});
    EXPECT_EQ(receiptLines(db(), QStringLiteral("{PMM}")), (QStringList{"10@5.5 P-1", "5@7 -"}));
    // 10 at 5.5 plus 5 at 7 make 90.
    EXPECT_EQ(stanNaDzien(2, QStringLiteral("2026-03-02")), QStringList{"2/A:15@90"});

    // Warehouse 2 issues by LIFO from what came in.
    const QString wz = line(doc(2, 201, QStringLiteral("2026-03-05")), QStringLiteral("A"), QStringLiteral("6"));
    // Issues are booked with negative quantities, hence the minus sign. The 6 units take the 5 at
    // 7 that came in last, then 1 at 5.5.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(trim_scale(-Ilosc) || '@' || trim_scale(CenaZakupu), ' ' "
                                         "ORDER BY ID) FROM tblDokTransSzczDostawy WHERE UID_Linii = ?"),
                          {wz})
                  .toString(),
              QStringLiteral("5@7 1@5.5"));

    // The receipt cannot go while its goods are issued; once they are back it can, and the issue waits again.
    refused([&] { db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{PMM}'")); }, QStringLiteral("KV001"));
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {wz});
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{PMM}'"));
    EXPECT_EQ(waiting(db(), 2), QStringList{"{MM}"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB WHERE Nr_Mag = 2")).toInt(), 0);
    // Removing the receipt gives nothing back to warehouse 1: the issue still stands, so the
    // second delivery keeps 5 of its 10.
    EXPECT_EQ(stan(r2), QStringLiteral("5"));
}

// Sets up one transfer already taken in and one ordinary issue, tries every forbidden change on
// them, and then removes the receipt to test what is allowed before taking in.
TEST_F(StockTest, NeitherHalfOfATransferStandsWithoutTheOther) {
    receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta, Nr_MagPMM) VALUES ('{MM}', 1, 213, 0, '2026-03-01', 1, 'ZŁ', 2)"));
    const QString mmLine = line(QStringLiteral("{MM}"), QStringLiteral("A"), QStringLiteral("4"));
    // The same code 213 but without Nr_MagPMM, so this is an ordinary issue. The code alone does
    // not make a transfer.
    const QString plain = line(doc(1, 213, QStringLiteral("2026-03-01")), QStringLiteral("A"), QStringLiteral("1"));
    const QString plainDoc =
        db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {plain}).toString();
    // Must come before the cases, since the KV011 ones are refused only because the issue has been
    // taken in.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta, Z_UID_DokTrans) VALUES ('{PMM}', 2, 114, 0, '2026-03-02', 1, 'ZŁ', '{MM}')"));
    // The 4 units come from a single delivery, so the receipt has exactly one line and a scalar is
    // enough.
    const QString received =
        db().scalar(QStringLiteral("SELECT UID FROM tblDokTransSzcz WHERE UID_MainTab = '{PMM}'")).toString();
    // Values must follow this column order, with NULL for whichever of the last two, target
    // warehouse or source issue, the case does not use.
    auto header = [](const QString& values) {
        return QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                              "Waluta, Nr_MagPMM, Z_UID_DokTrans) VALUES (") +
               values + QLatin1Char(')');
    };
    // In these cases KV011 protects an issue already taken in, KV008 reports a document or
    // warehouse that does not exist, and KV010 covers the other broken transfer rules. A null
    // state marks a statement that must succeed.
    struct Case {
        const char* what;
        QString sql;
        const char* state;
    } cases[] = {
        {"a line added to the receipt",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "VALUES ('{PMM}', 1, 'A', 1, 1, 1, '23')"),
         "KV010"},
        // The engine remembers the document of a statement's lines in a setting the writer can change as well.
        {"a line added to the receipt, its document claimed as looked at",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "SELECT '{PMM}', 1, 'A', 1, 1, 1, '23' "
                        "FROM (SELECT set_config('kalvero.dokument_linii', '{PMM}', true)) x"),
         "KV010"},
        {"a line added to the issue after taking in, its document claimed as looked at",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "SELECT '{MM}', 1, 'A', 1, 1, 1, '23' "
                        "FROM (SELECT set_config('kalvero.dokument_linii', '{MM}', true)) x"),
         "KV011"},
        {"a receipt line's quantity changed",
         QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID = '%1'").arg(received), "KV010"},
        {"a receipt line removed", QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = '%1'").arg(received),
         "KV010"},
        {"the issue's quantity changed after taking in",
         QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID = '%1'").arg(mmLine), "KV011"},
        {"the issue's line removed after taking in",
         QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = '%1'").arg(mmLine), "KV011"},
        {"the issue removed after taking in", QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{MM}'"), "KV011"},
        {"the issue re-dated after taking in",
         QStringLiteral("UPDATE tblDokTrans SET Data_wystawienia = '2026-02-27' WHERE UID = '{MM}'"), "KV011"},
        {"a second receipt of the issue",
         header(QStringLiteral("'{P2}', 2, 114, 0, '2026-03-03', 1, 'ZŁ', NULL, '{MM}'")), "KV010"},
        {"a receipt in another warehouse",
         header(QStringLiteral("'{P3}', 3, 114, 0, '2026-03-03', 1, 'ZŁ', NULL, '{MM}'")), "KV010"},
        {"a receipt of a document that is no transfer",
         header(QStringLiteral("'{P4}', 2, 114, 0, '2026-03-03', 1, 'ZŁ', NULL, '%1'").arg(plainDoc)), "KV010"},
        {"a receipt of a transfer that does not exist",
         header(QStringLiteral("'{P5}', 2, 114, 0, '2026-03-03', 1, 'ZŁ', NULL, '{NIE-MA}'")), "KV008"},
        {"an issue code taking a transfer in",
         header(QStringLiteral("'{P6}', 2, 213, 0, '2026-03-03', 1, 'ZŁ', NULL, '{MM}'")), "KV010"},
        {"a receipt code sending to another warehouse",
         header(QStringLiteral("'{P7}', 1, 114, 0, '2026-03-03', 1, 'ZŁ', 2, NULL")), "KV010"},
        {"a transfer to its own warehouse", header(QStringLiteral("'{P8}', 1, 213, 0, '2026-03-03', 1, 'ZŁ', 1, NULL")),
         "KV010"},
        {"a transfer to a warehouse that does not exist",
         header(QStringLiteral("'{P9}', 1, 213, 0, '2026-03-03', 1, 'ZŁ', 99, NULL")), "KV008"},
        {"an issue not taken in becoming a transfer",
         QStringLiteral("UPDATE tblDokTrans SET Nr_MagPMM = 3 WHERE UID = '%1'").arg(plainDoc), nullptr},
    };
    // The order matters: the last case turns the ordinary issue into a transfer to warehouse 3. An
    // earlier case needs it still ordinary, and the negative line tried after the loop needs it
    // changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.state)
            refused([&] { db().exec(c.sql); }, QString::fromLatin1(c.state));
        else
            db().exec(c.sql);
    }
    // A transfer only sends units away.
    refused([&] { line(plainDoc, QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("1"), 1, plain); },
            QStringLiteral("KV010"));
    // A receipt dated before its issue.
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{PMM}'"));
    // The first receipt had to go beforehand, because a second receipt is refused with the same
    // KV010 and would hide whether the date was checked at all.
    refused(
        [&] {
            db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                     "IDOdbiorcy, Waluta, Z_UID_DokTrans) VALUES ('{PW}', 2, 114, 0, '2026-02-28', 1, "
                                     "'ZŁ', '{MM}')"));
        },
        QStringLiteral("KV010"));
    // Not yet taken in, the issue may change; the receipt then follows it.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID = ?"), {mmLine});
    // Dated the same day as the issue, which is the earliest date accepted. The UID can be used
    // again because the refused insert left no header behind.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta, Z_UID_DokTrans) VALUES ('{PW}', 2, 114, 0, '2026-03-01', 1, 'ZŁ', '{MM}')"));
    EXPECT_EQ(stanIndeksu(2), QStringLiteral("3"));
    // 10 received, less 3 for this transfer and 1 for the issue now bound for warehouse 3, leave
    // 6.
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("6"));
}
