/*
 * Prepares the database state the order tests start from and the small queries they read it back
 * with. SetUp lets the stock fixture prepare its data first, adds clients, item C and order
 * {ZAM-1} in one script, then books the receipts that put A in stock. The lookups pozycja and
 * zrealizowano find a line by its number within {ZAM-1}, while status takes the UID of the order
 * from its caller. writerParams and asEngine let a test repeat a write under another login or
 * role.
 */
#include "OrdersFixture.h"

namespace kalvero::test {

void OrdersTest::SetUp() {
    StockTest::SetUp();
    addPeriod();
    // ON CONFLICT DO NOTHING keeps a VAT rate 8 or a client 1 or 5 that already exists as it
    // stands, where a plain insert would stop the script on the duplicate.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET AutoNum = true;
        INSERT INTO tslVAT (VAT) VALUES ('8') ON CONFLICT DO NOTHING;
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP) VALUES
            (1, 'Hurtownia Łąka', 'Długa 1', '60-001', 'Poznań', '111-111-11-11'),
            (5, 'Sklep Kłos', 'Polna 5', '61-100', 'Gniezno', '222-222-22-22')
        ON CONFLICT (IDOdbiorcy) DO NOTHING;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, IloscWOpakZb, OpZb_WagaNetto,
                               OpZb_WagaBrutto)
            VALUES (1, 'C', 'Towar C', 1, 'Towary', 'szt', '8', 4, 2.5, 2.75);
        INSERT INTO tblZamowienia (UID, Nr, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM-1}', 7, 'K/15', 5, current_date, 14, 1, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto, IndeksKlienta) VALUES
            ('{ZAM-1}', '0001', 1, 1, 'A', 10, 12.50, 15.38, 'KA-1'),
            ('{ZAM-1}', '0002', 1, 1, 'B', 5, 6.00, 7.38, NULL);
    )"));
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("A"));
    receipt(4, day(1, 2).toString(Qt::ISODate), QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("A"));
}

QString OrdersTest::pozycja(const QString& pozZam) {
    return db()
        .scalar(QStringLiteral("SELECT UID FROM tblZamowieniaSzcz WHERE MainUID = '{ZAM-1}' AND PozZam = ?"), {pozZam})
        .toString();
}

QString OrdersTest::zrealizowano(const QString& pozZam) {
    return db()
        .scalar(QStringLiteral("SELECT trim_scale(IloscZrealizowana)::text FROM tblZamowieniaSzcz "
                               "WHERE MainUID = '{ZAM-1}' AND PozZam = ?"),
                {pozZam})
        .toString();
}

std::string WriterName(const ::testing::TestParamInfo<Writer>& info) {
    switch (info.param) {
    case Writer::Clerk:
        return "Clerk";
    case Writer::Maker:
        return "Maker";
    case Writer::Superuser:
        return "Superuser";
    }
    return "Unknown";
}

ConnectParams OrdersTest::writerParams(Writer writer) {
    switch (writer) {
    case Writer::Clerk: {
        QString name;
        login(&name);
        return loginParams(name, QStringLiteral("Haslo-1"));
    }
    case Writer::Maker:
        return params();
    case Writer::Superuser: {
        const QString name = createLogin(QStringLiteral("admin"), QStringLiteral("Haslo-1"));
        // The role is raised before its parameters are handed out, so a connection opened with
        // them is a superuser from its first statement.
        db().exec(QStringLiteral("ALTER ROLE %1 SUPERUSER").arg(name));
        return loginParams(name, QStringLiteral("Haslo-1"));
    }
    }
    return params();
}

void OrdersTest::asEngine(const QString& script) {
    DbTransaction tx(db());
    // SET LOCAL lasts until the transaction ends, so the commit also gives the connection its own
    // role back. Outside a transaction it would have no effect.
    db().exec(QStringLiteral("SET LOCAL ROLE kalvero_silnik"));
    db().execScript(script);
    tx.commit();
}

int OrdersTest::status(const QString& zamUID) {
    return db().scalar(QStringLiteral("SELECT Status FROM tblZamowienia WHERE UID = ?"), {zamUID}).toInt();
}

} // namespace kalvero::test
