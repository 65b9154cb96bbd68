// Runs on the program's own application object, so errors escaping slots and event handlers are tested
// as the program meets them; also the texts applied to and collected from windows.
#include "FU_Dialog.h"
#include "U_AnsiText.h"
#include "U_Application.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_Languages.h"
#include "U_SysExceptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// A window like the program's: named controls, a tab page, a menu and a data edit.
struct TestForm {
    // Builds the tree the translation tests look controls up in. Text file keys join the form's
    // object name and the control's, so btnOK on F_X is F_X_btnOK and the form itself is F_X_F_X.
    TestForm() {
        form.setObjectName(QStringLiteral("F_X"));
        form.setWindowTitle(QStringLiteral("Wbudowany tytuł"));
        auto* bar = new QMenuBar(&form);
        menu = bar->addMenu(QStringLiteral("Plik"));
        menu->setObjectName(QStringLiteral("mi_Plik"));
        action = menu->addAction(QStringLiteral("Zamknij"));
        action->setObjectName(QStringLiteral("mi_Zamknij"));
        // addAction made the menu the parent; this moves the action to the form's direct children
        // while the menu goes on listing it.
        action->setParent(&form);
        line = menu->addSeparator();
        line->setObjectName(QStringLiteral("mi_Kreska"));
        line->setParent(&form);
        ok = new QPushButton(QStringLiteral("OK"), &form);
        ok->setObjectName(QStringLiteral("btnOK"));
        ok->setToolTip(QStringLiteral("Zatwierdź"));
        tabs = new QTabWidget(&form);
        // Made without a parent because addTab takes ownership of the page.
        page = new QWidget;
        page->setObjectName(QStringLiteral("tsDane"));
        tabs->addTab(page, QStringLiteral("Dane"));
        group = new QGroupBox(QStringLiteral("Adres"), page);
        group->setObjectName(QStringLiteral("gbAdres"));
        label = new QLabel(QStringLiteral("Miasto"), group);
        label->setObjectName(QStringLiteral("labMiasto"));
        // Has a name but no text, to show that collection skips empty captions.
        empty = new QLabel(QString(), group);
        empty->setObjectName(QStringLiteral("labPusty"));
        edit = new QLineEdit(QStringLiteral("Kraków"), group);
        edit->setObjectName(QStringLiteral("edMiasto"));
    }
    // Owns, directly or through parents, every object the pointers below refer to, so they are
    // valid only as long as this struct.
    QWidget form;
    QMenu* menu;
    QAction* action;
    QAction* line;
    QPushButton* ok;
    QTabWidget* tabs;
    QWidget* page;
    QGroupBox* group;
    QLabel* label;
    QLabel* empty;
    QLineEdit* edit;
};

// Gives each test a program directory of its own with an empty lang folder, so a test writes
// langFile() first and then loads or collects from it.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Applies only to QSettings objects created after this call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("conf")));
        SetProgramDir(m_dir.filePath(QStringLiteral("program")));
        QDir().mkpath(QDir(ProgramDir()).filePath(QStringLiteral("lang")));
    }
    // Runs before m_dir is destroyed and its folder removed, so the program directory does not go
    // on pointing at a deleted path.
    void TearDown() override { SetProgramDir(QString()); }
    QString langFile() const { return QDir(ProgramDir()).filePath(QStringLiteral("lang/default.txt")); }
    QTemporaryDir m_dir;
};

} // namespace

// Follows an exception from a slot through the application object to the answer hook and the log
// file. It then repeats this for a timer and for RunGuarded, which shows that the earlier errors
// did not stop the program.
TEST(Application, AnErrorEscapingASlotReachesTheHandlerWithItsSender) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    SysExceptions().LogFileName = tmp.filePath(QStringLiteral("log.txt"));
    // A start value that shows whether the hook was called at all; it is set back to -1 before the
    // timer's turn.
    int kind = -1;
    QString text;
    // Keeps what the handler passes and answers at once, since nobody is there to close a dialog.
    SetDialogAnswerHook([&](int k, const QString& t, int) {
        kind = k;
        text = t;
        return mrCancel;
    });
    QWidget form;
    form.setObjectName(QStringLiteral("F_Towar"));
    QPushButton save(QStringLiteral("Zapisz"), &form);
    save.setObjectName(QStringLiteral("btnZapisz"));
    // "abc" is no amount, so parse throws and nothing in the slot catches it.
    QObject::connect(&save, &QPushButton::clicked, [] { Currency::parse(QStringLiteral("abc")); });
    form.show();
    // The click is delivered before this returns, so the results can be checked without running
    // the event loop.
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(kind, dkBladLokalny);
    EXPECT_EQ(text, QStringLiteral("Nieprawidłowa wartość"));
    QFile f(SysExceptions().LogFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The source is written from the sender outwards to its window, each name followed by one
    // backslash.
    EXPECT_TRUE(DecodeAnsi(f.readAll()).contains(QStringLiteral(".LOCAL.Source:btnZapisz\\F_Towar\\")));

    // A timer's slot and a queued call are guarded the same way; the program goes on.
    kind = -1;
    // Throws only once the event loop runs, which QTRY_COMPARE does while it waits for the text to
    // change.
    QTimer::singleShot(0, &form, [] { throw std::runtime_error("z timera"); });
    QTRY_COMPARE(text, QStringLiteral("z timera"));
    EXPECT_EQ(kind, dkBladLokalny);
    // The exception's own "x" is not shown: a range error gets a fixed message, while the
    // runtime_error above kept its text.
    RunGuarded(&form, [] { throw ERangeError("x"); });
    EXPECT_EQ(text, QStringLiteral("Przekroczono dopuszczalny zakres"));
    // The hook holds references to kind and text, so it must not outlive them.
    SetDialogAnswerHook(nullptr);
}

