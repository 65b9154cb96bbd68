/*
 * Prints six lists of warehouse documents for a date range through one class and a table of specs.
 * A spec gives the kind, the page orientation and the columns. The constructor of the list first
 * runs prepare(), which reads the parameters, turns the filters into typed arguments and loads the
 * rows with one of four stored routines, and then lay(), which builds the bands. The columns are
 * asked for only in lay(), because their captions and figures depend on the parameters read
 * before. The cell functions and running totals are held by value or by shared pointer, as they
 * work at print time, after lay() has returned.
 */
#include "RU_ZestDokumenty.h"

#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StatementsLists.h"
#include "U_SysVars.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The first three kinds share the routine rp_ZestDokum, while Items, Users and Vehicles each have
// their own. The kind also decides which parameters are read, which groups exist and what the
// summary shows, so a new value needs a look at each branch on it.
enum class TDocListKind { General, Detailed, DetailedClient, Items, Users, Vehicles };

// A column: two caption lines, what a row shows and which of the three summed amounts (quantity, realisation value,
// stock value) it carries, if any.
struct TDocColumn {
    // The trailing defaults let the tables below write a plain text column with four values. An
    // amount column adds true for right alignment and then, past an empty name, its sum index.
    TDocColumn(QString t, QString b, double w, TValueFn c, bool r = false, QString n = {}, int s = -1)
        : top(std::move(t)), bottom(std::move(b)), width(w), cell(std::move(c)), right(r), name(std::move(n)), sum(s) {}
    // Neighbouring columns with the same upper caption are printed under one centred caption, so
    // such columns must stay side by side.
    QString top, bottom;
    double width;
    TValueFn cell;
    bool right = false;
    // A column with a name is a candidate for printing only on the first line of a document; lay()
    // collects these names for the detailed lists.
    QString name;
    // The index of the total that stands under this column: 0 quantity, 1 realisation value, 2
    // stock value, 3 the third figure of the list by items, -1 none. It is used directly as an
    // index into a four-element array, so no other value is allowed.
    int sum = -1;
};

// Declared ahead because a spec's column function takes the list, while the list itself is built
// from a spec.
class TDocList;

struct TDocListSpec {
    QString formClass, title;
    bool landscape;
    TDocListKind kind;
    // Called from lay(), once the parameters are in, so it may ask the list for captions and
    // options.
    std::function<std::vector<TDocColumn>(const TDocList&)> columns;
};

// Only the pointer is captured, so the name must outlive the column; the callers pass string
// literals.
TValueFn text(const char* name) {
    return [name](const TReportContext& c) {
        const QVariant v = c.field(QLatin1String(name));
        return v.isNull() ? QString() : v.toString().trimmed();
    };
}
// Quantities are asked for with 3 decimals, money stays at the default 2.
TValueFn amount(const char* name, int decimals = 2) {
    return [name, decimals](const TReportContext& c) { return MoneyText(c.field(QLatin1String(name)), {}, decimals); };
}
// A null field gives an empty cell and never reaches toDate(), which would turn it into an invalid
// date.
TValueFn date(const char* name) {
    return [name](const TReportContext& c) {
        const QVariant v = c.field(QLatin1String(name));
        return v.isNull() ? QString() : DateText(v.toDate());
    };
}
// The raw field without formatting, for group keys and for sums, which need the number and not its
// printed text.
TValueFn value(const char* name) {
    return [name](const TReportContext& c) { return c.field(QLatin1String(name)); };
}
// The amount when the row is of that kind (1 receipt, 2 issue), else nothing.
TValueFn ofKind(const QString& name, int rodzaj) {
    // A null Rodzaj reads as 0 and so matches neither kind. The name is a QString, unlike in the
    // helpers above, because the realisation and third columns are chosen at run time.
    return [name, rodzaj](const TReportContext& c) {
        return c.field(QStringLiteral("Rodzaj")).toInt() == rodzaj ? c.field(name) : QVariant();
    };
}
// A value that can't be converted counts as zero, so callers can calculate without checking first.
Currency amountOf(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency());
}

// The third figure of the list by items: the number of deliveries (1), the net quantity (2), or else the average
// stock price, blank when there is none.
TPrintedNumber ThirdFigure(int cenaIlosc, const QVariant& third, const QVariant& ilosc, const QVariant& zak) {
    if (cenaIlosc == 1)
        return {amountOf(third).toFixed(0), amountOf(third).toFixed(0)};
    // The net quantity gets 3 decimals, like the quantity column.
    if (cenaIlosc == 2)
        return MoneyText(third, {}, 3);
    // The average is worked out from the quantity and stock value passed in, so under a group it
    // is weighted and not a sum of averages: rows of 10 for 20.00 and 30 for 120.00 show 2.00 and
    // 4.00, and their total shows 140.00 / 40 = 3.50. The third value isn't used in this case.
    const Currency q = amountOf(ilosc);
    // Receives the zero quantity before the division below, which would otherwise divide by zero;
    // the cell stays blank.
    if (q == Currency())
        return {};
    return MoneyText(QVariant((amountOf(zak) / q).toString()), QStringLiteral(" "));
}

