// Values typed by the user that the database must refuse instead of changing them silently.
#include "SalesFixture.h"

#include "U_QuickSaleDb.h"
#include "U_SalesDb.h"

using namespace kalvero;
using kalvero::test::SalesTest;

// A typed date is a date or it is refused with a clear message; only an empty text means "none".
TEST_F(SalesTest, TypedDatesAreDatesOrRefused) {
    const struct {
        const char* typed;
        const char* date; // nullptr: refused
    } cases[] = {
        {"01-12-2026", "2026-12-01"}, {"1.2.2026", "2026-02-01"},     {"2026-12-01", "2026-12-01"},
        {"29-02-2028", "2028-02-29"}, {" 31-12-1900 ", "1900-12-31"}, {"31-02-2026", nullptr},
        {"29-02-2026", nullptr},      {"garbage", nullptr},           {"0000-01-01", nullptr},
        {"2026-12-01xyz", nullptr},   {"infinity", nullptr},          {"-infinity", nullptr},
        {"0044-03-15 BC", nullptr},   {"15-03-0044", nullptr},        {"32-01-2026", nullptr},
        {"01-13-2026", nullptr},      {"2026-12-01 12:00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            const QVariant v =
                db().scalar(QStringLiteral("SELECT Fn_DataZTekstu(?)::date::text"), {QString::fromLatin1(c.typed)});
            EXPECT_EQ(v.toString(), QString::fromLatin1(c.date ? c.date : "refused"));
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(c.date, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.sqlState(), QStringLiteral("22007"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("nie jest poprawną datą"))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Fn_DataZTekstu('')")).isNull());

    // A sales document made from a stock document takes its dates as dates: one outside the years a document may
    // carry is refused, not stored and not dated today.
    const QString wz = issue(5, day(3, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    TAutoDokSprz a = invoiceRequest(wz);
    a.dataWystawienia = QDate(1899, 12, 31);
    EXPECT_THROW(AutoCreateDokSprz(db(), a), EDatabaseError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 0);
}

// Texts longer than their columns, an unknown document kind and a payment for a document that does not exist are
// refused with the reason; nothing is cut quietly and nothing is stored.
TEST_F(SalesTest, OverlongTextsAndUnknownReferencesAreRefused) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET SzybkaFaktura = true WHERE Nr_Mag = 1 AND KodDok = 201"));
    const struct {
        const char* name;
        QString typ, sposob, opis;
        const char* sqlState; // nullptr: saved
    } quick[] = {
        {"description of 256", QStringLiteral("FaVat"), QStringLiteral("przelew"), QString(256, u'x'), "22001"},
        {"payment method of 31", QStringLiteral("FaVat"), QString(31, u'p'), QString(), "22001"},
        {"unknown kind", QStringLiteral("FaXYZ"), QStringLiteral("przelew"), QString(), "22023"},
        {"correction kind", QStringLiteral("FaKor"), QStringLiteral("przelew"), QString(), "22023"},
        {"description of 255", QStringLiteral("FaVat"), QStringLiteral("przelew"), QString(255, u'x'), nullptr},
    };
    int n = 0;
    for (const auto& c : quick) {
        SCOPED_TRACE(c.name);
        QuickSaleDb::TNowaSprzedaz s = quickSale(db(), QStringLiteral("{SZYBKA-%1}").arg(++n), c.typ);
        s.sposobZaplaty = c.sposob;
        s.opis = c.opis;
        try {
            QuickSaleDb::UtworzDokument(db(), s);
            EXPECT_EQ(c.sqlState, nullptr);
            EXPECT_EQ(
                db().scalar(QStringLiteral("SELECT length(Opis) FROM tblDokSprzedazy WHERE UID = ?"), {s.uid}).toInt(),
                c.opis.size());
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.sqlState ? c.sqlState : "saved"))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 1);

    // From a stock document: who took the invoice, 41 characters.
    const QString wz = issue(5, day(3, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    TAutoDokSprz a = invoiceRequest(wz);
    a.faktureOdebral = QString(41, u'k');
    EXPECT_THROW(AutoCreateDokSprz(db(), a), EDatabaseError);
    a.faktureOdebral = QString(40, u'k');
    const QString fa = AutoCreateDokSprz(db(), a);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FaktureOdebral FROM tblDokSprzedazy WHERE UID = ?"), {fa}).toString(),
              a.faktureOdebral);

    // A payment naming a sales document that does not exist.
    const QString header = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap) VALUES "
                                                      "('O', 1, current_date, 1) RETURNING UID"))
                               .toString();
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                                          "VALUES (?, '{NIE-MA}', 1)"),
                           {header}),
                 EDatabaseError);
}
