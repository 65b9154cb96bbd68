/*
 * Tests printing from the user's side: the parameter window, the report menu and the entry points
 * that start a print or a preview. RepDataTest works on real TF_RepData windows over a seeded
 * database. A test puts the request into rep, builds the report list and then creates the window,
 * which reads rep through the global MyReport and writes its answers back on ok() or cancel().
 * EntryPointsTest puts counters in place of the parameter window, the preview and the printer, so
 * the order of calls can be checked without them. Both fixtures record and answer dialogs through
 * one hook and withdraw it with MyReport at the end.
 */
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_Preview.h"
#include "FU_RepData.h"
#include "PdfText.h"
#include "ProgramHarness.h"
#include "RU_Paragon.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "U_Common.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

// A parameter window over a fresh database, with its own preferences and program folder.
class RepDataTest : public test::DbTest {
protected:
    // The order matters: the settings are moved to the temporary folder before they are cleared,
    // so the user's own are not touched and no remembered choice from elsewhere reaches a window.
    void SetUp() override {
        DbTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
        SetProgramDir(m_dir.path());
        // Warehouse 1 has two receipt codes, 101 and 102, and one issue code, 201; warehouse 2 has
        // a receipt code of its own. A list of receipt codes for warehouse 1 must therefore hold
        // two rows.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
            INSERT INTO tslFunkcjeDok (Kod, Nazwa) VALUES (1, 'Zakup'), (2, 'Sprzedaż') ON CONFLICT DO NOTHING;
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto) VALUES (1, 'Główny', 'Łódź'), (2, 'Zapasowy', 'Łódź');
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
                (1, 101, 'PZ', 'Zakup', 1, 1), (1, 102, 'PT', 'Zakup 2', 1, 1), (1, 201, 'WZ', 'Sprzedaż', 2, 2),
                (2, 105, 'PX', 'Zakup X', 1, 1);
        )"));
        G().CurrentMag = 1;
        G().RodzajWydrukuRaportu = 0;
        G().CurrentUser = QStringLiteral("tester");
        G().DataPracy = QDate(2024, 3, 5);
        rep.Conn = &db();
        // TF_RepData is created without arguments and finds its report through this global, so it
        // is set before any window is made.
        MyReport = &rep;
        // A dialog waiting for a user would stop the test, so each one is answered at once and its
        // text kept for the checks.
        SetDialogAnswerHook([this](int, const QString& t, int) {
            m_dialogs << t;
            return 2;
        });
    }
    // The global must not outlive rep, which is destroyed with the fixture. The database's own
    // tear-down comes last, after all that is set on top of it is withdrawn.
    void TearDown() override {
        SetDialogAnswerHook({});
        MyReport = nullptr;
        SetProgramDir(QString());
        DbTest::TearDown();
    }

    // The dispatcher's state for the stock-documents window on receipt document 17 of code 101.
    void fromStockDocument() {
        // Clearing the parameters lets a test call this again after a window has written its
        // answers to rep, and start anew.
        rep.Params.Clear();
        rep.ActiveClass = QStringLiteral("TF_DokList");
        rep.OwnerClass = NoFormClass;
        // No report is named, so the choice is left to KodDok.NazwaRaportu below, the report
        // belonging to the document's code.
        rep.ReportName.clear();
        rep.Title = QStringLiteral("Dokumenty magazynowe");
        rep.Params.SetValue(QStringLiteral("ActiveWindow_ClassName"), QStringLiteral("TF_DokList"));
        rep.Params.SetValue(QStringLiteral("KodDok.NazwaRaportu"), QStringLiteral("Przychód z zewnątrz"));
        rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("0001"));
        rep.Params.SetValue(QStringLiteral("KodDokP"), 101);
        rep.Params.SetValue(QStringLiteral("NrDok"), 17);
        rep.Kierunek = 1;
        // The list is built last, when the window class, the parameters and the direction of the
        // document are all set.
        rep.BuildReportList();
    }

    // The dispatcher's state for the statement of the row as the report menu asks for it; false when none is offered.
    bool forStatement(const TReportItem& row) {
        // Parameters of the statement handled before are dropped, so a loop over the registry
        // gives each one the same start. The statement is picked by name alone, with no window
        // behind it.
        rep.Params.Clear();
        rep.ActiveClass.clear();
        rep.OwnerClass = NoFormClass;
        rep.ReportName = row.Nazwa;
        return rep.BuildReportList();
    }

    // Gives the shown panels in window order, so one comparison covers both which panels are there
    // and how they are arranged.
    QList<int> shownIndices(TF_RepData& w) {
        QList<int> out;
        for (TParamPanel* p : w.shownPanels())
            out << p->index();
        return out;
    }

    QTemporaryDir m_dir;
    TMyReport rep;
    // Texts of the dialogs in the order they appeared. They pile up, so a test clears them before
    // a step whose dialogs it counts.
    QStringList m_dialogs;
};

} // namespace

