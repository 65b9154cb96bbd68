// Values typed by the user that the database must refuse instead of changing them silently.
#include "SalesFixture.h"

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

    // A sales document made from a stock document with such a date is refused, not dated today.
    const QString wz = issue(5, day(3, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    TAutoDokSprz a;
    a.nrMag = 1;
    a.typ = QStringLiteral("FaVat");
    a.uidDokTrans = wz;
    a.sposobZaplaty = QStringLiteral("przelew");
    a.terminDni = 14;
    a.dataWystawienia = QStringLiteral("31-02-2026");
    EXPECT_THROW(AutoCreateDokSprz(db(), a), EDatabaseError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 0);
}
