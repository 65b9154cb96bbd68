// What was sent to the accounting program or realised stays as it was: a clerk changes or deletes nothing the transfer
// sent while it carries its mark, realised quantities are written only by the documents that realise them, and a
// production order with booked documents keeps its number.
#include "SalesFixture.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

// Seeds one document of each guarded kind, then gives the tests a clerk's connection to try
// changes on. SetUp writes the rows through db(), sets TransmisjaFK on those that count as sent,
// and has the clerk issue the whole order through wydaj. A test then runs statements as m_clerk
// and reads the outcome through db(), so that what it compares does not depend on the clerk's own
// connection.
class SentTest : public SalesTest {
protected:
    // The base SetUp has to come first: the script uses customer 5, item V23 and document types
    // 201 and 213 without inserting them. Within the script, rows precede whatever names them, and
    // TransmisjaFK is set by a later UPDATE, once the marked document has its lines. The amounts
    // agree: 2 pieces at 12.30 make the payment of 24.60, and 70 net plus 16.10 VAT make the
    // purchase of 86.10. {RW3} names its order as 'zl/3 ', in lower case and with a trailing
    // space, to try the match against 'ZL/3'.
    void SetUp() override {
        SalesTest::SetUp();
        // An order of 10 realised in whole by an issue; a payment of 24,60 whose line was sent; a sent issue; a
        // purchase entry with a sent payment; a production order with a booked internal issue.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, AutoNum)
                VALUES (1, 202, 'WO', 'Sprzedaż z zamówienia', 2, 2, true);
            INSERT INTO tblZamowienia (UID, IDOdbiorcy, Data, Dok_NrMag) VALUES ('{ZAM}', 5, current_date, 1);
            INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                           CenaZbytuBrutto)
                VALUES ('{ZAM-1}', '{ZAM}', '0001', 1, 1, 'V23', 10, 2, 2.46);
            INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NR) VALUES ('{KP}', 'W', 1, current_date, 'KP/1');
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
                VALUES ('{WZ}', 1, 201, 0, current_date, 5, 'ZŁ');
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                         WskaznikZmiany, WybranaDostawaUID)
                VALUES ('{WZ-1}', '{WZ}', 1, 'V23', 2, 10, 12.30, '23', 1, '{WZ-1}');
            INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, IDOdbiorcy,
                                         SposobZaplaty, TerminZaplaty)
                VALUES ('{FA}', 1, 'FaVat', 0, current_date, current_date, 5, 'przelew', current_date + 14);
            INSERT INTO tblWplatySzcz (UID, UID_MainTab, UID_DokSprzedazy, Zaplacono)
                VALUES ('{KP-1}', '{KP}', '{FA}', 24.60);
            UPDATE tblWplatySzcz SET TransmisjaFK = localtimestamp(0) WHERE UID = '{KP-1}';
            UPDATE tblDokTrans SET TransmisjaFK = localtimestamp(0) WHERE UID = '{WZ}';
            INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, SposobZaplaty, Kwota, IDOdbiorcy,
                                      TerminDni)
                VALUES ('{RZ}', 1, 'FaVat', 'FZ/1', current_date, 'przelew', 86.10, 5, 1);
            INSERT INTO tblRejZakupuSzcz (UID, MainUID, GrupaPod, VAT, Netto, PodatekVAT)
                VALUES ('{RZ-1}', '{RZ}', 'A', '23', 70, 16.10);
            INSERT INTO tblRejZakupuWplaty (UID, MainUID, DataWplaty, SposobZaplaty, Kwota)
                VALUES ('{RZ-W}', '{RZ}', current_date, 'przelew', 1);
            UPDATE tblRejZakupuWplaty SET TransmisjaFK = localtimestamp(0) WHERE UID = '{RZ-W}';
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
                VALUES ('{ZL}', 1, 'ZL/1', 'Szafy', current_date, 5, 'ZŁ');
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, NrZlecenia)
                VALUES ('{RW}', 1, 213, 0, current_date, 5, 'ZŁ', 'ZL/1');
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
                VALUES ('{ZL3}', 1, 'ZL/3', 'Stoły', current_date, 5, 'ZŁ');
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, NrZlecenia)
                VALUES ('{RW3}', 1, 213, 0, current_date, 5, 'ZŁ', 'zl/3 ');
        )"));
        // The login must precede wydaj, which runs on this connection.
        m_clerk = login();
        // Issues 10 of the 10 ordered, so the line's realised quantity is written by the routine
        // and not by the script. The attempts on an issued order, and the one that counts {WZ-ZAM}
        // again, depend on this document.
        EXPECT_EQ(wydaj(QStringLiteral("{WZ-ZAM}"), QStringLiteral("10")), 1);
    }
    // Issues `ilosc` of the order's line as the clerk, the way the order window does.
    int wydaj(const QString& dok, const QString& ilosc) {
        // The two placeholders are filled in order: the UID of the new document, then the
        // quantity. The ::text cast gives the second one a type, since jsonb_build_object accepts
        // arguments of any type and PostgreSQL could not infer one. The callers expect 1 from a
        // successful issue; a refusal leaves as an exception, which refused() catches in the
        // tests.
        return m_clerk
            ->scalar(QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM}', ?, 202, current_date, "
                                    "jsonb_build_array(jsonb_build_object('UID', '{ZAM-1}', 'Ilosc', ?::text, "
                                    "'Cena', '2')))"),
                     {dok, ilosc})
            .toInt();
    }
    // Joins the guarded values into one text, so that a single comparison shows whether an attempt
    // changed any of them. In SQL, || with a NULL gives NULL, and string_agg over no rows is NULL,
    // so emptying one of the aggregated tables turns the whole text into NULL and it no longer
    // equals the earlier one. ORDER BY UID keeps the text stable where several rows are joined, as
    // with orders ZL/1 and ZL/3. An attempt on a column not listed here is compared only once that
    // column is added.
    QString state() {
        return db()
            .scalar(QStringLiteral(
                "SELECT (SELECT string_agg(IloscZamawiana || '/' || IloscZrealizowana || '@' || CenaZbytuNetto, ';') "
                "FROM tblZamowieniaSzcz) || '|' || (SELECT count(*) FROM tblZamowienia) || '|' || "
                "(SELECT string_agg(Zaplacono::text, ';') FROM tblWplatySzcz) || '|' || "
                "(SELECT string_agg(Data::text, ';') FROM tblWplaty) || '|' || "
                "(SELECT string_agg(IloscBrutto::text, ';' ORDER BY UID) FROM tblDokTransSzcz "
                " WHERE UID_MainTab = '{WZ}') || '|' || "
                "(SELECT string_agg(Kwota::text, ';') FROM tblRejZakupu) || '|' || "
                "(SELECT string_agg(Netto::text, ';') FROM tblRejZakupuSzcz) || '|' || "
                "(SELECT string_agg(NrZlecenia::text, ';' ORDER BY UID) FROM tslNryZlecen)"))
            .toString();
    }
    // Opened in SetUp, so each test gets a login of its own, and closed with the fixture object.
    std::unique_ptr<DbConnection> m_clerk;
};

} // namespace

