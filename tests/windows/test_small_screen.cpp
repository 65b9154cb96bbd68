// The windows a new user found cut on a 1366×768 screen, opened the way the user opened them: each lies inside the
// main window's area with every caption whole.
#include "EveryWindow.h"
#include "FU_Search.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_Wplaty.h"
#include "SmallScreenFixture.h"
#include "U_SearchInfo.h"
#include "U_WplatyWindows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

using namespace kalvero;
using kalvero::test::OpenDocumentsOfCode;
using kalvero::test::OpenEveryRegisteredWindow;
using kalvero::test::SmallScreenTest;

namespace {

class SmallScreenLayout : public SmallScreenTest {
protected:
    void SetUp() override {
        SmallScreenTest::SetUp();
        documents();
    }

    // Hands `look` every registered window as it opens and at each page of its tabs in turn, then the search window
    // over every list it searches, each with what the user sees in it: an invoice of the issue, an invoice of the
    // purchase register and a production order with a product.
    void everyPage(const std::function<void(const QString& where, QWidget* w, QMdiSubWindow* sub)>& look) {
        invoiceOf(wz, day(3, 2));
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, DataWplywu, SposobZaplaty, Kwota,
                                      Zaplacono, IDOdbiorcy)
                VALUES (1, 'FaVat', 'F/78', current_date, current_date, 'przelew', 553.50, 0, 5);
            INSERT INTO tslNryZlecen (UID, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
                VALUES ('{ZL-1}', 'ZL/1', 'Zlecenie pierwsze', current_date, 5, 'ZŁ');
            INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES ('{ZL-1}', 1, 'V23', 3, 10);
        )"));
        harness->answer = [](int, const QString&, int) { return 7; };
        OpenEveryRegisteredWindow([&](const QString& cls, QWidget* w) {
            look(cls, w, SubWindowOf(w));
            for (QTabWidget* pages : w->findChildren<QTabWidget*>()) {
                if (!pages->isVisibleTo(w))
                    continue;
                for (int i = 0; i < pages->count(); ++i) {
                    if (!pages->isTabEnabled(i) || i == pages->currentIndex())
                        continue;
                    pages->setCurrentIndex(i);
                    // The page's own steps, then the growth they queue.
                    QApplication::processEvents();
                    QApplication::processEvents();
                    look(cls + QStringLiteral(" \"") + pages->tabText(i) + u'"', w, SubWindowOf(w));
                }
            }
            closeAll();
        });
        TF_Search& search = harness->Search();
        for (const TZorv_SearchInfoItem& def : SearchInfoItems()) {
            search.ShowSearch(def.Table, false, nullptr);
            // A key every register can take: "1" reads as a number and as text alike.
            for (QLineEdit* key : search.findChildren<QLineEdit*>()) {
                if (!key->objectName().startsWith(QLatin1String("key_")) || key->isReadOnly() ||
                    (search.Result() && search.Result()->active() && !search.Result()->isEmpty()))
                    continue;
                key->setText(QStringLiteral("1"));
                search.DoSearch(false);
                key->clear();
            }
            QApplication::processEvents();
            QApplication::processEvents();
            look(QStringLiteral("TF_Search ") + def.Table, &search, nullptr);
            search.CloseResult();
            search.hide();
        }
    }
};

// The window's top bar (the direction, the period, the client filter, the document line and its buttons) and its
// totals read whole, whether it is opened from the menu or at a document from an order's window, as another window
// stands open beside it.
TEST_F(SmallScreenLayout, TheStockDocumentWindowShowsEveryCaptionWholeInEachState) {
    for (const Opened& s : stockDocumentWindows()) {
        SCOPED_TRACE(s.name);
        QWidget* dl = s.open();
        ASSERT_NE(dl, nullptr) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(fits(dl));
        const QStringList c = cut(dl);
        EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
        closeAll();
    }
}