// Three windows are opened over the same settings. The first is changed and accepted, the second
// has to bring those choices back for another document and is then cancelled, and the third shows
// what the cancelling left behind.
TEST_F(RepDataTest, FilledFromTheDocumentRememberedAndReadBack) {
    fromStockDocument();
    {
        auto* w = new TF_RepData;
        EXPECT_EQ(w->reportList()->currentText(), QStringLiteral("Przychód z zewnątrz")) << "the code's report";
        // The template list is withdrawn with the graphic engine.
        EXPECT_EQ(shownIndices(*w), (QList<int>{1, 3, 4, 13, 6, 9, 88, 7}));
        // The request gives the warehouse as "0001", while the panel holds the plain number of its
        // list row.
        EXPECT_EQ(w->panel(1)->value(), QStringLiteral("1"));
        EXPECT_EQ(w->panel(3)->combo()->count(), 2) << "receipt codes of warehouse 1";
        EXPECT_EQ(w->panel(3)->value(), QStringLiteral("101"));
        EXPECT_EQ(w->panel(4)->value(), QStringLiteral("17"));
        EXPECT_EQ(w->copiesEdit()->text(), QStringLiteral("2")) << "a document report starts with two copies";
        EXPECT_TRUE(w->duplicateBox()->isHidden());
        EXPECT_FALSE(w->xmlButton()->isEnabled());
        w->panel(13)->combo()->setCurrentIndex(1);
        w->panel(6)->combo()->setCurrentText(QStringLiteral("Tak"));
        w->panel(88)->combo()->setCurrentIndex(1);
        w->copiesEdit()->setText(QStringLiteral("3"));
        // With the box cleared, accepting must leave RepDataZamknij false, which lets the
        // parameter window come back after the print.
        w->closeBox()->setChecked(false);
        // The button itself is clicked, so its connection to the window's accepting code is tested
        // as well.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnYES")), Qt::LeftButton);
    }
    EXPECT_FALSE(rep.Cancelled);
    EXPECT_FALSE(rep.RepDataZamknij);
    EXPECT_EQ(rep.Copies, 3);
    EXPECT_EQ(rep.ReportName, QStringLiteral("Przychód z zewnątrz"));
    // Panels that were not touched, such as NrMag and NrDok, are handed over along with the
    // changed ones. Duplikat comes as 0 although its box is hidden.
    const std::pair<const char*, const char*> values[] = {{"NrMag", "1"},
                                                          {"KodDokP", "101"},
                                                          {"NrDok", "17"},
                                                          {"DokZak1_SposobSort", "1"},
                                                          {"DokSprz1_DotyczyFa", "Tak"},
                                                          {"NapisOrg", "Nie"},
                                                          {"DokSprz1_RodzWydruku", "-1"},
                                                          {"Duplikat", "0"}};
    for (const auto& [name, value] : values)
        EXPECT_EQ(rep.Params.GetValue(QString::fromLatin1(name)).toString(), QString::fromLatin1(value)) << name;

    // Another document of another code: the choices come back, the document's own values win.
    fromStockDocument();
    // Set after the common state and before the window is created, since the window takes its
    // document from the parameters then.
    rep.Params.SetValue(QStringLiteral("KodDokP"), 102);
    rep.Params.SetValue(QStringLiteral("NrDok"), 18);
    auto* w = new TF_RepData;
    EXPECT_EQ(w->panel(13)->value(), QStringLiteral("1"));
    EXPECT_EQ(w->panel(6)->value(), QStringLiteral("Tak"));
    EXPECT_EQ(w->panel(3)->value(), QStringLiteral("102"));
    EXPECT_EQ(w->panel(4)->value(), QStringLiteral("18"));
    // The remembered 3 wins over the two copies a document report otherwise starts with.
    EXPECT_EQ(w->copiesEdit()->text(), QStringLiteral("3"));
    EXPECT_FALSE(w->closeBox()->isChecked());
    // Cancelling remembers too.
    w->panel(13)->combo()->setCurrentIndex(0);
    w->cancel();
    // Cancelling also ends the round of parameter windows: RepDataZamknij is true although the
    // close box is still cleared.
    EXPECT_TRUE(rep.Cancelled);
    EXPECT_TRUE(rep.RepDataZamknij);
    fromStockDocument();
    auto* again = new TF_RepData;
    // The list was turned back to its first row just before the cancelling. The 0 shows that this
    // last state was kept and not the 1 from the accepted window.
    EXPECT_EQ(again->panel(13)->value(), QStringLiteral("0"));
    again->cancel();
}

TEST_F(RepDataTest, AStatementStartsWithOneCopyAndToday) {
    // The clock is held at 30 June 2024 so that "today" has a known value in the checks.
    Clock::setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    rep.Params.Clear();
    rep.ActiveClass.clear();
    rep.ReportName = QStringLiteral("Stan wartościowy magazynu");
    rep.BuildReportList();
    // An old date and five copies are planted as remembered choices. The window must pass over
    // both: the date is today's and a statement starts with one copy.
    SaveKeyValue(QStringLiteral("F_RepData"), QStringLiteral("TR_StanWart_StanWart_Data"),
                 QStringLiteral("01-01-2020"));
    SaveKeyValue(QStringLiteral("F_RepData"), QStringLiteral("Copies"), QStringLiteral("5"));
    auto* w = new TF_RepData;
    EXPECT_EQ(shownIndices(*w), (QList<int>{35, 1, 30, 89}));
    EXPECT_EQ(w->copiesEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->panel(35)->value(), QStringLiteral("30-06-2024")) << "\"Na dzień\" is always today";
    EXPECT_EQ(w->panel(89)->value(), QString());
    // The copies refuse 0 and anything above 99, and keep the last accepted value.
    for (const char* typed : {"0", "x", "4", "-5"}) {
        // Starting from 1, "0" and "x" are refused and leave 1, "4" is accepted, and "-5" is
        // refused and leaves 4.
        w->copiesEdit()->setText(QString::fromLatin1(typed));
        w->checkCopies();
    }
    EXPECT_EQ(w->copiesEdit()->text(), QStringLiteral("4"));
    w->cancel();
    // An empty date and time releases the clock, which is shared by the whole program and would
    // otherwise stay fixed for later tests.
    Clock::setFixedNow(QDateTime());
}

// Text is put into an edit and checkEdit called by panel number, which stands for leaving the
// field. Each panel then shows a corrected text, a fallback or nothing.
TEST_F(RepDataTest, EditsAreCheckedWhenLeft) {
    Clock::setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    rep.Params.Clear();
    rep.ReportName = QStringLiteral("Cennik");
    rep.BuildReportList();
    auto* w = new TF_RepData;
    struct Case {
        int panel;
        const char* typed;
        const char* shown;
    };
    // Panel 45 rounds to two places, so 12,345 becomes 12,35. It takes a dot as well as a comma,
    // and empties itself on 150 or on letters. Panels 105 and 106 fall back to the fixed clock's
    // month and year: 13 becomes 6 and 1899 becomes 2024, while 2 and 2030 stay.
    const Case cases[] = {
        {45, "12,345", "12,35"}, {45, "-99.5", "-99,50"}, {45, "150", ""},       {45, "abc", ""},      {49, "", ""},
        {105, "13", "6"},        {105, "2", "2"},         {106, "1899", "2024"}, {106, "2030", "2030"}};
    for (const Case& c : cases) {
        TParamPanel* p = w->panel(c.panel);
        // Panels without an edit have no text to check and are passed over.
        if (!p->edit())
            continue;
        p->edit()->setText(QString::fromUtf8(c.typed));
        w->checkEdit(c.panel);
        EXPECT_EQ(p->edit()->text(), QString::fromUtf8(c.shown)) << c.panel << " " << c.typed;
    }
    TParamPanel* rate = w->panel(50);
    // This panel does not empty itself on bad input: letters and a negative number both give 1,00,
    // so a rate is left in place for the statement.
    for (const auto& [typed, shown] : {std::pair{"abc", "1,00"}, std::pair{"4.2", "4,20"}, std::pair{"-1", "1,00"}}) {
        rate->edit()->setText(QString::fromLatin1(typed));
        w->checkEdit(50);
        EXPECT_EQ(rate->edit()->text(), QString::fromLatin1(shown));
    }
    // The client panel looks the number up in the database. Client 12 has to exist to be kept,
    // while the unknown 13 is wiped like a text that is no number.
    db().exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (12, 'Klient')"));
    TParamPanel* client = w->panel(40);
    for (const auto& [typed, shown] : {std::pair{"12", "12"}, std::pair{"13", ""}, std::pair{"x1", ""}}) {
        client->edit()->setText(QString::fromLatin1(typed));
        w->checkEdit(40);
        EXPECT_EQ(client->edit()->text(), QString::fromLatin1(shown)) << typed;
    }
    // "Wyczyść": lists and edits lose their values, dates stay.
    w->panel(53)->combo()->setCurrentIndex(1);
    w->panel(45)->edit()->setText(QStringLiteral("5,00"));
    w->clearValues();
    EXPECT_EQ(w->panel(53)->value(), QStringLiteral("-1"));
    EXPECT_EQ(w->panel(45)->value(), QString());
    EXPECT_EQ(w->panel(35)->value(), QStringLiteral("30-06-2024"));
    w->cancel();
    Clock::setFixedNow(QDateTime());
}

