// The operations on a whole stock document as a clerk uses them: the options and move menus of the document
// window, the small dialogs typed into, the check-list pickers driven by keys, the line price calculator and the
// water settlement, each against the real server.
#include "DokListWindowFixture.h"
#include "FU_DokKalkCene.h"
#include "FU_DokOperacje.h"
#include "FU_RozliczWode.h"
#include "FU_SelectPozycje.h"
#include "U_StockWindows.h"
#include "U_WinManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

using namespace kalvero;
using kalvero::test::DokListWindowTest;

namespace {

// Adds to the document-window fixture the data these operations need, plus helpers that create
// documents, open the window at them and read their lines back as text.
class StockOpsUiTest : public DokListWindowTest {
protected:
    // Item A is linked to the crate SKRZ with a factor of 6, which the packaging test turns into a
    // number of crates. Catalogue 3 has TypKartoteki 3, the type that marks packaging. The base
    // set-up comes first because the script already needs its database and its item A.
    void SetUp() override {
        DokListWindowTest::SetUp();
        addPeriod();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), (5, 'Osiedle Zielone');
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (3, 'Opakowania', 3);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (3, 'SKRZ', 'Skrzynka', 1, 'Opakowania', 'szt', '23'),
                (2, 'WODA', 'Woda zimna', 1, 'Usługi', 'szt', '23'),
                (2, 'SCIEKI', 'Odprowadzenie ścieków', 1, 'Usługi', 'szt', '23'),
                (2, 'ABON', 'Abonament wodny', 1, 'Usługi', 'szt', '23');
            UPDATE tblKartOp SET WK_Skoj = 3, Indeks_Skoj = 'SKRZ', Przel_Skoj = 6 WHERE WK = 1 AND Indeks = 'A';
        )"));
        startProgram();
        harness->MainWindow(true);
        InstallStockWindows();
    }
    // ISO text serves both as a bound parameter and as a literal inside SQL scripts, and matches
    // how the server prints a date in the reading checks.
    QString dzien() const { return dzis().toString(Qt::ISODate); }
    // Client 5's water: the main meter (last read 1200.50 on 15 January), sewage and the water fee, under class 2.
    void wodaKlienta5() {
        // These settings tell the settlement which item plays which role. Roles left unset here,
        // such as the hot water meter, show up later as undefined.
        SysVars->SetValueI(QStringLiteral("RozlWody"), QStringLiteral("WK"), 2);
        SysVars->SetValueT(QStringLiteral("RozlWody"), QStringLiteral("MainMeter"), QStringLiteral("WODA"));
        SysVars->SetValueT(QStringLiteral("RozlWody"), QStringLiteral("Sewage"), QStringLiteral("SCIEKI"));
        SysVars->SetValueT(QStringLiteral("RozlWody"), QStringLiteral("WaterFee"), QStringLiteral("ABON"));
        // Only the WODA row keeps a reading (ProwadziStan true). The sewage row's standing
        // quantity of 3 differs on purpose from the consumption, so a bill that took it by mistake
        // would be noticed. The reading is dated 15 January of the test's year; the two months of
        // water fee expected later depend on dzis() lying in March.
        db().exec(
            QStringLiteral(
                "INSERT INTO tblKlienciStaleIndeksy (UID, IDOdbiorcy, WK, Indeks, Ilosc, Cena, ProwadziStan, Stan, "
                "DataStanu) "
                "VALUES ('{LICZ}', 5, 2, 'WODA', NULL, 4.2, true, 1200.5, ?::date), "
                "('{SCK}', 5, 2, 'SCIEKI', 3, 6, false, NULL, NULL), ('{ABN}', 5, 2, 'ABON', 1, 5, false, NULL, NULL)"),
            {QDate(dzis().year(), 1, 15)});
    }
    // A document of client 5 dated today.
    QString dokument(int kod) {
        // The header is created first and given client 5 afterwards, because the standing items,
        // invoices and meters in these tests belong to that client.
        const QString uid = doc(1, kod, dzien());
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {uid});
        return uid;
    }
    // The document window at warehouse 1 at the documents of a code, all periods.
    void otworz(bool rozchod, int kodDok) {
        // The qualified name is required: this overload hides the base class's otworz.
        DokListWindowTest::otworz(1, 1100, 700);
        w->UstawRodzaj(rozchod);
        w->UstawOkresListy(3);
        w->Szukaj(QString::number(kodDok));
        // A failed ASSERT leaves only this helper, not the test that called it, so tests check the
        // current document themselves where it matters. Level 2 is the list of documents; one more
        // btnRightClick leads to level 3, the lines.
        ASSERT_EQ(w->CurrKodDok(), kodDok);
        w->btnRightClick();
        ASSERT_EQ(w->GetListLevel(), 2);
    }
    // A line of packaging (catalogue 3), written as any writer would.
    void skrzynki(const QString& dok, const QString& ilosc) {
        // Price and gross price are zero, so these lines read back as "SKRZ 1@0" and the like.
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                                 "VAT, WybranaDostawaUID) VALUES (?, 3, 'SKRZ', ?::numeric, 0, 0, '23', '')"),
                  {dok, ilosc});
    }
    QStringList linie(const QString& dok) {
        QStringList out;
        for (const DbRow& r :
             db().exec(QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) || '@' || "
                                      "trim_scale(Cena) AS s FROM tblDokTransSzcz WHERE UID_MainTab = ? "
                                      "ORDER BY Indeks, IloscBrutto, Cena"),
                       {dok}))
            out << r.str(QStringLiteral("s"));
        return out;
    }
    // Looks the action up by object name, because captions change with the document's direction.
    // The name must exist, since callers use the result directly.
    QAction* akcja(QMenu* m, const char* name) { return m->findChild<QAction*>(QString::fromLatin1(name)); }
    // Runs `f` on the modal dialog the next step opens.
    template <class D> void wModalnym(std::function<void(D*)> f) {
        // Must be called before the step that opens the dialog. That step blocks in the dialog's
        // own event loop, and the zero timer fires inside that loop, when the dialog is already
        // the active modal widget.
        QTimer::singleShot(0, [f] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            f(d);
            // A dialog that `f` left open is rejected here, otherwise the blocked call would never
            // return and the test would hang.
            if (d->isVisible())
                d->reject();
        });
    }
};

} // namespace

