/*
 * Builds the two payment printouts as report forms. Each constructor takes the payment UID from
 * the report parameters, reads the payment header and the paid documents into two tables, and then
 * layout() describes the page over them. Header texts are fixed while the layout is built, whereas
 * rows, totals and page numbers come from the report context at print time. The tables must
 * therefore be filled before layout() runs.
 */
#include "RU_Wplaty.h"
#include "U_FirmaWydruku.h"

#include "U_DisplayMask.h"
#include "U_DokumentyDb.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"

namespace kalvero {

using namespace report;

namespace {

// A value that does not convert gives a default Currency, so Digits2Words receives an amount in
// every case.
Currency moneyOf(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency());
}

// The payment's UID from the parameters; empty, after the parameter message, when it cannot be read.
QString paymentUid(TMyReport& report) {
    const QVariant uid = report.Params.GetValue(QStringLiteral("Wplaty_UID"));
    // A UID made only of spaces counts as missing, the same as a null one.
    if (uid.isNull() || uid.toString().trimmed().isEmpty()) {
        // The message hook is optional. Without one the caller learns of the failure only from the
        // empty string returned below.
        if (report.Hooks.message)
            report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
        return QString();
    }
    return uid.toString().trimmed();
}

// The cash receipt: two identical receipts, one under the other on one page, each with the paid documents, the
// total and the total in words.
class TR_KP : public TGraphicReportForm {
public:
    explicit TR_KP(TMyReport& report) {
        // With no UID both tables stay empty, but layout() still runs, so Layouts() hands out a
        // built layout whose header texts are blank.
        const QString uid = paymentUid(report);
        if (!uid.isEmpty()) {
            // The header is read apart from the documents because PaymentReceipt returns no row
            // for a payment without paid documents, while PaymentHeader still gives the firm,
            // number and date. The lambda holds uid by reference, so it must run before this
            // constructor ends.
            m_head = ReadReportRows(report, QStringLiteral("TR_KP.Naglowek"),
                                    [&uid](DbConnection& c) { return PaymentHeader(c, uid); });
            m_rows = ReadReportRows(report, QStringLiteral("TR_KP.FormCreate"),
                                    [&uid](DbConnection& c) { return PaymentReceipt(c, uid); });
        }
        layout();
    }
    // The pointer leads to a member, so it is valid only while the form lives, and the caller must
    // not delete it.
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // The header's own values; the payer comes from the first paid document.
    QString own(const char* column) const {
        // Row 0 is read only when it exists; an empty table gives an empty text.
        return m_head.rowCount() ? m_head.value(0, QLatin1String(column)).toString().trimmed() : QString();
    }
    // The first row is the one with the lowest document number, by the order in PaymentReceipt. If
    // the documents had different payers, only that one would be named.
    QString first(const char* column) const {
        return m_rows.rowCount() ? m_rows.value(0, QLatin1String(column)).toString().trimmed() : QString();
    }

