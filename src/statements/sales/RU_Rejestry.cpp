/*
 * Builds the printed sales and purchase registers. Each statement does its whole work in its
 * constructor: it reads the typed parameters, sets the title and period, fetches its tables with
 * RunRoutine inside run(), and lays out one or two report sections unless Failed(). The layouts
 * hold small functions that are evaluated row by row at print time, so the values and counters
 * they share live in shared pointers. Sums grow as detail lines print and are read by footers,
 * summaries and the carried-forward lines. Headers take the member texts while the layout is
 * built, so company, title and period must be set before any section is laid.
 */
#include "RU_Rejestry.h"

#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The name is captured by value because the returned function outlives this call and runs later,
// once for each row it is asked about.
TValueFn col(const QString& name) {
    return [name](const TReportContext& c) { return c.field(name); };
}
// Gross minus net: the VAT the registers print, never read from a column.
TValueFn diff(const QString& a, const QString& b) {
    // An amount that does not convert counts as zero, so gross 123.00 with an unusable net gives
    // 123.00. The difference is taken in Currency and handed on as decimal text, which keeps it
    // out of binary floating point.
    return [a, b](const TReportContext& c) {
        const Currency x = Currency::fromVariant(c.field(a)).value_or(Currency());
        const Currency y = Currency::fromVariant(c.field(b)).value_or(Currency());
        return QVariant((x - y).toString());
    };
}
// Net 100, VAT 23 and gross 123 add up to 246, which is gross times two. The shortcut holds while
// the row's VAT equals gross minus net; the purchase registers print VAT from its own column, so a
// row that breaks this rule would show a sum that differs from its three parts.
TValueFn twice(const QString& name) {
    return [name](const TReportContext& c) {
        return QVariant((Currency::fromVariant(c.field(name)).value_or(Currency()) * 2).toString());
    };
}
// The amounts of a rate line: net, VAT and gross; with advances also the advances' three and what is left to settle.
std::vector<TValueFn> rateAmounts(bool advances) {
    // The order is a contract with the layouts: net, VAT, gross, repeated once per block, so
    // position i here belongs to the i-th amount column. There are three values without advances
    // and nine with them. Inserting or reordering a value means changing the columns in
    // documents() as well.
    std::vector<TValueFn> v{col(QStringLiteral("Netto")), diff(QStringLiteral("Brutto"), QStringLiteral("Netto")),
                            col(QStringLiteral("Brutto"))};
    if (!advances)
        return v;
    v.push_back(col(QStringLiteral("ZalNetto")));
    v.push_back(diff(QStringLiteral("ZalBrutto"), QStringLiteral("ZalNetto")));
    v.push_back(col(QStringLiteral("ZalBrutto")));
    v.push_back(diff(QStringLiteral("Netto"), QStringLiteral("ZalNetto")));
    // The VAT still to settle is the difference of two differences, so diff() cannot express it.
    // With an invoice of 100 net and 123 gross and advances of 50 net and 61.50 gross it gives 23
    // - 11.50 = 11.50.
    v.push_back([](const TReportContext& c) {
        auto m = [&](const char* n) { return Currency::fromVariant(c.field(QLatin1String(n))).value_or(Currency()); };
        return QVariant(((m("Brutto") - m("Netto")) - (m("ZalBrutto") - m("ZalNetto"))).toString());
    });
    v.push_back(diff(QStringLiteral("Brutto"), QStringLiteral("ZalBrutto")));
    return v;
}
TReportControl money(TValueFn fn, const QString& zero = QString()) {
    return Expr([fn, zero](const TReportContext& c) { return MoneyText(fn(c), zero); }).right();
}
// The cell looks up its sum when it prints, not when it is laid out, so it shows what has been
// added up to that moment. Holding the shared pointer keeps the sums alive after the method that
// created them has returned.
TReportControl sumCell(const TBandSumsPtr& s, size_t i, const QString& zero = QString()) {
    return Expr([s, i, zero](const TReportContext&) { return MoneyText(s->value(i), zero); }).right();
}
// Used for both the line brought forward and the line carried over; given the same sums object,
// both read the same running totals.
TReportControl carriedCell(const TCarriedSumsPtr& s, size_t i, const QString& zero = QString()) {
    return Expr([s, i, zero](const TReportContext&) { return MoneyText(s->sums.value(i), zero); }).right();
}
TReportControl dateCell(const QString& name) {
    return Expr([name](const TReportContext& c) { return DateText(c.field(name)); });
}
// Surrounding blanks are allowed, so " 7 " gives 7. Empty text, "12a" or a number too large for an
// int gives no value, and the caller decides whether that means "not set" or a refusal.
std::optional<int> intOrNone(const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
// A missing number becomes a null that still carries the integer type, so the routine's argument
// keeps its place and its type.
QVariant nullableInt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// ---- sales registers ----

// What the six sales statements share: the header from the warehouse table and the "analizowany" period.
class TSalesRegister : public TStatement {
public:
    using TStatement::TStatement;

protected:
    // m_typD is the kind of date the period applies to; it goes to the routines and chooses the
    // suffix of the period line. m_druk is the print choice: 2 and 3 add a suffix to the title of
    // the detailed registers.
    int m_typD = 0, m_druk = 0;
    QDate m_od, m_do;
    // m_nrMag keeps the warehouse as typed, and m_mag below is its parsed form. m_typ has a
    // default because statements that do not read the document kind leave it untouched.
    QString m_nrMag, m_typ = QStringLiteral("FaVat"), m_nip, m_title;
    std::optional<int> m_mag; // NULL: all warehouses
    // Filled by keepRateColumns() while the first section is laid and read by rateSection(), so
    // the first section has to be built first.
    TColumns m_rateColumns;

    // With dateKind off the date kind is forced to 0, and with kindAndPrint off m_typ and m_druk
    // keep their initial values. While the parameters are falling back the warehouse text is "0",
    // which parses to warehouse number 0 and not to the null that stands for all warehouses.
    void readCommon(bool dateKind, bool kindAndPrint) {
        readParams([&](TStatementParams& p) {
            m_typD = dateKind ? p.integer(QStringLiteral("DrukujWGDaty"), 0) : 0;
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            m_nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), QString());
            if (kindAndPrint) {
                m_typ = p.textOr(QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat"));
                m_druk = p.integer(QStringLiteral("RejestryDruk"), 0);
            }
        });
        // -1 is treated as 0, so the routines and the title never see a negative print choice from
        // here.
        if (m_druk == -1)
            m_druk = 0;
        // Blank text leaves m_mag null. Anything else must be a whole number; "2a" is refused with
        // the typed text in the message.
        if (!m_nrMag.isEmpty()) {
            m_mag = intOrNone(m_nrMag);
            if (!m_mag)
                refuse(QStringLiteral("\r\nNumer magazynu nie jest liczbą: ") + m_nrMag);
        }
    }

    // The company line always comes from the warehouse table: the chosen warehouse or the current one.
    void registerHeader(bool allWarehousesLine = false) {
        // With no warehouse chosen, the company name and tax number still come from the current
        // warehouse's record, while the warehouse line reads "Wszystkie magazyny". If no record is
        // found, the three header texts keep what they held before.
        const int n = m_mag.value_or(G().CurrentMag);
        if (const auto w = Warehouse(conn(), n)) {
            m_firm = LiniaFirmy(w->nazwaFirmy, w->kodPocztowy, w->miasto, w->ulica);
            m_nip = QStringLiteral("NIP: ") + w->nip;
            m_warehouse =
                !m_mag || allWarehousesLine ? QStringLiteral("Wszystkie magazyny") : WarehouseLine(w->nrMag, w->nazwa);
        }
    }

    // Equal limits give the one-day wording, different limits the range. suffixKind 0 adds
    // nothing, 1 adds the text for the chosen date kind, and 2 states the issue date, in the
    // plural for a range and the singular for one day.
    QString period(int suffixKind) const {
        QString p = m_od != m_do ? QStringLiteral("analizowany okres: ") + DateText(m_od) + QStringLiteral("  -  ") +
                                       DateText(m_do)
                                 : QStringLiteral("analizowany dzień: ") + DateText(m_od);
        if (suffixKind == 1)
            p += DateKindSuffix(m_typD);
        else if (suffixKind == 2)
            p += m_od != m_do ? QStringLiteral(" (daty wystawienia)") : QStringLiteral(" (data wystawienia)");
        return p;
    }

    // A section's page: A4, printed even without rows, the register's header and the common footer.
    double start(TReportLayout& l, bool landscape) {
        // The usable width is the A4 side less two margins of 10 mm: 297 - 20 = 277 in landscape
        // and 210 - 20 = 190 in portrait. It is returned so that the caller's lines and labels
        // span the same width as the header.
        const double w = landscape ? Mm(277) : Mm(190);
        l.page(QPageSize::A4, landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        l.printIfEmpty(true);
        header(l, w);
        pageFooter(l, w);
        return w;
    }

    // The five texts are stacked without overlap: the last one starts at 49 and is 12 high, so it
    // ends at 61 within the band's 62. A further line needs a taller band.
    void header(TReportLayout& l, double w) {
        l.vars.insert(QStringLiteral("LVer"), m_version);
        TReportBand& h = l.PageHeader();
        h.height(62).font(Regular, 8);
        h.add(Label(m_firm).named(QStringLiteral("LNazwaFirmy")).at(0, 0, w * 0.7, 12).font(Bold, 9));
        h.add(Label(m_nip).named(QStringLiteral("LNIP")).at(0, 12, w * 0.5, 11));
        h.add(Label(m_warehouse).named(QStringLiteral("LNazwaMagazynu")).at(0, 23, w * 0.6, 11));
        h.add(Label(m_title).named(QStringLiteral("LNagl")).at(0, 34, w, 15).center().font(Bold, 11));
        h.add(Label(m_period).named(QStringLiteral("LOkres")).at(0, 49, w, 12).center());
    }

    // The rate and amount columns of the first section (from `rate` on), which the rate section takes over: its
    // rates and amounts stand under the documents' own, on paper and in a spreadsheet made of the pages.
    void keepRateColumns(const TColumns& k, int rate) {
        // The new set starts at the x position of the rate column, which is what makes the second
        // section line up under the first. For the titles the index is counted from the column
        // after the rate and wraps at three: with the rate at 6, column 10 gives (10 - 6 - 1) % 3
        // = 0, so the second block begins with NETTO again.
        const QStringList heads = {QStringLiteral("NETTO"), QStringLiteral("VAT"), QStringLiteral("BRUTTO")};
        m_rateColumns = TColumns(k.left(rate));
        for (int i = rate; i < k.count(); ++i) {
            // The gap is recovered from the positions: the distance to the next column's left edge
            // less this column's own width. The last column has no neighbour to measure against
            // and gets 0.
            const double gap = i + 1 < k.count() ? k.left(i + 1) - k.left(i) - k.width(i) : 0;
            m_rateColumns.col(i == rate ? QStringLiteral("Stawka VAT") : heads[(i - rate - 1) % 3], k.width(i),
                              Qt::AlignRight, gap);
        }
    }

    // The second section: one line per rate and "- koniec wydruku -"; `first` marks "OGÓŁEM" on its first line.
    void rateSection(TReportLayout& l, const TReportTable& rates, bool landscape, bool advances) {
        // The amounts chosen by the advances flag must match the kept columns: one rate column
        // followed by three amounts, or by nine. A mismatch would index past the column set in the
        // loops below.
        const double w = start(l, landscape);
        const TColumns& k = m_rateColumns;
        TReportBand& ch = l.ColumnHeader();
        ch.height(16).font(Bold, 8);
        ch.row(k, k.titles(), 2, 12);
        ch.add(HLine().at(0, 15, w, 0.5).pen(0.5));
        TDataLevel& m = l.Master(QStringLiteral("SP_RejVAT"), rates);
        TReportBand& d = m.Detail(QStringLiteral("DetailVAT"));
        d.height(13).font(Regular, 8);
        const std::vector<TValueFn> v = rateAmounts(advances);
        d.add(Label(QStringLiteral("OGÓŁEM")).named(QStringLiteral("LOgolem")).at(0, 0, 80, 12).font(Bold, 8));
        std::vector<TReportControl> cells{RateField(QStringLiteral("VAT"))};
        for (const TValueFn& f : v)
            cells.push_back(money(f));
        d.row(k, std::move(cells), 0, 12);
        // The summary band is created here if it does not exist yet, because its address is passed
        // on. Its height and contents are set further down.
        FirstLineOnly(d, {QStringLiteral("LOgolem")}, {l.summary ? l.summary.get() : &l.Summary()});
        // Rows are added after they print, so the total covers the lines that have really been put
        // on paper when the summary reads it.
        auto total = std::make_shared<TBandSums>(v);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        TReportBand& s = l.Summary();
        s.height(34).font(Bold, 8);
        s.add(HLine().at(k.left(1), 1, w - k.left(1), 0.5).pen(0.5));
        // The caption begins 60 to the left of the rate column because it is wider than that
        // column. The amounts then use column i + 1, since column 0 holds the rate.
        s.add(Label(QStringLiteral("Razem")).at(k.left(0) - 60, 3, 110, 12));
        for (size_t i = 0; i < v.size(); ++i)
            s.add(sumCell(total, i).at(k.left(int(i) + 1), 3, k.width(int(i) + 1), 12));
        s.add(Label(QStringLiteral("- koniec wydruku -")).at(0, 20, w, 12).center().font(Italic, 8));
        // Clearing the total once it has been printed lets the same layout be run again from zero;
        // otherwise a second pass would print doubled sums.
        s.afterPrint([total](TBandEvent&) { total->reset(); });
    }
};

// "Rejestr sprzedaży zbiorczy": per kind of document its rates, then the totals by rate.
class TR_RejSprzOG : public TSalesRegister {
public:
    // The document kind is not a choice here, so the totals by rate are asked for "WSZYSTKIE" with
    // print choice 0. Both routines get the same dates, warehouse and date kind, which keeps the
    // second section in step with the first.
    explicit TR_RejSprzOG(TMyReport& r) : TSalesRegister(r) {
        readCommon(true, false);
        m_title = QStringLiteral("Zbiorczy rejestr sprzedaży");
        run([&] {
            registerHeader();
            m_period = period(1);
            const QVariantList a{m_od, m_do, nullableInt(m_mag), m_typD};
            m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrOg_zal"), a);
            m_rates = RunRoutine(conn(), QStringLiteral("rp_RejestrVAT_zal"),
                                 {m_od, m_do, nullableInt(m_mag), QStringLiteral("WSZYSTKIE"), 0, m_typD});
        });
        if (!Failed()) {
            kinds(m_l1, m_rows, false);
            rateSection(m_l2, m_rates, false, false);
        }
    }
    // The pointers refer to members of this object, so they are valid for as long as the statement
    // itself lives.
    std::vector<TReportLayout*> Layouts() override { return {&m_l1, &m_l2}; }

protected:
    // The unused int selects this constructor, which neither reads parameters nor runs a routine.
    // The derived register needs that because it does both in its own way.
    TR_RejSprzOG(TMyReport& r, int) : TSalesRegister(r) {}

    // One group per kind (and warehouse): its first rate beside the name, "Razem" for two rates or more.
    void kinds(TReportLayout& l, const TReportTable& rows, bool byWarehouse) {
        const double w = start(l, false);
        TColumns k;
        k.col(QStringLiteral("Rodzaj dokumentu"), 250, Qt::AlignLeft, 4)
            .col(QStringLiteral("Stawka VAT"), 60, Qt::AlignRight, 8)
            .col(QStringLiteral("NETTO"), 120, Qt::AlignRight, 8)
            .col(QStringLiteral("VAT"), 110, Qt::AlignRight, 8)
            .col(QStringLiteral("BRUTTO"), 120, Qt::AlignRight, 0);
        // Column 1 is the rate, so the section of totals takes over that column and the three
        // amounts after it.
        keepRateColumns(k, 1);
        SimpleColumnHead(l, k, w);
        // The reference is valid from here on because SimpleColumnHead has just created the band.
        // FirstLineOnly below needs it.
        TReportBand& ch = *l.columnHeader;
        TDataLevel& m = l.Master(QStringLiteral("SP_RejOG"), rows);
        // The warehouse group is added before the group of kinds, which makes it the outer one:
        // its heading stands above all the kinds of that warehouse.
        if (byWarehouse) {
            TGroup& g = m.Group(QStringLiteral("QRGroupMag"), col(QStringLiteral("NrMag")));
            g.Header().height(16).font(Bold, 9).add(Expr([](const TReportContext& c) {
                                                        return WarehouseLine(c.field(QStringLiteral("NrMag")).toInt(),
                                                                             c.text(QStringLiteral("Nazwa")));
                                                    }).at(0, 2, w, 12));
            g.Footer().height(8);
        }
        // The warehouse number is part of the key, so the same kind at the end of one warehouse
        // and the start of the next gives two groups, "1|X" and "2|X", and their sums stay apart.
        TGroup& g = m.Group(QStringLiteral("QRGroupTyp"), [](const TReportContext& c) {
            return c.text(QStringLiteral("NrMag")) + QLatin1Char('|') + c.text(QStringLiteral("NazwaT"));
        });
        // The header takes no room on paper, but the band has to exist: FirstLineOnly is given it
        // below so that the kind's name can be tied to the start of the group.
        g.Header().height(0);
        TReportBand& d = m.Detail(QStringLiteral("DetailTyp"));
        d.height(13).font(Regular, 8);
        const std::vector<TValueFn> v{col(QStringLiteral("Netto")),
                                      diff(QStringLiteral("Brutto"), QStringLiteral("Netto")),
                                      col(QStringLiteral("Brutto"))};
        d.row(k,
              {Field(QStringLiteral("NazwaT")).named(QStringLiteral("NazwaT")).font(Bold, 8),
               RateField(QStringLiteral("VAT")), money(v[0]), money(v[1]), money(v[2])},
              0, 12);
        FirstLineOnly(d, {QStringLiteral("NazwaT")}, {g.header.get(), &ch});
        g.Footer().height(16).font(Bold, 8);
        // The three sums follow the order of v, and the loop puts sum i in column i + 2, after the
        // name and the rate.
        auto sums = GroupSums(g, {&d}, v);
        g.footer->add(HLine().at(k.left(2), 1, w - k.left(2), 0.5).pen(0.5));
        g.footer->add(Label(QStringLiteral("Razem")).at(k.left(1) - 60, 3, 110, 12));
        for (size_t i = 0; i < 3; ++i)
            g.footer->add(sumCell(sums, i).at(k.left(int(i) + 2), 3, k.width(int(i) + 2), 12));
    }

    TReportTable m_rows, m_rates;
    TReportLayout m_l1, m_l2;
};

// "Rejestr sprzedaży zbiorczy - magazynami": the same by warehouse, every warehouse, by issue date.
class TR_RejSprzOG_mag : public TR_RejSprzOG {
public:
    // Neither a warehouse nor a date kind is read: the routine gets just the two dates, and the
    // period line says that they are issue dates. The company line comes from the current
    // warehouse, and the name of each warehouse stands in its group heading.
    explicit TR_RejSprzOG_mag(TMyReport& r) : TR_RejSprzOG(r, 0) {
        readParams([&](TStatementParams& p) {
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
        });
        m_title = QStringLiteral("Zbiorczy rejestr sprzedaży");
        run([&] {
            if (const auto w = Warehouse(conn(), G().CurrentMag)) {
                m_firm = LiniaFirmy(w->nazwaFirmy, w->kodPocztowy, w->miasto, w->ulica);
                m_nip = QStringLiteral("NIP: ") + w->nip;
            }
            m_period = period(2);
            m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrOg_mag"), {m_od, m_do});
        });
        if (!Failed())
            kinds(m_l1, m_rows, true);
    }
    // The inherited second layout is never filled by this register, so it is left out.
    std::vector<TReportLayout*> Layouts() override { return {&m_l1}; }
};

// The detailed registers: one group per document (or per duplicate), its number, dates, payment and payer on its
// first line, one line per VAT rate, "RAZEM" under two rates or more, "OGÓŁEM", and the sums carried from page to
// page. The three differ only in the routine, the title and the columns of the document.
enum class TDetailKind { Sales, Duplicates, Advances };

class TR_RejSprz : public TSalesRegister {
public:
    // The kind decides which parameters count. Sales read the date kind, the document kind and the
    // print choice; advances read the last two and keep date kind 0; duplicates take the print
    // choice in a separate read. The title depends on m_typ and m_druk, so it is set after all
    // reading is done.
    TR_RejSprz(TMyReport& r, TDetailKind kind) : TSalesRegister(r), m_kind(kind) {
        const bool sales = kind == TDetailKind::Sales;
        readCommon(sales, kind != TDetailKind::Duplicates);
        if (kind == TDetailKind::Duplicates) {
            readParams([&](TStatementParams& p) { m_druk = p.integer(QStringLiteral("RejestryDruk"), 0); }, {}, true);
            if (m_druk == -1)
                m_druk = 0;
        }
        m_title = title();
        run([&] {
            registerHeader();
            m_period = period(sales ? 1 : kind == TDetailKind::Advances ? 2 : 0);
            const QVariant mag = nullableInt(m_mag);
            // The return leaves the function given to run(), not the constructor. Duplicates have
            // no totals by rate, so m_rates stays empty and Layouts() offers one section.
            if (kind == TDetailKind::Duplicates) {
                m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrSzczDup_zal"), {m_od, m_do, mag, m_druk});
                return;
            }
            // Advances send 4 whatever print choice was read. The same argument list then goes to
            // both routines, so that the totals by rate describe the same selection as the
            // documents above them.
            const int co1 = kind == TDetailKind::Advances ? 4 : m_druk;
            const QVariantList a{m_od, m_do, mag, m_typ, co1, m_typD};
            m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrSzcz_zal"), a);
            m_rates = RunRoutine(conn(), QStringLiteral("rp_RejestrVAT_zal"), a);
        });
        if (Failed())
            return;
        documents();
        if (kind != TDetailKind::Duplicates)
            rateSection(m_l2, m_rates, true, kind == TDetailKind::Advances);
    }
    std::vector<TReportLayout*> Layouts() override {
        if (m_kind == TDetailKind::Duplicates)
            return {&m_l1};
        return {&m_l1, &m_l2};
    }

private:
    // The kind is matched without regard to letter case, and an unknown one leaves the general
    // title. For advances the method returns before the print suffix is added, as their routine
    // argument does not come from m_druk; sales and duplicates get the suffix.
    QString title() const {
        QString t;
        if (m_kind == TDetailKind::Duplicates) {
            t = QStringLiteral("Rejestr wystawionych duplikatów");
        } else {
            static const QList<std::pair<QString, QString>> kinds{
                {QStringLiteral("FaVat"), QStringLiteral("Rejestr sprzedaży - faktury VAT")},
                {QStringLiteral("FaVatPar"), QStringLiteral("Rejestr sprzedaży - faktury VAT z paragonem")},
                {QStringLiteral("FaKor"), QStringLiteral("Rejestr sprzedaży - faktury korekty VAT")},
                {QStringLiteral("Paragon"), QStringLiteral("Rejestr sprzedaży - paragon")},
                {QStringLiteral("FaDoPar"), QStringLiteral("Rejestr sprzedaży - faktury do paragonu")}};
            t = QStringLiteral("Rejestr sprzedaży ");
            for (const auto& [code, text] : kinds)
                if (code.compare(m_typ, Qt::CaseInsensitive) == 0)
                    t = text;
            if (m_kind == TDetailKind::Advances)
                return t + QStringLiteral(" - rozliczenie zaliczek");
        }
        if (m_druk == 2)
            t += QStringLiteral(" - intrastat");
        else if (m_druk == 3)
            t += QStringLiteral(" - zaliczki");
        return t;
    }

    // The page is set up here and not through start(), which would add the common footer at once.
    // In this register the footer is laid last, because it also shows sums that exist only after
    // CarriedSums has been called.
    void documents() {
        TReportLayout& l = m_l1;
        const double w = Mm(277);
        const bool adv = m_kind == TDetailKind::Advances;
        const bool dup = m_kind == TDetailKind::Duplicates;
        l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        l.printIfEmpty(true);
        header(l, w);
        // Nine amounts share the landscape page with the document's columns: the advances' lines are a point
        // smaller, so that each date and amount fits its column and each block its title.
        const int size = adv ? 7 : 8;
        TColumns k;
        k.col(QStringLiteral("Lp"), adv ? 24 : 30, Qt::AlignRight, adv ? 4 : 6)
            .col(QStringLiteral("Nr faktury"), adv ? 84 : 96, Qt::AlignLeft, 4)
            .col(QStringLiteral("Data wystaw."), adv ? 62 : 66, Qt::AlignLeft, adv ? 4 : 6)
            .col(QStringLiteral("Data sprzedaży"), adv ? 62 : 66, Qt::AlignLeft, adv ? 4 : 6)
            .col(QStringLiteral("Rodzaj i termin zapłaty"), adv ? 60 : 110, Qt::AlignLeft, 4)
            .col(QStringLiteral("Płatnik"), adv ? 108 : 274, Qt::AlignLeft, 4)
            .col(QStringLiteral("Stawka VAT"), adv ? 36 : 40, Qt::AlignRight, 4);
        // Seven columns precede the amounts, so this is 7 and the rate is column 6. Measured from
        // the first column, the advances' leading columns take 464 and a block takes 196 with its
        // gaps, which puts the three blocks at 464, 660 and 856.
        const int firstAmount = k.count();
        const int blocks = adv ? 3 : 1;
        for (int b = 0; b < blocks; ++b)
            k.col(QStringLiteral("NETTO"), adv ? 64 : 100, Qt::AlignRight, 3)
                .col(QStringLiteral("VAT"), adv ? 56 : 90, Qt::AlignRight, 3)
                .col(QStringLiteral("BRUTTO"), adv ? 64 : 100, Qt::AlignRight, adv ? 6 : 3);
        keepRateColumns(k, firstAmount - 1);

        TReportBand& ch = l.ColumnHeader();
        ch.height(adv ? 49 : 37).font(Bold, 7);
        // Advances have a row of block titles 12 high on top, so the rest of the head moves down
        // by 12 and the band grows from 37 to 49.
        const double top = adv ? 12 : 0;
        if (adv) {
            const QString titles[] = {QStringLiteral("F      a      k      t      u      r      a"),
                                      QStringLiteral("Z      a      l      i      c      z      k      i"),
                                      QStringLiteral("P o z o s t a ł o   d o   r o z l i c z e n i a")};
            for (int b = 0; b < 3; ++b) {
                // The blocks begin at columns 7, 10 and 13. A title runs from the left edge of its
                // NETTO to the right edge of its BRUTTO, 64 + 3 + 56 + 3 + 64 = 190, without the
                // gap that follows the block.
                const int c0 = firstAmount + 3 * b;
                ch.add(Label(titles[b])
                           .at(k.left(c0), 0, k.left(c0 + 2) + k.width(c0 + 2) - k.left(c0), 11)
                           .center()
                           .font(Bold, 6));
            }
        }
        // Titles wider than their columns wrap there.
        std::vector<TReportControl> titles = k.titles();
        for (TReportControl& t : titles)
            t.stretch();
        ch.row(k, std::move(titles), top, adv ? 33 : 22);
        // These labels describe the second row of a document, so their columns must agree with the
        // controls placed at height 12 in the detail band.
        ch.add(Label(dup ? QStringLiteral("Nr kolejnego duplikatu") : QStringLiteral("Nr faktury koryg."))
                   .at(k.left(1), top + 22, 130, 11));
        ch.add(Label(QStringLiteral("NIP lub Regon")).at(k.left(5), top + 22, k.width(5), 11));
        ch.add(HLine().at(0, top + 35, w, 0.5).pen(0.5));
        const std::vector<TValueFn> v = rateAmounts(adv);
        // Places one cell per amount on a band, using the same columns for details, footers,
        // summary and carried lines. It captures local variables by reference and is therefore
        // good only inside this method; the cells it creates keep their own copies or shared
        // pointers and can outlive it.
        auto amountRow = [&](TReportBand& b, double y, auto cell) {
            for (size_t i = 0; i < v.size(); ++i)
                b.add(cell(i).at(k.left(firstAmount + int(i)), y, k.width(firstAmount + int(i)), 12));
        };

        // The sums brought from the page before, under the column head.
        TReportBand& carried = ch.child(QStringLiteral("zPrzeniesienia"));
        carried.height(14).font(Italic, size);
        carried.add(
            Label(adv ? QStringLiteral("z przenies..") : QStringLiteral("z przeniesienia")).at(k.left(5), 1, 150, 12));

        TDataLevel& m = l.Master(QStringLiteral("SP_RejSprz"), m_rows);
        // An invoice may have several duplicates, so the duplicate's number joins the key: "U|1"
        // and "U|2" are numbered and summed as two entries.
        TGroup& g = m.Group(QStringLiteral("QRGroupDok"), [dup](const TReportContext& c) {
            return c.text(QStringLiteral("UID")) +
                   (dup ? QLatin1Char('|') + c.text(QStringLiteral("NrDuplikatu")) : QString());
        });
        g.Header().height(0);
        // The number is shared by the header event, the detail cell and the summary event. It goes
        // up after the group's header, before the first line is drawn, so the first document shows
        // 1 and one with three rates still counts once.
        auto lp = std::make_shared<int>(0);
        g.header->afterPrint([lp](TBandEvent&) { ++*lp; });

        TReportBand& d = m.Detail(QStringLiteral("DetailRej"));
        d.font(Regular, size);
        QStringList firstOnly;
        // Adds a control and records its name in the same step, so the list given to FirstLineOnly
        // cannot drift from what the band contains. Anything that belongs to the document and not
        // to a rate goes through here, before that call.
        auto once = [&](TReportControl c, const QString& name) {
            firstOnly << name;
            d.add(std::move(c).named(name));
        };
        once(
            Expr([lp](const TReportContext&) { return QString::number(*lp); }).at(k.left(0), 0, k.width(0), 12).right(),
            QStringLiteral("Lp"));
        once(Field(QStringLiteral("NrFaktury")).at(k.left(1), 0, k.width(1), 12), QStringLiteral("NrFaktury"));
        once(dateCell(QStringLiteral("DataWystawienia")).at(k.left(2), 0, k.width(2), 12), QStringLiteral("DataWyst"));
        once(dateCell(QStringLiteral("DataSprzedazy")).at(k.left(3), 0, k.width(3), 12), QStringLiteral("DataSprz"));
        once(Field(QStringLiteral("SposobZaplaty")).at(k.left(4), 0, k.width(4), 12), QStringLiteral("Sposob"));
        // A long name wraps within its column (the tax number under it moves down) and never prints over the rate
        // and the amounts.
        once(Field(QStringLiteral("NazwaPl")).at(k.left(5), 0, k.width(5), 12), QStringLiteral("NazwaPl"));
        if (dup) {
            once(Field(QStringLiteral("NrDuplikatu")).at(k.left(1), 12, k.width(1), 12), QStringLiteral("NrDup"));
            once(dateCell(QStringLiteral("DataDuplikatu")).at(k.left(2), 12, k.width(2), 12),
                 QStringLiteral("DataDup"));
        } else {
            once(Field(QStringLiteral("NrFakturyK")).at(k.left(1), 12, k.width(1), 12), QStringLiteral("NrK"));
            once(dateCell(QStringLiteral("DataWystawieniaK")).at(k.left(2), 12, k.width(2), 12), QStringLiteral("DWK"));
            once(dateCell(QStringLiteral("DataSprzedazyK")).at(k.left(3), 12, k.width(3), 12), QStringLiteral("DSK"));
        }
        once(dateCell(QStringLiteral("TerminZaplaty")).at(k.left(4), 12, k.width(4), 12), QStringLiteral("Termin"));
        // The tax number is preferred and REGONPl stands in when it is empty; with neither, the
        // cell is blank.
        once(Expr([](const TReportContext& c) {
                 const QString nip = c.text(QStringLiteral("NIPPl"));
                 return nip.isEmpty() ? c.text(QStringLiteral("REGONPl")) : nip;
             }).at(k.left(5), 12, k.width(5), 12),
             QStringLiteral("NIPPl"));
        if (adv)
            once(Field(QStringLiteral("WykazFZ")).at(k.left(5), 24, k.width(5), 12), QStringLiteral("WykazFZ"));
        // The rate and the amounts are added without once(), since they differ on every line of
        // the document.
        d.add(RateField(QStringLiteral("VAT")).at(k.left(6), 0, k.width(6), 12).right());
        amountRow(d, 0, [&](size_t i) { return money(v[i]); });
        // The first line of a document needs two rows, 12 + 12 plus 2 spare, hence 26; the
        // advances' third row starts at 24 and makes it 38. Further lines hold just a rate and
        // amounts and take 13. The band's height is not set anywhere else here, so a new row means
        // raising these numbers.
        FirstLineOnly(d, firstOnly, {g.header.get(), &ch}, adv ? 38 : 26, 13);

        TReportBand& f = g.Footer(QStringLiteral("QRFooterDok"));
        f.height(15).font(Bold, size);
        auto sums = GroupSums(g, {&d}, v);
        f.add(HLine().at(k.left(firstAmount), 1, w - k.left(firstAmount), 0.5).pen(0.5));
        f.add(Label(QStringLiteral("RAZEM")).at(k.left(5), 2, 100, 12));
        amountRow(f, 2, [&](size_t i) { return sumCell(sums, i); });

        auto total = std::make_shared<TBandSums>(v);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        TReportBand& s = l.Summary();
        s.height(18).font(Bold, size);
        s.add(HLine().at(0, 1, w, 0.8));
        s.add(Label(QStringLiteral("OGÓŁEM")).at(k.left(5), 4, 100, 12));
        amountRow(s, 4, [&](size_t i) { return sumCell(total, i); });
        // The grand total and the document number are cleared together, so another pass over the
        // layout starts again at 0 and numbers from 1.
        s.afterPrint([total, lp](TBandEvent&) {
            total->reset();
            *lp = 0;
        });

        // One set of running sums serves both ends of a page: what the footer shows as carried
        // over is what the next page shows as brought forward, because no document line prints
        // between the two.
        auto run = CarriedSums(l, {&d}, carried, v);
        amountRow(carried, 1, [&](size_t i) { return carriedCell(run, i); });
        pageFooter(l, w);
        TReportBand& pf = l.PageFooter();
        pf.height(30);
        // The common footer's controls move down by 14 to free the top row for the carried sums.
        // The new controls are added after this loop; if they were added before it, they would be
        // moved too.
        for (TReportControl& c : pf.controls)
            c.rect.translate(0, 14);
        pf.add(Label(adv ? QStringLiteral("do przenies..") : QStringLiteral("do przeniesienia"))
                   .at(k.left(5), 1, 150, 12)
                   .font(Italic, 8));
        amountRow(pf, 1, [&](size_t i) { return carriedCell(run, i).font(Italic, 8); });
    }

    // Set in the initialiser list, before the title, the documents and the list of layouts depend
    // on it.
    TDetailKind m_kind;
    TReportTable m_rows, m_rates;
    TReportLayout m_l1, m_l2;
};

// "Sprzedaż użytkownikami": per user and payment method the kinds sold, with a closing group "Ogółem".
class TR_SprzLogin : public TSalesRegister {
public:
    // No warehouse is read, so m_mag stays null and the company line comes from the current
    // warehouse. The warehouse line is set again after registerHeader() so that it is right even
    // when no warehouse record was found.
    explicit TR_SprzLogin(TMyReport& r) : TSalesRegister(r) {
        QString login;
        readParams([&](TStatementParams& p) {
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            login = p.text(QStringLiteral("LoginUz"));
        });
        m_title = QStringLiteral("Sprzedaż użytkownikami");
        run([&] {
            registerHeader(true);
            m_warehouse = QStringLiteral("Wszystkie magazyny");
            m_period = period(0);
            m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrLogin"), {m_od, m_do, login});
        });
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void lay() {
        const double w = start(m_l, false);
        TColumns k;
        k.col(QStringLiteral("Sposób zapłaty"), 160, Qt::AlignLeft, 4)
            .col(QStringLiteral("Typ "), 170, Qt::AlignLeft, 4)
            .col(QStringLiteral("NETTO"), 120, Qt::AlignRight, 6)
            .col(QStringLiteral("VAT"), 110, Qt::AlignRight, 6)
            .col(QStringLiteral("BRUTTO"), 120, Qt::AlignRight, 0);
        SimpleColumnHead(m_l, k, w);
        const std::vector<TValueFn> v{col(QStringLiteral("Netto")),
                                      diff(QStringLiteral("Brutto"), QStringLiteral("Netto")),
                                      col(QStringLiteral("Brutto"))};
        TDataLevel& m = m_l.Master(QStringLiteral("qZest"), m_rows);
        TGroup& gu = m.Group(QStringLiteral("QRGroupLog"), col(QStringLiteral("Log1")));
        gu.Header().height(16).font(Bold, 9).add(Field(QStringLiteral("NazwaL")).at(0, 2, w, 12));
        // The user is part of the key because two users in a row may share a payment method;
        // without it their lines would fall into one subtotal.
        TGroup& gs = m.Group(QStringLiteral("QRGroupSposob"), [](const TReportContext& c) {
            return c.text(QStringLiteral("Log1")) + QLatin1Char('|') + c.text(QStringLiteral("SposobZaplaty"));
        });
        gs.Header().height(3);
        TReportBand& d = m.Detail(QStringLiteral("DetailLog"));
        d.height(13).font(Regular, 8);
        d.row(k,
              {Field(QStringLiteral("SposobZaplaty")), Field(QStringLiteral("NazwaT")), money(v[0]), money(v[1]),
               money(v[2])},
              0, 12);
        // Both footers use this to put their three sums under the amount columns, 2 to 4. The
        // payment group and the user group each have their own sums over the same detail lines.
        auto amounts = [&](TReportBand& b, const TBandSumsPtr& s) {
            for (size_t i = 0; i < 3; ++i)
                b.add(sumCell(s, i).at(k.left(int(i) + 2), 2, k.width(int(i) + 2), 12));
        };
        TReportBand& fs = gs.Footer();
        fs.height(15).font(Bold, 8);
        amounts(fs, GroupSums(gs, {&d}, v));
        TReportBand& fu = gu.Footer();
        fu.height(17).font(Bold, 8);
        // The closing group arrives as rows whose Log1 is exactly "Ogółem", so the layout needs no
        // summary band of its own. Its footer says "Razem" without a name, and other users get
        // their name after the caption.
        fu.add(Expr([](const TReportContext& c) {
                   const QString l = c.text(QStringLiteral("Log1"));
                   return l == QStringLiteral("Ogółem") ? QStringLiteral("Razem")
                                                        : QStringLiteral("Razem: ") + c.text(QStringLiteral("NazwaL"));
               }).at(0, 2, k.left(2) - 4, 12));
        amounts(fu, GroupSums(gu, {&d}, v));
    }

    TReportTable m_rows;
    TReportLayout m_l;
};

// ---- purchase registers ----

// The two purchase registers: the invoices of a warehouse by issue date, receipt date and tax month, each limit
// optional; "Suma kolumn" is twice the gross (net + VAT + gross).
class TPurchaseRegister : public TStatement {
public:
    // The texts are kept as typed for the period line and converted separately for the routines.
    // For the collective register the payer and the document kind are not read and stay empty.
    TPurchaseRegister(TMyReport& r, bool detailed) : TStatement(r), m_detailed(detailed) {
        QString od1, do1, od2, do2, mies, platnik, typ;
        int mag = G().CurrentMag;
        readParams(
            [&](TStatementParams& p) {
                mag = p.integer(QStringLiteral("NrMag"), G().CurrentMag);
                od1 = p.text(QStringLiteral("DataOd1"));
                do1 = p.text(QStringLiteral("DataDo1"));
                mies = p.text(QStringLiteral("MiesPod"));
                od2 = p.text(QStringLiteral("DataOd2"));
                do2 = p.text(QStringLiteral("DataDo2"));
                if (detailed) {
                    platnik = p.text(QStringLiteral("AnUpusty_Odbiorca"));
                    typ = p.text(QStringLiteral("Faktura1_TypDok"));
                }
            },
            {}, true);
        // The limits are typed as texts; they reach the routines as dates and numbers or not at all.
        auto limit = [&](const QString& t) -> QVariant {
            // An empty text becomes a null date, which means no limit. A text that is no date is
            // refused with the text in the message.
            if (t.isEmpty())
                return QVariant(QMetaType(QMetaType::QDate));
            const QDate d = DateFromText(t);
            if (!d.isValid())
                refuse(QStringLiteral("\r\nNieprawidłowa data: ") + t);
            return d;
        };
        // The order is issue from, issue to, receipt from, receipt to, and the routines receive
        // the four in that order. Values in a braced list are evaluated from left to right, so
        // wrong dates are refused in the same order.
        const QVariantList dates{limit(od1), limit(do1), limit(od2), limit(do2)};
        QVariant month(QMetaType(QMetaType::Int));
        // A blank month stays null and sets no limit. "3" and "03" both give 3, while "0", "13"
        // and "x" are refused.
        if (!mies.isEmpty()) {
            const auto m = intOrNone(mies);
            if (!m || *m < 1 || *m > 12)
                refuse(QStringLiteral("\r\nNieprawidłowy miesiąc podatkowy: ") + mies);
            else
                month = *m;
        }
        QVariant payer(QMetaType(QMetaType::Int));
        if (!platnik.isEmpty()) {
            const auto pl = intOrNone(platnik);
            if (!pl)
                refuse(QStringLiteral("\r\nNumer płatnika nie jest liczbą: ") + platnik);
            else
                payer = *pl;
        }
        m_period = QStringLiteral("|");
        // A range is described when both of its ends were typed; a missing end adds nothing to the
        // line. The ends are compared as texts, and equal ones give the one-day wording. With just
        // tax month 3 the line reads "| miesiąc podatkowy: 3 |".
        auto range = [&](const QString& a, const QString& b, const QString& span, const QString& day) {
            if (!a.isEmpty() && !b.isEmpty())
                m_period += a != b ? span + a + QStringLiteral(" do ") + b + QStringLiteral(" |")
                                   : day + b + QStringLiteral(" |");
        };
        range(od1, do1, QStringLiteral(" wystawione w okresie od "), QStringLiteral(" wystawione dnia "));
        range(od2, do2, QStringLiteral(" wpłyneły w okresie od "), QStringLiteral(" wpłyneły dnia "));
        if (!mies.isEmpty())
            m_period += QStringLiteral(" miesiąc podatkowy: ") + mies + QStringLiteral(" |");
        m_title = detailed ? detailedTitle(typ) : QStringLiteral("Zbiorczy rejestr zakupu");
        run([&] {
            if (const auto w = Warehouse(conn(), mag)) {
                m_firm = w->nazwaFirmy;
                m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
                m_nip = QStringLiteral("NIP: ") + w->nip;
            }
            // The order of arguments is fixed: the warehouse, four dates and the month make six,
            // and the payer and document kind bring it to eight. The routine for tax group totals
            // takes all eight, so the collective register fills the last two with a null payer and
            // an empty kind.
            QVariantList a{mag};
            a << dates[0] << dates[1] << dates[2] << dates[3] << month;
            QVariantList b = a;
            b << payer << typ;
            if (detailed) {
                m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrZakSzcz"), b);
            } else {
                m_rows = RunRoutine(conn(), QStringLiteral("rp_RejestrZakOg"), a);
                QVariantList all = a;
                all << QVariant(QMetaType(QMetaType::Int)) << QString();
                b = all;
            }
            m_sums = RunRoutine(conn(), QStringLiteral("rp_RejestrZakSuma"), b);
        });
        if (Failed())
            return;
        if (detailed)
            invoices();
        else
            kinds();
        groupsSection();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l1, &m_l2}; }

private:
    // Chooses the heading alone: a kind that is not in the table, or an empty one, gets the title
    // for all invoices, and the routine still receives the text as it was typed.
    static QString detailedTitle(const QString& typ) {
        static const QList<std::pair<QString, QString>> kinds{
            {QStringLiteral("FaVat"), QStringLiteral("Rejestr zakupu - faktury VAT")},
            {QStringLiteral("FaVatPar"), QStringLiteral("Rejestr zakupu - faktury VAT z paragonem")},
            {QStringLiteral("FaKor"), QStringLiteral("Rejestr zakupu - faktury korekty VAT")},
            {QStringLiteral("Paragon"), QStringLiteral("Rejestr zakupu - paragon")}};
        for (const auto& [code, text] : kinds)
            if (code.compare(typ, Qt::CaseInsensitive) == 0)
                return text;
        return QStringLiteral("Rejestr zakupu - wszystkie faktury");
    }

    // Has to agree with the orientation passed to page() in start(): the detailed register is
    // landscape, the collective one portrait, both with margins of 10 mm.
    double width() const { return m_detailed ? Mm(277) : Mm(190); }

    // Unlike the sales registers' start(), this does not add the page footer. The callers do,
    // because invoices() must place carried sums in it first.
    void start(TReportLayout& l) {
        const double w = width();
        l.page(QPageSize::A4, m_detailed).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        l.printIfEmpty(true);
        l.vars.insert(QStringLiteral("LVer"), m_version);
        TReportBand& h = l.PageHeader();
        h.height(60).font(Regular, 8);
        h.add(Label(m_firm).named(QStringLiteral("LNazwaFirmy")).at(0, 0, w * 0.7, 12).font(Bold, 9));
        h.add(Label(m_nip).named(QStringLiteral("LNIP")).at(0, 12, w * 0.5, 11));
        h.add(Label(m_warehouse).named(QStringLiteral("LNazwaMagazynu")).at(0, 23, w * 0.6, 11));
        h.add(Label(m_title).at(0, 34, w, 14).center().font(Bold, 11));
        h.add(Label(m_period).named(QStringLiteral("LOkres")).at(0, 48, w, 12).center());
    }

    // Column titles with their numbers below.
    TColumns columnHead(TReportLayout& l) {
        // Callers address the columns by index. The amounts start at 8 in the detailed set and at
        // 2 in the collective one, with the rate just before them, so inserting a column means
        // changing those numbers throughout the class.
        TColumns k;
        if (m_detailed) {
            k.col(QStringLiteral("Lp"), 30, Qt::AlignRight, 4)
                .col(QStringLiteral("Nr faktury"), 130, Qt::AlignLeft, 4)
                .col(QStringLiteral("Data wpływu"), 64, Qt::AlignLeft, 6)
                .col(QStringLiteral("Data wystw."), 64, Qt::AlignLeft, 6)
                .col(QStringLiteral("NIP lub Regon"), 90, Qt::AlignLeft, 4)
                .col(QStringLiteral("Płatnik"), 176, Qt::AlignLeft, 4)
                .col(QStringLiteral("Grupa"), 40, Qt::AlignLeft, 4)
                .col(QStringLiteral("Stawka"), 40, Qt::AlignRight, 6)
                .col(QStringLiteral("netto"), 86, Qt::AlignRight, 4)
                .col(QStringLiteral("VAT"), 80, Qt::AlignRight, 4)
                .col(QStringLiteral("brutto"), 86, Qt::AlignRight, 4)
                .col(QStringLiteral("Suma kolumn "), 90, Qt::AlignRight, 0);
        } else {
            k.col(QStringLiteral("Grupa podatkowa"), 200, Qt::AlignLeft, 4)
                .col(QStringLiteral("Stawka VAT"), 60, Qt::AlignRight, 6)
                .col(QStringLiteral("Kwota netto"), 100, Qt::AlignRight, 6)
                .col(QStringLiteral("Kwota VAT"), 100, Qt::AlignRight, 6)
                .col(QStringLiteral("Kwota brutto"), 100, Qt::AlignRight, 6)
                .col(QStringLiteral("Suma kolumn 3-5"), 120, Qt::AlignRight, 0);
        }
        TReportBand& ch = l.ColumnHeader();
        ch.height(42).font(Bold, 7);
        if (m_detailed) {
            ch.add(Label(QStringLiteral("V A T")).at(k.left(6), 0, k.left(7) + k.width(7) - k.left(6), 11).center());
            ch.add(Label(QStringLiteral("K  w  o  t  a"))
                       .at(k.left(8), 0, k.left(10) + k.width(10) - k.left(8), 11)
                       .center());
        }
        ch.row(k, k.titles(), 12, 12);
        // The note refers to the printed numbers, which are the index plus one: 9 to 11 are net,
        // VAT and gross at indexes 8 to 10, and the column at index 11 is their sum. The
        // collective register says the same in its title, "3-5".
        if (m_detailed)
            ch.add(Label(QStringLiteral("9-11   ")).at(k.left(11), 22, k.width(11), 10).right());
        std::vector<TReportControl> numbers;
        for (int i = 0; i < k.count(); ++i)
            numbers.push_back(Label(QString::number(i + 1)).font(Regular, 7));
        ch.row(k, std::move(numbers), 30, 10);
        ch.add(HLine().at(0, 41, width(), 0.5).pen(0.5));
        return k;
    }

    // Here VAT is read from a column, and its name depends on the table: "PodatekVat" for the
    // invoices, "Podatek" for the kinds and the tax groups. The four values keep the order of the
    // last four columns.
    std::vector<TValueFn> amounts(const QString& vatColumn) const {
        return {col(QStringLiteral("Netto")), col(vatColumn), col(QStringLiteral("Brutto")),
                twice(QStringLiteral("Brutto"))};
    }

    static TReportControl groupText() {
        return Expr([](const TReportContext& c) {
            return c.text(QStringLiteral("GrupaPod")) + QLatin1Char('-') + c.text(QStringLiteral("Nazwa"));
        });
    }

    // A tax group: its text on its first line only, "Razem grupa" under two lines or more.
    void taxGroup(TDataLevel& m, TReportBand& ch, const TColumns& k, int firstAmount, const QString& vatColumn,
                  const QString& keyPrefixColumn, TReportBand*& detail) {
        const double w = width();
        // With a prefix column the key is "kind|group", so the same tax group under two
        // consecutive kinds gets two subtotals. Without one the key is "|group" and the tax group
        // alone decides.
        TGroup& g = m.Group(QStringLiteral("QRGroupGrupa"), [keyPrefixColumn](const TReportContext& c) {
            return (keyPrefixColumn.isEmpty() ? QString() : c.text(keyPrefixColumn)) + QLatin1Char('|') +
                   c.text(QStringLiteral("GrupaPod"));
        });
        g.Header().height(0);
        TReportBand& d = m.Detail(QStringLiteral("DetailGrupa"));
        d.height(13).font(Regular, 8);
        const auto v = amounts(vatColumn);
        d.add(groupText().named(QStringLiteral("GrupaText")).at(k.left(0), 0, k.width(0), 12));
        d.add(Field(QStringLiteral("Vat")).at(k.left(firstAmount - 1), 0, k.width(firstAmount - 1), 12).right());
        for (size_t i = 0; i < v.size(); ++i)
            d.add(money(v[i], QStringLiteral("_"))
                      .at(k.left(firstAmount + int(i)), 0, k.width(firstAmount + int(i)), 12));
        FirstLineOnly(d, {QStringLiteral("GrupaText")}, {g.header.get(), &ch});
        TReportBand& f = g.Footer(QStringLiteral("QRFooterGrupa"));
        f.height(15).font(Bold, 8);
        auto sums = GroupSums(g, {&d}, v);
        f.add(HLine().at(k.left(firstAmount), 1, w - k.left(firstAmount), 0.5).pen(0.5));
        f.add(Expr([](const TReportContext& c) {
                  return QStringLiteral("Razem grupa  ") + c.text(QStringLiteral("GrupaPod"));
              }).at(k.left(0), 2, 200, 12));
        for (size_t i = 0; i < v.size(); ++i)
            f.add(sumCell(sums, i, QStringLiteral("_"))
                      .at(k.left(firstAmount + int(i)), 2, k.width(firstAmount + int(i)), 12));
        // The caller gets the detail band back so that it can attach further sums to the same
        // lines.
        detail = &d;
    }

    void totals(TReportBand& s, const TColumns& k, int firstAmount, const std::shared_ptr<TBandSums>& total,
                const QString& caption) {
        // Fills the summary but does not clear the total. The callers attach that step themselves,
        // since invoices() has its numbering to reset as well.
        s.height(17).font(Bold, 8);
        s.add(HLine().at(0, 1, width(), 0.8));
        s.add(Label(caption).at(k.left(0), 3, 150, 12));
        for (size_t i = 0; i < 4; ++i)
            s.add(sumCell(total, i, QStringLiteral("_"))
                      .at(k.left(firstAmount + int(i)), 3, k.width(firstAmount + int(i)), 12));
    }

    void kinds() {
        TReportLayout& l = m_l1;
        start(l);
        pageFooter(l, width());
        const TColumns k = columnHead(l);
        TDataLevel& m = l.Master(QStringLiteral("SP_Zest"), m_rows);
        // Added before taxGroup() adds its own group, so the kind of document encloses its tax
        // groups.
        TGroup& gt = m.Group(QStringLiteral("QRGroupTyp"), col(QStringLiteral("Typ")));
        gt.Header().height(15).font(Bold, 9).add(Field(QStringLiteral("Typ")).at(0, 2, 300, 12));
        TReportBand* d = nullptr;
        taxGroup(m, l.ColumnHeader(), k, 2, QStringLiteral("Podatek"), QStringLiteral("Typ"), d);
        const auto v = amounts(QStringLiteral("Podatek"));
        auto kind = std::make_shared<TBandSums>(v);
        // The sum of a kind is cleared when the kind starts. Without this, a kind of 100 followed
        // by one of 50 would print 150 under the second.
        gt.onStart([kind](const TReportContext&) { kind->reset(); });
        d->afterPrint([kind](TBandEvent& e) { kind->add(e.ctx); });
        TReportBand& ft = gt.Footer(QStringLiteral("QRFooterTyp"));
        ft.height(17).font(Bold, 8);
        ft.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("Razem:   ") + c.text(QStringLiteral("Typ"));
               }).at(0, 3, 200, 12));
        for (size_t i = 0; i < 4; ++i)
            ft.add(sumCell(kind, i, QStringLiteral("_")).at(k.left(2 + int(i)), 3, k.width(2 + int(i)), 12));
        auto total = std::make_shared<TBandSums>(v);
        // The same lines feed a second sum that is not cleared between kinds, so it grows to the
        // grand total and is reset after the summary.
        d->afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        totals(l.Summary(), k, 2, total, QStringLiteral("Ogółem"));
        l.summary->afterPrint([total](TBandEvent&) { total->reset(); });
    }

    void invoices() {
        TReportLayout& l = m_l1;
        const double w = width();
        start(l);
        const TColumns k = columnHead(l);
        TReportBand& ch = l.ColumnHeader();
        const auto v = amounts(QStringLiteral("PodatekVat"));
        TReportBand& carried = ch.child(QStringLiteral("zPrzeniesienia"));
        carried.height(14).font(Italic, 8);
        carried.add(Label(QStringLiteral("z przeniesienia")).at(k.left(5), 1, 150, 12));

        TDataLevel& m = l.Master(QStringLiteral("SP_Zest1"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupFaktura"), col(QStringLiteral("UID")));
        g.Header().height(0);
        auto lp = std::make_shared<int>(0);
        // The invoice number goes up with the group and not with the line, so an invoice split
        // over several rates or tax groups is counted once.
        g.header->afterPrint([lp](TBandEvent&) { ++*lp; });
        TReportBand& d = m.Detail(QStringLiteral("DetailFaktura"));
        d.height(13).font(Regular, 8);
        // The positions matter: each name is attached below by its index, and the whole list then
        // goes to FirstLineOnly. The tax group, rate and amounts are not in it because they belong
        // to each line.
        const QStringList firstOnly{QStringLiteral("Lp"),         QStringLiteral("NrFaktury"),
                                    QStringLiteral("DataWplywu"), QStringLiteral("DataWyst"),
                                    QStringLiteral("NIPPl"),      QStringLiteral("NazwaPl")};
        d.add(Expr([lp](const TReportContext&) { return QString::number(*lp); })
                  .named(firstOnly[0])
                  .at(k.left(0), 0, k.width(0), 12)
                  .right());
        d.add(Field(QStringLiteral("NrFaktury")).named(firstOnly[1]).at(k.left(1), 0, k.width(1), 12));
        d.add(dateCell(QStringLiteral("DataWplywu")).named(firstOnly[2]).at(k.left(2), 0, k.width(2), 12));
        d.add(dateCell(QStringLiteral("DataWystawienia")).named(firstOnly[3]).at(k.left(3), 0, k.width(3), 12));
        d.add(Expr([](const TReportContext& c) {
                  const QString nip = c.text(QStringLiteral("NIPPl"));
                  return nip.isEmpty() ? c.text(QStringLiteral("REGONPl")) : nip;
              })
                  .named(firstOnly[4])
                  .at(k.left(4), 0, k.width(4), 12));
        d.add(Field(QStringLiteral("NazwaPl")).named(firstOnly[5]).at(k.left(5), 0, k.width(5), 12));
        d.add(Field(QStringLiteral("GrupaPod")).at(k.left(6), 0, k.width(6), 12));
        d.add(RateField(QStringLiteral("VAT")).at(k.left(7), 0, k.width(7), 12).right());
        for (size_t i = 0; i < 4; ++i)
            d.add(money(v[i]).at(k.left(8 + int(i)), 0, k.width(8 + int(i)), 12));
        FirstLineOnly(d, firstOnly, {g.header.get(), &ch});
        TReportBand& f = g.Footer(QStringLiteral("QRFooterFaktura"));
        f.height(15).font(Bold, 8);
        auto sums = GroupSums(g, {&d}, v);
        f.add(HLine().at(k.left(8), 1, w - k.left(8), 0.5).pen(0.5));
        f.add(Label(QStringLiteral("Razem")).at(k.left(5), 2, 100, 12));
        for (size_t i = 0; i < 4; ++i)
            f.add(sumCell(sums, i, QStringLiteral("_")).at(k.left(8 + int(i)), 2, k.width(8 + int(i)), 12));
        auto total = std::make_shared<TBandSums>(v);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        totals(l.Summary(), k, 8, total, QStringLiteral("Ogółem"));
        // The numbering goes back to 0 together with the total, so a repeated pass starts with
        // invoice 1.
        l.summary->afterPrint([total, lp](TBandEvent&) {
            total->reset();
            *lp = 0;
        });
        // Running totals from the first invoice on, as the sales registers carry them.
        auto run = CarriedSums(l, {&d}, carried, v);
        for (size_t i = 0; i < 4; ++i)
            carried.add(carriedCell(run, i, QStringLiteral("_")).at(k.left(8 + int(i)), 1, k.width(8 + int(i)), 12));
        pageFooter(l, w);
        // The common footer is shifted by 14 first and the carried sums are then placed in the
        // freed row at the top, which is why they are added after the loop.
        TReportBand& pf = l.PageFooter();
        pf.height(30);
        for (TReportControl& c : pf.controls)
            c.rect.translate(0, 14);
        pf.add(Label(QStringLiteral("do przeniesienia")).at(k.left(5), 1, 150, 12).font(Italic, 8));
        for (size_t i = 0; i < 4; ++i)
            pf.add(carriedCell(run, i, QStringLiteral("_"))
                       .font(Italic, 8)
                       .at(k.left(8 + int(i)), 1, k.width(8 + int(i)), 12));
    }

    // The second section: totals by tax group.
    void groupsSection() {
        // The rows are already totals per tax group and rate from their own routine. The columns
        // are those of the first section, so the amounts begin at 8 or at 2 depending on the
        // register. The summary holds the closing line and no sums.
        TReportLayout& l = m_l2;
        start(l);
        pageFooter(l, width());
        const TColumns k = columnHead(l);
        TDataLevel& m = l.Master(QStringLiteral("SP_Zest"), m_sums);
        TReportBand* d = nullptr;
        const int firstAmount = m_detailed ? 8 : 2;
        taxGroup(m, l.ColumnHeader(), k, firstAmount, QStringLiteral("Podatek"), QString(), d);
        TReportBand& s = l.Summary();
        s.height(16).font(Italic, 8);
        s.add(Label(QStringLiteral("- koniec wydruku -")).at(0, 3, width(), 12).center());
    }

    // Selects the routines, the page width, the column set and the first section. It is set before
    // the constructor's body runs, so width() and columnHead() can rely on it.
    bool m_detailed;
    QString m_nip, m_title;
    // m_rows feeds the first section and m_sums the tax groups of the second.
    TReportTable m_rows, m_sums;
    TReportLayout m_l1, m_l2;
};

} // namespace

