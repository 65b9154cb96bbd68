/*
 * Prints sales documents as a fixed table of lines between a header and a footer taken from RTF
 * templates, with one form class set up from a small table of members. Creating a form reads the
 * parameters, then the database rows, then builds the layout, whose columns and bands depend on
 * what the rows said. The layout consists largely of handlers that run later, while pages are
 * printed, and that share the form's sums and two flags telling how far the document has got. The
 * sums grow after a line is printed and return to zero at the document header.
 */
#include "RU_FakturaD.h"

#include "U_Common.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"
#include "U_ZorvRichEdit.h"

namespace kalvero {

using namespace report;

// Zero counts as a charge, not a credit. A correction of -12.50 gets "Uznajemy Was" and its digits
// without the minus, so the wording alone tells the direction; Digits2Words still receives the
// signed amount.
QString AmountDueText(bool correction, Currency amount, const QString& currency) {
    const QString wording =
        correction ? (amount >= Currency() ? QStringLiteral("Obciązamy Was") : QStringLiteral("Uznajemy Was"))
                   : QStringLiteral("Do zapłaty");
    // All four texts go in through one arg() call, which replaces the markers in a single pass.
    // Chained calls would take a "%2" inside the currency text for a marker.
    return QStringLiteral("%1: %2 %3 (%4)")
        .arg(wording, FormatNumber(amount < Currency() ? -amount : amount, 2), currency, Digits2Words(true, amount));
}

namespace {

// Values print without sign: the correction groups say which way they go.
const QString kMoney = QStringLiteral("#,##0.00");

// A precision outside the list, negative or too high, falls back to the first mask instead of
// failing. The list itself must hold at least one entry, since first() has no answer for an empty
// one.
QString quantityMask(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    return precision >= 0 && precision < masks.size() ? masks[precision] : masks.first();
}

// What tells the members apart.
enum class Member { D1, D5, D2, D4, D3 };
// One row per printout. vatSummary does more than add a table: it decides whether the VAT rows are
// queried, whether later pages repeat the column headings, whether there is a page footer, and
// which band prints the amount due. The layout calls the members without it bills.
struct MemberDef {
    const char* className;
    Member member;
    bool vatSummary;
};
// The class name is the key a form is registered under, so changing one here changes the name by
// which the printout is found. A new member also needs its own case in columns(), or it ends up
// with the columns of D3.
const MemberDef kMembers[] = {{"TR_FakturaD_1", Member::D1, true},
                              {"TR_FakturaD_5", Member::D5, true},
                              {"TR_FakturaD_2", Member::D2, true},
                              {"TR_FakturaD_4", Member::D4, false},
                              {"TR_FakturaD_3", Member::D3, false}};

// Holds the data, the running sums and the layout of one printout. The handlers in the layout
// capture the form's address, so a form has to stay where it was created; a copied or moved one
// would carry handlers that still work on the old object.
class TR_FakturaD : public TGraphicReportForm {
public:
    // The order is fixed: openData() needs the document id and the type that readParams() checked,
    // and layout() picks headings and the correction group from the flags that openData() sets.
    TR_FakturaD(TMyReport& report, const MemberDef& def) : m_report(report), m_def(def) {
        readParams();
        openData();
        layout();
    }
    // The pointer refers to a member, so it is valid only as long as the form lives.
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Leaves either a complete set of parameters or an empty one. The later steps test only m_uid,
    // which is why a missing type or an unreadable NrMag clears the document id as well.
    void readParams() {
        const auto text = [this](const char* n) {
            return m_report.Params.GetValue(QString::fromLatin1(n)).toString().trimmed();
        };
        m_template = text("WzorzecRaportu");
        m_type = text("Faktura1_TypDok");
        m_uid = text("DokSprz_UID");
        bool ok = false;
        m_nrMag = text("NrMag").toInt(&ok);
        // The type and the template name become a file name: only plain names, never a step out of the folder.
        const bool typOk = m_type.isEmpty() || PlainTemplateName(m_type);
        // A bad template name costs only the template, and the document still prints with an empty
        // one. A bad type is cleared here and so also fails the next check, which means that the
        // user gets both messages.
        if (!typOk || (!m_template.isEmpty() && !PlainTemplateName(m_template))) {
            if (m_report.Hooks.message)
                m_report.Hooks.message(
                    1, QStringLiteral("Nieprawidłowa nazwa szablonu: ") + m_type + QLatin1Char(' ') + m_template,
                    QStringLiteral("8"));
            m_template.clear();
            if (!typOk)
                m_type.clear();
        }
        if (!ok || m_uid.isEmpty() || m_type.isEmpty()) {
            if (m_report.Hooks.message)
                m_report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            m_template.clear();
            m_type.clear();
            m_uid.clear();
            m_nrMag = 0;
        }
    }

