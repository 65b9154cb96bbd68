// The stock-document window's exchange commands where the clerk finds them: the options menu of the lines and the
// period button's menu, on the document just saved.
#include "DokListWindowFixture.h"
#include "FU_ImportIndeks.h"
#include "FU_ImportKolektor.h"
#include "U_ExchangeWindows.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvero::test {
namespace {

// Drives the window's menu entries and checks what they produce: a file on disk for the exports,
// an open form for the imports. SetUp prepares data, program and a canned answer to file
// questions; the test fills a document, fetches entries through akcja and triggers them; TearDown
// closes the forms the imports left open.
class DokListWymiana : public DokListWindowTest {
protected:
    void SetUp() override {
        // Names StockTest directly, so any SetUp of DokListWindowTest is bypassed, while TearDown
        // still goes through DokListWindowTest.
        StockTest::SetUp();
        addPeriod();
        db().execScript(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), "
                                       "(5, 'Hurtownia Łąka');"));
        startProgram();
        harness->MainWindow();
        InstallExchangeWindows();
        // Answers file questions with one fixed path, so a triggered export runs through without
        // anyone at the dialog.
        DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString*) {
            return m_dir.filePath(QStringLiteral("dokument.xml"));
        };
    }
    void TearDown() override {
        // The hook outlives the fixture and captures this, so it must be cleared before the
        // fixture is destroyed.
        DesktopAnswerHooks().chooseFile = nullptr;
        for (const char* cls : {"TF_ImportIndeks", "TF_ImportKolektor"})
            if (QWidget* f = FindOpenForm(QString::fromLatin1(cls)))
                CloseMyForm(f);
        DokListWindowTest::TearDown();
    }
    QAction* akcja(const char* menu, const char* name) {
        auto* m = w->findChild<QMenu*>(QString::fromLatin1(menu));
        EXPECT_TRUE(m) << menu;
        if (!m)
            return nullptr;
        // Lets handlers that prepare the menu on opening run without showing it; trigger() does
        // nothing on a disabled action.
        emit m->aboutToShow();
        return m->findChild<QAction*>(QString::fromLatin1(name));
    }
    QTemporaryDir m_dir;
};

TEST_F(DokListWymiana, TheMenusOpenTheExchange) {
    otworz(1);
    // Code 101 comes back below in the exported XML and in the collector's file name.
    kod(false, 101);
    naglowek(5);
    for (const char* n : {"miImportDokumentu", "miImportDokumentuTXT", "miImportKolektor"}) {
        QAction* a = akcja("pmenuDTSZOptions", n);
        ASSERT_TRUE(a) << n;
        EXPECT_TRUE(a->isEnabled()) << n;
    }
    // The exports stand in the period button's menu and again beside the imports in the options menu.
    for (const auto& [menu, suffix] : {std::pair{"pmenuPokazDokumenty", ""}, {"pmenuDTSZOptions", "_Opcje"}})
        for (const char* n : {"miEksportDokumentu", "miEksportDokumentuBezCenZakupu", "miExportDokumentuTXTkomplet"}) {
            // The options menu's copies carry a suffix: miEksportDokumentu becomes
            // miEksportDokumentu_Opcje.
            const QByteArray name = QByteArray(n) + suffix;
            QAction* a = akcja(menu, name.constData());
            ASSERT_TRUE(a) << name.constData();
            EXPECT_TRUE(a->isEnabled()) << name.constData();
        }
    for (const char* menu : {"pmenuDTSZOptions", "pmenuPokazDokumenty"}) {
        auto* m = w->findChild<QMenu*>(QString::fromLatin1(menu));
        // popup() returns at once, unlike exec(), so events are processed before the picture is
        // taken.
        m->popup(w->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        Shot(m, QString::fromLatin1(menu));
        m->hide();
    }
    akcja("pmenuPokazDokumenty", "miEksportDokumentu")->trigger();
    QFile f(m_dir.filePath(QStringLiteral("dokument.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<KodDok type=\"2\">'101'</KodDok>"));
    f.close();
    // With the first export gone, the file existing again proves that the second entry wrote it.
    ASSERT_TRUE(f.remove());
    akcja("pmenuDTSZOptions", "miEksportDokumentu_Opcje")->trigger();
    EXPECT_TRUE(f.exists()) << "the options menu's entry exports the same document";

    akcja("pmenuDTSZOptions", "miImportKolektor")->trigger();
    auto* kolektor = qobject_cast<TF_ImportKolektor*>(FindOpenForm(QStringLiteral("TF_ImportKolektor")));
    ASSERT_TRUE(kolektor);
    EXPECT_EQ(kolektor->Mode, 1);
    EXPECT_EQ(kolektor->DocUID, w->CurrDokUID());
    EXPECT_EQ(kolektor->FileName(), QStringLiteral("DokPZ101nr1.txt"));
    EXPECT_EQ(kolektor->findChild<QLabel*>(QStringLiteral("lblDest"))->text(), w->InfoLine());

    akcja("pmenuDTSZOptions", "miImportDokumentuTXT")->trigger();
    auto* tekst = qobject_cast<TF_ImportIndeks*>(FindOpenForm(QStringLiteral("TF_ImportIndeks")));
    ASSERT_TRUE(tekst);
    // isEnabledTo ignores whether the form itself is enabled and tests only the box and the
    // parents between them.
    EXPECT_TRUE(tekst->findChild<QCheckBox*>(QStringLiteral("cbDest"))->isEnabledTo(tekst));
}

} // namespace
} // namespace kalvero::test
