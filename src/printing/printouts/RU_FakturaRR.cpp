/*
 * Prints the VAT RR invoice, on which a buyer documents a purchase from a flat-rate farmer and
 * adds a flat-rate tax refund to the value of the goods. The form checks its parameters, looks up
 * the buyer by warehouse number and builds the bands; the header and line queries run only when
 * the layout asks for their rows. Each printed line adds to a sum, and the closing band turns that
 * sum and the rate into refund, total and payment text just before it prints. A pending flag keeps
 * the continuation bands off the first and last page of a copy.
 */
#include "RU_FakturaRR.h"

#include "U_DisplayMask.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"
#include "U_SysVars.h"

namespace kalvero {

using namespace report;

Currency RRRefund(const QString& rate, Currency value) {
    const auto r = Currency::tryParse(rate.trimmed());
    if (!r)
        return Currency();
    return RoundCurr(*r * value / Currency::fromUnits(100));
}

namespace {

// Any precision without an entry of its own, including a negative one, gets the first mask. The
// list must not be empty.
QString quantityMask(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    return precision >= 0 && precision < masks.size() ? masks[precision] : masks.first();
}

QString amount(Currency c) {
    return FormatNumber(c, 2);
}

// Keeps the texts and sums that the bands read while printing. The handlers hold the form's
// address, so the form must not be copied or moved once its layout is built.
class TR_FakturaRR : public TGraphicReportForm {
public:
    // The buyer lookup needs the warehouse number from readParams(), so the parameters come first.
    explicit TR_FakturaRR(TMyReport& report) : m_report(report) {
        readParams();
        readBuyer();
        layout();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Sets both values or neither. On a missing document id or a warehouse number that is no
    // integer, the form keeps -1 and an empty id; with those readBuyer() does nothing and both
    // queries give way to empty tables.
    void readParams() {
        bool ok = false;
        const int n = m_report.Params.GetValue(QStringLiteral("NrMag")).toString().trimmed().toInt(&ok);
        const QVariant uid = m_report.Params.GetValue(QStringLiteral("DokTrans_UID"));
        if (!ok || uid.isNull() || uid.toString().trimmed().isEmpty()) {
            if (m_report.Hooks.message)
                m_report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            return;
        }
        m_nrMag = n;
        m_uid = uid.toString().trimmed();
    }

    // Without a connection, a usable warehouse number or an entry for the firm, the default
    // captions of the three buyer fields stay in place and the invoice still prints.
    void readBuyer() {
        if (!m_report.Conn || m_nrMag < 0)
            return;
        const TFirmaWydruku f = FirmaMagazynu(*m_report.Conn, m_nrMag);
        if (!f.jest)
            return;
        m_buyer = f.nazwa;
        m_buyerAddress = f.adres;
        m_buyerNip = QStringLiteral("NIP: ") + f.nip;
    }

    // Used for the payment text, as the invoice lines bring no currency of their own here. SysVars
    // may be null, so it is tested before its field.
    QString homeCurrency() const { return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ"); }

    void layout() {
        const double w = Mm(190);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(QStringLiteral("Faktura RR"));
        // Header and footer are switched on for the first and last page too; whether they print is
        // then left to their beforePrint handlers.
        m_layout.firstPageHeader(true).lastPageFooter(true);
        TColumns k;
        k.col(QStringLiteral("Lp"), 24, Qt::AlignRight, 6)
            .col(QStringLiteral("Nazwa"), 230)
            .col(QStringLiteral("Ilość"), 60, Qt::AlignRight, 6)
            .col(QStringLiteral("JM"), 30)
            .col(QStringLiteral("Cena jedn. bez kwoty zrycz. zwrotu podatku"), 110, Qt::AlignRight)
            .col(QStringLiteral("Wartość bez kwoty zrycz. zwrotu podatku"), 110, Qt::AlignRight)
            .col(QStringLiteral("Stawka zrycz. zwrotu podatku"), 80, Qt::AlignRight);

        TReportBand& ph = m_layout.PageHeader();
        ph.height(44).font(Regular, 7);
        ph.add(Label(QStringLiteral("Kontynuacja dokumentu z poprzedniej strony")).at(0, 0, w, 12).font(Italic, 8));
        // The row puts its titles at the end of the band's controls, and the loop below finds them
        // by counting back from there. Any control added between the two would be styled in place
        // of a title.
        ph.row(k, k.titles(), 14, 28);
        // The long headings wrap within their columns.
        for (size_t i = ph.controls.size() - size_t(k.count()); i < ph.controls.size(); ++i)
            ph.controls[i].font(Bold, 7).stretch();
        // Prints on pages that start inside a document. The flag is true before the header has
        // printed and again after the closing band.
        ph.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });
        TReportBand& pf = m_layout.PageFooter();
        pf.height(14).font(Italic, 8);
        pf.add(Label(QStringLiteral("Dokończenie dokumentu na następnej stronie...")).at(0, 0, w, 13));
        pf.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });

