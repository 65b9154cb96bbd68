/*
 * Builds six printed sales lists from one statement class and a table of specs. Registration hands
 * the table over. Constructing a statement then runs the spec's prepare function, which reads and
 * checks the parameters, sets the captions and fills the rows from a stored routine, after which
 * the layout is built from the spec's columns. That order matters, because the layout reads the
 * title, print date and rows that prepare leaves behind. Column values are small functions
 * evaluated per record, and a shared totals object carries amounts from the detail rows to the
 * summary line.
 */
#include "RU_Wykazy.h"

#include "U_DefinedStatement.h"
#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// A column of a list statement: what a row shows and, for an amount, its sum in the summary.
struct TListColumn {
    // The defaults let an entry in the table stop after the cell function. Arguments are
    // positional, so a column with a sum must also spell out the alignment flag before it.
    TListColumn(QString t, double w, TValueFn c, bool r = false, TValueFn s = {})
        : title(std::move(t)), width(w), cell(std::move(c)), right(r), summed(std::move(s)) {}
    QString title;
    double width;
    // Yields what is displayed, often already formatted text. The sum therefore has its own
    // function, which returns the unformatted value.
    TValueFn cell;
    bool right = false;
    TValueFn summed; // the amount summed for the summary, or none
};

// Declared ahead because the prepare signature in the spec names the class before it is defined.
class TListStatement;

// What makes one list statement differ from another: its parameters and routine (prepare), its columns, its
// client group and its summary.
struct TListSpec {
    // The title here is a default: a prepare function may set the statement's own title, which
    // then wins in lay().
    QString formClass, title;
    bool landscape;
    // Runs inside the statement's constructor, before any band exists, so it may set data and
    // captions but cannot rely on the layout.
    std::function<void(TListStatement&)> prepare;
    std::vector<TListColumn> columns;
    QString groupColumn; // one group per value of this column, empty for none
    // Called only when groupColumn is not empty, so ungrouped lists can leave it as an empty
    // function.
    TValueFn groupCaption;
    QString summaryCaption; // empty: no summary line
};

