/*
 * Prints a family of stock statements with one form class driven by a table: specs() says for each
 * statement which routine supplies the rows, which parameters are read and which columns are
 * printed. The TStockStatement constructor reads the parameters, directly for the Stock kind and
 * through readOther for the rest, then fetches m_rows inside run. If nothing failed, layout builds
 * the columns, the nested groups and their totals from the same specification. Band events share a
 * TStockRun and several sums, so the order in which they are attached matters.
 * InstallStockStatements registers the table together with the statements that have their own
 * classes.
 */
#include "RU_ObrPartii.h"
#include "RU_ObrotyMag.h"
#include "RU_StanyObroty.h"
#include "RU_WybraneStany.h"
#include "RU_ZapasyMin.h"
#include "RU_ZestDokKod.h"
#include "RU_ZestOI.h"
#include "U_SalesFilter.h"
#include "U_StockMechanisms.h"
#include "U_StockStatements.h"
#include "U_StockStatementsDb.h"

#include "U_Globals.h"
#include "U_SessionDb.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"

#include <algorithm>

namespace kalvero::statements {

using namespace report;

namespace {

// How a column prints a row's value and whether its groups sum it.
enum class TCell { Text, Qty, QtyByUnit, Kg, Money, Price, Date, Whole, Zero3, Zero2, Pct, Plain };

// Describes one printed column. The field is more than a data name: columns(), layout and the
// average price recognise certain fields by their exact spelling, such as LLp, Nazwa, DataDostawy
// or IloscKoniec, so renaming one changes behaviour as well as the source of the figures.
struct TStockColumn {
    QString title;
    double width;
    QString field;
    // Decides the mask of the row's figure, the alignment of the column and the mask of its total.
    TCell cell;
    // A summed column gets its own slot in the list of values that the totals add up; the others
    // take no part in it, except that a Price column prints an average.
    bool summed = false;
    bool itemCell = false; // blanked on an item's second and later rows
};

// What one stock statement reads and prints; the statements differ only in these.
struct TStockSpec {
    // The entries in specs() are filled by position, and seven switches in a row are plain
    // booleans. A field inserted in the middle would shift the values after it without an error
    // where the types still fit, so a new one belongs at the end with a default, as groupsFirst
    // has.
    QString formClass, title, routine;
    bool landscape;
    bool today;         // the as-of date is always today
    bool assortSwitch;  // reads StanWartIGrupownie and Inw_Uklad, passes the layout code
    bool deliveryExtra; // the options of "Stany magazynowe" (last columns, masks, client, order, region)
    bool turnover;      // reads Cennik_Pokaz (and the code masks in the warehouse layout)
    bool byWarehouse;   // groups by warehouse under ProdMozl_Uklad 1
    bool valueOnly;     // one line per assortment, no detail lines
    // Several columns are joined with a plus sign: "WK+Indeks" starts a new item when either the
    // card file or the code changes, "Indeks" only when the code does.
    QString itemKey;    // the item group's column(s), empty: no item group
    // Takes effect only together with an itemKey, since without an item group there is nothing to
    // tell the first row of an item from the later ones.
    bool numbered;
    int groupLimit;
    std::vector<TStockColumn> columns;
    // The opening balances (carried from page to page, warehouse by default the current one), and the check of
    // the delivery cards against the documents.
    enum TKind { Stock, Balance, BalanceYear, Check, Slow, Ageing, Days } kind = Stock;
    QString emptyTitle;       // the title when no row came back
    bool groupsFirst = false; // the group lines before the assortment line in the memo
};

// A figure printed without a mask: its digits as they are, without trailing zeros, with a decimal comma.
TPrintedNumber plainNumber(const QVariant& v) {
    // A null gives an empty result, with neither a printed text nor a number.
    if (v.isNull())
        return {};
    QString t = v.toString().trimmed();
    // Zeros are cut only behind a decimal point, so that whole numbers keep theirs: "12.500"
    // becomes "12.5", "3.000" becomes "3" and "100" stays "100".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // The first part is what is printed, with a comma; the second keeps the point form for use as
    // a number and stays empty when the text is not one.
    const bool number = Currency::fromVariant(t).has_value();
    return {QString(t).replace(QLatin1Char('.'), QLatin1Char(',')), number ? t : QString()};
}

// Turns a row's field into the text of its column. Totals repeat these masks in their own switch
// in layout, so a change to the mask of a summed cell has to be made there as well.
QVariant cellText(const TReportContext& c, const TStockColumn& col) {
    const QVariant v = c.field(col.field);
    switch (col.cell) {
    case TCell::Text:
        return v.toString().trimmed();
    case TCell::Qty:
        return MoneyText(v, QString(), 3);
    case TCell::QtyByUnit:
        // The number of decimals comes from the row itself, and two rows of one column can
        // therefore differ in it.
        return QuantityText(v, c.field(QStringLiteral("Precyzja")).toInt());
    case TCell::Kg:
        return MoneyText(v, QString(), 1);
    case TCell::Money:
    case TCell::Price:
        return MoneyText(v);
    case TCell::Date:
        // A null date or whole number is left blank, where a conversion would otherwise turn a
        // null number into 0.
        return v.isNull() ? QString() : DateText(v.toDate());
    case TCell::Whole:
        return v.isNull() ? QString() : QString::number(v.toLongLong());
    case TCell::Zero3:
        return MoneyText(v, QStringLiteral("-    "), 3);
    case TCell::Zero2:
        return MoneyText(v, QStringLiteral("-  "));
    case TCell::Pct:
        return MoneyText(v, QStringLiteral(" "));
    case TCell::Plain:
        return plainNumber(v);
    }
    return QString();
}

// The running state of the band events: item number, rows of the item, largest unit precisions met.
struct TStockRun {
    // Goes up by one as each item's header band is about to print, before the item's first row
    // reads it.
    int itemNo = 0;
    int itemRows = 0;
    // Holds the precision of the latest row only, while groupPrec and allPrec keep the largest one
    // seen.
    int itemPrec = 0;
    int groupPrec = 0;
    int allPrec = 0;
};

class TStockStatement : public TStockForm {
public:
    // Reads, fetches and lays out in one go, so a constructed form is either ready to print or
    // marked as failed. The kinds other than Stock read other parameters and pass other arguments;
    // they leave through readOther, which calls layout itself.
    TStockStatement(TMyReport& r, const TStockSpec& spec) : TStockForm(r), m_spec(spec) {
        if (spec.kind != TStockSpec::Stock) {
            readOther();
            return;
        }
        readParams([&](TStatementParams& p) {
            // A statement with the today switch, TR_StanPrzetI, ignores the date parameter; for
            // the others today is the default.
            m_date = spec.today ? Clock::today() : p.date(QStringLiteral("StanWart_Data"), Clock::today());
            // While the parameters fall back, warehouse and card file both become "0" and the
            // group mask 0; otherwise the texts are kept as given and turned into numbers later,
            // inside run.
            m_nrMag = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("NrMag"));
            m_wk = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("SprzInd_WK"));
            // The value statement takes no assortment filter: args() stops before that argument,
            // and memo() before its line.
            m_as = spec.valueOnly ? QString() : p.text(QStringLiteral("StanWart_Asort"));
            m_grupy = p.fallingBack() ? 0 : StockGroupMask(p.textOr(QStringLiteral("Grupy_tblKartOp"), QString()));
            // The value 1 means no assortment groups, which is what a statement without the switch
            // gets; see assortGroups().
            m_grupownie = spec.assortSwitch ? p.integer(QStringLiteral("StanWartIGrupownie"), 1) : 1;
            // One member serves two parameters. For the warehouse statement 0 selects the layout
            // without warehouse groups; for the rest the number is combined with m_grupownie in
            // code().
            m_uklad = spec.byWarehouse ? p.integer(QStringLiteral("ProdMozl_Uklad"), 1)
                                       : p.integer(QStringLiteral("Inw_Uklad"), 1);
            m_zerowe = spec.turnover ? p.integer(QStringLiteral("Cennik_Pokaz"), 1) : 1;
            if (spec.deliveryExtra) {
                // Chooses the last columns of "Stany magazynowe": 1 prints the delivery and expiry
                // dates, 2 prints NazwaK, another value neither.
                m_jak = p.integer(QStringLiteral("StanyMagJakDrukowac"), 1);
                m_maska = p.textOr(QStringLiteral("FiltrIndeksu"), QString());
                m_maskaNazwa = p.textOr(QStringLiteral("SprzInd_Nazwa"), QString());
                m_odbiorca = p.textOr(QStringLiteral("AnUpusty_Odbiorca"), QString());
                m_zlecenie = p.textOr(QStringLiteral("ProdMozl_NrZlecenia"), QString());
                m_region = p.textOr(QStringLiteral("Region"), QString());
            }
            // m_maska is filled from a different parameter here than under deliveryExtra. That
            // works because no entry of specs() sets both switches; one that did would lose the
            // first mask.
            if (spec.byWarehouse) {
                m_maska = p.textOr(QStringLiteral("TylkoIndeksy"), QString());
                m_maskaB = p.textOr(QStringLiteral("IndeksyWykluczone"), QString());
            }
        });
        m_period = QStringLiteral("na dzień: ") + DateText(m_date);
        m_title = spec.title;
        // The memo is complete before the routine is called, and both steps use the same texts. An
        // exception thrown while they run must stay within this block, because layout below
        // depends on Failed().
        run([&] {
            firmAndWarehouse(m_nrMag);
            memo();
            m_rows = RunRoutine(conn(), spec.routine, args());
        });
        if (!Failed())
            layout();
    }

private:
    // The stock day by day over a period: warehouse, card file, assortment, item and groups.
    void readDays() {
        // The dates stay local because they are needed only for the caption and the arguments;
        // m_date, which the other statements use, is not set on this path.
        QDate od, do_;
        QString indeks;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), FarDate);
            do_ = p.date(QStringLiteral("DataDo"), FarDate);
            m_nrMag = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("NrMag"));
            m_wk = p.text(QStringLiteral("SprzInd_WK"));
            m_as = p.text(QStringLiteral("StanWart_Asort"));
            indeks = p.text(QStringLiteral("SprzInd_Indeks"));
            m_grupy = p.fallingBack() ? 0 : StockGroupMask(p.textOr(QStringLiteral("Grupy_tblKartOp"), QString()));
        });
        m_title = m_spec.title;
        m_period = PeriodCaption(od, do_);
        run([&] {
            firmAndWarehouse(m_nrMag);
            const QVariant wk = FilterNumber(m_wk, QStringLiteral("Kartoteka")),
                           as = FilterNumber(m_as, QStringLiteral("Asortyment"));
            if (!as.isNull()) {
                const auto name = AssortmentPathName(conn(), as.toInt());
                m_memo << (name ? QStringLiteral("Asortyment: (") + m_as + QLatin1Char(')') + *name
                                : QStringLiteral("Asortyment: ") + m_as);
            }
            // An item is looked up by card file and code together, so with the card file left out
            // the memo shows the bare code.
            if (!indeks.isEmpty()) {
                // The name and unit of the item when the card file is known.
                const auto name = wk.isNull() ? std::nullopt : ItemName(conn(), wk.toInt(), indeks);
                m_memo << QStringLiteral("Indeks: ") + indeks + (name ? QStringLiteral("  ") + *name : QString());
            }
            m_memo << StockGroupLines(ItemGroups(conn()), m_grupy, m_spec.groupLimit);
            // Has to come before the routine, as it prepares the connection for the call that
            // follows.
            SetDataSetTimeOut(conn());
            // Seven arguments by position: first date, last date, warehouse, card file,
            // assortment, item, group mask. An empty warehouse goes as a null of whole-number
            // type, and so does a group mask of 0 in its wider type; the item code goes as text
            // even when empty.
            m_rows = RunRoutine(conn(), m_spec.routine,
                                {od, do_,
                                 m_nrMag.isEmpty() ? QVariant(QMetaType(QMetaType::Int))
                                                   : FilterNumber(m_nrMag, QStringLiteral("NrMag")),
                                 wk, as, indeks,
                                 m_grupy != 0 ? QVariant(m_grupy) : QVariant(QMetaType(QMetaType::LongLong))});
        });
        if (!Failed())
            layout();
    }

    // The slow-moving stock and the ageing: a warehouse number (the current one by default), a card file and an
    // assortment of -1 for all, the months of idleness and the codes whose documents do not count as movement.
    void readIdle() {
        // Slow and Ageing share this method, but Ageing reads just the date, the warehouse and the
        // card file; the months, the assortment and the codes keep their starting values and are
        // not passed on.
        const bool slow = m_spec.kind == TStockSpec::Slow;
        int mag = 0, wk = -1, as = -1, od = 6, do_ = 12;
        QString pomin;
        readParams([&](TStatementParams& p) {
            m_date = p.date(QStringLiteral("StanWart_Data"), Clock::today());
            mag = p.integer(QStringLiteral("NrMag"), G().CurrentMag);
            wk = p.integer(QStringLiteral("SprzInd_WK"), -1);
            if (slow) {
                // The range of months has two sets of defaults: 6 to 12 when a parameter is not
                // given, and 1 to 6 when the reading as a whole falls back.
                od = p.fallingBack() ? 1 : p.integer(QStringLiteral("OkresZalOd"), 6);
                do_ = p.fallingBack() ? 6 : p.integer(QStringLiteral("OkresZalDo"), 12);
                as = p.integer(QStringLiteral("StanWart_Asort"), -1);
                pomin = p.fallingBack() ? QString() : p.text(QStringLiteral("PominKodyDok"));
            }
        });
        m_title = m_spec.title;
        // The range is added to the title: 6 and 12 give "6 - 12", while 6 and 6 give a single
        // "6".
        if (slow)
            m_title += QStringLiteral("  (zakres miesiący zalegania: ") +
                       (od == do_ ? QString::number(od) : QStringLiteral("%1 - %2").arg(od).arg(do_)) +
                       QLatin1Char(')');
        m_period = QStringLiteral("stan na:  ") + DateText(m_date);
        if (!pomin.isEmpty())
            m_memo << QStringLiteral("- bez kodów dokumentów: ") + pomin;
        // Stands for "no restriction": a negative card file or assortment is replaced by this
        // typed null before it reaches the routine.
        const QVariant none(QMetaType(QMetaType::Int));
        run([&] {
            firmAndWarehouse(QString::number(mag));
            QVariantList a;
            if (slow) {
                // The codes are parsed inside run, so that a text which is no list of numbers ends
                // the report with the caption and the parser's message.
                QString error;
                const auto codes = ParseIntList(pomin, &error);
                if (!codes)
                    throw std::runtime_error((QStringLiteral("Kody dokumentów: ") + error).toStdString());
                QStringList parts;
                for (qint64 c : *codes)
                    parts << QString::number(c);
                // Seven arguments: date, warehouse, the two months, card file, assortment and the
                // codes as array text. Codes 5 and 8 give "{5,8}"; with no codes the text is "{}",
                // not a null as in the warehouse turnover.
                a << m_date << mag << od << do_ << (wk < 0 ? none : QVariant(wk)) << (as < 0 ? none : QVariant(as))
                  << QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
            } else {
                // The ageing routine takes its date last, after the warehouse and the card file,
                // unlike the slow-moving one, which takes it first.
                a << mag << (wk < 0 ? none : QVariant(wk)) << m_date;
            }
            m_rows = RunRoutine(conn(), m_spec.routine, a);
        });
        if (!Failed())
            layout();
    }

    // The balances and the check read only the warehouse (and the card file); a warehouse left out is the current
    // one.
    void readOther() {
        // Sorts the remaining kinds: Days and the two idle kinds have their own methods, which
        // fetch and lay out by themselves, so this one must return right after calling them or the
        // report would be built twice.
        const QString current = QString::number(G().CurrentMag);
        if (m_spec.kind == TStockSpec::Days) {
            readDays();
            return;
        }
        if (m_spec.kind == TStockSpec::Slow || m_spec.kind == TStockSpec::Ageing) {
            readIdle();
            return;
        }
        if (m_spec.kind == TStockSpec::Check) {
            // The check reads its warehouse straight from the report's parameters, outside
            // readParams. The text is trimmed and must be a whole number: " 7 " gives 7, while an
            // empty or unreadable one gives the current warehouse.
            bool ok = false;
            const int n = report().Params.GetString(QStringLiteral("NrMag"), QString()).trimmed().toInt(&ok);
            m_nrMag = ok ? QString::number(n) : current;
        } else {
            readParams([&](TStatementParams& p) {
                m_nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), current);
                m_wk = p.text(QStringLiteral("SprzInd_WK"));
            });
        }
        m_title = m_spec.title;
        run([&] {
            firmAndWarehouse(m_nrMag);
            QVariantList a;
            // The opening balance of the year is tied to the current reporting period. Its dates
            // supply the caption and the extra first argument, so without a period there is
            // nothing to ask for and the report stops with a message.
            if (m_spec.kind == TStockSpec::BalanceYear) {
                const QString symbol = BiezacyOkresSpraw(conn());
                const auto okres = ReadOkresSprawDaty(conn(), symbol);
                if (!okres)
                    throw std::runtime_error(QStringLiteral("Brak okresu sprawozdawczego").toStdString());
                m_title = QStringLiteral("Bilans otwarcia  ") + symbol;
                m_period = QStringLiteral("(rok obrotowy od  ") + DateText(okres->DataOd) + QStringLiteral("  do  ") +
                           DateText(okres->DataDo) + QLatin1Char(')');
                a << okres->DataOd;
            }
            // The argument list grows with the kind: the check sends only the warehouse, the
            // balance adds the card file, and the year's balance puts the first day of the period
            // in front of both.
            a << FilterNumber(m_nrMag, QStringLiteral("NrMag"));
            if (m_spec.kind != TStockSpec::Check)
                a << FilterNumber(m_wk, QStringLiteral("Kartoteka"));
            m_rows = RunRoutine(conn(), m_spec.routine, a);
            // Only the check has such a title: no rows means that no differences were found, and
            // the heading then says so. This must stay after the routine, when the row count is
            // known, and before layout prints the title.
            if (!m_spec.emptyTitle.isEmpty() && m_rows.rowCount() == 0)
                m_title = m_spec.emptyTitle;
        });
        if (!Failed())
            layout();
    }

    // Collects the lines that tell the reader which filters were applied. The order differs by
    // statement: "Stany magazynowe" gives masks, groups, assortment, order, region and client,
    // while the warehouse statement gives assortment, groups and then its masks.
    void memo() {
        if (!m_spec.byWarehouse && m_spec.deliveryExtra) {
            if (!m_maska.isEmpty())
                m_memo << QStringLiteral("Maska magazynów: ") + m_maska;
            if (!m_maskaNazwa.isEmpty())
                m_memo << QStringLiteral("Maska nazw indeksów: ") + m_maskaNazwa;
        }
        const QStringList groups = StockGroupLines(ItemGroups(conn()), m_grupy, m_spec.groupLimit);
        // The value statement shows its groups and nothing else, in line with the shorter argument
        // list it sends.
        if (m_spec.valueOnly) {
            m_memo << groups;
            return;
        }
        // This condition and the one below the assortment line are exact opposites, so the groups
        // appear once, either before or after it.
        if (m_spec.deliveryExtra || m_spec.groupsFirst)
            m_memo << groups;
        if (!m_as.isEmpty()) {
            const QVariant id = FilterNumber(m_as, QStringLiteral("Asortyment"));
            const auto name = AssortmentPathName(conn(), id.toInt());
            // The path name is used when it is found; otherwise the number alone is shown, and the
            // filter still applies.
            m_memo << (name ? QStringLiteral("Asortyment: (") + m_as + QLatin1Char(')') + *name
                            : QStringLiteral("Asortyment: ") + m_as);
        }
        if (!m_spec.deliveryExtra && !m_spec.groupsFirst)
            m_memo << groups;
        if (m_spec.deliveryExtra) {
            if (!m_zlecenie.isEmpty())
                m_memo << QStringLiteral("Zlecenie: ") + m_zlecenie;
            if (!m_region.isEmpty())
                m_memo << QStringLiteral("Region: ") + m_region;
            if (!m_odbiorca.isEmpty())
                m_memo << QStringLiteral("Kontrahent: ") + m_odbiorca;
        }
        if (m_spec.byWarehouse) {
            if (!m_maska.isEmpty())
                m_memo << QStringLiteral("Tylko indeksy: ") + m_maska;
            if (!m_maskaB.isEmpty())
                m_memo << QStringLiteral("Indeksy wykluczone: ") + m_maskaB;
        }
    }

    // Builds the arguments by position, so the order of the appends is part of the agreement with
    // each routine. The value statement sends four: date, warehouse, card file, groups. The rest
    // send six, with assortment and layout code before the groups, and then their extras: one more
    // for TR_StanyObroty2, three for TR_StanyObroty1 and six for TR_StanWartI, which makes seven,
    // nine and twelve.
    QVariantList args() const {
        // An empty warehouse is sent as a null of whole-number type; the text "0" from the
        // fallback goes through FilterNumber like another number.
        const QVariant nrMag =
            m_nrMag.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : FilterNumber(m_nrMag, QStringLiteral("NrMag"));
        QVariantList a{m_date, nrMag, FilterNumber(m_wk, QStringLiteral("Kartoteka"))};
        const QVariant grupy = m_grupy != 0 ? QVariant(m_grupy) : QVariant(QMetaType(QMetaType::LongLong));
        if (m_spec.valueOnly) {
            a << grupy;
            return a;
        }
        a << FilterNumber(m_as, QStringLiteral("Asortyment")) << code() << grupy;
        if (m_spec.turnover)
            a << m_zerowe;
        // The masks are sent after the turnover option, and for "Stany magazynowe" after the
        // choice of last columns. Swapping two of these would go unnoticed here, since they are
        // all texts.
        if (m_spec.byWarehouse)
            a << WildcardsToPattern(m_maska) << WildcardsToPattern(m_maskaB);
        if (m_spec.deliveryExtra)
            a << m_jak << WildcardsToPattern(m_maska) << WildcardsToPattern(m_maskaNazwa)
              << FilterNumber(m_odbiorca, QStringLiteral("Kontrahent")) << m_zlecenie << m_region;
        return a;
    }

    // The warehouse statement passes its layout number as it is; the others pass one code made
    // from the grouping and the layout together.
    int code() const { return m_spec.byWarehouse ? m_uklad : StockLayoutCode(m_grupownie, m_uklad); }
    // Decides whether the assortment heading and total are visible; the group itself is created in
    // layout even when they are not.
    bool assortGroups() const { return m_spec.assortSwitch && m_grupownie != 1; }

    // Gives the columns for the options chosen. "Stany magazynowe" lists fourteen: with m_jak 1 it
    // loses NazwaK and prints thirteen, with 2 it loses the two dates and prints twelve, with
    // another value it loses the three and prints eleven.
    std::vector<TStockColumn> columns() const {
        std::vector<TStockColumn> out;
        // Each column is copied, because titles are changed below and the specification is shared
        // by later forms of the same statement.
        for (TStockColumn c : m_spec.columns) {
            if (m_spec.deliveryExtra &&
                (c.field == QLatin1String("DataDostawy") || c.field == QLatin1String("TerminPrzydDoSpoz")) &&
                m_jak != 1)
                continue;
            if (m_spec.deliveryExtra && c.field == QLatin1String("NazwaK") && m_jak != 2)
                continue;
            // In layout 0 of the warehouse statement a row has no item code: that column is
            // dropped, the WK column is headed "Mag", and the unit column stays in place without a
            // title.
            if (m_spec.byWarehouse && m_uklad == 0) {
                if (c.field == QLatin1String("Indeks"))
                    continue;
                if (c.field == QLatin1String("WK"))
                    c.title = QStringLiteral("Mag");
                if (c.field == QLatin1String("Jm"))
                    c.title.clear();
            }
            out.push_back(c);
        }
        return out;
    }

    // Builds the report from the outside in: warehouse group, assortment group, item group, detail
    // line, summary. The sums are created with their groups, before the detail events that feed
    // them, so a group added later has to follow the same order.
    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, m_title, m_spec.landscape);
        memoBand(l, w);
        const std::vector<TStockColumn> cols = columns();
        TColumns k;
        // Texts and dates stand to the left, figures to the right. The item number counts as text
        // and is therefore padded to line up.
        for (const TStockColumn& c : cols)
            k.col(c.title, c.width, c.cell == TCell::Text || c.cell == TCell::Date ? Qt::AlignLeft : Qt::AlignRight, 4);
        twoLineHead(l, k, w);

        auto run = std::make_shared<TStockRun>();
        std::vector<TValueFn> values;
        // Links a column to its slot in values, with size_t(-1) for a column that is not summed.
        // In "Stany magazynowe" with the dates shown, IloscKoniec is column 7 and gets slot 0,
        // IloscKGKoniec is column 9 with slot 1, and WartZakK is column 10 with slot 2.
        std::vector<size_t> sumIndex(cols.size(), size_t(-1));
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].summed) {
                sumIndex[i] = values.size();
                const QString f = cols[i].field;
                values.push_back([f](const TReportContext& c) { return c.field(f); });
            }
        // The quantity that the average price divides by, found by field name. When no column
        // matches, the result equals the number of columns, which the price branch below tests
        // for.
        const int qtyCol = int(std::find_if(cols.begin(), cols.end(),
                                            [](const TStockColumn& c) {
                                                return c.field == QLatin1String("IloscKoniec") ||
                                                       c.field == QLatin1String("IKo") ||
                                                       c.field == QLatin1String("Ilosc");
                                            }) -
                               cols.begin());
        const int valueCol = int(std::find_if(cols.begin(), cols.end(),
                                              [](const TStockColumn& c) {
                                                  return c.field == QLatin1String("WartZakK") ||
                                                         c.field == QLatin1String("WKo") ||
                                                         c.field == QLatin1String("Wartosc");
                                              }) -
                                 cols.begin());

        TDataLevel& m = l.Master(QStringLiteral("SP_StanWartI"), m_rows);
        // Totals of a footer: each summed column, the average price under the price, quantities in the mask of the
        // largest precision met (`prec`).
        auto totals = [&, cols, sumIndex, qtyCol, valueCol](TReportBand& b, const TBandSumsPtr& s, TValueFn caption,
                                                            std::function<int()> prec) {
            b.add(HLine().at(0, 1, w, 0.5).pen(0.5));
            b.add(Expr([caption](const TReportContext& c) { return caption(c); })
                      .named(QStringLiteral("L_AS"))
                      .at(0, 3, k.left(std::min(int(cols.size()) - 1, 3)), 12));
            // Goes through the printed columns and gives a total cell to the summed ones and to a
            // price; the rest of the line stays blank.
            for (size_t i = 0; i < cols.size(); ++i) {
                const TStockColumn col = cols[i];
                const size_t si = sumIndex[i];
                TValueFn fn;
                if (si != size_t(-1)) {
                    // Runs each time the footer prints, so the precision is asked for at that
                    // moment, when the rows above it have been counted. The column and the slot
                    // are copied, since the loop variables no longer exist by then.
                    fn = [s, si, col, prec](const TReportContext&) -> QVariant {
                        const QVariant v = s->value(si);
                        if (col.cell == TCell::QtyByUnit)
                            return QuantityText(v, prec());
                        TStockColumn plain = col;
                        Q_UNUSED(plain);
                        switch (col.cell) {
                        case TCell::Kg:
                            return MoneyText(v, QString(), 1);
                        case TCell::Qty:
                            return MoneyText(v, QString(), 3);
                        case TCell::Zero3:
                            return MoneyText(v, QStringLiteral("-    "), 3);
                        case TCell::Zero2:
                            return MoneyText(v, QStringLiteral("-  "));
                        case TCell::Pct:
                            return MoneyText(v, QStringLiteral(" "));
                        case TCell::Plain:
                            return plainNumber(v);
                        default:
                            return MoneyText(v);
                        }
                    };
                } else if (col.cell == TCell::Price && qtyCol < int(cols.size()) && valueCol < int(cols.size())) {
                    // Both columns must be summed for this to be valid, because their slots are
                    // used without a test. The entries of specs() that have a Price column keep to
                    // that.
                    const size_t qi = sumIndex[size_t(qtyCol)], vi = sumIndex[size_t(valueCol)];
                    fn = [s, qi, vi](const TReportContext&) -> QVariant {
                        const Currency q = s->at(qi);
                        // With a total quantity of zero there is no average, and the cell stays
                        // blank instead of dividing by zero. Otherwise a value of 150 over a
                        // quantity of 60 prints 2.50.
                        if (q == Currency())
                            return QString();
                        return MoneyText((s->at(vi) / q).toString());
                    };
                } else {
                    continue;
                }
                b.add(Expr(fn).at(k.left(int(i)), 3, k.width(int(i)), 12).right().font(Bold, 8));
            }
        };

        // The warehouse layout: each warehouse under its number and name, with its totals.
        TBandSumsPtr magSums;
        // Layout 0 has no warehouse groups. magSums then stays empty, and the detail events below
        // test for that before using it.
        if (m_spec.byWarehouse && m_uklad != 0) {
            TGroup& g = m.Group(QStringLiteral("P_Mag"),
                                [](const TReportContext& c) { return c.field(QStringLiteral("Nr_Mag")); });
            TReportBand& gh = g.Header(QStringLiteral("P_Mag"));
            gh.height(14).font(Bold, 8);
            gh.add(Expr([](const TReportContext& c) {
                       return c.text(QStringLiteral("Nr_Mag")) + QStringLiteral("  ") +
                              c.text(QStringLiteral("NazwaM"));
                   }).at(0, 1, w, 12));
            TReportBand& gf = g.Footer(QStringLiteral("K_Mag"));
            gf.height(17).font(Bold, 8);
            magSums = std::make_shared<TBandSums>(values);
            g.onStart([magSums](const TReportContext&) { magSums->reset(); });
            // The fixed precision has no effect here: it is read only for QtyByUnit columns, and
            // the warehouse statement has none.
            totals(
                gf, magSums,
                [](const TReportContext& c) {
                    return QStringLiteral("Razem magazyn: ") + c.text(QStringLiteral("Nr_Mag")) +
                           QStringLiteral(" - ") + c.text(QStringLiteral("NazwaM"));
                },
                [] { return 2; });
        }
        TGroup* assort = nullptr;
        TBandSumsPtr assortSums;
        // The group exists for a statement with the switch even when it is not shown; its bands
        // then have no height and are disabled. The value statement prints no heading, only the
        // footer, which serves as its line for the assortment.
        if (m_spec.assortSwitch || m_spec.valueOnly) {
            const QString key = m_spec.valueOnly ? QStringLiteral("Asortyment") : QStringLiteral("NazwaAS");
            assort = &m.Group(QStringLiteral("P_Symbol"), [key](const TReportContext& c) { return c.field(key); });
            TReportBand& gh = assort->Header(QStringLiteral("P_Symbol"));
            const bool shown = assortGroups();
            gh.height(shown ? 14 : 0).font(Bold, 8);
            gh.enabled = shown;
            if (shown)
                gh.add(Field(QStringLiteral("NazwaAS")).at(0, 1, w, 12));
            TReportBand& gf = assort->Footer(QStringLiteral("K_Symbol"));
            gf.height(shown || m_spec.valueOnly ? 17 : 0).font(Bold, 8);
            gf.enabled = shown || m_spec.valueOnly;
            assortSums = std::make_shared<TBandSums>(values);
            // Sums and precision start afresh with each group, so one group's total does not carry
            // decimals or amounts over from the previous one.
            assort->onStart([assortSums, run](const TReportContext&) {
                assortSums->reset();
                run->groupPrec = 0;
            });
            // Cleared only after printing, because the footer's quantities still read it.
            gf.afterPrint([run](TBandEvent&) { run->groupPrec = 0; });
            if (m_spec.valueOnly)
                totals(
                    gf, assortSums,
                    [](const TReportContext& c) {
                        return c.text(QStringLiteral("AsortNamePath")) + c.text(QStringLiteral("AsortymentNazwa")) +
                               QStringLiteral(" (") + c.text(QStringLiteral("Asortyment")) + QLatin1Char(')');
                    },
                    [] { return 3; });
            else
                totals(
                    gf, assortSums,
                    [](const TReportContext& c) {
                        return QStringLiteral("Razem: ") + c.text(QStringLiteral("NazwaAS"));
                    },
                    [run] { return run->groupPrec; });
        }
        TGroup* item = nullptr;
        TBandSumsPtr itemSums;
        if (!m_spec.itemKey.isEmpty()) {
            // The parts are joined with a separator character, so that card file "1" with code
            // "23" and card file "12" with code "3" stay two items; simply put together, both
            // would read "123".
            const QStringList keys = m_spec.itemKey.split(QLatin1Char('+'));
            item = &m.Group(QStringLiteral("QRGroup1"), [keys](const TReportContext& c) {
                QString key;
                for (const QString& f : keys)
                    key += c.text(f) + QLatin1Char('\x1f');
                return QVariant(key);
            });
            // The header has no height and prints nothing. It is there for its event, which counts
            // the item and marks the next row as its first.
            TReportBand& ih = item->Header(QStringLiteral("QRGroup1"));
            ih.height(0);
            ih.beforePrint([run](TBandEvent&) {
                ++run->itemNo;
                run->itemRows = 0;
            });
            TReportBand& ifoot = item->Footer(QStringLiteral("K_Ind"));
            ifoot.height(17).font(Bold, 8);
            // These sums are set up by GroupSums from the group and the detail band, so the detail
            // events below feed the warehouse, assortment and report sums but not this one.
            itemSums = GroupSums(*item, {&m.detail}, values);
            totals(
                ifoot, itemSums, [](const TReportContext&) { return QString(); }, [run] { return run->itemPrec; });
        }
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        // The value statement sums its rows into the assortment lines without printing them.
        d.height(m_spec.valueOnly ? 0 : 13).font(Regular, 8);
        std::vector<TReportControl> cells;
        QStringList itemCells;
        for (const TStockColumn& c : cols) {
            // LLp is no field of the rows but the item's running number. It appears on the first
            // row only and is padded to four characters, so 7 becomes three spaces and a 7.
            if (c.field == QLatin1String("LLp")) {
                cells.push_back(Expr([run](const TReportContext&) {
                                    return run->itemRows == 0 ? QStringLiteral("%1").arg(run->itemNo, 4) : QString();
                                }).named(QStringLiteral("LLp")));
                continue;
            }
            TReportControl ctl = Expr([c](const TReportContext& x) { return cellText(x, c); });
            // A long item name wraps within its column.
            if (c.field == QLatin1String("Nazwa"))
                ctl.stretch();
            // The cell is named after its field because FirstLineOnly receives the cells to blank
            // as a list of names; the two must stay the same.
            if (c.itemCell) {
                const QString name = QStringLiteral("T") + c.field;
                ctl.named(name);
                itemCells << name;
            }
            cells.push_back(std::move(ctl));
        }
        d.row(k, std::move(cells), 0, 12);
        // Notes the row's number of decimals for the totals. A null counts as 3, and a value
        // outside 0 to 3 is brought to the nearest end, so 5 becomes 3 and -1 becomes 0. With rows
        // of 0, 2 and 1 the group's total prints two decimals.
        d.beforePrint([run](TBandEvent& e) {
            const int p = e.ctx.field(QStringLiteral("Precyzja")).isNull()
                              ? 3
                              : std::clamp(e.ctx.field(QStringLiteral("Precyzja")).toInt(), 0, 3);
            run->itemPrec = p;
            run->groupPrec = std::max(run->groupPrec, p);
            run->allPrec = std::max(run->allPrec, p);
        });
        if (m_spec.numbered && item)
            FirstLineOnly(d, itemCells, {&l.ColumnHeader(), item->header.get()});
        // Counted after the row is printed, so the first row of an item still sees 0 and shows its
        // number.
        d.afterPrint([run](TBandEvent&) { ++run->itemRows; });
        // Further handlers are attached to the same band event from here on, and the code counts
        // on their being run side by side, not on the last one replacing the others.
        if (magSums)
            d.afterPrint([magSums](TBandEvent& e) { magSums->add(e.ctx); });
        if (assortSums)
            d.afterPrint([assortSums](TBandEvent& e) { assortSums->add(e.ctx); });
        // The value statement suppresses its rows, so they have to be summed before printing. The
        // handler attached just above would add them a second time if afterPrint also ran for a
        // suppressed row; the totals rely on it not doing so.
        if (m_spec.valueOnly)
            d.beforePrint([assortSums](TBandEvent& e) {
                assortSums->add(e.ctx);
                e.print = false;
            });

        auto all = std::make_shared<TBandSums>(values);
        // The report total follows the same split: before printing for rows that are suppressed,
        // after printing for those that appear.
        if (m_spec.valueOnly)
            d.beforePrint([all](TBandEvent& e) { all->add(e.ctx); });
        else
            d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        // Only the two opening balances carry sums from page to page. They need the finished
        // detail band, whose rows are added up, and the column head to which the carried line is
        // attached.
        if (m_spec.kind == TStockSpec::Balance || m_spec.kind == TStockSpec::BalanceYear)
            carry(l, d, k, cols, values, sumIndex);
        TReportBand& s = l.Summary();
        // Without sums (the day statistics) there is no total line.
        s.height(values.empty() ? 0 : 18).font(Bold, 8);
        totals(
            s, all, [](const TReportContext&) { return QStringLiteral("Razem"); }, [run] { return run->allPrec; });
    }

    // "z przeniesienia" under the column head of the next page and "do przeniesienia" at the foot of the page,
    // with the sums of everything printed before; the quantity brought over prints without decimals.
    void carry(TReportLayout& l, TReportBand& d, const TColumns& k, const std::vector<TStockColumn>& cols,
               const std::vector<TValueFn>& values, const std::vector<size_t>& sumIndex) {
        TReportBand& carried = l.ColumnHeader().child(QStringLiteral("ChildBand1"));
        carried.height(14).font(Italic, 8);
        // One set of sums serves both lines: it is read at the foot of a page and again under the
        // head of the next, so the two figures agree apart from their decimals.
        auto sums = CarriedSums(l, {&d}, carried, values);
        carried.add(Label(QStringLiteral("z przeniesienia")).at(0, 1, 150, 12));
        TReportBand& pf = l.PageFooter();
        // The controls already in the page footer move down by 14 to make room for the carried
        // line above them; the height of 30 has to hold both.
        pf.height(30);
        for (TReportControl& c : pf.controls)
            c.rect.translate(0, 14);
        pf.add(Label(QStringLiteral("do przeniesienia")).at(0, 1, 150, 12).font(Italic, 8));
        for (size_t i = 0; i < cols.size(); ++i) {
            const size_t si = sumIndex[i];
            // A column that is not summed, such as the price or the date, gets no carried figure.
            if (si == size_t(-1))
                continue;
            const bool qty = cols[i].cell == TCell::Qty;
            carried.add(Expr([sums, si, qty](const TReportContext&) {
                            return qty ? QuantityText(sums->sums.value(si), 0) : MoneyText(sums->sums.value(si));
                        })
                            .at(k.left(int(i)), 1, k.width(int(i)), 12)
                            .right());
            // At the foot of the page quantities have three decimals, as in the rows, and amounts
            // two.
            pf.add(Expr([sums, si, qty](const TReportContext&) {
                       return MoneyText(sums->sums.value(si), QString(), qty ? 3 : 2);
                   })
                       .at(k.left(int(i)), 1, k.width(int(i)), 12)
                       .right()
                       .font(Italic, 8));
        }
    }

    // Only a reference is kept, so the specification must outlive the form; the list in specs() is
    // static and does.
    const TStockSpec& m_spec;
    // Starts as the specification's title, but Slow adds its months, BalanceYear its period and
    // Check may replace it, which is why layout prints this and not the specification's text.
    QString m_title;
    QDate m_date;
    QString m_nrMag, m_wk, m_as, m_maska, m_maskaB, m_maskaNazwa, m_odbiorca, m_zlecenie, m_region;
    qint64 m_grupy = 0;
    // The defaults matter: the kinds that leave through readOther do not set the last four, and 1
    // keeps layout on its plain path.
    int m_grupownie = 1, m_uklad = 1, m_zerowe = 1, m_jak = 1;
    TReportTable m_rows;
};

