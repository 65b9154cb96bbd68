// The marks of what was sent to the accounting program: set only by the transfer, for a login with its right.
#include "FkFixture.h"
#include "U_TranFKRun.h"

#include <QDate>

namespace kalvero::test {
namespace {

class FkMarksTest : public FkTest {
protected:
    int sent(const char* table) {
        return db()
            .scalar(
                QStringLiteral("SELECT count(*) FROM %1 WHERE TransmisjaFK > '2001-01-01'").arg(QLatin1String(table)))
            .toInt();
    }
    // A login with full rights to every window but the two transfers.
    std::unique_ptr<DbConnection> clerk() {
        QString name;
        auto c = login(&name);
        db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ? AND Name IN ('miTrans_Dokumenty', "
                                 "'miTrans_Zaplaty')"),
                  {name});
        return c;
    }
};

// A login without the transfer's right closes no transfer, and no login sets or clears a mark by hand; the run of a
// login with the right marks what it sent.
TEST_F(FkMarksTest, OnlyTheTransferMarksWhatWasSent) {
    const QString head =
        db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NR) VALUES ('W', 1, ?, 'WB/3') "
                                   "RETURNING UID"),
                    {day(3, 20)})
            .toString();
    db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, 100)"),
              {head, fa});
    db().exec(QStringLiteral("UPDATE tblRejZakupuWplaty SET TransmisjaFK = NULL"));
    db().exec(QStringLiteral("INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok) "
                             "SELECT 1, 'D', UID FROM tblDokTrans WHERE TransmisjaFK IS NULL "
                             "UNION ALL SELECT 1, 'S', UID FROM tblWplatySzcz"));
    const int before = sent("tblDokTrans");

    auto c = clerk();
    const char* attempts[] = {
        "SELECT tr_TransmisjaFK_koniec(1::smallint)",
        "SELECT tr_TransmisjaFK_koniec_Wyc(1::smallint)",
        "UPDATE tblDokTrans SET TransmisjaFK = localtimestamp(0) WHERE TransmisjaFK IS NULL",
        "UPDATE tblDokTrans SET TransmisjaFK = NULL WHERE TransmisjaFK IS NOT NULL",
        "UPDATE tblWplatySzcz SET TransmisjaFK = localtimestamp(0)",
    };
    for (const char* sql : attempts) {
        SCOPED_TRACE(sql);
        refused([&] { c->exec(QString::fromLatin1(sql)); }, QStringLiteral("42501"));
    }
    EXPECT_EQ(sent("tblDokTrans"), before);
    EXPECT_EQ(sent("tblWplatySzcz"), 0);
    // What was sent stays as it was sent: its other columns are no longer the clerk's to write either.
    refused([&] { c->exec(QStringLiteral("UPDATE tblDokTrans SET Opis = 'x' WHERE TransmisjaFK IS NOT NULL")); },
            QStringLiteral("KV351"));

    QString sender;
    auto t = login(&sender);
    t->exec(QStringLiteral("SELECT tr_TransmisjaFK_koniec(1::smallint)"));
    t->exec(QStringLiteral("SELECT tr_TransmisjaFK_koniec_Wyc(1::smallint)"));
    EXPECT_GT(sent("tblDokTrans"), before);
    // A mark is a change of its document like any other: it records the login that made it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(DISTINCT Uzytkownik, ',') FROM tblDokTrans "
                                         "WHERE TransmisjaFK > '2001-01-01'"))
                  .toString(),
              sender);
    EXPECT_EQ(sent("tblWplatySzcz"), 1);
    refused([&] { t->exec(QStringLiteral("UPDATE tblWplatySzcz SET TransmisjaFK = NULL")); }, QStringLiteral("42501"));
}

} // namespace
} // namespace kalvero::test
