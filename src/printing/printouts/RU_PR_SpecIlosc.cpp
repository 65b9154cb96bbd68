/*
 * Prints one stock document as fixed-width text for character printers. The constructor takes the
 * document's UID from the report parameters, reads the firm, header, goods and packaging into
 * tables, and then describes the page in layout(). The level callbacks hand out those tables and
 * the beforePrint callbacks compose the variable bands, so no database work is left for printing
 * time. Column widths live in constant arrays, from which both the borders and the rows are drawn.
 * One flag, m_done, passes between bands: the heading clears it, the summary sets it and the page
 * footer reads it.
 */
#include "RU_PR_SpecIlosc.h"

#include "U_DisplayMask.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"
#include "U_WydrukiDb.h"

namespace kalvero {

using namespace report;

namespace {

// Null gives an empty text. Without a mask a date with time is first reduced to its date, so no
// hours appear; with a mask the value goes through whole, which the hh:nn of the loading time
// needs.
QString dateText(const QVariant& v, const QString& mask = QString()) {
    if (v.isNull())
        return QString();
    return FormatValue(mask.isEmpty() && v.typeId() == QMetaType::QDateTime ? QVariant(v.toDate()) : v, mask);
}

// A text placed in a field of that width: cut, then padded (negative width: left-aligned).
QString cell(const QString& s, int width) {
    // Cutting comes first because padding does not shorten a longer text. At width -6 "kg" is
    // followed by four blanks, at width 6 the blanks come before it.
    return width < 0 ? s.left(-width).leftJustified(-width, QLatin1Char(' '))
                     : s.left(width).rightJustified(width, QLatin1Char(' '));
}

// Braces in data must not open tokens of the band's template.
QString literal(QString s) {
    // For example {x} becomes {{x}}. Neither replacement brings in the other's character, so their
    // order does not matter.
    return s.replace(QLatin1Char('{'), QStringLiteral("{{")).replace(QLatin1Char('}'), QStringLiteral("}}"));
}

// The goods table: name, unit, quantity, best-before date, and the packages (quantity, kind); its first heading
// line spans the two package columns with one title.
const int kGoods[] = {-52, -6, 14, -12, 12, -30};
// The last width is the 12 + 30 of the two package columns plus 1 for the border between them. It
// must follow any change in kGoods, or the borders of the first heading line no longer meet those
// below.
const int kGoodsTitle[] = {-52, -6, 14, -12, -43};
// The packaging table: packaging, unit, given, returned.
const int kPack[] = {-60, -8, 14, 14};

// The sign, which carries the alignment, is dropped: widths {-2, 3} give +--+---+, in step with
// what boxed() draws for the same array.
template <size_t N> QString rule(const int (&cols)[N]) {
    QString s = QStringLiteral("+");
    for (int c : cols)
        s += QString(std::abs(c), QLatin1Char('-')) + QLatin1Char('+');
    return s;
}

// Cells are matched to widths by position, and missing cells at the end print as blanks. Each text
// is cut to its width before its braces are doubled: the other way round the cut could split a
// pair, and the doubled braces would count as width.
template <size_t N> QString boxed(const int (&cols)[N], const QStringList& cells) {
    QString s = QStringLiteral("|");
    for (size_t i = 0; i < N; ++i)
        s += literal(cell(i < size_t(cells.size()) ? cells[int(i)] : QString(), cols[i])) + QLatin1Char('|');
    return s;
}

// The callbacks set up in layout() capture this, so the object has to stay where it was built
// while its layout is in use.
class TR_PR_SpecIlosc : public TTextReportForm {
public:
    explicit TR_PR_SpecIlosc(TMyReport& report) : m_report(report) {
        m_layout.title = QStringLiteral("Faktura");
        m_layout.width = 132;
        m_layout.linesPerPage = 60;
        const QVariant uid = report.Params.GetValue(QStringLiteral("DokTrans_UID"));
        // A missing or blank UID is reported through the hook, if there is one, and leaves the
        // tables empty. The layout is built all the same.
        if (uid.isNull() || uid.toString().trimmed().isEmpty()) {
            if (report.Hooks.message)
                report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
        } else {
            open(uid.toString().trimmed());
        }
        layout();
    }
    TTextLayout& Layout() override { return m_layout; }

private:
    void open(const QString& uid) {
        if (!m_report.Conn)
            return;
        DbConnection& c = *m_report.Conn;
        // The tables fill in this order and a database error stops the sequence: if the goods
        // fail, firm and header keep their rows while goods and packaging stay empty. The error is
        // reported, not passed on, so the constructor still finishes.
        try {
            m_firm = TReportTable::FromRows(OwnFirm(c));
            m_header = TReportTable::FromRows(QuantitySpecHeader(c, uid));
            m_lines = TReportTable::FromRows(QuantitySpecLines(c, uid));
            m_pack = TReportTable::FromRows(QuantitySpecPackaging(c, uid));
        } catch (const EDatabaseError& e) {
            ReportDbError(m_report, QStringLiteral("TR_PR_SpecIlosc.FormCreate"), e);
        }
    }

