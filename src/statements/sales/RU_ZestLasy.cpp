/*
 * Builds two printed statements over timber rows: turnover on upright A4 pages and transaction
 * documents on sideways ones. Each constructor has the shared base read the parameters, check them
 * and fetch the rows with one database routine, and lays out its bands only if nothing failed on
 * the way. The layout number read with the parameters goes to the routine as well as steering
 * captions and footers. Totals and captions live in shared pointers because the band callbacks
 * that fill and read them run during printing, after the layout function has returned.
 */
#include "RU_ZestLasy.h"

#include "RU_Naleznosci.h"
#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The lower or upper ends of a range list as an array literal of whole numbers (NULL: open end).
QString rangeEnds(const TRangeList& list, bool lower) {
    // Called once for each side, so the two arrays keep the same length and order, and position n
    // in both belongs to range n. The list "1-5,7,10-" gives {1,7,10} for the lower ends and
    // {5,7,NULL} for the upper ones.
    QStringList out;
    for (const TRange& r : list) {
        const auto& v = lower ? r.lo : r.hi;
        out << (v ? QString::number(*v) : QStringLiteral("NULL"));
    }
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

// What both timber statements share: their parameters, header, card-index line, memo and routine.
class TTimberStatement : public TStatement {
public:
    // The pointer leads to a member of the statement, so the layout lives only as long as the
    // statement does.
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

protected:
    using TStatement::TStatement;

    // Reads the shared parameters (and those `more` reads), writes the period after `wording`, the header and the
    // memo, and runs `routine` with the layout as its last argument.
    void prepareTimber(const QString& routine, const QString& wording,
                       const std::function<void(TStatementParams&)>& more) {
        // These locals hold the raw texts as typed. The memo and the card-index caption quote
        // them, while the routine gets the parsed values.
        QDate od, do_;
        QString mag, mask, wk, codes;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), QDate(2005, 1, 1));
            do_ = p.date(QStringLiteral("DataDo"), QDate(2005, 12, 31));
            mag = p.textOr(QStringLiteral("NrMag"), QString());
            mask = p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
            wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
            codes = p.textOr(QStringLiteral("KodyDok"), QString());
            m_layout = p.integer(QStringLiteral("UkladZSLP"), 0);
            // A derived statement reads its own extra parameters here, in the same pass as the
            // shared ones.
            more(p);
        });
        // The turnover statement passes an empty wording, so its period is the bare caption; the
        // document statement puts its own word in front.
        m_period = wording + PeriodCaption(od, do_);
        // Default caption, replaced below only when one card index was chosen and its name was
        // found.
        m_cardFile = QStringLiteral("Wszystkie kartoteki");
        QVariant nrMag, nrWk;
        QString error;
        // All checks come before the database is used: a bad number or list refuses the statement,
        // and neither the name lookup nor the routine runs. The second number is parsed only if
        // the first one was accepted, so the message is about the first bad entry.
        if (!ParseOptionalWhole(mag, QStringLiteral("Numer magazynu"), nrMag, &error) ||
            !ParseOptionalWhole(wk, QStringLiteral("Wyróżnik kartoteki"), nrWk, &error))
            return refuse(QStringLiteral("\r\n") + error);
        // An empty text parses to an empty list, which means no restriction; only an item that
        // cannot be read gives no list at all.
        const auto ranges = ParseRangeList(codes, &error);
        if (!ranges)
            return refuse(QStringLiteral("\r\n") + error);
        // A typed null stands for "no restriction" on the mask and on both code arrays, so the
        // routine can tell an unset filter from an empty text.
        const QVariant nullText(QMetaType(QMetaType::QString));
        // The mask is trimmed before conversion, so one made of blanks alone gives an empty
        // pattern and counts as not set.
        const QString pattern = ItemMaskPattern(mask.trimmed());
        run([&] {
            firmAndWarehouse(mag);
            if (!nrWk.isNull())
                if (const auto n = CardFileName(conn(), nrWk.toInt()))
                    m_cardFile = QLatin1Char('(') + wk + QLatin1Char(')') + *n;
            if (!pattern.isEmpty())
                m_memo << QStringLiteral(" - maska indeksu: ") + mask;
            if (!ranges->isEmpty())
                m_memo << QStringLiteral(" - kody dokumentów: ") + codes;
            // The arguments are positional: period, warehouse, card index, mask pattern, lower
            // ends, upper ends, layout. Both arrays are null together or set together, and this
            // order must match the routine's parameters.
            m_rows = RunRoutine(conn(), routine,
                                {od, do_, nrMag, nrWk, pattern.isEmpty() ? nullText : QVariant(pattern),
                                 ranges->isEmpty() ? nullText : QVariant(rangeEnds(*ranges, true)),
                                 ranges->isEmpty() ? nullText : QVariant(rangeEnds(*ranges, false)), m_layout});
        });
    }

    TReportLayout m_l;
    TReportTable m_rows;
    QString m_cardFile;
    // Chooses the grouping captions and the document footers; the same value is handed to the
    // routine, so rows and captions follow one choice.
    int m_layout = 0;
};