// A text column, never summed. With itemCell set, its value is shown on the first row of an item
// only.
TStockColumn text(const QString& title, double w, const QString& f, bool itemCell = false) {
    return {title, w, f, TCell::Text, false, itemCell};
}
// A figure column, summed unless told otherwise. Prices and day counts must pass false, or their
// footers would add them up.
TStockColumn num(const QString& title, double w, const QString& f, TCell cell, bool summed = true) {
    return {title, w, f, cell, summed, false};
}

// The columns of a numbered item: number, card file, code, name and (a width above 0) unit, blanked on the item's
// second and later rows.
std::vector<TStockColumn> numberedItem(double nazwa, double jm) {
    // The running number is not marked as an item cell, since its own expression already blanks it
    // on later rows.
    std::vector<TStockColumn> c{{QStringLiteral("Lp"), 24, QStringLiteral("LLp"), TCell::Text},
                                text(QStringLiteral("WK"), 22, QStringLiteral("WK"), true),
                                text(QStringLiteral("Indeks"), CodeWidth, QStringLiteral("Indeks"), true),
                                text(QStringLiteral("Nazwa"), nazwa, QStringLiteral("Nazwa"), true)};
    // With a width of 0 the unit is left out here; "Stany magazynowe" does so and places its own
    // unit column beside the quantity.
    if (jm > 0)
        c.push_back(text(QStringLiteral("Jm"), jm, QStringLiteral("Jm"), true));
    return c;
}

