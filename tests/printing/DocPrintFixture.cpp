/*
 * Seeds the test database with a firm, its clients, items and discounts, writes sales documents
 * and stock issues straight into the tables, and turns report forms into text a test can compare.
 * The UID that sale() returns is what boundIssue() needs to tie a stock issue to it, and
 * saleLine() hangs a line under the document whose UID it gets. Both print() and statement() end
 * in writePdf(), which returns the text read back from the PDF. Messages and page counts stay in
 * members for the test to inspect.
 */
#include "DocPrintFixture.h"

#include "RU_DokMag.h"
#include "RU_Faktura.h"

#include <QFile>
#include <QProcessEnvironment>

namespace kalvero::test {

void DocPrintTest::SetUp() {
    // The base set-up has to come first: the script's UPDATE only fills in the row of warehouse 1
    // and would change nothing if that row did not exist yet.
    StockTest::SetUp();
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslVAT (VAT) VALUES ('8'), ('zw');
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
        INSERT INTO tslKWIU (KWiU, Nazwa) VALUES ('10.83.11', 'Kawa');
        INSERT INTO fksKodPCN (Kod, Nazwa) VALUES ('09011100', 'Kawa niepalona');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, KWiU, KodPCN, KodKreskowy)
            VALUES (1, 'K', 'Kawa ziarnista palona', 1, 'Towary', 'kg', '8', '10.83.11', '09011100', '5901234123457');
        UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Łąka', Ulica = 'Polna 5', Kod_Pocztowy = '90-001',
            NIP = '725-10-20-304' WHERE Nr_Mag = 1;
        INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa, Domyslny, SWIFT)
            VALUES (1, '12 1020 3040 0000 1111 2222 3333', 'Bank Spółdzielczy w Łodzi', true, 'BSLOPLPW');
        INSERT INTO tslKraje (IDKraju, Nazwa) VALUES ('DE', 'Niemcy');
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP, IDKraju, IDPlatnika,
                                ID_UKlienta)
            VALUES (1, 'Hurtownia Łąka', 'Polna 5', '90-001', 'Łódź', '725-10-20-304', 'PL', NULL, NULL),
                   (8, 'Zakłady Żółć GmbH', 'Hauptstraße 1', '10115', 'Berlin', 'DE123456789', 'DE', NULL, NULL),
                   (7, 'Sklep Pod Świerkiem', 'Leśna 3', '30-002', 'Kraków', '677-00-11-222', 'PL', 8, 'SW-7');
        INSERT INTO tslUpusty (Nazwa, Procent) VALUES ('Rabat stały', 10), ('Promocja', 5);
    )"));
    // Runs after the script because item K is inserted there. The date lies before 2024-03-05, the
    // default date of sale() and boundIssue().
    for (const char* item : {"A", "B", "K"})
        receipt(1, QStringLiteral("2024-01-02"), QStringLiteral("100000"), QStringLiteral("1"),
                QString::fromLatin1(item));
}

QString DocPrintTest::saleLine(const QString& docUid, const QString& indeks, const QString& ilosc, const QString& cena,
                               const QString& vat, const QString& upust, int wsk, const QString& dostawa) {
    // Only the index "USL" gets WK 2; all other indexes go in as WK 1, the value the script gives
    // item K.
    const int wk = indeks == QLatin1String("USL") ? 2 : 1;
    // The database makes the UID in upper case with braces. It is fetched before the insert
    // because the same value may also be needed for WybranaDostawaUID.
    const QString uid = db().scalar(QStringLiteral("SELECT '{' || upper(gen_random_uuid()::text) || '}'")).toString();
    // The gross price is worked out from the net one: a price of 10 at a rate of 8 gives round(10
    // * 108 / 100, 2) = 10.80. That is why vat is bound twice, once for the rate and once for the
    // column. Without a delivery the line names itself as its chosen delivery.
    db().exec(
        QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                       "VAT, UpustProcent, WskaznikZmiany, WybranaDostawaUID) VALUES (?, ?, ?, ?, ?::numeric, "
                       "?::numeric, round(?::numeric * (100 + Fn_StawkaVAT(?)) / 100, 2), ?, ?::numeric, ?, ?)"),
        {uid, docUid, wk, indeks, ilosc, cena, cena, vat, vat, upust, wsk, dostawa.isEmpty() ? uid : dostawa});
    return uid;
}