    // Reads all the rows before any band is built. The header row comes first, because its flag
    // picks the argument of the lines query and the shape of the VAT query. Without a connection
    // or a document id the tables stay empty, the document counts as a net one that is no
    // correction, and the footer text is empty.
    void openData() {
        if (!m_report.Conn || m_uid.isEmpty())
            return;
        m_head = ReadReportRows(m_report, QStringLiteral("FakturaD.Naglowek"), [this](DbConnection& c) {
            return c.exec(QStringLiteral("SELECT * FROM rp_DokSprzedazyWzorzec_nagl(?)"), {m_uid});
        });
        // On a gross document the value columns trade places: the headings then name WTN as the
        // gross value and WTB as the net one. A header query without rows leaves the document net.
        m_gross = m_head.rowCount() > 0 && m_head.value(0, QStringLiteral("Paragon")).toBool();
        m_correction = m_head.rowCount() > 0 &&
                       SalesKindLetter(m_head.value(0, QStringLiteral("Typ")).toString()) == QLatin1String("K");
        m_lines = ReadReportRows(m_report, QStringLiteral("FakturaD.Pozycje"), [this](DbConnection& c) {
            return c.exec(QStringLiteral("SELECT * FROM rp_DokSprzedazy_Szcz_sf(?, ?, 0)"), {m_uid, m_gross ? 1 : 0});
        });
        if (m_def.vatSummary)
            m_vat = ReadReportRows(m_report, QStringLiteral("FakturaD.VAT"), [this](DbConnection& c) {
                // The aliases are swapped for gross documents so that the same bands serve both
                // kinds. With net 100 and gross 123, a net document gets WN 100 and WB 123, a
                // gross one WN 123 and WB 100. Whoever reads WN or WB must therefore look at
                // m_gross to know which is which.
                return c.exec(
                    m_gross
                        ? QStringLiteral("SELECT VAT, WartoscBruttoOB AS WN, WartoscNettoOB AS WB FROM "
                                         "vDokSprzedazy_VAT WHERE UID_DokSprzedazy = ? ORDER BY UID_DokSprzedazy, VAT")
                        : QStringLiteral("SELECT VAT, WartoscNetto AS WN, WartoscBrutto AS WB FROM vDokSprzedazy_VAT "
                                         "WHERE UID_DokSprzedazy = ? ORDER BY UID_DokSprzedazy, VAT"),
                    {m_uid});
            });
        // The footer is filled once; the header anew for every copy (its caption changes).
        m_footer.LoadTemplate(templatePath(false));
        // The data set must be assigned before FillFields(), and the HTML taken after it, since
        // only the finished text is kept for the footer band.
        m_footer.DataSet = &m_head;
        m_footer.FillFields();
        m_footerHtml = m_footer.Html();
    }

    // Folder and file name are joined as they are, so the separator has to come from one of the
    // two. The type and the template have been through the name check in readParams().
    QString templatePath(bool header) const {
        return GetTemplatesDir() + MakeRtfTemplateName(m_type, header, m_template);
    }