// One list of any kind. All the work is done in the constructor, and afterwards the object only
// hands out its finished layout.
class TDocList : public TStatement {
public:
    TDocList(TMyReport& r, const TDocListSpec& spec) : TStatement(r), m_spec(spec) {
        prepare();
        // After a failure there may be no rows or captions to lay out, so the layout is left
        // untouched.
        if (!Failed())
            lay();
    }
    // The pointer leads to a member, so it is good only as long as this object lives.
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

    bool detailed() const {
        return m_spec.kind == TDocListKind::Detailed || m_spec.kind == TDocListKind::DetailedClient;
    }
    // "realizacji" or "realiz.brutto" under "Wartość wg ceny".
    QString realisationCaption() const {
        return m_cenaR == 1 ? QStringLiteral("realiz.brutto") : QStringLiteral("realizacji");
    }
    // A non-zero m_cena means the price column shows the stock price. Only the detailed lists read
    // that parameter, and only their shared columns use this caption.
    QString priceCaption() const { return m_cena != 0 ? QStringLiteral("ewidencyjna") : realisationCaption(); }
    // Either 0 or 3, set in prepare() for the detailed lists. It is passed to the routine, and a
    // non-zero value makes the inner footer total an account and department in place of a
    // document.
    int m_uklad = 0;
    // Public because the column functions outside the class read them to choose captions and
    // fields.
    int m_cenaIlosc = 0, m_kwiu = 0;
    // The list by items gets its realisation value under another field name than the others. The
    // totals read this column, so it must stay the same field as the one in the matching column
    // definition.
    QString realisationColumn() const {
        return m_spec.kind == TDocListKind::Items ? QStringLiteral("WartoscDok") : QStringLiteral("WartoscDok1");
    }
    // The captions of the third figure.
    std::pair<QString, QString> thirdCaption() const {
        // The upper text equals that of the quantity column just before it, so lay() prints a
        // single "Ilość" centred over both.
        if (m_cenaIlosc == 1)
            return {QStringLiteral("Ilość"), QStringLiteral("dostaw")};
        if (m_cenaIlosc == 2) {
            // The name of the net quantity can be set in the system variables; the fixed text
            // serves when these aren't available.
            const QString t = SysVars ? SysVars->GetValueT(QStringLiteral("KartMag"), QStringLiteral("NazwaIloscNetto"))
                                      : QStringLiteral("Ilość netto");
            // A short name goes on the lower caption line and one of 13 characters or more on the
            // upper. "Ilość netto" has 11 and lands on the lower.
            return t.size() < 13 ? std::pair{QString(), t} : std::pair{t, QString()};
        }
        return {QStringLiteral("Śr.cena"), QStringLiteral("ewid.")};
    }

private:
    void prepare() {
        const TDocListKind kind = m_spec.kind;
        // Each kind leaves as soon as it has read its own parameters. The fields it skips keep
        // their initial values, and the shared code below relies on that, for instance on an empty
        // m_wk or a zero m_grupy.
        readParams([&](TStatementParams& p) {
            const QString current = QString::number(G().CurrentMag);
            if (kind == TDocListKind::Vehicles) {
                // Read as a number but kept as text, so that the common conversion below serves
                // this kind as well.
                m_nrMag = QString::number(p.integer(QStringLiteral("NrMag"), p.fallingBack() ? 0 : G().CurrentMag));
                // Both dates fall back to today here, giving a one-day list, while the other kinds
                // start from a fixed early date.
                m_od = p.date(QStringLiteral("DataOd"), Clock::today());
                m_do = p.date(QStringLiteral("DataDo"), Clock::today());
                m_kodDok = p.integer(QStringLiteral("KodDok"), 0);
                return;
            }
            // When the parameters fall back to defaults, the warehouse is 0 and the stored value
            // isn't asked for; otherwise the current warehouse stands in for a missing one.
            m_nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), current);
            m_od = p.date(QStringLiteral("DataOd"), QDate(2001, 1, 2));
            m_do = p.date(QStringLiteral("DataDo"), Clock::today());
            m_odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
            m_kody = p.text(QStringLiteral("KodyDok"));
            if (kind == TDocListKind::Users) {
                m_login = p.text(QStringLiteral("LoginUz"));
                return;
            }
            m_wk = p.text(QStringLiteral("SprzInd_WK"));
            m_cenaR = p.integer(QStringLiteral("CenaRealBrutto"), 0);
            if (kind == TDocListKind::Items) {
                m_jak = p.integer(QStringLiteral("ProdMozl_Uklad"), 1);
                m_cenaIlosc = p.integer(QStringLiteral("CenaIlosc"), 0);
                m_kwiu = p.integer(QStringLiteral("IndeksKWIU"), 0);
                m_login = p.textOr(QStringLiteral("LoginUz"), QString());
                return;
            }
            m_zlecenie = p.textOr(QStringLiteral("ProdMozl_NrZlecenia"), QString());
            if (detailed()) {
                m_cena = p.integer(QStringLiteral("Dok_Ceny"), 0);
                m_asort = p.text(QStringLiteral("StanWart_Asort"));
                // The option is a yes or no, but the routine is given 3 for yes and 0 for any
                // other setting.
                m_uklad = p.integer(QStringLiteral("ZestDok_Sum"), 0) == 1 ? 3 : 0;
                m_grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
            }
        });
        // Equal dates are worded as a single day, different ones as a range from the first to the
        // last.
        m_period = (m_od != m_do ? QStringLiteral("wystawionych w okresie: ") + DateText(m_od) +
                                       QStringLiteral("  -  ") + DateText(m_do)
                                 : QStringLiteral("wystawionych w dniu: ") + DateText(m_od));
        // Every filter reaches the routine as a typed value.
        TTypedArgs a;
        // All the filters are converted first and the error is looked at once afterwards.
        // Conversions for filters that this kind didn't read work on empty texts.
        const QVariant nrMag = a.number(m_nrMag, QStringLiteral("Numer magazynu"));
        const QVariant wk = a.number(m_wk, QStringLiteral("Kartoteka"));
        const QVariant asort = a.number(m_asort, QStringLiteral("Numer asortymentu"));
        const TRangeList odb = a.ranges(m_odbiorcy);
        const TRangeList kody = a.ranges(m_kody);
        if (!a.error().isEmpty())
            refuse(a.error());
        run([&] {
            // Without a warehouse number, or when none is found for it, the firm and warehouse
            // lines stay as they were.
            if (!nrMag.isNull())
                if (const auto w = Warehouse(conn(), nrMag.toInt())) {
                    m_firm = w->nazwaFirmy;
                    m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
                }
            // The lists by users and by vehicles don't read a card file, so they have no caption
            // for one.
            if (kind != TDocListKind::Users && kind != TDocListKind::Vehicles)
                m_cardFile = CardFileLine(conn(), wk, m_wk);
            // Has to stay inside run() with the other queries, because it looks up assortment and
            // group names over the same connection.
            memo(odb, kody, asort);
            // The arguments carry no names, so their order is the contract with each routine.
            // Every branch starts with the two dates; a value added or moved here must be matched
            // in the routine's parameters.
            QVariantList args{m_od, m_do};
            switch (kind) {
            case TDocListKind::Vehicles:
                // This routine takes a single document code as a number, where the others take
                // ranges of codes and clients.
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestDokPoj"), {m_od, m_do, nrMag, m_kodDok});
                return;
            case TDocListKind::Items:
                args << nrMag << wk;
                AppendRanges(args, odb);
                AppendRanges(args, kody);
                args << m_jak << m_kwiu << m_cenaR << m_login;
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestDokumInd"), args);
                return;
            case TDocListKind::Users:
                args << nrMag << m_login;
                AppendRanges(args, odb);
                AppendRanges(args, kody);
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestDokumUz"), args);
                return;
            // General, Detailed and DetailedClient.
            default:
                args << nrMag << wk;
                AppendRanges(args, odb);
                AppendRanges(args, kody);
                // The flag after m_uklad is 1 for the general list and 0 for the detailed ones.
                // The general list passes the assortment, groups, layout and price at their
                // initial values, since it never reads them.
                args << asort << MaskArg(m_grupy) << m_uklad << (detailed() ? 0 : 1) << m_cena << m_cenaR << m_zlecenie;
                m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestDokum"), args);
            }
        });
    }

    // Collects the lines that tell the reader which filters were in force. The typed ranges decide
    // whether a line appears, but the text is printed as it was entered.
    void memo(const TRangeList& odb, const TRangeList& kody, const QVariant& asort) {
        if (m_spec.kind == TDocListKind::Vehicles)
            return;
        const bool head = !detailed();
        if (head)
            m_memo << QStringLiteral("Wybrane opcje:");
        if (!odb.isEmpty())
            m_memo << QStringLiteral(" - zakres kontahentów: ") + m_odbiorcy;
        if (!kody.isEmpty())
            m_memo << QStringLiteral(" - kody dokumentów: ") + m_kody;
        if (detailed()) {
            if (!asort.isNull()) {
                // With a name found, assortment 12 prints as "Asortyment: (12)" followed by the
                // name, otherwise as "Asortyment: 12".
                const auto n = AssortmentPathName(conn(), asort.toInt());
                m_memo << (n ? QStringLiteral("Asortyment: (") + m_asort + QStringLiteral(")") + *n
                             : QStringLiteral("Asortyment: ") + m_asort);
            }
            m_memo << GroupMemoLines(ItemGroups(conn()), m_grupy, QStringLiteral("Grupy: "), 150);
            if (!m_zlecenie.isEmpty())
                m_memo << QStringLiteral("Zlecenie: ") + m_zlecenie;
        } else if (m_spec.kind == TDocListKind::Items && !m_login.isEmpty()) {
            m_memo << QStringLiteral(" - wystawione przez: ") + m_login;
        } else if (m_spec.kind == TDocListKind::General && !m_zlecenie.isEmpty()) {
            m_memo << QStringLiteral(" - zlecenie: ") + m_zlecenie;
        }
        // Only the heading was added, so no filter was set; it is dropped rather than printed with
        // nothing under it.
        if (head && m_memo.size() == 1)
            m_memo.clear();
    }

    void lay() {
        // The width of A4 less the two 10 mm margins set below: 297 - 20 = 277 mm across or 210 -
        // 20 = 190 mm upright.
        const double w = m_spec.landscape ? Mm(277) : Mm(190);
        m_l.page(QPageSize::A4, m_spec.landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        // A list without rows still gives a page with its heading and filters.
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_spec.title);
        if (!m_cardFile.isEmpty())
            m_l.PageHeader().add(
                Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);

        const std::vector<TDocColumn> cols = m_spec.columns(*this);
        TColumns k;
        // An amount followed by a text keeps a wider gap, so that its last digit never reads into the text.
        for (size_t i = 0; i < cols.size(); ++i)
            k.col(cols[i].top, cols[i].width, cols[i].right ? Qt::AlignRight : Qt::AlignLeft,
                  cols[i].right && i + 1 < cols.size() && !cols[i + 1].right ? 10 : 4);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 8);
        for (int i = 0; i < k.count(); ++i) {
            const TDocColumn& c = cols[size_t(i)];
            TReportControl bottom = Label(c.bottom).at(k.left(i), 13, k.width(i), 11);
            ch.add(c.right ? bottom.right() : bottom);
            // The caption of an earlier column already covers this one.
            if (i > 0 && cols[size_t(i - 1)].top == c.top)
                continue;
            // A caption over neighbours that share it ("Wartość wg ceny") spans them, centred.
            int last = i;
            while (last + 1 < k.count() && cols[size_t(last + 1)].top == c.top)
                ++last;
            // The width runs from the left edge of the first column to the right edge of the last,
            // so the gaps between them are included.
            TReportControl top = Label(c.top).at(k.left(i), 2, k.left(last) + k.width(last) - k.left(i), 11);
            ch.add(last > i ? top.center() : c.right ? top.right() : top);
        }
        ch.add(HLine().at(0, 26, w, 0.5).pen(0.5));

        // Where the three amounts stand.
        std::array<int, 4> at{-1, -1, -1, -1};
        // Turns the sum indexes into column positions, with -1 for an amount the list doesn't
        // show. The general list gives {4, 5, 6, -1}, and the list by items {4, 6, 7, 5}, as its
        // third figure stands right after the quantity.
        for (int i = 0; i < int(cols.size()); ++i)
            if (cols[size_t(i)].sum >= 0)
                at[size_t(cols[size_t(i)].sum)] = i;
        // Quantity, realisation value, stock value and the third figure of the list by items.
        const QString real = realisationColumn();
        // With the average price chosen this still names the net quantity, but ThirdFigure then
        // ignores it and divides the stock value by the quantity.
        const QString third = m_cenaIlosc == 1 ? QStringLiteral("IloscPoz") : QStringLiteral("IloscNetto");
        // The order must follow the sum indexes of the columns, since the footers fetch each total
        // by that index.
        const std::vector<TValueFn> amounts{value("Ilosc"), [real](const TReportContext& c) { return c.field(real); },
                                            value("WartoscZak"),
                                            [third](const TReportContext& c) { return c.field(third); }};
        const int cenaIlosc = m_cenaIlosc;
        // Puts one total under each summed column of a band, at height y. The sum function is
        // copied into every cell and called when the band prints, so it sees the totals of that
        // moment and not those at layout time.
        auto sumCells = [&](TReportBand& b, const std::function<QVariant(size_t)>& sum, double y,
                            bool summary = false) {
            for (size_t s = 0; s < 4; ++s) {
                // In the summary the third figure is printed only when it is the net quantity;
                // delivery counts and average prices are left out there.
                if (at[s] < 0 || (s == 3 && summary && cenaIlosc != 2))
                    continue;
                b.add(Expr([sum, s, cenaIlosc](const TReportContext&) {
                          if (s < 3)
                              return MoneyText(sum(s), {}, s == 0 ? 3 : 2);
                          return ThirdFigure(cenaIlosc, sum(3), sum(0), sum(2));
                      })
                          .at(k.left(at[s]), y, k.width(at[s]), 12)
                          .right());
            }
        };

        TDataLevel& m = m_l.Master(QStringLiteral("SP_ZestDokum"), m_rows);
        const TDocListKind kind = m_spec.kind;
        TGroup* code = nullptr;
        TGroup* inner = nullptr;
        if (kind != TDocListKind::Vehicles) {
            // The outer group, one per document code. The list by vehicles has none, so code stays
            // null and is tested before the footer is built.
            code = &m.Group(QStringLiteral("QRGroupKod"), value("KodDok"));
            code->Header().height(15).font(Bold, 8).add(Expr([kind](const TReportContext& c) {
                                                            return kind == TDocListKind::Users
                                                                       ? c.text(QStringLiteral("NazwaK1"))
                                                                       : c.text(QStringLiteral("KodDok")) +
                                                                             QStringLiteral(" - ") +
                                                                             c.text(QStringLiteral("NazwaK"));
                                                        }).at(0, 2, w, 12));
        }
        if (detailed() || kind == TDocListKind::Users) {
            const QString key = kind == TDocListKind::Users ? QStringLiteral("lp1") : QStringLiteral("SymbGr");
            // The key joins the document code with the inner one, so the same inner value under
            // the next code starts a new group: "A|7" and "B|7" are different.
            inner = &m.Group(QStringLiteral("QRGroupDok"), [key](const TReportContext& c) {
                return c.text(QStringLiteral("KodDok")) + QLatin1Char('|') + c.text(key);
            });
            // Takes no room on the page, but the band is needed: FirstLineOnly is given it below
            // as one of the places where a document's number and date print again.
            inner->Header().height(0);
        }

        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        std::vector<TReportControl> cells;
        QStringList firstOnly;
        for (const TDocColumn& c : cols) {
            // A copy, because cols is local to lay() while the cell is evaluated at print time.
            auto cell = c.cell;
            // Only text columns may stretch; amounts keep to one line.
            TReportControl x = Expr([cell](const TReportContext& ctx) { return cell(ctx); }).stretch(!c.right);
            if (!c.name.isEmpty()) {
                x.named(c.name);
                firstOnly << c.name;
            }
            cells.push_back(std::move(x));
        }
        d.row(k, std::move(cells), 0, 12);

        if (detailed()) {
            // A document's number and date (and its client) print on its first line and on a new page's first.
            if (m_uklad == 0)
                FirstLineOnly(d, firstOnly, {inner->header.get(), &ch});
            // The batch number under the order, on a line of its own when there is one.
            TReportBand& batch = d.child(QStringLiteral("ChildBand1"));
            batch.height(11).font(Regular, 7);
            // Finds the order column by counting from the end: 16 columns give position 13, with
            // the account and the transfer mark after it. Adding or removing a column behind the
            // order means changing this number. The list by client has no such column, hence -1.
            const int orderCol = kind == TDocListKind::Detailed ? int(cols.size()) - 3 : -1;
            // Reaches 60 past its column, which is possible because the batch number has a line of
            // its own.
            if (orderCol >= 0)
                batch.add(Field(QStringLiteral("NrPartii1")).at(k.left(orderCol), 0, k.width(orderCol) + 60, 10));
            batch.beforePrint([](TBandEvent& e) { e.print = !e.ctx.text(QStringLiteral("NrPartii1")).isEmpty(); });

            TReportBand& f = inner->Footer(QStringLiteral("QR_Dok"));
            f.height(15).font(Bold, 8);
            // These totals belong to the inner group and are fed by the detail band.
            auto sums = GroupSums(*inner, {&d}, amounts);
            const int uklad = m_uklad;
            f.add(Expr([uklad](const TReportContext& c) {
                      return uklad != 0 ? QStringLiteral("Razem Konto/Dział: ") + c.text(QStringLiteral("KontoDzial"))
                                        : QStringLiteral("Razem dokument: ") + c.text(QStringLiteral("Nr_dokum"));
                  })
                      .named(QStringLiteral("L_dok"))
                      .at(0, 2, 250, 12));
            sumCells(
                f, [sums](size_t s) { return sums->value(s); }, 2);
        } else if (inner) {
            // Only an empty gap after each group, since the list by users has no amounts to total.
            inner->Footer().height(4);
        }

        if (code) {
            TReportBand& f = code->Footer(QStringLiteral("QR_Kod"));
            if (kind == TDocListKind::Users) {
                f.height(6);
            } else {
                f.height(17).font(Bold, 8);
                f.add(HLine().at(0, 1, w, 0.5).pen(0.5));
                // Always printed, one row or many.
                auto sums = std::make_shared<TBandSums>(amounts);
                // Starts again from zero at each document code; without this every footer would
                // also contain the codes before it.
                code->onStart([sums](const TReportContext&) { sums->reset(); });
                // A row is added once it has printed, so the footer that follows its group has all
                // of the group's rows.
                d.afterPrint([sums](TBandEvent& e) { sums->add(e.ctx); });
                // Only the list by items can shorten the caption to a plain "Razem"; for the
                // others the 0 makes the footer name the code.
                const int jak = kind == TDocListKind::Items ? m_jak : 0;
                f.add(Expr([jak](const TReportContext& c) {
                          return jak == 1 ? QStringLiteral("Razem")
                                          : QStringLiteral("Razem kod: ") + c.text(QStringLiteral("KodDok"));
                      })
                          .named(QStringLiteral("L_kod"))
                          .at(0, 3, 200, 12));
                sumCells(
                    f, [sums](size_t s) { return sums->value(s); }, 3);
            }
        }

        TReportBand& s = m_l.Summary();
        // No amounts in this list, so there is nothing to sum up at the end.
        if (kind == TDocListKind::Users) {
            s.height(0);
            return;
        }
        if (kind == TDocListKind::Vehicles) {
            // A single grand total of quantity, never reset, as this list has no groups.
            auto total = std::make_shared<TBandSums>(std::vector<TValueFn>{value("Ilosc")});
            d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
            s.height(17).font(Bold, 8);
            s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
            sumCells(
                s, [total](size_t i) { return i == 0 ? total->value(0) : QVariant(); }, 3);
            return;
        }
        // Receipts and issues are summed apart, with the amounts in the same order as the sum
        // indexes.
        auto in = std::make_shared<TBandSums>(std::vector<TValueFn>{ofKind(QStringLiteral("Ilosc"), 1), ofKind(real, 1),
                                                                    ofKind(QStringLiteral("WartoscZak"), 1),
                                                                    ofKind(third, 1)});
        auto out = std::make_shared<TBandSums>(
            std::vector<TValueFn>{ofKind(QStringLiteral("Ilosc"), 2), ofKind(real, 2),
                                  ofKind(QStringLiteral("WartoscZak"), 2), ofKind(third, 2)});
        // Both totals are offered every row; ofKind leaves the amounts empty for the one whose
        // kind doesn't match.
        d.afterPrint([in, out](TBandEvent& e) {
            in->add(e.ctx);
            out->add(e.ctx);
        });
        s.height(46).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        // The row captions stand just left of the quantity column: they start 90 before it and are
        // 85 wide, leaving a gap of 5.
        const double lx = at[0] > 0 ? k.left(at[0]) - 90 : 0;
        s.add(Label(QStringLiteral("Przychód")).at(lx, 3, 85, 12));
        s.add(Label(QStringLiteral("Rozchód")).at(lx, 17, 85, 12));
        s.add(Label(QStringLiteral("Różnica")).at(lx, 31, 85, 12));
        sumCells(
            s, [in](size_t i) { return in->value(i); }, 3, true);
        sumCells(
            s, [out](size_t i) { return out->value(i); }, 17, true);
        // Receipts less issues, taken at print time: 120.000 received and 45.500 issued give
        // 74.500, and more issued than received gives a negative figure.
        sumCells(
            s, [in, out](size_t i) { return QVariant((in->at(i) - out->at(i)).toString()); }, 31, true);
    }

    // Held by reference, so the spec must outlive the list; those in lists() are static.
    const TDocListSpec& m_spec;
    TReportLayout m_l;
    TReportTable m_rows;
    QDate m_od, m_do;
    // The filters as entered. They are kept beside their typed forms because the memo lines print
    // them.
    QString m_nrMag, m_wk, m_odbiorcy, m_kody, m_zlecenie, m_asort, m_login, m_cardFile;
    // These initial values also count for the kinds that don't read the parameter, since they are
    // passed to the routines or tested in lay().
    int m_cenaR = 0, m_cena = 0, m_kodDok = 0, m_jak = 1;
    qint64 m_grupy = 0;
};