// Opening the assortment tree beside the item window leaves the window inside the area, its page tabs read whole
// and clear of the window's buttons.
TEST_F(SmallScreenLayout, TheItemWindowStaysWholeBesideTheAssortmentPanel) {
    TDataWindow* w = itemWindowBesideTheTree();
    ASSERT_NE(w, nullptr);
    QWidget* panel = F_MDI->findChild<QWidget*>(QStringLiteral("ToolPan_ASORT"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(fits(w));
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pcKartOp"));
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->tabBar();
    QStringList c = cut(w) + cut(panel);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab(bar->mapTo(w, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        if (!bar->rect().contains(bar->tabRect(i)) || !w->rect().contains(tab))
            c << QStringLiteral("tab \"%1\"").arg(bar->tabText(i));
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || bar->isAncestorOf(b))
                continue;
            if (QRect(b->mapTo(w, QPoint(0, 0)), b->size()).intersects(tab))
                c << QStringLiteral("tab \"%1\" under \"%2\"").arg(bar->tabText(i), b->text());
        }
    }
    EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
    w->Navigator()->BtnClick(navbCANCEL);
}

// A picker opens as wide as its columns need, within the area, so that its rows read without scrolling sideways.
TEST_F(SmallScreenLayout, PickersShowTheirColumnsWithoutScrollingSideways) {
    for (const Opened& p : pickers()) {
        SCOPED_TRACE(p.name);
        QWidget* w = p.open();
        ASSERT_NE(w, nullptr) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        QApplication::processEvents();
        auto* grid = w->findChild<QAbstractItemView*>();
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_TRUE(fits(w));
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "a window " << SubWindowOf(w)->width() << " wide";
        QStringList c = cut(w);
        // Nor is a column's title cut.
        QHeaderView* header = qobject_cast<QTableView*>(grid) ? qobject_cast<QTableView*>(grid)->horizontalHeader()
                                                              : qobject_cast<QTreeView*>(grid)->header();
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i))
                c << QStringLiteral("column \"%1\" %2 wide")
                         .arg(grid->model()->headerData(i, Qt::Horizontal).toString())
                         .arg(header->sectionSize(i));
        EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
        closeAll();
    }
}

// The receivables and the issued duplicates open as wide as their columns need, within the area: the amounts and
// dates read without scrolling sideways, and an amount shows its two decimals.
TEST_F(SmallScreenLayout, TheReceivablesAndTheDuplicatesShowTheirColumnsWithoutScrollingSideways) {
    const QString fa = invoiceOf(wz, day(3, 2));
    db().exec(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, NrDuplikatu, Data) VALUES (?, 1, ?::date)"),
              {fa, day(3, 3)});
    const QList<Opened> lists = {
        {"the receivables",
         [] {
             PokazNaleznosci(1, 5, 0);
             return FindOpenForm(QStringLiteral("TF_Naleznosci"));
         }},
        {"the issued duplicates", [] { return ShowMyForm(QStringLiteral("TF_PrzegladDupl")); }},
    };
    for (const Opened& l : lists) {
        SCOPED_TRACE(l.name);
        QWidget* w = l.open();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        auto* grid = w->findChild<QAbstractItemView*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(fits(w));
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "a window " << SubWindowOf(w)->width() << " wide";
        shot(QStringLiteral("1366x768_5_") + pictureName(l.name));
        closeAll();
    }
    PokazNaleznosci(1, 5, 0);
    QApplication::processEvents();
    auto* grid = FindOpenForm(QStringLiteral("TF_Naleznosci"))->findChild<QAbstractItemView*>();
    ASSERT_GT(grid->model()->rowCount(), 0);
    QStringList wiersz;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        wiersz << grid->model()->index(0, c).data().toString();
    EXPECT_TRUE(wiersz.contains(QStringLiteral("24,60")) && !wiersz.contains(QStringLiteral("24,6")))
        << wiersz.join(u'|').toStdString();
    closeAll();
}

