// Money of sales documents against the server, whoever writes: what is issued stays issued, payments and corrections
// keep their documents.
#include "SalesFixture.h"

#include "U_QuickSaleDb.h"
#include "U_SalesDb.h"
#include "U_Schema.h"
#include "U_StockDb.h"
#include "U_StockOpsDb.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

class MoneyTest : public SalesTest {
protected:
    // An invoice for client 5 of one 23 % line (3 × 10.01 net, 36.94 gross); returns its UID, the stock document and
    // the line in `wz` and `linia`.
    QString faktura(QString* wz = nullptr, QString* linia = nullptr) {
        const QString w = issue(5, day(3, 10));
        const QString l = saleLine(w, QStringLiteral("V23"), QStringLiteral("3"), QStringLiteral("10.01"),
                                   QStringLiteral("12.31"), QStringLiteral("23"));
        if (wz)
            *wz = w;
        if (linia)
            *linia = l;
        return invoiceOf(w, QDate::fromString(day(3, 10), Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy")));
    }
    void status(const QString& uid, char s, bool on, DbConnection* c = nullptr) {
        (c ? *c : db())
            .exec(QStringLiteral("SELECT sp_ZmienStatusDokSprz(?, ?, ?)"), {uid, QString(QLatin1Char(s)), on});
    }
    void platnosc(const QString& uid, const QString& kwota, DbConnection* c = nullptr) {
        DbConnection& cn = c ? *c : db();
        const QString w = cn.scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data) VALUES ('K', 1, ?) "
                                                   "RETURNING UID"),
                                    {day(3, 20)})
                              .toString();
        cn.exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                               "VALUES (?, ?, ?::numeric)"),
                {w, uid, kwota});
    }
    QString brutto(const QString& uid) {
        return db()
            .scalar(QStringLiteral("SELECT sum(WartoscBrutto)::numeric(19,2)::text FROM "
                                   "sp_DokSprzedazySuma(?)"),
                    {uid})
            .toString();
    }
};

} // namespace