// Every date panel of every statement's parameter window takes dates as the document windows do: the program's
// form, with one-digit day and month, or the database's, shown back in the program's form; any other text is
// refused in Polish naming the panel, stays typed, and OK refuses to run the statement until it is corrected.
TEST_F(RepDataTest, EveryDatePanelTakesTypedDatesAndRefusesOtherTextKeepingIt) {
    // Today is fixed to a day that none of the accepted texts below names, so a panel falling back
    // to today would be noticed.
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    // Goes through key events as a user would. Select all and Delete empty the field before the
    // typing starts, which is why a panel that may be empty loses its date on the way. An empty
    // text types nothing and just confirms the emptied field with Return.
    const auto type = [](TDateField* f, const QString& text) {
        f->edit()->setFocus();
        f->edit()->selectAll();
        QTest::keyClick(f->edit(), Qt::Key_Delete);
        QTest::keyClicks(f->edit(), text);
        QTest::keyClick(f->edit(), Qt::Key_Return);
    };
    QSet<int> seen;
    int windows = 0;
    for (const TReportItem& row : ReportRegistry()) {
        // Statements with a parameter window class of their own do not use TF_RepData and are left
        // out.
        if (!row.isStatement() || row.ParamClass.compare(NoFormClass, Qt::CaseInsensitive) != 0)
            continue;
        if (!forStatement(row))
            continue;
        auto* w = new TF_RepData;
        // Accepting may destroy the window. The guarded pointer turns null then, so the checks
        // after ok() do not touch a deleted object.
        QPointer<TF_RepData> alive(w);
        w->show();
        QList<TParamPanel*> dates;
        for (TParamPanel* p : w->shownPanels())
            if (p->kind() == TParamKind::Date || p->kind() == TParamKind::DateOrEmpty)
                dates << p;
        // A window without dates has nothing to test here; it is cancelled so that it does not
        // stay open behind the next one.
        if (dates.isEmpty()) {
            w->cancel();
            continue;
        }
        ++windows;
        for (TParamPanel* p : dates) {
            const std::string where = (row.Nazwa + QStringLiteral(": ") + p->caption()).toStdString();
            auto* f = qobject_cast<TDateField*>(p->editor());
            ASSERT_NE(f, nullptr) << where;
            seen << p->index();
            // The last text, with spaces around it and a one-digit day, also sets the value
            // 01-12-2026 that the refusals below expect to find kept.
            for (const auto& [typed, read] :
                 {std::pair{"15-12-2026", "15-12-2026"}, std::pair{"5-1-2027", "05-01-2027"},
                  std::pair{"2026-12-20", "20-12-2026"}, std::pair{" 1-12-2026 ", "01-12-2026"}}) {
                m_dialogs.clear();
                type(f, QString::fromLatin1(typed));
                EXPECT_TRUE(m_dialogs.isEmpty()) << where << " " << typed << ": " << m_dialogs.join('|').toStdString();
                EXPECT_EQ(p->value(), QString::fromLatin1(read)) << where << " " << typed;
                EXPECT_EQ(f->edit()->text(), QString::fromLatin1(read)) << where << ": shown in the program's form";
            }
            // A cut-off date, a day that February lacks, dots for dashes, a two-digit year and a
            // word: each is refused on its own, with one message.
            for (const char* bad : {"16-12--", "31-02-2026", "15.12.2026", "15-12-26", "jutro"}) {
                m_dialogs.clear();
                type(f, QString::fromLatin1(bad));
                // Ends the test on a wrong count, because the next check reads the first message.
                ASSERT_EQ(m_dialogs.size(), 1) << where << " " << bad;
                EXPECT_EQ(m_dialogs.first(), QStringLiteral("Pole \"%1\": \"%2\" nie jest prawidłową datą (dd-mm-rrrr)")
                                                 .arg(p->caption(), QString::fromLatin1(bad)))
                    << where;
                EXPECT_EQ(f->edit()->text(), QString::fromLatin1(bad)) << where << ": the typed text stays";
                // The last date read is kept; emptied on the way (select all, Delete), a panel that may be empty
                // holds none.
                EXPECT_EQ(p->value(), p->kind() == TParamKind::Date ? QStringLiteral("01-12-2026") : QString())
                    << where << ": the last date read is kept";
                // OK runs nothing while the text is no date, and says so again.
                m_dialogs.clear();
                // Set to true beforehand, because accepting the window sets it to false. Finding
                // it still true shows that ok() went no further than the message.
                rep.Cancelled = true;
                w->ok();
                EXPECT_TRUE(alive && alive->isVisible()) << where << ": the window stays to be corrected";
                EXPECT_TRUE(rep.Cancelled) << where;
                EXPECT_EQ(m_dialogs.size(), 1) << where;
            }
            // An emptied panel is no date either, unless the panel may stay empty.
            m_dialogs.clear();
            type(f, QString());
            // Compares two truths: there is no message exactly when the panel may stay empty.
            EXPECT_EQ(m_dialogs.isEmpty(), p->kind() == TParamKind::DateOrEmpty) << where;
            // Leaves a valid date behind. Otherwise this panel would still hold up the accepting
            // of the window after the loop.
            type(f, QStringLiteral("2026-12-20"));
        }
        m_dialogs.clear();
        w->ok();
        // A closed window is either destroyed or merely hidden, depending on how it is closed;
        // both count.
        EXPECT_TRUE(!alive || !alive->isVisible())
            << row.Nazwa.toStdString() << ": " << m_dialogs.join('|').toStdString();
        EXPECT_FALSE(rep.Cancelled);
    }
    // Keeps the test from passing with nothing done, should the conditions above come to skip
    // nearly every statement.
    EXPECT_GT(windows, 20);
    // "Data od", "Data do", "Na dzień" and the dates that may stay empty were all typed into.
    for (int i : {16, 17, 35, 92, 93})
        EXPECT_TRUE(seen.contains(i)) << i;
    Clock::setFixedNow(QDateTime());
}