// The header of a correction reads whole: the corrected document's kind, number and both its dates stand inside the
// page without scrolling sideways.
TEST_F(SmallScreenLayout, TheCorrectionsHeaderReadsWithoutScrollingSideways) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'DokSprz_NrDok' WHERE KodDok = 201"));
    QWidget* dl = ShowMyForm(QStringLiteral("TF_DokList"));
    ASSERT_NE(dl, nullptr);
    QApplication::processEvents();
    OpenDocumentsOfCode(dl, true, 201);
    dl->findChild<QTabWidget*>(QStringLiteral("pcDokList"))->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* row = dl->findChild<QWidget*>(QStringLiteral("DNRow_DokSprz_NrDok"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isVisibleTo(dl));
    auto* scroll = qobject_cast<QScrollArea*>(
        dl->findChild<QWidget*>(QStringLiteral("panDokument"))->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    for (const char* f : {"edDokSprz_DataWyst", "edDokSprz_DataSprz"}) {
        QWidget* e = row->findChild<QWidget*>(QString::fromLatin1(f));
        ASSERT_NE(e, nullptr) << f;
        const QRect inView(e->mapTo(scroll->viewport(), QPoint(0, 0)), e->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << f;
    }
    const QStringList c = cut(dl);
    EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
    closeAll();
}

// The captions of a header stand on their rows at the captions' one width, each just before its row's first field:
// "Waluta" beside the currency whether the rate's fields beside it show (a receipt in euro) or not (a new issue in
// złoty), as "Magazyn" and every other caption of the header.
TEST_F(SmallScreenLayout, EachHeaderCaptionStandsBesideItsField) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'Nr_Mag,IDOdbWew,Nr_Faktury,Data_Faktury,"
                             "Termin_Zaplaty,Zamowienie,ZamowienieNaDzien,Opis,NrZlecenia,SymbDysp,SymbBran,'"));
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } cases[] = {
        {"euro",
         [this] {
             ShowDocInDokList(pz, false, 101);
             return FindOpenForm(QStringLiteral("TF_DokList"));
         }},
        {"zloty_nowy",
         [] {
             QWidget* dl = ShowMyForm(QStringLiteral("TF_DokList"));
             QApplication::processEvents();
             OpenDocumentsOfCode(dl, true, 201);
             static_cast<TDataWindow*>(dl)->Navigator()->BtnClick(navbADD);
             return dl;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* dl = c.open();
        ASSERT_NE(dl, nullptr);
        dl->findChild<QTabWidget*>(QStringLiteral("pcDokList"))->setCurrentIndex(1);
        QApplication::processEvents();
        shot(QStringLiteral("1366x768_TF_DokList_naglowek_") + QString::fromLatin1(c.name));
        QWidget* page = dl->findChild<QWidget*>(QStringLiteral("panDokument"));
        ASSERT_NE(page, nullptr);
        QStringList shown, misplaced;
        for (QWidget* row :
             page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^DNRow_")), Qt::FindDirectChildrenOnly)) {
            if (!row->isVisibleTo(dl))
                continue;
            auto* caption = row->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            QWidget* field = nullptr;
            for (QWidget* f : row->findChildren<QWidget*>())
                if (f->isVisibleTo(row) && f->focusPolicy() != Qt::NoFocus &&
                    (!field || f->mapTo(row, QPoint(0, 0)).x() < field->mapTo(row, QPoint(0, 0)).x()))
                    field = f;
            if (!caption || caption->text().isEmpty() || !field)
                continue;
            shown << caption->text();
            const QRect cr(caption->mapTo(row, QPoint(0, 0)), caption->size());
            const QRect fr(field->mapTo(row, QPoint(0, 0)), field->size());
            if (cr.left() > 4 || cr.right() >= fr.left() || fr.left() - cr.right() > 16 ||
                qAbs(cr.center().y() - fr.center().y()) > 3)
                misplaced << QStringLiteral("\"%1\" at x %2, its field %3 at x %4")
                                 .arg(caption->text())
                                 .arg(cr.x())
                                 .arg(field->objectName())
                                 .arg(fr.x());
        }
        EXPECT_TRUE(shown.contains(QStringLiteral("Waluta")) && shown.contains(QStringLiteral("Magazyn")))
            << shown.join(u'|').toStdString();
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(u'\n').toStdString();
        static_cast<TDataWindow*>(dl)->Navigator()->BtnClick(navbCANCEL);
        closeAll();
    }
}

// Every amount of money a window lists shows its two decimals ("73,80", "20,00", never "73,8" or "20"): the
// receivables, a bank statement's payments, a sales document's lines, the lines to correct and the purchase
// register, each at a row of its own.
TEST_F(SmallScreenLayout, EveryAmountAListShowsHasItsTwoDecimals) {
    const QString fa = invoiceOf(wz, day(3, 2));
    db().exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NrRap, NR) VALUES ('{KP-1}', 'O', 1, "
                             "?::timestamp, 1, 'KP/1')"),
              {day(3, 3)});
    db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES ('{KP-1}', "
                             "?, 20)"),
              {fa});
    kor = doc(1, 213, day(3, 5));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5, DokSprz_UID = ? WHERE UID = ?"), {fa, kor});
    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, SposobZaplaty, Kwota, "
                             "Zaplacono, IDOdbiorcy) VALUES (1, 'FaVat', 'Z/1', ?::timestamp, 'przelew', 73.8, 20, 5)"),
              {day(3, 2)});
    // The titles of money columns, as the windows name them.
    static const QStringList money = {QStringLiteral("Cena"),           QStringLiteral("Cena netto"),
                                      QStringLiteral("Cena brutto"),    QStringLiteral("Cena po upuście"),
                                      QStringLiteral("Kwota faktury"),  QStringLiteral("Zapłacono"),
                                      QStringLiteral("Pozostało"),      QStringLiteral("Kwota"),
                                      QStringLiteral("Kwota netto"),    QStringLiteral("Do zapłaty"),
                                      QStringLiteral("Wpłaty"),         QStringLiteral("Podatek VAT"),
                                      QStringLiteral("Wartość netto"),  QStringLiteral("Wartość VAT"),
                                      QStringLiteral("Wartość brutto"), QStringLiteral("Kwota waluty")};
    static const QRegularExpression twoDecimals(
        QStringLiteral("^-?[0-9]{1,3}([. ]?[0-9]{3})*,[0-9]{2,4}( [^0-9 ]+)?$"));
    const QList<Opened> windows = {
        {"the receivables",
         [] {
             PokazNaleznosci(1, 5, 0);
             return FindOpenForm(QStringLiteral("TF_Naleznosci"));
         }},
        {"the payments",
         [] {
             auto* w = qobject_cast<TF_tbl_Wplaty*>(ShowMyForm(QStringLiteral("TF_tbl_Wplaty")));
             if (w) {
                 w->UstawTyp(QStringLiteral("O"));
                 w->PageCtrl()->setCurrentIndex(1);
             }
             return static_cast<QWidget*>(w);
         }},
        {"the sales document's lines",
         [fa] {
             auto* w = qobject_cast<TF_tbl_DokSprzedazy*>(ShowMyForm(QStringLiteral("TF_tbl_DokSprzedazy")));
             if (w) {
                 w->SetTypDok(QStringLiteral("Faktura VAT"));
                 w->DokDataSet()->locate({QStringLiteral("UID")}, {fa});
                 w->findChild<QTabWidget*>()->setCurrentIndex(2);
             }
             return static_cast<QWidget*>(w);
         }},
        {"the lines to correct", [this] { return static_cast<QWidget*>(OtworzPozycjeDoKorekty(kor)); }},
        {"the purchase register", [] { return ShowMyForm(QStringLiteral("TF_tbl_RejZakupu")); }},
    };
    QStringList bad;
    for (const Opened& o : windows) {
        SCOPED_TRACE(o.name);
        QWidget* w = o.open();
        ASSERT_NE(w, nullptr) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        QApplication::processEvents();
        int amounts = 0;
        for (QAbstractItemView* g : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = g->model();
            if (!m || !g->isVisibleTo(w) || qobject_cast<QHeaderView*>(g))
                continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString title = m->headerData(c, Qt::Horizontal).toString();
                if (!money.contains(title))
                    continue;
                for (int r = 0; r < m->rowCount(); ++r) {
                    const QString text = m->index(r, c).data().toString();
                    if (text.isEmpty())
                        continue;
                    ++amounts;
                    if (!twoDecimals.match(text).hasMatch())
                        bad << QStringLiteral("%1: \"%2\" %3 in row %4")
                                   .arg(QString::fromUtf8(o.name), title, text)
                                   .arg(r);
                }
            }
        }
        EXPECT_GT(amounts, 0) << "no amount shown";
        shot(QStringLiteral("1366x768_5_kwoty_") + pictureName(o.name));
        closeAll();
    }
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}

