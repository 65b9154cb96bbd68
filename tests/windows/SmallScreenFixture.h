#pragma once

// The whole program in a main window of a 1366×768 screen, with what the windows a new user opened there show: an
// issue of client 5, a receipt of client 5 in euro, a customer order and an own order to turn into documents.
#include "DokListSteps.h"
#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_SelectIndeksyCennika.h"
#include "FU_SelectPozDoDok.h"
#include "FU_SelectPozycje.h"
#include "FU_SelectStanyMag.h"
#include "FU_ZamowieniaWlasne.h"
#include "FU_tbl_Zamowienia.h"
#include "FU_tsl_Grupy.h"
#include "FU_tsl_Kolory.h"
#include "ProgramHarness.h"
#include "SalesWindowFixture.h"
#include "U_DataWindow.h"
#include "U_NavButtons.h"
#include "U_Program.h"
#include "U_WinManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace kalvero::test {

class SmallScreenTest : public SalesWindowTest {
protected:
    SmallScreenTest() { withMainWindow = true; }
    void SetUp() override {
        SalesWindowTest::SetUp();
        // The dialogs that stand on their own (the search window) are laid out on the screen, not in the main
        // window: the screen must be the user's too (the test's CMake line gives the offscreen platform its size).
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768))
            << "run through ctest, which gives this program a 1366x768 screen";
        InstallProgram();
        F_MDI->resize(1366, 768);
        QApplication::processEvents();
    }
    void TearDown() override {
        UninstallProgram();
        SalesWindowTest::TearDown();
    }
    void shot(const QString& name) {
        QApplication::processEvents();
        SaveScreenshot(F_MDI, name);
    }
    void close(QWidget* w) {
        harness->answer = [](int, const QString&, int) { return 6; };
        CloseMyForm(w);
        QApplication::processEvents();
    }
    void closeAll() {
        for (QMdiSubWindow* s : F_MDI->mdiArea()->subWindowList())
            close(s->widget());
    }
    QWidget* area() const { return F_MDI->mdiArea()->viewport(); }

    // The documents, clients' orders and own orders the windows open on.
    void documents() {
        db().exec(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO "
                                 "NOTHING"));
        wz = issue(5, day(3, 2));
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10.00"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        pz = doc(1, 101, day(3, 3));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5, Waluta = 'EUR', Kurs = 4.2512, "
                                 "DzienTabeli = ?::date, NrTabeli = '047/A/NBP' WHERE UID = ?"),
                  {day(3, 2), pz});
        line(pz, QStringLiteral("V8"), QStringLiteral("3"), QStringLiteral("2.50"));
        db().execScript(QStringLiteral(R"(
            UPDATE tslKodyDok SET AutoNum = true;
            INSERT INTO tblZamowienia (UID, Nr, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
                VALUES ('{ZAM-1}', 7, 'K/15', 5, current_date, 14, 1, 'ZŁ');
            INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                           CenaZbytuBrutto) VALUES
                ('{ZAM-1}', '0001', 1, 1, 'V23', 10, 12.50, 15.38),
                ('{ZAM-1}', '0002', 1, 1, 'V8', 5, 6.00, 6.48);
            INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, DataZam, DataDost, SposobZaplaty,
                                             TerminZaplaty)
                VALUES ('{ZW-1}', 5, 1, current_date, current_date, 'przelew', current_date + 14);
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, VAT, CenaReal)
                VALUES ('{ZW-1-A}', '{ZW-1}', 1, 'V23', 10, '23', 4.00),
                       ('{ZW-1-C}', '{ZW-1}', 1, 'V8', 8, '8', 2.50);
        )"));
    }

    // A widget inside a panel folded to no size is hidden on purpose.
    static bool folded(QWidget* c, QWidget* window) {
        for (QWidget* p = c; p && p != window; p = p->parentWidget())
            if (p->width() <= 0 || p->height() <= 0)
                return true;
        return false;
    }
    // A window as a user opens it, named for its picture and for the test's trace.
    struct Opened {
        const char* name;
        std::function<QWidget*()> open;
    };
    // The stock-document window from the menu at the documents of a code, and at a document's lines; opened at a
    // document elsewhere; and made from an order's window, by "Generuj wydanie WZ" and "Wygeneruj PZ".
    QList<Opened> stockDocumentWindows() {
        return {
            {"the issues of code 201 from the menu", [this] { return documentsOf(true, 201); }},
            {"an issue's lines from the menu",
             [this] {
                 QWidget* dl = documentsOf(true, 201);
                 QTest::mouseClick(dl->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
                 return dl;
             }},
            {"a receipt in euro at its lines",
             [this] {
                 ShowDocInDokList(pz, false, 101);
                 return FindOpenForm(QStringLiteral("TF_DokList"));
             }},
            {"Generuj wydanie WZ",
             [this] {
                 if (auto* z = qobject_cast<TF_tbl_Zamowienia*>(ShowMyForm(QStringLiteral("TF_tbl_Zamowienia"))))
                     z->GenerujWydanie();
                 return savePicker();
             }},
            {"Wygeneruj PZ",
             [this] {
                 if (auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne"))))
                     z->WygenerujPZ();
                 return savePicker();
             }},
        };
    }
    // The item window, edited, with the assortment tree opened beside it by the node's "..." button.
    TDataWindow* itemWindowBesideTheTree() {
        // Nodes named as long as a name may be widen the tree's panel.
        db().exec(QStringLiteral("INSERT INTO tslAsortyment (Typ, Nazwa) VALUES ('GŁÓWNY', "
                                 "'Artykuły spożywcze przemysłowe'), ('GŁÓWNY', 'Materiały budowlane i farby')"));
        auto* w = qobject_cast<TDataWindow*>(ShowMyForm(QStringLiteral("TF_tbl_KartOp")));
        if (!w)
            return nullptr;
        QApplication::processEvents();
        w->Navigator()->BtnClick(navbEDIT);
        QTest::mouseClick(w->findChild<QPushButton*>("btnAsortyment"), Qt::LeftButton);
        QApplication::processEvents();
        return w;
    }
    // The pickers a user opens with rows to choose: the order lines for an issue and for a receipt, the lines to
    // correct and the prices to change.
    QList<Opened> pickers() {
        const QString fa = invoiceOf(wz, day(3, 2));
        db().exec(QStringLiteral("INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, "
                                 "CenaZbytuBrutto, Waluta) SELECT '{C-' || Indeks || '}', 'Centralny', WK, Indeks, "
                                 "'2026-01-01', 12.5, 15.38, 'ZŁ' FROM tblKartOp"));
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKolory (NrKoloru, Nazwa) VALUES ('01', 'Czerwień karminowa'), ('02', 'Zieleń butelkowa'),
                ('03', 'Błękit pruski ciemny');
            UPDATE tblKartOp SET Nazwa = 'Wiertarko-wkrętarka akumulatorowa z zestawem bitów'
             WHERE Indeks = 'V8';
            DELETE FROM tslGrupy WHERE Tabela = 'tblKartOp';
            INSERT INTO tslGrupy (Tabela, NrBitu, Opis, Waga) VALUES
                ('tblKartOp', 0, 'Towary sezonowe z importu', 1),
                ('tblKartOp', 2, 'Wyprzedaż końcówek serii', 4);
        )"));
        kor = doc(1, 213, day(3, 5));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5, DokSprz_UID = ? WHERE UID = ?"), {fa, kor});
        return {
            {"Generuj wydanie WZ",
             [] {
                 if (auto* z = qobject_cast<TF_tbl_Zamowienia*>(ShowMyForm(QStringLiteral("TF_tbl_Zamowienia"))))
                     z->GenerujWydanie();
                 return FindOpenForm(QStringLiteral("TF_SelectPozDoDok"));
             }},
            {"Wygeneruj PZ",
             [] {
                 if (auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne"))))
                     z->WygenerujPZ();
                 return FindOpenForm(QStringLiteral("TF_SelectPozDoDok"));
             }},
            {"Wybierz pozycje do korekty", [this] { return static_cast<QWidget*>(OtworzPozycjeDoKorekty(kor)); }},
            {"Wybierz pozycje cennika",
             [] {
                 auto* w =
                     qobject_cast<TF_SelectIndeksyCennika*>(ShowMyForm(QStringLiteral("TF_SelectIndeksyCennika")));
                 FiltrCennika f;
                 f.nrMag = 1;
                 f.wk = 1;
                 if (w)
                     w->PokazZmianeCen(f);
                 return static_cast<QWidget*>(w);
             }},
            {"Wybierz kolory",
             [] {
                 auto* w = qobject_cast<TF_SelectKolory*>(ShowMyForm(QStringLiteral("TF_SelectKolory")));
                 if (w)
                     w->PokazWybierzKolory({[](const QString&) {}}, {});
                 return static_cast<QWidget*>(w);
             }},
            {"Wybierz stany magazynu",
             [] {
                 auto* w = qobject_cast<TF_SelectStanyMag*>(ShowMyForm(QStringLiteral("TF_SelectStanyMag")));
                 if (w)
                     w->LoadPositions();
                 return static_cast<QWidget*>(w);
             }},
            {"Wybierz grupy",
             [] { return static_cast<QWidget*>(PokazWybierzGrupy(QStringLiteral("tblKartOp"), nullptr, false, 5)); }},
        };
    }
    static QString pictureName(const char* name) {
        return QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('\''));
    }

    // What a user would find cut in `window`: a shown label narrower or lower than its line of text, a button narrower
    // than its caption, or a widget lying beyond the window or the main window's area.
    QStringList cut(QWidget* window) const {
        QStringList out;
        struct Shown {
            QWidget* widget;
            QRect rect;
            QString text;
        };
        QList<Shown> shown;
        const QRect room = area()->rect();
        const QRect own = window->rect();
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(window) || folded(c, window))
                continue;
            QString text;
            bool whole = true;
            if (auto* l = qobject_cast<QLabel*>(c)) {
                text = l->text();
                if (text.isEmpty() || Qt::mightBeRichText(text))
                    continue;
                const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
                QString plain = text;
                if (l->buddy())
                    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                whole = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                      : r.width() >= l->fontMetrics().horizontalAdvance(plain) &&
                                            r.height() >= l->fontMetrics().height();
            } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                text = b->text();
                if (text.isEmpty())
                    continue;
                // (a small button of a fixed width holds its few letters with less than the style's padding)
                QString plain = text;
                plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                const auto* tool = qobject_cast<QToolButton*>(b);
                whole = b->width() >= b->minimumSizeHint().width() ||
                        (!(tool && tool->menu()) && b->width() >= b->fontMetrics().horizontalAdvance(plain) + 8);
            } else {
                continue;
            }
            // Hidden behind the edge of a panel, the window or the main window's area counts as cut as well.
            const QRect inWindow(c->mapTo(window, QPoint(0, 0)), c->size());
            const QRect inArea(area()->mapFromGlobal(c->mapToGlobal(QPoint(0, 0))), c->size());
            // (a panel docked beside the area is measured against its own edges only)
            const bool inMdi = area()->isAncestorOf(window);
            for (QWidget* p = c->parentWidget(); whole && p && p != window; p = p->parentWidget())
                whole = QRect(QPoint(0, 0), p->size()).contains(QRect(c->mapTo(p, QPoint(0, 0)), c->size()));
            if (!whole || !own.contains(inWindow) || (inMdi && !room.contains(inArea)))
                out << QStringLiteral("%1 \"%2\" %3 wide at %4")
                           .arg(c->objectName(), text)
                           .arg(c->width())
                           .arg(inArea.x());
            shown.append({c, inWindow, text});
        }
        // Nor does one caption lie over another.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (shown[i].rect.intersects(shown[j].rect) && !shown[i].widget->isAncestorOf(shown[j].widget) &&
                    !shown[j].widget->isAncestorOf(shown[i].widget))
                    out << QStringLiteral("\"%1\" over \"%2\"").arg(shown[i].text, shown[j].text);
        return out;
    }
    // The sub-window of `w` lies inside the main window's area.
    ::testing::AssertionResult fits(QWidget* w) const {
        QMdiSubWindow* sub = SubWindowOf(w);
        if (!sub)
            return ::testing::AssertionFailure() << "no sub-window";
        if (area()->rect().contains(sub->geometry()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << sub->width() << "x" << sub->height() << " at " << sub->x() << ","
                                             << sub->y() << " in " << area()->width() << "x" << area()->height();
    }

    QString wz, pz, kor;

private:
    QWidget* documentsOf(bool rozchod, int kod) {
        QWidget* dl = ShowMyForm(QStringLiteral("TF_DokList"));
        if (!dl)
            return nullptr;
        QApplication::processEvents();
        OpenDocumentsOfCode(dl, rozchod, kod);
        return dl;
    }
    // The picker's "Zapisz", which opens the stock-document window at the document it made.
    QWidget* savePicker() {
        auto* p = qobject_cast<TF_SelectPozDoDok*>(FindOpenForm(QStringLiteral("TF_SelectPozDoDok")));
        if (!p || p->Grid()->rowCount() == 0 || !p->Zapisz())
            return nullptr;
        QApplication::processEvents();
        return FindOpenForm(QStringLiteral("TF_DokList"));
    }
};

} // namespace kalvero::test