QString field(const TReportContext& c, const char* name) {
    return c.text(QLatin1String(name));
}
// The lambda keeps the pointer and not a copy of the characters, so the name must outlive the
// statement. String literals, as used in lists(), do; a temporary buffer would not. The same holds
// for amount, date and value.
TValueFn text(const char* name) {
    return [name](const TReportContext& c) { return field(c, name); };
}
// Two decimals suit money; the quantity column asks for three.
TValueFn amount(const char* name, int decimals = 2) {
    return [name, decimals](const TReportContext& c) { return MoneyText(c.field(QLatin1String(name)), {}, decimals); };
}
// A null field prints as blank, so a missing date never reaches DateText.
TValueFn date(const char* name) {
    return [name](const TReportContext& c) {
        const QVariant v = c.field(QLatin1String(name));
        return v.isNull() ? QString() : DateText(v.toDate());
    };
}
// Hands over the field unformatted, which is what the summary totals need.
TValueFn value(const char* name) {
    return [name](const TReportContext& c) { return c.field(QLatin1String(name)); };
}
// Surrounding blanks are accepted, so " 12 " gives 12. "12a", an empty text and a number too large
// for int all give no value, which is why number() tests for empty first.
std::optional<int> wholeNumber(const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
// A null that still carries the int type. Callers test it with isNull(), which tells "nothing
// entered" apart from a typed 0.
QVariant nullInt() {
    return QVariant(QMetaType(QMetaType::Int));
}

// One class serves every spec. Its public members are the surface the prepare functions work
// through, while the layout stays private and runs once, from the constructor.
class TListStatement : public TDefinedStatement {
public:
    // Prepare has to come first: lay() picks up title, printDate and rows as they stand at that
    // moment.
    TListStatement(TMyReport& r, const TListSpec& spec) : TDefinedStatement(r), m_spec(spec) {
        spec.prepare(*this);
        // After a failure there is no data worth laying out, so no bands are built.
        if (!Failed())
            lay();
    }

    QString printDate; // "Data wydruku: " at the top right, when set
    // Filled by prepare through RunRoutine and handed to the master level in lay().
    TReportTable rows;

    // A whole number typed in a parameter: NULL when empty, refused when no number.
    QVariant number(const QString& t, const QString& what) {
        // Text made only of blanks counts as empty and gives NULL without a refusal.
        if (t.trimmed().isEmpty())
            return nullInt();
        const auto v = wholeNumber(t);
        if (!v) {
            refuse(QStringLiteral("\r\n%1 nie jest liczbą: %2").arg(what, t));
            // The null returned here looks the same as the one for an empty field; only the
            // refusal tells them apart.
            return nullInt();
        }
        return *v;
    }
    // The memo lines of client, status and segment the discount statements share.
    void clientMemo(const QString& client, const QString& status, const QString& segment) {
        // The heading goes in first and is taken out again at the end if no option followed it.
        m_memo << QStringLiteral("Wybrane opcje:");
        if (!client.isEmpty())
            m_memo << QStringLiteral(" - odbiorca: ") + client;
        if (!status.isEmpty()) {
            // When the lookup finds no description, the status code is printed alone.
            const auto o = ClientStatusText(conn(), status);
            m_memo << QStringLiteral(" - status klienta: ") + status + (o ? QStringLiteral("  ") + *o : QString());
        }
        if (!segment.isEmpty()) {
            const auto n = MarketSegmentName(conn(), segment);
            m_memo << (n ? QStringLiteral(" - segment rynku: (") + segment + QStringLiteral(")  ") + *n
                         : QStringLiteral(" - segment rynku: ") + segment);
        }
        // A size of one means only the heading is there. This relies on the memo being empty on
        // entry: with an earlier line present, a lone heading would stay.
        if (m_memo.size() == 1)
            m_memo.clear();
    }

private:
    void lay() {
        // The printable width of A4 after the 10 mm margins on both sides: 297 - 20 = 277
        // landscape, 210 - 20 = 190 portrait.
        const double w = m_spec.landscape ? Mm(277) : Mm(190);
        m_l.page(QPageSize::A4, m_spec.landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, title.isEmpty() ? m_spec.title : title);
        // Starts 200 before the right edge and is 200 wide, so the right-aligned text ends at the
        // edge.
        if (!printDate.isEmpty())
            m_l.PageHeader().add(Label(printDate).at(w - 200, 0, 200, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        // One column set places the heading, the detail cells and the totals, which keeps them
        // aligned. It gets one entry per spec column, so an index into the spec is also an index
        // into k.
        TColumns k;
        for (const TListColumn& c : m_spec.columns)
            k.col(c.title, c.width, c.right ? Qt::AlignRight : Qt::AlignLeft, 6);
        SimpleColumnHead(m_l, k, w);
        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), rows);
        if (!m_spec.groupColumn.isEmpty()) {
            // The group follows the key column and not the caption, so two clients with the same
            // name but different numbers stay apart.
            const QString key = m_spec.groupColumn;
            TGroup& g =
                m.Group(QStringLiteral("QRGroupKlient"), [key](const TReportContext& c) { return c.text(key); });
            auto caption = m_spec.groupCaption;
            g.Header().height(15).font(Bold, 8).add(
                Expr([caption](const TReportContext& c) { return caption(c); }).at(0, 2, w, 12));
            g.Footer().height(4);
        }
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        std::vector<TReportControl> cells;
        std::vector<TValueFn> sums;
        for (const TListColumn& c : m_spec.columns) {
            auto cell = c.cell;
            // Only left-aligned columns may stretch; right-aligned ones, mostly figures, keep
            // their height.
            cells.push_back(Expr([cell](const TReportContext& x) { return cell(x); }).stretch(!c.right));
            // Holds summed columns only, so positions here differ from column positions. In
            // TR_OplatySkarbowe, columns 4, 5 and 6 become sums 0, 1 and 2.
            if (c.summed)
                sums.push_back(c.summed);
        }
        d.row(k, std::move(cells), 0, 12);
        // Without a caption neither the adding hook nor the summary band is created, so a sum
        // function in such a spec would have no effect.
        if (m_spec.summaryCaption.isEmpty())
            return;
        // Shared ownership, because the detail hook and the summary expressions both use the
        // totals after lay() has returned.
        auto total = std::make_shared<TBandSums>(sums);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        TReportBand& s = m_l.Summary();
        s.height(17).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        s.add(Label(m_spec.summaryCaption).at(0, 3, 200, 12));
        // Counts summed columns in the same order as the loop that filled sums. The skip test
        // below must match the one there, or totals would land under the wrong headings.
        size_t n = 0;
        for (int i = 0; i < int(m_spec.columns.size()); ++i) {
            if (!m_spec.columns[size_t(i)].summed)
                continue;
            const size_t at = n++;
            // The total is read when the expression is evaluated, not now, when nothing has been
            // added yet.
            s.add(Expr([total, at](const TReportContext&) { return MoneyText(total->value(at)); })
                      .at(k.left(i), 3, k.width(i), 12)
                      .right());
        }
    }

    // A reference, so the spec must outlive the statement. The static list in lists() ensures
    // that.
    const TListSpec& m_spec;
};

// Limit less the amount used, worked out per row: 500 and 120.50 give 379.50. A field that does
// not convert falls back to a default Currency. The result goes out as text in a QVariant, and the
// same function feeds both the cell and the total.
TValueFn remaining() {
    return [](const TReportContext& c) {
        const Currency l = Currency::fromVariant(c.field(QStringLiteral("Limit"))).value_or(Currency());
        const Currency u = Currency::fromVariant(c.field(QStringLiteral("Wykorzystanie"))).value_or(Currency());
        return QVariant((l - u).toString());
    };
}

// Reads the three filters as text, checks the client number, then does everything that needs the
// connection inside run. An empty client number goes to the routine as NULL, while status and
// segment go as the text entered.
void prepareAnUpusty(TListStatement& s) {
    QString client, status, segment;
    s.readParams([&](TStatementParams& p) {
        client = p.text(QStringLiteral("AnUpusty_Odbiorca"));
        segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
        status = p.text(QStringLiteral("SprzAsort_StatusKlienta"));
    });
    const QVariant id = s.number(client, QStringLiteral("Numer odbiorcy"));
    s.run([&] {
        s.clientMemo(client, status, segment);
        s.firm() = OwnFirmName(s.conn()).value_or(QString());
        // The values are passed by position, so their order has to follow the routine's
        // parameters.
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_ZestUpusty"), {id, status, segment});
    });
}

void prepareAnUpusty1(TListStatement& s) {
    QDate od, do_;
    QString mag, client, status, segment;
    s.readParams([&](TStatementParams& p) {
        // The default period reaches back 14 days, so with both end days it covers 15.
        od = p.date(QStringLiteral("DataOd"), Clock::today().addDays(-14));
        do_ = p.date(QStringLiteral("DataDo"), Clock::today());
        mag = p.text(QStringLiteral("NrMag"));
        client = p.text(QStringLiteral("AnUpusty_Odbiorca"));
        segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
        status = p.text(QStringLiteral("SprzAsort_StatusKlienta"));
    });
    // A single day gets its own wording instead of a range with equal ends.
    s.period() = od != do_ ? QStringLiteral("Udzielone upusty z okresu: ") + DateText(od) + QStringLiteral("  -  ") +
                                 DateText(do_)
                           : QStringLiteral("Udzielone upusty z dnia: ") + DateText(od);
    s.printDate = QStringLiteral("Data wydruku: ") + DateText(Clock::today());
    const QVariant nrMag = s.number(mag, QStringLiteral("Numer magazynu"));
    const QVariant id = s.number(client, QStringLiteral("Numer odbiorcy"));
    s.run([&] {
        // The lookup only supplies the header line. If the warehouse is not found the line stays
        // unset and the routine still runs with the number.
        if (!nrMag.isNull())
            if (const auto w = Warehouse(s.conn(), nrMag.toInt()))
                s.warehouse() = WarehouseLine(w->nrMag, w->nazwa);
        s.clientMemo(client, status, segment);
        s.firm() = OwnFirmName(s.conn()).value_or(QString());
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_ZestUpusty1"), {od, do_, nrMag, id, status, segment});
    });
}

// Here a warehouse number of 0 stands for all warehouses, whereas an empty assortment stays NULL.
void prepareWykazIndFakt(TListStatement& s) {
    QDate od, do_;
    QString mag, indeks, asort, partia;
    int podgrupy = 0;
    s.readParams([&](TStatementParams& p) {
        od = p.date(QStringLiteral("DataOd"), Clock::today());
        do_ = p.date(QStringLiteral("DataDo"), Clock::today());
        mag = p.textOr(QStringLiteral("NrMag"), QStringLiteral("0"));
        indeks = p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
        asort = p.textOr(QStringLiteral("StanWart_Asort"), QString());
        partia = p.textOr(QStringLiteral("SQL_NrPartii"), QString());
        podgrupy = p.integer(QStringLiteral("PodgrupyAsortymentow"), 0);
    });
    s.period() = PeriodCaption(od, do_) + QStringLiteral(" (wg daty dostawy)");
    QVariant nrMag = s.number(mag, QStringLiteral("Numer magazynu"));
    // A blank field is turned into 0, so that it means the same as the default "0" in the routine
    // call and in the header test below.
    if (nrMag.isNull())
        nrMag = 0;
    const QVariant asortId = s.number(asort, QStringLiteral("Numer asortymentu"));
    s.run([&] {
        QStringList& m = s.memo();
        if (!indeks.isEmpty() && !asort.isEmpty() && !partia.isEmpty())
            m << QStringLiteral("Wybrane opcje:");
        if (!indeks.isEmpty())
            m << QStringLiteral(" - indeks: ") + indeks;
        if (!partia.isEmpty())
            m << QStringLiteral(" - nr partii: ") + partia;
        // The entered number is shown with the path name found for it, and the line is left out
        // when the lookup finds none.
        if (!asortId.isNull())
            if (const auto n = AssortmentPathName(s.conn(), asortId.toInt()))
                m << QStringLiteral(" - asortyment: (") + asort + QStringLiteral(")") + *n +
                         (podgrupy == 1 ? QStringLiteral(" plus podgrupy") : QString());
        // The header names the session's warehouse's firm; with no warehouse chosen the lines are every warehouse's.
        if (const auto w = Warehouse(s.conn(), G().CurrentMag)) {
            s.firm() = w->nazwaFirmy;
            s.warehouse() =
                nrMag.toInt() == 0 ? QStringLiteral("Wszystkie magazyny") : WarehouseLine(w->nrMag, w->nazwa);
        }
        // The subgroup flag becomes a boolean: 1 is true and every other number is false.
        s.rows = RunRoutine(s.conn(), QStringLiteral("wi_WykazPozycji_Fakt"),
                            {nrMag, od, do_, asortId, indeks, podgrupy == 1, partia});
    });
}

void prepareZestHDI(TListStatement& s) {
    QDate od, do_;
    QString mag;
    s.readParams([&](TStatementParams& p) {
        // When falling back the warehouse becomes "0", which passes the check below. Otherwise a
        // missing parameter gives an empty text and ends in a refusal.
        mag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), QString());
        od = p.date(QStringLiteral("DataOd"), FarDate);
        do_ = p.date(QStringLiteral("DataDo"), FarDate);
    });
    s.period() = PeriodCaption(od, do_);
    // The warehouse is a number bound to the routine, never text joined to a query.
    const QVariant nrMag = s.number(mag, QStringLiteral("Numer magazynu"));
    // Tests for null and not for zero, so an explicit 0 is accepted.
    if (nrMag.isNull())
        s.refuse(QStringLiteral("\r\nNie wybrano magazynu."));
    s.run([&] {
        s.firm() = OwnFirmName(s.conn()).value_or(QString());
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_ZestHDI"), {nrMag, od, do_});
    });
}