// Every work window that lists rows opens as wide as its list's columns need, as far as the area allows: its list
// reads without scrolling sideways, or the window already fills the area's width.
TEST_F(SmallScreenLayout, EveryListOpensAsWideAsItsColumnsAllowInTheArea) {
    invoiceOf(wz, day(3, 2));
    harness->answer = [](int, const QString&, int) { return 7; };
    QStringList narrow;
    OpenEveryRegisteredWindow([&](const QString& cls, QWidget* w) {
        QMdiSubWindow* sub = SubWindowOf(w);
        if (sub && !sub->isMaximized() && sub->width() < area()->width())
            for (QAbstractItemView* g : w->findChildren<QAbstractItemView*>()) {
                if (!g->isVisibleTo(w) || folded(g, w) || !g->horizontalScrollBar()->isVisible())
                    continue;
                narrow << QStringLiteral("%1 %2 wide: %3").arg(cls).arg(sub->width()).arg(g->objectName());
            }
        closeAll();
    });
    EXPECT_TRUE(narrow.isEmpty()) << narrow.join(u'\n').toStdString();
}

// How wide a list box must be to show its widest entry whole, as the box itself reckons it when it fits its contents.
int WidthForEntries(const QComboBox* box) {
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = qMax(text, box->fontMetrics().horizontalAdvance(box->itemText(i)) +
                              (box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4));
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    return box->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, box->fontMetrics().height()), box)
        .width();
}

