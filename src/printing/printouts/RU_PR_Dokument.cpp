/*
 * Prints sales, purchase and stock documents in text mode, with one form class serving several
 * registered names. A table row gives each name its title, width, data source and layout. The
 * constructor reads the parameters, loads the firm, header, lines and VAT rows into tables, and
 * then defines the bands; the handlers attached to those bands run later, during printing, and
 * read the same members. Running state such as the line number, the exchange rate text and the
 * end-of-document flag passes between bands, so it depends on the order in which they print.
 */
#include "RU_PR_Dokument.h"

#include "U_DisplayMask.h"
#include "U_DokumentyDb.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"

namespace kalvero {

using namespace report;

namespace {

// Decides both which parameters are required and which queries run. An invoice is looked up by its
// UID, the other kinds by warehouse, document code and number.
enum class TTextData { Invoice, Issue, Receipt, CustomerCodes, InternalReceipt };
enum class TTextBuiltIn { None, Invoice, Issue };

// What tells the text-mode document printouts apart: their data, page and built-in layout. The ones without a
// built-in layout print through a user template over the same named bands.
struct TTextMember {
    const char* formClass;
    const char* title;
    int width;
    TTextData data;
    TTextBuiltIn layout;
};

// The registered factories and the forms they create keep references to these rows, so the table
// must stay in static storage. A row with TTextBuiltIn::None gets named bands without any text of
// its own.
const TTextMember kTextMembers[] = {
    {"TR_PR_Faktura_1", "Faktura", 131, TTextData::Invoice, TTextBuiltIn::Invoice},
    {"TR_PR_DokSprzedazy_1", "Faktura", 132, TTextData::Issue, TTextBuiltIn::Issue},
    {"TR_PR_DokZakupu_1", "Faktura", 80, TTextData::Receipt, TTextBuiltIn::None},
    {"TR_PR_RozchObce_1", "WZObce", 80, TTextData::CustomerCodes, TTextBuiltIn::None},
    {"TR_PR_DokumentPW_1", "Faktura", 80, TTextData::InternalReceipt, TTextBuiltIn::None},
};

// A null or unconvertible value becomes a default Currency, so sums and formatting need no
// separate check for missing amounts.
Currency moneyOf(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency());
}

QString money(const Currency& c) {
    return FormatValue(c.toString(), QStringLiteral("#,##0.00"));
}

// A text placed in a field of that width: cut, then padded (negative width: left-aligned).
QString cell(const QString& s, int width) {
    // The sign picks the alignment and the cut keeps the left end either way: "ABCDE" at width 3
    // gives "ABC", "AB" at 4 gives two spaces and "AB", "AB" at -4 gives "AB" and two spaces.
    return width < 0 ? s.left(-width).leftJustified(-width, QLatin1Char(' '))
                     : s.left(width).rightJustified(width, QLatin1Char(' '));
}

// Braces in data must not open tokens of the band's template.
QString literal(QString s) {
    // Doubling makes the string longer, "{a}" becoming "{{a}}", so text that must fill a column is
    // cut and padded first and escaped afterwards. Cutting after escaping could split a doubled
    // brace.
    return s.replace(QLatin1Char('{'), QStringLiteral("{{")).replace(QLatin1Char('}'), QStringLiteral("}}"));
}

// Level sources and band handlers capture this and are called after the constructor has returned,
// so the object must not move; the factory keeps it on the heap.
class TR_PR_Dokument : public TTextReportForm {
public:
    TR_PR_Dokument(TMyReport& report, const TTextMember& member) : m_report(report), m_m(member) {
        m_layout.title = QString::fromLatin1(member.title);
        m_layout.width = member.width;
        m_layout.linesPerPage = 60;
        // Every kind except the built-in invoice asks for a page eject after printing.
        m_layout.ejectPageAfterPrint = member.layout != TTextBuiltIn::Invoice;
        // The order is fixed: openData() needs the keys and the m_ok flag set here, and the
        // invoice layout looks at the loaded header to tell whether it is a correction.
        readParams();
        openData();
        switch (member.layout) {
        case TTextBuiltIn::Invoice:
            invoiceLayout();
            break;
        case TTextBuiltIn::Issue:
            issueLayout();
            break;
        case TTextBuiltIn::None:
            templateBands();
            break;
        }
    }

