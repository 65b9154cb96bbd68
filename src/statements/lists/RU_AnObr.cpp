/*
 * Builds the two turnover analyses from one statement class, with a small table of specs choosing
 * the grouping and the title. Constructing a statement does the whole job: the parameters are read
 * and typed, the routine rp_AnObrInd fills the row table, and the bands are laid over those rows
 * unless something failed. The same columns and sum block serve both analyses; what differs is
 * which key forms the outer group and which cells lead the detail line. Running sums are shared
 * between the band handlers that fill them and the expressions that print them later.
 */
#include "RU_AnObr.h"

#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StatementsLists.h"

namespace kalvero::statements {

using namespace report;

namespace {

// What tells the two analyses apart: the outer group (client or item), the cell printed once per inner key and the
// footer's caption.
struct TTurnoverSpec {
    QString formClass, title;
    // Also decides whether the layout parameter is read at all: with false the layout is fixed at
    // 3.
    bool byClient; // clients outside, items inside; otherwise items outside
};

// The order is a contract: ValueCaptions runs parallel to it, and the sum functions built in lay
// put entry i at index i + 1, after the quantity. Reorder all of them together or the amounts
// print under the wrong captions.
const std::array<const char*, 3> ValueColumns{"WartoscPrz", "WartoscSprz", "WartoscRoz"};
const std::array<const char*, 3> ValueCaptions{"wartość przychodów (w cenie ewidencyjnej)",
                                               "wartość rozchodów (w cenie sprzedaży)",
                                               "wartość rozchodów (w cenie ewidencyjnej)"};

class TTurnover : public TStatement {
public:
    // Data comes first, since lay needs the rows, the memo and the card file line that prepare
    // leaves in the members. After a failure the layout stays unbuilt.
    TTurnover(TMyReport& r, const TTurnoverSpec& spec) : TStatement(r), m_spec(spec) {
        prepare();
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void prepare() {
        readParams([&](TStatementParams& p) {
            m_nrMag = p.textOr(QStringLiteral("NrMag"), QString());
            m_od = p.date(QStringLiteral("DataOd"), QDate(2002, 1, 1));
            m_do = p.date(QStringLiteral("DataDo"), Clock::today());
            // With clients outside, 1 groups by recipient and 2 by payer, 1 being the default. The
            // analysis by item passes 3 whatever the parameters hold.
            m_uklad = m_spec.byClient ? p.integer(QStringLiteral("SprzAsort_Uklad"), 1) : 3;
            m_wk = p.text(QStringLiteral("SprzInd_WK"));
            m_jak = p.integer(QStringLiteral("ProdMozl_Uklad"), 1);
            m_indeks = p.text(QStringLiteral("SprzInd_Indeks"));
            m_asort = p.text(QStringLiteral("StanWart_Asort"));
            m_grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
            m_odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
            m_pomin = p.text(QStringLiteral("PominKodyDok"));
        });
        // Equal dates get the wording for a single day, so a one-day report doesn't print the same
        // date twice.
        m_period = (m_od != m_do ? QStringLiteral("dokumenty wystawione w okresie: ") + DateText(m_od) +
                                       QStringLiteral("  -  ") + DateText(m_do)
                                 : QStringLiteral("dokumenty wystawione w dniu: ") + DateText(m_od));
        TTypedArgs a;
        // The texts are converted before any query; the conversions share one error text in the
        // TTypedArgs object, so a single check after the last of them covers all five. The
        // original texts are kept in the members because the memo prints them as entered.
        const QVariant nrMag = a.number(m_nrMag, QStringLiteral("Numer magazynu"));
        const QVariant wk = a.number(m_wk, QStringLiteral("Kartoteka"));
        const QVariant asort = a.number(m_asort, QStringLiteral("Numer asortymentu"));
        const TRangeList odb = a.ranges(m_odbiorcy);
        const TRangeList pomin = a.ranges(m_pomin);
        if (!a.error().isEmpty())
            refuse(a.error());
        run([&] {
            firmAndWarehouse(m_nrMag);
            m_cardFile = CardFileLine(conn(), wk, m_wk);
            m_memo << QStringLiteral("Wybrane opcje:");
            if (m_spec.byClient && m_uklad == 1)
                m_memo << QStringLiteral(" - grupowanie odbiorcami");
            if (m_spec.byClient && m_uklad == 2)
                m_memo << QStringLiteral(" - grupowanie płatnikami");
            if (!m_indeks.isEmpty())
                m_memo << QStringLiteral(" - wybrany indeks: ") + m_indeks;
            if (!odb.isEmpty())
                m_memo << QStringLiteral(" - zakres odbiorców: ") + m_odbiorcy;
            if (!asort.isNull()) {
                // The number is printed with its path name when the look-up finds a row, and alone
                // otherwise, so an unknown assortment still shows up among the chosen options.
                const auto n = AssortmentPathName(conn(), asort.toInt());
                m_memo << (n ? QStringLiteral(" - asortyment: (") + m_asort + QStringLiteral(")") + *n
                             : QStringLiteral(" - asortyment: ") + m_asort);
            }
            if (!pomin.isEmpty())
                m_memo << QStringLiteral(" - pominięte kody dokumentów: ") + m_pomin;
            // The memo starts with its heading, so a size of 1 means no option was added; clearing
            // it avoids a heading with nothing under it.
            if (m_memo.size() == 1)
                m_memo.clear();
            // The routine takes its arguments by position: dates, warehouse, card file, assortment
            // and index, then the client ranges, the omitted document codes, the group mask and
            // the two layout numbers. Any change of order here has to match the routine's
            // signature.
            QVariantList args{m_od, m_do, nrMag, wk, asort, m_indeks};
            AppendRanges(args, odb);
            AppendRanges(args, pomin);
            args << MaskArg(m_grupy) << m_uklad << m_jak;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_AnObrInd"), args);
        });
    }

    // The footer and summary block: a caption with the quantity on its first line, the three values under it.
    void sumBlock(TReportBand& b, const TColumns& k, int qtyCol, const TBandSumsPtr& sums, TValueFn caption, double w) {
        // The 60 units hold the caption line and three value lines: these start at 17, 30 and 43,
        // so the last one ends at 55. Raise the height if a value is added.
        b.height(60).font(Bold, 8);
        b.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        b.add(Expr(std::move(caption)).named(QStringLiteral("L_kod")).at(0, 3, k.left(qtyCol) - 50, 12));
        b.add(Label(QStringLiteral(" ilość")).at(k.left(qtyCol) - 48, 3, 46, 12));
        b.add(Expr([sums](const TReportContext&) { return MoneyText(sums->value(0), {}, 3); })
                  .at(k.left(qtyCol), 3, k.width(qtyCol), 12)
                  .right());
        for (size_t i = 0; i < 3; ++i) {
            const double y = 17 + 13 * double(i);
            b.add(Label(QString::fromUtf8(ValueCaptions[i])).at(k.left(qtyCol) - 250, y, 240, 12).font(Regular, 8));
            // Index 0 is the quantity, hence i + 1. The amount stands under the Wartość column,
            // two places right of the quantity.
            b.add(Expr([sums, i](const TReportContext&) { return MoneyText(sums->value(i + 1)); })
                      .at(k.left(qtyCol + 2), y, k.width(qtyCol + 2), 12)
                      .right());
        }
    }

    void lay() {
        const double w = Mm(190);
        m_l.page(QPageSize::A4, false).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_spec.title);
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);

