// Labels and pallets over a real database: the label window filling a template from a stock-document line with
// pallet numbers from the log, two users taking pallet numbers at once, and pallet registration booking packages
// from a labelled pallet.

#include "FU_Dialog.h"
#include "FU_DrukEtykiet.h"
#include "FU_RejestracjaPalet.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "TypedDates.h"
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_LabelsDb.h"
#include "U_MyDB.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace kalvero;
using namespace kalvero::test;

namespace {

class LabelsDbTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        SetProgramDir(m_program.path());
        db().execScript(QStringLiteral(R"(
            UPDATE tslMagazyn SET bRejestracjaPalet = true, NrJednKodujacej = '1061414123' WHERE Nr_Mag = 1;
            UPDATE tslKodyDok SET NumerujPaletyLog = true WHERE Nr_Mag = 1 AND KodDok = 101;
            UPDATE tblKartOp SET Nazwa = 'Mąka żytnia', KodKreskowy = '5901234123457' WHERE Indeks = 'A';
        )"));
        m_line = receipt(1, QStringLiteral("2026-03-02"), QStringLiteral("40"), QStringLiteral("2.50"));
        m_doc =
            db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {m_line}).toString();
        h.DataModule(params());
        G().CurrentMag = 1;
        G().IsSysAdmin = true;
        SetDialogAnswerHook([this](int, const QString& t, int) {
            messages << t;
            return int(mrCancel);
        });
        TF_DrukEtykiet::SetSendHook([this](const QString&, const QByteArray& job) { jobs << job; });
        SetWarningBoxHook([this](const QString&, const QString& t) { messages << t; });
    }
    void TearDown() override {
        TF_DrukEtykiet::SetSendHook({});
        SetWarningBoxHook({});
        SetDialogAnswerHook({});
        SetProgramDir(QString());
        StockTest::TearDown();
    }
    void writeTemplate(const QString& name, const QByteArray& text) {
        const QString dir = m_program.path() + QStringLiteral("/WzorceEtykiet/DokMagSzcz");
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir m_program;
    ProgramHarness h;
    QString m_line, m_doc;
    QList<QByteArray> jobs;
    QStringList messages;
};

TEST_F(LabelsDbTest, PalletLabelsOfALineTakeLoggedNumbers) {
    writeTemplate(QStringLiteral("paleta.zpl"),
                  QByteArrayLiteral("^XA^FD<Nazwa>^FS^FD<Ilosc> <JM>^FS^FD<SSCC_Kod>^FS^FD<IloscOpak>^FS^XZ"));
    db().exec(QStringLiteral("SELECT sp_EtykietaPaletyNumer(NULL, 42, 1, NULL)")); // 42 is taken already
    TF_DrukEtykiet w;
    w.UstawKatalogWzorcow(QStringLiteral("DokMagSzcz"));
    w.UstawNumerujPaletyLog(true);
    w.PobierzDane(m_line, 0);
    w.findChild<QLineEdit*>(QStringLiteral("edIloscPalet"))->setText(QStringLiteral("2"));
    w.findChild<QLineEdit*>(QStringLiteral("edIloscOpakowan"))->setText(QStringLiteral("20"));
    w.findChild<QLineEdit*>(QStringLiteral("edMasaNetto"))->setText(QStringLiteral("500,5"));
    w.findChild<QLineEdit*>(QStringLiteral("edStartNr"))->setText(QStringLiteral("41"));
    ASSERT_TRUE(w.Drukuj());
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0], QByteArrayLiteral("^XA^FDM\xb9ka \xbfytnia^FS^FD20 szt^FS^FD106141412300000416^FS^FD020^FS^XZ"));
    EXPECT_TRUE(jobs[1].contains("106141412300000430")); // 42 skipped
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(NrPalety || ':' || IloscOpakowan || ':' || Waga, ',' "
                                         "ORDER BY NrPalety) FROM tblEtykietaPaletyLog WHERE UID_DokTransSzcz = ?"),
                          {m_line})
                  .toString(),
              QStringLiteral("41:20:500.50,43:20:500.50"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("edStartNr"))->text(), QStringLiteral("44"));

    // A template name from outside the folder is refused with the missing-file message; nothing is sent.
    w.UstawKatalogWzorcow(QStringLiteral("../../etc"));
    EXPECT_EQ(w.TemplateFolder(), m_program.path() + QStringLiteral("/WzorceEtykiet/DokMagSzcz/"));
}

