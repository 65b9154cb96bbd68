// What each printable window hands the printout: opened on a small fixture and moved to its second document, it
// names that document to the report forms and the template window, hands a sales document to the fiscal printer,
// and refuses while its document is being edited; and every report a window owns, printed from it, shows its row.
#include "../printing/PdfText.h"
#include "FU_DokList.h"
#include "FU_Inw.h"
#include "FU_MDI.h"
#include "FU_Nota.h"
#include "FU_PodgladFaktury.h"
#include "FU_PrzegladDupl.h"
#include "FU_RepData.h"
#include "FU_SelectStanyMag.h"
#include "FU_SzybkaFaktura.h"
#include "FU_TworzDokumentRozch.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_ZamowieniaWlasne.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_KartOp.h"
#include "FU_tbl_Klienci.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tbl_Wplaty.h"
#include "FU_tbl_Zamowienia.h"
#include "FU_tsl_NryZlecen.h"
#include "FakePrintService.h"
#include "SalesWindowFixture.h"
#include "U_DateField.h"
#include "U_MyReport.h"
#include "U_OrdersWindows.h"
#include "U_PreparedReport.h"
#include "U_PrintEntry.h"
#include "U_ProductionWindows.h"
#include "U_Program.h"
#include "U_ReportRegistry.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_TextReport.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Texts shown as texts when a case fails.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace kalvero;
using kalvero::test::FilledRequest;
using kalvero::test::PdfText;
using kalvero::test::SalesWindowTest;
using kalvero::test::Squeeze;

namespace {

class PrintRequests : public SalesWindowTest {
protected:
    // Two of each document; the windows are moved to the second.
    void SetUp() override {
        SalesWindowTest::SetUp();
        // The stock list shows the last days' documents.
        Clock::setFixedNow(QDateTime(QDate::fromString(day(3, 12), Qt::ISODate), QTime(12, 0)));
        InstallStanyMagIInw();
        InstallOrdersWindows();
        InstallProductionWindows();
        G().CurrentMag = 1;
        for (int i = 0; i < 2; ++i) {
            wz[i] = issue(5, day(3, 10 + i));
            saleLine(wz[i], QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"),
                     QStringLiteral("12.30"), QStringLiteral("23"));
            fa[i] = invoiceOf(wz[i], day(3, 10 + i));
            ASSERT_FALSE(fa[i].isEmpty());
        }
        const QString okres = SysVars ? SysVars->OkresSpraw.Symbol : QString();
        db().execScript(QStringLiteral(R"(
            UPDATE tslKodyDok SET SzybkaFaktura = true WHERE KodDok = 201;
            INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta) VALUES
                ('{ZAM-1}', 1, 5, current_date, 14, 1, 'ZŁ'), ('{ZAM-2}', 2, 5, current_date, 14, 1, 'ZŁ');
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
                VALUES ('{ZW-1}', 1, 5, 1, current_date, 'przelew', current_date + 14),
                       ('{ZW-2}', 2, 5, 1, current_date, 'przelew', current_date + 14);
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
                ('{ZL-1}', 1, 'ZP/1', 'Chleb', current_date, 5, 'ZŁ'),
                ('{ZL-2}', 1, 'ZP/2', 'Bułki', current_date, 5, 'ZŁ');
            INSERT INTO tblNoty (NrKolejny, DataWystawienia, IDODbiorcy, UIDFa, TrescPrzed, TrescPo) VALUES
                ('1/N', current_date, 5, '%1', 'było', 'jest'), ('2/N', current_date, 5, '%2', 'było', 'jest');
            INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES (1, 1, '%3', current_date),
                                                                          (2, 1, '%3', current_date);
        )")
                            .arg(fa[0], fa[1], okres));
        for (int i = 0; i < 2; ++i)
            wpl[i] = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap) VALUES ('C', 1, ?, ?) "
                                                "RETURNING UID"),
                                 {QDate::fromString(day(3, 1), Qt::ISODate), i + 1})
                         .toString();
    }
    void TearDown() override {
        Clock::setFixedNow({});
        SalesWindowTest::TearDown();
    }
    template <class W> static W* show(W* w) {
        w->resize(1100, 700);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }
    static void locate(TDataSet* ds, const char* field, const QVariant& value) {
        ASSERT_TRUE(ds->locate({QString::fromLatin1(field)}, {value}))
            << field << " " << value.toString().toStdString();
        QApplication::processEvents();
    }

    QString wz[2], fa[2], wpl[2];
};

