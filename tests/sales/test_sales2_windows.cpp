// The sales tools as real widgets over the test database: the batch windows, the sales, duplicate and note
// browsers, the client analysis and the purchase register.
#include "FU_AnalizaKlienta.h"
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_KopiujFaktury.h"
#include "FU_Naleznosci.h"
#include "FU_PrzegladDupl.h"
#include "FU_PrzegladSprz.h"
#include "FU_tbl_RejZakupu.h"
#include "FakePrintService.h"
#include "SalesWindowFixture.h"
#include "TypedDates.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_SalesDb.h"
#include "U_SalesWindows.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace kalvero;
using kalvero::test::CheckTypedDates;
using kalvero::test::SalesWindowTest;
using kalvero::test::SaveScreenshot;
using kalvero::test::TypeIntoDate;

namespace {

class SalesToolsWindows : public SalesWindowTest {
protected:
    void SetUp() override {
        withMainWindow = true;
        SalesWindowTest::SetUp();
        G().PozwolNaFa = true;
    }
    QDate d(int month, int dayOfMonth) const { return QDate::fromString(day(month, dayOfMonth), Qt::ISODate); }
    static QStringList column(QTreeWidget* t, int col) {
        QStringList out;
        for (int r = 0; r < t->topLevelItemCount(); ++r)
            out << t->topLevelItem(r)->text(col);
        return out;
    }
    static QStringList column(QTableWidget* t, const QString& title) {
        QStringList out;
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == title)
                for (int r = 0; r < t->rowCount(); ++r)
                    out << t->item(r, c)->text();
        return out;
    }
    // An invoice of a client with one V23 line of the given net price (quantity 1); returns its UID.
    QString invoice(int client, const QString& date, const QString& netto, int mag = 1,
                    const QString& indeks = QStringLiteral("V23")) {
        const QString wz = doc(mag, 201, date);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = ? WHERE UID = ?"), {client, wz});
        saleLine(wz, indeks, QStringLiteral("1"), netto, netto, QStringLiteral("23"));
        return invoiceOf(wz, date, mag);
    }
};

} // namespace

// The recurring invoices: "Wykonaj" waits for a payment method and an issue code; the run issues one invoice per
// client due and shows its number and UID; the same day lists nobody afterwards.
TEST_F(SalesToolsWindows, RecurringInvoicesWindowRunsTheClientsDue) {
    db().exec(
        QStringLiteral("INSERT INTO tblKlienciStaleIndeksy (IDOdbiorcy, WK, Indeks, Ilosc, Cena, Cykliczny, DataOd) "
                       "VALUES (5, 1, 'V23', 1, 100.00, 2, ?), (6, 1, 'V8', 2, 10.00, 1, ?)"),
        {d(1, 20), d(3, 6)});
    TF_FakturyCykliczne w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.DataSp()->setDate(d(3, 20));
    w.DataWyst()->setDate(d(3, 20));
    w.PgMain()->setCurrentIndex(1);
    EXPECT_EQ(column(w.ListView(), 0), (QStringList{"5", "6"}));
    EXPECT_EQ(column(w.ListView(), 2), (QStringList{"C", "C"}));
    EXPECT_FALSE(w.BtnSave()->isEnabled()) << "no payment method nor issue code yet";
    w.CbTypPlatnosci()->setCurrentIndex(w.CbTypPlatnosci()->findText(QStringLiteral("przelew")));
    w.CbKodDokRozchodu()->setCurrentIndex(w.CbKodDokRozchodu()->findData(201));
    EXPECT_TRUE(w.BtnSave()->isEnabled());
    w.PgMain()->setCurrentIndex(0);
    SaveScreenshot(&w, QStringLiteral("faktury_cykliczne_parametry"));
    w.PgMain()->setCurrentIndex(1);
    w.MnuFaktury()->actions().at(1)->trigger(); // "Podgląd nowej faktury" before the run: nothing to show
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_PodgladFaktury")));
    w.BtnSave()->click();
    EXPECT_EQ(column(w.ListView(), 3), (QStringList{"/1/", "/2/"}));
    EXPECT_FALSE(w.ListView()->topLevelItem(0)->text(4).isEmpty());
    EXPECT_EQ(w.PanPrg()->text(), QStringLiteral("Postęp"));
    SaveScreenshot(&w, QStringLiteral("faktury_cykliczne"));
    w.PgMain()->setCurrentIndex(0);
    w.PgMain()->setCurrentIndex(1);
    EXPECT_EQ(w.ListView()->topLevelItemCount(), 0);
}

