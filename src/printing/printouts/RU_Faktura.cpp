/*
 * Prints a sales invoice, or its correction, in one of five layouts that share one form class and
 * differ only by a row of a table. Building the form reads the parameters, then all the data, then
 * describes the bands; the layout step needs the data because the headings depend on net or gross
 * pricing. While printing, band events pass values on through members: the document header makes
 * the titles and resets the counters, each line leaves its currency and rate, and the VAT footer
 * turns those into the amount due. Two flags tell the page header and footer whether a document is
 * being continued.
 */
#include "RU_Faktura.h"

#include "U_DisplayMask.h"
#include "U_DokumentyDb.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"

#include <algorithm>

namespace kalvero {

using namespace report;

namespace {

// How a line of the invoice is laid out.
enum class TInvoiceLines {
    Plain,    // Lp, name, index, quantity ... gross value
    WithCN,   // a CN-code column after the index
    TwoRows,  // Lp, CN code, index and the figures; the name across under them
    WithPKWiU // the index with its PKWiU code under it
};

// What tells the invoice layouts apart; everything else is the one invoice.
struct TInvoiceLayout {
    // The key the form is registered under, so it has to stay unique among the rows of the table.
    const char* formClass;
    const char* titleWord;
    const char* correctionTitleWord;
    bool periodCorrection;   // a correction of a period prints the period instead of a corrected invoice
    bool saleDateWordByDate; // " data sprzed. " up to 2012, " data dostawy " later; else always " data sprzed. "
    bool advanceDateLine;    // an advance invoice prints its advance date instead of the date of delivery
    bool euParties;          // "NIP: PL", countries after the addresses, the payer first, the EU codes
    bool splitPaymentNote;   // "MECHANIZM PODZIELONEJ PŁATNOŚCI" after the payment
    bool swift;              // the bank's SWIFT after the account
    TInvoiceLines lines;
    bool currencyRate; // the currency line names the rate
    int signatures;    // 0 the invoice's captions, 1 "Wystawił"/"Odebrał", 2 the captions "... faktury VAT"
};

// The rows are filled by position, and several neighbouring fields are plain flags, so a field
// added in the middle of the struct shifts the later values with little help from the compiler.
// Forms and their factories keep references to these rows, which is why the table has static
// storage.
const TInvoiceLayout kLayouts[] = {
    {"TR_Faktura_1", "Faktura ", "Faktura korekta ", true, true, true, false, true, false, TInvoiceLines::Plain, true,
     0},
    {"TR_Faktura_3", "Faktura ", "Faktura korekta ", true, true, true, false, true, true, TInvoiceLines::WithCN, true,
     0},
    {"TR_Faktura_2", "Faktura ", "Faktura korekta ", false, true, true, true, false, true, TInvoiceLines::TwoRows,
     false, 1},
    {"TR_Faktura_1_do_2013", "Faktura VAT ", "Faktura korekta VAT ", false, false, false, false, false, false,
     TInvoiceLines::WithPKWiU, true, 2},
    {"TR_Faktura_2_do_2013", "Faktura VAT ", "Faktura korekta VAT ", false, false, true, true, false, false,
     TInvoiceLines::TwoRows, false, 1},
};

// Amounts of the lines print without their sign: a correction's "było" lines show what the invoice said.
const QString kMoney = QStringLiteral("#,##0.00");
// Same mask as for the lines, but the VAT part feeds it signed amounts: on a correction the rows
// and sums there keep their minus.
const QString kVatMoney = QStringLiteral("#,##0.00");

// Number of decimals to display mask. The value is clamped to the list, so with five masks a
// precision of 9 takes the last one (index 4) and -1 takes the first. The list must not be empty,
// or the upper bound would fall below the lower one.
QString maskForPrecision(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    return masks[std::clamp(precision, 0, int(masks.size()) - 1)];
}

// "%.2f" with the program's decimal comma.
QString fixed(const Currency& c, int decimals = 2) {
    // The replacement expects a plain decimal point from toFixed; with a comma as separator, 12.5
    // at two decimals becomes "12,50".
    return c.toFixed(decimals).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator);
}

// A field with no usable amount counts as zero, so the sums and comparisons below need no check
// for null.
Currency moneyOf(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency());
}

// Returns the absolute amount as text in a variant, ready for a display mask: -100 and 100 print
// alike.
QVariant unsignedText(const Currency& c) {
    return (c < Currency() ? -c : c).toString();
}

// A money column of the line without its sign.
TReportControl UnsignedField(const QString& column) {
    // The column name is captured by value because the expression runs when the band prints, long
    // after this function has returned.
    return Expr([column](const TReportContext& c) { return unsignedText(moneyOf(c.field(column))); }).mask(kMoney);
}

// One invoice form, made for one run of a report. Its band expressions and events capture "this",
// so the object has to stay at one address for as long as the layout is in use; the factory
// creates it on the heap.
class TR_Faktura : public TGraphicReportForm {
public:
    // The order matters: reading the data needs the warehouse and the UID from the parameters, and
    // the layout needs the gross flag that comes with the data.
    TR_Faktura(TMyReport& report, const TInvoiceLayout& variant) : m_report(report), m_v(variant) {
        readParams();
        openData();
        layout();
    }

    // The pointer leads to a member, so it is valid only while the form lives.
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // 1. Parameters; a missing or unreadable one leaves an empty invoice.
    void readParams() {
        // The parameters are accepted or refused together: both numbers must parse, and the type
        // and the UID must be present. Otherwise the warehouse becomes 0 and the UID empty, and
        // the empty UID is what makes openData skip the invoice.
        const TMyVarItems& p = m_report.Params;
        bool okMag = false, okNr = false;
        const QVariant mag = p.GetValue(QStringLiteral("NrMag"));
        const QVariant typ = p.GetValue(QStringLiteral("Faktura1_TypDok"));
        const QVariant nr = p.GetValue(QStringLiteral("NrDok"));
        const QVariant uid = p.GetValue(QStringLiteral("DokSprz_UID"));
        const int nrMag = mag.toString().trimmed().toInt(&okMag);
        // Only whether the number parses matters here. The value is dropped, since the invoice is
        // looked up by its UID.
        nr.toString().trimmed().toInt(&okNr);
        if (!okMag || !okNr || typ.isNull() || uid.isNull()) {
            // The message hook is optional; without one the form carries on silently with an empty
            // invoice.
            if (m_report.Hooks.message)
                m_report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            m_nrMag = 0;
            m_uid.clear();
        } else {
            m_nrMag = nrMag;
            m_uid = uid.toString().trimmed();
        }
        bool okDup = false;
        const int dup = p.GetValue(QStringLiteral("Duplikat")).toString().trimmed().toInt(&okDup);
        // A missing or unreadable value means 0, no duplicate. Only an exact 1 leads to a
        // duplicate line later.
        m_duplicateRequested = okDup ? dup : 0;
    }