// Turnover grouped by the row's symbol, with quantities in M3 and MP and two values. What a group
// stands for depends on the layout number, and layout 3 lists items with neither group heading nor
// group total.
class TZestObrotyLasy : public TTimberStatement {
public:
    explicit TZestObrotyLasy(TMyReport& r) : TTimberStatement(r) {
        // The empty function says that this statement has no parameters beyond the shared ones.
        prepareTimber(QStringLiteral("rp_ZestObrotyLasy"), QString(), [](TStatementParams&) {});
        // After a refusal or a failed run there are no rows to lay out, so the bands are built
        // only on success.
        if (!Failed())
            lay();
    }

private:
    void lay() {
        const double w = Mm(190);
        m_l.page(QPageSize::A4, false).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, QStringLiteral("Zestawienie obrotów"));
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        // Later code addresses these columns by position: 5 and 6 are the quantities, 7 and 8 the
        // values. Inserting a column before them means shifting the heading spans and the total
        // cells too.
        TColumns k;
        k.col(QStringLiteral("WK"), 20)
            .col(QStringLiteral("Indeks"), CodeWidthAt(7))
            .col(QStringLiteral("Nazwa"), 120)
            .col(QStringLiteral("Jm"), 24)
            .col(QStringLiteral("Cena ewid."), 56, Qt::AlignRight)
            .col(QStringLiteral("M3"), 64, Qt::AlignRight, 6)
            .col(QStringLiteral("MP"), 64, Qt::AlignRight, 6)
            .col(QStringLiteral("z dokumentu"), 76, Qt::AlignRight, 8)
            .col(QStringLiteral("ewidencyjnej"), 76, Qt::AlignRight, 8);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 7);
        // A heading over two columns starts at the left edge of the first and is as wide as the
        // distance to the right edge of the second: left(6) + width(6) - left(5).
        ch.add(
            Label(QStringLiteral("I  l  o  ś  ć")).at(k.left(5), 2, k.left(6) + k.width(6) - k.left(5), 11).center());
        ch.add(
            Label(QStringLiteral("Wartość wg ceny")).at(k.left(7), 2, k.left(8) + k.width(8) - k.left(7), 11).center());
        ch.row(k, k.titles(), 14, 11);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));

        const int layout = m_layout;
        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupKod"),
                            [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("Symbol"))); });
        TReportBand& gh = g.Header();
        // In layout 3 the header has no height and no control, yet the group itself stays defined.
        gh.height(layout == 3 ? 0 : 14).font(Bold, 8);
        if (layout != 3)
            gh.add(Expr([layout](const TReportContext& c) {
                       // Layout 2 shows the name alone; the others put the symbol in front of it,
                       // as in "symbol - name".
                       return layout == 2 ? c.text(QStringLiteral("NazwaS"))
                                          : c.text(QStringLiteral("Symbol")) + QStringLiteral(" - ") +
                                                c.text(QStringLiteral("NazwaS"));
                   }).at(0, 1, w, 12));
        TReportBand& gf = g.Footer();
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(12).font(Regular, 7);
        // The field name is kept as a bare pointer until printing, which works because the callers
        // pass string literals, and those last as long as the program.
        auto m2 = [](const char* f) {
            return Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f))); });
        };
        auto q3 = [](const char* f) {
            return Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), {}, 3); });
        };
        // The cells are matched to the columns by position, so this list must keep the order and
        // number of the column definitions above.
        d.row(k,
              {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")).stretch(),
               Field(QStringLiteral("Jm")), m2("CenaW"), q3("IloscM3"), q3("IloscMP"), m2("WartoscDok"),
               m2("WartoscZak")},
              0, 11);
        auto f = [](const char* n) { return [n](const TReportContext& c) { return c.field(QLatin1String(n)); }; };
        // The order matters to the total cells: entries 0 and 1 are quantities, shown with three
        // decimals, and entries 2 and 3 are values, shown with two.
        const std::vector<TValueFn> values{f("IloscM3"), f("IloscMP"), f("WartoscDok"), f("WartoscZak")};
        auto groupSums = GroupSums(g, {&d}, values);
        // The grand total is a separate sum fed by the detail band and never reset, so resetting
        // the group sums leaves it untouched.
        auto all = std::make_shared<TBandSums>(values);
        d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        auto symbol = std::make_shared<QString>();
        // Keeps the symbol of the group being opened for the footer caption, which reads this copy
        // and not the row at hand.
        gh.beforePrint([symbol](TBandEvent& e) { *symbol = e.ctx.text(QStringLiteral("Symbol")); });
        // The column set is held by reference because it is needed only while the cells are being
        // placed. The caption and the sums are copied into the printed expressions, which are
        // evaluated later.
        auto sums = [&k](TReportBand& b, std::function<QVariant()> caption, TBandSumsPtr s) {
            b.add(Expr([caption](const TReportContext&) { return caption(); })
                      .named(QStringLiteral("L_kod"))
                      .at(0, 2, k.left(5), 12));
            // Total i stands under column 5 + i, so i = 0 is M3 in column 5 and i = 3 is the last
            // value in column 8.
            for (int i = 0; i < 4; ++i)
                b.add(Expr([s, i](const TReportContext&) { return MoneyText(s->value(size_t(i)), {}, i < 2 ? 3 : 2); })
                          .at(k.left(5 + i), 2, k.width(5 + i), 12)
                          .right());
        };
        gf.height(18).font(Bold, 7);
        gf.add(HLine().at(k.left(5), 0, w - k.left(5), 0.5).pen(0.5));
        sums(
            gf,
            [symbol, layout] {
                // The layout number decides what the symbol names: a forest district, a document,
                // a recipient or supplier, or by default a warehouse. Layout 3 needs no caption,
                // since its footer is suppressed below.
                switch (layout) {
                case 1:
                    return QStringLiteral("Razem nadleśnictwo: ") + *symbol;
                case 2:
                    return QStringLiteral("Razem dokument");
                case 3:
                    return QString();
                case 4:
                    return QStringLiteral("Razem odb/dost: ") + *symbol;
                default:
                    return QStringLiteral("Razem magazyn: ") + *symbol;
                }
            },
            groupSums);
        // Item by item there are no groups to close.
        if (layout == 3)
            gf.beforePrint([groupSums](TBandEvent& e) {
                // The footer is skipped, so the sums are cleared by hand here; otherwise one
                // group's figures could run on into the next.
                e.print = false;
                groupSums->reset();
            });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        sums(
            s, [] { return QStringLiteral("O G Ó Ł E M"); }, all);
    }
};