void prepareAutoryzacja(TListStatement& s) {
    QString data, client;
    s.readParams([&](TStatementParams& p) {
        data = p.text(QStringLiteral("StanWart_Data"));
        client = p.text(QStringLiteral("AnUpusty_Odbiorca"));
    });
    // Starts as a typed null date, which is what the routine receives when no day was entered.
    QVariant day(QMetaType(QMetaType::QDate));
    if (!data.isEmpty()) {
        const QDate d = DateFromText(data);
        if (!d.isValid())
            s.refuse(QStringLiteral("\r\nNieprawidłowa data: ") + data);
        day = d;
        // Replaces the spec's title, so the heading names the day asked for. Without a date the
        // default title is printed.
        s.title = QStringLiteral("Autoryzacja kredytów wg stanu na dzień: ") + data;
    }
    const QVariant id = s.number(client, QStringLiteral("Numer odbiorcy"));
    s.run([&] {
        // No warehouse is asked for in this statement, so the firm comes from the session's
        // current one.
        if (const auto w = Warehouse(s.conn(), G().CurrentMag))
            s.firm() = w->nazwaFirmy;
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_AutoryzacjaKredytu"), {id, day});
    });
}

// Group caption of the invoice index list, in the form "15 - name, street, city, NIP: number". An
// empty field leaves its separators in place.
QString clientLine(const TReportContext& c) {
    return field(c, "IDOdbiorcy") + QStringLiteral(" - ") + field(c, "Nazwa_Firmy") + QStringLiteral(", ") +
           field(c, "Ulica") + QStringLiteral(", ") + field(c, "Miasto") + QStringLiteral(", NIP: ") + field(c, "NIP");
}

