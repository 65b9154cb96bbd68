/*
 * Builds, on top of the sales fixture, the documents, purchase register entry and posting rules
 * that the accounting export and import tests work on. SetUp first marks the documents already
 * present as sent and then creates its own, keeping their UIDs in members for the tests. The
 * helpers fit expected texts to the current year and the invoice number, and read back written
 * files.
 */
#include "FkFixture.h"

#include <QDate>
#include <QFile>

namespace kalvero::test {

void FkTest::SetUp() {
    SalesTest::SetUp();
    // Must run before the documents below are created, or they would be marked as sent too.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET TransmisjaFK = '2000-01-01'"));
    wz = issue(5, day(3, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("100.00"), QStringLiteral("123.00"),
             QStringLiteral("23"));
    saleLine(wz, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("50.00"), QStringLiteral("54.00"),
             QStringLiteral("8"));
    // The invoice is made from the delivery note, so both sale lines have to be there first.
    fa = invoiceOf(wz, day(3, 10));
    faNumber = db().scalar(QStringLiteral("SELECT Fn_NrDokSprz(?)"), {fa}).toString();

    pz = doc(1, 101, day(3, 12));
    line(pz, QStringLiteral("V23"), QStringLiteral("10"), QStringLiteral("20"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 6 WHERE UID = ?"), {pz});
    const QString rej =
        db().scalar(QStringLiteral("INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, DataWplywu, "
                                   "TerminDni, Podatek, SposobZaplaty, Kwota, IDOdbiorcy, DokTransUID) VALUES "
                                   "(1, 'FaVat', 'ZK/77', ?, ?, 14, 3, 'przelew', 354, 6, ?) RETURNING UID"),
                    {day(3, 11), day(3, 12), pz})
            .toString();
    // The two rates add up to the entry's amount: 200 + 46 + 100 + 8 = 354. Both rows bind the
    // same parent UID.
    db().exec(QStringLiteral("INSERT INTO tblRejZakupuSzcz (MainUID, GrupaPod, VAT, Netto, PodatekVAT) VALUES "
                             "(?, 'A', '23', 200, 46), (?, 'A', '8', 100, 8)"),
              {rej, rej});

    kor = issue(5, day(3, 15));
    saleLine(kor, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("50.00"), QStringLiteral("54.00"),
             QStringLiteral("8"));
    // These fields make the document a correction of FV/1 and give it its intra-Community codes.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_NrDok = 'FV/1', DokSprz_DataWyst = ?, "
                             "DokSprz_DataSprz = ?, KodTransakcjiWewn = '11', KodWarunkowDostaw = 'EXW', "
                             "KodRodzajuTransportu = '3' WHERE UID = ?"),
              {day(3, 10), day(3, 10), kor});
    db().exec(QStringLiteral("UPDATE tblKlienci SET IDKraju = 'DE' WHERE IDOdbiorcy = 5"));

    db().execScript(QStringLiteral(R"(
        INSERT INTO tblTransmisjaFK (ID, NrMag, KodDok, Konto, Strona, Algorytm) VALUES
            (1, 1, 201, '201-5', true, 'BCS()'),
            (2, 1, 201, '700', false, 'NCS()'),
            (3, 1, 201, '221-23', false, 'VCS(23)'),
            (4, 1, 201, '221-8', false, 'VCS(8)'),
            (1, 1, 101, '330', true, 'NRZ()'),
            (2, 1, 101, '221-1', true, 'VRZ()'),
            (3, 1, 101, '202-6', false, 'BRZ()');
    )"));
    ASSERT_TRUE(dir.isValid());
}

QString FkTest::d(int month, int dayOfMonth) {
    return QDate(QDate::currentDate().year(), month, dayOfMonth).toString(QStringLiteral("dd-MM-yyyy"));
}

QString FkTest::expand(QString text) const {
    return text.replace(QStringLiteral("{Y}"), year()).replace(QStringLiteral("{FA}"), faNumber);
}

// An unreadable file yields a marker text, so a comparison fails visibly and is not mistaken for
// an empty file.
QByteArray FkTest::bytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

} // namespace kalvero::test
