#include "../printing/DocPrintFixture.h"
#include "U_ListStatements.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// March in warehouse 1: a receipt (code 101) of two lines written by the test's own login, and an issue (code 201)
// of one line to client 7 on a vehicle, written by a second user; January's opening receipts stay out.
class DocListTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallListStatements();
        pz = doc(1, 101, QStringLiteral("2024-03-04"));
        line(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("2.50"));
        line(pz, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("1.10"));
        other = login(&otherName);
        wz = doc(1, 201, QStringLiteral("2024-03-06"), other.get());
        line(wz, QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("5"), 1, {}, {}, other.get());
        other->exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7, Pojazd = 'EL 12345', Naczepa = 'EL 999', "
                                   "Zamowienie = 'K/7' WHERE UID = ?"),
                    {wz});
    }

    QString statement(const QString& caption, const QString& formClass, const QVariantMap& params) {
        TMyReport rep;
        rep.Conn = &db();
        m_messages.clear();
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        for (auto it = params.begin(); it != params.end(); ++it)
            rep.Params.SetValue(it.key(), it.value());
        rep.PrintReport(caption, 1);
        if (!rep.QR->IsLoaded())
            return {};
        const report::TPreparedReport p = rep.QR->Prepare();
        const QString file = m_dir.filePath(formClass + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::WritePdf(p, file));
        const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
        if (!keep.isEmpty()) {
            QFile::remove(keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf"));
            QFile::copy(file, keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf"));
        }
        rep.UnloadCurrent();
        return Squeeze(PdfText(file));
    }

    static QVariantMap march(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("SprzInd_WK"), QString()},
                      {QStringLiteral("SprzAsort_Odbiorcy"), QString()},
                      {QStringLiteral("KodyDok"), QString()},
                      {QStringLiteral("StanWart_Asort"), QString()},
                      {QStringLiteral("LoginUz"), QString()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // rp_ZestDokum over March in warehouse 1, summed by kind as "quantity/realisation/stock".
    QMap<int, QString> listed(int jak, const QVariant& kodOd = QVariant(QMetaType(QMetaType::QString)),
                              const QVariant& kodDo = QVariant(QMetaType(QMetaType::QString)),
                              const QVariant& odb = QVariant(QMetaType(QMetaType::QString))) {
        QMap<int, QString> out;
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT Rodzaj, sum(Ilosc)::text || '/' || sum(WartoscDok1)::text || '/' || "
                                "sum(WartoscZak)::text AS t FROM rp_ZestDokum('2024-03-01', '2024-03-31', 1, NULL, "
                                "?, ?, ?, ?, NULL, NULL, 0, ?, 0, 0, '') GROUP BY Rodzaj"),
                 {odb, odb, kodOd, kodDo, jak}))
            out.insert(int(r.integer(QStringLiteral("Rodzaj"))), r.str(QStringLiteral("t")));
        return out;
    }

    QString pz, wz, otherName;
    std::unique_ptr<DbConnection> other;
};

TEST_F(DocListTest, TheListTotalsAgreeWithTheDocuments) {
    // The documents' own lines and the stock engine's bookings, summed by kind.
    QMap<int, QString> docs;
    for (const DbRow& r : db().exec(QStringLiteral(
             "SELECT k.Rodzaj, sum(s.IloscBrutto)::text || '/' || sum(round(s.IloscBrutto * s.Cena, 2))::text || '/' "
             "|| (SELECT abs(sum(round(a.Ilosc * a.CenaZakupu, 2)))::text FROM tblDokTransSzczDostawy a "
             "JOIN tblDokTransSzcz x ON x.UID = a.UID_Linii JOIN tblDokTrans y ON y.UID = x.UID_MainTab "
             "JOIN tslKodyDok z ON z.Nr_Mag = y.Nr_Mag AND z.KodDok = y.KodDok WHERE z.Rodzaj = k.Rodzaj "
             "AND y.Data_wystawienia >= '2024-03-01') AS t "
             "FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok "
             "JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID WHERE h.Data_wystawienia >= '2024-03-01' "
             "GROUP BY k.Rodzaj")))
        docs.insert(int(r.integer(QStringLiteral("Rodzaj"))), r.str(QStringLiteral("t")));
    EXPECT_EQ(docs.value(1), QStringLiteral("13.000/28.30/28.30"));
    EXPECT_EQ(docs.value(2), QStringLiteral("4.000/20.00/4.00"));
    // By line and by document alike.
    EXPECT_EQ(listed(0), docs);
    EXPECT_EQ(listed(1), docs);
    // Typed filters: the issue code alone, client 7 alone, a range open at the top.
    const QVariant none(QMetaType(QMetaType::QString));
    EXPECT_EQ(listed(0, QStringLiteral("{201}"), QStringLiteral("{201}")).keys(), QList<int>{2});
    EXPECT_EQ(listed(0, QStringLiteral("{150}"), QStringLiteral("{NULL}")).keys(), QList<int>{2});
    EXPECT_EQ(listed(0, QStringLiteral("{NULL}"), QStringLiteral("{150}")).keys(), QList<int>{1});
    EXPECT_EQ(listed(1, none, none, QStringLiteral("{7}")).keys(), QList<int>{2});
}