// The tries of a clerk with every right: each is refused in the program's words and changes nothing.
TEST_F(SentTest, NothingSentOrRealisedIsChangedByAClerk) {
    // Taken after SetUp has issued the order, so it already holds the realised 10; every attempt
    // below is compared with this one text.
    const QString before = state();
    const struct {
        const char* what;
        const char* sql;
        const char* code;
        const char* msg;
    } attempts[] = {
        {"realised order reopened", "UPDATE tblZamowieniaSzcz SET IloscZrealizowana = 0", "KV352",
         "Ilość zrealizowaną zamówienia zapisują tylko dokumenty"},
        {"realised line given a realised quantity of its own",
         "INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana, "
         "CenaZbytuNetto, CenaZbytuBrutto) VALUES ('{ZAM}', '0002', 1, 1, 'V8', 5, 5, 1, 1.08)",
         "KV352", "Ilość zrealizowaną zamówienia zapisują tylko dokumenty"},
        {"issued order's quantity cut", "UPDATE tblZamowieniaSzcz SET IloscZamawiana = 5", "KV352",
         "zamówiona ilość nie może być mniejsza od zrealizowanej (10)"},
        {"issued order's price changed", "UPDATE tblZamowieniaSzcz SET CenaZbytuNetto = 1", "KV352",
         "nie można zmienić jej towaru, magazynu ani ceny"},
        {"issued order deleted", "DELETE FROM tblZamowienia", "KV352", "Zamówienie jest już realizowane"},
        {"issued order's line deleted", "DELETE FROM tblZamowieniaSzcz", "KV352", "nie można jej usunąć"},
        {"sent payment changed", "UPDATE tblWplatySzcz SET Zaplacono = 1", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"sent payment re-dated", "UPDATE tblWplaty SET Data = Data - interval '1 day'", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"sent payment deleted", "DELETE FROM tblWplaty", "KV351", "przesłany do programu finansowo-księgowego"},
        {"sent issue's line changed", "UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID = '{WZ-1}'", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"sent issue's line deleted", "DELETE FROM tblDokTransSzcz WHERE UID = '{WZ-1}'", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"sent issue given a line",
         "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
         "VALUES ('{WZ-2}', '{WZ}', 1, 'V23', 1, 10, 12.30, '23')",
         "KV351", "przesłany do programu finansowo-księgowego"},
        {"sent issue's lines deleted together", "DELETE FROM tblDokTransSzcz WHERE UID_MainTab = '{WZ}'", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"sent issue re-described", "UPDATE tblDokTrans SET Opis = 'x' WHERE UID = '{WZ}'", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"sent issue deleted", "DELETE FROM tblDokTrans WHERE UID = '{WZ}'", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"purchase entry with a sent payment changed", "UPDATE tblRejZakupu SET Kwota = 1", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"its VAT line changed", "UPDATE tblRejZakupuSzcz SET Netto = 1", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"purchase entry with a sent payment deleted", "DELETE FROM tblRejZakupu", "KV351",
         "przesłany do programu finansowo-księgowego"},
        {"production order with a booked RW renumbered",
         "UPDATE tslNryZlecen SET NrZlecenia = 'ZL/2' WHERE UID = '{ZL}'", "KV353",
         "Zlecenie ZL/1 ma dokumenty magazynowe"},
        {"production order with a booked RW deleted", "DELETE FROM tslNryZlecen WHERE UID = '{ZL}'", "KV353",
         "Zlecenie ZL/1 ma dokumenty magazynowe"},
        {"production order whose RW names it in another letter case renumbered",
         "UPDATE tslNryZlecen SET NrZlecenia = 'ZL/4' WHERE UID = '{ZL3}'", "KV353",
         "Zlecenie ZL/3 ma dokumenty magazynowe"},
        {"production order whose RW names it in another letter case deleted",
         "DELETE FROM tslNryZlecen WHERE UID = '{ZL3}'", "KV353", "Zlecenie ZL/3 ma dokumenty magazynowe"},
        {"issue counted into the order again", "SELECT sp_ZamowienieZrealizowane('{ZAM}', '{WZ-ZAM}')", "KV352",
         "Dokument jest już policzony"},
    };
    // Each attempt must fail with its own SQLSTATE and with a message containing the given
    // fragment. The fragment may carry the seeded numbers: cutting the ordered quantity to 5 is
    // refused with the realised 10 in the text. The SQL and the messages hold Polish letters and
    // are read as UTF-8, while the codes are plain ASCII.
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        const QString m = refused([&] { m_clerk->exec(QString::fromUtf8(a.sql)); }, QString::fromLatin1(a.code));
        EXPECT_TRUE(m.contains(QString::fromUtf8(a.msg))) << m.toStdString();
        // Fatal, unlike the message check: once a value has changed, the remaining comparisons
        // with the same text would fail too and hide which attempt did it.
        ASSERT_EQ(state(), before);
    }

    // The order's status stays the clerk's to set, yet a reopened order issues no more than is left of it.
    m_clerk->exec(QStringLiteral("UPDATE tblZamowienia SET Status = 1"));
    // The document UID is new, so the refusal comes from the quantity and not from a repeated
    // document: 10 ordered less 10 realised leaves 0, and 10 are asked for.
    const QString over =
        refused([&] { wydaj(QStringLiteral("{WZ-ZAM2}"), QStringLiteral("10")); }, QStringLiteral("KV041"));
    EXPECT_TRUE(over.contains(QStringLiteral("do wydania pozostało 0"))) << over.toStdString();
    // A refused issue must not be counted either; 20.000 here would mean that it was.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IloscZrealizowana::text FROM tblZamowieniaSzcz")).toString(),
              QStringLiteral("10.000"));

    // What was not sent or realised still changes; a server administrator still corrects what was sent.
    m_clerk->exec(QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZamawiana = 12, Opis = 'więcej'"));
    // Both production orders have booked documents, yet only their number is held, so the name can
    // change on both. These allowed statements need no EXPECT: a refusal would throw out of exec
    // and fail the test.
    m_clerk->exec(QStringLiteral("UPDATE tslNryZlecen SET Nazwa = 'Szafy dębowe'"));
    // A sent issue is still invoiced and its lines approved with the invoice.
    m_clerk->exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FA}' WHERE UID = '{WZ}'"));
    // The same row refused a new IloscBrutto above, so the guard goes by the column that changes
    // and not by the row alone.
    m_clerk->exec(QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = true WHERE UID = '{WZ-1}'"));
    // The column the clerk was refused, now written through db() while the line still carries its
    // mark. It comes after the attempts because it changes a value that state() reports, from
    // 24.60 to 24.00.
    db().exec(QStringLiteral("UPDATE tblWplatySzcz SET Zaplacono = 24.00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Zaplacono::text FROM tblWplatySzcz")).toString(),
              QStringLiteral("24.0000"));
}