// Every registered window on a 1366×768 screen, each page of its tabs in turn, and the search window over every list
// it searches: a list scrolls sideways only when its columns are wider than the area could ever show, no caption is
// cut, and a list box is as wide as its widest entry.
TEST_F(SmallScreenLayout, EveryWindowReadsWholeOnEachOfItsPages) {
    QStringList faults;
    everyPage([&](const QString& where, QWidget* w, QMdiSubWindow* sub) {
        for (QAbstractItemView* g : w->findChildren<QAbstractItemView*>()) {
            if (!g->isVisibleTo(w) || folded(g, w) || !g->horizontalScrollBar()->isVisible())
                continue;
            QHeaderView* header = qobject_cast<QTableView*>(g)  ? qobject_cast<QTableView*>(g)->horizontalHeader()
                                  : qobject_cast<QTreeView*>(g) ? qobject_cast<QTreeView*>(g)->header()
                                                                : nullptr;
            if (!header)
                continue;
            // Beside its columns the window keeps its frame, margins and neighbours: all of it must fit too.
            const int outer = sub ? sub->width() : w->window()->width();
            const int room = sub ? area()->width() : w->screen()->availableGeometry().width();
            const int besides = outer - g->viewport()->width();
            if (header->length() + besides <= room)
                faults << QStringLiteral("%1: %2 scrolls sideways, its columns %3 wide in a window %4 wide")
                              .arg(where, g->objectName())
                              .arg(header->length())
                              .arg(outer);
        }
        for (const QString& c : cut(w))
            faults << where + QStringLiteral(": ") + c;
        for (QComboBox* box : w->findChildren<QComboBox*>())
            if (box->isVisibleTo(w) && !folded(box, w) && box->width() < WidthForEntries(box))
                faults << QStringLiteral("%1: list %2 %3 wide cuts \"%4\"")
                              .arg(where, box->objectName())
                              .arg(box->width())
                              .arg(box->currentText());
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A date reads as a date wherever a window shows one, in its lists and its fields: no time of day stands after it
// (the rows of the fixture are dated at midnight, so a time shown is one no user meant).
TEST_F(SmallScreenLayout, EveryDateIsShownWithoutATimeOfDay) {
    static const QRegularExpression withTime(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4} 00:00(:00)?$"));
    QStringList faults;
    everyPage([&](const QString& where, QWidget* w, QMdiSubWindow*) {
        for (QAbstractItemView* g : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = g->model();
            if (!m || !g->isVisibleTo(w) || folded(g, w) || qobject_cast<QHeaderView*>(g))
                continue;
            for (int r = 0; r < qMin(m->rowCount(), 20); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (const QString t = m->index(r, c).data().toString(); withTime.match(t).hasMatch())
                        faults << QStringLiteral("%1: %2 column \"%3\" shows %4")
                                      .arg(where, g->objectName(), m->headerData(c, Qt::Horizontal).toString(), t);
        }
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isVisibleTo(w) && !folded(e, w) && withTime.match(e->text()).hasMatch())
                faults << QStringLiteral("%1: %2 shows %3").arg(where, e->objectName(), e->text());
    });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