// Both lists are taken by value, so the appended result does not change the lists passed in.
std::vector<TStockColumn> with(std::vector<TStockColumn> a, std::vector<TStockColumn> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The columns shared by the two opening balances, which differ only in the field that holds the
// delivery date. The price is a Money column without a sum, not a Price one, so the space under it
// stays blank where other statements print an average.
std::vector<TStockColumn> balanceColumns(const QString& date) {
    return with(numberedItem(150, 24),
                {num(QStringLiteral("Ilość"), 66, QStringLiteral("BO"), TCell::Qty),
                 num(QStringLiteral("Cena/ewidencyjna"), 60, QStringLiteral("CenaZakupu"), TCell::Money, false),
                 num(QStringLiteral("Wartość"), 70, QStringLiteral("Wartosc"), TCell::Money),
                 {QStringLiteral("Data/dostawy"), 60, date, TCell::Date}});
}

// The table behind the statements of this class. Each entry names its form class, title and
// routine, then the seven switches in their declared order, the item key, the numbering, the group
// limit, the columns and the kind. Field names must match the routine's result exactly, and a
// Price column needs summed quantity and value columns under the names that layout looks for.
const QList<TStockSpec>& specs() {
    // Built once, on the first call, and then handed out by reference; the forms keep pointing
    // into it.
    static const QList<TStockSpec> list{
        {QStringLiteral("TR_StanWart"),
         QStringLiteral("Stan wartościowy magazynu"),
         QStringLiteral("rp_StanWartA"),
         false,
         false,
         false,
         false,
         false,
         false,
         true,
         QString(),
         false,
         100,
         {text(QStringLiteral("Asortyment"), 260, QStringLiteral("Asortyment")),
          num(QStringLiteral("W cenie ewidencyjnej/na pocz.miesiąca"), 120, QStringLiteral("WartZakP"), TCell::Money),
          num(QStringLiteral("/na dzień"), 120, QStringLiteral("WartZakK"), TCell::Money)},
         TStockSpec::Stock,
         QString()},
        {QStringLiteral("TR_StanWartI"), QStringLiteral("Stany magazynowe"), QStringLiteral("rp_StanWartI"), true,
         false, true, true, false, false, false, QStringLiteral("Indeks"), true, 150,
         // The landscape page's room goes to the name and to quantities and values of nine digits.
         with(numberedItem(170, 0),
              {num(QStringLiteral("Cena/ewidencyjna"), 60, QStringLiteral("CenaZak"), TCell::Price, false),
               text(QStringLiteral("Nr partii/lot"), 60, QStringLiteral("NrPartii")),
               text(QStringLiteral("Kraj/poch."), 26, QStringLiteral("IDKrajuPochTowaru")),
               num(QStringLiteral("Stan końcowy/ilość (j.m.)"), 86, QStringLiteral("IloscKoniec"), TCell::QtyByUnit),
               text(QString(), 24, QStringLiteral("Jm")),
               num(QStringLiteral("/ilość (kg)"), 60, QStringLiteral("IloscKGKoniec"), TCell::Kg),
               num(QStringLiteral("/wartość"), 96, QStringLiteral("WartZakK"), TCell::Money),
               {QStringLiteral("Data/dostawy"), 60, QStringLiteral("DataDostawy"), TCell::Date},
               {QStringLiteral("Termin/ważności"), 60, QStringLiteral("TerminPrzydDoSpoz"), TCell::Date},
               text(QStringLiteral("Kolor     "), 70, QStringLiteral("NazwaK"))}),
         TStockSpec::Stock, QString()},
        {QStringLiteral("TR_StanWartI_Szt"),
         QStringLiteral("Stany magazynowe"),
         QStringLiteral("rp_StanWartI_1"),
         false,
         false,
         true,
         false,
         false,
         false,
         false,
         QString(),
         false,
         150,
         {text(QStringLiteral("WK"), 22, QStringLiteral("WK")),
          text(QStringLiteral("Indeks"), CodeWidth, QStringLiteral("Indeks")),
          text(QStringLiteral("Nazwa"), 200, QStringLiteral("Nazwa")),
          text(QStringLiteral("Jm"), 28, QStringLiteral("Jm")),
          num(QStringLiteral("Stan końcowy/ilość (jm)"), 80, QStringLiteral("IloscKoniec"), TCell::Qty),
          num(QStringLiteral("/ilość dostaw"), 70, QStringLiteral("IloscSzt"), TCell::Money)},
         TStockSpec::Stock,
         QString()},
        {QStringLiteral("TR_StanPrzetI"), QStringLiteral("Towary przeterminowane"), QStringLiteral("rp_StanPrzetI"),
         true, true, true, false, false, false, false, QStringLiteral("Indeks"), true, 150,
         with(numberedItem(170, 24),
              {num(QStringLiteral("Cena/ewidencyjna"), 60, QStringLiteral("CenaZak"), TCell::Price, false),
               text(QStringLiteral("Nr partii/lot"), 60, QStringLiteral("NrPartii")),
               text(QStringLiteral("Kraj/poch."), 26, QStringLiteral("IDKrajuPochTowaru")),
               num(QStringLiteral("Stan końcowy/ilość"), 70, QStringLiteral("IloscKoniec"), TCell::Qty),
               num(QStringLiteral("/wartość"), 70, QStringLiteral("WartZakK"), TCell::Money),
               {QStringLiteral("Termin/ważności"), 60, QStringLiteral("TerminPrzydDoSpoz"), TCell::Date},
               num(QStringLiteral("Przet./dni"), 40, QStringLiteral("Przet"), TCell::Whole, false)}),
         TStockSpec::Stock, QString()},
        {QStringLiteral("TR_StanyObroty1"),
         QStringLiteral("Stany i obroty magazynowe"),
         QStringLiteral("rp_ObrotyMag1"),
         true,
         false,
         false,
         false,
         true,
         true,
         false,
         QString(),
         false,
         150,
         {text(QStringLiteral("WK"), 22, QStringLiteral("WK")),
          text(QStringLiteral("Indeks"), CodeWidth, QStringLiteral("Indeks")),
          text(QStringLiteral("Nazwa"), 132, QStringLiteral("Nazwa")),
          text(QStringLiteral("Jm"), 28, QStringLiteral("Jm")),
          num(QStringLiteral("BO/ilość"), 74, QStringLiteral("IBO"), TCell::Zero2),
          num(QStringLiteral("/wartość"), 76, QStringLiteral("WBO"), TCell::Zero2),
          num(QStringLiteral("Przychody/ilość"), 74, QStringLiteral("IP"), TCell::Zero2),
          num(QStringLiteral("/wartość"), 76, QStringLiteral("WP"), TCell::Zero2),
          num(QStringLiteral("Rozchody/ilość"), 74, QStringLiteral("IR"), TCell::Zero2),
          num(QStringLiteral("/wartość"), 76, QStringLiteral("WR"), TCell::Zero2),
          num(QStringLiteral("Cena/ewidencyjna"), 66, QStringLiteral("CK"), TCell::Price, false),
          num(QStringLiteral("Stan końcowy/ilość"), 76, QStringLiteral("IKo"), TCell::Zero2),
          num(QStringLiteral("/wartość"), 76, QStringLiteral("WKo"), TCell::Zero2)},
         TStockSpec::Stock,
         QString()},
        {QStringLiteral("TR_StanyObroty2"), QStringLiteral("Stany i obroty magazynowe"),
         QStringLiteral("rp_ObrotyMag2"), true, false, true, false, true, false, false, QStringLiteral("Indeks"), true,
         150,
         with(numberedItem(170, 28),
              {num(QStringLiteral("BO/(ilość)"), 80, QStringLiteral("IloscPocz"), TCell::Qty),
               num(QStringLiteral("Przychody/miesiąc"), 80, QStringLiteral("PrzMies"), TCell::Qty),
               num(QStringLiteral("/narastająco"), 80, QStringLiteral("PrzNar"), TCell::Qty),
               num(QStringLiteral("Rozchody/miesiąc"), 80, QStringLiteral("RozMies"), TCell::Qty),
               num(QStringLiteral("/narastająco"), 80, QStringLiteral("RozNar"), TCell::Qty),
               num(QStringLiteral("Stan końcowy/ilość"), 80, QStringLiteral("IloscKoniec"), TCell::Qty)}),
         TStockSpec::Stock, QString()},
        {QStringLiteral("TR_StanBO"), QStringLiteral("Bilans otwarcia systemu"), QStringLiteral("rp_StanBO"), false,
         false, false, false, false, false, false, QStringLiteral("WK+Indeks"), true, 150,
         balanceColumns(QStringLiteral("Data_Wystawienia")), TStockSpec::Balance, QString()},
        {QStringLiteral("TR_StanBO_OkrSpr"), QStringLiteral("Bilans otwarcia roku obrotowego"),
         QStringLiteral("rp_StanBO_OkrSpr"), false, false, false, false, false, false, false,
         QStringLiteral("WK+Indeks"), true, 150, balanceColumns(QStringLiteral("DataDostawy")), TStockSpec::BalanceYear,
         QString()},
        {QStringLiteral("TR_NiezgStany"),
         QStringLiteral("Niezgodne stany magazynowe"),
         QStringLiteral("sp_StanyNiezgodne"),
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         QString(),
         false,
         150,
         {text(QStringLiteral("WK"), 22, QStringLiteral("WK")),
          text(QStringLiteral("Indeks"), CodeWidth, QStringLiteral("Indeks")),
          text(QStringLiteral("Nazwa"), 200, QStringLiteral("Nazwa")),
          text(QStringLiteral("Jm"), 24, QStringLiteral("Jm")),
          num(QStringLiteral("Ilość /kartoteka"), 80, QStringLiteral("IloscS"), TCell::Qty, false),
          num(QStringLiteral("/dokumenty"), 80, QStringLiteral("IloscD"), TCell::Qty, false)},
         TStockSpec::Check,
         QStringLiteral("Stany magazynowe zgodne z dokumentami")},
        {QStringLiteral("TR_StanWartD"),
         QStringLiteral("Stan magazynu"),
         QStringLiteral("rp_StanMagDni"),
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         QString(),
         false,
         100,
         {{QStringLiteral("Dzień"), 70, QStringLiteral("Dzien"), TCell::Date},
          num(QStringLiteral("Stan magazynu/Ilość"), 100, QStringLiteral("Il"), TCell::Qty, false),
          num(QStringLiteral("/Wart. wg cen ewid."), 100, QStringLiteral("Zakup"), TCell::Money, false),
          num(QStringLiteral("Sprzedaż/od początku roku"), 110, QStringLiteral("Sprz"), TCell::Money, false)},
         TStockSpec::Days,
         QString()},
        {QStringLiteral("TR_BrakRuchu"), QStringLiteral("Wykaz indeksów nie wykazujących ruchu"),
         QStringLiteral("rp_BrakRuchu"), true, false, false, false, false, false, false, QStringLiteral("WK+Indeks"),
         true, 150,
         with(numberedItem(170, 24),
              {{QStringLiteral("Data/dostawy"), 60, QStringLiteral("DataDostawy"), TCell::Date},
               num(QStringLiteral("Cena/ewidencyjna"), 64, QStringLiteral("Cena"), TCell::Price, false),
               num(QStringLiteral("S  t  a  n/ilość"), 70, QStringLiteral("Ilosc"), TCell::Qty),
               num(QStringLiteral("/wartość"), 70, QStringLiteral("Wartosc"), TCell::Money),
               num(QStringLiteral("%  /st.mag."), 50, QStringLiteral("Pr"), TCell::Pct)}),
         TStockSpec::Slow, QString()},
        {QStringLiteral("TR_WiekowanieZapasu"), QStringLiteral("Wiekowanie stanu magazynowego"),
         QStringLiteral("rp_WiekowanieZapasu"), true, false, false, false, false, false, false,
         QStringLiteral("WK+Indeks"), true, 150,
         with(numberedItem(150, 28),
              {num(QStringLiteral("Do 30 dni/ilość"), 80, QStringLiteral("Do30"), TCell::Qty),
               num(QStringLiteral("31 do 60 dni/ilość"), 80, QStringLiteral("Do60"), TCell::Qty),
               num(QStringLiteral("61 do 90 dni/ilość"), 80, QStringLiteral("Do90"), TCell::Qty),
               num(QStringLiteral("powyżej 90 dni/ilość"), 80, QStringLiteral("Pow90"), TCell::Qty),
               num(QStringLiteral("Do 30 dni/wartość"), 80, QStringLiteral("WartDo30"), TCell::Money),
               num(QStringLiteral("31 do 60 dni/wartość"), 80, QStringLiteral("WartDo60"), TCell::Money),
               num(QStringLiteral("61 do 90 dni/wartość"), 80, QStringLiteral("WartDo90"), TCell::Money),
               num(QStringLiteral("powyżej 90 dni/wartość"), 80, QStringLiteral("WartPow90"), TCell::Money)}),
         TStockSpec::Ageing, QString()},
        {QStringLiteral("TR_StanDost"),
         QStringLiteral("Stany magazynowe dla zamówień"),
         QStringLiteral("rp_StanDost"),
         true,
         false,
         true,
         false,
         false,
         false,
         false,
         QString(),
         false,
         150,
         {text(QStringLiteral("WK"), 22, QStringLiteral("WK")),
          text(QStringLiteral("Indeks"), CodeWidth, QStringLiteral("Indeks")),
          text(QStringLiteral("Nazwa"), 200, QStringLiteral("Nazwa")),
          text(QStringLiteral("Jm"), 28, QStringLiteral("Jm")),
          num(QStringLiteral("Stan/magazynu"), 70, QStringLiteral("IloscKoniec"), TCell::Plain),
          num(QStringLiteral("Rezerwacja/(ilość zam.)"), 76, QStringLiteral("Rezerwacja"), TCell::Plain),
          num(QStringLiteral("Brak"), 64, QStringLiteral("Brak"), TCell::Plain),
          num(QStringLiteral("Ilość/dostępna"), 70, QStringLiteral("Dostepny"), TCell::Plain),
          num(QStringLiteral("Przekroczenie/stanu min."), 76, QStringLiteral("PrzekrMin"), TCell::Plain)},
         TStockSpec::Stock,
         QString(),
         true},
    };
    return list;
}

} // namespace

} // namespace kalvero::statements

namespace kalvero {

// The first seven statements have their own registration functions; the last call registers the
// entries of specs(), with TStockStatement as their form class. A new statement that fits the
// table therefore needs only an entry there and no call here.
void InstallStockStatements() {
    statements::RegisterItemJournal();
    statements::RegisterWarehouseTurnover();
    statements::RegisterBatchTurnover();
    statements::RegisterSelectedStock();
    statements::RegisterStockTurnover();
    statements::RegisterValueByCode();
    statements::RegisterMinimumStock();
    statements::RegisterStatementTable<statements::TStockStatement>(statements::specs());
}

} // namespace kalvero