// An ordinary login beside the program cannot reprice, extend, shorten, unbind or delete an approved or fiscalised
// invoice, nor take its approval back without the right; payments and corrections cannot name nothing.
TEST_F(MoneyTest, IssuedInvoiceStaysAsIssuedForAnOrdinaryLogin) {
    QString wz, linia;
    const QString fa = faktura(&wz, &linia);
    ASSERT_EQ(brutto(fa), QStringLiteral("36.94"));
    status(fa, 'Z', true);
    status(fa, 'P', true);
    QString role;
    auto obcy = login(&role);
    // A stock clerk: full rights to the program's windows but the sales documents', which own the approval.
    db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ? AND Name = 'miTB_DokSprzedazy'"), {role});

    const struct {
        const char* what;
        QString sql;
        QVariantList args;
        const char* state;
    } attacks[] = {
        {"reprice",
         QStringLiteral("UPDATE tblDokTransSzcz SET Cena = 5.01, CenaBrutto = 6.16 WHERE UID = ?"),
         {linia},
         "KV331"},
        {"quantity", QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID = ?"), {linia}, "KV331"},
        {"rate", QStringLiteral("UPDATE tblDokTransSzcz SET VAT = '8' WHERE UID = ?"), {linia}, "KV331"},
        {"discount", QStringLiteral("UPDATE tblDokTransSzcz SET UpustProcent = 50 WHERE UID = ?"), {linia}, "KV331"},
        {"delete line", QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {linia}, "KV331"},
        {"delete lines", QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {wz}, "KV331"},
        {"add line",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "VALUES (?, 1, 'V23', -1, 1, 1.23, '23')"),
         {wz},
         "KV331"},
        {"unbind", QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = NULL WHERE UID = ?"), {wz}, "KV331"},
        {"currency", QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.5 WHERE UID = ?"), {wz}, "KV331"},
        {"delete stock document", QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {wz}, "KV331"},
        {"delete invoice", QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa}, "KV332"},
        {"withdraw approval",
         QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = false WHERE UID = ?"),
         {linia},
         "42501"},
        {"withdraw fiscal mark",
         QStringLiteral("UPDATE tblDokTransSzcz SET DrukarkaFiskalna = false WHERE UID = ?"),
         {linia},
         "42501"},
        {"payment of nothing",
         QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) SELECT "
                        "(SELECT UID FROM tblWplaty LIMIT 1), ?, 1"),
         {QStringLiteral("{NIE-MA-TAKIEGO}")},
         "23503"},
        {"correction of nothing",
         QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = '{NIE-MA}' WHERE UID = ?"),
         {issue(5, day(3, 11))},
         "23503"},
    };
    platnosc(fa, QStringLiteral("10.00"));
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.what);
        refused([&] { obcy->exec(a.sql, a.args); }, QString::fromLatin1(a.state));
    }
    EXPECT_EQ(brutto(fa), QStringLiteral("36.94"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy WHERE UID = ?"), {fa}).toInt(), 1);
}

// The program's own paths stay open: a user with the right takes the approval and the fiscal mark back and reprices; a
// correction of an approved invoice is made; what a paid or corrected invoice is, is then kept by the refusal to
// delete it, and a document with nothing depending on it may go.
TEST_F(MoneyTest, ApprovalWithdrawalAndCorrectionStayOpen) {
    QString wz, linia;
    const QString fa = faktura(&wz, &linia);
    status(fa, 'Z', true);
    status(fa, 'P', true);
    QString role;
    auto kierownik = login(&role);
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miTB_DokSprzedazy', "
                             "1) ON CONFLICT DO NOTHING"),
              {role});

    // A correction of the approved invoice: "było" and "winno być" lines naming the corrected line.
    const QString kor = issue(5, day(3, 12));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, DokSprz_Typ = 'FaVat', DokSprz_NrDok = '1' "
                             "WHERE UID = ?"),
              {fa, kor});
    saleLine(kor, QStringLiteral("V23"), QStringLiteral("3"), QStringLiteral("10.01"), QStringLiteral("12.31"),
             QStringLiteral("23"), -1, QStringLiteral("0"), linia);
    saleLine(kor, QStringLiteral("V23"), QStringLiteral("3"), QStringLiteral("9.01"), QStringLiteral("11.08"),
             QStringLiteral("23"), 1, QStringLiteral("0"), linia);
    TAutoDokSprz a;
    a.nrMag = 1;
    a.typ = QStringLiteral("FaKor");
    a.uidDokTrans = kor;
    a.sposobZaplaty = QStringLiteral("przelew");
    a.terminDni = 14;
    a.przyczynaKorekty = QStringLiteral("Rabat");
    const QString faKor = AutoCreateDokSprz(db(), a);
    EXPECT_FALSE(faKor.isEmpty());
    refused([&] { kierownik->exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa}); },
            QStringLiteral("KV332"));

    // Approval and fiscal mark taken back by the user with the right: the lines may change again.
    status(fa, 'Z', false, kierownik.get());
    status(fa, 'P', false, kierownik.get());
    kierownik->exec(QStringLiteral("UPDATE tblDokTransSzcz SET Cena = 10.02, CenaBrutto = 12.32 WHERE UID = ?"),
                    {linia});
    EXPECT_EQ(brutto(fa), QStringLiteral("36.97"));
    // Still corrected, so still not deleted; once paid, a correction-free invoice is kept as well.
    refused([&] { kierownik->exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa}); },
            QStringLiteral("KV332"));
    QString wz2;
    const QString fa2 = faktura(&wz2);
    platnosc(fa2, QStringLiteral("1.00"), kierownik.get());
    const QString msg =
        refused([&] { kierownik->exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa2}); },
                QStringLiteral("KV332"));
    EXPECT_TRUE(msg.contains(QStringLiteral("wpłaty"))) << msg.toStdString();
    const QString fa3 = faktura();
    kierownik->exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {fa3});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy WHERE UID = ?"), {fa3}).toInt(), 0);
}

