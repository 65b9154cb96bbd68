// The stock-document window's exchange commands: the text export byte for byte, the XML export and import with
// their remembered folders, and the refusals a user sees.
#include "ExchangeFixture.h"
#include "FU_Dialog.h"
#include "ProgramHarness.h"
#include "U_AnsiText.h"
#include "U_DokMagTxt.h"
#include "U_ExchangeWindows.h"
#include "U_Languages.h"
#include "U_RegPrefs.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QWidget>
#include <gtest/gtest.h>

namespace kalvero::test {
namespace {

class WymianaUi : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, IDKraju, NIP)
                VALUES (1, 'Żabka | sp. z o.o.', 'Długa 1', '90-001', 'Łódź', 'PL', '725-123-45-67');
        )"));
        przyjecie = doc(1, 101, QStringLiteral("2024-03-05"));
        dostawa = line(przyjecie, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("1.255"));
        wydanie = doc(1, 201, QStringLiteral("2024-03-06"));
        line(wydanie, QStringLiteral("A"), QStringLiteral("2.5"), QStringLiteral("3.333"), 1, dostawa);
        line(wydanie, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("0.50"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Kurs = 4.1256, Waluta = 'EUR' WHERE UID = ?"), {wydanie});
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        SetWarningBoxHook([this](const QString& caption, const QString& text) { boxes << caption + ": " + text; });
        DesktopAnswerHooks().chooseFile = [this](const FileQuestion& q, QString*) {
            pytania << q.start + QStringLiteral(" [") + q.filter + QLatin1Char(']');
            return odpowiedz;
        };
        okno.setObjectName(QStringLiteral("F_DokList"));
    }
    void TearDown() override {
        DesktopAnswerHooks().chooseFile = nullptr;
        SetWarningBoxHook(nullptr);
        harness.reset();
        ExchangeTest::TearDown();
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<ProgramHarness> harness;
    QWidget okno;
    QString przyjecie, dostawa, wydanie, odpowiedz;
    QStringList pytania, boxes;
};

TEST_F(WymianaUi, TextExportIsWrittenByteForByte) {
    odpowiedz = file(QStringLiteral("wydanie.txt"));
    EksportTXT(&okno, wydanie);
    // CP1250, CR LF, '|' unescaped; the service line has no delivery, so its purchase price is empty.
    const QByteArray expected = QByteArray("P|ROZCHOD\r\n") + "N|1|06-03-2024|1|\xAF"
                                                              "abka | sp. z o.o.|D\xB3uga 1|90-001|\xA3\xF3"
                                                              "d\x9F|PL|"
                                                              "7251234567|2|8.83|EUR|4.13\r\n"
                                                              "S|A|Towar A|szt|2.500|3.33|8.33|23|1.26\r\n"
                                                              "S|USL|Us\xB3uga|szt|1.000|0.50|0.50|23|\r\n";
    const QByteArray got = read(odpowiedz);
    // The lines come in the order the database keeps them; compare them as a set after the fixed head.
    EXPECT_EQ(got.left(got.indexOf("S|")), expected.left(expected.indexOf("S|"))) << DecodeAnsi(got).toStdString();
    QList<QByteArray> a = got.mid(got.indexOf("S|")).split('\n'), b = expected.mid(expected.indexOf("S|")).split('\n');
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << got.constData();
    EXPECT_EQ(pytania.value(0),
              QStringLiteral("Dokument magazynowy nr 1 z dnia 06-03-2024.txt [Pliki tekstowe (*.txt)]"));
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("dirExportTXT")),
              QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/')));
    // The next export starts in the folder remembered; a receipt is "PRZYCHOD"; without rate the line ends in '|'.
    odpowiedz = file(QStringLiteral("przyjecie.txt"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 1 WHERE UID = ?"), {przyjecie});
    EksportTXT(&okno, przyjecie);
    EXPECT_TRUE(pytania.value(1).startsWith(QDir(m_dir.path()).filePath(QStringLiteral("Dokument magazynowy nr 1"))));
    const QByteArray p = read(odpowiedz);
    EXPECT_TRUE(p.startsWith("P|PRZYCHOD\r\nN|1|05-03-2024|1|")) << p.constData();
    // 10 at 1.255 is valued as the receipt states it: at its price to the grosz, 10 × 1.26.
    EXPECT_TRUE(p.contains("|12.60|Z\xA3|\r\nS|A|Towar A|szt|10.000|1.26|12.60|23|1.26\r\n")) << p.constData();
    // A discount on the issue's line: its price after the discount to the grosz, 3.333 less 10 % = 3.00, and the
    // value at that price, 2.5 × 3.00; the total follows.
    odpowiedz = file(QStringLiteral("upust.txt"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UpustProcent = 10 WHERE UID_MainTab = ? AND Indeks = 'A'"),
              {wydanie});
    EksportTXT(&okno, wydanie);
    const QByteArray u = read(odpowiedz);
    EXPECT_TRUE(u.contains("|2|8.00|EUR|4.13\r\n")) << u.constData();
    EXPECT_TRUE(u.contains("S|A|Towar A|szt|2.500|3.00|7.50|23|1.26\r\n")) << u.constData();
}

// The issue of a receipt totals in its header the net the receipt states, its VAT taken out of the gross: 7 A at
// 2.44 net, 3.00 gross is 21.00 with 3.93 VAT, so 17.07 (from net 17.08); its line keeps its net price and value.
TEST_F(WymianaUi, TheTextExportOfAReceiptsIssueTotalsTheReceiptsNet) {
    const QString par =
        db().scalar(QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, NrDokumentu, DataWystawienia, "
                                   "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (1, 'Paragon', 31, "
                                   "'2024-03-06', '2024-03-06', 1, 'gotówka', '2024-03-06') RETURNING UID"))
            .toString();
    const QString wz = doc(1, 201, QStringLiteral("2024-03-06"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 1 WHERE UID = ?"), {wz});
    const QString l = line(wz, QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("2.44"), 1, dostawa);
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET CenaBrutto = 3.00 WHERE UID = ?"), {l});
    const auto naglowek = [&] {
        const std::optional<QByteArray> t = DokumentTXT(db(), wz, true);
        EXPECT_TRUE(t.has_value());
        return t ? t->split('\n').value(1) : QByteArray();
    };
    EXPECT_TRUE(naglowek().contains("|1|17.08|")) << naglowek().constData() << " unbound: the lines' net";
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {par, wz});
    EXPECT_TRUE(naglowek().contains("|1|17.07|")) << naglowek().constData();
    EXPECT_TRUE(DokumentTXT(db(), wz, true)->contains("S|A|Towar A|szt|7.000|2.44|17.08|23|")) << "the line as it is";
}

TEST_F(WymianaUi, TextExportWritesNothingWithoutClientOrLinesOrAnswer) {
    odpowiedz = file(QStringLiteral("x.txt"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 77 WHERE UID = ?"), {wydanie});
    EksportTXT(&okno, wydanie);
    EXPECT_FALSE(QFile::exists(odpowiedz));
    EXPECT_FALSE(DokumentTXT(db(), doc(1, 213, QStringLiteral("2024-03-07")), true).has_value());
    // A cancelled dialog stores no folder.
    odpowiedz.clear();
    QSettings().clear();
    EksportTXT(&okno, przyjecie);
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("dirExportTXT")), PrefsOperationError);
}

TEST_F(WymianaUi, XmlExportAndImportThroughTheWindowCommands) {
    odpowiedz = file(QStringLiteral("wydanie.xml"));
    EksportXML(&okno, wydanie, 0);
    ASSERT_TRUE(read(odpowiedz).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                                           "<ZorvDokMag>"));
    EXPECT_EQ(pytania.value(0), QStringLiteral("Dokument magazynowy nr 1 z dnia 06-03-2024.xml [Pliki xml (*.xml)]"));
    const QString cel = doc(1, 213, QStringLiteral("2024-03-07"));
    // Declined: nothing.
    harness->answer = [](int, const QString&, int) { return int(mrNo); };
    ImportXML(&okno, cel);
    EXPECT_EQ(
        harness->dialogs.value(0),
        QStringLiteral("Czy chcesz dodać zawartość dokumentu nr 1,\r\nz dnia 06-03-2024, magazynu 1, kodu 201 ?"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {cel}).toInt(),
              0);
    harness->answer = nullptr;
    ImportXML(&okno, cel);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {cel}).toInt(),
              2);
    EXPECT_EQ(pytania.value(2), m_dir.path() + QStringLiteral("/ [Pliki xml (*.xml)]"));
    // A file that is not XML, and one that is no stock document.
    QFile zly(file(QStringLiteral("zly.xml")));
    ASSERT_TRUE(zly.open(QIODevice::WriteOnly));
    zly.write("<ZorvDokMag><items>");
    zly.close();
    odpowiedz = zly.fileName();
    ImportXML(&okno, cel);
    EXPECT_EQ(boxes, QStringList({QStringLiteral(": ") + GetMsg(QStringLiteral("MSGBOX_4")),
                                  QStringLiteral("Uwaga: Podany plik xml nie jest dokumentem magazynowym Zorv")}));
    // A window opened read-only imports nothing.
    okno.setProperty("AccessLevel", AccessReadOnly);
    harness->dialogs.clear();
    ImportXML(&okno, cel);
    EXPECT_EQ(harness->dialogs, QStringList(GetMsg(QStringLiteral("MSGBOX_2")).trimmed()));
    EXPECT_EQ(pytania.size(), 4);
}

// A refusal of the database during the import is told in the program's own words; the server's wording goes to
// the log only.
TEST_F(WymianaUi, ADatabaseRefusalOfTheXmlImportIsToldInTheProgramsWords) {
    odpowiedz = file(QStringLiteral("wydanie.xml"));
    EksportXML(&okno, wydanie, 0);
    const QString cel = doc(1, 213, QStringLiteral("2024-03-07"));
    db().exec(
        QStringLiteral("ALTER TABLE tblDokTransSzcz ADD CONSTRAINT odmowa_testu CHECK (IloscBrutto < 0) NOT VALID"));
    harness->dialogs.clear();
    ImportXML(&okno, cel);
    const QString shown = harness->dialogs.join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QStringLiteral("Import dokumentu nie został wykonany, nic nie zapisano.")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("odmowa_testu")) || shown.contains(QStringLiteral("violates")))
        << shown.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {cel}).toInt(),
              0);
}

} // namespace
} // namespace kalvero::test