// A band that always takes its turn (so that the bands chained after it follow their own rules) but shows itself
// only when asked: otherwise it takes no room and prints nothing.
void Collapse(TReportBand& b, bool show, double height) {
    // Height and visibility are set in both directions on every call, so a band hidden for one
    // document comes back for the next. Setting only the hidden case would leave it collapsed for
    // the rest of the report.
    b.bandHeight = show ? height : 0;
    for (TReportControl& c : b.controls)
        c.visible = show;
}

// Timber documents in two nested groups, document code outside and single document inside, each
// with its own totals. Codes whose issue direction is 3 also get an "of which" pair of lines under
// both totals.
class TZestDokumLasy : public TTimberStatement {
public:
    explicit TZestDokumLasy(TMyReport& r) : TTimberStatement(r) {
        // Runs in the constructor body, when the members of this class already have their initial
        // values. Called from the base constructor, the function would write a member whose
        // initializer then overwrote the value.
        prepareTimber(QStringLiteral("rp_ZestDokumLasy"), QStringLiteral("wystawionych "),
                      [this](TStatementParams& p) { m_lines = p.integer(QStringLiteral("ProdMozl_Uklad"), 1); });
        if (!Failed())
            lay();
    }

private:
    void lay() {
        const double w = Mm(277);
        m_l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, QStringLiteral("Zestawienie dokumentów transakcyjnych"));
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        // Columns 8 to 11 carry the four summed figures. Total cells, heading spans and separator
        // lines all refer to these positions, so a new column may go behind them but not before
        // them without changing those numbers.
        TColumns k;
        k.col(QStringLiteral("Numer"), 54)
            .col(QStringLiteral("Nr ew."), 40, Qt::AlignRight, 6)
            .col(QStringLiteral("Data"), 62)
            .col(QStringLiteral("WK"), 24)
            .col(QStringLiteral("Indeks"), CodeWidthAt(7))
            .col(QStringLiteral("Nazwa"), 106)
            .col(QStringLiteral("Jm"), 26)
            .col(QStringLiteral("Cena ewid."), 60, Qt::AlignRight)
            .col(QStringLiteral("M3"), 64, Qt::AlignRight)
            .col(QStringLiteral("MP"), 64, Qt::AlignRight)
            .col(QStringLiteral("z dokumentu"), 76, Qt::AlignRight)
            .col(QStringLiteral("ewidencyjnej"), 76, Qt::AlignRight)
            .col(QStringLiteral("Odb./Dost."), 60, Qt::AlignRight, 6)
            .col(QStringLiteral("Numer faktury"), 78)
            .col(QStringLiteral("VAT"), 28)
            .col(QStringLiteral("Mag"), 30, Qt::AlignRight)
            .col(QStringLiteral("Nadl"), 30, Qt::AlignRight)
            .col(QString(), 10);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 7);
        // This heading spans the first three columns, which together describe the document.
        ch.add(Label(QStringLiteral("d o k u m e n t u")).at(k.left(0), 2, k.left(2) + k.width(2) - k.left(0), 11));
        ch.add(
            Label(QStringLiteral("I  l  o  ś  ć")).at(k.left(8), 2, k.left(9) + k.width(9) - k.left(8), 11).center());
        ch.add(Label(QStringLiteral("Wartość wg ceny"))
                   .at(k.left(10), 2, k.left(11) + k.width(11) - k.left(10), 11)
                   .center());
        ch.row(k, k.titles(), 14, 11);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));

        auto f = [](const char* n) { return [n](const TReportContext& c) { return c.field(QLatin1String(n)); }; };
        // The four figures, then the same over the rows with cubic metres only (the "w tym" line).
        auto positive = [](const char* n) {
            return [n](const TReportContext& c) {
                // A missing or unreadable quantity counts as zero, and the test is strictly
                // greater than zero. Rows with zero or negative M3 therefore add "0" here and end
                // up in the second "of which" line.
                const auto m3 = Currency::fromVariant(c.field(QStringLiteral("IloscM3"))).value_or(Currency());
                return m3 > Currency() ? c.field(QLatin1String(n)) : QVariant(QStringLiteral("0"));
            };
        };
        // Entry 4 + i is the restricted twin of entry i. The "of which" lines rely on that
        // distance of four, so a new figure has to be added to both halves.
        const std::vector<TValueFn> values{f("IloscM3"),           f("IloscMP"),          f("WartoscDok"),
                                           f("WartoscZak"),        positive("IloscM3"),   positive("IloscMP"),
                                           positive("WartoscDok"), positive("WartoscZak")};
        // Three sums run side by side over the same rows: per document, per document code and for
        // the whole report. The first two are reset when their group starts, the last one never.
        auto dok = std::make_shared<TBandSums>(values);
        auto kod = std::make_shared<TBandSums>(values);
        auto all = std::make_shared<TBandSums>(values);
        // Set when a code group's header is about to print and read by the "of which" bands of
        // both footer levels, so it holds for all documents of that code.
        auto issue3 = std::make_shared<bool>(false);
        auto codeCaption = std::make_shared<QString>();
        auto docCaption = std::make_shared<QString>();

        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& gk = m.Group(QStringLiteral("QRGroupKod"),
                             [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("KodDok"))); });
        TReportBand& gkh = gk.Header();
        gkh.height(14).font(Bold, 8);
        gkh.add(Expr([](const TReportContext& c) {
                    return c.text(QStringLiteral("KodDok")) + QStringLiteral(" - ") + c.text(QStringLiteral("NazwaK"));
                }).at(0, 1, w, 12));
        gk.onStart([kod](const TReportContext&) { kod->reset(); });
        gkh.beforePrint([issue3, codeCaption](TBandEvent& e) {
            *issue3 = e.ctx.text(QStringLiteral("KierunekRozchodu")) == QLatin1String("3");
            *codeCaption = QStringLiteral("Razem kod: ") + e.ctx.text(QStringLiteral("KodDok"));
        });
        // The code is part of the key, so equal symbols under two different codes stay two
        // documents. The "|" keeps the parts apart: "1" with "23" and "12" with "3" would
        // otherwise give the same key.
        TGroup& gd = m.Group(QStringLiteral("QRGroupDok"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("KodDok")) + QLatin1Char('|') + c.text(QStringLiteral("Symbol")));
        });
        gd.onStart([dok](const TReportContext&) { dok->reset(); });
        // This header takes no room; it exists to store the document's name for the footer
        // caption.
        gd.Header().height(0).beforePrint(
            [docCaption](TBandEvent& e) { *docCaption = e.ctx.text(QStringLiteral("NazwaS")); });

        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(12).font(Regular, 7);
        auto m2 = [](const char* n) {
            return Expr([n](const TReportContext& c) { return MoneyText(c.field(QLatin1String(n))); });
        };
        auto q3 = [](const char* n) {
            return Expr([n](const TReportContext& c) { return MoneyText(c.field(QLatin1String(n)), {}, 3); });
        };
        // One cell for each of the 18 columns, in their order. The last, untitled column gets an
        // asterisk unless the row's approval field is "1"; the summary band explains the sign.
        d.row(k,
              {Field(QStringLiteral("Zamowienie")), Field(QStringLiteral("Nr_dokum")),
               Expr([](const TReportContext& c) {
                   const QVariant v = c.field(QStringLiteral("Data_wystawienia"));
                   return v.isNull() ? QString() : DateText(v.toDate());
               }),
               Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")).stretch(),
               Field(QStringLiteral("Jm")), m2("CenaW"), q3("IloscM3"), q3("IloscMP"), m2("WartoscDok"),
               m2("WartoscZak"), Field(QStringLiteral("IDOdbiorcy")), Field(QStringLiteral("Faktura")),
               RateField(QStringLiteral("VAT")), Field(QStringLiteral("Nr_Mag")),
               Field(QStringLiteral("idZSLPNadLesnictwo")), Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("Zatwierdzone")) == QLatin1String("1") ? QStringLiteral(" ")
                                                                                       : QStringLiteral("*");
               })},
              0, 11);
        // Totals count every row, also when the rows themselves are not printed.
        const bool lines = m_lines != 0;
        // Adding and hiding share one callback because the sums must grow before the row's own
        // printing is decided.
        d.beforePrint([dok, kod, all, lines](TBandEvent& e) {
            dok->add(e.ctx);
            kod->add(e.ctx);
            all->add(e.ctx);
            e.print = lines;
        });

        // Same scheme as in the turnover statement, with the figures starting at column 8 and a
        // free top offset for the line.
        auto sums = [&k](TReportBand& b, std::function<QVariant()> caption, TBandSumsPtr s, double top) {
            b.add(Expr([caption](const TReportContext&) {
                      return caption();
                  }).at(k.left(3), top, k.left(8) - k.left(3), 12));
            for (int i = 0; i < 4; ++i)
                b.add(Expr([s, i](const TReportContext&) { return MoneyText(s->value(size_t(i)), {}, i < 2 ? 3 : 2); })
                          .at(k.left(8 + i), top, k.width(8 + i), 12)
                          .right());
        };
        // "w tym": the rows with cubic metres, then the rest (the footer's sums less the first line).
        auto ofWhich = [&k](TReportBand& b, TBandSumsPtr s) {
            // Two lines of four figures in a band 24 high: the first at 1 and the second at 12,
            // each 11 high.
            b.font(Regular, 7);
            b.add(Label(QStringLiteral("w tym")).at(k.left(5), 1, k.width(5), 11));
            for (int i = 0; i < 4; ++i) {
                const int dec = i < 2 ? 3 : 2;
                b.add(Expr([s, i, dec](const TReportContext&) { return MoneyText(s->value(size_t(4 + i)), {}, dec); })
                          .at(k.left(8 + i), 1, k.width(8 + i), 11)
                          .right());
                // Rows with M3 3, MP 2 and M3 0, MP 4 total 3 and 6. The first line shows 3 and 2,
                // and this one the remainder, 0 and 4.
                b.add(Expr([s, i, dec](const TReportContext&) {
                          return MoneyText((s->at(size_t(i)) - s->at(size_t(4 + i))).toString(), {}, dec);
                      })
                          .at(k.left(8 + i), 12, k.width(8 + i), 11)
                          .right());
            }
        };

        const bool layoutFlag = m_layout == 2 || m_layout == 3;
        TReportBand& gdf = gd.Footer(QStringLiteral("QR_Dok"));
        gdf.font(Bold, 7);
        gdf.add(HLine().at(k.left(8), 0, w - k.left(8), 0.5).pen(0.5));
        sums(
            gdf, [docCaption] { return *docCaption; }, dok, 2);
        gdf.beforePrint([dok, lines, layoutFlag](TBandEvent& e) {
            // In layouts 2 and 3 a document with a single printed row needs no total, as that row
            // already shows the same figures. With rows switched off the total always appears,
            // being the only trace of the document.
            Collapse(e.band, !(dok->rows() <= 1 && lines && layoutFlag), 16);
        });
        // Hangs on the document footer, which is collapsed and not cancelled, so this band is
        // still reached when the total above it is hidden.
        TReportBand& dokOf = gdf.child(QStringLiteral("QR_DokWTym"));
        ofWhich(dokOf, dok);
        dokOf.beforePrint([issue3](TBandEvent& e) { Collapse(e.band, *issue3, 24); });
        // The gap after a document is wanted only between blocks of printed rows; a list of bare
        // totals stays tight.
        dokOf.child(QStringLiteral("QR_DokOdstep")).beforePrint([lines](TBandEvent& e) {
            e.band.bandHeight = lines ? 6 : 0;
        });

        TReportBand& gkf = gk.Footer(QStringLiteral("QR_Kod"));
        gkf.height(16).font(Bold, 7);
        gkf.add(HLine().at(k.left(8), 0, w - k.left(8), 0.5).pen(0.5));
        sums(
            gkf, [codeCaption] { return *codeCaption; }, kod, 2);
        TReportBand& kodOf = gkf.child(QStringLiteral("QR_KodWTym"));
        ofWhich(kodOf, kod);
        kodOf.beforePrint([issue3](TBandEvent& e) { Collapse(e.band, *issue3, 24); });
        kodOf.child(QStringLiteral("QR_KodOdstep")).height(8);

        TReportBand& s = m_l.Summary();
        s.height(30).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        s.add(Label(QStringLiteral(" * dokumenty nie przeszły do FK")).at(0, 16, 300, 12).font(Regular, 7));
        sums(
            s, [] { return QStringLiteral("O G Ó Ł E M"); }, all, 2);
    }

    // Zero hides the single rows and leaves the totals; any other value prints them.
    int m_lines = 1;
};

} // namespace

// Must be called before a form is requested under either of these names; each request then builds
// a fresh statement.
void RegisterTimberStatements() {
    RegisterReportForm(QStringLiteral("TR_ZestO_Lasy"),
                       [](TMyReport& r) { return std::make_unique<TZestObrotyLasy>(r); });
    RegisterReportForm(QStringLiteral("TR_ZestD_LK"), [](TMyReport& r) { return std::make_unique<TZestDokumLasy>(r); });
}

} // namespace kalvero::statements
