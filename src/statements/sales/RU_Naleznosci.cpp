/*
 * Builds seven receivables and payables statements from one class, which takes its form's kind
 * from a table and branches on it. The constructor first runs prepare(), which reads the
 * parameters, composes the title, checks the typed values and fetches the rows with one database
 * routine, then lay(), which arranges bands over those rows. Nothing is laid out after a refused
 * parameter. Cells, counters and sums are lambdas evaluated while the report prints; they share
 * their running values through shared pointers, reset at the start of a client or document. The
 * parsers at the top turn free text into typed nulls, values or an error message for the user.
 */
#include "RU_Naleznosci.h"

#include "U_Common.h"
#include "U_Currency.h"
#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_SysVars.h"
#include "U_ZorvRichEdit.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace kalvero::statements {

using namespace report;

// Starts from 15, 30, 45, 60 and overwrites by position, so a short list keeps the remaining
// defaults: "10,20" gives 10, 20, 45, 60. Items after the fourth are ignored. Returns nullopt,
// with a message if `error` is given, when an item is not a positive whole number or the merged
// limits do not rise.
std::optional<std::array<int, 4>> ParseAgeBrackets(const QString& text, QString* error) {
    std::array<int, 4> p{15, 30, 45, 60};
    const QStringList items = text.split(QLatin1Char(','));
    for (int i = 0; i < items.size() && i < 4; ++i) {
        const QString item = items[i].trimmed();
        // Splitting an empty text still yields one empty item, which here means "use the
        // defaults". A blank among several items, as in "10,,40", is not let through and fails the
        // number check below.
        if (item.isEmpty() && items.size() == 1)
            break;
        bool ok = false;
        const int v = item.toInt(&ok);
        if (!ok || v <= 0) {
            if (error)
                *error = QStringLiteral("Nieprawidłowy zakres przedziałów wiekowych \"%1\": \"%2\" nie jest liczbą "
                                        "dni większą od zera.")
                             .arg(text, item);
            return std::nullopt;
        }
        p[size_t(i)] = v;
    }
    // Checked after merging, so typed limits are compared with leftover defaults too: "50" alone
    // becomes 50, 30, 45, 60 and is refused. AgeBracketCaptions needs strictly rising limits, or a
    // range would start after its own end.
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] <= p[i - 1]) {
            if (error)
                *error = QStringLiteral("Nieprawidłowy zakres przedziałów wiekowych \"%1\": granice muszą rosnąć "
                                        "(%2, %3, %4, %5).")
                             .arg(text)
                             .arg(p[0])
                             .arg(p[1])
                             .arg(p[2])
                             .arg(p[3]);
            return std::nullopt;
        }
    return p;
}

// Five captions from four limits, each range starting one day after the previous limit: 15, 30,
// 45, 60 gives "1 - 15", "16 - 30", "31 - 45", "46 - 60" and "powyżej 60". Their order has to
// match the fields Z1 to Z5 that layAgeing() prints under them.
QStringList AgeBracketCaptions(const std::array<int, 4>& p) {
    return {QStringLiteral("1 - %1").arg(p[0]), QStringLiteral("%1 - %2").arg(p[0] + 1).arg(p[1]),
            QStringLiteral("%1 - %2").arg(p[1] + 1).arg(p[2]), QStringLiteral("%1 - %2").arg(p[2] + 1).arg(p[3]),
            QStringLiteral("powyżej %1").arg(p[3])};
}

// Blank text is valid and leaves `out` a null of type int, which prepare() hands to the routines
// as "not given". On failure `out` is that same null, `error` (if given) names the field through
// `what`, and the result is false.
bool ParseOptionalWhole(const QString& text, const QString& what, QVariant& out, QString* error) {
    out = QVariant(QMetaType(QMetaType::Int));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // At most nine digits, so the largest accepted value, 999999999, fits an int and toInt() below
    // cannot overflow. Inner blanks and lists such as "1,2" do not match.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!whole.match(t).hasMatch()) {
        if (error)
            *error = QStringLiteral("%1 nie jest jedną liczbą całkowitą: %2").arg(what, t);
        return false;
    }
    out = t.toInt();
    return true;
}

// Works like ParseOptionalWhole, but a valid amount comes out as the text of a Currency rather
// than as a floating-point number, so no binary rounding enters the query argument. Blank text
// gives a null of type string.
bool ParseOptionalAmount(const QString& text, const QString& what, QVariant& out, QString* error) {
    out = QVariant(QMetaType(QMetaType::QString));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // Both decimal signs are accepted: "12,50" is parsed as "12.50". The replacement is made on a
    // copy so that the error message can quote what the user typed.
    QString dotted = t;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto c = Currency::tryParse(dotted);
    if (!c) {
        if (error)
            *error = QStringLiteral("%1 nie jest kwotą: %2").arg(what, t);
        return false;
    }
    out = c->toString();
    return true;
}