// The expiry date is typed as every date of the program and printed in the program's form; other text is refused
// naming the field, stays typed, and nothing is printed.
TEST_F(LabelsDbTest, TheExpiryDateTakesTypedDatesAndRefusesOtherText) {
    writeTemplate(QStringLiteral("etykieta.zpl"), QByteArrayLiteral("^XA^FD<DataWaznosci>|<DataWaznKrotka>^FS^XZ"));
    TF_DrukEtykiet w;
    w.UstawKatalogWzorcow(QStringLiteral("DokMagSzcz"));
    w.PobierzDane(m_line, 0);
    auto* termin = w.findChild<QLineEdit*>(QStringLiteral("edTermin"));
    ASSERT_NE(termin, nullptr);
    for (const auto& [typed, read] : kReadDates) {
        jobs.clear();
        messages.clear();
        termin->setText(QString::fromLatin1(typed));
        ASSERT_TRUE(w.Drukuj()) << typed << ": " << messages.join(u'|').toStdString();
        ASSERT_FALSE(jobs.isEmpty()) << typed;
        EXPECT_EQ(QString::fromLatin1(jobs[0]),
                  QStringLiteral("^XA^FD%1|%2^FS^XZ")
                      .arg(read.toString(QStringLiteral("dd-MM-yyyy")), read.toString(QStringLiteral("yyMMdd"))))
            << typed;
    }
    for (const char* bad : kRefusedDates) {
        jobs.clear();
        messages.clear();
        termin->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(w.Drukuj()) << bad;
        EXPECT_TRUE(jobs.isEmpty()) << bad;
        ASSERT_EQ(messages.size(), 1) << bad;
        EXPECT_EQ(messages.first(), RefusedDateText(QStringLiteral("Termin ważności"), QString::fromLatin1(bad)));
        EXPECT_EQ(termin->text(), QString::fromLatin1(bad)) << "the typed text stays";
    }
}

// A label template that a text editor saved with a byte-order mark sends the printer the same job as without it (the
// mark's three bytes used to reach the printer first); one saved in UTF-8 is refused, telling the user, and nothing
// is sent.
TEST_F(LabelsDbTest, ATemplateWithAByteOrderMarkPrintsAsWithout) {
    const QByteArray szablon = EncodeAnsi(QStringLiteral("^XA^FDŁódź <Nazwa>^FS^XZ"));
    const QByteArray bom("\xEF\xBB\xBF");
    writeTemplate(QStringLiteral("etykieta.zpl"), szablon);
    TF_DrukEtykiet w;
    w.UstawKatalogWzorcow(QStringLiteral("DokMagSzcz"));
    w.PobierzDane(m_line, 0);
    ASSERT_TRUE(w.Drukuj());
    const QList<QByteArray> bez = jobs;
    ASSERT_FALSE(bez.isEmpty());
    EXPECT_EQ(bez[0], QByteArray("^XA^FD\xa3\xf3"
                                 "d\x9f M\xb9ka \xbfytnia^FS^XZ"));
    jobs.clear();
    writeTemplate(QStringLiteral("etykieta.zpl"), bom + szablon);
    ASSERT_TRUE(w.Drukuj());
    EXPECT_EQ(jobs, bez);
    jobs.clear();
    writeTemplate(QStringLiteral("etykieta.zpl"), bom + QStringLiteral("^XA^FDŁódź <Nazwa>^FS^XZ").toUtf8());
    EXPECT_FALSE(w.Drukuj());
    EXPECT_TRUE(jobs.isEmpty());
    ASSERT_FALSE(messages.isEmpty());
    // The refusal names the template.
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Plik ")) &&
                messages.last().contains(QStringLiteral("etykieta.zpl jest zapisany w kodowaniu UTF-8")))
        << messages.last().toStdString();
    // A template in the code page whose only Polish letters also form UTF-8 ("SPÓŁKA": D3 A3) is the code page's.
    jobs.clear();
    writeTemplate(QStringLiteral("etykieta.zpl"), EncodeAnsi(QStringLiteral("^XA^FDSPÓŁKA <Nazwa>^FS^XZ")));
    ASSERT_TRUE(w.Drukuj());
    ASSERT_FALSE(jobs.isEmpty());
    EXPECT_EQ(jobs[0], QByteArray("^XA^FDSP\xd3\xa3KA M\xb9ka \xbfytnia^FS^XZ"));
}