TEST_F(StockOpsUiTest, TheOptionsMenuFollowsTheDirectionAndTheMoveMenuMovesTheDocument) {
    const QString wz = dokument(201);
    otworz(true, 201);
    ASSERT_EQ(w->CurrDokUID(), wz);
    QMenu* m = w->OpcjeMenu();
    // The popup handler is called directly, as the menu itself is never shown; it sets the
    // captions and enabled states for the current document.
    w->pmenuDTSZOptionsPopup();
    EXPECT_EQ(akcja(m, "miKopiujzprzychodu")->text(), QStringLiteral("5. Kopiuj z przychodu"));
    for (const char* n : {"miIndeksySkojarzone", "miPobierzZPaletyRegalu", "miRozliczWode", "miStaleIndeksy"})
        EXPECT_TRUE(akcja(m, n)->isEnabled()) << n;
    EXPECT_FALSE(akcja(m, "miPozycjeDoKorekty")->isEnabled());

    // The move menu: only the other issue codes of the warehouse; choosing one moves the document away.
    w->MenuPrzeniesDokument(w->PrzeniesMenu());
    QStringList pozycje;
    for (QAction* a : w->PrzeniesMenu()->actions())
        pozycje << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // A heading, a separator and then the targets. The document's own code 201 is left out, so 213
    // is the single target and also the last action, which is triggered next.
    EXPECT_EQ(pozycje, (QStringList{QStringLiteral("Docelowe kody dokumentów"), QStringLiteral("-"),
                                    QStringLiteral("213. RW - Rozchód")}));
    w->PrzeniesMenu()->actions().last()->trigger();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KodDok FROM tblDokTrans WHERE UID = ?"), {wz}).toInt(), 213);
    // The window still lists code 201, and its only document has just left for 213, so the list
    // must have been read again and be empty.
    EXPECT_TRUE(w->DokDataSet()->isEmpty());

    const QString pz = dokument(101);
    otworz(false, 101);
    ASSERT_EQ(w->CurrDokUID(), pz);
    w->pmenuDTSZOptionsPopup();
    // The same action serves both directions: on a receipt it clones another receipt, on an issue
    // it copies from one.
    EXPECT_EQ(akcja(m = w->OpcjeMenu(), "miKopiujzprzychodu")->text(), QStringLiteral("5. Klonuj przychód"));
    for (const char* n : {"miIndeksySkojarzone", "miRozchodSurowcowDoPW", "miPobierzZPaletyRegalu", "miRozliczWode"})
        EXPECT_FALSE(akcja(m, n)->isEnabled()) << n;
}

// Opened while no document is current, the options menu greys the document's items; once a document is added, the
// next opening offers them.
TEST_F(StockOpsUiTest, TheOptionsMenuOffersTheDocumentItemsOnceADocumentIsCurrent) {
    otworz(false, 101);
    // No document of this code exists yet, which is the state the first half of the test needs.
    ASSERT_TRUE(w->CurrDokUID().isEmpty());
    QMenu* m = w->OpcjeMenu();
    const char* const pozycje[] = {"miStaleIndeksy", "miKopiujzprzychodu", "miROzbijKWoteNaPozycje"};
    // Emits the signal Qt sends before a menu opens, so this also proves that the refresh is
    // connected to it; the test above calls the handler directly.
    emit m->aboutToShow();
    for (const char* n : pozycje)
        EXPECT_FALSE(akcja(m, n)->isEnabled()) << n;
    naglowek();
    ASSERT_FALSE(w->CurrDokUID().isEmpty());
    // The states are worked out again at each opening, so the items greyed a moment ago must now
    // be offered without rebuilding the menu.
    emit m->aboutToShow();
    for (const char* n : pozycje)
        EXPECT_TRUE(akcja(m, n)->isEnabled()) << n;
    EXPECT_FALSE(akcja(m, "miPobierzZPaletyRegalu")->isEnabled()) << "an issue's item on a receipt";
}