    // Runs each time the header band asks for its text, starting from a freshly loaded template,
    // so that the copy caption is the one valid at that moment.
    QString headerHtml() {
        TZorv_RichEdit h;
        h.LoadTemplate(templatePath(true));
        h.Params = {QStringLiteral("[PARAM_OK]=") + m_report.CopyCaption};
        h.FillParams();
        h.DataSet = &m_head;
        h.FillFields();
        return h.Html();
    }

    // One column of the lines table. An empty gross heading means that the net heading serves both
    // kinds of document; value delivers the finished cell text for the current line.
    struct Col {
        QString net, gross;
        double width;
        Qt::Alignment align;
        TValueFn value;
    };

    // The cell functions run during printing, long after this method has returned. They therefore
    // keep column names by value, and the line number is read through the form. The widths add up
    // to between 664 and 684 for each member, so a wider column should take its room from another
    // one.
    std::vector<Col> columns() const {
        auto money = [](const char* col) {
            const QString c = QString::fromLatin1(col);
            return [c](const TReportContext& ctx) { return QVariant(FormatValue(ctx.field(c), kMoney)); };
        };
        auto text = [](const char* col) {
            const QString c = QString::fromLatin1(col);
            return [c](const TReportContext& ctx) { return QVariant(ctx.text(c)); };
        };
        // The counter goes up only after a line has been printed, so the line being printed is one
        // ahead of it: the first shows 0 + 1.
        const TValueFn lp = [this](const TReportContext&) { return QVariant(QString::number(m_lineNo + 1)); };
        const TValueFn qty = [](const TReportContext& c) {
            // Multiplying by the change indicator turns the sign of lines that have -1 there: a
            // quantity of -5 with indicator -1 prints as 5. An indicator that reads as zero makes
            // the quantity zero.
            const Currency q =
                c.money(QStringLiteral("Ilosc")) * c.field(QStringLiteral("WskaznikZmiany")).toLongLong();
            return QVariant(FormatValue(q.toString(), quantityMask(c.field(QStringLiteral("Prec")).toInt())));
        };
        const TValueFn vatAmount = [](const TReportContext& c) {
            // The difference is positive on a net document (123 - 100) and negative on a gross one
            // (100 - 123), so the sign is dropped and both print 23.
            Currency d = c.money(QStringLiteral("WTB")) - c.money(QStringLiteral("WTN"));
            return QVariant(FormatValue((d < Currency() ? -d : d).toString(), kMoney));
        };
        const TValueFn pct = [](const TReportContext& c) {
            return QVariant(FormatValue(c.field(QStringLiteral("UpustProcent")), QStringLiteral("##0.00")));
        };
        const QString wn = QStringLiteral("Wartość netto"), wb = QStringLiteral("Wartość brutto");
        // The quantity, price and value columns that the one-line layouts share after their own first columns.
        const std::vector<Col> amounts = {
            {QStringLiteral("Ilość"), {}, 50, Qt::AlignRight, qty},
            {QStringLiteral("JM"), {}, 24, Qt::AlignLeft, text("JM")},
            {QStringLiteral("Cena netto"), QStringLiteral("Cena brutto"), 52, Qt::AlignRight, money("CenaN")},
            {QStringLiteral("Up %"), {}, 32, Qt::AlignRight, pct},
            {QStringLiteral("Cena zbyt netto"), QStringLiteral("Cena zby brutto"), 52, Qt::AlignRight, money("CenaR")},
            {wn, wb, 60, Qt::AlignRight, money("WTN")},
            {QStringLiteral("VAT %"), {}, 28, Qt::AlignRight, text("VAT")},
            {QStringLiteral("Kwota VAT"), {}, 52, Qt::AlignRight, vatAmount},
            {wb, wn, 60, Qt::AlignRight, money("WTB")}};
        auto with = [](std::vector<Col> head, const std::vector<Col>& rest) {
            head.insert(head.end(), rest.begin(), rest.end());
            return head;
        };
        switch (m_def.member) {
        // The first three columns take 22 + 170 + 70 = 262, the same as in D5, so the shared
        // columns start at the same place in both.
        case Member::D1:
            return with(
                {
                    {QStringLiteral("Lp"), {}, 22, Qt::AlignRight, lp},
                    {QStringLiteral("Nazwa"), {}, 170, Qt::AlignLeft, text("Nazwa")},
                    {QStringLiteral("Indeks PKWiU"),
                     {},
                     70,
                     Qt::AlignLeft,
                     [](const TReportContext& c) {
                         // The line break belongs to the second value, so an article without KWiU
                         // gives a cell of one line.
                         const QString k = c.text(QStringLiteral("KWiU"));
                         return QVariant(c.text(QStringLiteral("Indeks")) +
                                         (k.isEmpty() ? QString() : QStringLiteral("\n") + k));
                     }},
                },
                amounts);
        case Member::D5:
            return with(
                {
                    {QStringLiteral("Lp"), {}, 22, Qt::AlignRight, lp},
                    {QStringLiteral("Kod PCN Nazwa"),
                     {},
                     170,
                     Qt::AlignLeft,
                     [](const TReportContext& c) {
                         return QVariant(c.text(QStringLiteral("KodPCN")) + QStringLiteral("\n") +
                                         c.text(QStringLiteral("Nazwa")) + QLatin1Char(' ') +
                                         c.text(QStringLiteral("OpisInd")));
                     }},
                    {QStringLiteral("Indeks"), {}, 70, Qt::AlignLeft, text("Indeks")},
                },
                amounts);
        case Member::D2:
            return {{QStringLiteral("Lp"), {}, 22, Qt::AlignRight, lp},
                    {QStringLiteral("Indeks"),
                     {},
                     200,
                     Qt::AlignLeft,
                     [](const TReportContext& c) {
                         return QVariant(c.text(QStringLiteral("Indeks")) + QStringLiteral("\n") +
                                         c.text(QStringLiteral("Nazwa")));
                     }},
                    {QStringLiteral("PKWiU"), {}, 60, Qt::AlignLeft, text("KWiU")},
                    {QStringLiteral("Ilość"), {}, 56, Qt::AlignRight, qty},
                    {QStringLiteral("JM"),
                     {},
                     24,
                     Qt::AlignLeft,
                     [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("JM")).toLower()); }},
                    {QStringLiteral("U %"), {}, 32, Qt::AlignRight, pct},
                    {QStringLiteral("Cena zbytu netto"), QStringLiteral("Cena zbytu brutto"), 60, Qt::AlignRight,
                     money("CenaR")},
                    {wn, wb, 64, Qt::AlignRight, money("WTN")},
                    {QStringLiteral("VAT %"), {}, 28, Qt::AlignRight, text("VAT")},
                    {QStringLiteral("Kwota VAT"), {}, 56, Qt::AlignRight, vatAmount},
                    {wb, wn, 64, Qt::AlignRight, money("WTB")}};
        // Bills show one price and one value, CenaR and WTB, with no gross variant of the
        // headings. WTB is also what their totals add up.
        case Member::D4:
            return {{QStringLiteral("Lp"), {}, 24, Qt::AlignRight, lp},
                    {QStringLiteral("Nazwa"), {}, 380, Qt::AlignLeft, text("Nazwa")},
                    {QStringLiteral("JM"), {}, 30, Qt::AlignLeft, text("JM")},
                    {QStringLiteral("Ilość"), {}, 60, Qt::AlignRight, qty},
                    {QStringLiteral("Cena"), {}, 80, Qt::AlignRight, money("CenaR")},
                    {QStringLiteral("Wartość"), {}, 90, Qt::AlignRight, money("WTB")}};
        // D3 leaves the switch for the return below, which at the same time gives the method a
        // result for a member that has no case.
        case Member::D3:
            break;
        }
        return {{QStringLiteral("Lp"), {}, 24, Qt::AlignRight, lp},
                {QStringLiteral("Nazwa"), {}, 560, Qt::AlignLeft, text("Nazwa")},
                {QStringLiteral("Wartość"), {}, 100, Qt::AlignRight, money("WTB")}};
    }

