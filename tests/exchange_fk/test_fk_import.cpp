// The receivables and payment files of the accounting program: all or nothing, bound values, the payments matched
// to their invoices.
#include "FkFixture.h"
#include "U_FkImport.h"
#include "U_SysExceptions.h"
#include "Waits.h"

#include <QFile>

namespace kalvero::test {
namespace {

class FkImportTest : public FkTest {
protected:
    void SetUp() override {
        FkTest::SetUp();
        db().exec(QStringLiteral("UPDATE tblKlienci SET NIP_BEZ = '2222222222' WHERE IDOdbiorcy = 5"));
        db().exec(QStringLiteral("INSERT INTO tblNaleznosciFK (NIP, NrFaktury, Kwota) VALUES ('0', 'STARA', 1)"));
    }
    // A payment line: document, date (month and day of the fixture's year), tax number, invoice and the rest.
    QString line(const char* nrDow, const char* mmdd, const char* nip, const QString& fakt, const char* rest) {
        return QStringLiteral(";") + QLatin1String(nrDow) + QLatin1Char(';') + year() + QLatin1String(mmdd) +
               QLatin1Char(';') + QLatin1String(nip) + QStringLiteral(";x;") + fakt + QLatin1Char(';') +
               QLatin1String(rest);
    }
    int count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
    // The table's rows, a column '~' when null.
    std::string rows() {
        QStringList out;
        for (const DbRow& r : db().exec(QStringLiteral(
                 "SELECT concat_ws('|', coalesce(NIP, '~'), coalesce(PlatnikFK, '~'), coalesce(Konto, '~'), "
                 "coalesce(NrLaczacy, '~'), coalesce(NrFaktury, '~'), coalesce(to_char(DataFakt, 'YYYY-MM-DD'), '~'), "
                 "coalesce(DniDoZapl::text, '~'), coalesce(to_char(DataZaplaty, 'YYYY-MM-DD'), '~'), "
                 "coalesce(Kwota::numeric(19,2)::text, '~'), coalesce(Strona, '~'), coalesce(NrDowodu, '~'), "
                 "coalesce('[' || NrPaczki || ']', '~'), coalesce(Typ, '~'), coalesce(WSKA, '~'), "
                 "coalesce(NZ, '~')) AS r FROM tblNaleznosciFK ORDER BY NrFaktury")))
            out << r.str(QStringLiteral("r"));
        return out.join(QLatin1Char('\n')).toStdString();
    }
};

// Lines of known tax numbers replace the table; others are left out; a 7-character date stays unset.
TEST_F(FkImportTest, ReceivablesReplaceTheTable) {
    const QStringList lines{
        QStringLiteral(" 2222222222 ;P5;201-5;L1;FV/1;20260310; 14;20260324;12,50;Wn;D1; p 1 ;FV;A;N;reszta;"),
        QStringLiteral("9999999999;P9;201-9;L2;FV/2;20260310;14;20260324;1;Wn;D2;1;FV;A;N;"),
        QStringLiteral("2222222222;;;;FV/3;2026031;0;;-7.5;Ma;;;;;;"), QString()};
    EXPECT_EQ(ImportNaleznosciFK(db(), lines, {}), 2);
    EXPECT_EQ(rows(), "2222222222|P5|201-5|L1|FV/1|2026-03-10|14|2026-03-24|12.50|Wn|D1|[ p 1 ]|FV|A|N\n"
                      "2222222222||||FV/3|~|0|~|-7.50|Ma||[]|||");
}

// Several users read the receivables file at the same moment: all reach the table while a third user holds it, and
// when it lets go the table holds the file once, whoever stored it last (before, every user's rows stayed: a 12,50
// receivable counted once per user).
class FkImportAtOnce : public FkImportTest, public ::testing::WithParamInterface<int> {};

TEST_P(FkImportAtOnce, TheFileIsStoredOnce) {
    const int users = GetParam();
    const QStringList lines{QStringLiteral("2222222222;P5;201-5;L1;FV/1;20260310;14;20260324;12,50;Wn;D1;1;FV;A;N;"),
                            QStringLiteral("2222222222;P5;201-5;L2;FV/2;20260311;14;20260325;7,50;Wn;D2;1;FV;A;N;"),
                            QStringLiteral("9999999999;P9;201-9;L3;FV/3;20260310;14;20260324;1;Wn;D3;1;FV;A;N;")};
    const ConnectParams p = params();
    std::vector<int> stored(users, -1);
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    // Declared last so that a failed wait lets the users go before they are joined.
    auto trzeci = openSecond();
    trzeci->beginTransaction();
    trzeci->exec(QStringLiteral("LOCK TABLE tblNaleznosciFK IN SHARE MODE"));
    for (int i = 0; i < users; ++i) {
        stanowiska.push_back(std::make_unique<Workstation>());
        stanowiska.back()->start(p, [&, i](DbConnection& c) { stored[i] = ImportNaleznosciFK(c, lines, {}); });
        ASSERT_TRUE(stanowiska.back()->waitsForLock(p)) << "user " << i << " waits at the table";
    }
    trzeci->commit();
    for (int i = 0; i < users; ++i) {
        stanowiska[i]->join();
        EXPECT_EQ(stanowiska[i]->message.toStdString(), "") << "user " << i;
        EXPECT_EQ(stored[i], 2) << "user " << i;
    }
    EXPECT_EQ(rows(), "2222222222|P5|201-5|L1|FV/1|2026-03-10|14|2026-03-24|12.50|Wn|D1|[1]|FV|A|N\n"
                      "2222222222|P5|201-5|L2|FV/2|2026-03-11|14|2026-03-25|7.50|Wn|D2|[1]|FV|A|N");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(Kwota)::numeric(19,2)::text FROM tblNaleznosciFK"))
                  .toString()
                  .toStdString(),
              "20.00");
}

INSTANTIATE_TEST_SUITE_P(Uzytkownicy, FkImportAtOnce, ::testing::Values(2, 4));

// Several users read one payments file at the same moment, all reaching the check of what is booked while a third
// user holds the warehouse's payment imports: the file is booked once, and every other user is told it was booked.
TEST_P(FkImportAtOnce, APaymentsFileIsBookedOnce) {
    const int users = GetParam();
    const QStringList lines{line("WB/7", "0320", "222-222-22-22", faNumber, "100,00;0;;0;przelew;")};
    const ConnectParams p = params();
    std::vector<TWplatyFK> wyniki(users);
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    auto trzeci = openSecond();
    trzeci->beginTransaction();
    trzeci->exec(QStringLiteral("SELECT sp_ZamekZapisu('WplatyFK', 1, NULL, true)"));
    for (int i = 0; i < users; ++i) {
        stanowiska.push_back(std::make_unique<Workstation>());
        stanowiska.back()->start(p, [&, i](DbConnection& c) { wyniki[i] = ImportWplatyFK(c, lines, 1, 0, {}); });
        ASSERT_TRUE(stanowiska.back()->waitsForLock(p)) << "user " << i << " waits at the check";
    }
    trzeci->commit();
    int booked = 0, told = 0;
    for (int i = 0; i < users; ++i) {
        stanowiska[i]->join();
        EXPECT_EQ(stanowiska[i]->message.toStdString(), "") << "user " << i;
        booked += int(wyniki[i].protokol.size());
        told += int(wyniki[i].juzZaksiegowane.size());
    }
    EXPECT_EQ(booked, 1);
    EXPECT_EQ(told, users - 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Zostalo::numeric(19,2)::text FROM sp_Wplaty_Zostalo(?)"), {fa})
                  .toString()
                  .toStdString(),
              "200.00");
}

// An empty line, or one without a tax number, matches no client, not even one without a tax number: the good lines
// are imported. A blank line of the payment file is no payment. A file with lone CR line ends gives every record.
TEST_F(FkImportTest, EmptyLinesMatchNoClientAndLoneCrEndsALine) {
    db().exec(QStringLiteral("UPDATE tblKlienci SET NIP_BEZ = NULL WHERE IDOdbiorcy = 6"));
    const QString good = QStringLiteral("2222222222;;;;FV/3;;0;;1;;;;;;;");
    EXPECT_EQ(ImportNaleznosciFK(db(), {good, QString(), QStringLiteral(" "), QStringLiteral(";;;;FV/4;;x;")}, {}), 1);
    EXPECT_EQ(rows(), "2222222222||||FV/3|~|0|~|1.00|||[]|||");
    EXPECT_EQ(
        ImportWplatyFK(db(), {line("WB/7", "0320", "", faNumber, "10;0;;0;;"), QString()}, 1, 0, {}).protokol.size(),
        1);

    QFile f(dir.filePath(QStringLiteral("nal.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2222222222;;;;FV/5;;0;;1;;;;;;;\r2222222222;;;;FV/6;;0;;2;;;;;;;\r");
    f.close();
    QStringList lines;
    ASSERT_TRUE(ReadFkFile(f.fileName(), lines));
    EXPECT_EQ(lines, QStringList({QStringLiteral("2222222222;;;;FV/5;;0;;1;;;;;;;"),
                                  QStringLiteral("2222222222;;;;FV/6;;0;;2;;;;;;;")}));
}

// Any line of a known client that cannot be read undoes the whole import: the table keeps what it had.
TEST_F(FkImportTest, ReceivablesFailWhole) {
    const char* bad[] = {
        "2222222222;P;K;L;FV/1;20260231;14;;1;Wn;;;;;;",      // an 8-character date that is no date
        "2222222222;P;K;L;FV/1;20260310;14 ;;1;Wn;;;;;;",     // blanks after the days
        "2222222222;P;K;L;FV/1;20260310;14;;1.234,50;;;;;;;", // a thousands separator
        "2222222222;P;K;L;FV/1;20260310;",                    // fewer than seven fields
        "2222222222;P;K;L;FV/1;20260310;14;;1e3;;;;;;;",
    };
    const QString good = QStringLiteral("2222222222;;;;OK;;1;;1;;;;;;;");
    ASSERT_NO_THROW(ParseNalezFK(good));
    for (const char* line : bad) {
        EXPECT_THROW(ImportNaleznosciFK(db(), {good, QString::fromUtf8(line)}, {}), std::exception) << line;
        EXPECT_EQ(rows(), "0|~|~|~|STARA|~|~|~|1.00|~|~|~|~|~|~") << line;
    }
}

// Payments are booked against the invoices found, one header per run of one payment document; the remaining debt
// follows. A line of an unknown invoice is left out.
TEST_F(FkImportTest, PaymentsAreMatchedToInvoices) {
    const QStringList lines{line("WB/7", "0320", "222-222-22-22", faNumber, "100,00;0;;0;przelew;"),
                            line("WB/7", "0320", "222-222-22-22", QStringLiteral("BRAK/9"), "50;0;;0;;"),
                            line("WB/8", "0321", "", faNumber, "20.00;5,00;EUR;4.0000;przelew;")};
    DbRows prot;
    try {
        prot = ImportWplatyFK(db(), lines, 1, 0, {}).protokol;
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(prot.size(), 2);
    EXPECT_EQ(prot[0].str(QStringLiteral("NrFakt")), faNumber);
    EXPECT_EQ(prot[0].integer(QStringLiteral("SPlatnika")), 5);
    EXPECT_EQ(prot[1].integer(QStringLiteral("Lp")), 2);
    EXPECT_EQ(count("SELECT count(*) FROM tblWplaty"), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(NR || ':' || to_char(Data, 'MM-DD'), ',' ORDER BY NR) "
                                         "FROM tblWplaty"))
                  .toString(),
              QStringLiteral("WB/7:03-20,WB/8:03-21"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Zostalo::numeric(19,2)::text FROM sp_Wplaty_Zostalo(?)"), {fa}).toString(),
        QStringLiteral("180.00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT concat_ws('|', KwotaWaluty::numeric(19,2), Kurs::numeric(19,4), "
                                         "Waluta, SposobZaplaty) FROM tblWplatySzcz WHERE Zaplacono = 20"))
                  .toString(),
              QStringLiteral("5.00|4.0000|EUR|przelew"));
    EXPECT_EQ(count("SELECT count(*) FROM tblWplatySzcz WHERE Zaplacono = 100 AND KwotaWaluty IS NULL "
                    "AND SposobZaplaty IS NULL"),
              1);
}

// A payments file read twice books each of its lines once: the part payment of 100 leaves 200 of the invoice's 300
// due, not 100. A line is known by its document, date, bank, invoice and amount; two alike lines in the file are two
// payments, so the one line of that kind added to the file is booked. Read with another bank, the lines are payments
// of their own.
TEST_F(FkImportTest, APaymentsFileReadTwiceBooksEachLineOnce) {
    const QString part = line("WB/7", "0320", "222-222-22-22", faNumber, "100,00;0;;0;przelew;");
    const QString ten = line("WB/7", "0320", "222-222-22-22", faNumber, "10,00;0;;0;przelew;");
    auto due = [this] {
        return db()
            .scalar(QStringLiteral("SELECT Zostalo::numeric(19,2)::text FROM sp_Wplaty_Zostalo(?)"), {fa})
            .toString()
            .toStdString();
    };
    ASSERT_EQ(ImportWplatyFK(db(), {part}, 1, 0, {}).protokol.size(), 1);
    ASSERT_EQ(due(), "200.00");

    const TWplatyFK again = ImportWplatyFK(db(), {part}, 1, 0, {});
    EXPECT_TRUE(again.protokol.isEmpty());
    ASSERT_EQ(again.juzZaksiegowane.size(), 1);
    EXPECT_EQ(
        again.juzZaksiegowane[0],
        QStringLiteral("wiersz 1: faktura %1, kwota 100.00, dokument WB/7 z dnia 20-03-%2").arg(faNumber, year()));
    EXPECT_TRUE(KomunikatJuzZaksiegowanych(again).startsWith(
        QStringLiteral("Plik był już wczytany: 1 z 1 znalezionych pozycji zaksięgowano wcześniej")));
    EXPECT_EQ(due(), "200.00");

    const TWplatyFK grown = ImportWplatyFK(db(), {part, ten, ten}, 1, 0, {});
    EXPECT_EQ(grown.protokol.size(), 2);
    EXPECT_EQ(grown.juzZaksiegowane.size(), 1);
    EXPECT_EQ(due(), "180.00");
    const TWplatyFK third = ImportWplatyFK(db(), {part, ten, ten}, 1, 0, {});
    EXPECT_TRUE(third.protokol.isEmpty());
    EXPECT_EQ(third.juzZaksiegowane.size(), 3);
    EXPECT_TRUE(KomunikatJuzZaksiegowanych(ImportWplatyFK(db(), {}, 1, 0, {})).isEmpty());

    db().exec(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa) VALUES (1, '11 2222', 'Bank Polski')"));
    const int bank = db().scalar(QStringLiteral("SELECT ID FROM tslBankiWlasne")).toInt();
    EXPECT_EQ(ImportWplatyFK(db(), {part}, 1, bank, {}).protokol.size(), 1);
    EXPECT_EQ(due(), "80.00");
}

// A payment amount that does not read (or a date that is none) undoes the whole import, never a payment of 0.
TEST_F(FkImportTest, BadPaymentRollsBackWhole) {
    const QString good = line("WB/7", "0320", "", faNumber, "10;0;;0;;");
    ASSERT_NO_THROW(ParseWplataFK(good));
    for (const QString& bad :
         {line("WB/7", "0320", "", faNumber, "1.234,56;0;;0;;"), line("WB/7", "0320", "", faNumber, ";0;;0;;"),
          line("WB/7", "0231", "", faNumber, "10;0;;0;;")}) {
        EXPECT_THROW(ImportWplatyFK(db(), {good, bad}, 1, 0, {}), std::exception) << bad.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM tblWplaty"), 0) << bad.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM tblWplatySzcz"), 0);
    }
}

} // namespace
} // namespace kalvero::test
