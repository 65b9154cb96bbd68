// The sales document as a word-processor document: the template filled from the document's data sets, unpacked and
// read back.
#include "FkFixture.h"
#include "U_WordExport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace kalvero::test {
namespace {

class FkWordTest : public FkTest {
protected:
    void SetUp() override {
        FkTest::SetUp();
        // Templates and documents go to this test's own data folder.
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("dane")).toUtf8());
        TZorvWordExportData::OpenDocument() = [this](const QString& path) {
            opened << path;
            return true;
        };
        db().exec(
            QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa) VALUES (1, '11 2222 3333', 'Bank')"));
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", m_oldData);
        FkTest::TearDown();
    }
    // The document's paragraphs and table rows as lines of text.
    static QString text(const QString& docx) {
        QByteArray xml;
        EXPECT_TRUE(ReadZipPart(docx, QStringLiteral("word/document.xml"), xml));
        QDomDocument d;
        d.setContent(xml, true);
        QStringList lines;
        const QDomNodeList ps = d.elementsByTagNameNS(
            QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"), QStringLiteral("p"));
        for (int i = 0; i < ps.size(); ++i)
            lines << ps.at(i).toElement().text();
        return lines.join(QLatin1Char('\n'));
    }
    TWordExportResult run(int mag = 1) {
        TZorvWordExportData w;
        w.Init(&db());
        w.AddParam(QStringLiteral("UID"), fa);
        return w.Execute(0, mag);
    }

    QStringList opened;
    QByteArray m_oldData;
};

// The template that ships with the program: invoice number, client block, one line per item, totals per rate and
// the amount in words.
TEST_F(FkWordTest, DefaultTemplateIsFilled) {
    const TWordExportResult r = run();
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    ASSERT_EQ(opened, QStringList{r.path});
    // The template that ships with the program is written where the user can change it.
    EXPECT_TRUE(QFile::exists(TZorvWordExportData::TemplateFolders(1).last() + QStringLiteral("/default.docx")));
    const QString t = text(r.path);
    for (const QString& s :
         {QStringLiteral("FaVat nr ") + faNumber, QStringLiteral("Data wystawienia: 10-03-") + year(),
          QStringLiteral("Nabywca:\nPiekarnia Kłos\nPolna 5, 61-100 Poznań\nNIP: 222-222-22-22"),
          QStringLiteral("Towar 23\n2,00\nszt\n100,00\n23\n200,00\n246,00"),
          QStringLiteral("Towar 8\n1,00\nszt\n50,00\n8\n50,00\n54,00"),
          QStringLiteral("Stawka 23: netto 200,00, VAT 46,00, brutto 246,00"),
          QStringLiteral("Stawka 8: netto 50,00, VAT 4,00, brutto 54,00"),
          QStringLiteral("Razem do zapłaty: 300,00 zł"), QStringLiteral("Słownie: trzysta 00/100 zł"),
          QStringLiteral("Sprzedawca - rachunek: Bank 11 2222 3333"),
          QStringLiteral("Sposób zapłaty: przelew, termin zapłaty: 24-03-") + year()})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n---\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("<DATASET_"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("<FIELD"))) << t.toStdString();
}

QByteArray paragraphs(const QStringList& texts) {
    QByteArray body;
    for (const QString& s : texts)
        body += "<w:p><w:r><w:t xml:space=\"preserve\">" + s.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "</w:body></w:document>";
}