    // 2-11. The data, all read before the report lays out. A database error ends the reading; the form prints
    // what it has.
    void openData() {
        // Without a connection the tables stay empty and the seller keeps the placeholder texts
        // set at the members.
        if (!m_report.Conn)
            return;
        DbConnection& c = *m_report.Conn;
        try {
            // Has to be known before the lines and the VAT rows are read, because both queries
            // take it.
            m_packaging = !m_uid.isEmpty() && InvoicePackagingSale(c, m_uid);
            // The seller is read before the check for an empty UID, so that even an empty invoice
            // can carry the firm's heading.
            const TFirmaWydruku seller = FirmaMagazynu(c, m_nrMag);
            if (seller.jest) {
                m_firm = seller.nazwa;
                m_firmAddress = seller.adres;
                const QString nip = seller.nip;
                // The EU form drops the hyphens and adds the country: "123-456-78-90" gives "NIP:
                // PL 1234567890". The text is copied first because remove() changes the string it
                // is called on.
                m_firmNip = m_v.euParties ? QStringLiteral("NIP: PL ") + QString(nip).remove(QLatin1Char('-'))
                                          : QStringLiteral("NIP: ") + nip;
            }
            if (m_uid.isEmpty())
                return;
            m_header = TReportTable::FromRows(InvoiceHeader(c, m_uid));
            // The first header row decides between net and gross pricing for the whole document.
            // It must be set before the next two queries, which take it as an argument, and before
            // the layout, which picks the headings by it. No header row means net.
            m_gross = m_header.rowCount() > 0 && m_header.value(0, QStringLiteral("Paragon")).toBool();
            m_lines = TReportTable::FromRows(InvoiceLines(c, m_uid, m_gross, m_packaging));
            m_vat = TReportTable::FromRows(InvoiceVat(c, m_uid, m_gross, m_packaging));
            for (const DbRow& r : InvoiceStockDocuments(c, m_uid))
                m_stockDocs += r.str(QStringLiteral("Dok"));
            // Each discount becomes its name, amount and percentage: "Rabat" with 12.5 and 5 gives
            // "Rabat 12,50 (5,0%)" with a decimal comma. The list is kept locally and joined only
            // at the end, so a database error halfway leaves no partial list on the invoice.
            QStringList discounts;
            for (const DbRow& r : InvoiceDiscounts(c, m_uid))
                discounts << r.str(QStringLiteral("Nazwa")).trimmed() + QLatin1Char(' ') +
                                 QStringLiteral("%1 (%2%)")
                                     .arg(fixed(r.money(QStringLiteral("Kwota")).value_or(Currency())),
                                          fixed(r.money(QStringLiteral("ProcentUpustu")).value_or(Currency()), 1));
            if (!discounts.isEmpty())
                m_discounts = QStringLiteral("Udzielone upusty: ") + discounts.join(QStringLiteral("; "));
            // The duplicate is looked up by the program's work date, not the computer's clock. If
            // no row comes back, the caption stays empty and its place on the page is blank.
            if (m_duplicateRequested == 1) {
                const QDate day = Clock::workDate();
                const DbRows dup = InvoiceDuplicate(c, m_uid, day);
                if (!dup.isEmpty())
                    m_duplicate = QStringLiteral("DUPLIKAT nr %1 z dnia %2 ")
                                      .arg(dup.first().integer(QStringLiteral("NrDuplikatu")))
                                      .arg(DateText(dup.first().value(QStringLiteral("Data"))));
            }
        } catch (const EDatabaseError& e) {
            // Whatever was assigned before the error stays: if the VAT query fails, the header and
            // the lines still print.
            ReportDbError(m_report, QStringLiteral("TR_Faktura.FormCreate"), e);
        }
    }

    // Tells a correction by the kind letter taken from the document type. buildTitles stores the
    // answer in m_correction, which the group bands and the amount due then use.
    bool isCorrection(const TReportContext& c) const {
        return SalesKindLetter(c.text(QStringLiteral("Typ"))) == QLatin1String("K");
    }

    // The document header's texts, made when it starts printing.
    void buildTitles(const TReportContext& c) {
        // The counters and the carried sum start again for each document header, so a second
        // document or a second run of the same form does not continue the numbering and sums of
        // the first.
        m_lineNo = 0;
        m_amountDue = Currency();
        m_carried = Currency();
        m_maxPrecision = 0;
        m_inVatPart = false;
        // The document texts are joined with nothing between them, so any separator has to be part
        // of each text.
        m_listaDok = QStringLiteral("(na podst. WZ nr: ") + m_stockDocs.join(QString()) + QLatin1Char(')');
        // The date of issue selects the wording: 31 December 2012 still gives " data sprzed. ", 1
        // January 2013 gives " data dostawy ". The word is used only in the reference to a
        // corrected invoice below; the date line of the header has its own wording.
        const QDate issued = c.field(QStringLiteral("DataWystawienia")).toDate();
        const QString saleWord = !m_v.saleDateWordByDate || issued <= QDate(2012, 12, 31)
                                     ? QStringLiteral(" data sprzed. ")
                                     : QStringLiteral(" data dostawy ");
        m_correction = isCorrection(c);
        QString word = QString::fromUtf8(m_v.titleWord);
        // Cleared first, so an ordinary invoice printed after a correction does not keep the
        // correction's reference.
        m_faKor.clear();
        if (m_correction) {
            word = QString::fromUtf8(m_v.correctionTitleWord);
            // For a correction of type 2 the two dates of the corrected document are read as the
            // start and the end of a period, and no invoice number is printed. Layouts without
            // this option use the reference to a single invoice instead.
            if (m_v.periodCorrection && c.field(QStringLiteral("TypKorekty")).toInt() == 2) {
                m_faKor = QStringLiteral("Korygowany okres od ") +
                          DateText(c.field(QStringLiteral("DataWystawieniaK"))) + QStringLiteral(" do ") +
                          DateText(c.field(QStringLiteral("DataSprzedazyK")));
            } else {
                // The corrected document may itself be a correction. That is decided by its own
                // type, DokSprz_typ, not by the type of the document being printed.
                m_faKor = (SalesKindLetter(c.text(QStringLiteral("DokSprz_typ"))) == QLatin1String("K")
                               ? QStringLiteral("Do faktury korekty nr ")
                               : QStringLiteral("Do faktury nr ")) +
                          c.text(QStringLiteral("NrDokumentuK")) + QStringLiteral(" z dnia ") +
                          DateText(c.field(QStringLiteral("DataWystawieniaK"))) + saleWord +
                          DateText(c.field(QStringLiteral("DataSprzedazyK")));
            }
        }
        // The three parts of the number are joined without separators: prefix "A/", number 15 and
        // suffix "/M" give "A/15/M".
        m_title = word + QStringLiteral(" nr ") + c.text(QStringLiteral("Prefix")) +
                  c.text(QStringLiteral("NrDokumentu")) + c.text(QStringLiteral("Suffix"));
        const QString ourId = c.text(QStringLiteral("ID_UKlienta"));
        // An empty ID leaves the whole text empty, so no caption stands without a value. The order
        // below is handled the same way, and its date is added only if there is one.
        m_ourId = ourId.isEmpty() ? QString() : QStringLiteral("Nasz ID: ") + ourId;
        const QString order = c.text(QStringLiteral("Zamowienie"));
        m_order.clear();
        if (!order.isEmpty()) {
            m_order = QStringLiteral("Zamówienie: ") + order;
            const QString day = DateText(c.field(QStringLiteral("ZamowienieNaDzien")));
            if (!day.isEmpty())
                m_order += QStringLiteral(" z dnia ") + day;
        }
        // Three outcomes: the advance date if the layout allows it and the advance is above zero,
        // the delivery date in the same layouts otherwise, and the plain sale date in layouts
        // without this option. The last two read the same field and differ in the caption.
        if (m_v.advanceDateLine && moneyOf(c.field(QStringLiteral("KwotaZaliczki"))) > Currency())
            m_dateLine = QStringLiteral("Data zaliczki: ") + DateText(c.field(QStringLiteral("DataZaliczki")));
        else if (m_v.advanceDateLine)
            m_dateLine =
                QStringLiteral("Data dostawy/wykonania usługi: ") + DateText(c.field(QStringLiteral("DataSprzedazy")));
        else
            m_dateLine = QStringLiteral("Data sprz.: ") + DateText(c.field(QStringLiteral("DataSprzedazy")));
    }

