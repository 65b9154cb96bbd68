// A statement run from the menu for the days typed into its parameter window, as the user types them.
#include "../printing/DocPrintFixture.h"
#include "FU_Dialog.h"
#include "FU_RepData.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_SalesStatements.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Invoices of warehouse 1 on the 5th, the 6th and the 12th of March; the detailed sales register is run through the
// dispatcher with its real parameter window, whose dates are typed key by key.
class TypedDatesTest : public DocPrintTest {
protected:
    // Both settings formats are pointed below m_dir before clear() is called, so the wipe hits the
    // test's own settings instead of those of the user running it.
    void SetUp() override {
        DocPrintTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
        InstallSalesStatements();
        G().CurrentMag = 1;
        G().RodzajWydrukuRaportu = 0;
        // Every sale and the issue bound to it carry the same day, and each has a single line, so
        // an invoice's presence in the register depends on its date alone.
        for (const auto& [nr, day] :
             {std::pair{1, "2024-03-05"}, std::pair{2, "2024-03-06"}, std::pair{3, "2024-03-12"}}) {
            const QString fv = sale(QStringLiteral("FaVat"), nr, QString::fromLatin1(day));
            saleLine(boundIssue(fv, QString::fromLatin1(day)), QStringLiteral("A"), QStringLiteral("1"),
                     QStringLiteral("10"), QStringLiteral("23"));
        }
        // Answers 2 to every dialog, so none waits for a user, and keeps the texts, from which
        // run() tells a refused date from an accepted one.
        SetDialogAnswerHook([this](int, const QString& t, int) {
            m_dialogs << t;
            return 2;
        });
    }
    void TearDown() override {
        // The hook captures this, so it must be gone before the fixture is destroyed.
        SetDialogAnswerHook({});
        MyReport = nullptr;
        DocPrintTest::TearDown();
    }

    // Return ends the entry as a user would. A failed ASSERT leaves only this helper; the caller
    // carries on.
    static void type(TParamPanel* p, const QString& text) {
        auto* f = qobject_cast<TDateField*>(p->editor());
        ASSERT_NE(f, nullptr) << p->caption().toStdString();
        f->edit()->setFocus();
        f->edit()->selectAll();
        QTest::keyClick(f->edit(), Qt::Key_Delete);
        QTest::keyClicks(f->edit(), text);
        QTest::keyClick(f->edit(), Qt::Key_Return);
    }

    // The register for the typed days: a first try with `bad` typed as "Data od" (refused, the window kept), then
    // the days typed; the PDF's text.
    QString run(const QString& from, const QString& to, const QString& bad) {
        // The hooks hold references to locals of this function, so the report is run, previewed
        // and unloaded before it returns. The text stays empty if nothing was previewed or
        // printed.
        TMyReport rep;
        rep.Conn = &db();
        MyReport = &rep;
        m_messages.clear();
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        QString text;
        const auto keep = [&](const report::TPreparedReport& p) { text = writePdf(p, QStringLiteral("TR_RejSprz")); };
        rep.Hooks.previewGraphic = keep;
        rep.Hooks.printGraphic = [&](const report::TPreparedReport& p, int) { return keep(p), true; };
        rep.Hooks.runParamWindow = [&](const QString&) {
            auto* w = new TF_RepData;
            // Becomes null if the window deletes itself, so the later check catches both a
            // destroyed and a hidden window.
            QPointer<TF_RepData> alive(w);
            w->show();
            w->panel(1)->setValue(QStringLiteral("1"));
            auto* yes = w->findChild<QPushButton*>(QStringLiteral("btnYES"));
            ASSERT_TRUE(yes);
            // Emptied here so that the refusal found below can only come from this typing and
            // click.
            m_dialogs.clear();
            type(w->panel(16), bad);
            // Typed once, before the refused try; the second try relies on the window having kept
            // it.
            type(w->panel(17), to);
            QTest::mouseClick(yes, Qt::LeftButton);
            ASSERT_FALSE(m_dialogs.isEmpty()) << bad.toStdString();
            EXPECT_TRUE(m_dialogs.last().contains(QStringLiteral("Pole \"Data od\": \"%1\"").arg(bad)))
                << m_dialogs.last().toStdString();
            ASSERT_TRUE(alive && alive->isVisible()) << "the window stays until the date is corrected";
            EXPECT_TRUE(rep.Cancelled);
            // Without this the first refusal would still be listed and the emptiness check after
            // the second click would fail.
            m_dialogs.clear();
            type(w->panel(16), from);
            QTest::mouseClick(yes, Qt::LeftButton);
            EXPECT_TRUE(m_dialogs.isEmpty()) << m_dialogs.join(QLatin1Char('|')).toStdString();
        };
        // As the menu's preview runs it: the dispatcher, then the preview of what it loaded.
        rep.Run(QStringLiteral("Zestawienie"), QStringLiteral("Rejestr sprzedaży szczegółowy"), NoFormClass);
        if (rep.Current && rep.Current->IsLoaded())
            rep.Current->Preview();
        rep.UnloadCurrent();
        MyReport = nullptr;
        // Collapses the line breaks and runs of spaces of the PDF text to single spaces, which the
        // caller's searches rely on.
        return text.simplified();
    }

    QStringList m_dialogs;
};

TEST_F(TypedDatesTest, TheRegisterCoversTheDaysTypedInAnyAcceptedForm) {
    struct Case {
        // The period is what the report prints, with two-digit days and months whatever form was
        // typed: 5-3-2024 and 2024-03-06 give 05-03-2024 - 06-03-2024.
        const char *from, *to, *bad, *period;
        QStringList in, out;
    };
    // Both ends count: the 5th to the 6th takes invoices 1 and 2, the 6th to the 12th takes 2 and
    // 3. The refused entries are an incomplete date, a day February lacks, and dots as separators.
    const Case cases[] = {
        {"5-3-2024", "2024-03-06", "16-12--", "05-03-2024 - 06-03-2024", {"FV/1/2024", "FV/2/2024"}, {"FV/3/2024"}},
        {"06-03-2024", "12-3-2024", "31-02-2024", "06-03-2024 - 12-03-2024", {"FV/2/2024", "FV/3/2024"}, {"FV/1/2024"}},
        {"2024-03-12",
         "31-03-2024",
         "12.03.2024",
         "12-03-2024 - 31-03-2024",
         {"FV/3/2024"},
         {"FV/1/2024", "FV/2/2024"}},
    };
    for (const Case& c : cases) {
        const QString t = run(QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.bad));
        // Stops at the first case without output and shows the report's messages, since the
        // absence checks below would pass on an empty text.
        ASSERT_FALSE(t.isEmpty()) << c.from << " " << m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("analizowany okres: ") + QString::fromLatin1(c.period)))
            << t.toStdString();
        // The space after the number makes it match as a whole word's end, not as the start of a
        // longer one.
        for (const QString& nr : c.in)
            EXPECT_TRUE(t.contains(nr + QLatin1Char(' '))) << c.from << " " << nr.toStdString();
        for (const QString& nr : c.out)
            EXPECT_FALSE(t.contains(nr + QLatin1Char(' '))) << c.from << " " << nr.toStdString();
    }
}

} // namespace