QString clientAndAddress(const TReportContext& c) {
    return c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(" - ") + c.text(QStringLiteral("Adres"));
}
// Anything but 1, a null included, prints "nie"; a set mark shows as blanks.
QString transferMark(const TReportContext& c) {
    return c.field(QStringLiteral("Zatwierdzone")).toInt() != 1 ? QStringLiteral("nie") : QStringLiteral("   ");
}

// The columns the detailed lists share from the item on, the name as wide as the list leaves it.
std::vector<TDocColumn> itemColumns(const TDocList& s, double nameWidth) {
    // The two value columns must stay next to each other to share their upper caption. The price
    // has no sum index, as adding up prices would mean nothing.
    return {{QStringLiteral("WK"), {}, 24, text("WK")},
            {QStringLiteral("Indeks"), {}, CodeWidth, text("Indeks")},
            {QStringLiteral("Nazwa"), {}, nameWidth, text("Nazwa")},
            {QStringLiteral("Jm"), {}, 24, text("Jm")},
            {QStringLiteral("Cena"), s.priceCaption(), 60, amount("CenaW"), true},
            {QStringLiteral("Ilość"), {}, 62, amount("Ilosc", 3), true, {}, 0},
            {QStringLiteral("Wartość wg ceny"), s.realisationCaption(), 84, amount("WartoscDok1"), true, {}, 1},
            {QStringLiteral("Wartość wg ceny"), QStringLiteral("ewidencyjnej"), 84, amount("WartoscZak"), true, {}, 2}};
}