TEST_F(Texts, CaptionsAndHintsAreAppliedByName) {
    // Each line reads key=kind;text, and a key ending in _hint sets the tooltip. BTNOK differs
    // from btnOK only in case and must still match. The msg and lower-case tcontrol kinds, the F_Y
    // window and the unknown control brak must change nothing and raise no error. The doubled
    // backslash puts a literal \n into the file, which becomes a line break when applied.
    ASSERT_TRUE(WriteAnsiLines(langFile(), {
                                               QStringLiteral("F_X_F_X=TControl;Okno testowe"),
                                               QStringLiteral("F_X_btnOK=TControl;&Zapisz"),
                                               QStringLiteral("F_X_btnOK_hint=TControl;Zapisz\\nzmiany"),
                                               QStringLiteral("F_X_BTNOK=TControl;drugi wpis przegrywa? nie"),
                                               QStringLiteral("F_X_tsDane=TControl;&1. Dane"),
                                               QStringLiteral("F_X_gbAdres=TControl;Adres firmy"),
                                               QStringLiteral("F_X_labMiasto_hint=TControl;Tylko podpowiedź"),
                                               QStringLiteral("F_X_mi_Zamknij=TMenuItem;&Koniec"),
                                               QStringLiteral("F_X_mi_Plik=TMenuItem;&Plik programu"),
                                               QStringLiteral("F_X_mi_Kreska=TMenuItem;-"),
                                               QStringLiteral("F_X_labMiasto=msg;komunikat nie jest podpisem"),
                                               QStringLiteral("F_X_gbAdres=tcontrol;rodzaj z małej litery"),
                                               QStringLiteral("F_Y_btnOK=TControl;Inne okno"),
                                               QStringLiteral("F_X_brak=TControl;Nie ma takiej kontrolki"),
                                           }));
    TZorvLanguages l;
    ASSERT_TRUE(l.LoadLanguage(QStringLiteral("default.txt")));
    TestForm t;
    l.Translate(&t.form);
    EXPECT_EQ(t.form.windowTitle(), QStringLiteral("Okno testowe"));
    EXPECT_EQ(t.ok->toolTip(), QStringLiteral("Zapisz\nzmiany"));
    // Entries are applied in file order, so a later entry of the same control sets it again.
    EXPECT_EQ(t.ok->text(), QStringLiteral("drugi wpis przegrywa? nie"));
    // A page has no caption of its own, so the text for tsDane goes to its tab in the QTabWidget.
    EXPECT_EQ(t.tabs->tabText(0), QStringLiteral("&1. Dane"));
    EXPECT_EQ(t.group->title(), QStringLiteral("Adres firmy")) << "kinds are compared exactly";
    EXPECT_EQ(t.label->text(), QStringLiteral("Miasto")) << "a hint entry leaves the caption";
    EXPECT_EQ(t.label->toolTip(), QStringLiteral("Tylko podpowiedź"));
    EXPECT_EQ(t.action->text(), QStringLiteral("&Koniec"));
    EXPECT_EQ(t.menu->title(), QStringLiteral("&Plik programu"));
    // A separator's "-" stays its line: a text would stand beside it as a section's title.
    EXPECT_TRUE(t.line->isSeparator());
    EXPECT_TRUE(t.line->text().isEmpty()) << t.line->text().toStdString();
}