    QString partyName(const TReportContext& c, const char* id, const char* name) const {
        // Gives "(id) name", for example "(17) Firma". The parentheses stay even if the id is
        // empty.
        return QLatin1Char('(') + c.text(QLatin1String(id)) + QStringLiteral(") ") + c.text(QLatin1String(name));
    }

    // The amount due, its words, the currency line and the remarks, when the VAT footer starts printing.
    void buildAmountDue(const TReportContext& c) {
        // Picks the gross total in both kinds of pricing: on a gross invoice the gross values are
        // in WN, on a net one in WB.
        m_amountDue = moneyOf(c.agg(m_gross ? QStringLiteral("SumaWN") : QStringLiteral("SumaWB")));
        QString wording;
        // On a correction the sign is told by the wording: -123 prints as "Uznajemy Was" with
        // 123,00, while zero or more prints as "Obciązamy Was". Any other document asks whether it
        // records an advance; that field is read from ADOQ1 by name, as the current row here
        // belongs to the VAT data.
        if (m_correction)
            wording = m_amountDue >= Currency() ? QStringLiteral("Obciązamy Was") : QStringLiteral("Uznajemy Was");
        else
            wording = moneyOf(c.field(QStringLiteral("ADOQ1"), QStringLiteral("KwotaZaliczki"))) > Currency()
                          ? QStringLiteral("Wpłacona zaliczka")
                          : QStringLiteral("Do zapłaty");
        const Currency absDue = m_amountDue < Currency() ? -m_amountDue : m_amountDue;
        // All values go in with one arg() call, so a percent sign inside a substituted text is not
        // taken for a placeholder.
        m_toPay = QStringLiteral("%1: %2 %3 (%4)")
                      .arg(wording, fixed(absDue), m_lineCurrency, Digits2Words(true, m_amountDue));
        // A rate of zero means no conversion, and the second line is left out. With a rate of 4.2
        // and 100 due, the line says 420,00 and, where the layout names the rate, 4,2000. The rate
        // is the one of the last printed line.
        if (!m_lastRate.isZero()) {
            const Currency home = RoundCurr(m_lastRate * m_amountDue);
            m_toPay += QLatin1Char('\n');
            if (m_v.currencyRate)
                m_toPay += QStringLiteral("(razem zł: %1 wg kursu %2 z dnia %3 tab. nr. %4) ")
                               .arg(fixed(home), fixed(m_lastRate, 4), m_lastTableDay, m_lastTableNo);
            else
                m_toPay += QStringLiteral("(razem zł: %1 wg tabeli z dnia %2 tab. nr. %3) ")
                               .arg(fixed(home), m_lastTableDay, m_lastTableNo);
        }
        // Only texts that exist enter the list, so the joined remarks have no blank rows. Their
        // order on paper is discounts, reason of the correction, description.
        QStringList remarks;
        if (!m_discounts.isEmpty())
            remarks << m_discounts;
        const QString reason = c.text(QStringLiteral("PrzyczynaKorekty"));
        if (!reason.isEmpty())
            remarks << QStringLiteral("Przyczyna korekty: ") + reason;
        const QString opis = c.text(QStringLiteral("Opis"));
        if (!opis.isEmpty())
            remarks << opis;
        m_remarks = remarks.join(QLatin1Char('\n'));
    }

    // The line columns of the layout, shared by the headings above the lines and under the page header.
    TColumns columns() const {
        TColumns k;
        // On a gross invoice only the headings change places. The cells below go on reading the
        // same fields, so WTN holds the gross value there and WTB the net one.
        const QString price = m_gross ? QStringLiteral("Cena brutto") : QStringLiteral("Cena netto");
        const QString priceR = m_gross ? QStringLiteral("Cena zby brutto") : QStringLiteral("Cena zbyt netto");
        const QString first = m_gross ? QStringLiteral("Wartość brutto") : QStringLiteral("Wartość netto");
        const QString last = m_gross ? QStringLiteral("Wartość netto") : QStringLiteral("Wartość brutto");
        k.col(QStringLiteral("Lp"), 18, Qt::AlignRight, 4);
        // The name and index columns add up to the same width in three of the layouts (176 + 72
        // and 100 + 148 are both 248), so their figures start at the same place. The CN layout has
        // one column more, which moves all later column indexes by one.
        switch (m_v.lines) {
        case TInvoiceLines::Plain:
            k.col(QStringLiteral("Nazwa"), 176).col(QStringLiteral("Indeks"), 72);
            break;
        case TInvoiceLines::WithCN:
            k.col(QStringLiteral("Nazwa"), 168).col(QStringLiteral("Indeks"), 54).col(QStringLiteral("Kod CN"), 48);
            break;
        case TInvoiceLines::TwoRows:
            k.col(QStringLiteral("Kod CN Nazwa"), 100).col(QStringLiteral("Indeks"), 148);
            break;
        case TInvoiceLines::WithPKWiU:
            k.col(QStringLiteral("Nazwa"), 176).col(QStringLiteral("Indeks PKWiU"), 72);
            break;
        }
        // These nine columns come in the same order in every layout. Other bands address them by
        // their distance from the quantity: +5 is the first value, +6 the VAT rate, +7 the VAT
        // amount and +8 the last value.
        k.col(QStringLiteral("Ilość"), 50, Qt::AlignRight, 4)
            .col(QStringLiteral("JM"), 24)
            .col(price, 52, Qt::AlignRight)
            .col(QStringLiteral("Up %"), 30, Qt::AlignRight)
            .col(priceR, 56, Qt::AlignRight)
            .col(first, 62, Qt::AlignRight)
            .col(QStringLiteral("VAT %"), 28, Qt::AlignRight)
            .col(QStringLiteral("Kwota VAT"), 56, Qt::AlignRight)
            .col(last, 62, Qt::AlignRight, 0);
        return k;
    }