// The invoice copy: numbers that are no numbers are refused before anything is asked of the database; a copy
// shows its new number; a row that fails is marked and the next one still runs.
TEST_F(SalesToolsWindows, CopyInvoicesWindowMarksFailuresAndGoesOn) {
    // The first invoice sells the last unit of an item, so that its copy finds no stock.
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "VALUES (1, 'OSTATNI', 'Ostatnia sztuka', 1, 'Towary', 'szt', '23')"));
    receipt(1, day(1, 2), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("OSTATNI"));
    const QString a = invoice(5, day(3, 2), QStringLiteral("10.00"), 1, QStringLiteral("OSTATNI"));
    const QString b = invoice(6, day(3, 3), QStringLiteral("20.00"));
    TF_KopiowanieFaktur w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.EdNrOd()->setText(QStringLiteral("1; DROP TABLE tblDokSprzedazy"));
    w.PgMain()->setCurrentIndex(1);
    EXPECT_EQ(w.ListView()->topLevelItemCount(), 0);
    EXPECT_TRUE(harness->dialogs.join(QLatin1Char('|')).contains(QStringLiteral("liczbami")));
    w.PgMain()->setCurrentIndex(0);
    w.EdNrOd()->setText(QStringLiteral("1"));
    w.EdNrDo()->setText(QStringLiteral("2"));
    w.DataWyst()->setDate(d(4, 2));
    w.DataSp()->setDate(d(4, 2));
    w.PgMain()->setCurrentIndex(1);
    ASSERT_EQ(column(w.ListView(), 2), (QStringList{a, b}));
    // A date shown that is no date is refused, and nothing is copied by the date read before it.
    w.DataWyst()->edit()->setText(QStringLiteral("2-4-20266"));
    harness->dialogs.clear();
    w.BtnSave()->click();
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_EQ(harness->dialogs.first(),
              QStringLiteral("Pole \"Data wystawienia\": \"2-4-20266\" nie jest prawidłową datą (dd-mm-rrrr)"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 2) << "nothing copied";
    EXPECT_EQ(column(w.ListView(), 3), (QStringList{QString(), QString()}));
    w.DataWyst()->setDate(d(4, 2));
    w.BtnSave()->click();
    EXPECT_EQ(column(w.ListView(), 3).at(0), QStringLiteral("Błąd!!"));
    EXPECT_FALSE(w.ListView()->topLevelItem(0)->toolTip(3).isEmpty()) << "the reason is kept on the row";
    EXPECT_EQ(column(w.ListView(), 3).at(1), QStringLiteral("/3/"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy WHERE DataWystawienia::date = ?"), {d(4, 2)})
            .toInt(),
        1)
        << "nothing of the failed copy remains";
    SaveScreenshot(&w, QStringLiteral("kopiowanie_faktur"));
}

// Real issues for a virtual invoice: refused with "Brak stanu" (and unticked) while the real warehouse lacks the
// stock, made once it arrives.
TEST_F(SalesToolsWindows, VirtualInvoiceWindowWaitsForStock) {
    addWarehouse(5, QStringLiteral("Wirtualny"));
    db().execScript(QStringLiteral("UPDATE tslMagazyn SET WirtDlaMag = 2 WHERE Nr_Mag = 5;"
                                   "INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                                   "(5, 101, 'PZ', 'Zakup', 1, 1), (5, 201, 'WZ', 'Sprzedaż', 2, 2);"));
    receipt(5, day(1, 3), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("V23"));
    const QString fa = invoice(5, QDate::currentDate().toString(Qt::ISODate), QStringLiteral("10.00"), 5);
    G().CurrentMag = 5;
    G().WirtDlaMag = 2;
    TF_TworzWzZWirt w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.PgMain()->setCurrentIndex(1);
    ASSERT_EQ(column(w.ListView(), 2), QStringList{fa});
    EXPECT_EQ(column(w.ListView(), 4), QStringList{QStringLiteral("N")});
    w.BtnSave()->click();
    EXPECT_EQ(column(w.ListView(), 3), QStringList{QStringLiteral("Brak stanu")});
    EXPECT_EQ(w.ListView()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    SaveScreenshot(&w, QStringLiteral("wz_z_wirtualnych"));
    receipt(2, day(1, 4), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("V23"));
    w.ZaznaczWszystko();
    w.BtnSave()->click();
    EXPECT_EQ(column(w.ListView(), 3), QStringList{QStringLiteral("1")});
    EXPECT_EQ(stanIndeksu(2, QStringLiteral("V23")), QStringLiteral("0"));
}

// The virtual invoices' period is typed as every date of the program and either end may stay empty; text that is
// no date is refused naming its caption, stays typed, and lists nothing until it is corrected.
TEST_F(SalesToolsWindows, VirtualInvoicesPeriodTakesTypedDatesAndRefusesOtherText) {
    addWarehouse(5, QStringLiteral("Wirtualny"));
    db().execScript(QStringLiteral("UPDATE tslMagazyn SET WirtDlaMag = 2 WHERE Nr_Mag = 5;"
                                   "INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                                   "(5, 101, 'PZ', 'Zakup', 1, 1), (5, 201, 'WZ', 'Sprzedaż', 2, 2);"));
    receipt(5, day(1, 3), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("V23"));
    const QDate today = QDate::currentDate();
    const QString fa = invoice(5, today.toString(Qt::ISODate), QStringLiteral("10.00"), 5);
    G().CurrentMag = 5;
    G().WirtDlaMag = 2;
    TF_TworzWzZWirt w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto listed = [&w] {
        w.PgMain()->setCurrentIndex(1);
        const QStringList uids = column(w.ListView(), 2);
        w.PgMain()->setCurrentIndex(0);
        return uids;
    };
    const std::pair<TDateField*, const char*> fields[] = {{w.OdDnia(), "Od daty"}, {w.DoDnia(), "Do daty"}};
    for (const auto& [f, label] : fields) {
        CheckTypedDates(
            f->edit(), QString::fromLatin1(label), harness->dialogs,
            [&](const char* typed, QDate read) { EXPECT_EQ(f->date(), read) << label << " " << typed; },
            [&](const char* bad) {
                EXPECT_TRUE(listed().isEmpty()) << label << " " << bad;
                EXPECT_EQ(harness->dialogs.size(), 2) << label << " " << bad << ": said again";
            });
        harness->dialogs.clear();
        TypeIntoDate(f, QString());
        EXPECT_TRUE(harness->dialogs.isEmpty()) << label << ": an empty end is allowed";
        EXPECT_FALSE(f->date().isValid()) << label;
    }
    // Both ends empty: every virtual invoice; from the day after it, none; to the day it was made, found.
    EXPECT_EQ(listed(), QStringList{fa});
    TypeIntoDate(w.OdDnia(), today.addDays(1).toString(Qt::ISODate));
    EXPECT_TRUE(listed().isEmpty());
    TypeIntoDate(w.OdDnia(), QString());
    TypeIntoDate(w.DoDnia(), QStringLiteral("%1-%2-%3").arg(today.day()).arg(today.month()).arg(today.year()));
    EXPECT_EQ(listed(), QStringList{fa});
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(u'|').toStdString();
    SaveScreenshot(&w, QStringLiteral("wz_z_wirtualnych_parametry"));
}

// The sales browser: a client typed as a number filters the list; the summary counts payments not yet settled in
// the accounting program as paid and names them; corrections are found by the invoice's own key.
TEST_F(SalesToolsWindows, SalesBrowserSummaryAndCorrections) {
    const QString fa = invoice(5, day(3, 2), QStringLiteral("813.01")); // 813.01 + 186.99 VAT = 1000.00
    invoice(6, day(3, 3), QStringLiteral("5.00"));
    db().execScript(
        QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NR) VALUES ('{W-1}', 'K', 1, '%1', 'KP/1');"
                       "INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono, Zatwierdzone) VALUES "
                       "('{W-1}', '%2', 800.00, true), ('{W-1}', '%2', 200.00, false);")
            .arg(day(3, 5), fa));
    const QString kor = issue(5, day(3, 9));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, DokSprz_Typ = 'FaVat', DokSprz_NrDok = '1' "
                             "WHERE UID = ?"),
              {fa, kor});
    const QString nrKor =
        db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {kor}).toString();

    TF_PrzegladSprz w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.DbgList()->rowCount(), 2);
    w.WOdb()->setText(QStringLiteral("5 OR 1=1"));
    EXPECT_FALSE(w.Wczytaj());
    EXPECT_EQ(w.DbgList()->rowCount(), 2) << "the list stays as it was";
    w.WOdb()->setText(QStringLiteral("5"));
    ASSERT_TRUE(w.Wczytaj());
    ASSERT_EQ(w.DbgList()->rowCount(), 1);
    EXPECT_EQ(w.CurrentUID(), fa);
    EXPECT_EQ(column(w.DbgList(), QStringLiteral("Typ")), QStringList{QStringLiteral("Faktura Vat")})
        << "the kind by its name, as the sales windows show it";
    EXPECT_EQ(column(w.GridDetails(), QStringLiteral("Indeks")), QStringList{QStringLiteral("V23")});
    w.Podsumowanie();
    EXPECT_EQ(w.LabBrutto()->text(), QStringLiteral(" Brutto: 1000,00. Zapłacono: 1000,00. Pozostało: 0,00 "));
    EXPECT_EQ(w.LabNiezaks()->text(), QStringLiteral(" (*w tym nie rozliczono w FK: 200,00)"));
    EXPECT_EQ(w.LabDetails()->text(),
              QStringLiteral(" skorygowane przez: %1, pozycji: 1, nie zatwierdzone ").arg(nrKor));
    EXPECT_EQ(w.LabListTitle()->text(), QStringLiteral(" Faktura (1/1): /1/ "));
    // The toolbar's receivables command analyses the current row's client.
    EXPECT_TRUE(w.PokazNaleznosciKontrahenta());
    auto* an = qobject_cast<TF_AnalizaKlienta*>(FindOpenForm(QStringLiteral("TF_AnalizaKlienta")));
    ASSERT_TRUE(an);
    EXPECT_EQ(an->IDOdbiorcy, 5);
    CloseMyForm(an);
    w.ListWCo()->setCurrentIndex(1); // unpaid
    ASSERT_TRUE(w.Wczytaj());
    EXPECT_EQ(w.DbgList()->rowCount(), 0) << "1000.00 of payments cover 1000.00";
    w.ListWCo()->setCurrentIndex(0);
    w.Wczytaj();
    w.PokazWplaty();
    auto* f = qobject_cast<TF_PrzegladSprz_f*>(FindOpenForm(QStringLiteral("TF_PrzegladSprz_f")));
    ASSERT_TRUE(f);
    QStringList kwoty = column(f->Grid(), QStringLiteral("Kwota"));
    kwoty.sort();
    EXPECT_EQ(kwoty, (QStringList{"200,00", "800,00"}));
    SaveScreenshot(&w, QStringLiteral("przeglad_sprzedazy"));
    SaveScreenshot(f, QStringLiteral("przeglad_sprzedazy_wplaty"));
    CloseMyForm(f);
}

