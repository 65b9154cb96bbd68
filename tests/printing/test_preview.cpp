#include "../stock/StockFixture.h"
#include "FU_Dialog.h"
#include "FU_Preview.h"
#include "FU_RepData.h"
#include "PdfText.h"
#include "RU_Paragon.h"
#include "U_Common.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

// A receipt of two stock documents, laid out by its form, in the preview window.
class PreviewTest : public test::StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
        SetProgramDir(m_dir.path());
        db().execScript(QStringLiteral(R"(
            UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Łąka sp. z o.o.', Ulica = 'Polna 5', Kod_Pocztowy = '90-001'
                WHERE Nr_Mag = 1;
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto)
                VALUES (7, 'Jan Kowalski', 'Krótka 2', '30-002', 'Kraków');
        )"));
        for (const char* item : {"A", "B"})
            receipt(1, QStringLiteral("2024-01-02"), QStringLiteral("100"), QStringLiteral("1"),
                    QString::fromLatin1(item));
        m_sale =
            db().scalar(QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, Prefix, NrDokumentu, DataWystawienia, "
                                       "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty, Uzytkownik) VALUES "
                                       "(1, 'Paragon', 'PA', 7, '2024-03-05', '2024-03-05', 7, 'gotówka', "
                                       "'2024-03-05', 'kasjer1') RETURNING UID"))
                .toString();
        const QString d = doc(1, 201, QStringLiteral("2024-03-05"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {m_sale, d});
        line(d, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("12.30"));
        line(d, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0.99"));
        line(d, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("12.30"));
        RegisterReceiptPrintouts();
        rep.Conn = &db();
        rep.Params.SetValue(QStringLiteral("DokSprz_NrMag"), 1);
        rep.Params.SetValue(QStringLiteral("DokSprz_UID"), m_sale);
        SetDialogAnswerHook([this](int, const QString& t, int) {
            m_dialogs << t;
            return 2;
        });
    }
    void TearDown() override {
        SetDialogAnswerHook({});
        SetPreviewPrintHook({});
        SetProgramDir(QString());
        StockTest::TearDown();
    }

    TPreparedReport prepared(bool named) {
        rep.QR->Load(named ? QStringLiteral("TR_Paragon_2") : QStringLiteral("TR_Paragon_1"), QStringLiteral("Paragon"),
                     1);
        return rep.QR->Prepare();
    }

    QString shotDir() const { return qEnvironmentVariable("KALVERO_SCREENSHOT_DIR"); }

    QTemporaryDir m_dir;
    TMyReport rep;
    QString m_sale;
    QStringList m_dialogs;
};

} // namespace

TEST_F(PreviewTest, PagingZoomSaveAndLoad) {
    TPreparedReport two = prepared(false);
    two.pages.append(two.pages.first()); // a second page to move to
    TF_Preview w(two);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.pageCount(), 2);
    auto* info = w.findChild<QLabel*>(QStringLiteral("labPageInfo"));
    EXPECT_EQ(info->text(), QStringLiteral("Strona 1 z 2"));
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_EQ(info->text(), QStringLiteral("Strona 2 z 2"));
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(w.currentPage(), 1);
    QTest::keyClick(&w, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.currentPage(), 2);
    w.setZoom(100);
    EXPECT_EQ(w.zoom(), 100);
    w.setZoom(400);
    EXPECT_EQ(w.zoom(), 300);

    const QString file = m_dir.filePath(QStringLiteral("paragon.QRP"));
    ASSERT_TRUE(w.saveTo(file, QStringLiteral("Zbiór raportu (*.QRP)")));
    TPreparedReport one = prepared(true);
    TF_Preview other(one);
    ASSERT_TRUE(other.loadFrom(file));
    EXPECT_EQ(other.pageCount(), 2);
    EXPECT_FALSE(other.findChild<QToolButton*>(QStringLiteral("btnPrinterSetup"))->isEnabled());
    EXPECT_FALSE(other.loadFrom(m_dir.filePath(QStringLiteral("brak.QRP"))));
    EXPECT_TRUE(m_dialogs.last().contains(QStringLiteral("Zbiór nie istnieje")));
    ASSERT_TRUE(w.saveTo(m_dir.filePath(QStringLiteral("paragon.txt")), QStringLiteral("Plik tekstowy (*.txt)")));

    int printed = 0;
    SetPreviewPrintHook([&] { ++printed; });
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    EXPECT_EQ(printed, 1) << "the preview prints through the dispatcher";
}