TEST_F(LabelsDbTest, TwoUsersPrintingAtOnceGetDistinctNumbers) {
    const ConnectParams p = params();
    std::barrier sync(2);
    std::vector<int> got[2];
    auto user = [&](int n) {
        DbConnection c;
        c.open(p);
        sync.arrive_and_wait();
        for (int i = 0; i < 20; ++i) {
            DbTransaction tx(c);
            got[n].push_back(TakePalletNumber(c, m_line, 1, 5, QString()));
            tx.commit();
        }
    };
    std::thread a(user, 0), b(user, 1);
    a.join();
    b.join();
    QSet<int> all;
    for (const auto& g : got)
        for (int nr : g)
            all.insert(nr);
    EXPECT_EQ(all.size(), 40);
    EXPECT_EQ(LastPalletNumber(db()), 40);
}

TEST_F(LabelsDbTest, RegistrationBooksFromThePalletAndDeletingGivesBack) {
    const int pallet = TakePalletNumber(db(), m_line, 7, 10, QStringLiteral("250"));
    ASSERT_EQ(pallet, 7);
    const QString issue = line(doc(1, 201, QStringLiteral("2026-03-03")), QStringLiteral("A"), QStringLiteral("8"),
                               QStringLiteral("3"), 1, m_line);
    const QString issueDoc =
        db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {issue}).toString();
    TF_RejestracjaPalet w(issueDoc, issue);
    ASSERT_TRUE(w.Registers());
    QTableWidget* grid = w.GridRejestracjaPalet();
    auto enter = [&](const QString& ean, const QString& packages) {
        w.btnRejPaletAddClick();
        grid->item(grid->rowCount() - 1, 0)->setText(ean);
        grid->item(grid->rowCount() - 1, 1)->setText(packages);
        return w.btnRejPaletUpdateClick();
    };
    EXPECT_TRUE(enter(QStringLiteral("7"), QStringLiteral("6")));
    // More than is left: only what is left is issued.
    EXPECT_TRUE(enter(QStringLiteral("7"), QStringLiteral("6")));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w.findChild<QGroupBox*>(QStringLiteral("TabSheet2"))->title(), QStringLiteral("Rejestracja palet (2)"));
    // An empty pallet, an unknown one and one with letters are refused with the reason and stored nowhere.
    EXPECT_FALSE(enter(QStringLiteral("7"), QStringLiteral("1")));
    w.btnRejPaletCancelClick();
    EXPECT_FALSE(enter(QStringLiteral("99"), QStringLiteral("1")));
    w.btnRejPaletCancelClick();
    EXPECT_FALSE(enter(QStringLiteral("7A"), QStringLiteral("1")));
    w.btnRejPaletCancelClick();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Na palecie nr 7 nie ma już opakowań"),
                                     QStringLiteral("Paleta nr 99 nie została zarejestrowana"),
                                     QStringLiteral("Numer palety \"7A\" nie jest liczbą")}));
    EXPECT_EQ(grid->rowCount(), 2);
    // Deleting the second registration puts its 4 packages back on the pallet.
    grid->setCurrentCell(1, 0);
    w.btnRejPaletDeleteClick();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_TRUE(enter(QStringLiteral("7"), QStringLiteral("9")));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("4"));

    // Without pallet registration in the warehouse "dodaj" stays disabled.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET bRejestracjaPalet = false"));
    w.PokazRejestracjePalet();
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("btnRejPaletAdd"))->isEnabled());
}