// The duplicate and note browsers: a read-only user cannot delete a duplicate; a note is deleted only by an
// administrator, with a reason logged under the table it was deleted from.
TEST_F(SalesToolsWindows, DuplicateAndNoteBrowsersDeleteWithALoggedReason) {
    const QString fa = invoice(5, day(3, 2), QStringLiteral("10.00"));
    db().execScript(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, NrDuplikatu, Data) VALUES ('%1', 1, '%2');"
                                   "INSERT INTO tblNoty (NrKolejny, DataWystawienia, IDODbiorcy, UIDFa, TrescPrzed, "
                                   "TrescPo) VALUES ('1/N', '%2', 5, '%1', 'było', 'jest');")
                        .arg(fa, day(3, 4)));
    auto logged = [&] {
        return db()
            .scalar(QStringLiteral("SELECT string_agg(NazwaTabeli || ':' || Przyczyna, ',') FROM toolTraceChanges"))
            .toString();
    };
    auto answer = [](const QString& reason) {
        QTimer::singleShot(0, [reason] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String("F_TraceChanges") && t->isVisible()) {
                    t->findChild<QPlainTextEdit*>(QStringLiteral("memoPrzyczyna"))->setPlainText(reason);
                    t->findChild<QPushButton*>(QStringLiteral("btnZatwierdz"))->click();
                }
        });
    };
    {
        TF_PrzegladWystawionych w(TF_PrzegladWystawionych::Rodzaj::Duplikaty);
        w.setProperty("AccessLevel", AccessReadOnly);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(w.DbgList()->rowCount(), 1);
        EXPECT_EQ(column(w.DbgList(), QStringLiteral("Nr duplikatu")), QStringList{QStringLiteral("1")});
        SaveScreenshot(&w, QStringLiteral("przeglad_duplikatow"));
        EXPECT_FALSE(w.Usun());
        EXPECT_EQ(w.DbgList()->rowCount(), 1);
        w.setProperty("AccessLevel", AccessFull);
        answer(QStringLiteral("pomyłka"));
        EXPECT_TRUE(w.Usun());
        EXPECT_EQ(w.DbgList()->rowCount(), 0);
    }
    TF_PrzegladWystawionych w(TF_PrzegladWystawionych::Rodzaj::Noty);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.EdNrFa()->setText(QStringLiteral("2"));
    ASSERT_TRUE(w.Wczytaj());
    EXPECT_EQ(w.DbgList()->rowCount(), 0);
    w.EdNrFa()->setText(QStringLiteral("1"));
    ASSERT_TRUE(w.Wczytaj());
    ASSERT_EQ(w.DbgList()->rowCount(), 1);
    EXPECT_EQ(kalvero::test::FilledRequest(w).Params.GetInteger(QStringLiteral("IDNoty"), 0),
              db().scalar(QStringLiteral("SELECT ID FROM tblNoty")).toInt());
    SaveScreenshot(&w, QStringLiteral("przeglad_not"));
    G().IsSysAdmin = false;
    EXPECT_FALSE(w.Usun());
    EXPECT_TRUE(harness->dialogs.contains(QStringLiteral("Opcja dostępna dla administratora!")));
    G().IsSysAdmin = true;
    answer(QStringLiteral("duplikat noty"));
    EXPECT_TRUE(w.Usun());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblNoty")).toInt(), 0);
    EXPECT_EQ(logged(), QStringLiteral("tslDuplikaty:pomyłka,tblNoty:duplikat noty"));
}