    void layout() {
        // The printable width: A4 is 210 mm wide, less two margins of 10 mm. Positions further
        // right are derived from it, so a change of margins has to be made here too.
        const double w = Mm(190);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.printIfEmpty(true);
        // One row stands for one copy. The values 1 and 2 are not printed; the number of rows
        // alone makes the receipt appear twice.
        TReportTable copies({QStringLiteral("Kopia")});
        copies.addRow({1});
        copies.addRow({2});
        TDataLevel& copy = m_layout.Master(QStringLiteral("Kopie"), copies);
        TReportBand& head = copy.Detail(QStringLiteral("Naglowek"));
        head.height(112).font(Regular, 8);
        // Both texts go into one arg() call, which fills the two places in a single pass, so a
        // percent sign and digit inside the number would not be replaced again. NrKP 15 begins the
        // text "KP nr 15 z dnia".
        const QString number =
            QStringLiteral("KP nr %1 z dnia %2")
                .arg(own("NrKP"),
                     DateText(m_head.rowCount() ? m_head.value(0, QStringLiteral("DataDok")) : QVariant()));
        // The frame is 104 high in a band of 112, which leaves a gap of 8 before the first
        // document line.
        head.add(Box().at(0, 0, w, 104));
        head.add(Label(QStringLiteral("Nazwa firmy:")).at(6, 6, 70, 12));
        head.add(Label(own("NazwaFirmy")).at(76, 6, w / 2 - 80, 12).font(Bold));
        head.add(Label(QStringLiteral("Adres:")).at(6, 19, 70, 12));
        head.add(Label(ZUlica(QStringLiteral("ul. "), own("Ulica"))).at(76, 19, w / 2 - 80, 12));
        head.add(Label(own("Kod") + QLatin1Char(' ') + own("Miasto")).at(76, 31, w / 2 - 80, 12));
        head.add(Label(QStringLiteral("NIP:")).at(6, 44, 70, 12));
        head.add(Label(own("NIP")).at(76, 44, w / 2 - 80, 12));
        head.add(Label(QStringLiteral("Dowód wpłaty")).at(w / 2, 8, w / 2, 20).center().font(Bold, 14));
        head.add(Label(number).at(w / 2, 32, w / 2, 14).center().font(Bold, 10));
        head.add(Label(QStringLiteral("Wpłacający:")).at(6, 64, 70, 12));
        head.add(Label(first("Kontrahent")).at(76, 64, w - 82, 12).font(Bold, 9));
        // Left edges shared by the headings, the document lines and the total, so the columns stay
        // aligned when one is moved. The lines fill only columns 0, 1 and 3; the other two have
        // headings alone.
        const double xs[] = {6, 380, 470, 560, 640};
        head.add(HLine().at(0, 82, w, 1));
        head.add(Label(QStringLiteral("za co")).at(xs[0], 85, 300, 12).font(Bold));
        head.add(Label(QStringLiteral("złotych,gr")).at(xs[1], 85, 84, 12).right().font(Bold));
        head.add(Label(QStringLiteral("Winien")).at(xs[2], 85, 84, 12).center().font(Bold));
        head.add(Label(QStringLiteral("Ma")).at(xs[3], 85, 74, 12).center().font(Bold));
        head.add(Label(QStringLiteral("nr")).at(xs[4], 85, 70, 12).center().font(Bold));
        head.add(Label(QStringLiteral("Kasa")).at(xs[2], 95, 84, 10).center().font(Regular, 7));
        head.add(Label(QStringLiteral("Konto")).at(xs[3], 95, 74, 10).center().font(Regular, 7));

        // The callback ignores its context and returns the same documents for either copy. It
        // holds this, so the form must stay at its address while the layout is in use.
        TDataLevel& lines = copy.SubDetail(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_rows; });
        // Lets the level print for a payment with no paid documents, which has a header but no
        // rows here.
        lines.printIfEmpty();
        TReportBand& line = lines.Detail(QStringLiteral("Pozycja"));
        line.height(13).font(Regular, 8);
        line.add(Field(QStringLiteral("Napis")).at(xs[0], 0, 360, 13));
        line.add(Field(QStringLiteral("Kwota")).mask(QStringLiteral("# ###.00")).at(xs[1], 0, 84, 13).right());
        line.add(Field(QStringLiteral("Konto")).at(xs[3], 0, 74, 13));
        TReportBand& foot = lines.Footer(QStringLiteral("Stopka"));
        foot.height(150).font(Regular, 8);
        foot.add(HLine().at(0, 1, w, 1));
        foot.add(Label(QStringLiteral("RAZEM")).at(xs[0], 4, 200, 13).font(Bold));
        // "Suma" is resolved by name: this control, the amount in words and the Aggregate call
        // below must all use the same one.
        foot.add(
            Agg(QStringLiteral("Suma")).mask(QStringLiteral("###,##0.00")).at(xs[1], 4, 84, 13).right().font(Bold));
        foot.add(Label(QStringLiteral("słownie złotych/gr.:")).at(xs[0], 22, 110, 13));
        // Computed at print time, because the total is not known while the layout is being built.
        // It reads the same aggregate as the figure above, so words and figures agree.
        foot.add(
            Expr([](const TReportContext& c) { return Digits2Words(true, moneyOf(c.agg(QStringLiteral("Suma")))); })
                .named(QStringLiteral("Slownie"))
                .at(120, 22, w - 126, 13)
                .font(Bold));
        // The foot is split into four quarters: three for signatures and the last for the cash
        // report. Each signature line is inset by 10 on both sides; with q at 200 the second runs
        // from 210 to 390.
        const double q = w / 4;
        const char* signs[] = {"Wystawił", "Sprawdził", "Zatwierdził"};
        for (int i = 0; i < 3; ++i) {
            foot.add(HLine().at(q * i + 10, 62, q - 20, 0.5).pen(0.5));
            // The captions hold Polish letters in plain char strings, so they must be decoded as
            // UTF-8.
            foot.add(Label(QString::fromUtf8(signs[i])).at(q * i, 64, q, 12).center());
        }
        foot.add(Label(QStringLiteral("Rap. kasowy")).at(3 * q, 44, q, 12).center());
        foot.add(Label(QStringLiteral("Nr ") + own("NrRap")).at(3 * q, 56, q, 12).center().font(Bold));
        foot.add(Label(QStringLiteral("Kwotę powyższą otrzymałem")).at(w / 2, 88, w / 2, 12).center());
        foot.add(HLine().at(w / 2 + 40, 118, w / 2 - 80, 0.5).pen(0.5));
        foot.add(Label(QStringLiteral("podpis kasjera")).at(w / 2, 120, w / 2, 12).center());
        foot.add(HLine().at(0, 142, w, 0.5).pen(0.5));
        // Sums Kwota over the document lines and starts again once the foot is printed. Without
        // the reset the second copy would go on adding: documents of 100 and 50 would show 150 on
        // the first copy and 300 on the second.
        m_layout
            .Aggregate(
                QStringLiteral("Suma"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("Kwota")); }, line)
            .resetAfter = {&foot};
    }

    // Declared before the layout, so they are destroyed after it and outlive the callbacks that
    // read them.
    TReportTable m_head, m_rows;
    TReportLayout m_layout;
};