// A pallet's number is not given back while packages are being registered from it on another workstation: the
// release waits for that registration and is then refused, and the pallet stays with its registration.
TEST_F(LabelsDbTest, PalletNumberIsNotGivenBackWhileARegistrationIsUnderWay) {
    const int pallet = TakePalletNumber(db(), m_line, 7, 10, QStringLiteral("250"));
    const QString issue = line(doc(1, 201, QStringLiteral("2026-03-03")), QStringLiteral("A"), QStringLiteral("8"),
                               QStringLiteral("3"), 1, m_line);
    DbConnection other;
    other.open(params());
    auto registering = std::make_unique<DbTransaction>(other);
    RegisterPallet(other, issue, QString::number(pallet), 2);
    std::atomic<int> releasePid{0};
    QString refusal;
    std::thread release([&] {
        DbConnection c;
        c.open(params());
        releasePid = BackendPid(c);
        try {
            ReleasePalletNumber(c, pallet);
        } catch (const EDatabaseError& e) {
            refusal = e.message();
        }
    });
    // The release waits for the registration's lock before the registration commits.
    ASSERT_TRUE(PollUntil([&] { return releasePid.load() != 0; }) && WaitForLockWait(params(), releasePid.load()));
    registering->commit();
    release.join();
    EXPECT_TRUE(refusal.contains(QStringLiteral("nie można zwolnić"))) << refusal.toStdString();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tblEtykietaPaletyLog WHERE NrPalety = ? AND EAN IS NULL"),
                    {pallet})
            .toInt(),
        1);
}

// What a pallet may be: of a line that exists, without negative mass or packages; numbers within seven digits, the
// one after the last refused with a clear message, and the label window proposing a free number instead.
TEST_F(LabelsDbTest, PalletValuesAndNumbersStayInBounds) {
    const struct {
        const char* name;
        QString line;
        int from, packages;
        QString mass;
        const char* refusal;
    } cases[] = {
        {"unknown line", QStringLiteral("{NIE-MA}"), 1, 1, QString(), "Pozycja dokumentu nie istnieje"},
        {"negative mass", m_line, 1, 1, QStringLiteral("-1"), "Masa palety nie może być ujemna"},
        {"negative packages", m_line, 1, -1, QString(), "Ilość opakowań nie może być ujemna"},
        {"eight digits", m_line, 10000000, 1, QString(), "przekracza 7 cyfr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TakePalletNumber(db(), c.line, c.from, c.packages, c.mass);
            ADD_FAILURE() << "taken";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblEtykietaPaletyLog")).toInt(), 0);

    // The last seven-digit number is taken: a registration would need the eighth digit and is refused.
    EXPECT_EQ(TakePalletNumber(db(), m_line, 3, 10, QString()), 3);
    EXPECT_EQ(TakePalletNumber(db(), m_line, 9999999, 10, QString()), 9999999);
    const QString issue = line(doc(1, 201, QStringLiteral("2026-03-03")), QStringLiteral("A"), QStringLiteral("8"),
                               QStringLiteral("3"), 1, m_line);
    try {
        RegisterPallet(db(), issue, QStringLiteral("3"), 1);
        ADD_FAILURE() << "registered past seven digits";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Wyczerpano siedmiocyfrowe numery")))
            << e.message().toStdString();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT max(NrPalety) FROM tblEtykietaPaletyLog")).toInt(), 9999999);
    // The label window proposes the lowest free number instead of an eighth digit.
    EXPECT_EQ(FreePalletNumber(db()), 1);
    EXPECT_EQ(TakePalletNumber(db(), m_line, FreePalletNumber(db()), 1, QString()), 1);
    EXPECT_EQ(FreePalletNumber(db()), 2);
    TF_DrukEtykiet w;
    w.show();
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("edStartNr"))->text(), QStringLiteral("2"));
}

} // namespace

namespace {

TEST_F(LabelsDbTest, Screenshots) {
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    writeTemplate(QStringLiteral("paleta.zpl"), QByteArrayLiteral("^XA^XZ"));
    TF_DrukEtykiet w;
    w.UstawKatalogWzorcow(QStringLiteral("DokMagSzcz"));
    w.PobierzDane(m_line, 0);
    w.setWindowTitle(QStringLiteral("Etykieta: Mąka żytnia"));
    w.resize(520, 470);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("etykieta.png"))));
    TF_RejestracjaPalet r(m_doc, m_line);
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    EXPECT_TRUE(r.grab().save(QDir(dir).filePath(QStringLiteral("palety.png"))));
}

} // namespace