// Built once and kept for the life of the program, which the lists rely on when they hold a
// reference to their spec.
const QList<TDocListSpec>& lists() {
    static const QList<TDocListSpec> specs{
        {QStringLiteral("TR_ZestD_N"), QStringLiteral("Zestawienie dokumentów transakcyjnych"), false,
         TDocListKind::General,
         [](const TDocList& s) {
             return std::vector<TDocColumn>{
                 {QStringLiteral("Numer"), QStringLiteral("dokumentu"), 60, text("Nr_dokum")},
                 {QStringLiteral("Data"), {}, 52, date("Data_wystawienia")},
                 {QStringLiteral("Numer"), QStringLiteral("faktury"), 60, text("Faktura")},
                 {QStringLiteral("Kontrahent"), {}, 150, clientAndAddress},
                 {QStringLiteral("Ilość"), {}, 60, amount("Ilosc", 3), true, {}, 0},
                 {QStringLiteral("Wartość wg ceny"), s.realisationCaption(), 84, amount("WartoscDok1"), true, {}, 1},
                 {QStringLiteral("Wartość wg ceny"),
                  QStringLiteral("ewidencyjnej"),
                  84,
                  amount("WartoscZak"),
                  true,
                  {},
                  2}};
         }},
        {QStringLiteral("TR_ZestD_NS"), QStringLiteral("Zestawienie dokumentów transakcyjnych"), true,
         TDocListKind::Detailed,
         [](const TDocList& s) {
             // The named columns print on a document's first line only, unless the totals go by
             // account.
             std::vector<TDocColumn> c{
                 {QStringLiteral("Numer"), QStringLiteral("dokumentu"), 56, text("Nr_dokum"), false,
                  QStringLiteral("QRDBNr")},
                 {QStringLiteral("Data"), {}, 66, date("Data_wystawienia"), false, QStringLiteral("QRDBData")}};
             // The temporary vector lives until the loop ends, so its elements can be moved out.
             for (TDocColumn& i : itemColumns(s, 98))
                 c.push_back(std::move(i));
             c.push_back({QStringLiteral("Symbol"), QStringLiteral("kontr."), 50, text("IDOdbiorcy")});
             c.push_back({QStringLiteral("Numer"), QStringLiteral("faktury"), 62, text("Faktura")});
             c.push_back({QStringLiteral("VAT"), {}, 26, [](const TReportContext& x) {
                              return RateText(x.field(QStringLiteral("VAT")));
                          }});
             // The lower caption refers to the batch number, which lay() prints on a separate line
             // under the order.
             c.push_back({QStringLiteral("Zlecenie"), QStringLiteral("Nr partii"), 60, text("NrZlecenia1")});
             c.push_back({QStringLiteral("Konto / Dział"), {}, 70, text("KontoDzial")});
             c.push_back({QStringLiteral("FK"), {}, 24, transferMark});
             return c;
         }},
        {QStringLiteral("TR_ZestD_NSK"), QStringLiteral("Zestawienie dokumentów transakcyjnych"), true,
         TDocListKind::DetailedClient,
         [](const TDocList& s) {
             std::vector<TDocColumn> c{
                 {QStringLiteral("Numer"), QStringLiteral("dokumentu"), 56, text("Nr_dokum"), false,
                  QStringLiteral("QRDBNr")},
                 {QStringLiteral("Data"), {}, 66, date("Data_wystawienia"), false, QStringLiteral("QRDBData")},
                 {QStringLiteral("Numer"), QStringLiteral("faktury"), 50, text("Faktura"), false,
                  QStringLiteral("QRDBFakt")},
                 {QStringLiteral("Kontrahent"),
                  {},
                  130,
                  [](const TReportContext& x) {
                      return x.text(QStringLiteral("IDOdbiorcy")) + QLatin1Char(' ') +
                             x.text(QStringLiteral("Nazwa_Firmy"));
                  },
                  false,
                  QStringLiteral("QRDBKontr")}};
             // The name is wider than in the list before, since no further columns follow the
             // values.
             for (TDocColumn& i : itemColumns(s, 118))
                 c.push_back(std::move(i));
             return c;
         }},
        {QStringLiteral("TR_ZestD_I"), QStringLiteral("Zestawienie kodów dokumentów transakcyjnych indeksami"), false,
         TDocListKind::Items,
         [](const TDocList& s) {
             const auto [top, bottom] = s.thirdCaption();
             const int cenaIlosc = s.m_cenaIlosc;
             // With m_kwiu at 1 only the captions change here. The same WK and Indeks fields are
             // read, and the routine is told of the option through its own argument.
             return std::vector<TDocColumn>{
                 {s.m_kwiu == 1 ? QString() : QStringLiteral("WK"), {}, 22, text("WK")},
                 {s.m_kwiu == 1 ? QStringLiteral("KWiU") : QStringLiteral("Indeks"), {}, CodeWidth, text("Indeks")},
                 {QStringLiteral("Nazwa"), {}, 130, text("Nazwa")},
                 {QStringLiteral("Jm"), {}, 22, text("Jm")},
                 {QStringLiteral("Ilość"), {}, 55, amount("Ilosc", 3), true, {}, 0},
                 {top,
                  bottom,
                  55,
                  [cenaIlosc](const TReportContext& c) {
                      // Uses the same function as the totals, so a row and its footer follow one
                      // rule for counts, net quantities and averages.
                      return ThirdFigure(
                          cenaIlosc,
                          c.field(cenaIlosc == 1 ? QStringLiteral("IloscPoz") : QStringLiteral("IloscNetto")),
                          c.field(QStringLiteral("Ilosc")), c.field(QStringLiteral("WartoscZak")));
                  },
                  true,
                  {},
                  3},
                 {QStringLiteral("Wartość wg ceny"), s.realisationCaption(), 84, amount("WartoscDok"), true, {}, 1},
                 {QStringLiteral("Wartość wg ceny"),
                  QStringLiteral("ewidencyjnej"),
                  84,
                  amount("WartoscZak"),
                  true,
                  {},
                  2},
                 {QString(), {}, 8, [](const TReportContext& c) {
                      // The sign tells receipts from the rest within a row, as the amounts
                      // themselves are printed without regard to the kind.
                      return c.field(QStringLiteral("Rodzaj")).toInt() == 1 ? QStringLiteral("+") : QStringLiteral("-");
                  }}};
         }},
        {QStringLiteral("TR_ZestD_Uz"), QStringLiteral("Zestawienie dokumentów transakcyjnych użytkownikami"), false,
         TDocListKind::Users,
         [](const TDocList&) {
             return std::vector<TDocColumn>{
                 {QStringLiteral("Użytkownik"), {}, 130, text("NazwaUz")},
                 {QStringLiteral("Numer"), QStringLiteral("dokumentu"), 60, text("Nr_dokum")},
                 {QStringLiteral("Data"), {}, 62, date("Data_wystawienia")},
                 {QStringLiteral("Numer"), QStringLiteral("faktury"), 60, text("Faktura")},
                 {QStringLiteral("Kontrahent"), {}, 250, text("Adres")}};
         }},
        {QStringLiteral("TR_ZestD_P"), QStringLiteral("Wykaz dokumentów wg pojazdów"), true, TDocListKind::Vehicles,
         [](const TDocList&) {
             // Only the quantity has a sum index, so the summary prints one figure.
             return std::vector<TDocColumn>{{QStringLiteral("Dokument"), {}, 80, text("Dokument")},
                                            {QStringLiteral("Data"), {}, 62, date("Data_wystawienia")},
                                            {QStringLiteral("Samochód"), {}, 85, text("Pojazd")},
                                            {QStringLiteral("Naczepa"), {}, 70, text("Naczepa")},
                                            {QStringLiteral("Kontrakt/zam."), {}, 90, text("Zamowienie")},
                                            {QStringLiteral("Kontrahent"), {}, 150, text("Odbiorca")},
                                            {QStringLiteral("Asortyment (nazwa indeksu)"), {}, 150, text("Nazwa")},
                                            {QStringLiteral("Ilość"), {}, 70, amount("Ilosc", 3), true, {}, 0}};
         }},
    };
    return specs;
}

} // namespace

// Registers the whole table under one class. A further list of an existing kind needs only a new
// entry in lists().
void RegisterDocumentLists() {
    RegisterStatementTable<TDocList>(lists());
}

} // namespace kalvero::statements