        // The query runs when the layout asks for the rows, not when the form is created. An empty
        // document id yields an empty table without touching the database.
        TDataLevel& head = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) {
            return m_uid.isEmpty()
                       ? TReportTable()
                       : ReadReportRows(m_report, QStringLiteral("FakturaRR.Naglowek"), [this](DbConnection& c) {
                             return c.exec(QStringLiteral("SELECT * FROM rp_FakturaRR_nagl(?)"), {m_uid});
                         });
        });
        TReportBand& hb = head.Detail(QStringLiteral("QRBNaglowek"));
        hb.height(210).font(Regular, 9);
        // The caption is read at print time, so each copy shows its own.
        hb.add(Expr([this](const TReportContext&) { return m_report.CopyCaption; })
                   .named(QStringLiteral("qrlOryginal"))
                   .at(w - 200, 0, 200, 14)
                   .right()
                   .font(Bold));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("Faktura VAT RR nr ") + c.text(QStringLiteral("Nr_Faktury"));
               })
                   .at(0, 16, w, 20)
                   .center()
                   .font(Bold, 13));
        hb.add(Label(QStringLiteral("DOSTAWCA - ROLNIK RYCZAŁTOWY:")).at(0, 44, 340, 14).font(Bold));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("(") + c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(") ") +
                          c.text(QStringLiteral("Nazwa_Firmy"));
               }).at(0, 60, 340, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return ZUlica(QStringLiteral("Ul. "), c.text(QStringLiteral("Ulica")));
               }).at(0, 74, 340, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("Kod_Pocztowy")) + QLatin1Char(' ') + c.text(QStringLiteral("Miasto"));
               }).at(0, 88, 340, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("NIP: ") + c.text(QStringLiteral("NIP"));
               }).at(0, 102, 340, 14));
        hb.add(Label(QStringLiteral("Dokument stwierdzający tożsamość:")).at(0, 120, 340, 14).font(Bold));
        hb.add(Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("RodzajDokumentu")) + QStringLiteral(" nr ") +
                          c.text(QStringLiteral("DokToz_nr")) + QStringLiteral(" wydany przez ") +
                          c.text(QStringLiteral("DokToz_WydanyPrzez")) + QStringLiteral(" dnia ") +
                          DateText(c.field(QStringLiteral("DokToz_DataWydania")));
               }).at(0, 136, w, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("Data wystawienia: ") + DateText(c.field(QStringLiteral("Data_Wystawienia")));
               }).at(w - 260, 44, 260, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("Data sprzedaży: ") + DateText(c.field(QStringLiteral("Data_Faktury")));
               }).at(w - 260, 58, 260, 14));
        hb.add(Label(QStringLiteral("NABYWCA:")).at(380, 80, 340, 14).font(Bold));
        hb.add(Expr([this](const TReportContext&) { return m_buyer; })
                   .named(QStringLiteral("QRLNazwaFirmy"))
                   .at(380, 94, 340, 14));
        hb.add(Expr([this](const TReportContext&) { return m_buyerAddress; })
                   .named(QStringLiteral("QRLAdresFirmy"))
                   .at(380, 108, 340, 14));
        hb.add(Expr([this](const TReportContext&) { return m_buyerNip; })
                   .named(QStringLiteral("QRLNIP"))
                   .at(380, 122, 340, 14));
        // The titles start at 160 and are 46 high, so they end at 206, just inside the band's 210.
        // Rows added above them must move these numbers too.
        hb.row(k, k.titles(), 160, 46);
        for (size_t i = hb.controls.size() - size_t(k.count()); i < hb.controls.size(); ++i)
            hb.controls[i].font(Bold, 7).stretch();
        // Every copy passes through here, so numbering and sum start afresh for each.
        hb.beforePrint([this](TBandEvent&) {
            m_lineNo = 0;
            m_sum = Currency();
        });
        // From now on a page break falls inside the document and the continuation bands may print.
        hb.afterPrint([this](TBandEvent&) { m_headerPending = false; });

        TDataLevel& lines = head.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) {
            return m_uid.isEmpty()
                       ? TReportTable()
                       : ReadReportRows(m_report, QStringLiteral("FakturaRR.Pozycje"), [this](DbConnection& c) {
                             return c.exec(QStringLiteral("SELECT * FROM rp_FakturaRR_szcz(?)"), {m_uid});
                         });
        });
        // The separator keeps different pairs apart: without it "1" with "23" and "12" with "3"
        // would form the same key. The group has no totals; its header only draws a thin line.
        TGroup& g = lines.Group(QStringLiteral("QRGIndeks"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("WK")) + QLatin1Char('|') + c.text(QStringLiteral("Indeks")));
        });
        g.Header().height(2).add(HLine().at(0, 0, w, 1));
        TReportBand& ld = lines.Detail(QStringLiteral("QRBPozycja"));
        ld.height(16).font(Regular, 8);
        // The cells stand in the order of the columns defined at the top. The line number is one
        // ahead of the counter, which goes up after printing.
        ld.row(k, {Expr([this](const TReportContext&) { return QString::number(m_lineNo + 1); }),
                   Field(QStringLiteral("Nazwa")).stretch(), Expr([](const TReportContext& c) {
                       return FormatValue(c.field(QStringLiteral("IloscBrutto")),
                                          quantityMask(c.field(QStringLiteral("Precyzja")).toInt()));
                   }),
                   Field(QStringLiteral("JM")), Field(QStringLiteral("Cena")).mask(QStringLiteral("#,##0.00")),
                   Field(QStringLiteral("WartoscTowaruNetto")).mask(QStringLiteral("#,##0.00")),
                   Field(QStringLiteral("VAT"))});
        // 24 + 6 is the width of the number column plus its spacing, so the description starts
        // under the name. Its height of 0 can stretch, so it takes room only as needed.
        ld.add(Field(QStringLiteral("Opis")).at(24 + 6, 14, 400, 0).stretch());
        // Runs once the line is on paper. The rate is overwritten by each line, so the closing
        // band applies the last one to the whole sum and counts on all lines of an invoice sharing
        // one rate.
        ld.afterPrint([this](TBandEvent& e) {
            ++m_lineNo;
            m_sum += e.ctx.money(QStringLiteral("WartoscTowaruNetto"));
            m_rate = e.ctx.text(QStringLiteral("VAT"));
        });

        TReportBand& f = lines.Footer(QStringLiteral("QRBPodsumowanie"));
        f.height(200).font(Regular, 9);
        f.add(Label(QStringLiteral("Wartość zakupionych produktów rolnych bez kwoty zryczałtowanego zwrotu podatku"))
                  .at(0, 6, w - 120, 14));
        // This and the other expressions of the band only show members; the values are set in the
        // band's beforePrint handler.
        f.add(Expr([this](const TReportContext&) { return amount(m_sum); })
                  .named(QStringLiteral("QRLWartosc"))
                  .at(w - 110, 6, 110, 14)
                  .right());
        f.add(Label(QStringLiteral("Kwota zryczałtowanego zwrotu podatku od wartości zakupionych produktów rolnych"))
                  .at(0, 22, w - 180, 14));
        f.add(Expr([this](const TReportContext&) { return m_rate; }).at(w - 170, 22, 50, 14).right());
        f.add(Expr([this](const TReportContext&) { return amount(m_refund); })
                  .named(QStringLiteral("QRLZwrot"))
                  .at(w - 110, 22, 110, 14)
                  .right());
        f.add(Label(QStringLiteral("KWOTA NALEŻNOŚCI OGÓŁEM:")).at(0, 38, w - 120, 14).font(Bold));
        f.add(Expr([this](const TReportContext&) { return amount(m_total); })
                  .named(QStringLiteral("QRLRazem"))
                  .at(w - 110, 38, 110, 14)
                  .right()
                  .font(Bold));
        f.add(Expr([this](const TReportContext&) { return m_toPay; })
                  .named(QStringLiteral("QRMDoZaplaty"))
                  .at(0, 58, w, 28)
                  .font(Bold)
                  .stretch());
        f.add(
            Label(QStringLiteral("Oświadczam, że jestem rolnikiem ryczałtowym zwolnionym od podatku od towarów i usług "
                                 "na podstawie art. 43 ust. 1 pkt 3, ustawy z dnia 11 marca 2004 r. o podatku od "
                                 "towarów i usług oraz podatku akcyzowym"))
                .at(0, 90, w, 28)
                .font(Regular, 8)
                .stretch());
        f.add(Expr([this](const TReportContext& c) {
                  Q_UNUSED(c);
                  return QStringLiteral("Należność należy przelać w terminie do ") + m_due +
                         QStringLiteral(" na rachunek rolnika zryczałtowanego w banku: ") + m_bank +
                         QStringLiteral(", konto: ") + m_account;
              })
                  .at(0, 120, w, 28)
                  .font(Regular, 8)
                  .stretch());
        f.add(Expr([this](const TReportContext&) {
                  return QStringLiteral("Imię i nazwisko: ") + m_farmer;
              }).at(0, 150, 340, 14));
        f.add(Label(QStringLiteral("Osoba wystawiająca fakturę")).at(w - 240, 150, 240, 14).center());
        f.add(Expr([this](const TReportContext&) { return m_user; }).at(w - 240, 166, 240, 14).center());
        // Fills everything the band shows, and the order matters: the total needs the refund, the
        // payment text needs the total. A sum of 1000.00 at rate "7" gives a refund of 70.00 and
        // 1070.00 to pay.
        f.beforePrint([this](TBandEvent& e) {
            m_refund = RRRefund(m_rate, m_sum);
            m_total = m_refund + m_sum;
            m_toPay = QStringLiteral("%1: %2 %3 (%4)")
                          .arg(QStringLiteral("Do zapłaty"), amount(m_total < Currency() ? -m_total : m_total),
                               homeCurrency(), Digits2Words(true, m_total));
            // The band belongs to the lines, so the values of the document header are fetched from
            // ADOQ1 by name.
            m_due = DateText(e.ctx.field(QStringLiteral("ADOQ1"), QStringLiteral("Termin_Zaplaty")));
            m_bank = e.ctx.field(QStringLiteral("ADOQ1"), QStringLiteral("NazwaBankuRolnika")).toString().trimmed();
            m_account = e.ctx.field(QStringLiteral("ADOQ1"), QStringLiteral("KontoRolnika")).toString().trimmed();
            m_farmer = e.ctx.field(QStringLiteral("ADOQ1"), QStringLiteral("Nazwa_Firmy")).toString().trimmed();
            m_user = e.ctx.field(QStringLiteral("ADOQ1"), QStringLiteral("UserName")).toString().trimmed();
        });
        // Closes the document: the next page is a new copy and not a continuation, and the last
        // page gets no note that the document goes on.
        f.afterPrint([this](TBandEvent&) {
            m_headerPending = true;
            m_sum = Currency();
        });
        // An invoice without lines still prints its closing band, with a sum and refund of zero.
        // That band also has to print for the pending flag to be set again.
        lines.printIfEmpty(true);
    }

    TMyReport& m_report;
    // -1 means that no valid parameters were read; readBuyer() tests for it.
    int m_nrMag = -1;
    QString m_uid;
    QString m_buyer = QStringLiteral("Nazwa firmy");
    QString m_buyerAddress = QStringLiteral("Adres firmy");
    QString m_buyerNip = QStringLiteral("NIP");
    // Starts as true so that the opening page prints no continuation header.
    bool m_headerPending = true;
    int m_lineNo = 0;
    Currency m_sum, m_refund, m_total;
    // Apart from m_rate, which the lines set, these are filled just before the closing band prints
    // and hold nothing useful earlier.
    QString m_rate, m_toPay, m_due, m_bank, m_account, m_farmer, m_user;
    TReportLayout m_layout;
};

} // namespace

// The factory builds a new form for each report, so its counters and flags start from their
// initial values.
void RegisterRRPrintouts() {
    RegisterReportForm(QStringLiteral("TR_FakturaRR"), [](TMyReport& r) { return std::make_unique<TR_FakturaRR>(r); });
}

} // namespace kalvero