// The currency list and the WAL setting name the home currency by one code, so an invoice in the złoty of the list,
// paid in full, owes nothing: in the remaining debt and in the client's receivables, without and with demo data.
TEST_F(MoneyTest, HomeCurrencyInvoicePaidInFullOwesNothing) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "no demo data");
        if (demo)
            Schema::loadDemoData(db());
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT count(*) FROM tslWaluta WHERE IDWaluty = Fn_WalutaKrajowa()")).toInt(),
            1);
        const QString zloty =
            db().scalar(QStringLiteral("SELECT IDWaluty FROM tslWaluta WHERE Nazwa ILIKE 'złoty%'")).toString();
        EXPECT_EQ(zloty, db().scalar(QStringLiteral("SELECT Fn_WalutaKrajowa()")).toString());
        QString wz;
        const QString fa = faktura(&wz);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = ? WHERE UID = ?"), {zloty, wz});
        platnosc(fa, QStringLiteral("36.94"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Zostalo::numeric(19,2)::text FROM sp_Wplaty_Zostalo(?)"), {fa})
                      .toString(),
                  QStringLiteral("0.00"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Pozostalo::numeric(19,2)::text FROM an_NaleznosciOdbiorcy(5) "
                                             "WHERE Napis = 'Razem'"))
                      .toString(),
                  QStringLiteral("0.00"));
    }
}

// The remaining debt counts the interest the document carries; a payment naming no document, or paying more than
// is due, is refused with a message saying so.
TEST_F(MoneyTest, RemainingDebtWithInterestAndNoOverpayment) {
    const QString fa = faktura();
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET OdsNaDzienWart = 27.53 WHERE UID = ?"), {fa});
    const auto zostalo = [&] {
        return db()
            .scalar(QStringLiteral("SELECT Zostalo::numeric(19,2)::text FROM sp_Wplaty_Zostalo(?)"), {fa})
            .toString();
    };
    EXPECT_EQ(zostalo(), QStringLiteral("64.47"));
    platnosc(fa, QStringLiteral("5.50"));
    EXPECT_EQ(zostalo(), QStringLiteral("58.97"));
    QString msg = refused([&] { platnosc(fa, QStringLiteral("58.98")); }, QStringLiteral("KV333"));
    EXPECT_TRUE(msg.contains(QStringLiteral("64,47"))) << msg.toStdString();
    EXPECT_EQ(zostalo(), QStringLiteral("58.97"));
    platnosc(fa, QStringLiteral("58.97"));
    EXPECT_EQ(zostalo(), QStringLiteral("0.00"));
    // Raising a saved line over the amount due is refused the same way.
    refused([&] { db().exec(QStringLiteral("UPDATE tblWplatySzcz SET Zaplacono = Zaplacono + 0.01")); },
            QStringLiteral("KV333"));
    msg =
        refused([&] { platnosc(QStringLiteral("{NIE-MA-TAKIEGO}"), QStringLiteral("1.00")); }, QStringLiteral("23503"));
    EXPECT_TRUE(msg.contains(QStringLiteral("istniejący dokument"))) << msg.toStdString();
}

