#pragma once

// The session database with the catalogue rows items need (catalogues 1 "Towary" and 2 "Usługi", the unit "szt", the
// rate 23) and the writers of assortment nodes and items that the master-data database tests build their trees with.
#include "SessionFixture.h"
#include "U_AsortTree.h"

namespace kalvero::test {

class AsortDbTest : public SessionDbTest {
protected:
    void SetUp() override {
        SessionDbTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2);
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0);
            INSERT INTO tslVAT (VAT) VALUES ('23');
        )"));
    }
    // A node under `parent` (a main node when -1); returns its number.
    int node(const QString& name, int parent = -1) {
        const QString path =
            parent < 0
                ? QString()
                : db().scalar(QStringLiteral("SELECT AsortRecPath FROM tslAsortyment WHERE Asortyment = ?"), {parent})
                          .toString() +
                      AsortHex(parent) + QLatin1Char('\\');
        return db()
            .scalar(QStringLiteral("INSERT INTO tslAsortyment (Typ, Nazwa, AsortRecPath) VALUES ('GŁÓWNY', ?, ?) "
                                   "RETURNING Asortyment"),
                    {name, path})
            .toInt();
    }
    // An item of catalogue `wk` in node `asort`, named by its code.
    void item(const QString& indeks, int asort, int wk = 1) {
        db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                                 "VALUES (?, ?, ?, ?, 'x', 'szt', '23')"),
                  {wk, indeks, indeks, asort});
    }
};

} // namespace kalvero::test