    QString firm(const char* column) const {
        // The row count is tested first, as the table is empty when the UID was missing or the
        // read failed.
        return m_firm.rowCount() ? m_firm.value(0, QLatin1String(column)).toString().trimmed() : QString();
    }

    void layout() {
        const int w = m_layout.width;
        TTextBand& ph = m_layout.PageHeader();
        ph.line(QStringLiteral("Kontynuacja dokumentu...."));
        ph.beforePrint([](TTextBandEvent& e) { e.print = e.ctx.pageNumber() > 1; });
        TTextBand& pf = m_layout.PageFooter();
        // The text depends on m_done at the moment the footer is composed. The note is padded to
        // 132 - 20 = 112 columns even when it is empty, so the page number starts in the same
        // column either way.
        pf.beforePrint([this, w](TTextBandEvent& e) {
            const QString next = m_done ? QString() : QStringLiteral("Dokończenie na następnej stronie");
            e.band.text = {next.leftJustified(w - 20) + QStringLiteral("Strona {#PAGE} z {#PAGES}")};
        });
        pf.line(QString());

        TTextLevel& doc = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_header; });
        TTextBand& head = doc.Detail(QStringLiteral("Naglowek"));
        head.beforePrint([this, w](TTextBandEvent& e) {
            m_done = false;
            const TReportContext& c = e.ctx;
            const QString nazwa = c.text(QStringLiteral("Nazwa"));
            const QVariant temp = c.field(QStringLiteral("TempZaladunku"));
            // Style tokens such as {B} are added outside literal(), so they stay active while
            // braces inside it print as themselves. The indent of the document name reckons with
            // half the line: 20 characters get (66 - 20) / 2 = 23 blanks, and std::max keeps the
            // count from falling below zero for longer names.
            e.band.text = {
                QStringLiteral("{B}{C}") + literal(firm("Nazwa_Firmy")) + QStringLiteral("{/C}{/B}"),
                QStringLiteral("{C}") +
                    literal(AdresFirmy(firm("Kod_Pocztowy"), firm("Miasto"), firm("Ulica"), false)) +
                    QStringLiteral("{/C}"),
                QStringLiteral("Magazyn nr ") + c.text(QStringLiteral("Nr_Mag")) + QLatin1Char(' '),
                QString(std::max<qsizetype>(0, (w / 2 - nazwa.size()) / 2), QLatin1Char(' ')) + QStringLiteral("{W}") +
                    literal(nazwa) + QStringLiteral("{/W}"),
                literal(c.text(QStringLiteral("Symbol")) + QStringLiteral(" (") + c.text(QStringLiteral("KodDok")) +
                        QStringLiteral(") nr: ") + c.text(QStringLiteral("Nr_dokum")) +
                        c.text(QStringLiteral("Suffix")) + QStringLiteral(" z dnia ") +
                        dateText(c.field(QStringLiteral("Data_wystawienia")))),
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
                    QStringLiteral("{/B}"),
                literal(QStringLiteral("Data załadunku: ") +
                        dateText(c.field(QStringLiteral("DataZaladunku")), QStringLiteral("dd-mm-yyyy hh:nn"))),
                literal(QStringLiteral("Temperatura załadunku (st.C): ") +
                        (temp.isNull() ? QString() : temp.toString())),
                QString()};
        });