TEST_F(StockOpsUiTest, TheAmountIsTypedWithTheDecimalCommaAndSpreadThroughTheWindow) {
    // The dialog is used without exec, so it does not block. Its callback receives the amount with
    // a decimal point, ready for the database, and the test collects what it is given.
    Tf_RozbijKwoteNaPozycje dlg;
    QStringList podane;
    dlg.Ustaw(QStringLiteral("{X}"), QStringLiteral("0,00 ZŁ"), [&](const QString& k) { podane << k; });
    // In "7a-b-" the letters are dropped, the first minus is accepted even after the digit and the
    // second refused, leaving "7-". That passes the key filter but is no number, so the final
    // check on the button has to stop it. "1,2,3" loses its second comma and is passed on as 1.23.
    struct Case {
        const char* klawisze;
        const char* pole;
        const char* podano; // "" when nothing is passed on
    } cases[] = {{"1,2,3", "1,23", "1.23"},
                 {"12,50", "12,50", "12.50"},
                 {"-3", "-3", "-3"},
                 {"0,00", "0,00", ""},
                 {"0", "0", ""},
                 {"7a-b-", "7-", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.klawisze);
        // One dialog serves all cases, so both collectors are emptied and the old text is selected
        // for overwriting; otherwise an earlier case would leak into this one.
        podane.clear();
        harness->dialogs.clear();
        dlg.Kwota()->selectAll();
        QTest::keyClicks(dlg.Kwota(), QString::fromLatin1(c.klawisze));
        EXPECT_EQ(dlg.Kwota()->text(), QString::fromLatin1(c.pole));
        dlg.findChild<QPushButton*>(QStringLiteral("btnWykonaj"))->click();
        EXPECT_EQ(podane.join(QString()), QString::fromLatin1(c.podano));
        // In this table a field starting with 0 is a zero amount, which has its own message and
        // passes nothing on.
        if (QByteArray(c.pole).startsWith("0")) {
            EXPECT_EQ(harness->dialogs, QStringList{QStringLiteral("Sprawdź poprawność kwoty do rozbicia")});
        } else if (*c.podano == 0) {
            EXPECT_EQ(harness->dialogs.size(), 1); // no number: an error, the dialog stays
        }
    }

    // Through the window: the dialog's amount reaches the lines.
    const QString wz = dokument(201);
    // The lines are worth 10 and 30, together 40. Spreading 4 in proportion to value gives them 1
    // and 3, hence 11 and 33 below.
    line(wz, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("10"));
    line(wz, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("30"));
    otworz(true, 201);
    // Scheduled before the click, because miROzbijKWoteNaPozycjeClick does not return until the
    // dialog is closed.
    wModalnym<Tf_RozbijKwoteNaPozycje>([](Tf_RozbijKwoteNaPozycje* d) {
        d->Kwota()->selectAll();
        QTest::keyClicks(d->Kwota(), QStringLiteral("4"));
        d->findChild<QPushButton*>(QStringLiteral("btnWykonaj"))->click();
    });
    w->miROzbijKWoteNaPozycjeClick();
    EXPECT_EQ(linie(wz), (QStringList{QStringLiteral("USL 1@11"), QStringLiteral("USL 1@33")}));
}

TEST_F(StockOpsUiTest, TheReceiptListLeavesOutTheDocumentBeingFilled) {
    // Twelve receipts, of which the first is the one being filled, leave eleven to choose from.
    // That is above the limit of 10 set later, so the limit has a visible effect.
    QStringList przychody;
    for (int i = 0; i < 12; ++i)
        przychody << dokument(101);
    otworz(false, 101);
    Tf_KopiujPozycjePrzychodu dlg;
    QString wybrany;
    // The callback's result tells the dialog whether the copy succeeded; here any real document is
    // accepted and remembered.
    dlg.Ustaw(przychody.first(), true, [&](const QString& uid, bool) {
        wybrany = uid;
        return !uid.isEmpty();
    });
    EXPECT_FALSE(dlg.Magazyn()->isEnabled()); // FIFO: only this warehouse's receipts
    EXPECT_EQ(dlg.Dokument()->count(), 11);
    for (int i = 0; i < dlg.Dokument()->count(); ++i)
        EXPECT_NE(dlg.Dokument()->itemData(i).toString(), przychody.first());
    // Changing the limit alone is not enough for the check: the list is read again by the refresh
    // button.
    dlg.Ile()->setValue(10);
    dlg.findChild<QPushButton*>(QStringLiteral("btnOdswiez"))->click();
    EXPECT_EQ(dlg.Dokument()->count(), 10);
    EXPECT_FALSE(dlg.NowyNrPartii()->isEnabled()); // the warehouse keeps no batches
    // Nothing was selected by hand, so the first entry of the refreshed list must be the one
    // handed to the callback.
    dlg.Wykonaj();
    EXPECT_EQ(wybrany, dlg.Dokument()->itemData(0).toString());
}