namespace {

// A null that still carries the string type. It is kept apart from an empty string, which would be
// an actual value to compare with.
QVariant nullText() {
    return QVariant(QMetaType(QMetaType::QString));
}

// The lambda keeps the bare pointer and reads it at print time, so `name` must outlive the layout.
// String literals do; the buffer of a temporary QByteArray would not.
std::function<QVariant(const TReportContext&)> fieldOf(const char* name) {
    return [name](const TReportContext& c) { return c.field(QLatin1String(name)); };
}

// A column: its title in one or two lines ("Numer|dokumentu"), width and alignment.
struct THead {
    QString title;
    double width;
    Qt::Alignment align = Qt::AlignLeft;
};
// Columns are added in the order of `heads`, so index i means the same column in `heads`, in the
// returned TColumns and in the lists of column indexes used for sums.
TColumns columnsOf(const std::vector<THead>& heads) {
    TColumns k;
    for (const THead& h : heads)
        k.col(h.title, h.width, h.align, 4);
    return k;
}
// The titles over their columns, each of its lines centred; returns the height taken.
double headTitles(TReportBand& b, const TColumns& k, const std::vector<THead>& heads, double top) {
    // Lines are stacked 10 units apart, starting at `top`. A title that begins with the bar, such
    // as "|dni", has an empty first line, which drops its text to the second and leaves room above
    // for a heading spanning several columns. The returned height is the same for titles of one
    // line and of two.
    for (int i = 0; i < int(heads.size()); ++i) {
        const QStringList lines = heads[size_t(i)].title.split(QLatin1Char('|'));
        for (int l = 0; l < lines.size(); ++l)
            b.add(Label(lines[l]).at(k.left(i), top + l * 10, k.width(i), 10).center());
    }
    return 21;
}

// Which receivables statement a form is, and what its parameter window offers.
enum class TNalKind { Due, Letters, Ageing, WithPayments, Payables, Both, FkFile };

struct TNalSpec {
    QString formClass;
    TNalKind kind;
    bool landscape;
};

// The receivables statements: one parameter reading, header and client group; their columns by kind.
class TNalStatement : public TStatement {
public:
    // The statement keeps a reference to `spec`, so the entry has to outlive it. lay() depends on
    // what prepare() leaves in the members (title, limits, detail level, rows), hence this order
    // and the check for failure between them.
    TNalStatement(TMyReport& r, const TNalSpec& spec) : TStatement(r), m_spec(spec) {
        prepare();
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    bool ageing() const { return m_spec.kind == TNalKind::Ageing; }
    bool letters() const { return m_spec.kind == TNalKind::Letters; }
    bool kind(TNalKind k) const { return m_spec.kind == k; }

    // The order of the steps matters: parameters are read, then adjusted to one another, then
    // parsed, then used in the query. A value changed after the parsing step would no longer reach
    // the routine's arguments.
    void prepare() {
        QString mag, client, days, reps, route, amount, typ, brackets, mask;
        int nal = 0, co = 1, zrNal = 0;
        QDate day;
        const QString current = QString::number(G().CurrentMag);
        // A parameter is read just for the kinds that use it. For the others the variable keeps
        // its starting value, and an empty text later parses to a null argument; the ageing
        // statement, for example, leaves `days` empty and so has no day threshold.
        readParams([&](TStatementParams& p) {
            day = p.date(QStringLiteral("StanWart_Data"), Clock::today());
            mag = p.textOr(QStringLiteral("NrMag"), current);
            client = p.text(QStringLiteral("AnUpusty_Odbiorca"));
            if (ageing() || kind(TNalKind::WithPayments))
                typ = p.textOr(QStringLiteral("Faktura1_TypDok"), QString());
            if (!ageing())
                days = p.textOr(QStringLiteral("ZestNal_PowDni"), QString());
            if (!ageing() && !kind(TNalKind::FkFile)) {
                reps = p.text(QStringLiteral("SprzAsort_Akwizytorzy"));
                route = p.text(QStringLiteral("Trasa"));
            }
            if (kind(TNalKind::Due) || kind(TNalKind::WithPayments) || kind(TNalKind::FkFile))
                nal = p.integer(QStringLiteral("Nal"), 0);
            // The ageing statement does not read this option and passes a fixed 1 to its routine.
            co = ageing() ? 1 : p.integer(QStringLiteral("Co"), 1);
            if (kind(TNalKind::Due) || letters() || kind(TNalKind::FkFile))
                amount = p.textOr(QStringLiteral("PowyzejKwoty"), QString());
            if (kind(TNalKind::Due) || letters() || kind(TNalKind::Both))
                zrNal = p.integer(QStringLiteral("ZrNal"), 0);
            if (kind(TNalKind::Due))
                mask = p.textOr(QStringLiteral("FiltrIndeksu"), QString());
            if (ageing()) {
                m_detail = p.integer(QStringLiteral("NalWiek"), 0);
                brackets = p.textOr(QStringLiteral("NalWiekZakresy"), QStringLiteral("15,30,45,60"));
            }
        });
        // Clearing `mag` makes the warehouse argument null further down, while the page header
        // then falls back to the current warehouse. m_noType empties the kind column in
        // listColumns() and gives its room to the document number.
        if (m_spec.kind == TNalKind::Due && zrNal == 1) {
            // Both sources: every warehouse, and documents due on their day count too.
            mag.clear();
            co = 0;
            m_noType = true;
        }
        if (letters())
            nal = 0;
        const QString dayText = DateText(day);
        if (ageing())
            m_title = QStringLiteral("Struktura wiekowa należności na dzień: ") + dayText;
        else if (kind(TNalKind::Payables) || kind(TNalKind::Both)) {
            m_title =
                (kind(TNalKind::Payables) ? QStringLiteral("Zobowiązania przeterminowane na dzień: ")
                                          : QStringLiteral("Należności i zobowiązania przeterminowane na dzień: ")) +
                dayText;
            if (!days.isEmpty())
                m_title += QStringLiteral(" (powyżej dni:") + days + QLatin1Char(')');
        } else if (nal == 1) {
            m_title = QStringLiteral("Należności na dzień: ") + dayText;
            // With the option for receivables not limited to overdue ones, a day threshold has no
            // meaning. Clearing it before the parsing below removes it from the query as well as
            // from the title, so the two agree.
            days.clear();
        } else {
            // Letters also come through here, but their title is never printed because lay() gives
            // them no page header. The threshold is quoted as typed; if it is not a number, the
            // parsing below refuses the statement before the title can appear.
            m_title = QStringLiteral("Należności przeterminowane na dzień: ") + dayText;
            if (!days.isEmpty())
                m_title += QStringLiteral(" (powyżej dni:") + days + QLatin1Char(')');
        }

        QString error;
        QVariant nrMag, id, powDni, trasa, kwota;
        // The chain stops at the first bad value, so `error` describes that one alone and later
        // fields are not examined. Blank fields pass and become typed nulls.
        if (!ParseOptionalWhole(mag, QStringLiteral("Numer magazynu"), nrMag, &error) ||
            !ParseOptionalWhole(client, QStringLiteral("Numer kontrahenta"), id, &error) ||
            !ParseOptionalWhole(days, QStringLiteral("Liczba dni"), powDni, &error) ||
            !ParseOptionalWhole(route, QStringLiteral("Numer trasy"), trasa, &error) ||
            !ParseOptionalAmount(amount, QStringLiteral("Kwota"), kwota, &error))
            return refuse(QStringLiteral("\r\n") + error);
        if (ageing()) {
            const auto limits = ParseAgeBrackets(brackets, &error);
            if (!limits)
                return refuse(QStringLiteral("\r\n") + error);
            // The same limits go to the routine and to the column captions, so the amounts and the
            // headings above them describe the same ranges.
            m_limits = *limits;
        }
        // Codes are trimmed and upper-cased and blank entries dropped, so "ab, ,cd" gives AB and
        // CD. A list of nothing but commas and blanks counts as no choice at all.
        QStringList repList;
        for (const QString& r : reps.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!r.trimmed().isEmpty())
                repList << r.trimmed().toUpper();
        // Codes are joined into a braced list afterwards without quoting. Allowing nothing but one
        // to four digits or capital letters A to Z keeps commas, braces and quotes from changing
        // the shape of that list.
        static const QRegularExpression code(QStringLiteral("^[0-9A-Z]{1,4}$"));
        for (const QString& r : repList)
            if (!code.match(r).hasMatch())
                return refuse(QStringLiteral("\r\nNieprawidłowy kod przedstawiciela handlowego: ") + r);
        // AB and CD become "{AB,CD}" in a single argument. An empty choice is passed as null, not
        // as "{}", which would be a list with no members.
        const QVariant akw = repList.isEmpty()
                                 ? nullText()
                                 : QVariant(QLatin1Char('{') + repList.join(QLatin1Char(',')) + QLatin1Char('}'));

        run([&] {
            // When no single warehouse was chosen there is still one company to name at the top,
            // so the current warehouse supplies it.
            header(nrMag.isNull() ? G().CurrentMag : nrMag.toInt());
            if (!letters()) {
                m_memo << QStringLiteral("Wybrane opcje:");
                if (!id.isNull())
                    m_memo << QStringLiteral(" - kontrahent: ") + client;
                if (!typ.isEmpty())
                    m_memo << QStringLiteral(" - typ: ") + typ;
                // A name is looked up just for a single representative; several are listed by
                // code. The memo repeats the text as typed, and if the lookup finds nothing the
                // code is still shown, without a name.
                if (repList.size() == 1) {
                    const auto n = RepresentativeName(conn(), repList.first());
                    m_memo << (n ? QStringLiteral(" - przedstawiciel handlowy: (") + reps + QStringLiteral(")  ") + *n
                                 : QStringLiteral(" - przedstawiciel handlowy: ") + reps);
                } else if (repList.size() > 1) {
                    m_memo << QStringLiteral(" - przedstawiciele handlowi: ") + reps;
                }
                if (!trasa.isNull()) {
                    const auto n = RouteName(conn(), trasa.toInt());
                    m_memo << (n ? QStringLiteral(" - trasa: (") + route + QStringLiteral(")  ") + *n
                                 : QStringLiteral(" - trasa: ") + route);
                }
                if (!mask.isEmpty())
                    m_memo << QStringLiteral("Maska magazynów: ") + mask;
                // Only the "Wybrane opcje:" line is there, so no option was chosen; clearing the
                // list avoids a heading with nothing under it.
                if (m_memo.size() == 1)
                    m_memo.clear();
            }
            const QVariant typArg = typ.isEmpty() ? nullText() : QVariant(typ);
            // Arguments are positional, so their order and number have to follow the routine
            // called. The row fields each routine returns are later read by name in the layout
            // methods, so a renamed field has to be changed there too.
            switch (m_spec.kind) {
            case TNalKind::Due:
            case TNalKind::Letters:
                // Overdue lists and letters share one routine and its row shape. Letters never
                // read the warehouse mask, so that argument is null for them.
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestNalPrzetFK1"),
                                    {nrMag, day, id, powDni, akw, trasa, nal, co, zrNal, 0,
                                     SysVars ? SysVars->BiezacyOkres : QString(), kwota,
                                     mask.isEmpty() ? nullText() : QVariant(ItemMaskPattern(mask))});
                break;
            case TNalKind::Ageing:
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestNalWiek"),
                                    {nrMag, day, typArg, id, m_limits[0], m_limits[1], m_limits[2], m_limits[3], co});
                break;
            case TNalKind::WithPayments:
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestNalPrzetW"),
                                    {nrMag, day, typArg, id, powDni, akw, trasa, nal, co});
                break;
            case TNalKind::Payables:
                m_rows =
                    RunRoutine(conn(), QStringLiteral("rp_ZestZobPrzet"), {nrMag, day, id, powDni, akw, trasa, co});
                break;
            case TNalKind::Both:
                m_rows = RunRoutine(
                    conn(), QStringLiteral("rp_ZestNalZobPrzet"),
                    {nrMag, day, id, powDni, akw, trasa, co, zrNal, 0, SysVars ? SysVars->BiezacyOkres : QString()});
                break;
            case TNalKind::FkFile:
                m_rows =
                    RunRoutine(conn(), QStringLiteral("rp_ZestNalPrzetFK3"), {nrMag, day, id, powDni, nal, co, kwota});
                break;
            }
        });
    }

    // The company, warehouse and tax number of the warehouse the statement is for.
    void header(int nrMag) {
        // If the warehouse is not found, the three texts stay as they were and the statement goes
        // on without them.
        if (const auto w = Warehouse(conn(), nrMag)) {
            m_firm = w->nazwaFirmy;
            m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
            m_nip = QStringLiteral("NIP: ") + w->nip;
        }
    }

    static QString clientLine(const TReportContext& c) {
        return c.text(QStringLiteral("Odb")) + QStringLiteral(" - ") + c.text(QStringLiteral("NazwaOdb")) +
               QStringLiteral("(NIP:") + c.text(QStringLiteral("NIP")) + QLatin1Char(')');
    }

    void lay() {
        // The usable width of A4 inside 10 mm margins: 297 - 20 = 277 mm in landscape, 210 - 20 =
        // 190 mm upright. Changing the margins below means changing these numbers too.
        const double w = m_spec.landscape ? Mm(277) : Mm(190);
        m_l.page(QPageSize::A4, m_spec.landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        // A letter takes its head and foot from templates, so the page title, tax number, footer
        // and memo of a list would be out of place on it.
        if (!letters()) {
            pageHeader(m_l, w, m_title);
            m_l.PageHeader().add(Label(m_nip).at(w * 0.6, 13, w * 0.4, 12).right());
            pageFooter(m_l, w);
            memoBand(m_l, w);
        }
        switch (m_spec.kind) {
        case TNalKind::Due:
        case TNalKind::Letters:
        case TNalKind::Payables:
        case TNalKind::Both:
        case TNalKind::FkFile:
            layDue(w);
            break;
        case TNalKind::Ageing:
            layAgeing(w);
            break;
        case TNalKind::WithPayments:
            layWithPayments(w);
            break;
        }
    }

    // Summary line of `sums` under the columns that carry them.
    static void sumLine(TReportBand& b, const TColumns& k, const QString& caption, const std::vector<int>& cols,
                        std::function<QVariant(size_t)> sum, const QString& zero = QString()) {
        // The caption runs from the left edge to the first summed column. `cols` must therefore
        // hold at least one index, in rising order for the caption not to run over a sum.
        b.add(Label(caption).at(0, 2, k.left(cols.front()), 12));
        // `sum` receives the position within `cols`, not the column index: for the ageing columns
        // 5 to 11, sum(0) belongs to column 5. The lambda copies `sum` and `zero` because it runs
        // at print time, after this method has returned.
        for (size_t i = 0; i < cols.size(); ++i)
            b.add(Expr([sum, i, zero](const TReportContext&) { return MoneyText(sum(i), zero); })
                      .at(k.left(cols[i]), 2, k.width(cols[i]), 12)
                      .right());
    }

    // A column of the document lists: its head, its cell and, for an amount, whether it is summed.
    struct TNalColumn {
        THead head;
        TValueFn cell;
        // The field to add up, or null for a column without a total. layDue() collects these
        // names, so a column gets its total simply by having one.
        const char* summed = nullptr;
    };

    // Describes the columns for layDue() and prints nothing itself. `counter` is shared with that
    // method, which resets and advances it; the Lp cell merely reads its value at the moment a row
    // prints.
    std::vector<TNalColumn> listColumns(const std::shared_ptr<int>& counter) const {
        auto text = [](const char* f) { return [f](const TReportContext& c) { return c.text(QLatin1String(f)); }; };
        auto date = [](const char* f) {
            return [f](const TReportContext& c) { return DateText(c.field(QLatin1String(f))); };
        };
        auto money = [this](const char* f) {
            // With receivables and payables side by side a document normally fills one of the two
            // amounts, so that kind marks a zero with "_"; the other kinds pass an empty text.
            const QString zero = kind(TNalKind::Both) ? QStringLiteral("_") : QString();
            return [f, zero](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), zero); };
        };
        const TNalColumn lp{{QStringLiteral("Lp"), 22, Qt::AlignRight},
                            [counter](const TReportContext&) { return QString::number(*counter); }};
        const TNalColumn issued{{QStringLiteral("Data|wystawienia"), 70}, date("DataWystawienia")};
        const TNalColumn due{{QStringLiteral("Termin|zapłaty"), 70}, date("TerminZaplaty")};
        const TNalColumn how{{QStringLiteral("Sposób|zapłaty"), 60}, text("SposobZaplaty")};
        const TNalColumn days{{QStringLiteral("Przeterminowane|dni"), 76, Qt::AlignRight}, text("PoTerminie")};
        // Amounts of nine digits at their size.
        const TNalColumn left{
            {QStringLiteral("Pozostało|do zapłaty"), 104, Qt::AlignRight}, money("PozDoZaplaty"), "PozDoZaplaty"};
        switch (m_spec.kind) {
        case TNalKind::Payables:
            return {lp, {{QStringLiteral("Numer|dokumentu"), 110}, text("NrFaktury")}, issued, due, days, left};
        case TNalKind::Both:
            return {lp,
                    {{QStringLiteral("Dokument"), 110}, text("Faktura")},
                    issued,
                    due,
                    {{QStringLiteral("Przeterminowane|dni"), 70, Qt::AlignRight}, text("PrzetDni")},
                    {{QStringLiteral("Należności"), 76, Qt::AlignRight}, money("Nal"), "Nal"},
                    {{QStringLiteral("Zobowiązania"), 76, Qt::AlignRight}, money("Zob"), "Zob"}};
        case TNalKind::FkFile:
            return {
                lp,
                {{QStringLiteral("Numer|d o k u m e n t u"), 90}, text("NrFaktury")},
                issued,
                due,
                how,
                {{QStringLiteral("Przeterminowane|dni"), 92, Qt::AlignRight}, text("PoTerminie")},
                {{QStringLiteral("Pozostało|do zapłaty"), 80, Qt::AlignRight}, money("PozDoZaplaty"), "PozDoZaplaty"},
                {{QStringLiteral("Wpłaty|(Obrót)"), 80, Qt::AlignRight},
                 [](const TReportContext& c) {
                     // Passes a blank as the text for zero, unlike the amount column beside it,
                     // which passes an empty one.
                     return MoneyText(c.field(QStringLiteral("Wplata")), QStringLiteral(" "));
                 },
                 "Wplata"}};
        default: {
            // The kind and number columns take 166 units together in either case, 56 + 110 or 8 +
            // 158, so hiding the kind does not shift the dates and amounts to their right. Letters
            // go without the payment method.
            std::vector<TNalColumn> cols{
                lp,
                // A kind of document whole ("Paragon", "FaVatPar") at its size.
                {{m_noType ? QString() : QStringLiteral("Typ"), m_noType ? 8.0 : 56.0},
                 [this](const TReportContext& c) { return m_noType ? QString() : c.text(QStringLiteral("Typ")); }},
                {{QStringLiteral("Numer|d o k u m e n t u"), m_noType ? 158.0 : 110.0}, text("NrFaktury")},
                issued,
                due};
            if (!letters())
                cols.push_back(how);
            cols.push_back(days);
            cols.push_back(left);
            return cols;
        }
        }
    }

    // Lays out five of the kinds from the list of columns alone. Letters differ in where the
    // headings go, in the template text around the table and in ending without a grand total.
    void layDue(double w) {
        auto counter = std::make_shared<int>(0);
        const std::vector<TNalColumn> cols = listColumns(counter);
        std::vector<THead> heads;
        std::vector<TReportControl> cells;
        std::vector<TValueFn> summed;
        std::vector<int> sumCols;
        // Splits the description into parallel lists. Entry j of `summed` is the field totalled
        // under column sumCols[j]; both are filled in the same branch so that they cannot drift
        // apart.
        for (int i = 0; i < int(cols.size()); ++i) {
            heads.push_back(cols[size_t(i)].head);
            auto cell = cols[size_t(i)].cell;
            cells.push_back(Expr([cell](const TReportContext& c) { return cell(c); }));
            if (const char* f = cols[size_t(i)].summed) {
                summed.push_back(fieldOf(f));
                sumCols.push_back(i);
            }
        }
        const TColumns k = columnsOf(heads);
        TDataLevel& m = m_l.Master(QStringLiteral("SP_ZestNal"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupOdb"), fieldOf("Odb"));
        TReportBand& gh = g.Header();
        // Row numbers restart for each client. The detail band adds one before it prints, so three
        // documents show 1, 2, 3 and the next client's first shows 1 again.
        g.onStart([counter](const TReportContext&) { *counter = 0; });
        if (letters()) {
            // One letter per client: its head from the template, filled from the client's first document.
            firstRows();
            // Starts each letter on a new page. The band has no height of its own and grows with
            // the filled template; the column titles sit in a child band so that they follow the
            // text, however long it is.
            gh.forceNewPage().height(0);
            gh.add(RichText([this](const TReportContext& c) { return QVariant(letterPart(c, true)); })
                       .named(QStringLiteral("QRRichNaglowek"))
                       .at(0, 0, w, 0)
                       .stretch());
            TReportBand& titles = gh.child(QStringLiteral("ChildBand1"));
            titles.height(28).font(Bold, 7);
            headTitles(titles, k, heads, 4);
            titles.add(HLine().at(0, 27, w, 0.5).pen(0.5));
        } else {
            // In the lists the titles belong to the column header, not to the client's group, so
            // they are not repeated for each client.
            TReportBand& ch = m_l.ColumnHeader();
            ch.height(25).font(Bold, 7);
            headTitles(ch, k, heads, 2);
            ch.add(HLine().at(0, 24, w, 0.5).pen(0.5));
            gh.height(15).font(Bold, 8).add(
                Expr([](const TReportContext& c) { return clientLine(c); }).at(0, 2, w, 12));
        }
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        d.row(k, std::move(cells), 0, 12);
        d.beforePrint([counter](TBandEvent&) { ++*counter; });
        TReportBand& gf = g.Footer();
        auto clientSums = GroupSums(g, {&d}, summed);
        auto total = std::make_shared<TBandSums>(summed);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        const bool both = kind(TNalKind::Both);
        const QString zero = both ? QStringLiteral("_") : QString();
        const QString clientCaption =
            kind(TNalKind::Payables) || both ? QStringLiteral("Razem kontrahent") : QStringLiteral("Razem odbiorca");
        // The taller band makes room for the balance line, which starts at 15 and is 12 high,
        // ending at 27.
        gf.height(both ? 30 : 18).font(Bold, 8);
        for (int c : sumCols)
            gf.add(HLine().at(k.left(c), 0, k.width(c), 0.5).pen(0.5));
        sumLine(
            gf, k, clientCaption, sumCols, [clientSums](size_t i) { return clientSums->value(i); }, zero);
        // The balance has to subtract, so it takes Currency values from at(), whereas sumLine()
        // takes the QVariant from value().
        if (both)
            balanceLine(gf, k, sumCols, [clientSums](size_t i) { return clientSums->at(i); });
        if (letters()) {
            // Every letter closes with its total and the foot, filled from the same client as its head.
            gf.beforePrint([](TBandEvent& e) { e.print = true; });
            TReportBand& foot = gf.child(QStringLiteral("ChildBandStopka"));
            foot.height(0);
            foot.add(RichText([this](const TReportContext& c) { return QVariant(letterPart(c, false)); })
                         .named(QStringLiteral("QRRichStopka"))
                         .at(0, 0, w, 0)
                         .stretch());
            // Leaves before the summary band: a total over all clients has no place in letters
            // addressed to single ones.
            return;
        }
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        s.height(both ? 30 : 18);
        sumLine(
            s, k, QStringLiteral("Razem"), sumCols, [total](size_t i) { return total->value(i); }, zero);
        if (both)
            balanceLine(s, k, sumCols, [total](size_t i) { return total->at(i); });
    }

    // "Saldo": the side that outweighs the other shows the difference, the other nothing ("_").
    static void balanceLine(TReportBand& b, const TColumns& k, const std::vector<int>& cols,
                            std::function<Currency(size_t)> sum) {
        b.add(Label(QStringLiteral("Saldo")).at(0, 15, k.left(cols.front()), 12));
        // Expects the receivables first and the payables second in `cols`. With 500 and 320, the
        // first column shows 180 and the second computes -180, which is raised to zero and printed
        // as "_". Equal sides give zero in both.
        for (size_t i = 0; i < 2 && i < cols.size(); ++i)
            b.add(Expr([sum, i](const TReportContext&) {
                      const Currency d = i == 0 ? sum(0) - sum(1) : sum(1) - sum(0);
                      return MoneyText((d > Currency() ? d : Currency()).toString(), QStringLiteral("_"));
                  })
                      .at(k.left(cols[i]), 15, k.width(cols[i]), 12)
                      .right());
    }

    // The first row of each client, which fills both parts of its letter.
    void firstRows() {
        // Walks from the last row to the first, and insert() replaces an existing key, so the
        // lowest row number stays. If client A has rows 0 and 1, A is stored as 1 and then
        // overwritten with 0.
        for (int i = m_rows.rowCount() - 1; i >= 0; --i)
            m_first.insert(m_rows.value(i, QStringLiteral("Odb")).toString(), i);
    }

    QString letterPart(const TReportContext& c, bool head) const {
        // The template is loaded afresh for each part of each letter, so no filled-in text carries
        // over from one client to the next. The data set and row have to be set before
        // FillFields(), and Html() is read last.
        TZorv_RichEdit e;
        e.LoadTemplate(GetTemplatesDir() +
                       (head ? QStringLiteral("NalPrzet_H.rtf") : QStringLiteral("NalPrzet_F.rtf")));
        e.DataSet = &m_rows;
        // A client not found in the map would fall back to row 0. firstRows() enters each client
        // of the table, so it has to run before the letters print.
        e.Row = m_first.value(c.text(QStringLiteral("Odb")), 0);
        e.FillFields();
        return e.Html();
    }

    // Twelve columns: five describing the document, then the total, the part not yet due and the
    // five age ranges. `heads`, `cols` and `values` have to stay in step, since a sum finds its
    // column by position.
    void layAgeing(double w) {
        const QStringList captions = AgeBracketCaptions(m_limits);
        std::vector<THead> heads{{QStringLiteral("Lp"), 22, Qt::AlignRight},
                                 {QStringLiteral("Dokument"), 90},
                                 // A date of eight points takes about 65 units: its column leaves room after it.
                                 {QStringLiteral("Data|wystawienia"), 70},
                                 {QStringLiteral("Termin|zapłaty"), 70},
                                 {QStringLiteral("Dni|przeterm."), 40, Qt::AlignRight},
                                 // The amounts take the rest of the page: nine digits print at their size.
                                 {QStringLiteral("Należności|ogółem"), 98, Qt::AlignRight},
                                 {QStringLiteral("w tym:|BIEŻĄCE"), 98, Qt::AlignRight}};
        for (const QString& c : captions)
            heads.push_back({c, 98, Qt::AlignRight});
        const TColumns k = columnsOf(heads);
        const std::vector<TValueFn> values{fieldOf("PozDoZaplaty"), fieldOf("Z0"), fieldOf("Z1"), fieldOf("Z2"),
                                           fieldOf("Z3"),           fieldOf("Z4"), fieldOf("Z5")};
        // The seven amount columns, in the order of `values`: index 5 is the whole amount due, 6
        // the current part, 7 to 11 the age ranges.
        const std::vector<int> cols{5, 6, 7, 8, 9, 10, 11};
        const QString zero = QStringLiteral("_");
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(38).font(Bold, 7);
        // Spans the five age ranges, from the left edge of column 7 to the right edge of column
        // 11, and leaves the current part outside. The column titles start at 15 to stay below it.
        ch.add(Label(QStringLiteral("P   R   Z   E   T   E   R   M   I   N   O   W   A   N   E          D   N   I"))
                   .at(k.left(7), 2, k.left(11) + k.width(11) - k.left(7), 12)
                   .center());
        headTitles(ch, k, heads, 15);
        ch.add(HLine().at(0, 37, w, 0.5).pen(0.5));

        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupOdb"), fieldOf("Odb"));
        auto counter = std::make_shared<int>(0);
        TReportBand& gh = g.Header();
        // The detail level decides which bands show: 0 gives the client line, its documents and
        // its sum, 1 the client line and sum without documents, 2 nothing but the grand total.
        gh.height(m_detail == 2 ? 0 : 15).font(Bold, 8);
        if (m_detail != 2)
            gh.add(Expr([](const TReportContext& c) { return clientLine(c); }).at(0, 2, w, 12));
        g.onStart([counter](const TReportContext&) { *counter = 0; });
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        const bool lines = m_detail == 0;
        // Without document lines the band stays in place with no height, because its events feed
        // the client sums and the grand total. Removing it would leave those totals empty.
        d.height(lines ? 13 : 0).font(Regular, 8);
        if (lines) {
            std::vector<TReportControl> cells{
                Expr([counter](const TReportContext&) { return QString::number(*counter); }),
                Field(QStringLiteral("NrFaktury")),
                Expr([](const TReportContext& c) { return DateText(c.field(QLatin1String("DataWystawienia"))); }),
                Expr([](const TReportContext& c) { return DateText(c.field(QLatin1String("TerminZaplaty"))); }),
                Field(QStringLiteral("PoTerminie"))};
            for (const char* f : {"PozDoZaplaty", "Z0", "Z1", "Z2", "Z3", "Z4", "Z5"})
                cells.push_back(
                    Expr([f, zero](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), zero); }));
            d.row(k, std::move(cells), 0, 12);
        }
        d.beforePrint([counter](TBandEvent&) { ++*counter; });
        TReportBand& gf = g.Footer();
        auto clientSums = GroupSums(g, {&d}, values);
        auto total = std::make_shared<TBandSums>(values);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        gf.height(m_detail == 2 ? 0 : 18).font(Bold, 8);
        if (m_detail != 2)
            sumLine(
                gf, k, m_detail == 1 ? QStringLiteral(" ") : QStringLiteral("Razem kontrahent"), cols,
                [clientSums](size_t i) { return clientSums->value(i); }, zero);
        // With the documents hidden, the client's sum is the one place its amounts appear, so
        // level 1 forces the footer on. Level 2 forces it off, and level 0 leaves the decision to
        // the handlers already attached.
        if (m_detail == 1)
            gf.beforePrint([](TBandEvent& e) { e.print = true; });
        else if (m_detail == 2)
            gf.beforePrint([](TBandEvent& e) { e.print = false; });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        sumLine(
            s, k, QStringLiteral("OGÓŁEM"), cols, [total](size_t i) { return total->value(i); }, zero);
    }

    // Rows are grouped by client and, within it, by document. The field Lp tells them apart: 1 is
    // the document itself, 2 a payment printed beneath it, and other values are added to the sums
    // but not printed.
    void layWithPayments(double w) {
        const std::vector<THead> heads{{QStringLiteral("Lp"), 20, Qt::AlignRight},
                                       {QStringLiteral("Typ"), 56},
                                       {QStringLiteral("Numer|d o k u m e n t u"), 90},
                                       {QStringLiteral("Data wyst.|Data wpł."), 66},
                                       {QStringLiteral("Termin zapłaty|data"), 80},
                                       {QStringLiteral("|dni"), 22, Qt::AlignRight},
                                       {QStringLiteral("Sposób|zapłaty"), 46},
                                       {QStringLiteral("Po|terminie"), 36, Qt::AlignRight},
                                       {QStringLiteral("|w walucie"), 80, Qt::AlignRight},
                                       {QString(), 24},
                                       {QStringLiteral("|w zł"), 80, Qt::AlignRight}};
        const TColumns k = columnsOf(heads);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(25).font(Bold, 7);
        headTitles(ch, k, heads, 2);
        ch.add(HLine().at(0, 24, w, 0.5).pen(0.5));
        // Fills the first title line over columns 8 to 10, which the empty first lines of their
        // own titles leave free.
        ch.add(Label(QStringLiteral("N a l e ż n o ś ć"))
                   .at(k.left(8), 2, k.left(10) + k.width(10) - k.left(8), 10)
                   .center());
        const std::vector<TValueFn> values{fieldOf("BruttoW"), fieldOf("BruttoZ")};
        TDataLevel& m = m_l.Master(QStringLiteral("SP_ZestNal"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupOdb"), fieldOf("Odb"));
        auto docs = std::make_shared<int>(0);
        TReportBand& gh = g.Header();
        gh.height(15).font(Bold, 8).add(Expr([](const TReportContext& c) { return clientLine(c); }).at(0, 2, w, 12));
        gh.beforePrint([docs](TBandEvent&) { *docs = 0; });
        TGroup& dg = m.Group(QStringLiteral("QRGroupDok"), fieldOf("UID"));
        auto rowNo = std::make_shared<int>(0);
        TReportBand& dh = dg.Header();
        // An invisible header, kept for its event alone: it restarts the row numbers when a new
        // document begins.
        dh.height(0).beforePrint([rowNo](TBandEvent&) { *rowNo = 0; });
        auto money = [](const char* f) {
            return Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f))); });
        };
        // A document's own row and its payments' rows share the band; each row shows its own cells.
        auto byLp = [](TValueFn own, TValueFn payment) {
            // Picks the cell's content at print time from the row's Lp, which lets one band serve
            // both kinds of row. `none` blanks the columns that a payment has nothing to say
            // about.
            return Expr([own, payment](const TReportContext& c) {
                return c.field(QStringLiteral("Lp")).toInt() == 1 ? own(c) : payment(c);
            });
        };
        auto none = [](const TReportContext&) { return QString(); };
        auto text = [](const char* f) { return [f](const TReportContext& c) { return c.text(QLatin1String(f)); }; };
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        // Eleven cells for eleven columns, in order. A document row shows its issue and due dates
        // where a payment row shows the payment date and the text of Wplata; the amounts and the
        // currency are printed on both.
        d.row(k,
              {byLp([docs](const TReportContext&) { return QString::number(*docs); },
                    [rowNo](const TReportContext&) { return QString::number(*rowNo); }),
               byLp(text("Typ"), none), byLp(text("NrFaktury"), none),
               byLp([](const TReportContext& c) { return DateText(c.field(QLatin1String("DataWystawienia"))); },
                    [](const TReportContext& c) { return DateText(c.field(QLatin1String("DataWplaty"))); }),
               byLp([](const TReportContext& c) { return DateText(c.field(QLatin1String("TerminZaplaty"))); },
                    text("Wplata")),
               byLp(text("PoTerminie"), none), byLp(text("SposobZaplaty"), none), byLp(text("PoTerminie"), none),
               money("BruttoW"), Field(QStringLiteral("Waluta")), money("BruttoZ")},
              0, 12);
        d.beforePrint([docs, rowNo](TBandEvent& e) {
            const int lp = e.ctx.field(QStringLiteral("Lp")).toInt();
            e.print = lp == 1 || lp == 2;
            // A document counts as row 1, so its first payment is numbered 2. Rows with Lp 1, 2, 2
            // print the document's number within the client, then 2 and 3.
            if (lp == 1) {
                *rowNo = 1;
                ++*docs;
            } else {
                ++*rowNo;
            }
        });
        // Sums take every row of a document, its own and its payments, printed or not.
        auto docSums = std::make_shared<TBandSums>(values);
        auto clientSums = std::make_shared<TBandSums>(values);
        auto total = std::make_shared<TBandSums>(values);
        auto clientDocs = std::make_shared<int>(0);
        dg.onStart([docSums](const TReportContext&) { docSums->reset(); });
        g.onStart([clientSums, clientDocs](const TReportContext&) {
            clientSums->reset();
            *clientDocs = 0;
        });
        // Adds in beforePrint so that rows the handler above has just hidden are still counted.
        // The band now has several such handlers, and the layout depends on all of them running.
        d.beforePrint([docSums, clientSums, total, clientDocs](TBandEvent& e) {
            docSums->add(e.ctx);
            clientSums->add(e.ctx);
            total->add(e.ctx);
            if (e.ctx.field(QStringLiteral("Lp")).toInt() == 1)
                ++*clientDocs;
        });
        TReportBand& df = dg.Footer();
        df.height(15).font(Bold, 8);
        df.add(HLine().at(k.left(8), 0, k.left(10) + k.width(10) - k.left(8), 0.5).pen(0.5));
        sumLine(df, k, QString(" "), {8, 10}, [docSums](size_t i) { return docSums->value(i); });
        // A document without payments has a single row, and a sum beneath it would merely repeat
        // that row.
        df.beforePrint([docSums](TBandEvent& e) { e.print = docSums->rows() >= 2; });
        TReportBand& gf = g.Footer();
        gf.height(18).font(Bold, 8);
        // Amounts in different currencies have no sum in a currency: only the złoty column is summed then.
        auto clientCur = std::make_shared<QSet<QString>>();
        // Never cleared, unlike the client's set, because the grand total has to know the
        // currencies of the whole statement.
        auto totalCur = std::make_shared<QSet<QString>>();
        gh.beforePrint([clientCur](TBandEvent&) { clientCur->clear(); });
        d.beforePrint([clientCur, totalCur](TBandEvent& e) {
            clientCur->insert(e.ctx.text(QStringLiteral("Waluta")));
            totalCur->insert(e.ctx.text(QStringLiteral("Waluta")));
        });
        // Index 0 is the amount in the document's currency, index 1 the amount in złoty. A client
        // with rows in both EUR and USD gets an empty value in the first and a sum in the second;
        // with one currency both are summed.
        sumLine(gf, k, QStringLiteral("Razem odbiorca"), {8, 10}, [clientSums, clientCur](size_t i) {
            return i == 0 && clientCur->size() > 1 ? QVariant() : clientSums->value(i);
        });
        // As with documents, a client with a single document gets no total of its own, since it
        // would repeat the figures above.
        gf.beforePrint([clientDocs](TBandEvent& e) { e.print = *clientDocs >= 2; });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        sumLine(s, k, QStringLiteral("Razem"), {8, 10},
                [total, totalCur](size_t i) { return i == 0 && totalCur->size() > 1 ? QVariant() : total->value(i); });
    }

    // A reference into the static list returned by specs(), not a copy.
    const TNalSpec& m_spec;
    // The bands hold lambdas that capture `this`, so the statement must stay at its address and
    // alive until printing is done.
    TReportLayout m_l;
    TReportTable m_rows;
    QString m_title, m_nip;
    bool m_noType = false;
    // Level of detail of the ageing statement: 0 documents, 1 clients, 2 grand total. The other
    // kinds leave it at 0.
    int m_detail = 0;
    std::array<int, 4> m_limits{15, 30, 45, 60};
    // Client code to the number of its first row in m_rows; filled for letters alone.
    QHash<QString, int> m_first;
};

const QList<TNalSpec>& specs() {
    // Static, so that references to its entries stay valid for the statements that hold them.
    // Ageing is the one landscape form, as it needs the width for its seven amount columns.
    static const QList<TNalSpec> s{
        {QStringLiteral("TR_ZestNal"), TNalKind::Due, false},
        {QStringLiteral("TR_ZestNalD"), TNalKind::Letters, false},
        {QStringLiteral("TR_ZestNalWiek"), TNalKind::Ageing, true},
        {QStringLiteral("TR_ZestNalW"), TNalKind::WithPayments, false},
        {QStringLiteral("TR_ZestZob"), TNalKind::Payables, false},
        {QStringLiteral("TR_ZestNalZob"), TNalKind::Both, false},
        {QStringLiteral("TR_ZestNal1"), TNalKind::FkFile, false},
    };
    return s;
}

} // namespace

// One class serves all the forms in the table. Another form of an existing kind needs just an
// entry there; a new kind also needs its parameters and routine in prepare() and a case in lay().
void RegisterReceivablesStatements() {
    RegisterStatementTable<TNalStatement>(specs());
}

} // namespace kalvero::statements