namespace {

// One panel as the user meets it: its parameter's name, caption, editor and its names, the list's rows, the edit's
// width and text, the button and the list beside it.
QString DescribePanel(const TParamPanel& p) {
    // The index comes first and is followed by a space, because ParameterBlocks takes the text
    // before the first space as the key of the line. The order of the parts is that of the stored
    // file, so changing it changes every block.
    QStringList parts{QString::number(p.index()),
                      ReportParamName(p.index()),
                      p.caption(),
                      QString::number(int(p.kind())),
                      QString::fromLatin1(p.editor()->metaObject()->className()),
                      p.objectName() + QLatin1Char('/') + p.editor()->objectName()};
    // List rows are written as value=text, so a change of what is handed over shows up even if the
    // visible text stays. Parts a panel lacks are left out and leave no empty place.
    if (const QComboBox* c = p.combo()) {
        QStringList rows;
        for (int i = 0; i < c->count(); ++i)
            rows << c->itemData(i).toString() + QLatin1Char('=') + c->itemText(i);
        parts << QStringLiteral("rows[%1]").arg(rows.join(QLatin1Char(';')));
    }
    if (const QLineEdit* e = p.edit())
        parts << QStringLiteral("edit[%1,%2]").arg(e->maxLength()).arg(e->text());
    if (const QPushButton* b = p.button())
        parts << QStringLiteral("button[%1,%2]").arg(b->text(), b->objectName());
    if (const QComboBox* l = p.list())
        parts << QStringLiteral("list[%1]").arg(l->objectName());
    return parts.join(QStringLiteral(" | "));
}

// The blocks of the text: a panel's line, keyed by its code, or a statement's heading with its indented lines.
QList<std::pair<QString, QStringList>> ParameterBlocks(const QStringList& lines) {
    // A line such as "35 | ..." opens a block with the key "35", and "== Cennik" one with the
    // whole heading as key. A line that begins with a space joins the block before it. If there is
    // none yet, it opens a block itself.
    QList<std::pair<QString, QStringList>> blocks;
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1Char(' ')) && !blocks.isEmpty())
            blocks.last().second << l;
        else
            blocks.append({l.startsWith(QStringLiteral("== ")) ? l : l.section(QLatin1Char(' '), 0, 0), {l}});
    }
    return blocks;
}

} // namespace