TEST_F(StockOpsUiTest, AReceiptListThatCannotBeReadIsSaidNotShownEmpty) {
    const QString dok = dokument(101);
    // The window is opened while the function still exists, and messages are cleared after the
    // rename, so the single message counted below comes from the dialog.
    otworz(false, 101);
    // The codes' read fails on the server: the user is told, instead of seeing a warehouse without receipts.
    db().exec(QStringLiteral("ALTER FUNCTION Fn_KierunekDok RENAME TO Fn_KierunekDok_brak"));
    harness->dialogs.clear();
    Tf_KopiujPozycjePrzychodu dlg;
    dlg.Ustaw(dok, true, [](const QString&, bool) { return true; });
    EXPECT_EQ(dlg.Kod()->count(), 0);
    EXPECT_EQ(dlg.Dokument()->count(), 0);
    // Both lists stay empty, yet the user gets one message for the opening, not one per list.
    EXPECT_EQ(harness->dialogs.size(), 1);
}

TEST_F(StockOpsUiTest, PickersWriteTheTickedRowsOnceAndNothingWhenAStepFails) {
    // Two standing items of client 5 in catalogue 2. The picker shows them by item name, so row 0
    // is ABON and row 1 is USL.
    db().exec(QStringLiteral("INSERT INTO tblKlienciStaleIndeksy (UID, IDOdbiorcy, WK, Indeks, Ilosc, Cena) VALUES "
                             "('{S1}', 5, 2, 'USL', 2, 12.5), ('{S2}', 5, 2, 'ABON', 1, 30)"));
    const QString wz = dokument(201);
    TF_SelectStaleIndeksy* p = OtworzStaleIndeksy(wz);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Lista()->topLevelItemCount(), 2);
    EXPECT_EQ(p->Lista()->topLevelItem(1)->text(3), QStringLiteral("12,50")); // a price shows its grosz
    Shot(p, QStringLiteral("picker_stale_indeksy"));
    // Esc closes without writing.
    QTest::keyClick(p->Lista(), Qt::Key_Escape);
    // Lets the events queued by the key press run before the lines are read or the picker is
    // opened again.
    QApplication::processEvents();
    EXPECT_TRUE(linie(wz).isEmpty());

    p = OtworzStaleIndeksy(wz);
    // Rows start ticked, so leaving ABON out takes an explicit untick, and Return then writes the
    // remaining row.
    p->Lista()->topLevelItem(0)->setCheckState(0, Qt::Unchecked); // ABON stays out
    QTest::keyClick(p->Lista(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(linie(wz), QStringList{QStringLiteral("USL 2@12.5")});
    // Opened again it offers only what is not on the document; writing everything twice adds ABON once.
    for (int i = 0; i < 2; ++i) {
        // The first pass finds ABON alone still missing and adds it; the second finds nothing left
        // to add. Without leaving out what is already there, USL would appear twice.
        p = OtworzStaleIndeksy(wz);
        p->WybierzWszystko();
        p->Zapisz();
    }
    EXPECT_EQ(linie(wz), (QStringList{QStringLiteral("ABON 1@30"), QStringLiteral("USL 2@12.5")}));

    // Packaging: 14 units of A need 3 crates; the user settles 4. A failing pass writes nothing at all.
    receipt(1, dzien(), QStringLiteral("50"), QStringLiteral("3"));
    line(wz, QStringLiteral("A"), QStringLiteral("14"), QStringLiteral("9"));
    skrzynki(doc(1, 101, dzien()), QStringLiteral("10"));
    skrzynki(wz, QStringLiteral("1"));
    TF_SelectOpakowania* op = OtworzOpakowania(wz, true);
    ASSERT_TRUE(op);
    ASSERT_EQ(op->Lista()->topLevelItemCount(), 1);
    QTreeWidgetItem* it = op->Lista()->topLevelItem(0);
    EXPECT_EQ(it->checkState(0), Qt::Checked);
    // One crate is on the document and three are needed: 14 / 6 is 2.33, and a started crate
    // counts as a whole one.
    EXPECT_EQ(it->text(4) + QLatin1Char('/') + it->text(5), QStringLiteral("1/3"));
    // The row has to be current before the amount is entered, because IloscWpisana applies the
    // typed amount to the current row.
    op->Lista()->setCurrentItem(it);
    op->Ilosc()->setText(QStringLiteral("4"));
    op->IloscWpisana();
    Shot(op, QStringLiteral("picker_opakowania"));
    db().exec(QStringLiteral("UPDATE tslKartMag SET TypKartoteki = 1 WHERE WK = 3")); // no longer packaging
    EXPECT_FALSE(op->Zapisz());
    // The document keeps its single crate, so the failed save neither removed the old line nor
    // added a new one.
    EXPECT_EQ(linie(wz).filter(QStringLiteral("SKRZ")), QStringList{QStringLiteral("SKRZ 1@0")});
    EXPECT_EQ(it->text(0), QString());
    db().exec(QStringLiteral("UPDATE tslKartMag SET TypKartoteki = 3 WHERE WK = 3"));
    // The same picker is saved again with the 4 still entered, so a failure costs the user no
    // typing. The entered figure replaces the line's quantity: 4, not 1 + 4.
    EXPECT_TRUE(op->Zapisz());
    EXPECT_EQ(linie(wz).filter(QStringLiteral("SKRZ")), QStringList{QStringLiteral("SKRZ 4@0")});
}

// Of the four invoices two qualify. F1 and F2 belong to client 5 and are 60 and 30 days old; F3
// belongs to client 1, and F4, with an offset of -1, is dated a day after the document.
TEST_F(StockOpsUiTest, ThePeriodCorrectionKeepsItsInvoicesOnceOrAsTheyWere) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty,
                                     TerminZaplaty)
        SELECT u, 1, 'FaVat', d, d, k, 'gotówka', d FROM (VALUES ('{F1}', 5, 60), ('{F2}', 5, 30), ('{F3}', 1, 30),
            ('{F4}', 5, -1)) AS f(u, k, n), LATERAL (SELECT '%1'::date - n AS d) x;
    )")
                        .arg(dzien()));
    const QString kor = dokument(201);
    // Type 2 makes the document a period correction, the kind this picker is for.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET TypKorekty = 2 WHERE UID = ?"), {kor});
    // Joins the stored invoices in a fixed order. With no rows string_agg gives NULL, which
    // arrives as an empty text, as the last check expects.
    auto korekty = [&] {
        return db()
            .scalar(QStringLiteral("SELECT string_agg(UID_DokSprzedazy_K, ',' ORDER BY UID_DokSprzedazy_K) FROM "
                                   "tblDokSprzedazy_Korekty WHERE UID_DokTrans = ?"),
                    {kor})
            .toString();
    };
    // Saving the same choice twice must leave each invoice stored once.
    for (int i = 0; i < 2; ++i) {
        TF_SelectFakKorOkr* f = OtworzFakturyKorektyOkresowej(kor);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->Lista()->topLevelItemCount(), 2);
        EXPECT_TRUE(f->Zapisz());
    }
    EXPECT_EQ(korekty(), QStringLiteral("{F1},{F2}"));

    // A failing save (an invoice vanished meanwhile is still fine; a document that vanished is not) leaves the
    // stored invoices as they were, never half deleted.
    TF_SelectFakKorOkr* f = OtworzFakturyKorektyOkresowej(kor);
    // NOT VALID skips the rows already stored but still checks new ones. The stored F2 can
    // therefore stay, while writing it again fails, which breaks the save part-way. The old rows
    // survive only if removing and writing them share one transaction.
    db().exec(QStringLiteral("ALTER TABLE tblDokSprzedazy_Korekty ADD CONSTRAINT test_tylko_f1 "
                             "CHECK (UID_DokSprzedazy_K = '{F1}') NOT VALID"));
    EXPECT_FALSE(f->Zapisz());
    // The constraint has to go before the last save, so that its result depends on the ticks
    // alone.
    db().exec(QStringLiteral("ALTER TABLE tblDokSprzedazy_Korekty DROP CONSTRAINT test_tylko_f1"));
    EXPECT_EQ(korekty(), QStringLiteral("{F1},{F2}"));
    // Nothing ticked: every stored invoice goes.
    f->Odwroc();
    EXPECT_TRUE(f->Zapisz());
    EXPECT_EQ(korekty(), QString());
}