        TColumns k;
        QStringList once;
        std::vector<TReportControl> cells;
        // Adds a column and its cell in one step, so titles and cells stay in the same order and
        // number when d.row pairs them below.
        auto add = [&](const QString& title, double width, TReportControl c, bool right = false) {
            k.col(title, width, right ? Qt::AlignRight : Qt::AlignLeft, 5);
            cells.push_back(std::move(c));
        };
        if (m_spec.byClient) {
            add(QStringLiteral("WK"), 22, Field(QStringLiteral("WK")).named(QStringLiteral("QRDBWK")));
            add(QStringLiteral("Indeks"), CodeWidth,
                Field(QStringLiteral("Indeks")).named(QStringLiteral("QRDBIndeks")));
            add(QStringLiteral("Nazwa"), 122,
                Field(QStringLiteral("Nazwa")).named(QStringLiteral("QRDBNazwa")).stretch());
            add(QStringLiteral("Jm"), 26, Field(QStringLiteral("Jm")).named(QStringLiteral("QRDBJm")));
            once << QStringLiteral("QRDBWK") << QStringLiteral("QRDBIndeks") << QStringLiteral("QRDBNazwa")
                 << QStringLiteral("QRDBJm");
        } else {
            // Wide enough for the item's total caption with an 18-character code, left of the quantity.
            add(QStringLiteral("Odbiorca"), 330, Expr([](const TReportContext& c) {
                                                     return c.text(QStringLiteral("Odbiorca")) + QStringLiteral(" - ") +
                                                            c.text(QStringLiteral("NazwaO"));
                                                 }).named(QStringLiteral("QRDBOdbiorca")));
            once << QStringLiteral("QRDBOdbiorca");
        }
        // Index of the quantity column: 4 with clients outside, 1 with items outside. Price,
        // value, code and number follow at qty + 1 to qty + 4, and the sum blocks are placed from
        // the same index.
        const int qty = k.count();
        // The expression keeps the bare pointer and reads it while printing, after lay has
        // returned, so the name must be a string literal or another text of static lifetime.
        auto money = [](const char* name, int decimals) {
            return Expr([name, decimals](const TReportContext& c) {
                return MoneyText(c.field(QLatin1String(name)), {}, decimals);
            });
        };
        add(QStringLiteral("Ilość"), 70, money("Ilosc", 3), true);
        add(QStringLiteral("Cena"), 60, money("Cena", 2), true);
        add(QStringLiteral("Wartość"), 80, money("Wartosc", 2), true);
        add(QStringLiteral("Kod"), 25, Field(QStringLiteral("KodDok")));
        add(QStringLiteral("Numer"), 50, Field(QStringLiteral("NrDok")));
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 8);
        // The heading spans both document columns: the 25 of Kod plus 55 more reach over Numer as
        // well.
        ch.add(Label(QStringLiteral("d o k u m e n t u")).at(k.left(qty + 3), 2, k.width(qty + 3) + 55, 11));
        ch.row(k, k.titles(), 14, 12);
        ch.add(HLine().at(0, 26, w, 0.5).pen(0.5));