    // Index of the quantity column: the first figure.
    int qtyCol() const { return m_v.lines == TInvoiceLines::WithCN ? 4 : 3; }

    // Puts the column titles and the rule under them into a band. The caller's band must leave
    // room for 22 units of titles and the line below.
    void headings(TReportBand& band, const TColumns& k, double top) {
        band.row(k, k.titles(), top, 22);
        // Restyles the labels this row has just added, found by their top position. The exact
        // comparison works because the row is placed at the very value passed in; another label at
        // the same height in the band would be restyled too.
        for (TReportControl& c : band.controls)
            if (c.kind == TReportControl::Label && c.rect.top() == top)
                c.font(Bold, 7).stretch();
        band.add(HLine().at(0, top + 22, Mm(190), 1));
    }

    void layout() {
        // An A4 page is 210 mm wide, and the two 10 mm margins set below leave exactly these 190
        // mm. A change to the margins has to be matched here.
        const double w = Mm(190);
        const TColumns k = columns();
        const int q = qtyCol();
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        // The page header and footer are offered on the first and last page as well; their own
        // events decide whether they print. Printing when empty is what lets a form without data
        // come out as a blank invoice.
        m_layout.firstPageHeader(true).lastPageFooter(true).printIfEmpty(true);
        m_layout.Title().height(0);

        // Page continuation: a break inside the lines or the VAT part carries the sum over.
        TReportBand& ph = m_layout.PageHeader();
        // The texts in this band are expressions, not labels, because the title and the carried
        // sum are known only while printing.
        ph.height(34).font(Regular, 8);
        ph.add(Expr([this](const TReportContext&) { return m_title; })
                   .named(QStringLiteral("QRLNazwaDok1"))
                   .at(0, 0, w, 16)
                   .center()
                   .font(Bold, 10));
        ph.add(Expr([this](const TReportContext&) {
                   return (m_gross ? QStringLiteral("Kontynuacja dokumentu, kwota brutto przeniesiona z poprzedniej "
                                                    "strony: ")
                                   : QStringLiteral("Kontynuacja dokumentu, kwota netto przeniesiona z poprzedniej "
                                                    "strony: ")) +
                          fixed(m_carried);
               })
                   .at(0, 17, w, 14)
                   .font(Italic));
        // Prints only in the middle of a document. Before the header both flags say no, from the
        // header on the first flag allows it, and after the VAT footer the second flag keeps it
        // allowed until the signatures are out.
        ph.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending || m_inVatPart; });
        TReportBand& phHeadings = ph.child(QStringLiteral("PHCBNaglowekKolumny"));
        phHeadings.height(26);
        headings(phHeadings, k, 0);
        // A stricter condition than for the band above: once the VAT footer has printed, a page
        // holding only remarks or signatures needs no column titles.
        phHeadings.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });

        TReportBand& pf = m_layout.PageFooter();
        pf.height(16).font(Italic, 8);
        pf.add(HLine().at(0, 0, w, 1));
        pf.add(Expr([this](const TReportContext&) {
                   return (m_gross
                               ? QStringLiteral("Dokończenie na następnej stronie, do przeniesienia kwota brutto: ")
                               : QStringLiteral("Dokończenie na następnej stronie, do przeniesienia kwota netto: ")) +
                          fixed(m_carried);
               })
                   .at(0, 2, w, 13)
                   .right());
        // Must stay the same condition as in the page header, so that each "continued" note at the
        // bottom of a page has its counterpart at the top of the next.
        pf.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending || m_inVatPart; });

        // The three parts are attached in the order they print. The VAT part relies on that,
        // because its footer uses what the lines have left behind.
        TDataLevel& doc = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_header; });
        buildHeaderBand(doc, w);
        buildLines(doc, k, q, w);
        buildVat(doc, k, q, w);
    }

    void buildHeaderBand(TDataLevel& doc, double w) {
        TReportBand& head = doc.Detail(QStringLiteral("QRDBNaglowekDokumentu"));
        const bool eu = m_v.euParties;
        // The height follows the last row of each form: the bank line ends at 249 + 13 = 262,
        // while the EU codes go on from 263 with four rows of 12 and end at 311. Adding a row
        // means raising the height as well.
        head.height(eu ? 312 : 262).forceNewPage().font(Regular, 8);
        const double half = w / 2;
        head.add(Label(QStringLiteral("SPRZEDAWCA:")).at(0, 0, 120, 12).font(Bold));
        head.add(Expr([this](const TReportContext&) { return m_firm; })
                     .named(QStringLiteral("QRLNazwaFirmy"))
                     .at(0, 13, half + 60, 16)
                     .font(Bold, 10));
        head.add(Expr([this](const TReportContext&) { return m_firmAddress; })
                     .named(QStringLiteral("QRLAdresFirmy"))
                     .at(0, 30, half + 60, 13));
        head.add(Expr([this](const TReportContext&) { return m_firmNip; })
                     .named(QStringLiteral("QRLNIP"))
                     .at(0, 43, half, 13));
        // The caption is taken from the report when the band prints, so it follows a change made
        // after the form was built.
        head.add(Expr([this](const TReportContext&) { return m_report.CopyCaption; })
                     .named(QStringLiteral("labDokOryg"))
                     .at(half, 0, half, 14)
                     .right()
                     .font(Bold, 9));
        head.add(Expr([this](const TReportContext&) { return m_duplicate; })
                     .named(QStringLiteral("lblDuplikat"))
                     .at(half, 15, half, 14)
                     .right()
                     .font(Bold, 9));
        head.add(Expr([](const TReportContext& c) {
                     return QStringLiteral("Data wyst.: ") + DateText(c.field(QStringLiteral("DataWystawienia")));
                 })
                     .at(half, 32, half, 13)
                     .right());
        head.add(Expr([this](const TReportContext&) { return m_dateLine; })
                     .named(QStringLiteral("QREDataSprz"))
                     .at(half - 60, 45, half + 60, 13)
                     .right());
        head.add(Expr([this](const TReportContext&) { return m_title; })
                     .named(QStringLiteral("QRLNazwaDok"))
                     .at(0, 66, w, 22)
                     .center()
                     .font(Bold, 14));
        head.add(Expr([this](const TReportContext&) { return m_faKor; })
                     .named(QStringLiteral("QRLFaKor"))
                     .at(0, 90, w, 13)
                     .center()
                     .font(Bold));
        head.add(Expr([this](const TReportContext&) { return m_listaDok; })
                     .named(QStringLiteral("QRLListaDok"))
                     .at(0, 104, w, 13)
                     .center());

        // The parties: the recipient and the payer, the payer first on an EU invoice.
        auto party = [&](double top, const QString& caption, bool payer) {
            // One party takes 51 units from its top: caption, name, address and tax number. The
            // blocks at 124 and 180 therefore end at 175 and 231, clear of the payment line at
            // 236. The expressions copy the payer flag, since they run after this helper is gone.
            head.add(Label(caption).at(0, top, 100, 12).font(Bold));
            head.add(Expr([this, payer](const TReportContext& c) {
                         return payer ? partyName(c, "IDPlatnika", "NazwaPlat")
                                      : partyName(c, "IDOdbiorcy", "Nazwa_Firmy");
                     })
                         .at(0, top + 12, w * 0.62, 13)
                         .font(Bold, 9));
            head.add(Expr([this, payer](const TReportContext& c) {
                         QString s =
                             payer
                                 ? AdresFirmy(c.text(QStringLiteral("KodPocztPlat")),
                                              c.text(QStringLiteral("MiastoPlat")), c.text(QStringLiteral("UlicaPlat")))
                                 : AdresFirmy(c.text(QStringLiteral("Kod_Pocztowy")), c.text(QStringLiteral("Miasto")),
                                              c.text(QStringLiteral("Ulica")));
                         // Only the EU form adds the country, and the two parties take it from
                         // different columns.
                         if (m_v.euParties)
                             s += QLatin1Char(' ') +
                                  c.text(payer ? QStringLiteral("NazwaKrajuPL") : QStringLiteral("NazwaKraju"));
                         return s;
                     }).at(0, top + 25, w * 0.62, 13));
            head.add(Expr([payer](const TReportContext& c) {
                         return QStringLiteral("NIP: ") +
                                c.text(payer ? QStringLiteral("NIPPlat") : QStringLiteral("NIP"));
                     }).at(0, top + 38, w * 0.62, 13));
        };
        // The EU flag also serves as the payer flag: with it set, the payer takes the upper block
        // and the recipient the lower one. Without it they change places, and the captions change
        // along with them.
        party(124, eu ? QStringLiteral("NABYWCA:") : QStringLiteral("ODBIORCA:"), eu);
        party(180, eu ? QStringLiteral("ODBIORCA:") : QStringLiteral("NABYWCA:"), !eu);
        // The right-hand column starts at 64% of the width, just past the party texts, which take
        // up to 62%.
        const double rx = w * 0.64, rw = w - rx;
        head.add(Expr([this](const TReportContext&) { return m_ourId; })
                     .named(QStringLiteral("QRLNaszID"))
                     .at(rx, 136, rw, 13));
        head.add(Expr([this](const TReportContext&) { return m_order; })
                     .named(QStringLiteral("QRLZamowienie"))
                     .at(rx, 149, rw, 13)
                     .stretch());
        head.add(Expr([](const TReportContext& c) {
                     const QString t = c.text(QStringLiteral("RodzajTransportu"));
                     return QStringLiteral("Transport: ") + (t.isEmpty() ? QStringLiteral("---") : t);
                 }).at(rx, 192, rw, 13));
        head.add(Expr([this](const TReportContext& c) {
                     QString s = QStringLiteral("Płatność: ") + c.text(QStringLiteral("SposobZaplaty")) +
                                 QStringLiteral(" w terminie do ") +
                                 DateText(c.field(QStringLiteral("TerminZaplaty"))) + QStringLiteral(" (tj. ") +
                                 c.text(QStringLiteral("LiczbaDniZapl")) + QStringLiteral(" dni)");
                     // Needs both the layout's permission and the flag on the invoice, so an older
                     // layout leaves the note out even if the invoice is marked.
                     if (m_v.splitPaymentNote && c.field(QStringLiteral("PP")).toBool())
                         s += QStringLiteral("   MECHANIZM PODZIELONEJ PŁATNOŚCI");
                     return s;
                 })
                     .at(0, 236, w, 13)
                     .font(Bold));
        head.add(Expr([this](const TReportContext& c) {
                     // A firm without its own bank account prints nothing here.
                     QString s = BankIKonto(c.text(QStringLiteral("NazwaBanku")), c.text(QStringLiteral("Konto")));
                     const QString swift = c.text(QStringLiteral("SWIFT"));
                     if (m_v.swift && !swift.isEmpty())
                         s += QStringLiteral(", SWIFT: ") + swift;
                     return s;
                 }).at(0, 249, w, 13));
        if (eu) {
            const std::pair<const char*, const char*> codes[] = {{"Kod rodzaju transportu: ", "KodRodzajuTransportu"},
                                                                 {"Kod transakcji wewnętrznej: ", "KodTransakcjiWewn"},
                                                                 {"Transakcja trójstronna: ", "TransakcjaTrojstronna"}};
            double y = 263;
            for (const auto& [caption, column] : codes) {
                // The caption holds Polish letters and is read as UTF-8, the column name is plain
                // ASCII. Both are turned into strings the expression can copy, because it runs
                // after the loop has ended.
                const QString cap = QString::fromUtf8(caption), col = QLatin1String(column);
                head.add(Expr([cap, col](const TReportContext& c) { return cap + c.text(col); }).at(0, y, half, 12));
                y += 12;
            }
            head.add(Expr([](const TReportContext& c) {
                         return QStringLiteral("Warunki dostawy: ") + c.text(QStringLiteral("KodWarunkowDostaw")) +
                                QLatin1Char(' ') + c.text(QStringLiteral("KodWarunkowDostawMiejsce"));
                     }).at(0, y, w, 12));
        }
        // The titles have to be made before the band prints, since its own expressions only read
        // the finished members.
        head.beforePrint([this](TBandEvent& e) { buildTitles(e.ctx); });
        // From here on a page break falls inside the document, so the continuation texts are
        // switched on.
        head.afterPrint([this](TBandEvent&) { m_headerPending = false; });
    }

    void buildLines(TDataLevel& doc, const TColumns& k, int q, double w) {
        TDataLevel& lines = doc.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        // Keeps the section, with its headings and total, on an invoice that has no lines.
        lines.printIfEmpty();
        TReportBand& titles = lines.Header(QStringLiteral("GHBKolumnySzczegoly"));
        titles.height(26);
        headings(titles, k, 0);

        // The quantity with the direction of the change, used only for the grand total. A line of
        // 10 with an indicator of -1 counts as -10. An indicator of 0 or null makes the line count
        // as nothing, so ordinary lines need a non-zero one too.
        auto signedQty = [](const TReportContext& c) {
            return QVariant(
                (moneyOf(c.field(QStringLiteral("Ilosc"))) * int64_t(c.field(QStringLiteral("WskaznikZmiany")).toInt()))
                    .toString());
        };
        // Dropping the sign makes one formula serve both kinds of pricing: 100 and 123 give 23
        // whichever of the two fields holds the gross value.
        auto vatAmount = [](const TReportContext& c) {
            return unsignedText(moneyOf(c.field(QStringLiteral("WTB"))) - moneyOf(c.field(QStringLiteral("WTN"))));
        };
        TReportBand& line = lines.Detail(QStringLiteral("QRSDSzczegolyDokumentu"));
        line.height(12).font(Regular, 7);
        // The cells have to match columns() in number and order, as they are laid out against the
        // same columns. A column added there needs a cell here in the same case of the switch.
        std::vector<TReportControl> cells;
        cells.push_back(Expr([this](const TReportContext&) { return m_lineNo; }).named(QStringLiteral("QRLNrPozycji")));
        switch (m_v.lines) {
        case TInvoiceLines::Plain:
            cells.push_back(Field(QStringLiteral("Nazwa")).stretch().named(QStringLiteral("Nazwa")));
            cells.push_back(Field(QStringLiteral("Indeks")).clipped().named(QStringLiteral("Indeks")));
            break;
        case TInvoiceLines::WithCN:
            cells.push_back(Field(QStringLiteral("Nazwa")).stretch().named(QStringLiteral("Nazwa")));
            cells.push_back(Field(QStringLiteral("Indeks")).clipped().named(QStringLiteral("Indeks")));
            cells.push_back(Field(QStringLiteral("KodPCN")).named(QStringLiteral("KodPCN")));
            break;
        case TInvoiceLines::TwoRows:
            cells.push_back(Field(QStringLiteral("KodPCN")).named(QStringLiteral("KodPCN")));
            cells.push_back(Field(QStringLiteral("Indeks")).clipped().named(QStringLiteral("Indeks")));
            break;
        case TInvoiceLines::WithPKWiU:
            cells.push_back(Field(QStringLiteral("Nazwa")).stretch().named(QStringLiteral("Nazwa")));
            cells.push_back(Field(QStringLiteral("Indeks")).clipped().named(QStringLiteral("Indeks")));
            break;
        }
        // A line prints its quantity as the invoice says it, in "Było" as well as in "Winno być".
        auto unsignedQty = [](const TReportContext& c) {
            return unsignedText(moneyOf(c.field(QStringLiteral("Ilosc"))));
        };
        // The name is needed by the event below, which finds this cell by it and sets the mask for
        // the line's precision.
        cells.push_back(Expr(unsignedQty).named(QStringLiteral("Ilosc")));
        cells.push_back(Field(QStringLiteral("JM")));
        cells.push_back(UnsignedField(QStringLiteral("CenaN")));
        cells.push_back(Field(QStringLiteral("UpustProcent")).mask(QStringLiteral("##0.00")));
        cells.push_back(UnsignedField(QStringLiteral("CenaR")));
        cells.push_back(UnsignedField(QStringLiteral("WTN")));
        cells.push_back(Field(QStringLiteral("VAT")));
        cells.push_back(Expr(vatAmount).mask(kMoney));
        cells.push_back(UnsignedField(QStringLiteral("WTB")));
        line.row(k, cells, 0, 12);
        // The name gets a second row, from the column after the number to the right edge of the
        // quantity. It ends at 12 + 11 = 23, inside the 24 units set when the line prints.
        if (m_v.lines == TInvoiceLines::TwoRows)
            line.add(Field(QStringLiteral("Nazwa"))
                         .named(QStringLiteral("Nazwa2"))
                         .stretch()
                         .at(k.left(1), 12, k.left(q) + k.width(q) - k.left(1), 11));
        if (m_v.lines == TInvoiceLines::WithPKWiU)
            line.add(Field(QStringLiteral("KWiU")).named(QStringLiteral("KWiU")).at(k.left(2), 11, k.width(2), 11));
        line.beforePrint([this](TBandEvent& e) {
            // Beside the numbering, each line leaves its currency, rate and rate table in the
            // members for the VAT footer. The last line wins, so the amount due is correct only if
            // all lines share one currency and rate.
            ++m_lineNo;
            const int prec = e.ctx.field(QStringLiteral("Prec")).toInt();
            // The sums use the finest precision met so far: after lines with 0, 3 and 2 decimals
            // the total shows 3.
            m_maxPrecision = std::max(m_maxPrecision, prec);
            m_lineCurrency = e.ctx.text(QStringLiteral("Waluta"));
            m_lastRate = moneyOf(e.ctx.field(QStringLiteral("Kurs")));
            m_lastTableDay = DateText(e.ctx.field(QStringLiteral("DzienTabeli")));
            m_lastTableNo = e.ctx.text(QStringLiteral("NrTabeli"));
            e.band.control(QStringLiteral("Ilosc")).mask(maskForPrecision(prec));
            if (m_v.lines == TInvoiceLines::TwoRows)
                e.band.height(24);
            if (m_v.lines == TInvoiceLines::WithPKWiU) {
                // The height has to be set both ways for each line, because the band is reused: a
                // line with a code needs 23 units, and the next one without a code must go back to
                // 12.
                const bool code = !e.ctx.text(QStringLiteral("KWiU")).isEmpty();
                e.band.control(QStringLiteral("KWiU")).show(code);
                e.band.height(code ? 23 : 12);
            }
        });
        // Added only after the line has printed, so a page footer that comes out before the line
        // does not include it. The sign is kept: -100 under "Było" and 80 under "Winno być" carry
        // over as -20.
        line.afterPrint([this](TBandEvent& e) { m_carried += moneyOf(e.ctx.field(QStringLiteral("WTN"))); });
        TReportBand& opis = line.child(QStringLiteral("QRCBDSzczegolyDokumentu"));
        opis.height(11).font(Italic, 7);
        opis.add(Field(QStringLiteral("Opis")).stretch().at(k.left(1), 0, w - k.left(1), 11));
        // Lines without a description take no room for one.
        opis.beforePrint([](TBandEvent& e) { e.print = !e.ctx.text(QStringLiteral("Opis")).isEmpty(); });

        // A correction: what the invoice said ("Było") and what it should say ("Winno być"), each with its sum.
        TGroup& change = lines.Group(QStringLiteral("QRGPodsumujIndeks_Nagl"),
                                     [](const TReportContext& c) { return c.field(QStringLiteral("WskaznikZmiany")); });
        TReportBand& gh = change.Header(QStringLiteral("QRGPodsumujIndeks_Nagl"));
        gh.height(14).font(Bold | Italic, 8);
        gh.add(Expr([](const TReportContext& c) {
                   return c.field(QStringLiteral("WskaznikZmiany")).toInt() < 0 ? QStringLiteral("Było")
                                                                                : QStringLiteral("Winno być");
               }).at(k.left(1), 1, 200, 13));
        // Ordinary invoices go through the same group but show neither its header nor its footer.
        gh.beforePrint([this](TBandEvent& e) { e.print = m_correction; });
        TReportBand& gf = change.Footer(QStringLiteral("QRBPodsumujIndeks"));
        gf.height(15).font(Bold, 7);
        gf.add(HLine().at(k.left(q), 0, w - k.left(q), 1));
        gf.add(Label(QStringLiteral("R-M:")).at(k.left(q) - 60, 2, 56, 12).right());
        // This sum adds quantities without the indicator, so the "Było" group shows a positive
        // figure. The value beside it is summed with its sign, which is dropped only when it
        // prints.
        gf.add(Agg(QStringLiteral("GrIlosc")).named(QStringLiteral("Ilosc")).at(k.left(q), 2, k.width(q), 12).right());
        gf.add(Expr([](const TReportContext& c) { return unsignedText(moneyOf(c.agg(QStringLiteral("GrWTN")))); })
                   .mask(kMoney)
                   .at(k.left(q + 5), 2, k.width(q + 5), 12)
                   .right());
        gf.beforePrint([this](TBandEvent& e) {
            e.print = m_correction;
            // Each band has its own control named "Ilosc", so the mask must be set separately here
            // and in the total below.
            e.band.control(QStringLiteral("Ilosc")).mask(maskForPrecision(m_maxPrecision));
        });

        TReportBand& total = lines.Footer(QStringLiteral("GFB_PodsumowanieSzczegolow"));
        total.height(18).font(Bold, 8);
        total.add(HLine().at(0, 1, w, 1));
        total.add(Label(QStringLiteral("RAZEM:")).at(k.left(q) - 70, 4, 66, 13).right());
        total.add(
            Agg(QStringLiteral("SumaIlosc")).named(QStringLiteral("Ilosc")).at(k.left(q), 4, k.width(q), 13).right());
        // "RAZEM:" is what the document changes: for a correction, "Winno być" less "Było", with its sign.
        total.add(Expr([](const TReportContext& c) { return moneyOf(c.agg(QStringLiteral("SumaWTN"))).toString(); })
                      .mask(kMoney)
                      .at(k.left(q + 5) - 20, 4, k.width(q + 5) + 20, 13)
                      .right());
        total.beforePrint(
            [this](TBandEvent& e) { e.band.control(QStringLiteral("Ilosc")).mask(maskForPrecision(m_maxPrecision)); });

        auto wtn = [](const TReportContext& c) { return c.field(QStringLiteral("WTN")); };
        // The group sums restart after the group footer, the document sums after the total. With
        // 10 under "Było" and 8 under "Winno být" the groups show 10 and 8 while the total shows
        // -2; that is why two different quantity functions are used.
        m_layout.Aggregate(QStringLiteral("GrIlosc"), AggKind::Sum, unsignedQty, line).resetAfter = {&gf};
        m_layout.Aggregate(QStringLiteral("GrWTN"), AggKind::Sum, wtn, line).resetAfter = {&gf};
        m_layout.Aggregate(QStringLiteral("SumaIlosc"), AggKind::Sum, signedQty, line).resetAfter = {&total};
        m_layout.Aggregate(QStringLiteral("SumaWTN"), AggKind::Sum, wtn, line).resetAfter = {&total};
    }

    void buildVat(TDataLevel& doc, const TColumns& k, int q, double w) {
        TDataLevel& vat = doc.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_vat; });
        vat.printIfEmpty();
        // The VAT figures stand exactly under the matching columns of the lines. With the quantity
        // at index 3 they use columns 8 to 11, in the CN layout 9 to 12.
        const int cWN = q + 5, cVAT = q + 6, cKwota = q + 7, cWB = q + 8;
        const double left = k.left(cWN) - 150;
        TReportBand& vh = vat.Header(QStringLiteral("GHBVAT_Nagl"));
        vh.height(20).font(Bold | Italic, 8);
        vh.add(Expr([](const TReportContext& c) {
                   // The order of the tests matters: a document with both earlier advances and an
                   // advance amount is headed as a final settlement. The fields belong to the
                   // invoice header, so they are read from ADOQ1 by name.
                   if (moneyOf(c.field(QStringLiteral("ADOQ1"), QStringLiteral("SumaZaliczek"))) > Currency())
                       return QStringLiteral("Rozliczenie końcowe VAT po odjęciu zaliczek");
                   if (moneyOf(c.field(QStringLiteral("ADOQ1"), QStringLiteral("KwotaZaliczki"))) > Currency())
                       return QStringLiteral("Rozliczenie zaliczki wg stawek VAT");
                   return QStringLiteral("Wartość wg stawek VAT:");
               }).at(left, 6, 300, 13));
        vh.add(Expr([](const TReportContext& c) {
                   const Currency sum = moneyOf(c.field(QStringLiteral("ADOQ1"), QStringLiteral("SumaZaliczek")));
                   // A sum of zero, a negative one or a missing one leaves this place empty.
                   if (!(sum > Currency()))
                       return QString();
                   return QStringLiteral("Lista faktur zaliczkowych: ") + c.text(QStringLiteral("ListaFakZal")) +
                          QStringLiteral(" na sumę: ") + fixed(sum);
               })
                   .stretch()
                   .at(0, 6, left - 4, 13));
        TReportBand& vr = vat.Detail(QStringLiteral("QRSDVAT"));
        vr.height(12).font(Regular, 8);
        // The tax is gross less net, and the gross flag tells which field is which: 123 - 100 on a
        // gross invoice comes from WN - WB, on a net one from WB - WN. Unlike in the lines the
        // sign stays, so a correction can show negative tax.
        auto tax = [this](const TReportContext& c) {
            const Currency wn = moneyOf(c.field(QStringLiteral("WN"))), wb = moneyOf(c.field(QStringLiteral("WB")));
            return QVariant((m_gross ? wn - wb : wb - wn).toString());
        };
        vr.add(Field(QStringLiteral("VAT")).at(k.left(cVAT), 0, k.width(cVAT), 12).right().font(Bold));
        vr.add(Field(QStringLiteral("WN")).mask(kVatMoney).at(k.left(cWN), 0, k.width(cWN), 12).right());
        vr.add(Expr(tax).mask(kVatMoney).at(k.left(cKwota), 0, k.width(cKwota), 12).right());
        vr.add(Field(QStringLiteral("WB")).mask(kVatMoney).at(k.left(cWB), 0, k.width(cWB), 12).right());
        // Set before the VAT footer marks the document header as pending again, so that the rest
        // of the document still counts as a continuation.
        vr.beforePrint([this](TBandEvent&) { m_inVatPart = true; });

        TReportBand& vf = vat.Footer(QStringLiteral("GFBVAT_Stopka"));
        // The EU option also brings the legal note. It takes 14 units, which is the difference
        // between the two heights; the amount due then starts at 34 instead of 20 and fits in both
        // cases.
        const bool art41 = m_v.euParties;
        vf.height(art41 ? 50 : 36).font(Bold, 8);
        vf.add(HLine().at(left, 0, w - left, 1));
        vf.add(Label(QStringLiteral("RAZEM:")).at(left, 2, 60, 13));
        vf.add(Expr([this](const TReportContext&) { return m_lineCurrency; }).at(left + 62, 2, 60, 13));
        vf.add(Agg(QStringLiteral("SumaWN")).mask(kVatMoney).at(k.left(cWN) - 20, 2, k.width(cWN) + 20, 13).right());
        vf.add(Agg(QStringLiteral("SumaVAT")).mask(kVatMoney).at(k.left(cKwota), 2, k.width(cKwota), 13).right());
        vf.add(Agg(QStringLiteral("SumaWB")).mask(kVatMoney).at(k.left(cWB) - 20, 2, k.width(cWB) + 20, 13).right());
        double y = 20;
        if (art41) {
            vf.add(Label(QStringLiteral("Stawka podatku  VAT na podstawie Art.41 ust3 Ustawy o podatku VAT (Dz. U. nr "
                                        "54 z 2004 roku)"))
                       .at(0, y, w, 12)
                       .font(Regular, 7));
            y += 14;
        }
        vf.add(Memo([this](const TReportContext&) { return m_toPay; })
                   .named(QStringLiteral("QRMDoZaplaty"))
                   .stretch()
                   .at(0, y, w, 14)
                   .font(Bold, 9));
        // Makes the text of the amount due for this band and also the remarks, which print in the
        // child band after it.
        vf.beforePrint([this](TBandEvent& e) { buildAmountDue(e.ctx); });
        // The next document header is now awaited. Until the signatures are printed, m_inVatPart
        // still keeps the page header and footer working.
        vf.afterPrint([this](TBandEvent&) { m_headerPending = true; });
        m_layout
            .Aggregate(
                QStringLiteral("SumaWN"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("WN")); }, vr)
            .resetAfter = {&vf};
        m_layout
            .Aggregate(
                QStringLiteral("SumaWB"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("WB")); }, vr)
            .resetAfter = {&vf};
        // The tax total adds up the tax of the rows by the same function that prints them, so it
        // agrees with the column above it.
        m_layout.Aggregate(QStringLiteral("SumaVAT"), AggKind::Sum, tax, vr).resetAfter = {&vf};

        // The discounts, the reason of a correction and the remarks, under the amount due.
        TReportBand& remarks = vf.child(QStringLiteral("QRRTPodpisFaktury"));
        // The band starts almost flat and grows with its text, so an invoice without remarks loses
        // only 4 units.
        remarks.height(4).font(Regular, 8);
        remarks.add(Memo([this](const TReportContext&) { return m_remarks; }).stretch().at(0, 2, w, 1));

        // Signatures; the document ends here.
        TReportBand& sign = remarks.child(QStringLiteral("GFBVAT_ChildBand"));
        // Hangs under the remarks, which in turn hang under the VAT footer, so the signatures move
        // down as the remarks grow.
        sign.height(96).font(Regular, 7);
        const double half = w / 2;
        sign.add(Expr([](const TReportContext& c) { return c.text(QStringLiteral("UserName")); })
                     .named(QStringLiteral("QRDBTUserName"))
                     .at(0, 22, half - 20, 13)
                     .center()
                     .font(Regular, 9));
        sign.add(HLine().at(20, 36, half - 60, 1));
        // The first and third captions differ in the word VAT, which matches the titles of the
        // layouts that use them; style 1 has short captions.
        const QString issuer =
            m_v.signatures == 1 ? QStringLiteral("Wystawił")
            : m_v.signatures == 2
                ? QStringLiteral("Imię i nazwisko, podpis osoby upoważnionej do wystawienia faktury VAT")
                : QStringLiteral("Imię i nazwisko, podpis osoby upoważnionej do wystawienia faktury");
        const QString receiver = m_v.signatures == 1 ? QStringLiteral("Odebrał")
                                 : m_v.signatures == 2
                                     ? QStringLiteral("Czytelny podpis osoby uprawnionej do otrzymania faktury VAT")
                                     : QStringLiteral("Czytelny podpis osoby uprawnionej do otrzymania faktury ");
        sign.add(Label(issuer).at(0, 38, half - 20, 20).center().stretch());
        // Style 0 leaves the space above the receiver's line blank for a signature by hand; the
        // others print the name from the invoice there.
        if (m_v.signatures != 0)
            sign.add(Expr([](const TReportContext& c) { return c.text(QStringLiteral("FaktureOdebral")); })
                         .named(QStringLiteral("QRLOsw"))
                         .at(half, 22, half, 13)
                         .center()
                         .font(Regular, 9));
        sign.add(HLine().at(half + 40, 36, half - 60, 1));
        sign.add(Label(receiver).at(half, 38, half, 20).center().stretch());
        sign.add(Expr([](const TReportContext& c) { return c.text(QStringLiteral("TowarOdebral")); })
                     .named(QStringLiteral("QRLTowOd"))
                     .at(half, 62, half, 12)
                     .center());
        sign.add(Label(QStringLiteral("Towar wydał: ..................................................."))
                     .at(0, 76, half - 20, 13));
        sign.add(Label(QStringLiteral("Towar odebrał: ................................................"))
                     .at(half, 76, half, 13));
        // The end of the document: with the header pending and this flag off, the page footer on
        // the last page prints no note about a next page.
        sign.afterPrint([this](TBandEvent&) { m_inVatPart = false; });
        Q_UNUSED(k);
    }

    // Held by reference, so the report must outlive the form.
    TMyReport& m_report;
    const TInvoiceLayout& m_v;
    int m_nrMag = 0;
    QString m_uid;
    int m_duplicateRequested = 0;
    bool m_packaging = false;
    bool m_gross = false;
    TReportTable m_header, m_lines, m_vat;
    QStringList m_stockDocs;
    QString m_discounts;
    QString m_duplicate;
    // These three texts are what prints if the seller could not be read.
    QString m_firm = QStringLiteral("Nazwa firmy");
    QString m_firmAddress = QStringLiteral("Adres firmy");
    QString m_firmNip = QStringLiteral("NIP");

    // Per run, made again by the document header.
    bool m_headerPending = true;
    bool m_inVatPart = false;
    bool m_correction = false;
    int m_lineNo = 0;
    int m_maxPrecision = 0;
    // The rate starts at zero, so an invoice without lines gets no converted amount.
    Currency m_amountDue, m_carried, m_lastRate;
    QString m_lineCurrency, m_lastTableDay, m_lastTableNo;
    QString m_title, m_faKor, m_listaDok, m_ourId, m_order, m_dateLine, m_toPay, m_remarks;
    TReportLayout m_layout;
};

} // namespace

void RegisterInvoicePrintouts() {
    // The factory captures a reference to the table row itself, not to the loop variable's own
    // storage, so it remains valid after the loop and can be called whenever a report is opened.
    for (const TInvoiceLayout& v : kLayouts)
        RegisterReportForm(QString::fromLatin1(v.formClass),
                           [&v](TMyReport& r) { return std::make_unique<TR_Faktura>(r, v); });
}

} // namespace kalvero
