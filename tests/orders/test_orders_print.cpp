// The order confirmation laid out through the dispatcher's engine, written to PDF and read back as text: the seller
// block with and without a default own bank, the client, the lines and the order's sums and weight.
#include "../printing/PdfText.h"
#include "OrdersFixture.h"
#include "RU_Zamowienia.h"
#include "U_Globals.h"
#include "U_MyReport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kalvero;
using namespace kalvero::test;

class OrdersPrint : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        G().CurrentMag = 1;
        RegisterOrdersPrintouts();
        db().exec(QStringLiteral("UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Zboże', Ulica = 'Długa 1', "
                                 "Kod_Pocztowy = '60-001', NIP = '999-999-99-99' WHERE Nr_Mag = 1"));
    }
    QString pdf() {
        TMyReport rep;
        rep.Conn = &db();
        rep.Params.SetValue(QStringLiteral("NrMag"), 1);
        rep.Params.SetValue(QStringLiteral("UID"), zamowienieUID());
        rep.QR->Load(QStringLiteral("TR_Zamowienie"), QStringLiteral("TR_Zamowienie"), 1);
        EXPECT_TRUE(rep.QR->IsLoaded());
        if (!rep.QR->IsLoaded())
            return {};
        const QString file = m_dir.filePath(QStringLiteral("zam.pdf"));
        EXPECT_TRUE(report::WritePdf(rep.QR->Prepare(), file));
        const QString keep = qEnvironmentVariable("KALVERO_KEEP_PDF");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/TR_Zamowienie.pdf"));
            QFile::copy(file, keep + QStringLiteral("/TR_Zamowienie.pdf"));
        }
        return Squeeze(PdfText(file));
    }
    QTemporaryDir m_dir;
};

TEST_F(OrdersPrint, TheOrderConfirmationPrintsSellerClientLinesAndSums) {
    db().exec(QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'C', IloscZamawiana = 8 WHERE PozZam = '0002'"));
    QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Zboże"))) << "no default bank: the firm still prints\n"
                                                               << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("NIP: 999-999-99-99")));
    EXPECT_FALSE(t.contains(QStringLiteral("Bank:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Zamówienie Nr 7 z dnia"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ODBIORCA: (5) Sklep Kłos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A")));
    // 10 A at 12.50 (23%) and 8 C at 6.00 (8%): 173.00 net, 28.75 + 3.84 VAT; 8 C in packages of 4 at 2.5 kg.
    EXPECT_TRUE(t.contains(QStringLiteral("RAZEM: netto 173.00 VAT 32.59 brutto 205.59"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Waga netto: 5.000 Waga brutto: 5.500"))) << t.toStdString();

    db().exec(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa, Domyslny) VALUES "
                             "(1, '11 2222 3333', 'Bank Łódzki', true), (1, '99 0000', 'Inny', false)"));
    t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("Bank: Bank Łódzki, konto: 11 2222 3333"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Zboże")));
}