// The rate chosen in the rate window reaches the stock documents of the saved sales document: for an invoice issued
// from the stock document (the window keyed by the stock document) and for one whose stock documents were fetched
// into it (keyed by the sales document). Leaving the rate keeps the document's own; a rate of another currency or
// of another document is not taken; a foreign-currency document without a rate is refused.
TEST_F(MoneyTest, ForeignCurrencyDocumentsCarryTheChosenRate) {
    db().exec(QStringLiteral(R"(
        INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro'), ('HUF', 'forint') ON CONFLICT DO NOTHING;
        INSERT INTO tslKursyWalut (ID, IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli) VALUES
            (71, 'EUR', 4.2512, 1, '2026-03-09', 2026, '047/A/NBP/2026'),
            (72, 'HUF', 1.1734, 100, '2026-03-09', 2026, '047/A/NBP/2026');)"));
    const auto eurWz = [&](const QString& date) {
        const QString wz = issue(5, date);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.1000, DzienTabeli = '2026-03-01', "
                                 "NrTabeli = '041/A/NBP/2026' WHERE UID = ?"),
                  {wz});
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        return wz;
    };
    const auto kurs = [&](const QString& wz) {
        return db()
            .scalar(QStringLiteral("SELECT Kurs::text || ' ' || NrTabeli FROM tblDokTrans WHERE UID = ?"), {wz})
            .toString();
    };
    const auto wybierz = [&](const QString& value) {
        db().exec(QStringLiteral("SELECT sp_SetSessionVar('KursDlaDokSprz', ?)"), {value});
    };

    // Issued from the stock document.
    const QString wz1 = eurWz(day(3, 10));
    wybierz(QStringLiteral("71;") + wz1);
    const QString fa1 = invoiceOf(wz1, day(3, 10));
    EXPECT_EQ(kurs(wz1), QStringLiteral("4.2512 047/A/NBP/2026"));
    EXPECT_FALSE(fa1.isEmpty());
    // The rate left as it was, or one chosen for another document, changes nothing.
    const QString wz2 = eurWz(day(3, 10));
    wybierz(QString());
    invoiceOf(wz2, day(3, 10));
    EXPECT_EQ(kurs(wz2), QStringLiteral("4.1000 041/A/NBP/2026"));
    const QString wz3 = eurWz(day(3, 10));
    wybierz(QStringLiteral("71;") + wz1);
    invoiceOf(wz3, day(3, 10));
    EXPECT_EQ(kurs(wz3), QStringLiteral("4.1000 041/A/NBP/2026"));

    // Fetched into a new sales document: the rate chosen for it; a forint rate is not a euro document's.
    const QString wz4 = eurWz(day(3, 11));
    choose(QStringLiteral("{FA-EUR}"), QStringLiteral("FaVat"), 5, {wz4});
    wybierz(QStringLiteral("72;{FA-EUR}"));
    saveHeader(QStringLiteral("{FA-EUR}"), QStringLiteral("FaVat"), 5, day(3, 11));
    EXPECT_EQ(kurs(wz4), QStringLiteral("4.1000 041/A/NBP/2026"));
    const QString wz5 = eurWz(day(3, 12));
    choose(QStringLiteral("{FA-EUR2}"), QStringLiteral("FaVat"), 5, {wz5});
    wybierz(QStringLiteral("71;{fa-eur2}"));
    saveHeader(QStringLiteral("{FA-EUR2}"), QStringLiteral("FaVat"), 5, day(3, 12));
    EXPECT_EQ(kurs(wz5), QStringLiteral("4.2512 047/A/NBP/2026"));

    // Without a rate: refused, on a new document and on a changed one.
    const QString bez = issue(5, day(3, 13));
    refused(
        [&] { db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = NULL WHERE UID = ?"), {bez}); },
        QStringLiteral("KV334"));
    refused([&] { db().exec(QStringLiteral("UPDATE tblDokTrans SET Kurs = 0 WHERE UID = ?"), {wz5}); },
            QStringLiteral("KV334"));
    refused(
        [&] {
            db().exec(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                                     "Waluta) VALUES (1, 201, 0, ?, 5, 'EUR')"),
                      {day(3, 13)});
        },
        QStringLiteral("KV334"));
}