// The client analysis: header, receivables, orders and production orders with their totals; "Zapisz do CSV" saves
// the focused grid under its proposed name, quoting values that hold the separator.
TEST_F(SalesToolsWindows, ClientAnalysisWithOrdersAndProductionOrders) {
    db().execScript(QStringLiteral(R"(
        UPDATE tblKlienci SET DomyslnaWaluta = 'EUR', Nazwa_Firmy = 'Piekarnia "Kłos"; Poznań' WHERE IDOdbiorcy = 5;
        INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, Dok_NrMag, Status)
        VALUES ('{Z-1}', 'ZK;1', 5, '2026-03-01', 1, 1);
        INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto, CenaZbytuBrutto)
        VALUES ('{Z-1}', 1, 1, 'V23', 2, 50.00, 61.50);
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
            ('{ZL-1}', 1, 'Z1', 'Regały', '2026-02-01', 5, 'ZŁ'), ('{ZL-2}', 1, 'Z2', 'Szafy', '2026-02-02', 5, 'ZŁ');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc) VALUES
            ('{ZL-1}', 1, 'V23', 100.00, 10), ('{ZL-2}', 1, 'V8', 100.00, 5);
    )"));
    const QString fa = invoice(5, day(3, 2), QStringLiteral("100.00"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = 'Z1', IloscBrutto = 2 WHERE UID_MainTab IN "
                             "(SELECT UID FROM tblDokTrans WHERE UID_DokSprzedazy = ?)"),
              {fa});
    const QString wz2 = issue(5, day(3, 3));
    db().exec(
        QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                       "VAT, WybranaDostawaUID, NrZlecenia) VALUES ('{L-Z2}', ?, 1, 'V8', 5, 100, 108, '8', "
                       "'{L-Z2}', 'Z2')"),
        {wz2});
    TAutoDokSprz a;
    a.nrMag = 1;
    a.typ = QStringLiteral("FaVat");
    a.uidDokTrans = wz2;
    a.sposobZaplaty = QStringLiteral("przelew");
    a.terminDni = 14;
    a.dataWystawienia = QDate::fromString(day(3, 3), Qt::ISODate);
    AutoCreateDokSprz(db(), a);

    PokazAnalizeKlienta(5);
    auto* w = qobject_cast<TF_AnalizaKlienta*>(FindOpenForm(QStringLiteral("TF_AnalizaKlienta")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->NazwaFirmy()->text(), QStringLiteral("Piekarnia \"Kłos\"; Poznań"));
    EXPECT_EQ(w->DaneFirmy()->text(), QStringLiteral("NIP: 222-222-22-22. Adres: Polna 5. 61-100 Poznań"));
    EXPECT_TRUE(w->CbWaluta()->isChecked()) << "EUR against the home currency";
    // 2 × 100.00 at 23% and 5 × 100.00 at 8%: 246.00 + 540.00.
    EXPECT_EQ(w->LblDoZaplaty()->text(), QStringLiteral("786,00"));
    EXPECT_EQ(w->LblWartoscZam()->text(), QStringLiteral("100,00"));
    // 1000,00 less 200,00 invoiced, 500,00 less 500,00.
    EXPECT_EQ(w->LblZlecDoReal()->text(), QStringLiteral("800,00"));
    // The receivables name their kinds as the sales windows do, never by their codes.
    const QStringList kinds = column(w->DgNalez(), QStringLiteral("Typ"));
    EXPECT_TRUE(kinds.contains(QStringLiteral("Faktura Vat"))) << kinds.join(u'|').toStdString();
    for (const QString& k : kinds)
        EXPECT_FALSE(TypyDokSprz().contains(k)) << k.toStdString();
    SaveScreenshot(w, QStringLiteral("analiza_klienta_1"));
    w->Pages()->setCurrentIndex(2);
    SaveScreenshot(w, QStringLiteral("analiza_klienta_3"));
    w->Pages()->setCurrentIndex(1);
    w->GridZamowienia()->setFocus();
    QApplication::processEvents();
    QTemporaryDir dir;
    QString proposed;
    DesktopAnswerHooks().saveFile = [&](const QString& suggested) {
        proposed = QFileInfo(suggested).fileName();
        return dir.filePath(QStringLiteral("z.csv"));
    };
    ASSERT_TRUE(w->GridZamowienia()->hasFocus());
    EXPECT_EQ(w->ZapiszDoCSV(), QStringLiteral("Zamowienia_5"));
    QFile csv(dir.filePath(QStringLiteral("z.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("\"ZK;1\""))) << "a value with the separator";
    EXPECT_EQ(proposed, QStringLiteral("Zamowienia_5"));
    DesktopAnswerHooks() = {};
    SaveScreenshot(w, QStringLiteral("analiza_klienta_2"));
    CloseMyForm(w);
}