    TTextLayout& Layout() override { return m_layout; }

private:
    void readParams() {
        const TMyVarItems& p = m_report.Params;
        auto integer = [&](const char* name, bool& ok) {
            return p.GetValue(QLatin1String(name)).toString().trimmed().toInt(&ok);
        };
        // Each flag belongs to one required key. NrMag and NrDok are demanded for every kind, the
        // invoice included, even though its queries use the UID alone.
        bool ok1 = false, ok2 = true, ok3 = false;
        m_nrMag = integer("NrMag", ok1);
        m_nr = integer("NrDok", ok3);
        if (m_m.data == TTextData::Invoice) {
            const QVariant typ = p.GetValue(QStringLiteral("Faktura1_TypDok"));
            const QVariant uid = p.GetValue(QStringLiteral("DokSprz_UID"));
            // The document type only has to be present; the lookup itself goes by the UID.
            ok2 = !typ.isNull() && !uid.isNull();
            m_uid = uid.toString().trimmed();
        } else {
            // Receipts take their document code from KodDokP, all the other stock documents from
            // KodDokR.
            const bool receipt = m_m.data == TTextData::Receipt || m_m.data == TTextData::InternalReceipt;
            m_kod = integer(receipt ? "KodDokP" : "KodDokR", ok2);
            // The sort and print-kind parameters are optional: their result goes to okSort, which
            // has no part in m_ok, so leaving them out raises no message.
            bool okSort = false;
            const int sort =
                integer(m_m.data == TTextData::CustomerCodes ? "DokSprz2_SposobSort" : "DokSprz1_SposobSort", okSort);
            // A missing sort value converts to 0 and so gives the order by Indeks. The order by
            // foreign index needs both the customer-code printout and the value 1.
            m_order = m_m.data == TTextData::CustomerCodes && sort == 1 ? TStockOrder::ObcyIndeks : TStockOrder::Indeks;
            // A failed conversion also returns 0, so okSort is tested after the comparison to tell
            // a real 0 from a missing parameter: "0" gives T, while "1" or nothing gives N.
            m_layout.vars[QStringLiteral("WgCenZakupu")] =
                integer("DokSprz1_RodzWydruku", okSort) == 0 && okSort ? QStringLiteral("T") : QStringLiteral("N");
        }
        m_ok = ok1 && ok2 && ok3;
        if (!m_ok) {
            if (m_report.Hooks.message)
                m_report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            // Clearing the keys keeps half-read values from being used. The form is still built,
            // but openData() returns at once and the tables stay empty.
            m_nrMag = m_kod = m_nr = 0;
            m_uid.clear();
        }
    }

    void openData() {
        if (!m_report.Conn || !m_ok)
            return;
        DbConnection& c = *m_report.Conn;
        try {
            // The row with IDOdbiorcy 1 in the client table is the firm itself, which firm() reads
            // for the seller's block.
            m_firm = TReportTable::FromRows(c.exec(QStringLiteral("SELECT * FROM tblKlienci WHERE IDOdbiorcy = 1")));
            if (m_m.data == TTextData::Invoice) {
                m_header = TReportTable::FromRows(InvoiceHeader(c, m_uid));
                m_lines = TReportTable::FromRows(InvoiceLines(c, m_uid, false, true));
                m_vat = TReportTable::FromRows(InvoiceVat(c, m_uid, false, true));
                // The numbers of the issues behind the invoice are gathered here once and later
                // joined into a single line under the title.
                for (const DbRow& r : InvoiceStockDocuments(c, m_uid))
                    m_stockDocs << r.str(QStringLiteral("Dok"));
                return;
            }
            // Invoices have already returned above, so the last branch stands for the internal
            // receipt. A new TTextData value would also end up with the PW views unless it gets a
            // branch of its own.
            const TStockViews views = m_m.data == TTextData::Issue           ? TStockViews::Sprzedazy
                                      : m_m.data == TTextData::Receipt       ? TStockViews::Zakupu
                                      : m_m.data == TTextData::CustomerCodes ? TStockViews::WgObcych
                                                                             : TStockViews::PW;
            // Without SysVars the period passed to the header query is empty.
            const QString period = SysVars ? SysVars->OkresSpraw.Symbol : QString();
            m_header = TReportTable::FromRows(StockDocumentHeader(c, views, m_nrMag, m_kod, m_nr, period));
            // Lines and VAT rows are found through the UID in the header row, so with no header
            // there is nothing to look up and both tables stay empty.
            if (m_header.rowCount() == 0)
                return;
            const QString uid = m_header.value(0, QStringLiteral("UID")).toString();
            m_lines = TReportTable::FromRows(StockDocumentLines(c, views, uid, m_order));
            m_vat = TReportTable::FromRows(StockDocumentVat(c, views, uid));
        } catch (const EDatabaseError& e) {
            // Tables filled before the error keep their rows and the later ones stay empty; the
            // constructor then goes on to define the bands from what there is.
            ReportDbError(m_report, QStringLiteral("TR_PR_Dokument.FormCreate"), e);
        }
    }

