/*
 * Prints sales spread over periods in three shapes: twelve periods counted from a date, a year cut
 * into months or four-week ranges, and the weeks of one month. A table of specs picks the shape,
 * and one statement class serves them all. Its constructor reads and checks the parameters, runs
 * the matching database routine into m_rows and then builds the layout, which it skips after a
 * failure. The layout stores closures that read the rows and the running sums at print time, so
 * the statement has to live until printing ends.
 */
#include "RU_SprzOkresy.h"

#include "RU_Naleznosci.h"
#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The kind decides which parameters are read, which routine runs and which layout is built;
// TwelvePeriods and YearTable share prepare() and lay(), WeeksOfMonth has a pair of its own.
enum class TPeriodKind { TwelvePeriods, YearTable, WeeksOfMonth };

struct TPeriodSpec {
    QString formClass, title;
    TPeriodKind kind;
};

// Gives the name of a numbered result column, padded to two digits: prefix Kol with 3 gives Kol03,
// with 12 gives Kol12. Cells and sums look their columns up by these names.
QString colName(const char* prefix, int i) {
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Zeros print as a hyphen in the period tables.
TPrintedNumber cell(const QVariant& v, int decimals) {
    // A NULL is replaced by the text 0 first, so a period without a figure prints the same hyphen
    // as a period whose figure is zero.
    return MoneyText(v.isNull() ? QVariant(QStringLiteral("0")) : v, QStringLiteral("-  "), decimals);
}

class TPeriodAnalysis : public TStatement {
public:
    // All the work is done on construction. The preparing step may refuse the statement or fail,
    // and then no layout is built from rows that were never fetched.
    TPeriodAnalysis(TMyReport& r, const TPeriodSpec& spec) : TStatement(r), m_spec(spec) {
        if (spec.kind == TPeriodKind::WeeksOfMonth) {
            prepareWeeks();
            if (!Failed())
                layWeeks();
            return;
        }
        prepare();
        if (!Failed())
            lay();
    }
    // The pointer leads to a member, so it is good only as long as this statement exists.
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    bool twelve() const { return m_spec.kind == TPeriodKind::TwelvePeriods; }

    // A whole number or nothing; anything else refuses the statement.
    bool whole(const QString& t, const QString& what, QVariant& out) {
        QString error;
        if (ParseOptionalWhole(t, what, out, &error))
            return true;
        // Callers join these calls with ||, so the first text that is no whole number refuses the
        // statement and the later ones are not looked at.
        refuse(QStringLiteral("\r\n") + error);
        return false;
    }

    // Fills the captions and m_rows for the two kinds that lay() prints. The numbers are checked
    // before run(), so a mistyped one ends here without a query.
    void prepare() {
        int kind = 2, year = Clock::today().year();
        QDate from;
        QString mag, wk, as, indeks, client, region;
        readParams([&](TStatementParams& p) {
            kind = p.integer(QStringLiteral("TypOkresu"), 2);
            // The start date and the region are read for the twelve periods, the year for the year
            // table. In the year table the region stays empty, which also keeps its memo line
            // away.
            if (twelve())
                from = p.date(QStringLiteral("DataOd"), FarDate);
            else
                year = p.integer(QStringLiteral("Data_R"), Clock::today().year());
            mag = p.textOr(QStringLiteral("NrMag"), QString());
            wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
            as = p.textOr(QStringLiteral("StanWart_Asort"), QString());
            indeks = p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
            client = p.textOr(QStringLiteral("AnUpusty_Odbiorca"), QString());
            if (twelve())
                region = p.textOr(QStringLiteral("Region"), QString());
        });
        QString letter;
        if (twelve()) {
            static const char* const texts[] = {
                "kolejne dni od daty wystawienia: ", "kolejne tygodnie od daty wystawienia: ",
                "kolejne miesiące od daty wystawienia: ", "kolejne kwartały od daty wystawienia: "};
            // Values 0 to 3 pick days, weeks, months or quarters; all others become 4, the years.
            // So 2 gives the letter M and the months text, while 7 or -1 gives R and the text
            // written out below, as texts has four entries.
            const int k = kind >= 0 && kind <= 3 ? kind : 4;
            letter = QString(QLatin1Char("DTMKR"[k]));
            m_period = (k < 4 ? QString::fromUtf8(texts[k]) : QStringLiteral("kolejne lata od daty wystawienia: ")) +
                       DateText(from);
        } else if (kind == 2) {
            // This routine is given small letters, m or t, unlike the capitals sent for the twelve
            // periods.
            letter = QStringLiteral("m");
            m_period = QStringLiteral("kolejne miesiące roku %1").arg(year);
            // Thirteen captions for thirteen columns: the months fill twelve and the last stays
            // blank, so that lay() can use one column count for months and week ranges.
            m_captions = {QStringLiteral("sty"),
                          QStringLiteral("lut"),
                          QStringLiteral("mar"),
                          QStringLiteral("kwi"),
                          QStringLiteral("maj"),
                          QStringLiteral("cze"),
                          QStringLiteral("lip"),
                          QStringLiteral("sie"),
                          QStringLiteral("wrz"),
                          QStringLiteral("paź"),
                          QStringLiteral("lis"),
                          QStringLiteral("gru"),
                          QString()};
        } else {
            letter = QStringLiteral("t");
            m_period = QStringLiteral("przedziały tygodni w roku %1").arg(year);
            // i = 0 gives 1-4 and i = 12 gives 49-52, so thirteen ranges cover 52 weeks. Every
            // TypOkresu other than 2 ends up here.
            for (int i = 0; i < 13; ++i)
                m_captions << QStringLiteral("%1-%2").arg(i * 4 + 1).arg(i * 4 + 4);
        }
        m_cardFile = QStringLiteral("Wszystkie kartoteki");
        QVariant nrMag, nrWk, asort, id;
        if (!whole(mag, QStringLiteral("Numer magazynu"), nrMag) ||
            !whole(wk, QStringLiteral("Wyróżnik kartoteki"), nrWk) ||
            !whole(as, QStringLiteral("Numer asortymentu"), asort) ||
            !whole(client, QStringLiteral("Numer odbiorcy"), id))
            return;
        run([&] {
            firmAndWarehouse(mag);
            if (!nrWk.isNull()) {
                // With a name found the header reads (5)Name; otherwise it falls back to the
                // number as typed, so the reader still sees that a filter was applied.
                const auto n = CardFileName(conn(), nrWk.toInt());
                m_cardFile = n ? QLatin1Char('(') + wk + QLatin1Char(')') + *n : QStringLiteral("Kartoteka: ") + wk;
            }
            if (!asort.isNull()) {
                const auto n = AssortmentPathName(conn(), asort.toInt());
                m_memo << (n ? QStringLiteral("Asortyment: (") + as + QLatin1Char(')') + *n
                             : QStringLiteral("Asortyment: ") + as);
            }
            if (!id.isNull())
                m_memo << QStringLiteral("Odbiorca: ") + client;
            if (!region.isEmpty())
                m_memo << QStringLiteral("Region: ") + region;
            // A blank index goes to the routine as a typed NULL, not as an empty text; the region
            // below is treated likewise.
            const QVariant ind = indeks.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(indeks);
            // Arguments go by position. The first routine takes the start date and ends with the
            // region; the second takes the year and no region.
            if (twelve())
                m_rows = RunRoutine(conn(), QStringLiteral("wk_SprzedazWOkresie"),
                                    {letter, from, nrMag, nrWk, asort, ind, id,
                                     region.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(region)});
            else
                m_rows = RunRoutine(conn(), QStringLiteral("wk_SprzedazWOkresieT_M"),
                                    {letter, year, nrMag, nrWk, asort, ind, id});
        });
    }

    // Lays out one table for both kinds. Column 0 holds the row's label, columns 1 to n the
    // periods and, in the year table, column n + 1 the row's total; the period number therefore
    // doubles as the column index below.
    void lay() {
        // A4 landscape is 297 mm wide; two margins of 10 mm leave 277.
        const double w = Mm(277);
        m_l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_spec.title);
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        const int n = twelve() ? 12 : 13;
        TColumns k;
        // The widths come to 972 for the twelve periods (36 + 12 * 78) and 992 for the year table
        // (24 + 13 * 68 + 84); a wider column has to be won back from the others to stay within w.
        k.col(twelve() ? QStringLiteral("Rok") : QString(), twelve() ? 36 : 24, Qt::AlignRight);
        for (int i = 1; i <= n; ++i)
            k.col(twelve() ? QString::number(i) : m_captions.value(i - 1), twelve() ? 78 : 68, Qt::AlignRight, 2);
        if (!twelve())
            k.col(QStringLiteral("RAZEM"), 84, Qt::AlignRight, 2);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(40).font(Bold, 7);
        ch.add(Label(QStringLiteral("Kontrahent (NIP)")).at(0, 2, 200, 11));
        if (!twelve())
            ch.add(Label(QStringLiteral("Indeks      Nazwa towaru")).at(0, 13, 200, 11));
        // The heading is centred over the period columns, from the left edge of column 1 to the
        // right edge of column n, leaving out the label and RAZEM.
        ch.add(Label(twelve() ? QStringLiteral("wartość sprzedaży") : QStringLiteral("ilość (wielkość) sprzedaży"))
                   .at(k.left(1), 13, k.left(n) + k.width(n) - k.left(1), 11)
                   .center());
        ch.row(k, k.titles(), 26, 11);
        ch.add(HLine().at(0, 39, w, 0.5).pen(0.5));

        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupKlient"),
                            [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("IDOdbiorcy"))); });
        TReportBand& gh = g.Header();
        gh.height(14).font(Bold, 8).add(Expr([](const TReportContext& c) {
                                            return c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(" - ") +
                                                   c.text(QStringLiteral("Nazwa_Firmy")) + QStringLiteral(" (NIP: ") +
                                                   c.text(QStringLiteral("NIP")) + QLatin1Char(')');
                                        }).at(0, 1, w, 12));
        TReportBand& gf = g.Footer();
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.font(Regular, 7);
        const char* qtyPrefix = "Kol";
        // In the year table a row carries quantities in Kol01 to Kol13 and values in KolWar01 to
        // KolWar13: the cells print the first, the sums add the second. For twelve periods the Kol
        // columns are both printed and summed.
        const char* valuePrefix = twelve() ? "Kol" : "KolWar";
        if (twelve()) {
            d.height(12);
            std::vector<TReportControl> cells{Field(QStringLiteral("Rok"))};
            for (int i = 1; i <= n; ++i) {
                const QString c = colName(qtyPrefix, i);
                cells.push_back(Expr([c](const TReportContext& x) { return cell(x.field(c), 2); }));
            }
            d.row(k, std::move(cells), 0, 11);
        } else {
            d.height(24);
            d.add(Expr([](const TReportContext& c) {
                      return c.text(QStringLiteral("Indeks")) + QStringLiteral("   ") + c.text(QStringLiteral("Nazwa"));
                  }).at(0, 0, w, 11));
            // The empty label takes column 0; without it the quantities would move one column to
            // the left.
            std::vector<TReportControl> cells{Label(QString())};
            for (int i = 1; i <= n; ++i) {
                const QString c = colName(qtyPrefix, i);
                cells.push_back(Expr([c](const TReportContext& x) { return cell(x.field(c), 3); }));
            }
            // The row's total is worked out at print time from the thirteen quantities. One that
            // is NULL or unreadable counts as zero: 2, NULL and 3.5 with zeros elsewhere give 5.5.
            cells.push_back(Expr([n](const TReportContext& x) {
                Currency s;
                for (int i = 1; i <= n; ++i)
                    s += Currency::fromVariant(x.field(colName("Kol", i))).value_or(Currency());
                return cell(s.toString(), 3);
            }));
            d.row(k, std::move(cells), 12, 11);
        }
        // values[i - 1] belongs to period i; sumLine reads the sums back with the same shift.
        std::vector<TValueFn> values;
        for (int i = 1; i <= n; ++i) {
            const QString c = colName(valuePrefix, i);
            values.push_back([c](const TReportContext& x) { return x.field(c); });
        }
        // k can be captured by reference because sumLine is called only within lay(). The cells it
        // creates run later, when k is gone, so they hold copies of the shared sums and the index.
        auto sumLine = [&k, n](TReportBand& b, const QString& caption, std::shared_ptr<TBandSums> s) {
            b.add(Label(caption).at(0, 2, 160, 12));
            for (int i = 1; i <= n; ++i)
                b.add(Expr([s, i](const TReportContext&) { return cell(s->value(size_t(i - 1)), 2); })
                          .at(k.left(i), 14, k.width(i), 11)
                          .right());
        };
        if (!twelve()) {
            // Every client closes with the values of its sales, one item or many.
            auto client = std::make_shared<TBandSums>(values);
            // The client's sums go back to zero at the start of its group and take in a row once
            // it has printed, so the footer finds them complete.
            g.onStart([client](const TReportContext&) { client->reset(); });
            d.afterPrint([client](TBandEvent& e) { client->add(e.ctx); });
            gf.height(28).font(Bold, 7);
            sumLine(gf, QStringLiteral("Sprzedaż zł"), client);
        } else {
            gf.height(4);
        }
        auto all = std::make_shared<TBandSums>(values);
        // In the year table this is a second handler on the band, besides the client's. These sums
        // are not reset and so run through all groups to the summary.
        d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        TReportBand& s = m_l.Summary();
        s.height(28).font(Bold, 7);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        sumLine(s, twelve() ? QStringLiteral("RAZEM") : QStringLiteral("RAZEM netto zł"), all);
    }

    // Year and month are read as text, not as integers, so that whole() can refuse a mistyped one
    // and the caption can show them as given.
    void prepareWeeks() {
        QString year, month, mag, wk, as, client;
        int co = 1;
        const QDate today = Clock::today();
        readParams([&](TStatementParams& p) {
            year = p.textOr(QStringLiteral("Data_R"), QString::number(today.year()));
            month = p.textOr(QStringLiteral("Data_M"), QString::number(today.month()));
            mag = p.textOr(QStringLiteral("NrMag"), QString());
            wk = p.text(QStringLiteral("SprzInd_WK"));
            as = p.text(QStringLiteral("StanWart_Asort"));
            client = p.textOr(QStringLiteral("AnUpusty_Odbiorca"), QString());
            co = p.integer(QStringLiteral("StatSprz_Jak"), 1);
        });
        m_period = QStringLiteral("Analiza sprzedaży tygodniami - miesiąc: ") + month + QStringLiteral(" / ") + year;
        // StatSprz_Jak 0 lists items. The flag changes just the heading of the first column; the
        // routine gets the setting itself as its last argument.
        m_byItem = co == 0;
        QVariant rok, mm, nrMag, nrWk, asort, id;
        if (!whole(year, QStringLiteral("Rok"), rok) || !whole(month, QStringLiteral("Miesiąc"), mm) ||
            !whole(mag, QStringLiteral("Numer magazynu"), nrMag) ||
            !whole(wk, QStringLiteral("Wyróżnik kartoteki"), nrWk) ||
            !whole(as, QStringLiteral("Numer asortymentu"), asort) ||
            !whole(client, QStringLiteral("Numer odbiorcy"), id))
            return;
        // whole() lets a blank through as NULL, so it is caught here together with figures out of
        // range: month 12 of 2024 passes, month 13 or year 24 does not.
        if (rok.isNull() || mm.isNull() || mm.toInt() < 1 || mm.toInt() > 12 || rok.toInt() < 1900 ||
            rok.toInt() > 9999)
            return refuse(QStringLiteral("\r\nNieprawidłowy miesiąc: ") + month + QStringLiteral(" / ") + year);
        m_cardFile = QStringLiteral("Wszystkie kartoteki");
        run([&] {
            firmAndWarehouse(mag);
            if (!nrWk.isNull())
                if (const auto n = CardFileName(conn(), nrWk.toInt()))
                    m_cardFile = QLatin1Char('(') + wk + QLatin1Char(')') + *n;
            m_memo << QStringLiteral("Wybrane opcje:");
            if (!asort.isNull()) {
                const auto n = AssortmentPathName(conn(), asort.toInt());
                m_memo << (n ? QStringLiteral(" - asortyment: (") + as + QLatin1Char(')') + *n
                             : QStringLiteral(" - asortyment: ") + as);
            }
            if (!id.isNull())
                m_memo << QStringLiteral("Odbiorca: ") + client;
            // One line means that the heading stands alone, with no option under it.
            if (m_memo.size() == 1)
                m_memo.clear();
            m_rows = RunRoutine(conn(), QStringLiteral("rp_AnSprzAs"), {rok, mm, nrMag, nrWk, asort, id, co});
        });
    }

    void layWeeks() {
        // Eleven figures of a line at 6 points take the landscape page: amounts of nine digits whole.
        const double w = Mm(277);
        m_l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_spec.title);
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        TColumns k;
        // The order is fixed: column 0 the name, 1 to 5 quantities, 6 to 10 values, 11 the average
        // price. The spanning titles and the cells pushed below count on it.
        k.col(m_byItem ? QStringLiteral("Indeks/Nazwa") : QStringLiteral("Asortyment"), 200, Qt::AlignLeft, 4);
        // The sums of the month take their titles whole.
        for (const char* t : {"I tydz.", "II tydz.", "III tydz.", "IV tydz.", "Razem il."})
            k.col(QString::fromUtf8(t), t[0] == 'R' ? 70 : 64, Qt::AlignRight, 4);
        // The first letter R marks the month's total among the titles and gives it the wider
        // column.
        for (const char* t : {"I tydz.", "II tydz.", "III tydz.", "IV tydz.", "Razem wart."})
            k.col(QString::fromUtf8(t), t[0] == 'R' ? 78 : 72, Qt::AlignRight, 4);
        k.col(QStringLiteral("średnia"), 60, Qt::AlignRight, 4);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 6);
        ch.add(Label(QStringLiteral("Z e s t a w i e n i e   i l o ś c i o w e"))
                   .at(k.left(1), 2, k.left(5) + k.width(5) - k.left(1), 11)
                   .center());
        ch.add(Label(QStringLiteral("Z e s t a w i e n i e   w a r t o ś c i o w e"))
                   .at(k.left(6), 2, k.left(10) + k.width(10) - k.left(6), 11)
                   .center());
        ch.add(Label(QStringLiteral("Cena")).at(k.left(11), 2, k.width(11), 11).right());
        ch.row(k, k.titles(), 14, 11);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));
        TDataLevel& m = m_l.Master(QStringLiteral("SP_ZestDokum"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupGl"),
                            [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("Gl"))); });
        TReportBand& gh = g.Header();
        // The header takes no space; it is there for its event, which marks the start of a group.
        gh.height(0);
        g.Footer().height(4);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(12).font(Regular, 6);
        // The two handlers at the end find this cell by its name, so the name has to be the same
        // here and there.
        std::vector<TReportControl> cells{Field(QStringLiteral("Symbol")).named(QStringLiteral("Symbol")).stretch()};
        // f is captured as a pointer, which still holds at print time because it points to a
        // string literal.
        for (const char* f : {"Ilosc1", "Ilosc2", "Ilosc3", "Ilosc4", "Ilosc"})
            cells.push_back(Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), {}, 3); }));
        for (const char* f : {"Wartosc1", "Wartosc2", "Wartosc3", "Wartosc4", "Wartosc", "SrCena"})
            cells.push_back(Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f))); }));
        d.row(k, std::move(cells), 0, 11);
        // The first line of each group names it in bold.
        TReportBand* detail = &d;
        // Switches the cell to bold before the group's first row; the detail's own event puts it
        // back after that row, so the second row is regular again. Both closures keep a pointer to
        // the band, which belongs to m_l.
        gh.afterPrint([detail](TBandEvent&) { detail->control(QStringLiteral("Symbol")).font(Bold, 6); });
        d.afterPrint([detail](TBandEvent&) { detail->control(QStringLiteral("Symbol")).font(Regular, 6); });
    }

    // A reference into the static list in specs(), not a copy.
    const TPeriodSpec& m_spec;
    TReportLayout m_l;
    TReportTable m_rows;
    QString m_cardFile;
    // Titles of the period columns, filled by prepare() for the year table only.
    QStringList m_captions;
    bool m_byItem = false;
};

// Built at the first call and kept until the program ends, as the statements hold references to
// its entries.
const QList<TPeriodSpec>& specs() {
    static const QList<TPeriodSpec> s{
        {QStringLiteral("TR_AnSprzOkr"), QStringLiteral("Analiza sprzedaży w okresie"), TPeriodKind::TwelvePeriods},
        {QStringLiteral("TR_AnSprzT_M"), QStringLiteral("Analiza sprzedaży ilościowo/wartościowa w okresie"),
         TPeriodKind::YearTable},
        {QStringLiteral("TR_ZestAnSprzTyg"), QStringLiteral("Analiza sprzedaży tygodniami"), TPeriodKind::WeeksOfMonth},
    };
    return s;
}

} // namespace

// The whole table is handed over in one call: a further analysis needs an entry in specs(), and
// code of its own only when its kind is new.
void RegisterPeriodAnalyses() {
    RegisterStatementTable<TPeriodAnalysis>(specs());
}

} // namespace kalvero::statements
