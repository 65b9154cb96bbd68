/*
 * Runs one scripted session for each dictionary definition in Slowniki(): the window opens, a row
 * is added, usually edited and, where allowed, deleted, with SQL queries on the table after each
 * save. The definition drives the whole session: sample() turns a field's description into a
 * value, with round 0 for the new row and round 1 for the edit. The new row is found again by the
 * round 0 value of its first field, so that value has to stay recognizable until the end. Two
 * separate tests cover a decimal comma typed as a VAT rate and own bank accounts tied to one
 * warehouse.
 */
#include "FU_DBNav.h"
#include "FU_tsl_Slownik.h"
#include "MasterFixture.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_Slowniki.h"
#include "ZorvEditors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// A value the field accepts, unlike any fixed row of the dictionaries.
QVariant sample(const TSlownikPole& p, int round) {
    // The two rounds must give different values for every kind of field, or the edit could not be
    // told from the added row. A number becomes "6" and then "7", a flag true and then false.
    switch (p.rodzaj) {
    case TSlownikPole::Liczba:
        return QString::number(round + 6);
    case TSlownikPole::Kwota:
        return round == 0 ? QStringLiteral("12.50") : QStringLiteral("7.25");
    case TSlownikPole::Znacznik:
        return round == 0;
    case TSlownikPole::Opcje:
        return OpcjeSlownika(p).value(round).first;
    case TSlownikPole::Tekst:
        break;
    }
    const QString text = round == 0 ? QStringLiteral("QŁ9-próba") : QStringLiteral("ZĘ8-zmiana");
    // Upper case comes before the cut to the field's width, and a width of 0 means no limit. With
    // upper case and width 3 the rounds give "QŁ9" and "ZĘ8"; even at width 1 they stay apart as
    // "Q" and "Z".
    const QString typed = p.wielkieLitery ? text.toUpper() : text;
    return p.szerokosc > 0 ? typed.left(p.szerokosc) : typed;
}

// The parameter is an index into Slowniki(), not the definition itself, so the test looks the
// definition up again.
class Dictionary : public MasterTest, public ::testing::WithParamInterface<int> {};