// In this mode Translate reads captions from the window into Lines instead of setting them. The
// test checks what is gathered, in which order, and that a saved file loads back the same.
TEST_F(Texts, CollectionModeGathersCaptionsOnceAndSavesThem) {
    ASSERT_TRUE(WriteAnsiLines(
        langFile(), {QStringLiteral("MSGDLG_1=msg;Koniec?"), QStringLiteral("F_X_btnOK=TControl;Już w pliku")}));
    TZorvLanguages l;
    // LoadLanguage is not called here, yet the file's lines are expected at the front of Lines.
    l.CaptureMode = true;
    TestForm t;
    // Holds a semicolon and a line break, both of which have a meaning in the file's format.
    t.ok->setText(QStringLiteral("Ok; dalej\nlinia"));
    l.Translate(&t.form);
    l.Translate(&t.form); // a second time adds nothing
    EXPECT_FALSE(l.CaptureFirst);
    EXPECT_EQ(t.ok->text(), QStringLiteral("Ok; dalej\nlinia")) << "collection does not apply texts";
    const QStringList& lines = l.Lines;
    EXPECT_EQ(lines.value(0), QStringLiteral("MSGDLG_1=msg;Koniec?")) << "the file's own lines come first";
    EXPECT_EQ(lines.count(QStringLiteral("F_X_btnOK=TControl;Już w pliku")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_F_X=TControl;Wbudowany tytuł")));
    // Caption and hint are separate keys, so the hint is gathered although the file already has
    // the button's caption.
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_btnOK_hint=TControl;Zatwierdź")));
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_tsDane=TControl;Dane")));
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_gbAdres=TControl;Adres")));
    // This and the check before it also support the order check below: indexOf gives -1 for a
    // missing line, which would pass as the smaller position.
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_labMiasto=TControl;Miasto")));
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_mi_Zamknij=TMenuItem;Zamknij")));
    EXPECT_TRUE(lines.contains(QStringLiteral("F_X_mi_Plik=TMenuItem;Plik")));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("F_X_labPusty"))) << "an empty caption is not collected";
        EXPECT_FALSE(line.startsWith(QStringLiteral("F_X_edMiasto"))) << "edits show data, not labels";
    }
    // The group is collected after the controls it holds.
    EXPECT_LT(lines.indexOf(QStringLiteral("F_X_labMiasto=TControl;Miasto")),
              lines.indexOf(QStringLiteral("F_X_gbAdres=TControl;Adres")));

    ASSERT_TRUE(l.SaveCaptured());
    // A second object reads the file from disk, so equal Lines prove that the text, the order and
    // the older message survived saving.
    TZorvLanguages again;
    ASSERT_TRUE(again.LoadLanguage(QStringLiteral("default.txt")));
    EXPECT_EQ(again.Lines, l.Lines);
    EXPECT_EQ(again.GetMsg(QStringLiteral("MSGDLG_1")), QStringLiteral("Koniec?"));
}

// Uses the shared Languages() object and never calls Translate: showing a window has to be enough.
TEST_F(Texts, EveryShownWindowIsTranslatedItself) {
    ASSERT_TRUE(WriteAnsiLines(langFile(), {QStringLiteral("F_X_btnOK=TControl;Przetłumaczone"),
                                            QStringLiteral("F_Child_F_Child=TControl;Okno w ramce")}));
    InitLanguages(false);
    ASSERT_TRUE(Languages().LoadLanguage(QStringLiteral("default.txt")));
    // Must come before the windows are shown, as the text is applied on show.
    InstallAutoTranslate();
    TestForm t;
    t.form.show();
    EXPECT_EQ(t.ok->text(), QStringLiteral("Przetłumaczone"));

    QMdiArea area;
    // The area takes ownership through the subwindow that addSubWindow wraps around it. The child
    // is therefore no top-level window, and must still get its own title.
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("F_Child"));
    area.addSubWindow(child);
    area.show();
    child->show();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Okno w ramce"));
    EXPECT_EQ(GetMsg(QStringLiteral("MSGDLG_1")), QString()) << "this file has no messages";

    // A window that asks not to be translated on show keeps what it set.
    TestForm own;
    // Set before show, or the button would read "Przetłumaczone" like the first form's.
    own.form.setProperty(NoAutoTranslateProperty, true);
    own.form.show();
    EXPECT_EQ(own.ok->text(), QStringLiteral("OK"));
    Languages().LoadLanguage(QStringLiteral("default.txt"));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Must precede the application object, whose constructor picks the platform plugin; offscreen
    // lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before any test creates a widget, and stays alive until RUN_ALL_TESTS returns.
    TKalveroApplication app(argc, argv);
    // A QSettings object made without arguments takes its location from these two names, so they
    // are set before the tests run.
    QCoreApplication::setOrganizationName(QStringLiteral("Hestrin"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy Test"));
    return RUN_ALL_TESTS();
}