// Warehouse and document code are read as integers with defaults, so this statement needs no
// number() check. The warehouse falls back to the session's current one.
void prepareOplatySkarbowe(TListStatement& s) {
    int mag = G().CurrentMag, kod = 0;
    QDate od, do_;
    s.readParams([&](TStatementParams& p) {
        mag = p.integer(QStringLiteral("NrMag"), G().CurrentMag);
        kod = p.integer(QStringLiteral("KodDokP"), 0);
        od = p.date(QStringLiteral("DataOd"), Clock::today());
        do_ = p.date(QStringLiteral("DataDo"), Clock::today());
    });
    s.period() = od != do_ ? QStringLiteral("za okres od: ") + DateText(od) + QStringLiteral("  do: ") + DateText(do_)
                           : QStringLiteral("za dzień: ") + DateText(od);
    s.run([&] {
        // One lookup supplies the firm, the warehouse line and the tax number. If it finds nothing
        // these stay unset, but the rows are still fetched.
        if (const auto w = Warehouse(s.conn(), mag)) {
            s.firm() = w->nazwaFirmy;
            s.warehouse() = WarehouseLine(w->nrMag, w->nazwa) + QStringLiteral("   NIP: ") + w->nip;
        }
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_OplataSkarbowa"), {mag, kod, od, do_});
    });
}