TEST_P(Dictionary, OpensAddsEditsAndDeletes) {
    const TSlownikDef& def = Slowniki().at(size_t(GetParam()));
    SCOPED_TRACE(def.klasa);
    const QString table = QString::fromLatin1(def.tabela);
    auto w = std::make_unique<TF_tsl_Slownik>(def);
    // A dictionary filtered by client gets its client before the window is shown. The same UID is
    // counted after the save, to prove that the new row belongs to it.
    if (def.filtr == TSlownikFiltr::Klient)
        w->UstawKlienta(QStringLiteral("{K-5}"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    TDataSet* ds = w->DataSet();
    ASSERT_NE(ds, nullptr);
    ASSERT_TRUE(ds->active());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(def.tytul));
    EXPECT_FALSE(w->Panel()->isEnabled()) << "editors are enabled only while editing";
    for (const TSlownikPole& p : def.pola)
        EXPECT_FALSE(w->Grid()->isColumnHidden(ds->fieldByName(QString::fromLatin1(p.pole)).index())) << p.pole;
    // The table may already hold rows, so later counts are compared with this baseline: one more
    // after the add, the same again after the delete.
    const int before = db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();

    TZorv_DBNav* nav = w->Navigator();
    nav->BtnClick(navbADD);
    EXPECT_TRUE(w->Panel()->isEnabled());
    // Each default is written as "field=value". For an entry like "X=0" eq is 1, so left(eq) gives
    // the field name and mid(eq + 1) gives the expected text.
    for (const QString& d : def.domyslne) {
        const int eq = d.indexOf(QLatin1Char('='));
        QString v = ds->fieldByName(d.left(eq)).asString();
        // A boolean field reads back as the word false while the definition writes 0, so the word
        // is mapped before comparing.
        if (v.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            v = QStringLiteral("0");
        EXPECT_EQ(v, d.mid(eq + 1)) << "default of a new row";
    }
    for (const TSlownikPole& p : def.pola)
        ds->fieldByName(QString::fromLatin1(p.pole)).setValue(sample(p, 0));
    nav->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing()) << "saved";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), before + 1);
    // The stamp is expected only where the data set carries the Dictionary bit. The latest
    // Aktualizacja picks out the row just saved.
    if (IsBitSet(ds->Tag, DataSetTag::Dictionary)) {
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Uzytkownik FROM %1 ORDER BY Aktualizacja DESC LIMIT 1").arg(table))
                      .toString(),
                  QStringLiteral("admin"))
            << "the login is stamped on the row";
    }
    if (def.filtr == TSlownikFiltr::Klient) {
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslBanki WHERE UID_MainTab = '{K-5}'")), 1);
    }
    if (def.filtr == TSlownikFiltr::BiezacyMagazyn) {
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslBankiWlasne WHERE NrMag = 1")), 1);
    }

    // The user picks the new row (a table without a UID is re-read from its first row).
    ASSERT_TRUE(FindRowByValue(ds, QString::fromLatin1(def.pola[0].pole), sample(def.pola[0], 0)));
    // Edit the row's name (the last text field that is not a code).
    const TSlownikPole* named = nullptr;
    // The first text field is a fallback; a later one replaces it only when wielkaPierwsza is set,
    // so the last such field wins. With no text field named stays null and the edit step is
    // skipped.
    for (const TSlownikPole& p : def.pola)
        if (p.rodzaj == TSlownikPole::Tekst && (p.wielkaPierwsza || !named))
            named = &p;
    // A rate's code is what other rows point to: its window edits the rate's flags instead.
    if (named == &def.pola[0] && def.przecinekNaKropke)
        for (const TSlownikPole& p : def.pola)
            if (p.rodzaj == TSlownikPole::Znacznik)
                named = &p;
    if (named) {
        nav->BtnClick(navbEDIT);
        // The grid must be locked during the edit exactly when the definition says so, and stay
        // usable otherwise.
        EXPECT_EQ(def.siatkaWylaczona, !w->Grid()->isEnabled());
        const QString field = QString::fromLatin1(named->pole);
        ds->fieldByName(field).setValue(sample(*named, 1));
        // What the focused editor holds is what a save writes: it holds what the user typed.
        if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("ed") + field))
            e->setText(sample(*named, 1).toString());
        nav->BtnClick(navbUPDATE);
        ASSERT_FALSE(ds->isEditing());
        const QString key = QString::fromLatin1(def.pola[0].pole);
        // A changed flag is just false, which other rows may hold too, so that query also asks for
        // the first field's round 0 value. A text value is unique by itself, and the key could not
        // be used there because the edited field may be the first one.
        const bool flag = named->rodzaj == TSlownikPole::Znacznik;
        EXPECT_EQ(
            db().scalar(flag ? QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, field, key)
                             : QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, field),
                        flag ? QVariantList{sample(*named, 1), sample(def.pola[0], 0)}
                             : QVariantList{sample(*named, 1)})
                .toInt(),
            1);
    }

    QPushButton* del = nav->Frame()->button(navbDELETE);
    // Where deleting is barred the added row stays in the table, so the final count is skipped.
    if (def.bezUsuwania) {
        EXPECT_FALSE(del->isEnabled()) << "no Delete in this dictionary";
        return;
    }
    answer = 6;
    nav->BtnClick(navbDELETE);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), before);
}

// Range excludes its upper end, so the indexes run from 0 to size - 1. The class name becomes part
// of the test name, which googletest requires to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, Dictionary, ::testing::Range(0, int(Slowniki().size())),
                         [](const auto& info) { return std::string(Slowniki().at(size_t(info.param)).klasa); });

TEST_F(MasterTest, VatRateTypedWithACommaIsStoredWithAPoint) {
    auto w = std::make_unique<TF_tsl_Slownik>(*SlownikKlasy(QStringLiteral("TF_tsl_VAT")));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->Navigator()->BtnClick(navbADD);
    auto* e = w->findChild<QLineEdit*>(QStringLiteral("edVAT"));
    ASSERT_NE(e, nullptr);
    e->setFocus();
    // Real key events are sent because setText would bypass the handling of typed keys. Tab then
    // leaves the field before its text is read.
    QTest::keyClicks(e, QStringLiteral("5,5"));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->text(), QStringLiteral("5.5"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslVAT WHERE VAT = '5.5'")), 1);
}

TEST_F(MasterTest, OwnBankAccountsStayWithTheWarehouseOfTheWindow) {
    // One account per warehouse: a single record named Jeden proves the filter, since an
    // unfiltered window would show two.
    db().exec(
        QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa) VALUES (1, '11', 'Jeden'), (2, '22', 'Dwa')"));
    auto w = std::make_unique<TF_tsl_Slownik>(*SlownikKlasy(QStringLiteral("TF_tsl_BankiWlasne")));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    G().CurrentMag = 2; // switching the warehouse later changes nothing here
    w->Navigator()->BtnClick(navbFIRST);
    EXPECT_EQ(w->DataSet()->recordCount(), 1);
    EXPECT_EQ(w->DataSet()->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Jeden"));
    Shot(w.get(), QStringLiteral("slownik_banki_wlasne"));
}

} // namespace