TEST_F(StockOpsUiTest, TheCalculatorKeepsNetGrossAndMarkUpInStep) {
    // Other stock: 10 @ 6 and 20 @ 9 (average 8); the line brings 10 @ 12: the average becomes 9.
    receipt(1, QStringLiteral("2026-01-02"), QStringLiteral("10"), QStringLiteral("6"));
    // The average is weighted by quantity: (10 * 6 + 20 * 9) / 30 = 8, and with the line (240 +
    // 120) / 40 = 9.
    receipt(2, QStringLiteral("2026-01-03"), QStringLiteral("20"), QStringLiteral("9"));
    const QString pz = dokument(101);
    const QString linia = line(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("12"));
    // The price list supplies the new price shown on opening; 11.25 with 23% VAT is 13.8375,
    // rounded to 13.84.
    db().exec(QStringLiteral("INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto) "
                             "VALUES ('Centralny', 1, 'A', '2026-01-01', 11.25, 13.84)"));
    // Each case types into one field and checks all three. Gross 24,60 / 1.23 is 20,00, and 11 / 9
    // is a mark-up of 122,22. A mark-up of 50 gives 13,50 net and 16.605 gross, rounded to 16,61.
    // The field being typed in keeps the user's own text, "18" and not "18,00", as rewriting it
    // would disturb the typing; the other two are formatted. A margin of 120 stays in its field
    // although the price is capped as for 99.
    struct Case {
        bool marze;
        const char* pole;
        const char* wpisano;
        const char *netto, *brutto, *marza, *zapis;
    } cases[] = {
        {false, nullptr, nullptr, "11,25", "13,84", "25,00", "11.25/13.84"},
        {true, nullptr, nullptr, "11,25", "13,84", "20,00", "11.25/13.84"},
        {false, "edNowaNetto", "18", "18", "22,14", "100,00", "18.00/22.14"},
        {false, "edNowaBrutto", "24,60", "20,00", "24,60", "122,22", "20.00/24.60"},
        {false, "edNowaMarza", "50", "13,50", "16,61", "50", "13.50/16.61"},
        {true, "edNowaMarza", "120", "900,00", "1107,00", "120", "900.00/1107.00"},
        {true, "edNowaMarza", "99", "900,00", "1107,00", "99", "900.00/1107.00"},
        {true, "edNowaNetto", "9", "9", "11,07", "0,00", "9.00/11.07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pole ? c.pole : "opened") + (c.marze ? " margin" : " mark-up"));
        // The switch between margin and mark-up is global and has to be set before the form loads
        // its figures.
        G().LiczycWStu = c.marze;
        auto* k = qobject_cast<TF_DokKalkCene*>(ShowMyForm(QStringLiteral("TF_DokKalkCene")));
        ASSERT_TRUE(k);
        // The line's UID goes along with its price and quantity, and the line must weigh in once:
        // counted twice, it would make the average 480 / 50 = 9,60.
        k->Wczytaj(1, QStringLiteral("A"), linia, Currency::fromUnits(12), QStringLiteral("10"));
        EXPECT_EQ(k->Pole(QStringLiteral("edSredniaNetto"))->text(), QStringLiteral("9,00"));
        // The lowest and highest prices come from the other deliveries: 9 net, 11,07 gross, is the
        // maximum although the line itself costs 12.
        EXPECT_EQ(k->Pole(QStringLiteral("edMinimalnaNetto"))->text(), QStringLiteral("6,00"));
        EXPECT_EQ(k->Pole(QStringLiteral("edMaksymalnaBrutto"))->text(), QStringLiteral("11,07"));
        if (c.pole) {
            QLineEdit* e = k->Pole(QString::fromLatin1(c.pole));
            e->setFocus();
            e->selectAll();
            // Real key presses are used because the other fields have to follow while the user
            // types, before the field is left.
            QTest::keyClicks(e, QString::fromLatin1(c.wpisano));
        } else {
            Shot(k, c.marze ? QStringLiteral("kalkulator_marza") : QStringLiteral("kalkulator_narzut"));
        }
        EXPECT_EQ(k->Pole(QStringLiteral("edNowaNetto"))->text(), QString::fromLatin1(c.netto));
        EXPECT_EQ(k->Pole(QStringLiteral("edNowaBrutto"))->text(), QString::fromLatin1(c.brutto));
        EXPECT_EQ(k->Pole(QStringLiteral("edNowaMarza"))->text(), QString::fromLatin1(c.marza));
        QString zapisano;
        // The save target is replaced by a capture, so the case sees the pair of prices handed
        // over and no line is changed.
        k->UstawZapis([&](Currency n, Currency b) { zapisano = n.toFixed(2) + QLatin1Char('/') + b.toFixed(2); });
        k->findChild<QPushButton*>(QStringLiteral("btnZapisz"))->click();
        QApplication::processEvents();
        EXPECT_EQ(zapisano, QString::fromLatin1(c.zapis));
    }

    // From the document window: the prices saved in the calculator go into the current line.
    G().LiczycWStu = false;
    otworz(false, 101);
    // The deliveries made above are not the document wanted here, so the window is moved to it by
    // UID before going down to its lines.
    ASSERT_TRUE(w->DokDataSet()->locate({QStringLiteral("UID")}, {pz}));
    QApplication::processEvents();
    w->btnRightClick();
    ASSERT_EQ(w->GetListLevel(), 3);
    w->KalkulujCene();
    // Asking for the form again returns the one KalkulujCene has just filled, as the current price
    // of 12,00 confirms.
    auto* kw = qobject_cast<TF_DokKalkCene*>(ShowMyForm(QStringLiteral("TF_DokKalkCene")));
    ASSERT_TRUE(kw);
    EXPECT_EQ(kw->Pole(QStringLiteral("edBiezacaNetto"))->text(), QStringLiteral("12,00"));
    kw->Pole(QStringLiteral("edNowaMarza"))->selectAll();
    // 40% over the average of 9 is 12.60 net and 15.498, so 15.50, gross; trim_scale shows them as
    // 12.6 and 15.5.
    QTest::keyClicks(kw->Pole(QStringLiteral("edNowaMarza")), QStringLiteral("40"));
    kw->findChild<QPushButton*>(QStringLiteral("btnZapisz"))->click();
    QApplication::processEvents();
    // The calculator only puts its prices into the line being edited. The navigator's button posts
    // the line, and this must happen before the database is read.
    ASSERT_TRUE(w->PozDataSet()->isEditing());
    QTest::mouseClick(w->Navigator()->Frame()->button(navbUPDATE), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(CenaZbytuNetto) || '/' || trim_scale(CenaZbytuBrutto) "
                                         "FROM tblDokTransSzcz WHERE UID = ?"),
                          {linia})
                  .toString(),
              QStringLiteral("12.6/15.5"));

    // An item with no other delivery: the average is the line's own price and no sale price is known.
    G().LiczycWStu = false;
    auto* k = qobject_cast<TF_DokKalkCene*>(ShowMyForm(QStringLiteral("TF_DokKalkCene")));
    // No line UID is given and B has no deliveries, so the average can only be the passed price of
    // 7, while the minimum stays at zero.
    k->Wczytaj(1, QStringLiteral("B"), QString(), Currency::fromUnits(7), QStringLiteral("3"));
    EXPECT_EQ(k->Pole(QStringLiteral("edSredniaNetto"))->text(), QStringLiteral("7,00"));
    EXPECT_EQ(k->Pole(QStringLiteral("edMinimalnaNetto"))->text(), QStringLiteral("0,00"));
    EXPECT_EQ(k->Pole(QStringLiteral("edNowaNetto"))->text(), QStringLiteral("0"));
    k->CloseWindow();
}