    // Returns an empty string when the firm's row was not loaded, so the headings can be put
    // together without a check.
    QString firm(const char* column) const {
        return m_firm.rowCount() ? m_firm.value(0, QLatin1String(column)).toString().trimmed() : QString();
    }

    // The bands a template fills for the forms without a layout of their own.
    void templateBands() {
        // These calls are made for their effect: asking for a band creates it, so that a template
        // has something to fill. The level and band names are what a template refers to, so they
        // must stay the same as in the built-in layouts.
        m_layout.Title();
        m_layout.PageHeader();
        m_layout.PageFooter();
        m_layout.Summary();
        TTextLevel& doc = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_header; });
        doc.Detail(QStringLiteral("Naglowek"));
        TTextLevel& lines = doc.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        lines.Header(QStringLiteral("NaglowekPozycji"));
        lines.Detail(QStringLiteral("Pozycja"));
        lines.Footer(QStringLiteral("StopkaPozycji"));
        // Customer-code issues and internal receipts get no VAT level, so a template for them has
        // no StawkaVAT band.
        if (m_m.data != TTextData::CustomerCodes && m_m.data != TTextData::InternalReceipt) {
            TTextLevel& vat = doc.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_vat; });
            vat.Detail(QStringLiteral("StawkaVAT"));
        }
    }

    // The invoice on a 131-column roll.
    void invoiceLayout() {
        const int w = m_m.width;
        const QString dash = QString(w, QLatin1Char('-'));
        TTextBand& ph = m_layout.PageHeader();
        ph.line(QStringLiteral("{@ZPrzeniesienia}"));
        // The first page has nothing brought forward, so the line starts with page 2. Its text is
        // the variable set by the footer of the page before.
        ph.beforePrint([](TTextBandEvent& e) { e.print = e.ctx.pageNumber() > 1; });
        TTextBand& pf = m_layout.PageFooter();
        pf.line(QStringLiteral("{@DoPrzeniesienia}"));
        // Replaces the whole text of the footer each time. Once m_done is set, the amount to carry
        // is left out and only the page number remains, padded so that it starts 20 columns before
        // the right edge.
        pf.beforePrint([this, w](TTextBandEvent& e) {
            const QString carry = m_done ? QString()
                                         : QStringLiteral("Do przeniesienia: ") +
                                               cell(money(moneyOf(e.ctx.agg(QStringLiteral("Przen")))), 10) +
                                               QLatin1Char(' ') + m_currency;
            const QString page = QStringLiteral("Strona {#PAGE} z {#PAGES}");
            e.band.text = {literal(carry).leftJustified(w - 20) + page};
            // Stores the running gross total for the next page's header. If the lines printed so
            // far add up to 300, page 1 ends with 300 to carry and page 2 opens with the same 300.
            m_layout.vars[QStringLiteral("ZPrzeniesienia")] =
                QStringLiteral("...z przeniesienia: ") + cell(money(moneyOf(e.ctx.agg(QStringLiteral("Przen")))), 10) +
                QLatin1Char(' ') + m_currency;
        });

        TTextLevel& doc = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_header; });
        TTextBand& head = doc.Detail(QStringLiteral("Naglowek"));
        head.beforePrint([this, w](TTextBandEvent& e) {
            // Starts the document afresh: the flag, the line counter and the rate text must not
            // keep values from an earlier run of the bands.
            m_done = false;
            m_lineNo = 0;
            m_rateText.clear();
            const TReportContext& c = e.ctx;
            // The currency is taken from the first line, as the footers and the amount due show
            // just one. Without lines it is empty.
            m_currency = m_lines.rowCount() ? m_lines.value(0, QStringLiteral("Waluta")).toString() : QString();
            const bool korekta = c.text(QStringLiteral("Typ")) == QLatin1String("FaKor");
            QStringList t;
            auto right = [&](const QString& left, const QString& r) {
                // The left part is padded to what the right part leaves free, so the right part
                // ends at the last column: with w = 131 and a right part of 24 characters, the
                // left one fills 107.
                t << literal(left.leftJustified(w - r.size(), QLatin1Char(' ')) + r);
            };
            right(QStringLiteral("SPRZEDAWCA:"),
                  QStringLiteral("Data wystaw.: ") + DateText(c.field(QStringLiteral("DataWystawienia"))));
            right(QString(), QStringLiteral("Data sprzed.: ") + DateText(c.field(QStringLiteral("DataSprzedazy"))));
            t << QStringLiteral("{B}") + literal(firm("Nazwa_Firmy")) + QStringLiteral("{/B}");
            t << literal(AdresFirmy(firm("Kod_Pocztowy"), firm("Miasto"), firm("Ulica"), false));
            t << literal(QStringLiteral("NIP: ") + firm("NIP"));
            // A firm without its own bank account prints no bank line.
            const QString bank =
                BankIKonto(c.text(QStringLiteral("NazwaBanku")), c.text(QStringLiteral("Konto")), QStringLiteral(" "));
            if (!bank.isEmpty())
                t << QStringLiteral("{B}") + literal(bank) + QStringLiteral("{/B}");
            t << QString();
            // Wide print doubles the characters: the title is centred in half the width.
            const QString title = (korekta ? QStringLiteral("Faktura korekta") : QStringLiteral("Faktura")) +
                                  QStringLiteral(" nr ") + c.text(QStringLiteral("Prefix")) +
                                  c.text(QStringLiteral("NrDokumentu")) + c.text(QStringLiteral("Suffix"));
            // With w = 131 half the width is 65, so a title of 13 characters gets (65 - 13) / 2 =
            // 26 spaces. A title longer than 65 makes the count negative, and QString then gives
            // no spaces at all.
            t << QString((w / 2 - title.size()) / 2, QLatin1Char(' ')) + QStringLiteral("{W}") + literal(title) +
                     QStringLiteral("{/W}");
            if (!m_stockDocs.isEmpty())
                t << literal(QStringLiteral("na podst. WZ nr ") + m_stockDocs.join(QStringLiteral(", ")));
            if (korekta)
                t << literal(QStringLiteral("do faktury VAT nr ") + c.text(QStringLiteral("NrDokumentuK")) +
                             QStringLiteral(" z dnia ") + DateText(c.field(QStringLiteral("DataWystawieniaK"))) +
                             QStringLiteral(" data sprzedaży: ") + DateText(c.field(QStringLiteral("DataSprzedazyK"))));
            t << QString();
            t << QStringLiteral("Płatnik:");
            t << literal(QLatin1Char('(') + c.text(QStringLiteral("IDPlatnika")) + QStringLiteral(") ") +
                         c.text(QStringLiteral("NazwaPlat")));
            t << literal(c.text(QStringLiteral("KodPocztPlat")) + QLatin1Char(' ') +
                         c.text(QStringLiteral("MiastoPlat")) + QStringLiteral(", ") +
                         c.text(QStringLiteral("UlicaPlat")));
            t << literal(QStringLiteral("NIP: ") + c.text(QStringLiteral("NIPPlat")));
            t << QStringLiteral("Odbiorca:");
            t << literal(QLatin1Char('(') + c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(") ") +
                         c.text(QStringLiteral("Nazwa_Firmy")));
            t << literal(c.text(QStringLiteral("Kod_Pocztowy")) + QLatin1Char(' ') + c.text(QStringLiteral("Miasto")) +
                         QStringLiteral(", ") + c.text(QStringLiteral("Ulica")));
            t << literal(QStringLiteral("Płatność: ") + c.text(QStringLiteral("SposobZaplaty")) +
                         QStringLiteral(" w terminie do ") + DateText(c.field(QStringLiteral("TerminZaplaty"))) +
                         QStringLiteral(" (tj. ") + c.text(QStringLiteral("LiczbaDniZapl")) + QStringLiteral(" dni)"));
            const QString transport = c.text(QStringLiteral("RodzajTransportu"));
            if (!transport.isEmpty())
                t << literal(QStringLiteral("Transport: ") + transport);
            e.band.text = t;
        });

        TTextLevel& lines = doc.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        TTextBand& lh = lines.Header(QStringLiteral("NaglowekPozycji"));
        lh.line(dash);
        // The widths add up to 131, the page width, and the second heading line skips the first 77
        // columns, 4 + 41 + 18 + 9 + 1 + 4. A width changed here must be changed in the Pozycja
        // band as well.
        lh.line(cell(QStringLiteral("Lp"), -4) + cell(QStringLiteral("Nazwa towaru"), -41) +
                cell(QStringLiteral("PKWiU"), -18) + cell(QStringLiteral("Ilość"), 9) + QLatin1Char(' ') +
                cell(QStringLiteral("JM"), -4) + cell(QStringLiteral("Cena"), 9) + cell(QStringLiteral("UP"), 4) +
                cell(QStringLiteral("Cena"), 9) + cell(QStringLiteral("Wartość"), 10) +
                cell(QStringLiteral("Cena"), 8) + cell(QStringLiteral("VAT"), 4) + cell(QStringLiteral("Wartość"), 10));
        lh.line(QString(4 + 41 + 18 + 9 + 1 + 4, QLatin1Char(' ')) + cell(QStringLiteral("netto"), 9) +
                cell(QStringLiteral("%"), 4) + cell(QStringLiteral("zb.netto"), 9) + cell(QStringLiteral("netto"), 10) +
                cell(QStringLiteral("brutto"), 8) + cell(QStringLiteral("%"), 4) + cell(QStringLiteral("brutto"), 10));
        lh.line(dash);
        // Splits the lines by WskaznikZmiany so that a correction shows its state before and after
        // under separate headings with separate totals.
        TTextGroup& g = lines.Group(
            QStringLiteral("Korekta"),
            [](const TReportContext& c) { return c.field(QStringLiteral("WskaznikZmiany")); },
            QStringLiteral("NaglowekGrupy"), QStringLiteral("StopkaGrupy"));
        g.header->beforePrint([this](TTextBandEvent& e) {
            // The group exists for ordinary invoices too; there its header and footer are merely
            // held back. On a correction, indicator 1 marks the corrected state and any other
            // value the earlier one.
            e.print = m_correction;
            e.band.text = {e.ctx.field(QStringLiteral("WskaznikZmiany")).toInt() == 1
                               ? QStringLiteral("{B}Winno być:{/B}")
                               : QStringLiteral("{B}Było:{/B}")};
        });
        g.footer->line(QStringLiteral("{@GrupaRazem}"));
        g.footer->beforePrint([this, w](TTextBandEvent& e) {
            e.print = m_correction;
            // The net total is set after 99 columns, the sum of the widths in front of the net
            // value: 4 + 41 + 18 + 9 + 1 + 4 + 9 + 4 + 9.
            e.band.text = {
                QString(w, QLatin1Char('=')),
                QString(99, QLatin1Char(' ')) + cell(money(moneyOf(e.ctx.agg(QStringLiteral("GrNetto")))), 10) +
                    QString(13, QLatin1Char(' ')) + cell(money(moneyOf(e.ctx.agg(QStringLiteral("GrBrutto")))), 10)};
        });
        TTextBand& line = lines.Detail(QStringLiteral("Pozycja"));
        line.beforePrint([this](TTextBandEvent& e) {
            const TReportContext& c = e.ctx;
            const int prec = c.field(QStringLiteral("Prec")).toInt();
            const QStringList& masks = FormatyPrecyzji();
            // The indicator gives the quantity its sign: 5 with -1 prints as -5, and 5 with 1
            // stays 5. A null indicator reads as 0 and gives 0.
            const Currency qty =
                moneyOf(c.field(QStringLiteral("Ilosc"))) * int64_t(c.field(QStringLiteral("WskaznikZmiany")).toInt());
            // The precision is clamped to 0..3 before it picks a mask, so 5 uses mask 3 and a null
            // uses mask 0; the list must hold at least four masks. The line number counts on
            // through both groups of a correction, as only the document heading resets it.
            const QString l = QStringLiteral("{B}") + cell(QString::number(++m_lineNo), 3) +
                              // A long name goes on under itself instead of being cut.
                              QStringLiteral("{/B} {B}{Nazwa,-40,Z} {/B}") +
                              literal(cell(c.text(QStringLiteral("KWiU")), -18)) +
                              cell(FormatValue(qty.toString(), masks[std::clamp(prec, 0, 3)]), 9) + QLatin1Char(' ') +
                              literal(cell(c.text(QStringLiteral("JM")), -4)) +
                              cell(money(moneyOf(c.field(QStringLiteral("CenaN")))), 9) +
                              cell(FormatValue(c.field(QStringLiteral("UpustProcent")), QStringLiteral("##0")), 4) +
                              cell(money(moneyOf(c.field(QStringLiteral("CenaR")))), 9) +
                              cell(money(moneyOf(c.field(QStringLiteral("WTN")))), 10) +
                              cell(money(moneyOf(c.field(QStringLiteral("CenaB")))), 9) +
                              literal(cell(c.text(QStringLiteral("VAT")), 3)) +
                              cell(money(moneyOf(c.field(QStringLiteral("WTB")))), 10);
            e.band.text = {l};
            const QString opis = c.text(QStringLiteral("Opis"));
            // The description is cut to 68 characters before its braces are doubled, so the cut
            // cannot fall inside a pair. It goes on a line of its own, indented by 4 to start
            // under the name.
            if (!opis.isEmpty())
                e.band.text << QStringLiteral("    ") + literal(opis.left(68));
            // Remembers the rate for the amount due, which prints after the lines. A zero or null
            // rate leaves the text alone, so the last line with a rate decides it. A rate of 4.25
            // is written as 4,2500.
            const Currency rate = moneyOf(c.field(QStringLiteral("Kurs")));
            if (!rate.isZero())
                m_rateText = QStringLiteral("(wg kursu: ") +
                             rate.toFixed(4).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" tabela ") +
                             c.text(QStringLiteral("NrTabeli")) + QLatin1Char('/') +
                             DateText(c.field(QStringLiteral("DzienTabeli"))) + QStringLiteral(" )");
        });
        TTextBand& lf = lines.Footer(QStringLiteral("StopkaPozycji"));
        lf.line(dash).line(QStringLiteral("wg stawek VAT:"));

        TTextLevel& vat = doc.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_vat; });
        TTextBand& vh = vat.Header(QStringLiteral("NaglowekVAT"));
        // The 70 blank columns match the rows below, where 64 spaces, a rate of 4 and "% " take
        // the same room, and the total, where "Razem " fills the last 6.
        vh.line(QString(70, QLatin1Char(' ')) + QStringLiteral("     netto        VAT     brutto"));
        TTextBand& vr = vat.Detail(QStringLiteral("StawkaVAT"));
        vr.beforePrint([](TTextBandEvent& e) {
            const Currency wn = moneyOf(e.ctx.field(QStringLiteral("WN"))),
                           wb = moneyOf(e.ctx.field(QStringLiteral("WB")));
            // The tax is derived rather than read: gross 123 less net 100 prints 23. The total row
            // uses the same subtraction, so it agrees with the rows above it.
            e.band.text = {QString(64, QLatin1Char(' ')) + literal(cell(e.ctx.text(QStringLiteral("VAT")), 4)) +
                           QStringLiteral("% ") + cell(money(wn), 10) + QLatin1Char(' ') + cell(money(wb - wn), 10) +
                           QLatin1Char(' ') + cell(money(wb), 10)};
        });
        TTextBand& vf = vat.Footer(QStringLiteral("StopkaVAT"));
        vf.beforePrint([this, w](TTextBandEvent& e) {
            const Currency net = moneyOf(e.ctx.agg(QStringLiteral("SumaNetto")));
            const Currency gross = moneyOf(e.ctx.agg(QStringLiteral("SumaBrutto")));
            const TReportContext& c = e.ctx;
            QStringList t;
            t << QStringLiteral("{B}") + QString(64, QLatin1Char(' ')) + QStringLiteral("Razem ") +
                     cell(money(net), 10) + QLatin1Char(' ') + cell(money(gross - net), 10) + QLatin1Char(' ') +
                     cell(money(gross), 10) + QStringLiteral("{/B}");
            t << QString();
            // A negative total is a credit to the client, so the wording changes and the amount
            // loses its sign: -50 prints as "Uznajemy Was" with 50, while 0 still counts as "Do
            // zapłaty".
            const Currency absGross = gross < Currency() ? -gross : gross;
            QString due = (gross < Currency() ? QStringLiteral("Uznajemy Was: ") : QStringLiteral("Do zapłaty: ")) +
                          money(absGross) + QLatin1Char(' ') + m_currency;
            if (!m_rateText.isEmpty())
                due += QLatin1Char(' ') + m_rateText;
            t << QStringLiteral("{B}") + literal(due) + QStringLiteral("{/B}");
            t << literal(QStringLiteral("Słownie: ") + Digits2Words(true, gross));
            const QString reason = c.text(QStringLiteral("PrzyczynaKorekty"));
            if (!reason.isEmpty())
                t << literal(QStringLiteral("Przyczyna korekty: ") + reason);
            const QString opis = c.text(QStringLiteral("Opis"));
            // Centres the remark: 31 characters in 131 columns get 50 spaces. One longer than the
            // page would give a negative count, which is raised to 0.
            if (!opis.isEmpty())
                t << literal(QString(std::max<qsizetype>(0, (w - opis.size()) / 2), QLatin1Char(' ')) + opis);
            t << QString() << QString();
            // With w = 131 each half is 65 columns. The names, the dotted lines (61 dots and 4
            // spaces) and the captions all start their second part at column 65, which keeps them
            // under one another.
            const int half = w / 2;
            t << literal(cell(c.text(QStringLiteral("FaktureOdebral")), -half) + c.text(QStringLiteral("UserName")));
            t << QString(half - 4, QLatin1Char('.')) + QStringLiteral("    ") + QString(half - 4, QLatin1Char('.'));
            t << cell(QStringLiteral("Czytelny podpis osoby uprawnionej do otrzymywania faktur VAT"), -half) +
                     QStringLiteral("Imię i nazwisko, podpis osoby uprawnionej do wystawiania faktur VAT");
            e.band.text = t;
        });
        // Marks the end of the document for the last page's footer.
        m_layout.Summary().beforePrint([this](TTextBandEvent&) { m_done = true; });

        auto wtn = [](const TReportContext& c) { return c.field(QStringLiteral("WTN")); };
        auto wtb = [](const TReportContext& c) { return c.field(QStringLiteral("WTB")); };
        // The carried total adds up the printed lines, while the amount due adds up the VAT rows
        // below, so the two agree only when both tables hold the same amounts.
        m_layout.Sum(QStringLiteral("Przen"), wtb, line);
        // The reset comes after the group's footer, so the footer still sees its full total and
        // the next group starts from zero.
        m_layout.Sum(QStringLiteral("GrNetto"), wtn, line).resetAfter = {g.footer.get()};
        m_layout.Sum(QStringLiteral("GrBrutto"), wtb, line).resetAfter = {g.footer.get()};
        m_layout.Sum(
            QStringLiteral("SumaNetto"), [](const TReportContext& c) { return c.field(QStringLiteral("WN")); }, vr);
        m_layout.Sum(
            QStringLiteral("SumaBrutto"), [](const TReportContext& c) { return c.field(QStringLiteral("WB")); }, vr);
        // Set last, but the group handlers read it only while printing. The heading recognises a
        // correction by comparing Typ with "FaKor", whereas this goes through SalesKindLetter, so
        // a new correction type has to satisfy both.
        m_correction = m_header.rowCount() &&
                       SalesKindLetter(m_header.value(0, QStringLiteral("Typ")).toString()) == QLatin1String("K");
    }

    // The external issue on a 132-column roll.
    void issueLayout() {
        const int w = m_m.width;
        const QString dash = QString(w, QLatin1Char('-'));
        TTextBand& ph = m_layout.PageHeader();
        // Reads the running total directly when the page header prints, unlike the invoice, which
        // prepares the text in the previous footer.
        ph.line(QStringLiteral("z przeniesienia: {=PrzenBrutto,12:#,##0.00}"));
        ph.beforePrint([](TTextBandEvent& e) { e.print = e.ctx.pageNumber() > 1; });
        TTextBand& pf = m_layout.PageFooter();
        pf.beforePrint([this, w](TTextBandEvent& e) {
            // Until the summary sets m_done there are more lines or totals to come, so the footer
            // shows the gross reached so far. Afterwards it keeps only the page number.
            const QString carry = m_done ? QString()
                                         : QStringLiteral("do przeniesienia: ") +
                                               cell(money(moneyOf(e.ctx.agg(QStringLiteral("PrzenBrutto")))), 12);
            e.band.text = {carry.leftJustified(w - 20) + QStringLiteral("Strona {#PAGE} z {#PAGES}")};
        });
        pf.line(QString());
        TTextLevel& doc = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_header; });
        TTextBand& head = doc.Detail(QStringLiteral("Naglowek"));
        head.beforePrint([this, w](TTextBandEvent& e) {
            // Needed because the flag may still be set from an earlier run, which would drop the
            // carried amount from the footers.
            m_done = false;
            const TReportContext& c = e.ctx;
            const QString nazwa = c.text(QStringLiteral("Nazwa"));
            // The whole heading is put together here because it mixes the firm's data with the
            // document's. Values from the database go through literal(), and the style tokens stay
            // outside it so that they keep working.
            e.band.text = {
                QStringLiteral("{B}{C}") + literal(firm("Nazwa_Firmy")) + QStringLiteral("{/C}{/B}"),
                QStringLiteral("{C}") +
                    literal(AdresFirmy(firm("Kod_Pocztowy"), firm("Miasto"), firm("Ulica"), false)) +
                    QStringLiteral("{/C}"),
                QStringLiteral("Magazyn nr ") + QString::number(m_nrMag) + QLatin1Char(' '),
                QString((w / 2 - nazwa.size()) / 2, QLatin1Char(' ')) + QStringLiteral("{W}") + literal(nazwa) +
                    QStringLiteral("{/W}"),
                literal(c.text(QStringLiteral("Symbol")) + QStringLiteral(" (") + c.text(QStringLiteral("KODDok")) +
                        QStringLiteral(") nr: ") + c.text(QStringLiteral("Nr_Dokum")) + QStringLiteral(" z dnia ") +
                        DateText(c.field(QStringLiteral("Data_Wystawienia")))),
                QStringLiteral("ODBIORCA:"),
                QStringLiteral("{B}") +
                    literal(QLatin1Char('(') + c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(") ") +
                            c.text(QStringLiteral("Nazwa_Firmy"))) +
                    QStringLiteral("{/B}"),
                QStringLiteral("{B}") +
                    literal(c.text(QStringLiteral("Kod_Pocztowy")) + QLatin1Char(' ') +
                            c.text(QStringLiteral("Miasto")) + QStringLiteral(", ") + c.text(QStringLiteral("Ulica"))) +
                    QStringLiteral("{/B}"),
                QStringLiteral("{B}") + literal(QStringLiteral("NIP: ") + c.text(QStringLiteral("NIP"))) +
                    QStringLiteral("{/B}")};
        });
        TTextLevel& lines = doc.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        lines.Header(QStringLiteral("NaglowekPozycji"))
            .line(
                QStringLiteral("Wk Opis/PKWiU         Nazwa/Opis                                     Ilość  Cena netto "
                               "Cena brutto  V%  Wart. netto Wart. brutto"))
            .line(dash);
        TTextBand& line = lines.Detail(QStringLiteral("Pozycja"));
        // The fields take 123 columns and the 8 spaces between them make 131, within the page
        // width of 132. Widening a field by more than one column means narrowing another.
        line.line(QStringLiteral("{WK,-2} {Indeks,-20} {Nazwa,-40,Z} {IloscBrutto,12:###,###,##0.000} "
                                 "{Cena,11:#,##0.00} {CenaBrutto,11:#,##0.00} {VAT,3} {WartoscTowaruNetto,12:#,##0.00} "
                                 "{WartoscTowaruBrutto,12:#,##0.00}"));
        // The 3 leading spaces put this code under the Indeks column, which starts after WK and
        // one space.
        line.line(QStringLiteral("   {KWiU,-20}"));
        lines.Footer(QStringLiteral("StopkaPozycji"))
            .line(dash)
            .line(QStringLiteral("VAT          Netto       Brutto"));
        TTextLevel& vat = doc.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_vat; });
        TTextBand& vr = vat.Detail(QStringLiteral("StawkaVAT"));
        vr.line(QStringLiteral("{VAT,3} {SumaTowaruNetto,12:#,##0.00} {SumaTowaruBrutto,12:#,##0.00}"));
        TTextBand& vf = vat.Footer(QStringLiteral("StopkaVAT"));
        vf.line(QStringLiteral("RAZEM: {=prSumaNetto,12:#,##0.00}"))
            .line(QString())
            .line(QStringLiteral("{UserName,-40}"))
            .line(QStringLiteral("Wystawił                                 Wydał                                    "
                                 "Odebrał"));
        m_layout.Summary().line(QStringLiteral(".: Drukowano dnia: {#DATE:dd-mm-yyyy}"));
        m_layout.Summary().beforePrint([this](TTextBandEvent&) { m_done = true; });
        // Summed on the line band, so at each page break it holds the gross of the lines printed
        // up to there. The page header and footer both read it by this name.
        m_layout.Sum(
            QStringLiteral("PrzenBrutto"),
            [](const TReportContext& c) { return c.field(QStringLiteral("WartoscTowaruBrutto")); }, line);
        // Summed on the VAT rows rather than the lines; the RAZEM line in the VAT footer refers to
        // it by name.
        m_layout.Sum(
            QStringLiteral("prSumaNetto"),
            [](const TReportContext& c) { return c.field(QStringLiteral("SumaTowaruNetto")); }, vr);
        m_layout.Sum(
            QStringLiteral("prSumaBrutto"),
            [](const TReportContext& c) { return c.field(QStringLiteral("SumaTowaruBrutto")); }, vr);
    }

    TMyReport& m_report;
    const TTextMember& m_m;
    bool m_ok = false;
    // Keys of a stock document, reset to 0 together when any required parameter fails.
    int m_nrMag = 0, m_kod = 0, m_nr = 0;
    QString m_uid;
    TStockOrder m_order = TStockOrder::Indeks;
    TReportTable m_firm, m_header, m_lines, m_vat;
    QStringList m_stockDocs;
    // Cleared by the document heading and set by the summary band, which therefore has to run
    // before the last page's footer for that footer to omit the amount to carry.
    bool m_done = false;
    bool m_correction = false;
    int m_lineNo = 0;
    // Filled by one band for others to use: the heading sets the currency and the invoice lines
    // set the rate text, which the VAT footer adds to the amount due.
    QString m_currency, m_rateText;
    TTextLayout m_layout;
};

} // namespace

void RegisterTextDocumentPrintouts() {
    // Capturing m by reference is valid after the loop because it refers to an element of the
    // static table, not to a loop copy. Looping by value would leave the factories with a dangling
    // reference.
    for (const TTextMember& m : kTextMembers)
        RegisterReportForm(QString::fromLatin1(m.formClass),
                           [&m](TMyReport& r) { return std::make_unique<TR_PR_Dokument>(r, m); });
}

} // namespace kalvero
