/*
 * Prints sales receipts on A4 as a graphic report, in one variant without and one with the buyer's
 * details. The constructor reads the parameters and the firm's heading and describes the bands;
 * the document rows are fetched later, when the level callbacks run: headers by the UID parameter,
 * then lines and VAT sums by the UID of the current header. Bands hand values on through members:
 * the document heading prepares the caption for later pages, the lines feed the numbering and the
 * precision of the sums, and the total composes the amount to pay that the VAT footer prints.
 * m_betweenDocuments tells the page header and footer whether a document is open.
 */
#include "RU_Paragon.h"

#include "U_DisplayMask.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"

namespace kalvero {

using namespace report;

namespace {

// Precision 2 gives masks[2], a negative one gives the first mask, and an index past the end of
// the list gives four decimals, so no value reads outside the list.
QString maskForPrecision(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    if (precision >= 0 && precision < masks.size())
        return masks[precision];
    // A unit of more than three decimals shows the four the amounts keep.
    return precision < 0 ? masks.first() : QStringLiteral("###,###,##0.0000");
}

// One form for both receipts: the named one adds the buyer's block under the caption.
class TR_Paragon : public TGraphicReportForm {
public:
    // The order matters: readFirm() needs the warehouse number that readParams() stores.
    TR_Paragon(TMyReport& report, bool withBuyer) : m_report(report), m_withBuyer(withBuyer) {
        readParams();
        readFirm();
        layout();
    }

    // Points at a member, so the form has to live as long as the returned list is used.
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    void readParams() {
        const QVariant nrMag = m_report.Params.GetValue(QStringLiteral("DokSprz_NrMag"));
        const QVariant uid = m_report.Params.GetValue(QStringLiteral("DokSprz_UID"));
        bool ok = false;
        // Going through trimmed text accepts the number whether it was passed as a number or as a
        // string; a null or empty value fails the conversion and leaves ok false.
        const int n = nrMag.toString().trimmed().toInt(&ok);
        // Both values are stored together or not at all. On failure m_nrMag stays -1 and m_uid
        // empty, which makes readFirm() return early and the header level return an empty table.
        if (!ok || uid.isNull()) {
            if (m_report.Hooks.message)
                m_report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            return;
        }
        m_nrMag = n;
        m_uid = uid.toString().trimmed();
    }

    void readFirm() {
        if (!m_report.Conn || m_nrMag < 0)
            return;
        const TFirmaWydruku f = FirmaMagazynu(*m_report.Conn, m_nrMag);
        // Without a firm record the members keep the initial texts given at their declarations,
        // and those are printed.
        if (!f.jest)
            return;
        m_firm = f.nazwa;
        m_address = f.adres;
        m_warehouse = f.magazyn;
    }

    // Shared by the document heading and the continuation header, so both name the document in the
    // same words. The suffix follows the number with no separator of its own.
    QString stockDocumentLine(const TReportContext& c) const {
        return c.text(QStringLiteral("Symbol")) + QStringLiteral(" (") + c.text(QStringLiteral("KODDok")) +
               QStringLiteral(") nr: ") + c.text(QStringLiteral("Nr_Dokum")) + c.text(QStringLiteral("Suffix")) +
               QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("Data_Wystawienia")));
    }

    // The slashes belong to the optional parts: prefix A, number 15 and suffix B give "Paragon nr
    // A/15/B", while number 15 alone gives "Paragon nr 15", each followed by the date.
    QString receiptCaption(const TReportContext& c) const {
        QString s = QStringLiteral("Paragon nr ");
        const QString prefix = c.text(QStringLiteral("SP_Prefix"));
        if (!prefix.isEmpty())
            s += prefix + QLatin1Char('/');
        s += c.text(QStringLiteral("SP_NrDok"));
        const QString suffix = c.text(QStringLiteral("SP_Suffix"));
        if (!suffix.isEmpty())
            s += QLatin1Char('/') + suffix;
        return s + QStringLiteral(" z dnia ") + DateText(c.field(QStringLiteral("SP_DataWystawienia")));
    }