// Pictures of the preview with a receipt, the parameter window and a PDF page, when asked for.
TEST_F(PreviewTest, Screenshots) {
    const QString dir = shotDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    {
        TF_Preview w(prepared(true));
        w.resize(1100, 850);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(200);
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("preview_receipt.png"))));
    }
    const QString pdf = QDir(dir).filePath(QStringLiteral("paragon.pdf"));
    ASSERT_TRUE(WritePdf(prepared(false), pdf));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), pdf, QDir(dir).filePath(QStringLiteral("paragon_pdf"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    {
        MyReport = &rep;
        rep.Params.Clear();
        rep.ActiveClass.clear();
        rep.Title = QStringLiteral("Zestawienie");
        rep.ReportName = QStringLiteral("Sprzedaż asortymentowa");
        rep.BuildReportList();
        G().CurrentMag = 1;
        auto* w = new TF_RepData;
        w->resize(700, 620);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTest::qWait(200);
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QStringLiteral("repdata.png"))));
        w->cancel();
        MyReport = nullptr;
    }
}

namespace {

// A document form with the copy mark in its page header, as the invoices have it.
class TR_ZnakKopii : public TGraphicReportForm {
public:
    explicit TR_ZnakKopii(TMyReport& r) {
        l.PageHeader().height(14).add(Expr([&r](const TReportContext&) { return r.CopyCaption; }).at(0, 0, 300, 13));
        l.Summary().height(14).add(Label(QStringLiteral("Faktura próbna")).at(0, 0, 100, 13));
    }
    std::vector<TReportLayout*> Layouts() override { return {&l}; }
    TReportLayout l;
};

} // namespace

// The preview shows the mark the printed copy would carry, "Dokument PDF" writes a .pdf with it, and with no
// printer on the computer printing writes a PDF instead of failing.
TEST_F(PreviewTest, CopyMarkInPreviewAndPdfAndNoPrinterNeeded) {
    RegisterReportForm(QStringLiteral("TR_ZnakKopii"), [](TMyReport& r) { return std::make_unique<TR_ZnakKopii>(r); });
    TPreparedReport shown;
    rep.Hooks.previewGraphic = [&shown](const TPreparedReport& p) { shown = p; };
    for (const auto& [copies, mark] : {std::pair{2, "O R Y G I N A Ł"}, {1, "O R Y G I N A Ł  -  K O P I A"}}) {
        rep.QR->Load(QStringLiteral("TR_ZnakKopii"), QStringLiteral("Faktura"), copies);
        rep.QR->Preview();
        EXPECT_TRUE(shown.pageText(0).startsWith(QString::fromUtf8(mark))) << shown.pageText(0).toStdString();
    }

    TF_Preview w(shown);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString* selected) {
        *selected = QStringLiteral("Dokument PDF (*.pdf)");
        return m_dir.filePath(QStringLiteral("faktura"));
    };
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    DesktopAnswerHooks().chooseFile = {};
    const QString pdf = m_dir.filePath(QStringLiteral("faktura.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << "the PDF kind gives the file its ending";
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_TRUE(test::PdfText(pdf).remove(QLatin1Char(' ')).contains(QStringLiteral("ORYGINAŁ-KOPIA")))
        << test::PdfText(pdf).toStdString();

    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    m_dialogs.clear();
    EXPECT_TRUE(PrintGraphic(shown, 1));
    const QStringList written =
        QDir(WritableProgramSubDir(QStringLiteral("Wydruki"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    EXPECT_EQ(written.size(), 1);
    ASSERT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(m_dialogs[0].contains(QStringLiteral("Brak drukarki"))) << m_dialogs[0].toStdString();
}