TEST_F(DocListTest, TheGeneralListPrintsDocumentsCodeTotalsAndTheBalance) {
    const QString t = statement(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"), march());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie dokumentów transakcyjnych")));
    EXPECT_TRUE(t.contains(QStringLiteral("wystawionych w okresie: 01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("101 - Zakup")));
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Sklep Pod Świerkiem")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem kod: 101 13,000 28,30 28,30"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem kod: 201 4,000 20,00 4,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Przychód 13,000 28,30 28,30")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rozchód 4,000 20,00 4,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Różnica 9,000 8,30 24,30")));
    // No filters, no memo.
    EXPECT_FALSE(t.contains(QStringLiteral("Wybrane opcje:")));

    const QString f = statement(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"),
                                march({{QStringLiteral("KodyDok"), QStringLiteral("150-")},
                                       {QStringLiteral("ProdMozl_NrZlecenia"), QStringLiteral("Z/1")}}));
    EXPECT_TRUE(f.contains(QStringLiteral("Wybrane opcje:")));
    EXPECT_TRUE(f.contains(QStringLiteral(" - kody dokumentów: 150-")));
    EXPECT_TRUE(f.contains(QStringLiteral(" - zlecenie: Z/1")));
}

TEST_F(DocListTest, TheDetailedListsSumADocumentOfSeveralLines) {
    const QString t = statement(QStringLiteral("Zestawienie dokumentów szczegółowe"), QStringLiteral("TR_ZestD_NS"),
                                march({{QStringLiteral("Dok_Ceny"), QStringLiteral("1")},
                                       {QStringLiteral("CenaRealBrutto"), QStringLiteral("1")}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    const QString nrPz = db().scalar(QStringLiteral("SELECT Nr_dokum::text FROM tblDokTrans WHERE UID = ?"), {pz})
                             .toString();
    const QString nrWz = db().scalar(QStringLiteral("SELECT Nr_dokum::text FROM tblDokTrans WHERE UID = ?"), {wz})
                             .toString();
    // The receipt of two lines gets its footer; the issue of one line none.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem dokument: ") + nrPz + QStringLiteral(" 13,000"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Razem dokument: ") + nrWz + QLatin1Char(' ')));
    EXPECT_TRUE(t.contains(QStringLiteral("ewidencyjna")));
    EXPECT_TRUE(t.contains(QStringLiteral("realiz.brutto")));
    EXPECT_TRUE(t.contains(QStringLiteral("Różnica 9,000")));
    // The number prints on the document's first line only.
    EXPECT_EQ(t.count(QStringLiteral("04-03-2024")), 1);

    const QString k = statement(QStringLiteral("Zestawienie dokumentów szczegółowe z nazwą klienta"),
                                QStringLiteral("TR_ZestD_NSK"), march());
    EXPECT_TRUE(k.contains(QStringLiteral("7 Sklep Pod Świerkiem")));
    EXPECT_TRUE(k.contains(QStringLiteral("Rozchód 4,000 20,00 4,00")));
}

TEST_F(DocListTest, TheUserListNamesWhoWroteEachDocument) {
    const QString t = statement(QStringLiteral("Zestawienie dokumentów użytkownikami"), QStringLiteral("TR_ZestD_Uz"),
                                march());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    const QString me = db().scalar(QStringLiteral("SELECT session_user::text")).toString();
    EXPECT_TRUE(t.contains(QStringLiteral("101 - Zakup")));
    EXPECT_TRUE(t.contains(me));
    EXPECT_TRUE(t.contains(otherName));
    // A login keeps that user's documents and adds no memo line.
    const QString one = statement(QStringLiteral("Zestawienie dokumentów użytkownikami"),
                                  QStringLiteral("TR_ZestD_Uz"), march({{QStringLiteral("LoginUz"), otherName}}));
    EXPECT_TRUE(one.contains(otherName));
    EXPECT_FALSE(one.contains(QStringLiteral("101 - Zakup")));
    EXPECT_FALSE(one.contains(QStringLiteral("Wybrane opcje:")));
}

TEST_F(DocListTest, TheVehicleListSumsTheGoodsCarried) {
    const QString t = statement(QStringLiteral("Zestawienie dokumentów wg pojazdów"), QStringLiteral("TR_ZestD_P"),
                                march({{QStringLiteral("KodDok"), QString()}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Wykaz dokumentów wg pojazdów")));
    EXPECT_TRUE(t.contains(QStringLiteral("EL 12345 EL 999 K/7 Sklep Pod Świerkiem Towar A 4,000"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Towar B")));
}

TEST_F(DocListTest, AListItemThatIsNoNumberRefusesTheStatement) {
    const QString t = statement(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"),
                                march({{QStringLiteral("SprzAsort_Odbiorcy"), QStringLiteral("7; DROP TABLE x")}}));
    EXPECT_TRUE(t.isEmpty());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("nie jest liczbą")));
    // A missing date falls back to the frame's period after one message.
    QVariantMap p = march();
    p.remove(QStringLiteral("DataOd"));
    const QString f = statement(QStringLiteral("Zestawienie dokumentów ogólne"), QStringLiteral("TR_ZestD_N"), p);
    EXPECT_EQ(m_messages.size(), 1);
}

} // namespace