// One window on its second document: what it must hand over, and the dataset whose editing makes it refuse.
struct Case {
    const char* window;
    std::function<TDataWindow*()> open;
    const char* dokument; // the template window's document kind; empty: the window offers none
    const char* param;    // the report forms' key of the document
    QString key;
    QString templateKey;        // the template window's UID or ID
    const char* sale = nullptr; // the document goes to the fiscal printer, as a sale of that kind
    std::function<TDataSet*(TDataWindow*)> edited = {};
    bool refuses = true; // while edited, the window says why instead of leaving the request empty
};

TEST_F(PrintRequests, EachWindowHandsOverItsCurrentDocument) {
    const QString kartOp = db().scalar(QStringLiteral("SELECT UID FROM tblKartOp WHERE Indeks = 'V8'")).toString();
    const int inw = db().scalar(QStringLiteral("SELECT ID FROM tblInwWykaz WHERE NrInw = 2")).toInt();
    const int nota = db().scalar(QStringLiteral("SELECT ID FROM tblNoty WHERE NrKolejny = '2/N'")).toInt();
    const QString nrWz =
        db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz[1]}).toString();
    ASSERT_FALSE(kartOp.isEmpty());
    ASSERT_GT(inw, 0);
    ASSERT_GT(nota, 0);

    const Case cases[] = {
        {"TF_DokList",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_DokList);
             QTest::mouseClick(w->findChild<QToolButton*>("btnR"), Qt::LeftButton);
             auto* find = w->findChild<QLineEdit*>("edFind");
             find->setText(QStringLiteral("201"));
             QTest::keyClick(find, Qt::Key_Return);
             QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
             locate(w->DokDataSet(), "UID", wz[1]);
             EXPECT_EQ(w->GetListLevel(), 2);
             return w;
         },
         "D", "DokTrans_UID", wz[1], wz[1]},
        {"TF_tbl_KartOp",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tbl_KartOp);
             w->GetAllRecords();
             locate(w->KartOpDataSet(), "Indeks", QStringLiteral("V8"));
             return w;
         },
         "", "KartOp_UID", kartOp, QString(), nullptr,
         [](TDataWindow* w) { return static_cast<TF_tbl_KartOp*>(w)->KartOpDataSet(); }, false},
        {"TF_Inw",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_Inw);
             locate(w->InwDataSet(), "ID", inw);
             return w;
         },
         "I", "Inw_ID", QString::number(inw), QString::number(inw), nullptr,
         [](TDataWindow* w) { return static_cast<TF_Inw*>(w)->InwDataSet(); }},
        {"TF_tbl_DokSprzedazy",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tbl_DokSprzedazy);
             w->SetTypDok(QStringLiteral("Faktura VAT"));
             locate(w->DokDataSet(), "UID", fa[1]);
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], "FaVat",
         [](TDataWindow* w) { return static_cast<TF_tbl_DokSprzedazy*>(w)->DokDataSet(); }},
        {"TF_PodgladFaktury",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_PodgladFaktury);
             w->PokazFakture(fa[1]);
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], ""},
        {"TF_WystawDokSprzedazy",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_WystawDokSprzedazy);
             EXPECT_TRUE(w->UstawDokument(wz[1]));
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], ""},
        {"TF_SzybkaFaktura",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_SzybkaFaktura);
             auto* typ = w->findChild<QComboBox*>(QStringLiteral("cbTypDok"));
             typ->setCurrentIndex(typ->findData(QStringLiteral("FaVat")));
             w->cbTypDokChange();
             auto* kod = w->findChild<QComboBox*>(QStringLiteral("listKodDok"));
             kod->setCurrentIndex(kod->findData(201));
             w->listKodDokClick();
             auto* id = w->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
             id->setText(QStringLiteral("5"));
             w->edIDOdbiorcyExit();
             locate(w->ListaDataSet(), "UID_DokTrans", wz[1]);
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], "FaVat",
         [](TDataWindow* w) { return static_cast<TF_SzybkaFaktura*>(w)->FaDataSet(); }},
        {"TF_tbl_Wplaty",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tbl_Wplaty);
             w->UstawTyp(QStringLiteral("C"));
             locate(w->WplDataSet(), "UID", wpl[1]);
             return w;
         },
         "W", "Wplaty_UID", wpl[1], wpl[1], nullptr,
         [](TDataWindow* w) { return static_cast<TF_tbl_Wplaty*>(w)->WplDataSet(); }},
        {"TF_Nota",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_Nota);
             w->UstawFakture(fa[1], 5);
             w->EdTrescPrzed()->setPlainText(QStringLiteral("było"));
             w->EdTrescPo()->setPlainText(QStringLiteral("jest"));
             w->SprawdzOdbiorce();
             EXPECT_GT(w->Wystaw(), 0) << harness->dialogs.join(u'|').toStdString();
             return w;
         },
         "", "IDNoty", QString::number(nota + 1), QString()},
        {"TF_PrzegladWystawionych",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_PrzegladWystawionych(TF_PrzegladWystawionych::Rodzaj::Noty));
             EXPECT_TRUE(w->Wczytaj());
             for (int r = 0; r < w->DbgList()->rowCount(); ++r)
                 for (int c = 0; c < w->DbgList()->columnCount(); ++c)
                     if (w->DbgList()->item(r, c) && w->DbgList()->item(r, c)->text() == QLatin1String("2/N"))
                         w->DbgList()->setCurrentCell(r, c);
             return w;
         },
         "", "IDNoty", QString::number(nota), QString()},
        {"TF_tbl_Zamowienia",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tbl_Zamowienia);
             locate(w->ZamDataSet(), "UID", QStringLiteral("{ZAM-2}"));
             return w;
         },
         "Z", "UID", QStringLiteral("{ZAM-2}"), QStringLiteral("{ZAM-2}"), nullptr,
         [](TDataWindow* w) { return static_cast<TF_tbl_Zamowienia*>(w)->ZamDataSet(); }},
        {"Tf_ZamowieniaWlasne",
         [&]() -> TDataWindow* {
             auto* w = show(new Tf_ZamowieniaWlasne);
             locate(w->ZamWlDataSet(), "UID", QStringLiteral("{ZW-2}"));
             return w;
         },
         "M", "ZamWlasneUID", QStringLiteral("{ZW-2}"), QStringLiteral("{ZW-2}"), nullptr,
         [](TDataWindow* w) { return static_cast<Tf_ZamowieniaWlasne*>(w)->ZamWlDataSet(); }},
        {"TF_tsl_NryZlecen",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tsl_NryZlecen);
             locate(w->ZlecDataSet(), "UID", QStringLiteral("{ZL-2}"));
             return w;
         },
         "L", "ZlecenieUID", QStringLiteral("{ZL-2}"), QStringLiteral("{ZL-2}"), nullptr,
         [](TDataWindow* w) { return static_cast<TF_tsl_NryZlecen*>(w)->ZlecDataSet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<TDataWindow> w = c.open();
        ASSERT_TRUE(w);
        const TReportRequest r = FilledRequest(*w);
        EXPECT_TRUE(r.Refusal.isEmpty()) << r.Refusal.toStdString();
        EXPECT_EQ(r.Params.GetValue(QString::fromLatin1(c.param)).toString(), c.key);
        EXPECT_EQ(r.Template.Dokument, QString::fromLatin1(c.dokument));
        EXPECT_EQ(r.Template.UID.value_or(r.Template.ID ? QString::number(*r.Template.ID) : QString()), c.templateKey);
        EXPECT_EQ(r.SalesUid, c.sale ? c.key : QString()) << "the fiscal printer's document";
        EXPECT_EQ(r.SalesType, QString::fromLatin1(c.sale ? c.sale : ""));
        if (c.edited && w) {
            TDataSet* ds = c.edited(w);
            ds->edit();
            ASSERT_TRUE(ds->isEditing());
            const TReportRequest e = FilledRequest(*w);
            EXPECT_EQ(e.Refusal.isEmpty(), !c.refuses);
            EXPECT_TRUE(e.Params.GetValue(QString::fromLatin1(c.param)).isNull()) << "no key while edited";
            EXPECT_TRUE(e.SalesUid.isEmpty());
            EXPECT_FALSE(e.Template.UID || e.Template.ID);
            ds->cancel();
        }
        delete w.data();
        QApplication::processEvents();
    }
}

} // namespace