// An own order's received quantity is the receipts' count alone, and grows with each receipt once.
TEST_F(SentTest, AnOwnOrdersReceivedQuantityIsTheReceiptsCount) {
    // Type 101 is only updated here, so its row has to come from the base fixture. The line starts
    // with 10 ordered and 0 received.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET AutoNum = true WHERE Nr_Mag = 1 AND KodDok = 101;
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW}', 3, 1, 1, current_date, 'przelew', current_date);
        INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal)
            VALUES ('{ZW-1}', '{ZW}', 1, 'V23', 10, 0, '23', 4.00);
    )"));
    // Only the receipt's UID varies; each call receives 4 pieces at price 4 on the same order
    // line.
    const QString przyjmij = QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW}', ?, 101, current_date, "
                                            "'[{\"UID\": \"{ZW-1}\", \"Ilosc\": \"4\", \"Cena\": \"4\"}]')");
    // Two receipts with different UIDs, 4 + 4 = 8, stay within the 10 ordered, so neither meets a
    // quantity limit.
    m_clerk->exec(przyjmij, {QStringLiteral("{PZ-ZW1}")});
    m_clerk->exec(przyjmij, {QStringLiteral("{PZ-ZW2}")});
    // 8.000 shows that each receipt was added once: overwriting the quantity would leave 4.000,
    // and counting a receipt twice would give at least 12.000.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IlZreal::text FROM tblZamowieniaWlasneSzcz")).toString(),
              QStringLiteral("8.000"));
    // The same code as for a customer's order: the clerk may not write the received quantity
    // directly, not even to set it back to zero.
    const QString m = refused([&] { m_clerk->exec(QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = 0")); },
                              QStringLiteral("KV352"));
    EXPECT_TRUE(m.contains(QStringLiteral("zapisują tylko dokumenty"))) << m.toStdString();
    // With 8 of 10 received the order counts as realised in part, which is enough to refuse its
    // deletion.
    refused([&] { m_clerk->exec(QStringLiteral("DELETE FROM tblZamowieniaWlasne")); }, QStringLiteral("KV352"));
    // {PZ-ZW1} was counted when it was booked; counting its 4 again would bring the line to 12,
    // more than was ordered.
    refused([&] { m_clerk->exec(QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZW}', '{PZ-ZW1}')")); },
            QStringLiteral("KV352"));
    // Read again after the three refusals, to show that none of them left a partial change behind.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IlZreal::text FROM tblZamowieniaWlasneSzcz")).toString(),
              QStringLiteral("8.000"));
}
