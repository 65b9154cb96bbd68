#pragma once

#include "../stock/StockFixture.h"
#include "PdfText.h"
#include "U_MyReport.h"

#include <QTemporaryDir>

namespace kalvero::test {

// Stock and sales documents of warehouse 1 (firm "Hurtownia Łąka", its bank account) for the document
// printouts, a client with a payer in another country, items at three VAT rates; a printout is laid out through
// the dispatcher's graphic engine, written to PDF and read back as text.
class DocPrintTest : public StockTest {
protected:
    void SetUp() override;

    // A line with its own VAT rate and discount, written as any writer would.
    QString saleLine(const QString& docUid, const QString& indeks, const QString& ilosc, const QString& cena,
                     const QString& vat, const QString& upust = QStringLiteral("0"), int wsk = 1,
                     const QString& dostawa = {});
    // A sales document of that kind for client 7, numbered "FV/<nr>/2024".
    QString sale(const QString& typ, int nr, const QString& date = QStringLiteral("2024-03-05"));
    // A stock issue (code 201) bound to the sales document.
    QString boundIssue(const QString& saleUid, const QString& date = QStringLiteral("2024-03-05"));

    // Lays the form out with those parameters: the pages' texts as laid out, and the PDF's text.
    QString print(const QString& formClass, const QVariantMap& params);
    // Runs a statement as the menu does (registry row, dispatcher, engine): the PDF's text, or empty when the
    // statement did not load.
    QString statement(const QString& caption, const QString& formClass, const QVariantMap& params);

    // Writes the prepared report to PDF (and to KALVERO_KEEP_PDF when set) and reads its text back.
    QString writePdf(const report::TPreparedReport& p, const QString& formClass);

    QStringList m_messages;
    QStringList m_prepared;
    report::TPreparedReport m_statement; // the last statement() as laid out
    int m_pages = 0;
    QTemporaryDir m_dir;
};

} // namespace kalvero::test