// The list is built on the first call and kept until the program ends, which the spec references
// held by the statements depend on.
const QList<TListSpec>& lists() {
    // Entries are filled by position in the order of TListSpec's fields, so a field added in the
    // middle would shift every entry. Column names must match those the routine returns.
    static const QList<TListSpec> specs{
        {QStringLiteral("TR_AnUpusty"),
         QStringLiteral("Analiza upustów"),
         false,
         prepareAnUpusty,
         {{QStringLiteral("Nazwa odbiorcy / Tytuł upustu"), 330, text("NazwaUp")},
          {QStringLiteral("Limit"), 110, amount("Limit"), true, value("Limit")},
          {QStringLiteral("Wykorzystanie"), 110, amount("Wykorzystanie"), true, value("Wykorzystanie")},
          {QStringLiteral("Pozostało"), 110, [](const TReportContext& c) { return MoneyText(remaining()(c)); }, true,
           remaining()}},
         QStringLiteral("IDOdbiorcy"),
         text("NazwOdb"),
         QStringLiteral("RAZEM")},
        {QStringLiteral("TR_AnUpusty1"),
         QStringLiteral("Upusty z okresu"),
         false,
         prepareAnUpusty1,
         {{QStringLiteral("Nazwa odbiorcy / Tytuł upustu"), 450, text("NazwaUp")},
          {QStringLiteral("Wartość upustu"), 130, amount("Wykorzystanie"), true, value("Wykorzystanie")}},
         QStringLiteral("IDOdbiorcy"),
         text("NazwOdb"),
         QStringLiteral("RAZEM")},
        {QStringLiteral("TR_WykazIndFakt"),
         QStringLiteral("Wykaz indeksów wg faktur i klientów"),
         true,
         prepareWykazIndFakt,
         {{QStringLiteral("Typ dokumentu"), 98, text("Typ")},
          {QStringLiteral("Nr dok. sprzedaży"), 116, text("NrFaktury")},
          {QStringLiteral("Data dost."), 68, date("DataDostawy")},
          {QStringLiteral("Kod"), 30, text("KodDok")},
          {QStringLiteral("Nr dokum."), 64, text("NrDokMag")},
          {QStringLiteral("WK"), 24, text("WK")},
          {QStringLiteral("Indeks"), 130, text("Indeks")},
          {QStringLiteral("Nazwa"), 220, text("Nazwa")},
          {QStringLiteral("Ilość"), 80, amount("Ilosc", 3), true},
          {QStringLiteral("Jm"), 30, text("Jm")},
          {QStringLiteral("Numer partii"), 110, text("NrPartii")}},
         QStringLiteral("IDOdbiorcy"),
         clientLine,
         QString()},
        {QStringLiteral("TR_ZestHDI"),
         QStringLiteral("Zestawienie faktur, do których powinno być wystawione HDI"),
         false,
         prepareZestHDI,
         {{QStringLiteral("Typ dokumentu"), 110, text("Typ")},
          {QStringLiteral("Numer dokumentu"), 200, text("NumerPelnyDokumentu")},
          {QStringLiteral("Data wystawienia"), 120, date("DataWystawienia")},
          {QStringLiteral("Nr dokumentu HDI"), 150, text("NrDokHDI")}},
         QString(),
         {},
         QString()},
        {QStringLiteral("TR_AutoryzacjaKredytu"),
         QStringLiteral("Autoryzacja kredytów"),
         true,
         prepareAutoryzacja,
         {{QStringLiteral("Kontrahent"), 330, text("Kontrahent")},
          {QStringLiteral("Kto autoryzował"), 150, text("Uz")},
          {QStringLiteral("Kwota"), 100, amount("KwotaMax"), true},
          {QStringLiteral("Dni"), 50, text("DniMax"), true},
          {QStringLiteral("Termin ważności"), 100, date("TerminWaznosci")},
          {QStringLiteral("Wyk"), 40, text("Korzystano")}},
         QString(),
         {},
         QString()},
        {QStringLiteral("TR_OplatySkarbowe"),
         QStringLiteral("Rozliczenie opłat skarbowych"),
         false,
         prepareOplatySkarbowe,
         {{QStringLiteral("Lp"), 24, [](const TReportContext& c) { return QString::number(c.detailNo()); }, true},
          {QStringLiteral("Data wystawienia"), 114, date("Data_Wystawienia")},
          {QStringLiteral("Numer rachunku"), 108, text("Nr_Faktury")},
          {QStringLiteral("Dostawca"), 150, text("Dostawca")},
          {QStringLiteral("Wartość netto"), 92, amount("Netto"), true, value("Netto")},
          {QStringLiteral("Opłata skarbowa"), 110, amount("Oplata"), true, value("Oplata")},
          {QStringLiteral("Do wypłaty"), 80, amount("Wyplata"), true, value("Wyplata")}},
         QString(),
         {},
         QStringLiteral("Razem")},
    };
    return specs;
}

} // namespace

// Only passes the specs on; parameters are read and the routine called later, when a
// TListStatement is constructed.
void RegisterListStatements() {
    RegisterStatementTable<TListStatement>(lists());
}

} // namespace kalvero::statements