    // Must run before the band with the memo prints, which is why both callers sit in a
    // beforePrint handler. The rate is looked up in ADOQ2 by name, as the band may belong to the
    // VAT rows. A missing or zero rate leaves the memo at one line; an amount of 100 at rate 4.25
    // adds a second line with 425 and the rate to four places.
    void amountDue(const TReportContext& ctx, Currency amount) {
        m_amountDue = amount;
        QString memo = AmountDueText(m_correction, amount, m_lineCurrency);
        const auto rate = Currency::fromVariant(ctx.field(QStringLiteral("ADOQ2"), QStringLiteral("Kurs")));
        if (rate && *rate != Currency())
            memo += QStringLiteral("\n(razem zł: %1 wg kursu %2 z dnia %3 tab. nr. %4) ")
                        .arg(FormatNumber(RoundCurr(*rate * amount), 2), rate->toFixed(4),
                             FormatValue(ctx.field(QStringLiteral("ADOQ2"), QStringLiteral("DzienTabeli")), QString()),
                             ctx.text(QStringLiteral("NrTabeli")));
        m_memo = memo;
    }

    // Builds the bands once; what they print is worked out page by page by the handlers. Choices
    // made with a plain if, such as the correction group or the VAT part, are settled here for
    // good.
    void layout() {
        const double w = Mm(190);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        const std::vector<Col> cols = columns();
        TColumns k;
        // Only the heading depends on the kind of document; the cell below reads the same database
        // column either way.
        for (const Col& c : cols)
            k.col(m_gross && !c.gross.isEmpty() ? c.gross : c.net, c.width, c.align, 2);
        const bool vat = m_def.vatSummary;
        const bool bill = !vat;

        TReportBand& ph = m_layout.PageHeader();
        ph.height(14).font(Italic, 8);
        ph.add(Expr([this](const TReportContext&) {
                   return (m_gross ? QStringLiteral(
                                         "Kontynuacja dokumentu, kwota brutto przeniesiona z poprzedniej strony: ")
                                   : QStringLiteral(
                                         "Kontynuacja dokumentu, kwota netto przeniesiona z poprzedniej strony: ")) +
                          FormatNumber(m_carried, 2);
               }).at(0, 0, w, 13));
        // The continuation line belongs on pages that start inside a document. m_headerPending is
        // true until the header has printed and again after the closing band, so the first page of
        // each copy goes without it. The VAT flag keeps the line alive while the RTF footer is
        // still to come.
        ph.beforePrint([this, bill](TBandEvent& e) { e.print = !m_headerPending || (!bill && m_inVatPart); });
        if (!bill) {
            TReportBand& hc = ph.child(QStringLiteral("PHCBNaglowekKolumny"));
            hc.height(26).font(Bold, 7);
            hc.row(k, k.titles(), 0, 24);
            for (TReportControl& c : hc.controls)
                c.stretch();
            // Tests the pending flag alone, unlike the continuation line, so a page that holds
            // nothing but the rest of the RTF footer gets no column headings.
            hc.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });
            TReportBand& pf = m_layout.PageFooter();
            pf.height(14).font(Italic, 8);
            pf.add(
                Expr([this](const TReportContext&) {
                    // Shows the WTN total of the lines printed so far. With lines of 100 and 50 on
                    // the page it reads 150, and the header of the next page repeats 150 because
                    // no line is printed in between.
                    return (m_gross
                                ? QStringLiteral("Dokończenie na następnej stronie, do przeniesienia kwota brutto: ")
                                : QStringLiteral("Dokończenie na następnej stronie, do przeniesienia kwota netto: ")) +
                           FormatNumber(m_carried, 2);
                }).at(0, 0, w, 13));
            pf.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending || m_inVatPart; });
        }

        TDataLevel& head = m_layout.Master(QStringLiteral("ADOQ1"), m_head);
        TReportBand& hb = head.Detail(QStringLiteral("QRDBNaglowekDokumentu"));
        hb.forceNewPage().height(30).font(Regular, 9);
        hb.add(RichText([this](const TReportContext&) { return QVariant(headerHtml()); })
                   .named(QStringLiteral("QRRichNaglowek"))
                   .at(0, 0, w, 0)
                   .stretch());
        // Every copy is laid out anew from its header: its sums start from nothing, or a copy's totals would
        // hold the copies before it.
        hb.beforePrint([this](TBandEvent&) {
            m_lineNo = 0;
            m_amountDue = Currency();
            m_carried = Currency();
            m_groupWTN = Currency();
            m_groupWTB = Currency();
            m_sumWTN = Currency();
            m_sumWTB = Currency();
            m_vatWN = Currency();
            m_vatWB = Currency();
            m_maxPrecision = 0;
            m_inVatPart = false;
        });
        // From here on a page break falls inside the document, so the continuation bands may
        // print.
        hb.afterPrint([this](TBandEvent&) { m_headerPending = false; });
        // The column headings follow the header text, whatever its height.
        TReportBand& titles = hb.child(QStringLiteral("QRCBKolumny"));
        titles.height(28).font(Bold, 7);
        titles.row(k, k.titles(), 2, 24);
        for (TReportControl& c : titles.controls)
            c.stretch(); // long headings wrap inside their column

        // Hands out the rows read by openData(), so further copies cause no new query.
        TDataLevel& lines = head.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        // Corrections print their lines in two groups, told apart by the sign of the change
        // indicator: negative for the state before, otherwise for the state that should be.
        if (m_correction) {
            TGroup& g = lines.Group(QStringLiteral("QRGPodsumujIndeks_Nagl"),
                                    [](const TReportContext& c) { return c.field(QStringLiteral("WskaznikZmiany")); });
            TReportBand& gh = g.Header(QStringLiteral("QRGPodsumujIndeks_Nagl"));
            gh.height(14).font(Bold, 8);
            gh.add(Expr([](const TReportContext& c) {
                       return c.field(QStringLiteral("WskaznikZmiany")).toInt() < 0 ? QStringLiteral("Było")
                                                                                    : QStringLiteral("Winno być");
                   }).at(0, 0, 200, 13));
            TReportBand& gf = g.Footer(QStringLiteral("QRBPodsumujIndeks"));
            gf.height(14).font(Bold, 8);
            gf.add(Label(QStringLiteral("R-M:")).at(0, 0, 60, 13));
            gf.add(Expr([this, bill](const TReportContext&) { return FormatNumber(bill ? m_groupWTB : m_groupWTN, 2); })
                       .at(w - 200, 0, 200, 13)
                       .right());
            // Cleared once the subtotal is on paper, so the second group starts at zero; the
            // document sums run on across both.
            gf.afterPrint([this](TBandEvent&) {
                m_groupWTN = Currency();
                m_groupWTB = Currency();
            });
        }
        TReportBand& ld = lines.Detail(QStringLiteral("QRSDSzczegolyDokumentu"));
        // The layouts with a VAT summary each have a column with two lines of text and need the
        // taller band.
        ld.height(vat ? 23 : 16).font(Regular, 8);
        std::vector<TReportControl> cells;
        for (const Col& c : cols)
            cells.push_back(Expr(c.value).stretch());
        // Cells are matched to columns by position, so they must be built in the order of cols.
        ld.row(k, cells, 2, 13);
        ld.beforePrint([this](TBandEvent& e) {
            m_lineCurrency = e.ctx.text(QStringLiteral("Waluta"));
            m_maxPrecision = qMax(m_maxPrecision, e.ctx.field(QStringLiteral("Prec")).toInt());
        });
        // Adding up after printing keeps the page totals right: a line that moves to the next page
        // is not yet in the sum the current page carries over.
        ld.afterPrint([this](TBandEvent& e) {
            ++m_lineNo;
            const Currency wtn = e.ctx.money(QStringLiteral("WTN"));
            const Currency wtb = e.ctx.money(QStringLiteral("WTB"));
            m_carried += wtn;
            m_groupWTN += wtn;
            m_groupWTB += wtb;
            m_sumWTN += wtn;
            m_sumWTB += wtb;
        });
        TReportBand& opis = ld.child(QStringLiteral("QRCBDSzczegolyDokumentu"));
        opis.height(12).font(Italic, 7);
        opis.add(Field(QStringLiteral("Opis")).at(24, 0, w - 24, 12).stretch());
        opis.beforePrint([](TBandEvent& e) { e.print = !e.ctx.text(QStringLiteral("Opis")).isEmpty(); });

        TReportBand& lf = lines.Footer(QStringLiteral("GFB_PodsumowanieSzczegolow"));
        lf.height(bill ? 50 : 16).font(Bold, 8);
        if (bill) {
            lf.add(Label(QStringLiteral("NALEŻNOŚĆ:")).at(0, 2, 120, 13));
            lf.add(Expr([this](const TReportContext&) {
                       return FormatNumber(m_sumWTB, 2) + QLatin1Char(' ') + m_lineCurrency;
                   })
                       .at(w - 200, 2, 200, 13)
                       .right());
            lf.add(Expr([this](const TReportContext&) { return m_memo; })
                       .named(QStringLiteral("QRMDoZaplaty"))
                       .at(0, 20, w, 13)
                       .stretch());
            // The memo text is computed before the band prints, when the last line is already in
            // the sum.
            lf.beforePrint([this](TBandEvent& e) { amountDue(e.ctx, m_sumWTB); });
            TReportBand& ft = lf.child(QStringLiteral("GFB_Stopka"));
            ft.height(4).add(
                RichText([this](const TReportContext&) { return QVariant(m_footerHtml); }).at(0, 0, w, 0).stretch());
            // A bill is finished only with its RTF footer, so the flag goes back here and not
            // after the total.
            ft.afterPrint([this](TBandEvent&) { m_headerPending = true; });
        } else {
            lf.add(Label(QStringLiteral("RAZEM:")).at(0, 2, 120, 13));
            lf.add(Expr([this](const TReportContext&) { return FormatNumber(m_sumWTN, 2); })
                       .at(w - 260, 2, 120, 13)
                       .right());
        }

        if (vat) {
            // Comes after the lines under the same header, so the line currency that the totals
            // print is already known.
            TDataLevel& v = head.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_vat; });
            TReportBand& vh = v.Header(QStringLiteral("QRVatNaglowek"));
            vh.height(16).font(Bold, 8);
            vh.add(Label(QStringLiteral("Wartość wg stawek VAT:")).at(w - 420, 2, 160, 13));
            TReportBand& vd = v.Detail(QStringLiteral("QRSDVAT"));
            vd.height(14).font(Regular, 8);
            vd.add(Field(QStringLiteral("VAT")).at(w - 260, 0, 40, 13).right());
            vd.add(Field(QStringLiteral("WN")).mask(kMoney).at(w - 215, 0, 70, 13).right());
            // Takes net from gross whichever column holds them: 123 - 100 = 23 in both cases.
            // Unlike the VAT cell of a line, it keeps a minus sign.
            vd.add(Expr([this](const TReportContext& c) {
                       const Currency d = m_gross ? c.money(QStringLiteral("WN")) - c.money(QStringLiteral("WB"))
                                                  : c.money(QStringLiteral("WB")) - c.money(QStringLiteral("WN"));
                       return FormatNumber(d, 2);
                   })
                       .at(w - 140, 0, 65, 13)
                       .right());
            vd.add(Field(QStringLiteral("WB")).mask(kMoney).at(w - 70, 0, 70, 13).right());
            // Set from the first VAT row on and needed most after the totals, when the pending
            // flag is back but the RTF footer may still run over to another page.
            vd.beforePrint([this](TBandEvent&) { m_inVatPart = true; });
            vd.afterPrint([this](TBandEvent& e) {
                m_vatWN += e.ctx.money(QStringLiteral("WN"));
                m_vatWB += e.ctx.money(QStringLiteral("WB"));
            });
            TReportBand& vf = v.Footer(QStringLiteral("GFBVAT_Stopka"));
            vf.height(50).font(Bold, 8);
            vf.add(Label(QStringLiteral("RAZEM:")).at(w - 320, 0, 60, 13));
            vf.add(Expr([this](const TReportContext&) { return m_lineCurrency; }).at(w - 260, 0, 40, 13).right());
            vf.add(Expr([this](const TReportContext&) { return FormatNumber(m_vatWN, 2); })
                       .at(w - 215, 0, 70, 13)
                       .right());
            vf.add(Expr([this](const TReportContext&) {
                       const Currency d = m_gross ? m_vatWN - m_vatWB : m_vatWB - m_vatWN;
                       return FormatNumber(d, 2);
                   })
                       .at(w - 140, 0, 65, 13)
                       .right());
            vf.add(
                Expr([this](const TReportContext&) { return FormatNumber(m_vatWB, 2); }).at(w - 70, 0, 70, 13).right());
            vf.add(Expr([this](const TReportContext&) { return m_memo; })
                       .named(QStringLiteral("QRMDoZaplaty"))
                       .at(0, 20, w, 13)
                       .stretch());
            // Passes the gross total either way: the sum of WN on a gross document, of WB on a net
            // one.
            vf.beforePrint([this](TBandEvent& e) { amountDue(e.ctx, m_gross ? m_vatWN : m_vatWB); });
            // Ends the column headings at once, while m_inVatPart keeps the continuation lines
            // going until the child band below has printed.
            vf.afterPrint([this](TBandEvent&) { m_headerPending = true; });
            TReportBand& ft = vf.child(QStringLiteral("GFBVAT_ChildBand"));
            ft.height(4).add(
                RichText([this](const TReportContext&) { return QVariant(m_footerHtml); }).at(0, 0, w, 0).stretch());
            ft.afterPrint([this](TBandEvent&) { m_inVatPart = false; });
        }
    }

    // Only referred to, so the report has to outlive the form; its caption and hooks are read
    // through it.
    TMyReport& m_report;
    MemberDef m_def;
    QString m_template, m_type, m_uid;
    int m_nrMag = 0;
    TReportTable m_head, m_lines, m_vat;
    bool m_gross = false, m_correction = false;
    TZorv_RichEdit m_footer;
    QString m_footerHtml;
    // Together these steer the page header and footer. The first starts as true so that the
    // opening page is not taken for a continuation.
    bool m_headerPending = true, m_inVatPart = false;
    int m_lineNo = 0, m_maxPrecision = 0;
    // These have different lifetimes: the two group sums are cleared after each group footer and
    // at the document header, the others only at the header.
    Currency m_amountDue, m_carried, m_groupWTN, m_groupWTB, m_sumWTN, m_sumWTB, m_vatWN, m_vatWB;
    QString m_lineCurrency, m_memo;
    TReportLayout m_layout;
};

} // namespace

// Each factory keeps its own copy of the member's row and builds a new form per call, so no sums
// or flags pass from one printout to another.
void RegisterDefinableInvoices() {
    for (const MemberDef& d : kMembers)
        RegisterReportForm(QString::fromLatin1(d.className),
                           [d](TMyReport& r) { return std::make_unique<TR_FakturaD>(r, d); });
}

} // namespace kalvero