        TTextLevel& lines = doc.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        // The first heading line uses the merged widths; the second leaves four cells empty to put
        // its two texts under the merged package title.
        lines.Header(QStringLiteral("NaglowekPozycji"))
            .line(rule(kGoods))
            .line(boxed(kGoodsTitle, {QStringLiteral("Nazwa towaru"), QStringLiteral("JM"), QStringLiteral("Ilość"),
                                      QStringLiteral("Data przyd"), QStringLiteral("Opakowania zwrotne")}))
            .line(boxed(kGoods, {QString(), QString(), QString(), QString(), QStringLiteral("Ilość"),
                                 QStringLiteral("Rodzaj")}))
            .line(rule(kGoods));
        TTextBand& line = lines.Detail(QStringLiteral("Pozycja"));
        line.beforePrint([](TTextBandEvent& e) {
            const TReportContext& c = e.ctx;
            const QStringList& masks = FormatyPrecyzji();
            // The clamp keeps the index within 0 to 3: a precision of 5 takes masks[3], and a null
            // one counts as 0.
            const QString mask = masks[std::clamp(c.field(QStringLiteral("Precyzja")).toInt(), 0, 3)];
            const QVariant opak = c.field(QStringLiteral("OpakDef_Ilosc"));
            e.band.text = {boxed(kGoods, {c.text(QStringLiteral("Nazwa")), c.text(QStringLiteral("JM")),
                                          FormatValue(c.field(QStringLiteral("IloscBrutto")), mask),
                                          dateText(c.field(QStringLiteral("TerminPrzydDoSpoz"))),
                                          opak.isNull() ? QString() : FormatValue(opak, QStringLiteral("#,##0.###")),
                                          c.text(QStringLiteral("NazwaOpakDef"))})};
        });
        lines.Footer(QStringLiteral("StopkaPozycji")).line(rule(kGoods)).line(QString());

        TTextLevel& pack = doc.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_pack; });
        pack.Header(QStringLiteral("NaglowekOpakowan"))
            .line(rule(kPack))
            .line(boxed(kPack, {QStringLiteral("Opakowanie zwrotne"), QStringLiteral("JM"), QStringLiteral("Wydano"),
                                QStringLiteral("Zwrócono")}))
            .line(rule(kPack));
        pack.Detail(QStringLiteral("Opakowanie")).beforePrint([](TTextBandEvent& e) {
            // Each row brings its own lower border, so this level needs no footer to close the
            // table. The unit and returned cells are left blank.
            e.band.text = {
                boxed(kPack, {e.ctx.text(QStringLiteral("Nazwa")), QString(),
                              FormatValue(e.ctx.field(QStringLiteral("IloscBrutto")), QStringLiteral("#,##0.###")),
                              QString()}),
                rule(kPack)};
        });
        TTextBand& close = doc.SubDetail(QStringLiteral("Zamkniecie"),
                                         [](const TReportContext&) {
                                             // One row with a dummy value gives the signature band
                                             // something to print for. The value is not read; the
                                             // band takes its texts from the context by field
                                             // name.
                                             TReportTable one({QStringLiteral("_")});
                                             one.addRow({QVariant()});
                                             return one;
                                         })
                               .Detail(QStringLiteral("Podpisy"));
        close.beforePrint([w](TTextBandEvent& e) {
            // 132 / 3 = 44 columns each, so the captions start at offsets 0, 44 and 88. The user's
            // name is cut to 44 as well, which keeps it above its own caption.
            const int third = w / 3;
            e.band.text = {QString(),
                           literal(e.ctx.text(QStringLiteral("Kierowca")) + QLatin1Char(' ') +
                                   e.ctx.text(QStringLiteral("Pojazd"))),
                           QString(), literal(cell(e.ctx.text(QStringLiteral("UserName")), -third)),
                           cell(QStringLiteral("Wystawił"), -third) + cell(QStringLiteral("Wydał"), -third) +
                               QStringLiteral("Odebrał")};
        });
        m_layout.Summary().line(QStringLiteral(".: Drukowano dnia: {#DATE:dd-mm-yyyy}"));
        // Has to happen before the last page's footer is composed, or that page would still
        // announce a continuation.
        m_layout.Summary().beforePrint([this](TTextBandEvent&) { m_done = true; });
    }

    // Held by reference, not owned: the report must outlive the form.
    TMyReport& m_report;
    TReportTable m_firm, m_header, m_lines, m_pack;
    bool m_done = false;
    // Declared last and so destroyed first, before the tables and the flag that its callbacks
    // reach through this.
    TTextLayout m_layout;
};

} // namespace

void RegisterQuantitySpecPrintouts() {
    RegisterReportForm(QStringLiteral("TR_PR_SpecIlosc"),
                       [](TMyReport& r) { return std::make_unique<TR_PR_SpecIlosc>(r); });
}

} // namespace kalvero