// Client discounts over 100 % are refused; a sale line never takes a negative price; an item sold under permit goes
// only to a client with a valid permit, with the text the line editor shows.
TEST_F(MoneyTest, DiscountsNegativePricesAndPermitsOfSaleLines) {
    QString wz, linia;
    const QString fa = faktura(&wz, &linia);
    db().exec(QStringLiteral("INSERT INTO tslUpusty (ID, Nazwa, Procent) VALUES (81, 'Stały klient', 60), "
                             "(82, 'Hurt', 40.01)"));
    const QString upusty = QStringLiteral("SELECT sp_ZastosujUpustyKlientaSzcz(?, 5, ARRAY[81, 82], "
                                          "ARRAY[60, %1]::numeric[], ARRAY[0, 0]::numeric[])");
    refused([&] { db().exec(upusty.arg(QStringLiteral("40.01")), {fa}); }, QStringLiteral("KV335"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(UpustProcent, 0)::text FROM tblDokTransSzcz WHERE UID = ?"),
                          {linia})
                  .toString(),
              QStringLiteral("0.00"));
    db().exec(upusty.arg(QStringLiteral("40")), {fa});
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT UpustProcent::text FROM tblDokTransSzcz WHERE UID = ?"), {linia}).toString(),
        QStringLiteral("100.00"));

    const QString wz2 = issue(5, day(3, 11));
    refused(
        [&] {
            saleLine(wz2, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("-0.01"), QStringLiteral("0"),
                     QStringLiteral("8"));
        },
        QStringLiteral("KV336"));
    const QString l2 = saleLine(wz2, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("1"),
                                QStringLiteral("1.08"), QStringLiteral("8"));
    refused([&] { db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET CenaBrutto = -1.08 WHERE UID = ?"), {l2}); },
            QStringLiteral("KV336"));

    // Wine is sold under permit: client 6 holds one, client 5 only an expired one.
    const int alkohole = db().scalar(QStringLiteral("INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (901, "
                                                    "'GŁÓWNY', 'Alkohole') RETURNING Asortyment"))
                             .toInt();
    db().exec(
        QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, "
                       "JM_sp_przelicznik, JM_ilosc) VALUES (1, 'WINO', 'Wino', ?, 'Alkohole', 'szt', '23', 1, 1)"),
        {alkohole});
    receipt(1, day(1, 2), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("WINO"));
    db().exec(QStringLiteral("INSERT INTO tslZezwoleniaKlienta (IDOdbiorcy, Asortyment, NrZezwolenia, DataWydania, "
                             "DataWaznosci) VALUES (6, ?, 'A/1', ?, NULL), (5, ?, 'A/2', ?, ?)"),
              {alkohole, day(1, 1), alkohole, day(1, 1), day(2, 28)});
    const auto wino = [&](const QString& dok) {
        saleLine(dok, QStringLiteral("WINO"), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("24.60"),
                 QStringLiteral("23"));
    };
    const QString msg = refused([&] { wino(issue(5, day(3, 12))); }, QStringLiteral("KV337"));
    EXPECT_EQ(msg, QStringLiteral("Wybrany indeks, nie ma ważnego zezwolenia w tabeli 'Zezwolenia Klienta'"));
    wino(issue(5, day(2, 20))); // within client 5's permit
    wino(issue(6, day(3, 12))); // client 6's permit has no end
    // Goods outside permit nodes need none.
    saleLine(issue(7, day(3, 12)), QStringLiteral("V5"), QStringLiteral("1"), QStringLiteral("1"),
             QStringLiteral("1.05"), QStringLiteral("5"));
}

// The lines one statement inserts are checked as if written one by one in its order: a line after an approved line of
// its document is refused while an approved line written last is not, a negative price anywhere refuses the whole
// statement, and a document issued before takes no line even when the statement also fills another document.
TEST_F(MoneyTest, LinesOfOneStatementAreCheckedInTheOrderWritten) {
    const QString dwie = QStringLiteral(
        "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, Zatwierdzone) "
        "VALUES (?, 1, 'V23', 1, 10, 12.3, '23', ?), (?, 1, 'V8', 1, ?::numeric, 1.08, '8', ?)");
    const struct {
        const char* what;
        bool first;
        const char* secondPrice;
        bool second;
        const char* state; // nullptr: both lines written
    } cases[] = {
        {"approved line first", true, "1", false, "KV331"},
        {"two approved lines", true, "1", true, "KV331"},
        {"approved line last", false, "1", true, nullptr},
        {"negative price second", false, "-0.01", false, "KV336"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString w = issue(5, day(3, 10));
        const auto write = [&] { db().exec(dwie, {w, c.first, w, QString::fromLatin1(c.secondPrice), c.second}); };
        if (c.state)
            refused(write, QString::fromLatin1(c.state));
        else
            write();
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {w}).toInt(),
            c.state ? 0 : 2);
    }

    QString wz;
    const QString fa = faktura(&wz);
    status(fa, 'Z', true);
    const QString wolny = issue(5, day(3, 11));
    refused([&] { db().exec(dwie, {wolny, false, wz, QStringLiteral("1"), false}); }, QStringLiteral("KV331"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {wolny}).toInt(), 0);
    // A document named in other letters is the same document: issued, and counted once for both spellings.
    refused(
        [&] {
            db().exec(dwie, {wolny, false, wz.toLower(), QStringLiteral("1"), false});
        },
        QStringLiteral("KV331"));
    db().exec(dwie, {wolny, false, wolny.toLower(), QStringLiteral("1"), false});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Pozycji FROM tblDokTransStan WHERE UID = ?"), {wolny}).toInt(), 2);
}