// Every panel the parameter window holds, and every statement's window as the user finds it: its panels in order with
// their captions, hints and list rows, and what OK hands to the statement when nothing is changed. The file beside the
// test holds what the window showed and handed over, a block a panel and a statement; a change to how parameters are
// declared must leave every block as it is. A new parameter or statement brings a block of its own, which the file
// need not hold; a change meant to alter a window is written into the file.
TEST_F(RepDataTest, EveryParameterWindowShowsAndHandsOverWhatItDid) {
    // The date panels put today into the text, so the day has to be the one the stored file was
    // written with.
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    // Gives the lists of currencies, regions and routes a row each, so that their content is
    // compared too.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'Euro') ON CONFLICT DO NOTHING;
        INSERT INTO tslRegiony (Nazwa) VALUES ('Północ');
        INSERT INTO tslTrasy (Nr, Nazwa) VALUES (3, 'Trasa 3');
    )"));
    QStringList lines;
    // The full set of panels is described once, from the first window opened. Each statement then
    // adds just the panels it shows.
    bool storeDone = false;
    for (const TReportItem& row : ReportRegistry()) {
        if (!row.isStatement())
            continue;
        if (!forStatement(row))
            continue;
        auto* w = new TF_RepData;
        if (!storeDone) {
            // Panels are numbered from 1. A number without a panel gets a line as well, so a panel
            // that disappears is a difference and not a gap.
            for (int i = 1; i <= int(ReportParamNames().size()); ++i)
                lines << (w->panel(i) ? DescribePanel(*w->panel(i)) : QStringLiteral("%1 no panel").arg(i));
            storeDone = true;
        }
        lines << QStringLiteral("== ") + row.Nazwa;
        QStringList names;
        // The names are collected while the window is open, as it may be gone after ok(), when the
        // handed-over values are read from rep.
        for (TParamPanel* p : w->shownPanels()) {
            lines << QStringLiteral("  ") + DescribePanel(*p) + QStringLiteral(" | hint[%1]").arg(p->toolTip());
            names << ReportParamName(p->index());
        }
        w->ok();
        EXPECT_FALSE(rep.Cancelled) << row.Nazwa.toStdString();
        // A parameter that was not handed over is written as "(none)", which tells it from one
        // handed over empty.
        for (const QString& n : names)
            lines << QStringLiteral("  => ") + n + QLatin1Char('=') + rep.Params.GetString(n, QStringLiteral("(none)"));
    }
    // The clock is released before the comparison, whose assertions may leave the test early.
    Clock::setFixedNow(QDateTime());

    QFile expected(kalvero::test::BuildPath(KALVERO_TEST_DATA "/parameter_windows.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList want = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // On a difference the whole text goes to a file beside the system's temporary files, to compare at leisure.
    const QString actual = QDir::temp().filePath(QStringLiteral("parameter_windows.actual.txt"));
    QFile got(actual);
    // The file is opened only after the texts are found to differ, so a passing run writes
    // nothing.
    if (lines != want && got.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        got.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    const QList<std::pair<QString, QStringList>> wanted = ParameterBlocks(want);
    const QList<std::pair<QString, QStringList>> shown = ParameterBlocks(lines);
    // Goes through the stored blocks and looks each up in the new text, so a block that exists
    // only in the new text passes and the order of blocks does not matter.
    for (const auto& [key, block] : wanted) {
        auto it = std::find_if(shown.begin(), shown.end(), [&key](const auto& b) { return b.first == key; });
        // Must hold before the block is read, since a missing key leaves no element to compare
        // with.
        ASSERT_NE(it, shown.end()) << key.toStdString() << " is gone; the whole text is in " << actual.toStdString();
        // Runs to the end of the longer block. Past the end of the shorter one value(i) gives an
        // empty text, so a line added or lost is a difference too.
        for (int i = 0; i < qMax(block.size(), it->second.size()); ++i)
            ASSERT_EQ(it->second.value(i).toStdString(), block.value(i).toStdString())
                << key.toStdString() << "; the whole text is in " << actual.toStdString();
    }
}

// A statement's window opens at the statement's one report whichever way it is reached: from the menu, or as the stock
// window stands active, with its code's report or without one.
TEST_F(RepDataTest, AStatementOpensAtItsOnlyReportFromEveryEntry) {
    // Each entry changes rep after forStatement has built the report list, which is how the
    // parameters of an active window come on top of a chosen statement.
    const struct Entry {
        const char* name;
        std::function<void()> set;
    } entries[] = {
        {"the menu", [] {}},
        {"the stock window active",
         [this] {
             rep.ActiveClass = QStringLiteral("TF_DokList");
             rep.Params.SetValue(QStringLiteral("ActiveWindow_ClassName"), QStringLiteral("TF_DokList"));
             rep.Params.SetValue(QStringLiteral("KodDok.NazwaRaportu"), QStringLiteral("Przychód z zewnątrz"));
         }},
        {"the stock window active at a code without a report",
         [this] {
             rep.ActiveClass = QStringLiteral("TF_DokList");
             rep.Params.SetValue(QStringLiteral("ActiveWindow_ClassName"), QStringLiteral("TF_DokList"));
         }},
    };
    QStringList empty;
    for (const TReportItem& row : ReportRegistry()) {
        if (!row.isStatement())
            continue;
        for (const Entry& e : entries) {
            // Called for every entry and not once per statement, because it clears the window
            // class and parameters that the entry before has set.
            if (!forStatement(row))
                continue;
            e.set();
            auto* w = new TF_RepData;
            // Failures are gathered and not asserted one by one, so a single run names every
            // statement and entry concerned.
            if (w->reportList()->count() != 1 || w->reportList()->currentIndex() != 0)
                empty << row.Nazwa + QStringLiteral(" from ") + QString::fromLatin1(e.name);
            w->cancel();
        }
    }
    EXPECT_TRUE(empty.isEmpty()) << empty.join(u'\n').toStdString();
}

// Accepting the window with the duplicate box ticked must write a row to tslDuplikaty for this
// invoice. No report is printed in the test, so the row has to come from the window itself.
TEST_F(RepDataTest, ADuplicateIsRegisteredBeforeThePrintout) {
    const QString uid =
        db().scalar(QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, NrDokumentu, DataWystawienia, "
                                   "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES "
                                   "(1, 'FaVat', 3, '2024-03-05', '2024-03-05', 1, 'gotówka', '2024-03-05') "
                                   "RETURNING UID"))
            .toString();
    rep.Params.Clear();
    rep.ActiveClass = QStringLiteral("TF_tbl_DokSprzedazy");
    rep.ReportName.clear();
    rep.Params.SetValue(QStringLiteral("ActiveWindow_ClassName"), QStringLiteral("TF_tbl_DokSprzedazy"));
    rep.Params.SetValue(QStringLiteral("DokSprz_UID"), uid);
    rep.Params.SetValue(QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat"));
    rep.Kierunek = 2;
    rep.BuildReportList();
    auto* w = new TF_RepData;
    // Choosing the report by hand brings up the duplicate box, which stays hidden for the stock
    // document tested earlier.
    w->reportList()->setCurrentText(QStringLiteral("Dokument sprzedaży"));
    EXPECT_FALSE(w->duplicateBox()->isHidden());
    EXPECT_EQ(w->panel(14)->value(), QStringLiteral("FaVat")) << "the document's kind is chosen";
    w->duplicateBox()->setChecked(true);
    w->ok();
    EXPECT_EQ(rep.Params.GetValue(QStringLiteral("Duplikat")).toInt(), 1);
    const DbRows rows =
        db().exec(QStringLiteral("SELECT Uzytkownik, Data, NrDuplikatu FROM tslDuplikaty WHERE FaUID = ?"), {uid});
    // One accepting gives one row. The user in it is compared with the database session's login
    // and not with the fixture's CurrentUser, "tester".
    ASSERT_EQ(rows.size(), 1);
    // In the name of the login that printed it, as the database knows the login.
    EXPECT_EQ(rows[0].str(QStringLiteral("Uzytkownik")),
              db().scalar(QStringLiteral("SELECT session_user::text")).toString());
    // 5 March 2024 is the fixture's DataPracy, not the day the test runs; the clock is not fixed
    // here.
    EXPECT_EQ(rows[0].date(QStringLiteral("Data")), QDate(2024, 3, 5));
}

TEST_F(RepDataTest, XmlFileHandsTheRowAndParametersOver) {
    rep.Params.Clear();
    rep.ReportName = QStringLiteral("Deklaracja INTRASTAT");
    rep.BuildReportList();
    auto* w = new TF_RepData;
    EXPECT_TRUE(w->xmlButton()->isEnabled());
    w->panel(115)->edit()->setText(QStringLiteral("Łódź"));
    // The XML button ends the window like a cancel, so no printout follows. The report row and the
    // parameters are left in RaportXML and ParametryXML for whoever writes the file.
    QTest::mouseClick(w->xmlButton(), Qt::LeftButton);
    EXPECT_TRUE(rep.Cancelled);
    EXPECT_EQ(rep.RaportXML.Nazwa, QStringLiteral("Deklaracja INTRASTAT"));
    EXPECT_EQ(rep.ParametryXML.GetValue(QStringLiteral("Miejsce")).toString(), QStringLiteral("Łódź"));
}

TEST_F(RepDataTest, TextTemplatesOfTheChosenReport) {
    // Switches to the text engine before the window is created. With the value 0 the fixture sets,
    // the window leaves the template panel out.
    G().RodzajWydrukuRaportu = 1;
    const QDir dir(GetTemplatesDir());
    // The names carry the document, the direction, the code and the title:
    // "Dokument_P_101_Wzor_A.prt" is the title Wzor_A for receipts of code 101. The files are
    // empty, as only their names are read here. The issue template, the invoice template and the
    // name without these parts must stay out of the receipt list.
    for (const char* f : {"Dokument_P_101_Wzor_A.prt", "Dokument_P_-1_Ogolny.prt", "Dokument_P_102_Inny.prt",
                          "Dokument_R_101_Rozchod.prt", "FaVat_R_0_Faktura.prt", "Zly.prt", "FaVat_H_Naglowek_1.rtf"}) {
        QFile file(dir.filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    fromStockDocument();
    auto* w = new TF_RepData;
    EXPECT_EQ(shownIndices(*w).first(), 100) << "the text engine shows the template list";
    EXPECT_EQ(w->textTemplates(), (QStringList{QStringLiteral("Wzor_A")}));
    // With code 101 chosen, the template of 102 and the one marked -1 are left out. Without a code
    // all three receipt templates are offered, in the order of their codes -1, 101, 102.
    w->panel(3)->setValue(QString());
    EXPECT_EQ(w->textTemplates(),
              (QStringList{QStringLiteral("Ogolny"), QStringLiteral("Wzor_A"), QStringLiteral("Inny")}));
    // The list gets its row first, so that the value set next can be found in it. The underscore
    // inside Naglowek_1 belongs to the title and is kept.
    w->panel(14)->setListRows({{QStringLiteral("FaVat"), QStringLiteral("Faktura VAT")}});
    w->panel(14)->setValue(QStringLiteral("FaVat"));
    EXPECT_EQ(w->rtfTemplates(), QStringList{QStringLiteral("Naglowek_1")});
    w->cancel();
}

// Reports whose names carry Polish letters get their own captions like any other.
TEST_F(RepDataTest, ReportSpecificCaptionsFollowTheChosenReport) {
    rep.Params.Clear();
    rep.ActiveClass.clear();
    rep.ReportName = QStringLiteral("Należności");
    rep.BuildReportList();
    auto* w = new TF_RepData;
    const struct {
        const char* report;
        const char* caption;
    } cases[] = {
        {"Należności", "Maska f-ry"}, {"Rozliczenie odchyleń w sprzedaży", "Maska"}, {"Należności", "Maska f-ry"}};
    // The first report is chosen again at the end, so a caption that changed once must also change
    // back.
    for (const auto& c : cases) {
        w->chooseReport(QString::fromUtf8(c.report));
        EXPECT_EQ(w->panel(107)->caption(), QString::fromUtf8(c.caption)) << c.report;
    }
    w->cancel();
}

// 5 is binary 101, so bits 0 and 2 are set and bit 1 is not. Bit 63 is the highest of the 64.
// Asking for bit 64 must give false and cannot be left to a shift, as shifting a 64-bit value by
// 64 is undefined in C++.
TEST(RepDataBits, IsBitSet) {
    EXPECT_TRUE(TF_RepData::IsBitSet(5, 0));
    EXPECT_FALSE(TF_RepData::IsBitSet(5, 1));
    EXPECT_TRUE(TF_RepData::IsBitSet(5, 2));
    EXPECT_FALSE(TF_RepData::IsBitSet(5, 63));
    EXPECT_TRUE(TF_RepData::IsBitSet(quint64(1) << 63, 63));
    EXPECT_FALSE(TF_RepData::IsBitSet(5, 64));
}

namespace {

// A form whose data fails while it is laid out.
class TR_Zepsuty : public TGraphicReportForm {
public:
    TR_Zepsuty() {
        // The lambda names its return type because its body just throws; the type deduced from it
        // would be void and not a table.
        l.Master(QStringLiteral("x"),
                 [](const TReportContext&) -> TReportTable { throw std::runtime_error("brak danych"); });
    }
    // Hands out a pointer to the form's own member, so the form has to live as long as the layout
    // is in use.
    std::vector<TReportLayout*> Layouts() override { return {&l}; }
    TReportLayout l;
};

class EntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
        MyReport = &rep;
        // The flags are global and block every start while set, so each test begins with fresh
        // ones.
        PrintFlags() = TPrintFlags();
        // The checks before a print pass at once. The template window answers false, meaning that
        // it does not take the print over, so the call goes on to the dispatcher.
        PrintingSeams().checks = [] { return true; };
        PrintingSeams().templateWindow = [](bool, const TReportRequest&) { return false; };
        // Plays a user who presses OK each time and asks for the window to close on the
        // m_closeAfter-th round. With the default 1 that is the first.
        rep.Hooks.runParamWindow = [this](const QString&) {
            ++m_windows;
            rep.Cancelled = false;
            rep.RepDataZamknij = m_windows >= m_closeAfter;
        };
        rep.Hooks.previewGraphic = [this](const TPreparedReport&) { ++m_previews; };
        // The comma counts the print and then returns true, which reports it as done.
        rep.Hooks.printGraphic = [this](const TPreparedReport&, int) { return ++m_prints, true; };
        SetDialogAnswerHook([this](int, const QString& t, int) {
            m_dialogs << t;
            return 2;
        });
        // Puts the failing form behind the statement that the first test prints by name.
        RegisterReportForm(QStringLiteral("TR_StanWart"), [](TMyReport&) { return std::make_unique<TR_Zepsuty>(); });
    }
    void TearDown() override {
        // Hook, global pointer and seams all refer to members of this fixture or may do so after a
        // test, so they are withdrawn before it is destroyed.
        SetDialogAnswerHook({});
        MyReport = nullptr;
        PrintingSeams() = TPrintingSeams();
    }
    QTemporaryDir m_dir;
    TMyReport rep;
    int m_windows = 0, m_previews = 0, m_prints = 0, m_closeAfter = 1;
    QStringList m_dialogs;
};

} // namespace

TEST_F(EntryPointsTest, AFailingReportReleasesTheGuardsSoTheNextPrintWorks) {
    // The parameter window is accepted, and the form then throws while its data is fetched.
    // DoPrint has to catch that and return with both flags down and the report unloaded.
    DoPrint(QStringLiteral("Stan wartościowy magazynu"));
    EXPECT_EQ(m_windows, 1);
    EXPECT_FALSE(m_dialogs.isEmpty()) << "the failure reaches the error handler";
    EXPECT_FALSE(PrintFlags().PrintBusy);
    EXPECT_FALSE(PrintFlags().PrintRunning);
    EXPECT_FALSE(rep.QR->IsLoaded());
    DoPrint(QStringLiteral("Stan wartościowy magazynu"));
    // The second call reaching the parameter window is the proof: with a flag left up it would
    // return before that.
    EXPECT_EQ(m_windows, 2);
}

TEST_F(EntryPointsTest, NothingStartsWhileAnotherPrintOrPreviewRuns) {
    // A running preview holds back both a print and another preview. Below, PrintBusy alone is
    // enough to hold back a preview.
    PrintFlags().PreviewRunning = true;
    DoPrint(QStringLiteral("Paragon"));
    DoPreviewReport(ReportRegistry()[34]);
    EXPECT_EQ(m_windows, 0);
    PrintFlags().PreviewRunning = false;
    PrintFlags().PrintBusy = true;
    DoPreview(QString());
    EXPECT_EQ(m_windows, 0);
}

TEST_F(EntryPointsTest, AStatementPreviewComesBackUntilClosed) {
    // A form with an empty layout can be prepared without data, so each round gets as far as the
    // preview.
    RegisterReportForm(QStringLiteral("TR_StanWartD"), [](TMyReport&) {
        struct F : TGraphicReportForm {
            TReportLayout l;
            std::vector<TReportLayout*> Layouts() override { return {&l}; }
        };
        return std::make_unique<F>();
    });
    // The first two windows leave RepDataZamknij false and the third sets it, so the preview goes
    // round three times.
    m_closeAfter = 3;
    // The statement is picked by its place in the registry, so a row inserted before it would
    // point this test at another form.
    DoPreviewReport(ReportRegistry()[35]);
    EXPECT_EQ(m_windows, 3);
    EXPECT_EQ(m_previews, 3);
    EXPECT_FALSE(PrintFlags().PreviewRunning);
    // With the template window taking the preview the dispatcher is never reached.
    PrintingSeams().templateWindow = [](bool, const TReportRequest&) { return true; };
    DoPreviewReport(ReportRegistry()[35]);
    // Still 3: the preview taken over by the template window opened no parameter window.
    EXPECT_EQ(m_windows, 3);
}

// A print has the window fill its request once, where the print starts: the template window and the dispatcher read
// what it filled, the caller's own parameters with it, and the reports offered follow its document's kind.
TEST_F(EntryPointsTest, APrintHasTheWindowFillItsRequestOnce) {
    // Stands for an active sales window and counts how many times it is asked to fill a request.
    // The counter is mutable because FillReportParams is const.
    struct TSalesWindow : IReportSource {
        mutable int fills = 0;
        QString ReportOwnerClass() const override { return QStringLiteral("TF_tbl_DokSprzedazy"); }
        QString ReportCaption() const override { return QStringLiteral("Dokumenty sprzedaży"); }
        void FillReportParams(TReportRequest& r) const override {
            ++fills;
            r.AddWindowParam();
            r.Kierunek = 2;
            r.SalesType = QStringLiteral("Paragon");
            r.Params.SetValue(QStringLiteral("DokSprz_UID"), QStringLiteral("{P}"));
        }
    } window;
    rep.Hooks.activeClassName = [] { return QStringLiteral("TF_tbl_DokSprzedazy"); };
    rep.Hooks.activeSource = [&window]() -> IReportSource* { return &window; };
    TReportRequest templateSaw;
    // Keeps a copy of the request as the template window receives it, then declines, so the
    // dispatcher gets the same print.
    PrintingSeams().templateWindow = [&templateSaw](bool, const TReportRequest& r) {
        templateSaw = r;
        return false;
    };
    QStringList offered;
    TMyVarItems params;
    // The list and the parameters are copied while the window would be open. Cancelling then ends
    // the print, so no form is needed.
    rep.Hooks.runParamWindow = [&](const QString&) {
        offered = rep.ReportList;
        params = rep.Params;
        rep.Cancelled = true;
    };
    // The request names no form as its owner and brings one parameter of its own, which must still
    // be there after the active window has added its values.
    TReportRequest asked = TReportRequest::ForOwner(NoFormClass);
    asked.Params.SetValue(QStringLiteral("Wywolujacy"), 3);
    DoPrint(QString(), asked);
    EXPECT_EQ(window.fills, 1);
    EXPECT_EQ(templateSaw.SalesType, QStringLiteral("Paragon")) << "the template window reads the filled request";
    EXPECT_EQ(templateSaw.Params.GetValue(QStringLiteral("DokSprz_UID")), QVariant(QStringLiteral("{P}")));
    EXPECT_EQ(params.GetValue(QStringLiteral("DokSprz_UID")), QVariant(QStringLiteral("{P}")));
    EXPECT_EQ(params.GetValue(QStringLiteral("Wywolujacy")), QVariant(3)) << "the caller's parameter is kept";
    // The sales kind "Paragon" narrows the offer to the two receipt reports; other sales reports
    // must not appear.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Paragon"), QStringLiteral("Paragon imienny")}));
}

// Whichever window fills in the sales document it prints gets the receipt: a new window needs no entry elsewhere.
TEST_F(EntryPointsTest, FiscalReceiptsOnlyForReceiptKindsOfSalesDocuments) {
    QStringList printed;
    // Stands in for the fiscal printer and records the UID of each receipt that gets that far.
    PrintingSeams().fiscalReceipt = [&](const QString& uid) {
        printed << uid;
        return true;
    };
    G().UzyjDrukarkiFiskalnej = true;
    // Defaults describe a request that may be printed, so each refusal below changes one thing in
    // it.
    auto request = [](const char* window, const char* kind, bool fiscal = true, const char* uid = "{U}") {
        TReportRequest r;
        r.Window = QString::fromLatin1(window);
        r.SalesType = QString::fromLatin1(kind);
        r.SalesUid = QString::fromLatin1(uid);
        r.Fiscal = fiscal;
        return r;
    };
    struct Case {
        const char* window;
        const char* kind;
        bool printed;
    };
    // The kind decides, not the window: the unknown TF_NoweOkno prints and TF_DokList with an
    // invoice does not. FaVatPar counts as a receipt. The kind is compared with its case, so
    // "paragon" is refused.
    for (const Case& c : {Case{"TF_tbl_DokSprzedazy", "Paragon", true}, Case{"tf_szybkafaktura", "FaVatPar", true},
                          Case{"TF_DokList", "FaVat", false}, Case{"TF_NoweOkno", "Paragon", true},
                          Case{"TF_DokList", "paragon", false}})
        EXPECT_EQ(PrintFiscalReceipt(request(c.window, c.kind)), c.printed) << c.window << " " << c.kind;
    EXPECT_EQ(printed, (QStringList{QStringLiteral("{U}"), QStringLiteral("{U}"), QStringLiteral("{U}")}));
    // A window that names no sales document prints no receipt.
    EXPECT_FALSE(PrintFiscalReceipt(request("TF_tbl_DokSprzedazy", "Paragon", true, "")));
    // The caller may keep the fiscal printer out of one print; the settings keep it out of all.
    EXPECT_FALSE(PrintFiscalReceipt(request("TF_tbl_DokSprzedazy", "Paragon", false)));
    G().UzyjDrukarkiFiskalnej = false;
    EXPECT_FALSE(PrintFiscalReceipt(request("TF_tbl_DokSprzedazy", "Paragon")));
    // The three refused calls after the loop sent nothing: the list still holds the three receipts
    // of the loop.
    EXPECT_EQ(printed.size(), 3);
}

TEST_F(EntryPointsTest, TheReportMenuFollowsTheRegistry) {
    QMenu zest;
    // An entry left over from before. The count of ten below leaves no place for it, so building
    // the menu has to clear it first.
    zest.addAction(QStringLiteral("stare"));
    BuildReportMenu(&zest);
    const QList<QAction*> top = zest.actions();
    // The seven named groups, the dash group's separator line with its two statements after it.
    ASSERT_EQ(top.size(), 10);
    // Entries 7 and 8 are the statements placed straight in the menu after the separator, so the
    // last named group sits at 9.
    const QList<QAction*> groups = {top[0], top[1], top[2], top[3], top[4], top[5], top[6], top[9]};
    EXPECT_EQ(groups[0]->objectName(), QStringLiteral("mmiR_1"));
    EXPECT_EQ(groups[0]->menu()->actions().size(), 29);
    EXPECT_EQ(groups[0]->menu()->actions()[0]->text(), QStringLiteral("1. Stan wartościowy magazynu"));
    EXPECT_EQ(groups[0]->menu()->actions()[0]->objectName(), QStringLiteral("miR_StanWart"));
    // Two rows share the ninth place of the registers: both are shown, in registry order.
    const QList<QAction*> registers = groups[1]->menu()->actions();
    ASSERT_EQ(registers.size(), 10);
    EXPECT_EQ(registers[8]->text(), QStringLiteral("9. Rejestr duplikatów szczegółowy"));
    EXPECT_EQ(registers[9]->text(), QStringLiteral("10. Sprzedaż użytkownikami"));
    EXPECT_EQ(registers[9]->property("Tag").toInt(), 102);
    // The dash group starts at its third place and has no name: a separator line, then its statements.
    EXPECT_TRUE(top[6]->isSeparator());
    EXPECT_EQ(top[6]->menu(), nullptr) << "no submenu named \"-\"";
    EXPECT_EQ(top[6]->objectName(), QStringLiteral("mmiR_7"));
    EXPECT_EQ(top[7]->text(), QStringLiteral("1. Zestawienie dokumentów transakcyjnych"));
    EXPECT_EQ(top[8]->text(), QStringLiteral("2. Zestawienie obrotów indeksami"));
    EXPECT_EQ(top[8]->property("Tag").toInt(), 131);
    EXPECT_EQ(groups[7]->menu()->actions().size(), 1);

    // Every statement of the registry is reachable from the menu.
    QSet<int> reached;
    // A group's submenu gives its statements, and an entry without one is looked at itself. A
    // missing Tag reads as 0, which keeps separators and headings out.
    for (QAction* a : top)
        for (QAction* item : a->menu() && !a->isSeparator() ? a->menu()->actions() : QList<QAction*>{a})
            if (item->property("Tag").toInt() > 0)
                reached.insert(item->property("Tag").toInt());
    int statements = 0;
    for (const TReportItem& r : ReportRegistry())
        statements += r.Grupa > 0 ? 1 : 0;
    // Tags are gathered in a set, so two statements sharing one would count once. Equal numbers
    // therefore also mean that each has a tag of its own.
    EXPECT_EQ(reached.size(), statements);
}

// Opened in the main window of a 1366×768 screen, a statement's parameter window is as large as its editors need
// where the work area has room, though a smaller size was remembered for it; a list under the pointer turns with the
// wheel only once it has the focus, else the wheel scrolls the parameters.
TEST_F(RepDataTest, InTheMainWindowParametersOpenWholeAndTheWheelPassesOverLists) {
    test::ProgramHarness harness;
    TF_MDI& glowne = harness.MainWindow(true);
    // 30 pixels of the screen's height are left for a desktop panel.
    glowne.resize(1366, 768 - 30);
    QApplication::processEvents();
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    RegisterRepDataWindow();
    // The size and place are written before the window opens, as they would be from an earlier
    // session: 548 wide, 440 high, and 10 for both positions. The conditional picks the value by
    // the first letter of the key.
    for (const char* key : {"Width", "Height", "Position.Left", "Position.Top"})
        prefs::Write(QStringLiteral("WinPrefs\\F_RepData"), QString::fromLatin1(key),
                     QString::fromLatin1(key[0] == 'W'   ? "548"
                                         : key[0] == 'H' ? "440"
                                                         : "10"));
    rep.Params.Clear();
    rep.ActiveClass.clear();
    rep.ReportName = QStringLiteral("Analiza sprzedaży fakturowanej");
    rep.BuildReportList();
    // The cast relies on RegisterRepDataWindow having registered this class under the name asked
    // for.
    auto* w = static_cast<TF_RepData*>(ShowMyForm(QStringLiteral("TF_RepData")));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    const QSize area = glowne.mdiArea()->viewport()->size();
    // The window sits inside a sub-window of the main window. That one, with its frame and title,
    // has to fit the work area.
    QWidget* sub = w->parentWidget();
    EXPECT_LE(sub->width(), area.width());
    EXPECT_LE(sub->height(), area.height());
    auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("sbParams"));
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "panels cut at the right";
    if (scroll->verticalScrollBar()->isVisible()) {
        // A vertical scroll bar is accepted only when the sub-window is within 40 pixels of the
        // area's height; in an area 600 high it must be at least 560.
        EXPECT_GE(sub->height() + 40, area.height()) << "parameters below the edge while the area has room";
    }
    for (TParamPanel* p : w->shownPanels())
        for (QWidget* e : {p->editor(), static_cast<QWidget*>(p->button())})
            if (e && e->isVisible()) {
                // The right edge is converted to the window's coordinates, since an editor's own
                // position is relative to its panel.
                const int right = e->mapTo(w, QPoint(e->width(), 0)).x();
                EXPECT_LE(right, w->width()) << p->index();
            }
    test::SaveScreenshot(&glowne, QStringLiteral("parametry_w_oknie_glownym"));

    // The wheel over an unfocused list scrolls the parameters; over the focused one it turns it.
    QComboBox* list = nullptr;
    // Takes the first list with more than one row, because a list of one could not show whether
    // the wheel turned it.
    for (TParamPanel* p : w->shownPanels())
        if (auto* c = qobject_cast<QComboBox*>(p->editor()); c && c->count() > 1 && !list)
            list = c;
    ASSERT_TRUE(list);
    // Makes the window too low for its parameters, so the wheel has something to scroll when it
    // passes over the list.
    w->resize(w->width(), 200);
    QApplication::processEvents();
    const int index = list->currentIndex();
    // One notch downwards (-120) sent straight to the list at its middle. It shows what the list
    // does with the event, wherever the real pointer is.
    auto wheel = [list] {
        const QPointF at(list->width() / 2.0, list->height() / 2.0);
        QWheelEvent e(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &e);
    };
    // Moves the focus off the list, which may have had it since the window opened.
    w->findChild<QPushButton*>(QStringLiteral("btnNO"))->setFocus();
    wheel();
    EXPECT_EQ(list->currentIndex(), index) << "the value under the pointer stays";
    list->setFocus();
    // Waits for the focus to arrive, since the window system may hand it over a little later.
    QTRY_VERIFY(list->hasFocus());
    wheel();
    EXPECT_NE(list->currentIndex(), index) << "the focused list turns";
    w->cancel();
    CloseMyForm(w);
    QApplication::processEvents();
}

// A statement's parameter window opens at a size a 1366×768 screen holds, showing every parameter of the chosen
// statement as far as the screen allows, each caption and editor whole: no panel wider than the window, none cut by
// its edge.
TEST_F(RepDataTest, StatementParametersFitASmallScreen) {
    // Chosen by name, so each has to match its registry row letter for letter, Polish letters
    // included.
    const char* const statements[] = {"Stan wartościowy magazynu",
                                      "Stany i obroty magazynu",
                                      "Analiza obrotu towarowego z klientami",
                                      "Analiza sprzedaży fakturowanej",
                                      "Należności",
                                      "Analiza dostaw",
                                      "Rejestr sprzedaży zbiorczy",
                                      "Sprzedaż asortymentowa"};
    for (const char* name : statements) {
        SCOPED_TRACE(name);
        rep.Params.Clear();
        rep.ActiveClass.clear();
        rep.ReportName = QString::fromUtf8(name);
        rep.BuildReportList();
        auto* w = new TF_RepData;
        // The space is given before the window is shown, as a rectangle of 1366 by 738.
        w->fitTo(QRect(0, 0, 1366, 768 - 30)); // a 1366×768 screen with a panel
        w->show();
        // Sizes and scroll bars are settled once the window is on screen, so all measuring waits
        // for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_LE(w->width(), 1366);
        // 40 pixels are kept for the title bar, so the content may be at most 698 high.
        EXPECT_LE(w->height() + 40, 768 - 30) << "the title bar stays in sight";
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("sbParams"));
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "panels wider than the window";
        if (scroll->verticalScrollBar()->isVisible()) {
            // Scrolling is allowed only at the full 698; a lower window with a scroll bar would
            // waste room the screen still has.
            EXPECT_EQ(w->height() + 40, 768 - 30) << "parameters below the window's edge while the screen has room";
        }
        for (TParamPanel* p : w->shownPanels()) {
            const QLabel* caption = p->findChild<QLabel*>(QStringLiteral("labParam_%1").arg(p->index()));
            ASSERT_TRUE(caption);
            // A label narrower than its size hint would cut the caption's text.
            EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();
            if (QWidget* e = p->editor()) {
                // Both edges are measured in the window's coordinates, so an editor pushed out at
                // either side is found.
                const int left = e->mapTo(w, QPoint()).x();
                EXPECT_TRUE(left >= 0 && left + e->width() <= w->width()) << caption->text().toStdString();
            }
        }
        test::SaveScreenshot(w, QStringLiteral("parametry_%1").arg(QString::fromUtf8(name)));
        // Each window is closed before the next statement is set up in the same rep.
        w->cancel();
    }
}