// The purchase register: a new invoice of a supplier, VAT lines whose VAT follows the net amount, the mismatch
// against the amount due shown with the difference, and the remaining amount after a payment.
TEST_F(SalesToolsWindows, PurchaseRegisterShowsTheVatLinesDifference) {
    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, "
                             "SposobZaplaty, Kwota, Zaplacono, IDOdbiorcy) VALUES ('{RZ-1}', 1, 'FaVat', 'F/77', ?, "
                             "14, 'przelew', 1230.00, 30.00, 6)"),
              {d(3, 1)});
    db().execScript(QStringLiteral("INSERT INTO tblRejZakupuSzcz (MainUID, GrupaPod, VAT, Netto, PodatekVAT) VALUES "
                                   "('{RZ-1}', 'T', '23', 1000.00, 230.00), ('{RZ-1}', 'T', '23', 0.01, 0.00);"
                                   "INSERT INTO tblRejZakupuWplaty (MainUID, DataWplaty, SposobZaplaty, Kwota) VALUES "
                                   "('{RZ-1}', '2026-03-10', 'przelew', 200.00);"));
    TF_tbl_RejZakupu w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.RejDataSet()->recordCount(), 1);
    EXPECT_EQ(w.RejUID(), QStringLiteral("{RZ-1}"));
    EXPECT_EQ(w.MeTerminRealizacji()->text(), d(3, 15).toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(w.LblNiezgodne()->text(), QStringLiteral("Kwota szczegółów niezgodna z kwotą do zapłąty o: 0,01"));
    EXPECT_EQ(w.LabSumaSzcz()->text(), QStringLiteral("1230,01"));
    EXPECT_EQ(w.LabSumaWplaty()->text(), QStringLiteral("200,00"));
    EXPECT_EQ(w.LabSumaPoz()->text(), QStringLiteral("1000,00"));
    SaveScreenshot(&w, QStringLiteral("rejestr_zakupu_1"));

    // "Zobowiązania" lists what is still owed to the row's supplier.
    w.findChild<QPushButton*>(QStringLiteral("btnZobowiazania"))->click();
    auto* zob = qobject_cast<TF_Naleznosci*>(FindOpenForm(QStringLiteral("TF_Naleznosci")));
    ASSERT_TRUE(zob);
    EXPECT_EQ(zob->Tryb, 2);
    EXPECT_EQ(zob->IDOdbiorcy, 6);
    EXPECT_EQ(zob->WWalucie, 0);
    EXPECT_EQ(zob->windowTitle(), QStringLiteral("Zobowiązania"));
    ASSERT_EQ(zob->Lista()->recordCount(), 1);
    EXPECT_EQ(zob->Lista()->fieldByName(QStringLiteral("Pozostalo")).asCurrency()->toFixed(2),
              QStringLiteral("1000.00"));
    CloseMyForm(zob);

    w.Pages()->setCurrentIndex(1);
    SaveScreenshot(&w, QStringLiteral("rejestr_zakupu_2"));

    // A new VAT line: its VAT is reckoned from the net amount.
    TDataSet* szcz = w.SzczDataSet();
    szcz->append();
    szcz->fieldByName(QStringLiteral("GrupaPod")).setValue(QStringLiteral("T"));
    w.EdVat()->setCurrentIndex(w.EdVat()->findText(QStringLiteral("8")));
    emit w.EdVat()->activated(w.EdVat()->currentIndex());
    szcz->fieldByName(QStringLiteral("Netto")).setValue(QStringLiteral("1.05"));
    EXPECT_EQ(szcz->fieldByName(QStringLiteral("PodatekVAT")).asCurrency()->toFixed(2), QStringLiteral("0.08"));
    szcz->post();
    szcz->cancel();

    // The filters: a supplier id typed as text is told naming the filter, stays typed, and the list keeps showing
    // every supplier.
    harness->dialogs.clear();
    w.EdIDOdbiorcy()->setText(QStringLiteral("x"));
    emit w.EdIDOdbiorcy()->editingFinished();
    EXPECT_EQ(w.EdIDOdbiorcy()->text(), QStringLiteral("x"));
    EXPECT_EQ(harness->dialogs, QStringList{QStringLiteral("Pole \"Odbiorca\": \"x\" nie jest liczbą całkowitą")});
    w.ListTyp()->setCurrentIndex(2);
    emit w.ListTyp()->activated(2);
    EXPECT_EQ(w.RejDataSet()->recordCount(), 0) << "1230.00 less 30.00 and 200.00 is not paid";
}

