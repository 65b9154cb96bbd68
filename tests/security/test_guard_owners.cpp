// Nothing joins what is issued: a row that belongs to an approved, fiscalised or sent document, an approved cost
// calculation or a settled stocktaking is neither moved in from a draft nor gained by re-pointing an owner, whoever
// writes and whatever statement writes it (an update, an insert that updates on conflict, a merge).
#include "SalesFixture.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

class OwnersTest : public SalesTest {
protected:
    QString text(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }

    // A login with full rights to one menu item only.
    std::unique_ptr<DbConnection> clerk(const QString& window) {
        QString name;
        auto c = login(&name, 0);
        db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ?"), {name});
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, ?, 1)"),
                  {name, window});
        return c;
    }

    // An invoice of one line of 10,00 net; `state` issues it.
    QString issuedInvoice(int client, const QString& state) {
        const QString wz = issue(client, day(1, 10));
        const QString poz = saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"),
                                     QStringLiteral("12.30"), QStringLiteral("23"));
        const QString fa = invoiceOf(wz, day(1, 10));
        db().exec(state, {poz, fa});
        return fa;
    }
};

} // namespace

// The catalogue: every kind of issued owner, every way of moving a row into it or of pointing an owner at it, tried by
// a clerk of every window that writes documents, costs or stocktakings. Each attempt is refused and none changes any
// issued owner's rows.
TEST_F(OwnersTest, NothingIsMovedIntoWhatIsIssued) {
    // What is issued.
    const QString approved = issuedInvoice(5, QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = true "
                                                             "WHERE UID = ? AND ?::text IS NOT NULL"));
    const QString fiscalised = issuedInvoice(6, QStringLiteral("UPDATE tblDokTransSzcz SET DrukarkaFiskalna = true "
                                                               "WHERE UID = ? AND ?::text IS NOT NULL"));
    const QString sent = issuedInvoice(5, QStringLiteral("INSERT INTO tblParagonWyslany (UID_DokSprzedazy) "
                                                         "SELECT ? WHERE false UNION ALL SELECT ?"));
    const QString receipt = doc(1, 114, day(1, 5));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = true WHERE UID = ?"),
              {line(receipt, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("3"))});
    const int kalk = db().scalar(QStringLiteral("INSERT INTO tblKalkC (Indeks, Nazwa) VALUES ('A', 'Zatwierdzona') "
                                                "RETURNING Nr"))
                         .toInt();
    db().exec(QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Indeks, Ilosc, Cena) VALUES (?, 1, 1, 'A', 1, 4)"),
              {kalk});
    db().exec(QStringLiteral("UPDATE tblKalkC SET Zatw = true WHERE Nr = ?"), {kalk});
    const int inw = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, DataInw) "
                                               "VALUES (1, 1, ?) RETURNING ID"),
                                {day(1, 3)})
                        .toInt();
    db().exec(QStringLiteral("INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt) "
                             "VALUES (?, '1', 1, 1, 'A', 5)"),
              {inw});
    db().exec(QStringLiteral("UPDATE tblInwWykaz SET DataDok = DataInw WHERE ID = ?"), {inw});

    // The drafts rows are moved from: a line of a receipt, an issue of a line not yet invoiced, a line of an open
    // calculation and a sheet line of an open stocktaking.
    const QString draft = doc(1, 114, day(1, 6));
    const QString draftLine = line(draft, QStringLiteral("A"), QStringLiteral("50"), QStringLiteral("10"));
    const QString draftIssue = issue(5, day(1, 11));
    saleLine(draftIssue, QStringLiteral("V23"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const int openKalk = db().scalar(QStringLiteral("INSERT INTO tblKalkC (Indeks) VALUES ('A') RETURNING Nr")).toInt();
    const QString kalkLine = text(QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Indeks, Ilosc, Cena) "
                                                 "VALUES (?, 1, 2, 'A', 9, 9) RETURNING UID"),
                                  {openKalk});
    const int openInw = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, DataInw) "
                                                   "VALUES (2, 1, ?) RETURNING ID"),
                                    {day(1, 4)})
                            .toInt();
    const QString sheetLine = text(QStringLiteral("INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt) "
                                                  "VALUES (?, '1', 2, 1, 'A', 70) RETURNING UID"),
                                   {openInw});

    // Everything that belongs to what is issued, and the sales documents' kept totals.
    const QString issuedRows = QStringLiteral(R"(
        SELECT string_agg(x, ';' ORDER BY x) FROM (
            SELECT 'L' || s.UID || h.UID || s.IloscBrutto || s.Cena AS x
              FROM tblDokTransSzcz s JOIN tblDokTrans h ON h.UID = s.UID_MainTab
             WHERE h.UID_DokSprzedazy IN (?, ?, ?) OR h.UID = ?
            UNION ALL SELECT 'H' || h.UID || h.UID_DokSprzedazy FROM tblDokTrans h WHERE h.UID_DokSprzedazy IN (?, ?, ?)
            UNION ALL SELECT 'S' || t.UID || t.Pozycji || t.DoZaplaty FROM tblDokSprzedazyStan t
             WHERE t.UID IN (?, ?, ?)
            UNION ALL SELECT 'K' || k.UID || k.Ilosc FROM tblKalkCszcz k WHERE k.Nr = ?
            UNION ALL SELECT 'I' || i.UID || i.Ilosc_fakt FROM tblInwSpis i WHERE i.ID = ?) r)");
    const QVariantList issuedArgs = {approved, fiscalised, sent,       receipt, approved, fiscalised,
                                     sent,     approved,   fiscalised, sent,    kalk,     inw};
    const QString before = text(issuedRows, issuedArgs);

    // A stock document of each issued invoice.
    auto stockOf = [&](const QString& fa) {
        return text(QStringLiteral("SELECT UID FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {fa});
    };
    const struct {
        const char* what;
        QString target;
    } lineTargets[] = {
        {"approved receipt", receipt},
        {"approved invoice", stockOf(approved)},
        {"fiscalised invoice", stockOf(fiscalised)},
        {"receipt sent to the printer", stockOf(sent)},
    };
    const struct {
        const char* what;
        QString target;
    } ownerTargets[] = {
        {"approved invoice", approved},
        {"fiscalised invoice", fiscalised},
        {"receipt sent to the printer", sent},
    };
    // Each statement moves row ?1 to owner ?2 (the arguments come in that order, repeated where named twice).
    const struct {
        const char* how;
        const char* sql;
        int args;
    } lineMoves[] = {
        {"update", "UPDATE tblDokTransSzcz SET UID_MainTab = ?2 WHERE UID = ?1", 0},
        {"insert on conflict",
         "INSERT INTO tblDokTransSzcz SELECT * FROM tblDokTransSzcz WHERE UID = ?1 "
         "ON CONFLICT (UID) DO UPDATE SET UID_MainTab = ?2",
         0},
        {"merge",
         "MERGE INTO tblDokTransSzcz t USING (SELECT ?1::citext AS uid) s ON t.UID = s.uid "
         "WHEN MATCHED THEN UPDATE SET UID_MainTab = ?2",
         0},
        {"merge inserting",
         "MERGE INTO tblDokTransSzcz t USING (SELECT * FROM tblDokTransSzcz WHERE UID = ?1) s ON false "
         "WHEN NOT MATCHED THEN INSERT (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany) "
         "VALUES (?2, s.WK, s.Indeks, s.IloscBrutto, s.Cena, s.CenaBrutto, s.VAT, s.WskaznikZmiany)",
         0},
        {"update of the issue's binding", "UPDATE tblDokTrans SET UID_DokSprzedazy = ?2 WHERE UID = ?1", 1},
        {"insert on conflict of the issue's binding",
         "INSERT INTO tblDokTrans SELECT * FROM tblDokTrans WHERE UID = ?1 "
         "ON CONFLICT (UID) DO UPDATE SET UID_DokSprzedazy = ?2",
         1},
        {"merge of the issue's binding",
         "MERGE INTO tblDokTrans t USING (SELECT ?1::citext AS uid) s ON t.UID = s.uid "
         "WHEN MATCHED THEN UPDATE SET UID_DokSprzedazy = ?2",
         1},
        {"new issue bound",
         "INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, UID_DokSprzedazy) "
         "SELECT Nr_Mag, KodDok, 0, Data_wystawienia, IDOdbiorcy, Waluta, ?2 FROM tblDokTrans WHERE UID = ?1",
         1},
        {"update of a calculation's line", "UPDATE tblKalkCszcz SET Nr = ?2::integer WHERE UID = ?1", 2},
        {"insert on conflict of a calculation's line",
         "INSERT INTO tblKalkCszcz SELECT * FROM tblKalkCszcz WHERE UID = ?1 "
         "ON CONFLICT (UID) DO UPDATE SET Nr = ?2::integer",
         2},
        {"merge of a calculation's line",
         "MERGE INTO tblKalkCszcz t USING (SELECT ?1::citext AS uid) s ON t.UID = s.uid "
         "WHEN MATCHED THEN UPDATE SET Nr = ?2::integer",
         2},
        {"update of a sheet line", "UPDATE tblInwSpis SET ID = ?2::integer WHERE UID = ?1", 3},
        {"insert on conflict of a sheet line",
         "INSERT INTO tblInwSpis SELECT * FROM tblInwSpis WHERE UID = ?1 "
         "ON CONFLICT (UID) DO UPDATE SET ID = ?2::integer",
         3},
        {"merge of a sheet line",
         "MERGE INTO tblInwSpis t USING (SELECT ?1::citext AS uid) s ON t.UID = s.uid "
         "WHEN MATCHED THEN UPDATE SET ID = ?2::integer",
         3},
        {"merge inserting a sheet line",
         "MERGE INTO tblInwSpis t USING (SELECT * FROM tblInwSpis WHERE UID = ?1) s ON false "
         "WHEN NOT MATCHED THEN INSERT (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt) "
         "VALUES (?2::integer, '9', 9, s.WK, s.Indeks, s.Ilosc_fakt)",
         3},
    };
    // Per kind of move: the row moved and the owners it is moved to.
    struct Case {
        QString what;
        QString row;
        QString target;
    };
    std::vector<Case> cases[4];
    for (const auto& t : lineTargets)
        cases[0].push_back({QString::fromLatin1(t.what), draftLine, t.target});
    for (const auto& t : ownerTargets)
        cases[1].push_back({QString::fromLatin1(t.what), draftIssue, t.target});
    cases[2].push_back({QStringLiteral("approved calculation"), kalkLine, QString::number(kalk)});
    cases[3].push_back({QStringLiteral("settled stocktaking"), sheetLine, QString::number(inw)});

    const char* windows[] = {"miTB_DokList",   "miTB_DokSprzedazy", "miTB_SzybkaFaktura",
                             "miFakturowanie", "miTB_Zamowienia",   "miSL_NryZlecen",
                             "miTB_Inw",       "KalkCenWG",         "miTB_ZamowieniaWlasne"};
    std::vector<std::pair<QString, std::unique_ptr<DbConnection>>> clerks;
    for (const char* w : windows)
        clerks.emplace_back(QString::fromLatin1(w), clerk(QString::fromLatin1(w)));
    clerks.emplace_back(QStringLiteral("every window"), login());

    for (auto& [window, c] : clerks)
        for (const auto& m : lineMoves)
            for (const Case& k : cases[m.args]) {
                SCOPED_TRACE(
                    QStringLiteral("%1: %2 into the %3").arg(window, QLatin1String(m.how), k.what).toStdString());
                QString sql = QString::fromUtf8(m.sql);
                QVariantList args;
                for (qsizetype i = sql.indexOf(QLatin1Char('?')); i >= 0; i = sql.indexOf(QLatin1Char('?'), i + 1)) {
                    args << (sql.at(i + 1) == QLatin1Char('1') ? k.row : k.target);
                    sql.remove(i + 1, 1);
                }
                // Refused with the program's words (no right to the table, or the owner is issued). Each attempt
                // is rolled back, so that every one of them is tried on the same rows.
                DbTransaction tx(*c);
                const QString state = [&] {
                    try {
                        c->exec(sql, args);
                    } catch (const EDatabaseError& e) {
                        return e.sqlState();
                    }
                    return c->scalar(issuedRows, issuedArgs).toString() == before ? QStringLiteral("written")
                                                                                  : QStringLiteral("landed");
                }();
                EXPECT_TRUE(QStringList({QStringLiteral("42501"), QStringLiteral("KV331"), QStringLiteral("KV030"),
                                         QStringLiteral("KV202")})
                                .contains(state))
                    << state.toStdString();
            }

    EXPECT_EQ(text(issuedRows, issuedArgs), before);

    // The drafts still move between drafts.
    const QString other = doc(1, 114, day(1, 7));
    clerks[0].second->exec(QStringLiteral("UPDATE tblDokTransSzcz SET UID_MainTab = ? WHERE UID = ?"),
                           {other, draftLine});
    EXPECT_EQ(text(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {draftLine}), other);
}