// An invoiced issue moves to another code only by an administrator's hand; the stock list's purchase-register mark
// comes from the register.
TEST_F(MoneyTest, InvoicedIssueMovesOnlyForAnAdministratorAndTheRegisterMarkIsRead) {
    QString wz;
    faktura(&wz);
    const int nr = db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz}).toInt();
    QString role;
    auto magazynier = login(&role);
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miTB_DokList', 1) "
                             "ON CONFLICT DO NOTHING"),
              {role});
    const QString przenies = QStringLiteral("SELECT sp_PrzeniesDokument(?, 1, ?, ?, 213)");
    refused([&] { magazynier->exec(przenies, {wz, 201, nr}); }, QStringLiteral("42501"));
    const QString wolny = issue(5, day(3, 14));
    const int nrWolny = db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wolny}).toInt();
    magazynier->exec(przenies, {wolny, 201, nrWolny});
    db().exec(przenies, {wz, 201, nr});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KodDok FROM tblDokTrans WHERE UID = ?"), {wz}).toInt(), 213);

    const QString pz = db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE Indeks = 'V23' "
                                                  "ORDER BY Aktualizacja LIMIT 1"))
                           .toString();
    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, SposobZaplaty, Kwota, "
                             "IDOdbiorcy, DokTransUID) VALUES (1, 'FaVat', 'F/1', ?, 'przelew', 1, 5, ?)"),
              {day(1, 2), pz});
    TFiltrDokumentow f;
    f.nrMag = 1;
    f.kodDok = db().scalar(QStringLiteral("SELECT KodDok FROM tblDokTrans WHERE UID = ?"), {pz}).toInt();
    const TBoundSql q = StockDb::Dokumenty(f);
    QStringList w;
    for (const DbRow& r : db().exec(q.sql, q.params))
        w << (r.boolean(QStringLiteral("RejZakupu")) ? QStringLiteral("R") : QStringLiteral("-"));
    EXPECT_EQ(w.count(QStringLiteral("R")), 1);
    EXPECT_GT(w.size(), 1);
}

namespace {
class DemoSaleTest : public kalvero::test::DbTest {};
} // namespace

// The demonstration database sells out of the box: quick-sale codes, a price list the sale prices come from, bar
// codes with valid check digits, and a receipt made of an issue priced from the list.
TEST_F(DemoSaleTest, TheDemonstrationDatabaseSellsOutOfTheBox) {
    Schema::loadDemoData(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE KodKreskowy IS NOT NULL AND "
                                         "Fn_CyfraKontrolnaEAN(left(KodKreskowy, 12)) <> right(KodKreskowy, 1)"))
                  .toInt(),
              0);
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE KodKreskowy IS NOT NULL")).toInt(), 0);
    // The quick sale offers, for each kind, the first code of that kind (in code order): a code meant for it, never
    // the plain issue.
    const DbRows kody = QuickSaleDb::KodyDok(db(), 1, false);
    for (const auto& [typ, symbol] : {std::pair{"FaVat", "FV"}, {"Paragon", "PA"}, {"FaKor", "FK"}}) {
        const auto first = std::find_if(kody.begin(), kody.end(), [t = QString::fromLatin1(typ)](const DbRow& r) {
            return r.str(QStringLiteral("TypDokSprz")).compare(t, Qt::CaseInsensitive) == 0;
        });
        ASSERT_NE(first, kody.end()) << typ;
        EXPECT_EQ(first->str(QStringLiteral("Symbol")), QString::fromLatin1(symbol)) << typ;
    }
    for (const DbRow& r : kody)
        EXPECT_NE(r.str(QStringLiteral("Symbol")), QStringLiteral("WZ"));
    const QString cena = db().scalar(QStringLiteral("SELECT Fn_SzFa_CenaCennika(1, 1, 'MAKA-TORTOWA', 3, "
                                                    "current_date)::text"))
                             .toString();
    ASSERT_FALSE(cena.isEmpty());
    const QString wz = db().scalar(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, "
                                                  "Data_wystawienia, IDOdbiorcy, Waluta) VALUES (1, 202, 0, "
                                                  "current_date, 3, Fn_WalutaKrajowa()) RETURNING UID"))
                           .toString();
    db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                             "VAT) SELECT ?, 1, 'MAKA-TORTOWA', 2, c.CenaZbytuNetto, c.CenaZbytuBrutto, '5' "
                             "FROM tblCennik c WHERE c.Indeks = 'MAKA-TORTOWA'"),
              {wz});
    TAutoDokSprz a;
    a.nrMag = 1;
    a.typ = QStringLiteral("Paragon");
    a.uidDokTrans = wz;
    a.sposobZaplaty = QStringLiteral("gotówka");
    a.terminDni = 0;
    const QString par = AutoCreateDokSprz(db(), a);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT sum(WartoscBrutto)::text FROM sp_DokSprzedazySuma(?)"), {par}).toString(),
        QStringLiteral("5.86"));
}