// Ties each report name to a function that builds a new statement, so parameters are read and
// routines run when a report is requested, not at registration. One class serves three of the
// sales names and another both purchase names, told apart by the argument given here.
void RegisterRegisterStatements() {
    RegisterReportForm(QStringLiteral("TR_RejSprzOG"), [](TMyReport& r) { return std::make_unique<TR_RejSprzOG>(r); });
    RegisterReportForm(QStringLiteral("TR_RejSprzOG_mag"),
                       [](TMyReport& r) { return std::make_unique<TR_RejSprzOG_mag>(r); });
    RegisterReportForm(QStringLiteral("TR_RejSprz"),
                       [](TMyReport& r) { return std::make_unique<TR_RejSprz>(r, TDetailKind::Sales); });
    RegisterReportForm(QStringLiteral("TR_RejSprzDup"),
                       [](TMyReport& r) { return std::make_unique<TR_RejSprz>(r, TDetailKind::Duplicates); });
    RegisterReportForm(QStringLiteral("TR_RejSprz_RozlZal"),
                       [](TMyReport& r) { return std::make_unique<TR_RejSprz>(r, TDetailKind::Advances); });
    RegisterReportForm(QStringLiteral("TR_SprzLogin"), [](TMyReport& r) { return std::make_unique<TR_SprzLogin>(r); });
    RegisterReportForm(QStringLiteral("TR_RejZakOG"),
                       [](TMyReport& r) { return std::make_unique<TPurchaseRegister>(r, false); });
    RegisterReportForm(QStringLiteral("TR_RejZakSzcz"),
                       [](TMyReport& r) { return std::make_unique<TPurchaseRegister>(r, true); });
}

} // namespace kalvero::statements