// The list of a bank statement, of retail takings or of a compensation.
class TR_WycBankowy : public TGraphicReportForm {
public:
    // Follows the same steps as TR_KP: a missing UID leaves both tables empty, and the layout is
    // built regardless.
    explicit TR_WycBankowy(TMyReport& report) {
        const QString uid = paymentUid(report);
        if (!uid.isEmpty()) {
            m_head = ReadReportRows(report, QStringLiteral("TR_WycBankowy.Naglowek"),
                                    [&uid](DbConnection& c) { return PaymentHeader(c, uid); });
            m_rows = ReadReportRows(report, QStringLiteral("TR_WycBankowy.FormCreate"),
                                    [&uid](DbConnection& c) { return PaymentList(c, uid); });
        }
        layout();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // The header's own values, whether or not a document is paid on it.
    QString first(const char* column) const {
        return m_head.rowCount() ? m_head.value(0, QLatin1String(column)).toString().trimmed() : QString();
    }

    void layout() {
        const double w = Mm(190);
        const QString mask = QStringLiteral("### ##0.00");
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.printIfEmpty(true);
        const QString kind = first("Typ");
        // Typ picks both the title and the column that supplies the number: "C" and "D" use NrRap,
        // anything else, an empty type included, uses Nr. Typ "C" with NrRap 7 gives "Zestawienie
        // kompensat nr 7".
        const QString title = kind == QLatin1String("C") ? QStringLiteral("Zestawienie kompensat nr ") + first("NrRap")
                              : kind == QLatin1String("D") ? QStringLiteral("Zestawienie utargów nr ") + first("NrRap")
                                                           : QStringLiteral("Wyciąg bankowy nr ") + first("Nr");
        TReportBand& ph = m_layout.PageHeader();
        ph.height(62).font(Regular, 8);
        ph.add(Label(first("Nazwa")).at(0, 0, w, 14).font(Bold | Italic, 10));
        ph.add(Label(title).at(0, 18, w, 18).center().font(Bold, 13));
        ph.add(Label(QStringLiteral("z dnia ") +
                     DateText(m_head.rowCount() ? m_head.value(0, QStringLiteral("Data")) : QVariant()))
                   .at(0, 36, w, 13)
                   .center());
        // The headings, rows and total all take their positions from k. The cells of the detail
        // row below must keep this order, and the summary refers to columns 1 and 3 by index.
        TColumns k;
        k.col(QStringLiteral("Lp"), 24, Qt::AlignRight, 8)
            .col(QStringLiteral("Nr faktury"), 120)
            .col(QStringLiteral("Data "), 70)
            .col(QStringLiteral("Kwota wpłaty"), 90, Qt::AlignRight, 12)
            .col(QStringLiteral("Kontrahent"), 380, Qt::AlignLeft, 0);
        ph.row(k, k.titles(), 48, 13);
        // Only the column titles sit at top 48, so the test picks them out and leaves the firm,
        // title and date fonts alone. It must run after ph.row and use the same 48.
        for (TReportControl& c : ph.controls)
            if (c.rect.top() == 48)
                c.font(Bold, 8);
        ph.add(HLine().at(0, 61, w, 1));

        TReportBand& pf = m_layout.PageFooter();
        pf.height(14).font(Italic, 7);
        pf.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        // An expression rather than a label, so the date and time are taken when the footer is
        // evaluated and not when the form is built.
        pf.add(Expr([](const TReportContext&) {
                   return QStringLiteral("drukowano dn: ") + FormatValue(Clock::today(), QString()) +
                          QStringLiteral(" o godz. ") + FormatValue(Clock::now().time(), QStringLiteral("hh:nn"));
               }).at(0, 2, 240, 12));
        pf.add(Label(GetVersionText()).at(240, 2, 240, 12).center());
        pf.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
                   .at(w - 80, 2, 80, 12)
                   .right());

        TDataLevel& rows = m_layout.Master(QStringLiteral("rp_WycBankowy"), m_rows);
        TReportBand& d = rows.Detail(QStringLiteral("Pozycja"));
        d.height(13).font(Regular, 8);
        d.row(k,
              {Sys(SysData::DetailNo), Field(QStringLiteral("NrFaktury")), Field(QStringLiteral("DataWystawienia")),
               Field(QStringLiteral("Zaplacono")).mask(mask), Expr([](const TReportContext& c) {
                   // Client 12 named ABC prints as "12-ABC".
                   return c.text(QStringLiteral("IDOdbiorcy")) + QLatin1Char('-') +
                          c.text(QStringLiteral("Nazwa_Firmy"));
               })},
              0, 13);
        TReportBand& s = m_layout.Summary();
        s.height(18).font(Bold, 9);
        s.add(HLine().at(0, 1, w, 1));
        s.add(Label(QStringLiteral("Razem")).at(k.left(1), 4, 100, 13));
        // Begins 40 further left and is 40 wider, so the right edge still meets that of the amount
        // column: a width of 90 becomes 130. The extra room is for the larger bold total.
        s.add(Agg(QStringLiteral("Suma")).mask(mask).at(k.left(3) - 40, 4, k.width(3) + 40, 13).right());
        // Needs no reset, unlike the sum in TR_KP, since the list is printed once and the total
        // stands in the summary.
        m_layout.Aggregate(
            QStringLiteral("Suma"), AggKind::Sum,
            [](const TReportContext& c) { return c.field(QStringLiteral("Zaplacono")); }, d);
    }

    TReportTable m_head, m_rows;
    TReportLayout m_layout;
};

} // namespace

// Registration only stores the factories under their names. The database is read each time a
// factory is called, because the form constructors run the queries.
void RegisterPaymentPrintouts() {
    RegisterReportForm(QStringLiteral("TR_KP"), [](TMyReport& r) { return std::make_unique<TR_KP>(r); });
    RegisterReportForm(QStringLiteral("TR_WycBankowy"),
                       [](TMyReport& r) { return std::make_unique<TR_WycBankowy>(r); });
}

} // namespace kalvero