namespace {

// A 23 % invoice line of 2 × 50,00 at a 10 % discount, on a document in złoty or in euro.
class CopiedLinesTest : public MoneyTest {
protected:
    void SetUp() override {
        MoneyTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') "
                                 "ON CONFLICT DO NOTHING"));
    }
    QString dokument(const QString& waluta, const QString& date) {
        const QString wz = issue(5, date);
        if (waluta == QStringLiteral("EUR"))
            db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.2512, DzienTabeli = ?, "
                                     "NrTabeli = '047/A/NBP' WHERE UID = ?"),
                      {day(3, 1), wz});
        return wz;
    }
    QString rabatowana(const QString& wz) {
        const QString l = saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("50"),
                                   QStringLiteral("61.50"), QStringLiteral("23"), 1, QStringLiteral("10"));
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET RabatProcent = 5, CenaZakupu = 30, IndeksKlienta = 'K-7', "
                                 "IloscKlienta = 20, CenaZbytuNetto = 55, CenaZbytuBrutto = 67.65 WHERE UID = ?"),
                  {l});
        return l;
    }
    QString korekta(const QString& waluta, const QString& fa) {
        const QString kor = dokument(waluta, day(3, 12));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, DokSprz_Typ = 'FaVat', DokSprz_NrDok = '1' "
                                 "WHERE UID = ?"),
                  {fa, kor});
        return kor;
    }
    // What makes up a line's price and value, field by field.
    QStringList ceny(const QString& where, const QString& uid) {
        QStringList out;
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT concat_ws(' ', trim_scale(Cena), trim_scale(CenaBrutto), VAT, "
                                "trim_scale(UpustProcent), trim_scale(RabatProcent), trim_scale(CenaZakupu), "
                                "IndeksKlienta, trim_scale(IloscKlienta), trim_scale(CenaZbytuNetto), "
                                "trim_scale(CenaZbytuBrutto), WskaznikZmiany) AS s FROM tblDokTransSzcz WHERE %1 = ? "
                                "ORDER BY WskaznikZmiany, UID")
                     .arg(where),
                 {uid}))
            out << r.str(QStringLiteral("s"));
        return out;
    }
};

} // namespace

// A correction of a discounted line picked from the invoice reverses the value after the discount: corrected to one
// unit, the correction is -45,00 net, in złoty and in euro alike, and so is a line made from the picker's values.
TEST_F(CopiedLinesTest, CorrectionOfADiscountedLineKeepsItsDiscount) {
    for (const QString& waluta : {QStringLiteral("ZŁ"), QStringLiteral("EUR")}) {
        SCOPED_TRACE(waluta.toStdString());
        const QString wz = dokument(waluta, day(3, 10));
        const QString linia = rabatowana(wz);
        const QString fa = invoiceOf(wz, day(3, 10));
        ASSERT_FALSE(fa.isEmpty());
        EXPECT_EQ(totals(fa), QStringList{QStringLiteral("23:90.00/20.70/110.70")});

        const QString kor = korekta(waluta, fa);
        {
            DbTransaction tx(db());
            EXPECT_EQ(StockOpsDb::KorektaKopiujPozycje(db(), linia, kor, std::nullopt), 2);
            tx.commit();
        }
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID_MainTab = ? AND "
                                 "WskaznikZmiany = 1"),
                  {kor});
        TAutoDokSprz a = invoiceRequest(kor, day(3, 12));
        a.typ = QStringLiteral("FaKor");
        a.przyczynaKorekty = QStringLiteral("Zwrot");
        const QString faKor = AutoCreateDokSprz(db(), a);
        ASSERT_FALSE(faKor.isEmpty());
        EXPECT_EQ(totals(faKor), QStringList{QStringLiteral("23:-45.00/-10.35/-55.35")});

        // A line known only by the picker's values keeps the discount as well.
        const QString kor2 = korekta(waluta, fa);
        StockOpsDb::TPozycjaKorekty p;
        p.wk = 1;
        p.indeks = QStringLiteral("V23");
        p.indeksKlienta = QStringLiteral("K-7");
        p.cena = QStringLiteral("50");
        p.cenaBrutto = QStringLiteral("61.50");
        p.cenaZakupu = QStringLiteral("30");
        p.iloscBrutto = QStringLiteral("1");
        p.iloscKlienta = QStringLiteral("10");
        p.upustProcent = QStringLiteral("10");
        {
            DbTransaction tx(db());
            StockOpsDb::KorektaTworzPozycje(db(), p, kor2, std::nullopt);
            tx.commit();
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(round(IloscBrutto * round(Cena * (100 - "
                                             "coalesce(UpustProcent, 0)) / 100, 2), 2))::text FROM tblDokTransSzcz "
                                             "WHERE UID_MainTab = ?"),
                              {kor2})
                      .toString(),
                  QStringLiteral("45.00"));
    }
}