TEST_F(StockOpsUiTest, AWaterSettlementBillsTheReadingsOrStoresNoReading) {
    wodaKlienta5();
    // Reads the stored value and its date together, so a change of either one shows.
    auto stanLicznika = [&] {
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(Stan) || ' ' || DataStanu::date FROM tblKlienciStaleIndeksy "
                                   "WHERE UID = '{LICZ}'"))
            .toString();
    };
    const QString przed = stanLicznika();
    auto otworzWode = [&](const QString& dok) {
        auto* r = qobject_cast<TF_RozliczWode*>(ShowMyForm(QStringLiteral("TF_RozliczWode")));
        // PobierzStany loads the readings for the document, client and date set in these fields,
        // so they have to be filled before it is called.
        r->DokUID = dok;
        r->IDOdbiorcy = 5;
        r->DataDokumentu = dzis();
        r->PobierzStany();
        return r;
    };

    // The bill cannot be written (the document was deleted meanwhile): no reading is stored, the window stays.
    const QString usuniety = dokument(201);
    TF_RozliczWode* r = otworzWode(usuniety);
    // Deleted after the form was loaded, so the settlement gets as far as writing and fails there.
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {usuniety});
    QTest::keyClicks(r->Biezacy(TF_RozliczWode::Glowny), QStringLiteral("1250,00"));
    EXPECT_FALSE(r->Rozlicz());
    // The new reading must not be stored without its bill: the next settlement would start from
    // 1250 and the 49.5 units would never be charged.
    EXPECT_EQ(stanLicznika(), przed);
    EXPECT_TRUE(r->isVisible());
    r->CloseWindow();

    const QString wz = dokument(201);
    r = otworzWode(wz);
    EXPECT_TRUE(r->PrzyciskRozlicz()->isEnabled());
    EXPECT_EQ(r->Nazwa(TF_RozliczWode::Glowny)->text(), QStringLiteral("Woda zimna"));
    // No item was set for this role in wodaKlienta5, so the form shows a placeholder name.
    EXPECT_EQ(r->Nazwa(TF_RozliczWode::Cwu)->text(), QStringLiteral("niezdefiniowany"));
    EXPECT_EQ(r->Poprzedni(TF_RozliczWode::Glowny)->text(), QStringLiteral("1200,50"));
    EXPECT_FALSE(r->Biezacy(TF_RozliczWode::Pod1)->isEnabled());
    // From 15 January to a day in March is two calendar months, whatever the day.
    EXPECT_EQ(r->Wartosc(TF_RozliczWode::AbonamentWoda)->text(), QStringLiteral("2,00")); // January to March
    QTest::keyClicks(r->Biezacy(TF_RozliczWode::Glowny), QStringLiteral("1250,00"));
    EXPECT_EQ(r->Wartosc(TF_RozliczWode::Glowny)->text(), QStringLiteral("49,50"));
    // With no other meter in use, sewage equals the main consumption of 1250 - 1200.50 = 49,50.
    EXPECT_EQ(r->Wartosc(TF_RozliczWode::Scieki)->text(), QStringLiteral("49,50"));
    Shot(r, QStringLiteral("rozliczenie_wody"));
    EXPECT_TRUE(r->Rozlicz());
    // Each line carries the client's agreed price. Sewage is billed by consumption, not by the
    // standing quantity of 3, and the fee by months.
    EXPECT_EQ(linie(wz), (QStringList{QStringLiteral("ABON 2@5"), QStringLiteral("SCIEKI 49.5@6"),
                                      QStringLiteral("WODA 49.5@4.2")}));
    // The reading moves to the new value and takes the document's date, which is what the refusal
    // below relies on.
    EXPECT_EQ(stanLicznika(), QStringLiteral("1250 ") + dzien());

    // Settled again on the same day: refused with the message, nothing written.
    r = otworzWode(dokument(201));
    harness->dialogs.clear();
    EXPECT_FALSE(r->Rozlicz());
    EXPECT_EQ(harness->dialogs,
              QStringList{QStringLiteral("Data rozliczenia mniejsza lub taka sama jak data poprzedniego rozliczenia")});
    r->CloseWindow();
}