// The due date beside the payment term is typed as every date of the program and sets the term in days; other
// text is refused naming the caption beside it, stays typed, and the term stays as it was.
TEST_F(SalesToolsWindows, TheRegistersDueDateTakesTypedDatesAndRefusesOtherText) {
    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, "
                             "SposobZaplaty, Kwota, Zaplacono, IDOdbiorcy) VALUES ('{RZ-3}', 1, 'FaVat', 'F/79', "
                             "'2026-12-01', 14, 'przelew', 100, 0, 6)"));
    TF_tbl_RejZakupu w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.RejUID(), QStringLiteral("{RZ-3}"));
    auto* termin = w.findChild<QLineEdit*>(QStringLiteral("meTerminRealizacji"));
    ASSERT_NE(termin, nullptr);
    TDataSet* rej = w.RejDataSet();
    rej->edit();
    const auto dni = [rej] { return rej->fieldByName(QStringLiteral("TerminDni")).asInteger(); };
    CheckTypedDates(
        termin, QStringLiteral("tj. do"), harness->dialogs,
        [&](const char* typed, QDate read) { EXPECT_EQ(dni(), QDate(2026, 12, 1).daysTo(read)) << typed; },
        [&](const char* bad) { EXPECT_EQ(dni(), 19) << bad; });
    rej->cancel();
}