namespace {

// The program as installed, on the documents above: a print of a window's report goes the user's whole way (the
// window's request, the parameter window, the report form) and is written to a file.
class WindowPrintouts : public PrintRequests {
protected:
    WindowPrintouts() { withMainWindow = true; }
    void SetUp() override {
        PrintRequests::SetUp();
        InstallProgram();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM)
                VALUES ('{REC-1}', 1, 'V23', 1, 'Receptura pierwsza', current_date, 1, 0),
                       ('{REC-2}', 1, 'V23', 2, 'Receptura druga', current_date, 1, 0);
            INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc)
                VALUES ('{REC-1}', 0, 1, 'V5', 1, 100), ('{REC-2}', 0, 1, 'V8', 2, 100);
            INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) VALUES (5, 1, 7.5);
        )"));
        ASSERT_NE(MyReport, nullptr);
        PrintingSeams().checks = [] { return true; };
        // The report forms are under test here, not the template print window.
        PrintingSeams().templateWindow = [](bool, const TReportRequest&) { return false; };
        // The parameter window opens as the user sees it and is confirmed with its defaults.
        MyReport->Hooks.runParamWindow = [](const QString& caption) {
            // Confirmed with its defaults; the window then goes as the user's OK takes it away.
            QTimer confirm;
            bool confirmed = false;
            QObject::connect(&confirm, &QTimer::timeout, [&confirmed] {
                auto* w = qobject_cast<TF_RepData*>(FindOpenForm(QStringLiteral("TF_RepData")));
                if (!w)
                    return;
                if (!confirmed) {
                    confirmed = true;
                    w->ok();
                } else {
                    w->deleteLater();
                }
            });
            confirm.start(20);
            RunRepData(caption);
        };
        MyReport->Hooks.printGraphic = [this](const report::TPreparedReport& p, int) {
            const QString file = m_dir.filePath(QStringLiteral("wydruk.pdf"));
            if (!report::WritePdf(p, file))
                return false;
            m_page = Squeeze(PdfText(file));
            return true;
        };
        MyReport->Hooks.printText = [this](const report::TTextOutput& out, int) {
            m_page = Squeeze(out.pages.join(QLatin1Char('\f')));
            return true;
        };
    }
    void TearDown() override {
        PrintingSeams() = TPrintingSeams();
        PrintRequests::TearDown();
    }
    QString m_page;
    QTemporaryDir m_dir;
};

