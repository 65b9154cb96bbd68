#include "DocPrintFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

class InvoiceTest : public DocPrintTest {
protected:
    QVariantMap params(const QString& uid, const QString& duplicate = QStringLiteral("0")) {
        return {{QStringLiteral("NrMag"), QStringLiteral("1")},
                {QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")},
                {QStringLiteral("NrDok"), QStringLiteral("12")},
                {QStringLiteral("DokSprz_UID"), uid},
                {QStringLiteral("Duplikat"), duplicate}};
    }
};

} // namespace

TEST_F(InvoiceTest, Dump) {
    const QString fa = sale(QStringLiteral("FaVat"), 12);
    const QString wz = boundIssue(fa);
    saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"),
             QStringLiteral("10"));
    saleLine(wz, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("40"), QStringLiteral("8"));
    saleLine(wz, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("zw"));
    const QString text = print(QStringLiteral("TR_Faktura_1"), params(fa));
    qDebug().noquote() << text << m_messages;
    QFile::copy(m_dir.filePath(QStringLiteral("TR_Faktura_1.pdf")), QStringLiteral("/work/wt/i25/build/i25_fa.pdf"));
}