    // The position of a column is its key: layout() places controls by k.left(n) and k.width(n),
    // with 2 the index, 3 the name, 4 the quantity, 7 the VAT rate, 8 the value and 9 the tax.
    // Inserting or moving a column means changing those numbers and the order of the cells in the
    // line band.
    TColumns columns() const {
        TColumns k;
        k.col(QStringLiteral("Lp"), 20, Qt::AlignRight, 8)
            .col(QStringLiteral("WK"), 22, Qt::AlignLeft, 4)
            .col(QStringLiteral("Indeks/KWiU"), 92)
            .col(QStringLiteral("Nazwa"), 206)
            .col(QStringLiteral("Ilość"), 60, Qt::AlignRight, 6)
            .col(QStringLiteral("JM"), 28)
            .col(QStringLiteral("Cena br."), 64, Qt::AlignRight)
            .col(QStringLiteral("VAT"), 30, Qt::AlignRight)
            .col(QStringLiteral("Wartość br."), 76, Qt::AlignRight)
            .col(QStringLiteral("Podatek"), 70, Qt::AlignRight);
        return k;
    }

    void layout() {
        // The 210 mm of an A4 page less the two side margins of 10 mm.
        const double w = Mm(190);
        const TColumns k = columns();
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        // Header and footer are enabled on the first and last page too, since their beforePrint
        // callbacks decide by m_betweenDocuments whether they appear.
        m_layout.firstPageHeader(true).lastPageFooter(true).printIfEmpty(true);
        const QString money = QStringLiteral("#,##0.00");
        // Gross less net, for example 123.00 - 100.00 = 23.00. The subtraction is done on money
        // values and the result handed on as text, so it does not pass through a double. The
        // line's tax cell and the GrPodatek sum share this function and cannot drift apart.
        auto tax = [](const TReportContext& c) {
            return QVariant(
                (c.money(QStringLiteral("WartoscBrutto")) - c.money(QStringLiteral("WartoscNetto"))).toString());
        };

        // Pages that continue a document repeat its heading; the others carry none.
        TReportBand& ph = m_layout.PageHeader();
        ph.height(64).font(Regular, 8);
        ph.add(Label(QStringLiteral("Kontynuacja dokumentu...")).at(0, 0, w, 13).font(Italic));
        ph.add(Expr([this](const TReportContext& c) { return stockDocumentLine(c); })
                   .at(0, 14, w, 14)
                   .center()
                   .font(Bold));
        // Read from the member, which the last printed document heading has set, so a continued
        // page repeats the caption of the document it continues.
        ph.add(Expr([this](const TReportContext&) { return m_caption; }).at(0, 28, w, 16).center().font(Bold, 10));
        ph.row(k, k.titles(), 48, 14);
        // Controls 0 to 2 are the three texts added above, and the column titles start at 3.
        // Another control added before the row would shift this start.
        for (size_t i = 3; i < ph.controls.size(); ++i)
            ph.controls[i].font(Bold | Italic);
        // The flag starts true, falls after a document heading and rises again after the
        // signatures. A page that opens with a new document therefore carries no continuation
        // heading.
        ph.beforePrint([this](TBandEvent& e) { e.print = !m_betweenDocuments; });

        TReportBand& pf = m_layout.PageFooter();
        pf.height(14).font(Italic, 8);
        pf.add(Label(QStringLiteral("Dokończenie dokumentu na następnej stronie...")).at(0, 0, w, 13));
        pf.beforePrint([this](TBandEvent& e) { e.print = !m_betweenDocuments; });

        TDataLevel& docs = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) {
            // An empty UID yields an empty table without asking the database.
            return m_uid.isEmpty() ? TReportTable()
                                   : ReadReportRows(m_report, QStringLiteral("Paragon.Naglowki"),
                                                    [this](DbConnection& db) { return ReceiptHeaders(db, m_uid); });
        });

        // 1. Document header, each on a page of its own.
        TReportBand& head = docs.Detail(QStringLiteral("QRDBNaglowekDokumentu"));
        // The buyer's block starts at 96, where the shorter heading ends, and its last row reaches
        // 124 + 14 = 138, hence the height of 140.
        head.height(m_withBuyer ? 140 : 96).forceNewPage().font(Regular, 8);
        head.add(Expr([this](const TReportContext&) { return m_firm; })
                     .named(QStringLiteral("QRLNazwaFirmy"))
                     .at(0, 0, w, 18)
                     .font(Bold | Italic, 11));
        head.add(Expr([this](const TReportContext&) { return m_address; })
                     .named(QStringLiteral("QRLAdresFirmy"))
                     .at(0, 19, w, 14));
        head.add(Expr([this](const TReportContext&) { return m_warehouse; })
                     .named(QStringLiteral("QRLNazwaMagazynu"))
                     .at(0, 33, w, 14));
        head.add(Expr([this](const TReportContext& c) { return stockDocumentLine(c); })
                     .at(0, 54, w, 16)
                     .center()
                     .font(Bold, 9));
        head.add(Expr([this](const TReportContext&) { return m_caption; })
                     .named(QStringLiteral("QRLNazwaDok"))
                     .at(0, 72, w, 18)
                     .center()
                     .font(Bold, 11));
        if (m_withBuyer) {
            head.add(Label(QStringLiteral("Dla:")).at(0, 96, 30, 14).font(Bold));
            head.add(Field(QStringLiteral("Nazwa_Firmy")).at(34, 96, w - 34, 14));
            head.add(Field(QStringLiteral("Ulica")).at(34, 110, w - 34, 14));
            head.add(Expr([](const TReportContext& c) {
                         return c.text(QStringLiteral("Kod_Pocztowy")) + QLatin1Char(' ') +
                                c.text(QStringLiteral("Miasto"));
                     }).at(34, 124, w - 34, 14));
        }
        // Runs before the controls are evaluated, so the caption shown in this very band already
        // belongs to the new document; the line numbers restart here.
        head.beforePrint([this](TBandEvent& e) {
            m_caption = receiptCaption(e.ctx);
            m_counter = 0;
        });
        // Cleared after printing, not before: the page header of the page this heading opens must
        // still see the flag as true.
        head.afterPrint([this](TBandEvent&) { m_betweenDocuments = false; });

        // 2-5. Lines with their column titles, the subtotal of an index on several lines, and the total.
        TDataLevel& lines = docs.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext& c) {
            // The field is asked for by its level, ADOQ1, so the UID is that of the document
            // header being printed, not the report parameter.
            const QString uid = c.field(QStringLiteral("ADOQ1"), QStringLiteral("UID")).toString();
            return ReadReportRows(m_report, QStringLiteral("Paragon.Pozycje"),
                                  [&uid](DbConnection& db) { return ReceiptLines(db, uid); });
        });
        // A document without lines must still reach the total band, because that band composes
        // m_toPay for the VAT footer.
        lines.printIfEmpty();
        TReportBand& titles = lines.Header(QStringLiteral("GHBKolumnySzczegoly"));
        titles.height(16).font(Bold | Italic, 8);
        titles.row(k, k.titles(), 0, 14);
        titles.add(HLine().at(0, 14, w, 1));

        TReportBand& line = lines.Detail(QStringLiteral("QRSDSzczegolyDokumentu"));
        line.height(13).font(Regular, 8);
        // The cells stand in the order of columns(). The number is m_counter + 1 and the counter
        // moves in afterPrint, so evaluating the cell more than once for a line does not skip a
        // number.
        line.row(k,
                 {Expr([this](const TReportContext&) { return m_counter + 1; }).font(Bold).named(QStringLiteral("Lp")),
                  Field(QStringLiteral("WK")).named(QStringLiteral("WK")),
                  Field(QStringLiteral("Indeks")).clipped().named(QStringLiteral("Indeks")),
                  Field(QStringLiteral("Nazwa")).stretch().named(QStringLiteral("Nazwa")),
                  Field(QStringLiteral("IloscBrutto")).named(QStringLiteral("Ilosc")),
                  Field(QStringLiteral("JM")).named(QStringLiteral("JM")),
                  Field(QStringLiteral("CenaBrutto")).mask(money).named(QStringLiteral("Cena")),
                  Field(QStringLiteral("VAT")).named(QStringLiteral("VAT")),
                  Field(QStringLiteral("WartoscBrutto")).mask(money).named(QStringLiteral("Wartosc")),
                  Expr(tax).mask(money).named(QStringLiteral("Podatek"))},
                 0, 13);
        line.add(Field(QStringLiteral("KWiU")).named(QStringLiteral("KWiU")).at(k.left(2), 12, k.width(2), 13));
        // The controls are reused from line to line, so both cases set everything afresh. With a
        // KWiU the index stays at 0, the KWiU sits below it at 12, the other cells move down to 8
        // and the band is 12 + 13 = 25 high; without one the cells return to 0 and the height to
        // 13.
        line.beforePrint([this](TBandEvent& e) {
            const int precision = int(e.ctx.field(QStringLiteral("Precyzja")).toLongLong());
            // The sums mix lines of different precision, so they use the largest one met: after
            // lines with 0 and 3 decimals, the total shows 3.
            m_maxPrecision = std::max(m_maxPrecision, precision);
            e.band.control(QStringLiteral("Ilosc")).mask(maskForPrecision(precision));
            const bool kwiu = !e.ctx.text(QStringLiteral("KWiU")).isEmpty();
            for (TReportControl& c : e.band.controls)
                if (c.name != QLatin1String("Indeks") && c.name != QLatin1String("KWiU"))
                    c.rect.moveTop(kwiu ? 8 : 0);
            e.band.control(QStringLiteral("KWiU")).show(kwiu);
            e.band.height(kwiu ? 25 : 13);
        });
        line.afterPrint([this](TBandEvent&) { ++m_counter; });

        // The separator keeps the two parts apart: without it "A" with "BC" and "AB" with "C"
        // would make the same key. Upper case puts "ab1" and "AB1" in one group.
        TGroup& byIndex = lines.Group(QStringLiteral("QRGPodsumujIndeks_Nagl"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("WK")) + QLatin1Char('\x1f') +
                            c.text(QStringLiteral("Indeks")).toUpper());
        });
        TReportBand& sub = byIndex.Footer(QStringLiteral("QRBPodsumujIndeks"));
        sub.height(14).font(Regular, 8);
        sub.add(Label(QStringLiteral("R-M:")).at(k.left(3), 0, k.width(3), 13).right().font(Bold));
        sub.add(Agg(QStringLiteral("GrIlosc")).named(QStringLiteral("Ilosc")).at(k.left(4), 0, k.width(4), 13).right());
        sub.add(Agg(QStringLiteral("GrWartosc")).mask(money).at(k.left(8), 0, k.width(8), 13).right());
        sub.add(Agg(QStringLiteral("GrPodatek")).mask(money).at(k.left(9), 0, k.width(9), 13).right());
        sub.beforePrint([this](TBandEvent& e) {
            // The subtotal of a single line would merely repeat that line, so it needs at least
            // two.
            e.print = e.ctx.agg(QStringLiteral("GrLinie")).toLongLong() >= 2;
            e.band.control(QStringLiteral("Ilosc")).mask(maskForPrecision(m_maxPrecision));
        });

        TReportBand& total = lines.Footer(QStringLiteral("GFB_PodsumowanieSzczegolow"));
        total.height(18).font(Bold, 8);
        total.add(HLine().at(0, 0, w, 1));
        total.add(Label(QStringLiteral("RAZEM:")).at(k.left(3), 3, k.width(3), 13).right());
        total.add(
            Agg(QStringLiteral("SumaIlosc")).named(QStringLiteral("Ilosc")).at(k.left(4), 3, k.width(4), 13).right());
        total.add(Agg(QStringLiteral("SumaWartosc")).mask(money).at(k.left(8), 3, k.width(8), 13).right());
        total.add(Field(QStringLiteral("Waluta")).at(k.left(9), 3, k.width(9), 13));
        // SumaWartosc is reset after this band, so the amount has to be caught here for the VAT
        // footer printed later. A sum that does not parse counts as zero. With a comma as decimal
        // separator 123.5 is shown as 123,50, followed by the currency and the amount in words.
        // The arguments go to arg() in one call, so a percent sign in the currency text is not
        // taken for a placeholder.
        total.beforePrint([this](TBandEvent& e) {
            e.band.control(QStringLiteral("Ilosc")).mask(maskForPrecision(m_maxPrecision));
            const Currency gross =
                Currency::tryParse(e.ctx.agg(QStringLiteral("SumaWartosc")).toString()).value_or(Currency());
            m_toPay = QStringLiteral("Do zapłaty: %1 %2 (%3)")
                          .arg(gross.toFixed(2).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator),
                               e.ctx.text(QStringLiteral("Waluta")), Digits2Words(true, gross));
        });

        // The four Gr aggregates collect over the detail lines and start afresh after the index
        // subtotal; resetting them at the total instead would carry one index's amounts into the
        // next.
        m_layout
            .Aggregate(
                QStringLiteral("GrIlosc"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("IloscBrutto")); }, line)
            .resetAfter = {byIndex.footer.get()};
        m_layout
            .Aggregate(
                QStringLiteral("GrWartosc"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("WartoscBrutto")); }, line)
            .resetAfter = {byIndex.footer.get()};
        m_layout.Aggregate(QStringLiteral("GrPodatek"), AggKind::Sum, tax, line).resetAfter = {byIndex.footer.get()};
        // Counts lines and needs no expression; the subtotal band uses it to decide whether to
        // print.
        m_layout.Aggregate(QStringLiteral("GrLinie"), AggKind::Count, {}, line).resetAfter = {byIndex.footer.get()};
        // The two Suma aggregates run across the index groups and are reset after the total band,
        // so the next document starts from zero.
        m_layout
            .Aggregate(
                QStringLiteral("SumaIlosc"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("IloscBrutto")); }, line)
            .resetAfter = {&total};
        m_layout
            .Aggregate(
                QStringLiteral("SumaWartosc"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("WartoscBrutto")); }, line)
            .resetAfter = {&total};
        // 6. The VAT table and the amount to pay.
        TDataLevel& vat = docs.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext& c) {
            const QString uid = c.field(QStringLiteral("ADOQ1"), QStringLiteral("UID")).toString();
            return ReadReportRows(m_report, QStringLiteral("Paragon.VAT"),
                                  [&uid](DbConnection& db) { return ReceiptVat(db, uid); });
        });
        // The footer of this level carries the amount to pay and the signatures, which are due
        // even when there are no VAT rows.
        vat.printIfEmpty();
        TReportBand& vh = vat.Header(QStringLiteral("GHBVAT_Nagl"));
        vh.height(20).font(Bold | Italic, 8);
        vh.add(Label(QStringLiteral("RAZEM w stawkach VAT:")).at(k.left(3), 6, k.width(3) + k.width(4) + 40, 13));
        TReportBand& vr = vat.Detail(QStringLiteral("QRSDVAT"));
        vr.height(13).font(Regular, 8);
        // The VAT cells reuse columns 7 to 9 of the goods table, so rates, values and taxes stand
        // beneath the matching figures of the lines.
        vr.add(Field(QStringLiteral("VAT")).at(k.left(7), 0, k.width(7), 13).right().font(Bold));
        vr.add(Field(QStringLiteral("SumaTowaruBrutto")).mask(money).at(k.left(8), 0, k.width(8), 13).right());
        vr.add(Expr([](const TReportContext& c) {
                   return QVariant(
                       (c.money(QStringLiteral("SumaTowaruBrutto")) - c.money(QStringLiteral("SumaTowaruNetto")))
                           .toString());
               })
                   .mask(money)
                   .at(k.left(9), 0, k.width(9), 13)
                   .right());
        TReportBand& vf = vat.Footer(QStringLiteral("GFBVAT_Stopka"));
        vf.height(24).font(Bold, 9);
        // Reads m_toPay at print time; the total band of the lines level must have been printed
        // before.
        vf.add(Memo([this](const TReportContext&) { return m_toPay; })
                   .named(QStringLiteral("QRMDoZaplaty"))
                   .at(0, 6, w, 14));

        // 7. Signatures; the document ends here.
        TReportBand& sign = vf.child(QStringLiteral("ChildBand1"));
        sign.height(60).font(Regular, 8);
        const double third = w / 3;
        sign.add(Label(QStringLiteral("Wystawił")).at(0, 10, third, 13).center());
        sign.add(Expr([](const TReportContext& c) { return c.text(QStringLiteral("UserName")); })
                     .at(0, 24, third, 13)
                     .center());
        sign.add(Label(QStringLiteral("Wydał")).at(third, 10, third, 13).center());
        sign.add(Label(QStringLiteral("Odebrał")).at(2 * third, 10, third, 13).center());
        for (int i = 0; i < 3; ++i)
            sign.add(HLine().at(i * third + 20, 52, third - 40, 1));
        // From here to the next document heading no document is open: the footer of this page
        // drops its continuation note and the next page starts without the continuation heading.
        sign.afterPrint([this](TBandEvent&) { m_betweenDocuments = true; });
    }

    TMyReport& m_report;
    bool m_withBuyer;
    // -1 means no usable warehouse number; readFirm() tests for it.
    int m_nrMag = -1;
    QString m_uid;
    QString m_firm = QStringLiteral("Nazwa firmy");
    QString m_address = QStringLiteral("Adres firmy");
    QString m_warehouse = QStringLiteral("Nazwa magazynu");
    QString m_caption;
    QString m_toPay;
    int m_counter = 0;
    int m_maxPrecision = 0;
    // Starts true so that the first page, printed before any document heading, shows no
    // continuation heading.
    bool m_betweenDocuments = true;
    // Declared after the members its callbacks use through this, so it is destroyed before them.
    TReportLayout m_layout;
};

} // namespace

// Both names lead to the same class; the flag alone decides whether the heading has room for the
// buyer and shows the block.
void RegisterReceiptPrintouts() {
    RegisterReportForm(QStringLiteral("TR_Paragon_1"),
                       [](TMyReport& r) { return std::make_unique<TR_Paragon>(r, false); });
    RegisterReportForm(QStringLiteral("TR_Paragon_2"),
                       [](TMyReport& r) { return std::make_unique<TR_Paragon>(r, true); });
}

} // namespace kalvero