// A warehouse's own template comes first; a block without "all rows" is filled once from the first row; words of a
// text column and a block of an unknown set (with all after it) stay as they are; a marker split over two runs is
// still found.
TEST_F(FkWordTest, WarehouseTemplateAndMarkers) {
    const QString folder = dir.filePath(QStringLiteral("dane/Kalvero Magazynowy/WzorceWord/0007"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteDefaultWordTemplate(folder + QStringLiteral("/default.docx")));
    // Only its document part matters here: the package is rebuilt around this text.
    const QByteArray xml = paragraphs(
        {QStringLiteral("Nagłówek"), QStringLiteral("<DATASET_ListaTow>"),
         QStringLiteral("Poz: <FIELD_Nazwa> <FIELDNAMED_Nazwa> <FIELDNAMED_WartoscNetto>"),
         QStringLiteral("</DATASET_ListaTow>"), QStringLiteral("<DATASET_Obce>"), QStringLiteral("<FIELD_Nazwa>"),
         QStringLiteral("</DATASET_Obce>"), QStringLiteral("<DATASET_Suma>"), QStringLiteral("<FIELD_WartoscBrutto>"),
         QStringLiteral("</DATASET_Suma>")});
    TZorvWordExportData w;
    w.Init(&db());
    w.AddParam(QStringLiteral("UID"), fa);
    QList<TWordDataSet> sets;
    sets.append({QStringLiteral("ListaTow"), db().exec(QStringLiteral("SELECT * FROM sp_DokSprzedazySzcz(?)"), {fa})});
    sets.append(
        {QStringLiteral("Suma"), db().exec(QStringLiteral("SELECT * FROM sp_DokSprzedazySumaBrutto(?)"), {fa})});
    QDomDocument d;
    const QByteArray filled = FillWordDocumentXml(xml, sets);
    QString err;
    ASSERT_TRUE(d.setContent(filled, true, &err)) << err.toStdString() << "\n" << filled.toStdString();
    QStringList lines;
    const QDomNodeList ps = d.elementsByTagNameNS(
        QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"), QStringLiteral("p"));
    for (int i = 0; i < ps.size(); ++i)
        lines << ps.at(i).toElement().text();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Nagłówek"),
                                  QStringLiteral("Poz: Towar 23 <FIELDNAMED_Nazwa> dwieście 00/100"),
                                  QStringLiteral("<DATASET_Obce>"), QStringLiteral("<FIELD_Nazwa>"),
                                  QStringLiteral("</DATASET_Obce>"), QStringLiteral("<DATASET_Suma>"),
                                  QStringLiteral("<FIELD_WartoscBrutto>"), QStringLiteral("</DATASET_Suma>")}));

    // Split runs: "<FIELD_" and "Nazwa>" in two runs of one paragraph.
    const QByteArray split =
        "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>&lt;DATASET_ListaTow&gt;</w:t></w:r></w:p><w:p><w:r><w:t>&lt;DATASET_GETALLROWS&gt;"
        "</w:t></w:r></w:p><w:p><w:r><w:t>- &lt;FIELD_</w:t></w:r><w:r><w:t>Nazwa&gt;</w:t></w:r></w:p><w:p><w:r>"
        "<w:t>&lt;/DATASET_ListaTow&gt;</w:t></w:r></w:p></w:body></w:document>";
    ASSERT_TRUE(d.setContent(FillWordDocumentXml(split, sets), true));
    EXPECT_EQ(d.documentElement().text(), QStringLiteral("- Towar 23- Towar 8"));

    // The warehouse's template is the one used.
    const TWordExportResult r = w.Execute(0, 7);
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    EXPECT_TRUE(text(r.path).contains(QStringLiteral("Piekarnia Kłos")));
}

// A value holding a character XML 1.0 cannot carry (a vertical tab pasted into a name) is written without it, so
// the document stays readable.
TEST_F(FkWordTest, CharactersXmlCannotCarryAreLeftOut) {
    const QByteArray xml = paragraphs(
        {QStringLiteral("<DATASET_ListaTow>"), QStringLiteral("<FIELD_Nazwa>"), QStringLiteral("</DATASET_ListaTow>")});
    const QByteArray filled = FillWordDocumentXml(
        xml, {{QStringLiteral("ListaTow"),
               db().exec(QStringLiteral("SELECT 'Śruby' || chr(11) || ' M8' || chr(1) AS Nazwa"))}});
    QDomDocument d;
    QString err;
    ASSERT_TRUE(d.setContent(filled, true, &err)) << err.toStdString();
    EXPECT_EQ(d.documentElement().text(), QStringLiteral("Śruby M8"));
}

} // namespace
} // namespace kalvero::test