// A VAT line added by "Dodaj": its group list shows nothing until a group is chosen (a group shown is a group the
// line holds), the chosen group is saved with the line, and the difference against the amount due is written with
// the decimal comma.
TEST_F(SalesToolsWindows, ANewVatLineSavesTheGroupItsListShows) {
    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, "
                             "SposobZaplaty, Kwota, Zaplacono, IDOdbiorcy) VALUES ('{RZ-2}', 1, 'FaVat', 'F/78', ?, "
                             "14, 'przelew', 553.50, 0, 6)"),
              {d(3, 1)});
    TF_tbl_RejZakupu w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.RejUID(), QStringLiteral("{RZ-2}"));
    EXPECT_EQ(w.LblNiezgodne()->text(), QStringLiteral("Kwota szczegółów niezgodna z kwotą do zapłąty o: -553,50"));
    w.Pages()->setCurrentIndex(1);
    auto* grupa = w.findChild<QComboBox*>(QStringLiteral("edGrupaPod"));
    ASSERT_TRUE(grupa);
    ASSERT_GT(grupa->count(), 0) << "the groups of the invoice's currency";
    EXPECT_EQ(grupa->currentIndex(), -1) << "no line: no group shown";
    w.findChild<TZorv_DBNav*>(QStringLiteral("navSzcz"))->BtnClick(navbADD);
    TDataSet* szcz = w.SzczDataSet();
    ASSERT_EQ(szcz->state(), DataSetState::Insert);
    EXPECT_EQ(grupa->currentText(), QString()) << "the new line holds no group yet";
    EXPECT_TRUE(szcz->fieldByName(QStringLiteral("GrupaPod")).isNull());
    // Each field the line needs and lacks is asked for by the program itself, by its caption, with the focus on it
    // and the line left to be completed.
    auto* netto = w.findChild<QLineEdit*>(QStringLiteral("edKwotaNetto"));
    QStringList tytuly;
    harness->answer = [&tytuly](int kind, const QString&, int) {
        tytuly << DialogCaption(kind);
        return int(mrCancel);
    };
    const auto brakujace = [&](const char* podpis, QWidget* pole) {
        SCOPED_TRACE(podpis);
        harness->dialogs.clear();
        tytuly.clear();
        w.Pages()->setFocus();
        w.findChild<TZorv_DBNav*>(QStringLiteral("navSzcz"))->BtnClick(navbUPDATE);
        EXPECT_EQ(harness->dialogs,
                  QStringList{QStringLiteral("Pole \"%1\" musi mieć wartość.").arg(QString::fromUtf8(podpis))});
        EXPECT_EQ(tytuly, QStringList{QStringLiteral("Błąd lokalny !")}) << "the program's own check, not the server's";
        EXPECT_TRUE(szcz->isEditing()) << "the refused line stays to be completed";
        QTRY_VERIFY(pole->hasFocus());
    };
    brakujace("Grupa podatku", grupa);

    const int t = grupa->findData(QStringLiteral("T"));
    ASSERT_GE(t, 0);
    grupa->setCurrentIndex(t);
    emit grupa->activated(t);
    brakujace("VAT", w.EdVat());
    w.EdVat()->setCurrentIndex(w.EdVat()->findText(QStringLiteral("23")));
    emit w.EdVat()->activated(w.EdVat()->currentIndex());
    brakujace("Kwota netto", netto);
    harness->answer = nullptr;
    netto->setFocus();
    QTest::keyClicks(netto, QStringLiteral("100"));
    QTest::keyClick(netto, Qt::Key_Return);
    harness->dialogs.clear();
    w.findChild<TZorv_DBNav*>(QStringLiteral("navSzcz"))->BtnClick(navbUPDATE);
    ASSERT_EQ(szcz->state(), DataSetState::Browse) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GrupaPod || '/' || VAT || '/' || Netto || '/' || PodatekVAT FROM "
                                         "tblRejZakupuSzcz WHERE MainUID = '{RZ-2}'"))
                  .toString(),
              QStringLiteral("T/23/100.0000/23.0000"));
    EXPECT_EQ(grupa->currentData().toString(), QStringLiteral("T"));
    EXPECT_EQ(w.LblNiezgodne()->text(), QStringLiteral("Kwota szczegółów niezgodna z kwotą do zapłąty o: -430,50"));
    // Another line starts with no group again, and giving it up shows the saved line's group.
    w.findChild<TZorv_DBNav*>(QStringLiteral("navSzcz"))->BtnClick(navbADD);
    EXPECT_EQ(grupa->currentIndex(), -1);
    w.findChild<TZorv_DBNav*>(QStringLiteral("navSzcz"))->BtnClick(navbCANCEL);
    EXPECT_EQ(grupa->currentData().toString(), QStringLiteral("T"));
    SaveScreenshot(&w, QStringLiteral("rejestr_zakupu_nowa_linia"));
}