        // Quantity first, then the three values in the order of ValueColumns; sumBlock reads the
        // sums by these positions.
        std::vector<TValueFn> v{[](const TReportContext& c) { return c.field(QStringLiteral("Ilosc")); }};
        for (const char* n : ValueColumns)
            v.push_back([n](const TReportContext& c) { return c.field(QLatin1String(n)); });

        TDataLevel& m = m_l.Master(QStringLiteral("SP_ZestDokum"), m_rows);
        const bool byClient = m_spec.byClient;
        // With clients outside, a layout other than 1 or 2 prints neither group header nor group
        // total, just the lines and the grand total.
        const bool shown = !byClient || m_uklad == 1 || m_uklad == 2;
        // The bar keeps the two parts of the item key apart: card file 1 with index 23 gives
        // "1|23", card file 12 with index 3 gives "12|3", where plain joining would give "123" for
        // both.
        TGroup& outer = m.Group(QStringLiteral("QRGroupKod"), [byClient](const TReportContext& c) {
            return byClient ? c.text(QStringLiteral("Odbiorca"))
                            : c.text(QStringLiteral("WK")) + QLatin1Char('|') + c.text(QStringLiteral("Indeks"));
        });
        TReportBand& oh = outer.Header();
        oh.height(shown ? 15 : 0).font(Bold, 8);
        oh.enabled = shown;
        if (shown)
            oh.add(Expr([byClient](const TReportContext& c) {
                       return byClient ? c.text(QStringLiteral("Odbiorca")) + QStringLiteral(" - ") +
                                             c.text(QStringLiteral("NazwaO"))
                                       : c.text(QStringLiteral("WK")) + QStringLiteral("  ") +
                                             c.text(QStringLiteral("Indeks")) + QStringLiteral("  ") +
                                             c.text(QStringLiteral("Nazwa")) + QStringLiteral("  ") +
                                             c.text(QStringLiteral("Jm"));
                   }).at(0, 2, w, 12));
        // Prints nothing itself. It marks each change of client and item, which the detail line
        // needs to know when its leading cells are due again.
        TGroup& inner = m.Group(QStringLiteral("QRGroup1"), [](const TReportContext& c) {
            return c.text(QStringLiteral("Odbiorca")) + QLatin1Char('|') + c.text(QStringLiteral("WK")) +
                   QLatin1Char('|') + c.text(QStringLiteral("Indeks"));
        });
        inner.Header().height(0);

        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        d.row(k, std::move(cells), 0, 12);
        // The cells named in once print on the first line and are left out on repeats. The column
        // header is in the list beside the two group headers, so the line after a page's column
        // titles is identified too.
        FirstLineOnly(d, once, {outer.header.get(), inner.header.get(), &ch});
        // Any setting but 1 adds the three values under each document line, at 0, 13 and 26, which
        // fits the height of 40.
        if (m_jak != 1) {
            TReportBand& cb = d.child(QStringLiteral("cbInd"));
            cb.height(40).font(Regular, 7);
            for (size_t i = 0; i < 3; ++i) {
                const double y = 13 * double(i);
                cb.add(Label(QString::fromUtf8(ValueCaptions[i])).at(k.left(qty) - 250, y, 240, 12));
                const char* n = ValueColumns[i];
                cb.add(money(n, 2).at(k.left(qty + 2), y, k.width(qty + 2), 12).right());
            }
        }