QString DocPrintTest::sale(const QString& typ, int nr, const QString& date) {
    // A number is given once in its series: asking again for a stored one gives that document.
    const QVariant stored =
        db().scalar(QStringLiteral("SELECT UID FROM tblDokSprzedazy WHERE NrMag = 1 AND Typ = ? AND NrDokumentu = ? "
                                   "AND OkresNumeracji = Fn_OkresNumeracjiDokSprz(?::timestamp)"),
                    {typ, nr, date});
    if (stored.isValid() && !stored.isNull())
        return stored.toString();
    // Payment falls due 14 days after the given date, so 2024-03-05 gives 2024-03-19. The suffix
    // is fixed at "/2024", whatever year the date has.
    return db()
        .scalar(
            QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, "
                           "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty, RodzajTransportu, "
                           "Uzytkownik, TowarOdebral, FaktureOdebral) VALUES (1, ?, 'FV/', ?, '/2024', ?::timestamp, "
                           "?::timestamp, 7, 'przelew', ?::timestamp + interval '14 days', 'własny', "
                           "'Anna Nowak', 'Jan Odbiorca', 'Ewa Księgowa') RETURNING UID"),
            {typ, nr, date, date, date})
        .toString();
}

QString DocPrintTest::boundIssue(const QString& saleUid, const QString& date) {
    const QString uid = doc(1, 201, date);
    // Client 7 is set here to match the client that sale() writes.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ?, IDOdbiorcy = 7 WHERE UID = ?"),
              {saleUid, uid});
    return uid;
}

QString DocPrintTest::print(const QString& formClass, const QVariantMap& params) {
    RegisterInvoicePrintouts();
    RegisterStockDocumentPrintouts();
    TMyReport rep;
    rep.Conn = &db();
    // Messages are appended to those of earlier calls; unlike statement(), this method does not
    // clear the list first.
    rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    for (auto it = params.begin(); it != params.end(); ++it)
        rep.Params.SetValue(it.key(), it.value());
    rep.CopyCaption = QStringLiteral("O R Y G I N A Ł");
    rep.QR->Load(formClass, formClass, 1);
    // EXPECT_TRUE records the failure but lets the method go on, so the check below still has to
    // leave before Prepare(). On that path m_pages and m_prepared keep their earlier values.
    EXPECT_TRUE(rep.QR->IsLoaded());
    if (!rep.QR->IsLoaded())
        return {};
    const report::TPreparedReport p = rep.QR->Prepare();
    m_pages = p.pageCount();
    m_prepared.clear();
    for (int i = 0; i < p.pageCount(); ++i)
        m_prepared << p.pageText(i);
    return writePdf(p, formClass);
}

QString DocPrintTest::statement(const QString& caption, const QString& formClass, const QVariantMap& params) {
    TMyReport rep;
    rep.Conn = &db();
    m_messages.clear();
    rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    for (auto it = params.begin(); it != params.end(); ++it)
        rep.Params.SetValue(it.key(), it.value());
    rep.PrintReport(caption, 1);
    // A statement that did not load is no test failure here: the caller gets an empty text and can
    // look in m_messages. m_statement and m_pages then still belong to the previous successful
    // run.
    if (!rep.QR->IsLoaded())
        return {};
    // Kept in a member, so the layout can still be examined after rep is gone.
    m_statement = rep.QR->Prepare();
    const report::TPreparedReport& p = m_statement;
    m_pages = p.pageCount();
    const QString text = writePdf(p, formClass);
    rep.UnloadCurrent();
    return text;
}

QString DocPrintTest::writePdf(const report::TPreparedReport& p, const QString& formClass) {
    // The name depends on the form alone, so printing the same form again in one test replaces its
    // earlier PDF.
    const QString file = m_dir.filePath(formClass + QStringLiteral(".pdf"));
    EXPECT_TRUE(report::WritePdf(p, file));
    // KALVERO_KEEP_PDF names a folder that keeps the last PDF of each form for a look.
    const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
    if (!keep.isEmpty()) {
        const QString kept = keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf");
        // QFile::copy does not overwrite an existing file, so the PDF of an earlier run has to be
        // removed first.
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    return PdfText(file);
}

} // namespace kalvero::test