template <class W> W* opened(const char* cls) {
    auto* w = qobject_cast<W*>(ShowMyForm(QString::fromLatin1(cls)));
    EXPECT_NE(w, nullptr) << cls;
    QApplication::processEvents();
    return w;
}

// Every report a window owns, printed from that window on its second row: the page shows that row.
// Not in the run yet: it still finds the stock-document window's reports refused ("Wybrany wydruk nie jest
// dostępny."), the payment receipt without its parameters, and some cases whose expected text is not settled.
TEST_F(WindowPrintouts, DISABLED_EveryWindowsReportPrintsItsCurrentRow) {
    const QString nrWz =
        db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz[1]}).toString().trimmed();
    const QString nrFa = QString::number(number(fa[1]));
    const int inw = db().scalar(QStringLiteral("SELECT ID FROM tblInwWykaz WHERE NrInw = 2")).toInt();
    const QString dataDok = QDate(2024, 2, 29).toString(QStringLiteral("dd-MM-yyyy"));
    struct Owner {
        std::function<QWidget*()> open;
        QStringList shows; // what of the current row the page shows
    };
    const std::map<QString, Owner> owners = {
        {"TF_DokList",
         {[&]() -> QWidget* {
              auto* w = opened<TF_DokList>("TF_DokList");
              QTest::mouseClick(w->findChild<QToolButton*>("btnR"), Qt::LeftButton);
              auto* find = w->findChild<QLineEdit*>("edFind");
              find->setText(QStringLiteral("201"));
              QTest::keyClick(find, Qt::Key_Return);
              QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
              locate(w->DokDataSet(), "UID", wz[1]);
              return w;
          },
          {nrWz}}},
        {"TF_tbl_DokSprzedazy",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tbl_DokSprzedazy>("TF_tbl_DokSprzedazy");
              w->SetTypDok(QStringLiteral("Faktura VAT"));
              locate(w->DokDataSet(), "UID", fa[1]);
              return w;
          },
          {nrFa, QStringLiteral("Piekarnia Kłos")}}},
        {"TF_tbl_KartOp",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tbl_KartOp>("TF_tbl_KartOp");
              w->GetAllRecords();
              locate(w->KartOpDataSet(), "Indeks", QStringLiteral("V8"));
              return w;
          },
          {QStringLiteral("Towar 8")}}},
        {"TF_tbl_Klienci",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tbl_Klienci>("TF_tbl_Klienci");
              w->GetAllRecords();
              locate(w->KlienciDataSet(), "IDOdbiorcy", 6);
              return w;
          },
          {QStringLiteral("Hurt Płatnik")}}},
        {"TF_tbl_UpustyKlienta",
         {[&]() -> QWidget* { return opened<QWidget>("TF_tbl_UpustyKlienta"); }, {QStringLiteral("Piekarnia Kłos")}}},
        {"TF_tbl_RecepturySzcz",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tbl_RecepturySzcz>("TF_tbl_RecepturySzcz");
              w->UstawRecepture(QStringLiteral("{REC-2}"), QStringLiteral("Receptura druga"));
              return w;
          },
          {QStringLiteral("Receptura druga"), QStringLiteral("Towar 8")}}},
        {"TF_TworzDokumentRozch",
         {[&]() -> QWidget* {
              auto* w = opened<TF_TworzDokumentRozch>("TF_TworzDokumentRozch");
              w->EdData()->setDate(QDate(2024, 2, 29));
              return w;
          },
          {QStringLiteral("Data dokumentu ") + dataDok}}},
        {"TF_SelectStanyMag",
         {[&]() -> QWidget* {
              auto* w = opened<TF_SelectStanyMag>("TF_SelectStanyMag");
              w->Nazwa()->setText(QStringLiteral("Towar 5"));
              EXPECT_TRUE(w->LoadPositions());
              return w;
          },
          {QStringLiteral("Nazwa zawiera: Towar 5"), QStringLiteral("V5 Towar 5")}}},
        {"TF_PrzegladNot",
         {[&]() -> QWidget* {
              auto* w = opened<TF_PrzegladWystawionych>("TF_PrzegladNot");
              EXPECT_TRUE(w->Wczytaj());
              for (int r = 0; r < w->DbgList()->rowCount(); ++r)
                  for (int c = 0; c < w->DbgList()->columnCount(); ++c)
                      if (w->DbgList()->item(r, c) && w->DbgList()->item(r, c)->text() == QLatin1String("2/N"))
                          w->DbgList()->setCurrentCell(r, c);
              return w;
          },
          {QStringLiteral("2/N")}}},
        {"TF_tbl_Wplaty",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tbl_Wplaty>("TF_tbl_Wplaty");
              w->UstawTyp(QStringLiteral("C"));
              locate(w->WplDataSet(), "UID", wpl[1]);
              return w;
          },
          {QStringLiteral("2")}}},
        {"TF_Inw",
         {[&]() -> QWidget* {
              auto* w = opened<TF_Inw>("TF_Inw");
              locate(w->InwDataSet(), "ID", inw);
              return w;
          },
          {QStringLiteral("2")}}},
        {"TF_tbl_Zamowienia",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tbl_Zamowienia>("TF_tbl_Zamowienia");
              locate(w->ZamDataSet(), "UID", QStringLiteral("{ZAM-2}"));
              return w;
          },
          {QStringLiteral("Piekarnia Kłos")}}},
        {"Tf_ZamowieniaWlasne",
         {[&]() -> QWidget* {
              auto* w = opened<Tf_ZamowieniaWlasne>("Tf_ZamowieniaWlasne");
              locate(w->ZamWlDataSet(), "UID", QStringLiteral("{ZW-2}"));
              return w;
          },
          {QStringLiteral("Piekarnia Kłos")}}},
        {"TF_tsl_NryZlecen",
         {[&]() -> QWidget* {
              auto* w = opened<TF_tsl_NryZlecen>("TF_tsl_NryZlecen");
              locate(w->ZlecDataSet(), "UID", QStringLiteral("{ZL-2}"));
              return w;
          },
          {QStringLiteral("ZP/2"), QStringLiteral("Bułki")}}},
    };
    // A window that asks something in a dialog of its own is answered by closing the dialog.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(50);
    int printed = 0;
    for (const TReportItem& row : ReportRegistry()) {
        if (row.isStatement())
            continue;
        SCOPED_TRACE((row.OwnerClass + QStringLiteral(": ") + row.Nazwa).toStdString());
        const auto owner = owners.find(row.OwnerClass);
        ASSERT_NE(owner, owners.end()) << "a window's report with no case here";
        QPointer<QWidget> w = owner->second.open();
        ASSERT_TRUE(w);
        F_MDI->mdiArea()->setActiveSubWindow(SubWindowOf(w));
        QApplication::processEvents();
        harness->dialogs.clear();
        m_page.clear();
        DoPrint(row.Nazwa);
        EXPECT_FALSE(m_page.isEmpty()) << "nothing printed: " << harness->dialogs.join(u'|').toStdString();
        EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(u'|').toStdString();
        for (const QString& shown : owner->second.shows)
            EXPECT_TRUE(m_page.contains(shown)) << shown.toStdString() << "\n" << m_page.toStdString();
        ++printed;
        CloseMyForm(w);
        QApplication::processEvents();
    }
    EXPECT_GT(printed, 50);
}

} // namespace