        // Shared ownership keeps the sums alive after lay returns, since the handlers and footer
        // expressions use them while printing. They are reset when an outer group starts and grow
        // after each printed line, so the footer sees its own group's lines.
        auto groupSums = std::make_shared<TBandSums>(v);
        outer.onStart([groupSums](const TReportContext&) { groupSums->reset(); });
        d.afterPrint([groupSums](TBandEvent& e) { groupSums->add(e.ctx); });
        TReportBand& of = outer.Footer(QStringLiteral("QR_Kod"));
        if (shown) {
            // Copied so that the caption captures the plain number and not the statement.
            const int uklad = m_uklad;
            sumBlock(
                of, k, qty, groupSums,
                [byClient, uklad](const TReportContext& c) {
                    if (!byClient)
                        return QStringLiteral("Razem WK: ") + c.text(QStringLiteral("WK")) +
                               QStringLiteral(", indeks: ") + c.text(QStringLiteral("Indeks"));
                    return (uklad == 1 ? QStringLiteral("Razem odbiorca ") : QStringLiteral("Razem płatnik ")) +
                           c.text(QStringLiteral("Odbiorca"));
                },
                w);
            of.child(QStringLiteral("QRChildBand1")).height(8);
        } else {
            of.height(0);
            of.enabled = false;
        }

        // Built from the same functions but with no reset, so it runs through all groups to the
        // summary. It is fed by a second afterPrint handler on the same band, beside the group's
        // own.
        auto total = std::make_shared<TBandSums>(v);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        sumBlock(
            m_l.Summary(), k, qty, total, [](const TReportContext&) { return QStringLiteral("OGÓŁEM"); }, w);
    }

    // A reference, so the spec must outlive the statement; the static list in analyses provides
    // that.
    const TTurnoverSpec& m_spec;
    TReportLayout m_l;
    TReportTable m_rows;
    QDate m_od, m_do;
    QString m_nrMag, m_wk, m_indeks, m_asort, m_odbiorcy, m_pomin, m_cardFile;
    int m_uklad = 1, m_jak = 1;
    qint64 m_grupy = 0;
};

const QList<TTurnoverSpec>& analyses() {
    // Static because statements refer to the entries while they exist. The flag at the end of an
    // entry puts clients outside when true and items outside when false.
    static const QList<TTurnoverSpec> specs{
        {QStringLiteral("TR_ZestAnObrInd"), QStringLiteral("Analiza obrotu indeksami"), true},
        {QStringLiteral("TR_zestAnObrOdb"), QStringLiteral("Analiza obrotu odbiorcami"), false},
    };
    return specs;
}

} // namespace

void RegisterTurnoverAnalyses() {
    RegisterStatementTable<TTurnover>(analyses());
}

} // namespace kalvero::statements