// The settlement is one transaction: whichever position fails, nothing is billed, no reading is stored, the window
// stays open and the user is told why.
TEST_F(StockOpsUiTest, AWaterSettlementFailingAtAnyStepWritesNothing) {
    wodaKlienta5();
    // A line of the item named in the table is refused, as a failing step would be.
    db().execScript(QStringLiteral(R"(
        CREATE TABLE test_awaria (Indeks text);
        CREATE FUNCTION test_awaria() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF EXISTS (SELECT 1 FROM test_awaria a WHERE a.Indeks = NEW.Indeks::text) THEN
                RAISE EXCEPTION 'awaria pozycji %', NEW.Indeks;
            END IF;
            RETURN NEW;
        END $$;
        CREATE TRIGGER test_awaria BEFORE INSERT ON tblDokTransSzcz FOR EACH ROW EXECUTE FUNCTION test_awaria();)"));
    // Remembered once for all rounds: as each one must fail, the stored reading may not change
    // between them either.
    const QString przed = db().scalar(QStringLiteral("SELECT trim_scale(Stan) || ' ' || DataStanu::date FROM "
                                                     "tblKlienciStaleIndeksy WHERE UID = '{LICZ}'"))
                              .toString();
    // The table holds one item at a time, so exactly one position fails per round. Whatever order
    // the positions are written in, one of them is last, and in its round the lines already
    // inserted have to be rolled back.
    for (const char* krok : {"WODA", "SCIEKI", "ABON"}) {
        SCOPED_TRACE(krok);
        db().exec(QStringLiteral("DELETE FROM test_awaria"));
        db().exec(QStringLiteral("INSERT INTO test_awaria VALUES (?)"), {QString::fromLatin1(krok)});
        // Each round gets a fresh document, so an empty list of lines speaks for that round alone.
        const QString wz = dokument(201);
        auto* r = qobject_cast<TF_RozliczWode*>(ShowMyForm(QStringLiteral("TF_RozliczWode")));
        r->DokUID = wz;
        r->IDOdbiorcy = 5;
        r->DataDokumentu = dzis();
        r->PobierzStany();
        QTest::keyClicks(r->Biezacy(TF_RozliczWode::Glowny), QStringLiteral("1250,00"));
        // Cleared just before the attempt, so the message checked below belongs to this
        // settlement.
        harness->dialogs.clear();
        EXPECT_FALSE(r->Rozlicz());
        EXPECT_TRUE(linie(wz).isEmpty());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(Stan) || ' ' || DataStanu::date FROM "
                                             "tblKlienciStaleIndeksy WHERE UID = '{LICZ}'"))
                      .toString(),
                  przed);
        EXPECT_TRUE(r->isVisible());
        // The text raised by the trigger must reach the user, not merely a general notice that
        // something failed.
        EXPECT_TRUE(harness->dialogs.join(QLatin1Char('\n')).contains(QStringLiteral("awaria pozycji")))
            << harness->dialogs.join(QLatin1Char('\n')).toStdString();
        // A failed settlement leaves the window open, so it is closed here before the next round
        // opens the form again.
        r->CloseWindow();
    }
}