// Every routine that copies lines from one document to another keeps what makes up their price and value.
TEST_F(CopiedLinesTest, RoutinesCopyingLinesKeepThePriceFields) {
    const QString wz = dokument(QStringLiteral("ZŁ"), day(3, 10));
    const QString linia = rabatowana(wz);
    const QStringList zrodlo = ceny(QStringLiteral("UID"), linia);
    ASSERT_EQ(zrodlo, QStringList{QStringLiteral("50 61.5 23 10 5 30 K-7 20 55 67.65 1")});
    const QString fa = invoiceOf(wz, day(3, 10));
    ASSERT_FALSE(fa.isEmpty());

    const QString przyjecie = doc(1, 101, day(3, 2));
    const QString liniaPrz = rabatowana(przyjecie);

    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Status, Waluta)
        VALUES ('{Z-C}', 'ZK/1', 5, '2026-03-01', 10, 1, 1, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto, UpustProcent, IndeksKlienta)
        VALUES ('{ZS-C}', '{Z-C}', '1', 1, 1, 'V23', 2, 50, 61.50, 10, 'K-7');
    )"));

    struct Case {
        const char* name;
        std::function<QStringList()> copy;
        QStringList expected;
    };
    const QString jak = zrodlo.first();
    const QString bylo = QString(jak).replace(QRegularExpression(QStringLiteral(" 1$")), QStringLiteral(" -1"));
    const std::vector<Case> cases = {
        {"a copy of the invoice's document",
         [&] {
             const QString kopia =
                 db().scalar(QStringLiteral("SELECT Fn_KopiujDokTrans(?, ?::date)"), {wz, day(3, 20)}).toString();
             return ceny(QStringLiteral("UID_MainTab"), kopia);
         },
         {jak}},
        {"a correction's pair from the picked line",
         [&] {
             const QString kor = korekta(QStringLiteral("ZŁ"), fa);
             StockOpsDb::KorektaKopiujPozycje(db(), linia, kor, std::nullopt);
             return ceny(QStringLiteral("UID_MainTab"), kor);
         },
         {bylo, jak}},
        {"a clone of a receipt",
         [&] {
             const QString kopia = doc(1, 101, day(3, 21));
             db().exec(QStringLiteral("SELECT sp_AutoCopyDok(1, ?, ?, '', 0)"), {przyjecie, kopia});
             return ceny(QStringLiteral("UID_MainTab"), kopia);
         },
         ceny(QStringLiteral("UID"), liniaPrz)},
        {"an issue from a customer order",
         [&] {
             const QString dok = QStringLiteral("{WZ-ZAM}");
             db().exec(QStringLiteral("SELECT sp_WydanieZZamowienia('{Z-C}', ?, 201, ?::date, "
                                      "'[{\"UID\": \"{ZS-C}\", \"Ilosc\": \"2\", \"Cena\": \"50\"}]'::jsonb)"),
                       {dok, day(3, 22)});
             return ceny(QStringLiteral("UID_MainTab"), dok);
         },
         {QStringLiteral("50 61.5 23 10 K-7 2 1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbTransaction tx(db());
        const QStringList got = c.copy();
        tx.commit();
        EXPECT_EQ(got, c.expected);
    }
}
