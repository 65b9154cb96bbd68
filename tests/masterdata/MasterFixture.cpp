/*
 * Puts the database, the data module, the master-data windows and the global settings into a known
 * state before each test. Rows go in first, then the harness connects with the same parameters,
 * and message boxes are routed into dialogs. TearDown undoes this in reverse, ending with the
 * database.
 */
#include "MasterFixture.h"

#include "FU_Dialog.h"
#include "U_Globals.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_RegPrefs.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QWidget>

namespace kalvero::test {

void MasterTest::SetUp() {
    DbTest::SetUp();
    // Nodes 1 and 2 get explicit numbers, which do not advance the sequence; setval to 10 makes
    // the next generated number 11, clear of both.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2);
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0), ('kg', 'kilogram', 3);
        INSERT INTO tslVAT (VAT, Aktualny, WymaganeKWiU) VALUES ('23', true, false), ('8', true, true), ('22', false, false);
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Główny', 'Poznań', 1),
            (2, 'Hurtownia Łódź', 'Łódź', 2);
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Artykuły spożywcze');
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, AsortRecPath) VALUES (2, 'PODRZĘDNY', 'Mąki', '00000001\');
        SELECT setval(pg_get_serial_sequence('tslasortyment', 'asortyment'), 10);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, Aktualizacja) VALUES
            (1, 'MAKA-001', 'Mąka tortowa', 2, '', 'kg', '23', '2026-01-01'),
            (1, 'CUKIER-007', 'Cukier biały', 1, '', 'kg', '23', '2026-01-02');
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), (5, 'Piekarnia „Kłos”');
    )"));
    harness = std::make_unique<ProgramHarness>();
    harness->DataModule(params());
    InstallMasterDataWindows();
    G().CurrentUser = QStringLiteral("admin");
    G().CurrentMag = 1;
    G().UzyjDrukarkiFiskalnej = false;
    G().ProwadzicPartie = false;
    G().ZSLP = false;
    dialogs.clear();
    // Reads answer when a box appears, so a test can change it between two boxes.
    harness->answer = [this](int, const QString& text, int) {
        dialogs << text;
        return answer;
    };
    SetNavHooks({});
}

void MasterTest::TearDown() {
    SetNavHooks({});
    // Goes before the base TearDown because its data module was set up on this test's database.
    harness.reset();
    DbTest::TearDown();
}

// A NULL result counts as 0 too, since toInt gives 0 for it.
int MasterTest::count(const QString& sql, const QVariantList& args) {
    return db().scalar(sql, args).toInt();
}

void MasterTest::Shot(QWidget* w, const QString& name) {
    SaveScreenshot(w, name);
}

} // namespace kalvero::test
