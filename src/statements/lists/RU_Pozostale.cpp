/*
 * Holds five list statements: the components of an item, the documents on a route, production
 * orders, a route's meter-style reading sheet and the clients' recurring items. Each one works in
 * its constructor: it reads parameters, runs one routine for its rows and builds its layout if
 * nothing failed. The two route sheets share a page frame and their route and client groups
 * through the helpers at the top. The last list hands a column description to the table statement
 * base instead of placing bands itself. Counters, flags and sums used while printing are held by
 * shared pointers, because the constructor has finished by then.
 */
#include "RU_Pozostale.h"

#include "U_Globals.h"
#include "U_Languages.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StatementsLists.h"
#include "U_TableStatement.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The page footer of the route sheets: print date, version and page, but no time.
void RouteSheetFooter(TReportLayout& l, double w) {
    TReportBand& f = l.PageFooter();
    f.height(16).font(Regular, 7);
    f.add(HLine().at(0, 1, w, 0.5).pen(0.5));
    f.add(Label(QStringLiteral("drukowano dn: ")).at(0, 3, 76, 11));
    f.add(Sys(SysData::Date, QStringLiteral("dd-mm-yyyy")).at(78, 3, 60, 11));
    // Reads the version while printing, from the layout variable that RouteSheet sets; a layout
    // that uses this footer without it has no version to show.
    f.add(Expr([](const TReportContext& c) { return c.var(QStringLiteral("LVer")); })
              .at(w / 2 - 150, 3, 300, 11)
              .center());
    f.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
              .at(w - 80, 3, 80, 11)
              .right());
}

// The route sheets' A4 portrait page with its footer; returns the width to lay out.
double RouteSheet(TReportLayout& l, const QString& version) {
    // 190 mm is the 210 mm width of A4 less the two side margins of 10 mm.
    const double w = Mm(190);
    l.page(QPageSize::A4, false).margins(Mm(10), Mm(10), Mm(10), Mm(10));
    // A route without rows still gives a sheet with its headings instead of no output.
    l.printIfEmpty(true);
    l.vars.insert(QStringLiteral("LVer"), version);
    RouteSheetFooter(l, w);
    return w;
}

// A client of a route: it prints nothing but a small gap after its lines.
TGroup& RouteClientGroup(TDataLevel& m) {
    // The route name is part of the key, so a client who is last on one route and first on the
    // next still starts a new group.
    TGroup& client = m.Group(QStringLiteral("QRGroupKlient"), [](const TReportContext& c) {
        return c.text(QStringLiteral("NazwaTrasy")) + QLatin1Char('|') + c.text(QStringLiteral("IDODbiorcy"));
    });
    client.Header().height(0);
    client.Footer().height(5);
    return client;
}

// Each route on a page of its own: the route group's header asks for a new page from the second route on; it names
// the route unless the page header does.
TGroup& RouteGroup(TDataLevel& m, double w, bool named = true) {
    // The route must be declared before the client group, as both sheets do, so that it is the
    // outer of the two.
    TGroup& route = m.Group(QStringLiteral("QRGroupTrasa"),
                            [](const TReportContext& c) { return c.text(QStringLiteral("NazwaTrasy")); });
    // The flag lives on the heap because the handler runs long after this function has returned.
    auto firstRoute = std::make_shared<bool>(true);
    TReportBand& rh = route.Header();
    // Without a name the header keeps a height of 1 and is not dropped, since its beforePrint
    // handler is what starts the new page.
    rh.height(named ? 16 : 1).font(Bold, 9);
    if (named)
        rh.add(Field(QStringLiteral("NazwaTrasy")).at(0, 2, w, 12));
    // With three routes newPage becomes false, true, true: the first route stays on the page
    // already open, the others each ask for a new one. The band is captured by reference, so the
    // handler relies on the band living as long as the printing.
    rh.beforePrint([firstRoute, &rh](TBandEvent&) {
        rh.newPage = !*firstRoute;
        *firstRoute = false;
    });
    return route;
}

// "Składowe indeksu": the components of each item, numbered from 1 within the item.
class TR_StrukturaIndeksu : public TStatement {
public:
    explicit TR_StrukturaIndeksu(TMyReport& r) : TStatement(r) {
        int co = 1;
        QString wkText, indeks;
        readParams([&](TStatementParams& p) {
            // The stored choice counts from 0 and the routine's from 1: 0 or no value gives 1,
            // production, and 1 gives 2, sales. When the parameters are falling back, 2 is taken
            // directly.
            co = p.fallingBack() ? 2 : p.integer(QStringLiteral("Skladowe_Co"), 0) + 1;
            wkText = p.text(QStringLiteral("SprzInd_WK"));
            indeks = p.text(QStringLiteral("SprzInd_Indeks"));
        });
        // The title follows the number sent to the routine, so heading and rows speak of the same
        // kind of structure.
        m_title =
            co == 1 ? QStringLiteral("Struktura indeksu - produkcja") : QStringLiteral("Składowe indeksu - sprzedaż");
        TTypedArgs a;
        // Only the card file is a number; the index is passed on as text.
        const QVariant wk = a.number(wkText, QStringLiteral("Kartoteka"));
        if (!a.error().isEmpty())
            refuse(a.error());
        run([&] {
            // With no row for client 1 the firm and address keep their earlier values and the
            // report goes on.
            if (const auto f = OwnFirmAddress(conn())) {
                m_firm = f->first;
                m_address = f->second;
            }
            m_rows = RunRoutine(conn(), QStringLiteral("rp_SkladoweIndeksu"), {co, wk, indeks});
        });
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    static std::optional<std::pair<QString, QString>> OwnFirmAddress(DbConnection& c) {
        // concat_ws leaves out a null street together with its comma, so an address without one
        // ends after the town. The inner trim removes the space left when the postal code or the
        // town is missing.
        const DbRows rows = c.exec(QStringLiteral(
            "SELECT Nazwa_Firmy, concat_ws(', ', trim(coalesce(Kod_Pocztowy, '') || ' ' || coalesce(Miasto, '')), "
            "Ulica) AS Adres FROM tblKlienci WHERE IDOdbiorcy = 1"));
        if (rows.isEmpty())
            return std::nullopt;
        return std::pair{rows.first().str(QStringLiteral("Nazwa_Firmy")).trimmed(),
                         rows.first().str(QStringLiteral("Adres")).trimmed()};
    }

    void lay() {
        const double w = Mm(190);
        m_l.page(QPageSize::A4, false).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_title);
        // The standard header has a place for the warehouse name; this list puts the firm's
        // address there. The control is looked up by name, so pageHeader has to run first.
        m_l.PageHeader().control(QStringLiteral("LNazwaMagazynu")).text = m_address;
        pageFooter(m_l, w);
        TColumns k;
        k.col(QStringLiteral("Lp"), 24, Qt::AlignRight, 6)
            .col(QStringLiteral("WK"), 24, Qt::AlignLeft, 6)
            .col(QStringLiteral("Indeks"), CodeWidth, Qt::AlignLeft, 6)
            .col(QStringLiteral("Nazwa"), 180, Qt::AlignLeft, 6)
            .col(QStringLiteral("Jm"), 30, Qt::AlignLeft, 6)
            .col(QStringLiteral("Ilość"), 70, Qt::AlignRight, 6);
        SimpleColumnHead(m_l, k, w);
        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        // One group for each item that has components. Both card file and index form the key, as
        // the same index may stand in two card files.
        TGroup& g = m.Group(QStringLiteral("QRGroup1"), [](const TReportContext& c) {
            return c.text(QStringLiteral("WK")) + QLatin1Char('|') + c.text(QStringLiteral("Indeks"));
        });
        // The line number is shared by three places: the group header sets it to 0, the detail
        // band raises it, the first cell prints it.
        auto lp = std::make_shared<int>(0);
        TReportBand& gh = g.Header();
        gh.height(16).font(Bold, 9);
        gh.add(Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("WK")) + QStringLiteral("  ") + c.text(QStringLiteral("Indeks")) +
                          QStringLiteral("  ") + c.text(QStringLiteral("Nazwa")) + QStringLiteral("  ") +
                          c.text(QStringLiteral("Jm"));
               }).at(0, 2, w, 12));
        gh.beforePrint([lp](TBandEvent&) { *lp = 0; });
        g.Footer().height(6);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        // Raised before the line prints, so the first component of an item shows 1 and the next 2;
        // raising it afterwards would start the list at 0.
        d.beforePrint([lp](TBandEvent&) { ++*lp; });
        // The columns ending in _s describe the component, while the same names without it
        // describe the item in the group header. A quantity that cannot be turned into Currency
        // prints as the default amount.
        d.row(k,
              {Expr([lp](const TReportContext&) { return QString::number(*lp); }), Field(QStringLiteral("WK_s")),
               Field(QStringLiteral("Indeks_s")), Field(QStringLiteral("Nazwa_s")).stretch(),
               Field(QStringLiteral("Jm_s")), Expr([](const TReportContext& c) {
                   return Currency::fromVariant(c.field(QStringLiteral("Ilosc"))).value_or(Currency()).toString();
               })},
              0, 12);
    }

    QString m_title, m_address;
    TReportTable m_rows;
    TReportLayout m_l;
};

// "Wykaz dokumentów na trasie": per route, its clients in their order with their documents.
class TR_TrasaDokumenty : public TStatement {
public:
    explicit TR_TrasaDokumenty(TMyReport& r) : TStatement(r) {
        QString trasa, mag, kody;
        QDate od, do_;
        readParams(
            [&](TStatementParams& p) {
                trasa = p.text(QStringLiteral("Trasa"));
                // Both ends default to today, so without stored dates the list covers a single
                // day.
                od = p.date(QStringLiteral("DataOd"), Clock::today());
                do_ = p.date(QStringLiteral("DataDo"), Clock::today());
                mag = p.text(QStringLiteral("NrMag"));
                kody = p.text(QStringLiteral("KodyDok"));
            },
            QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_65")));
        // The header lines are made from the texts as entered, with an empty one meaning all
        // routes or all warehouses.
        m_route = trasa.isEmpty() ? QStringLiteral("Trasa - wszystkie") : QStringLiteral("Trasa nr ") + trasa;
        m_mag = mag.isEmpty() ? QStringLiteral("Magazyn - wszystkie") : QStringLiteral("Magazyn nr ") + mag;
        if (!kody.isEmpty())
            m_codes = QStringLiteral("WYbrane kody dokumentów: ") + kody;
        TTypedArgs a;
        // Route and warehouse must each be one number, while the document codes may be a list of
        // ranges. The shared error is checked once after all three.
        const QVariant idTrasy = a.number(trasa, QStringLiteral("Numer trasy"));
        const QVariant nrMag = a.number(mag, QStringLiteral("Numer magazynu"));
        const TRangeList codes = a.ranges(kody);
        if (!a.error().isEmpty())
            refuse(a.error());
        run([&] {
            // The warehouse goes before the route here, though the route is read first above. The
            // code ranges are appended last.
            QVariantList args{od, do_, nrMag, idTrasy};
            AppendRanges(args, codes);
            m_rows = RunRoutine(conn(), QStringLiteral("wi_TrasaDokumenty"), args);
        });
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void lay() {
        const double w = RouteSheet(m_l, m_version);
        TColumns k;
        // The order of the columns has to match the cells given to d.row below; the address line
        // is placed by column index 1.
        k.col(QStringLiteral("Nr poz."), 40, Qt::AlignRight, 12)
            .col(QStringLiteral("Nazwa firmy i adres"), 230, Qt::AlignLeft, 12)
            .col(QStringLiteral("Nr mag."), 45, Qt::AlignRight, 12)
            .col(QStringLiteral("Kod dok."), 45, Qt::AlignRight, 12)
            .col(QStringLiteral("Nr dok."), 70, Qt::AlignLeft, 12)
            .col(QStringLiteral("Data wystaw."), 60, Qt::AlignLeft, 8);
        TReportBand& h = m_l.PageHeader();
        // Titles start at 50, the rule is at 66 and the band ends at 70, which leaves room above
        // for the heading, the route and warehouse line and the chosen codes.
        h.height(70).font(Regular, 9);
        h.add(Label(QStringLiteral("Wykaz dokumentów na trasie")).at(0, 0, w, 16).center().font(Bold, 12));
        h.add(Label(m_route).named(QStringLiteral("qrlTrasa")).at(0, 18, w / 2, 12));
        h.add(Label(m_mag).named(QStringLiteral("qrlMagazyn")).at(w / 2, 18, w / 2, 12).right());
        // Stays an empty label when no codes were chosen, so the positions below don't shift.
        h.add(Label(m_codes).named(QStringLiteral("QRLKodyDok")).at(0, 31, w, 12));
        h.row(k, k.titles(), 50, 12);
        h.add(HLine().at(0, 66, w, 0.5).pen(0.5));

        TDataLevel& m = m_l.Master(QStringLiteral("qZest"), m_rows);
        RouteGroup(m, w);
        RouteClientGroup(m);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        // Two lines of 12 fit in 26: the row itself at 0 and the address at 12.
        d.height(26).font(Regular, 8);
        d.row(k,
              {Field(QStringLiteral("NrNaTrasie")), Field(QStringLiteral("Nazwa_Firmy")),
               Field(QStringLiteral("Nr_Mag")), Field(QStringLiteral("KodDok")), Field(QStringLiteral("Nr_dokum")),
               Expr([](const TReportContext& c) {
                   return DateText(c.field(QStringLiteral("Data_wystawienia")).toDate());
               })},
              0, 12);
        // The address uses the left edge and width of the name column, so it stands right under
        // the firm's name on each document line.
        d.add(Expr([](const TReportContext& c) {
                  return c.text(QStringLiteral("Ulica")) + QStringLiteral(", ") + c.text(QStringLiteral("Miasto"));
              }).at(k.left(1), 12, k.width(1), 12));
    }

    QString m_route, m_mag, m_codes;
    TReportTable m_rows;
    TReportLayout m_l;
};

// "Zlecenia produkcyjne": the orders of each client with their lines, the quantities ordered and moved.
class TR_Zlecenia : public TStatement {
public:
    explicit TR_Zlecenia(TMyReport& r) : TStatement(r) {
        QString client, wk, indeks;
        // Three pairs of from and to, in the order start, end, completion. The memo below reads
        // pair i at 2 * i and 2 * i + 1, and the routine gets the six in this same order, so
        // names, captions and arguments must change together.
        std::array<QString, 6> dates;
        static const std::array<const char*, 6> names{"SQL_DataPOd", "SQL_DataPDo", "SQL_DataKOd",
                                                      "SQL_DataKDo", "SQL_DataROd", "SQL_DataRDo"};
        readParams([&](TStatementParams& p) {
            client = p.text(QStringLiteral("AnUpusty_Odbiorca"));
            wk = p.text(QStringLiteral("SprzInd_WK"));
            indeks = p.text(QStringLiteral("SprzInd_Indeks"));
            for (size_t i = 0; i < names.size(); ++i)
                dates[i] = p.text(QString::fromLatin1(names[i]));
        });
        TTypedArgs a;
        const QVariant id = a.number(client, QStringLiteral("Numer odbiorcy"));
        const QVariant wkArg = a.number(wk, QStringLiteral("Kartoteka"));
        // The dates reach the routine as dates; a text that is none refuses the statement.
        QVariantList dateArgs;
        for (const QString& d : dates) {
            // An empty text is allowed and means no limit was entered; text that gives no valid
            // date is refused with the text shown.
            const QDate v = DateFromText(d);
            if (!d.isEmpty() && !v.isValid())
                refuse(QStringLiteral("\r\nNieprawidłowa data: ") + d);
            // An empty date is sent as a null of type date, not skipped, so the later dates keep
            // their places and the routine still gets a typed argument.
            dateArgs << (d.isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(v));
        }
        if (!a.error().isEmpty())
            refuse(a.error());
        m_memo << QStringLiteral("Wybrane opcje:");
        if (!indeks.isEmpty())
            m_memo << QStringLiteral("- tylko indeks: ") + indeks;
        if (!wk.isEmpty())
            m_memo << QStringLiteral("- tylko WK: ") + wk;
        static const std::array<const char*, 3> ranges{"- tylko daty rozpoczęcia ", "- tylko daty zakończenia ",
                                                       "- tylko daty realizacji "};
        // For i = 1 this takes entries 2 and 3, the end dates. A pair with one side filled prints
        // that side alone, for example just " od: " and its date; a pair with neither prints no
        // line.
        for (size_t i = 0; i < 3; ++i) {
            const QString& od = dates[2 * i];
            const QString& do_ = dates[2 * i + 1];
            if (od.isEmpty() && do_.isEmpty())
                continue;
            m_memo << QString::fromUtf8(ranges[i]) + (od.isEmpty() ? QString() : QStringLiteral(" od: ") + od) +
                          (do_.isEmpty() ? QString() : QStringLiteral(" do: ") + do_);
        }
        // Size 1 is the heading alone, so nothing was chosen and the memo is dropped.
        if (m_memo.size() == 1)
            m_memo.clear();
        run([&] {
            // Takes the current warehouse, not a parameter. When it has no row, firm and warehouse
            // line stay as they are and the orders are still listed.
            if (const auto w = Warehouse(conn(), G().CurrentMag)) {
                m_firm = w->nazwaFirmy;
                m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
            }
            QVariantList args{id, indeks, wkArg};
            // Streaming one QVariantList into another appends its elements, so the routine
            // receives nine separate arguments: three filters and six dates.
            args << dateArgs;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_Zlecenia"), args);
        });
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void lay() {
        // Landscape: 297 mm less two margins of 10 mm gives 277.
        const double w = Mm(277);
        m_l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, QStringLiteral("Zlecenia produkcyjne"));
        pageFooter(m_l, w);
        memoBand(m_l, w);
        TColumns k;
        // Columns 5 to 9, from Ilość to Sprzedaż, are the ones that get totals. The sum rows count
        // from column 5, so a column added before them means changing that number there too.
        k.col(QStringLiteral("WK"), 24, Qt::AlignLeft, 8)
            .col(QStringLiteral("Indeks"), CodeWidth, Qt::AlignLeft, 8)
            .col(QStringLiteral("Nazwa towaru"), 140, Qt::AlignLeft, 8)
            .col(QStringLiteral("Jm"), 26, Qt::AlignLeft, 8)
            .col(QStringLiteral("Cena"), 60, Qt::AlignRight, 8)
            .col(QStringLiteral("Ilość"), 62, Qt::AlignRight, 8)
            .col(QStringLiteral("Wartość"), 70, Qt::AlignRight, 8)
            .col(QStringLiteral("Przychód"), 62, Qt::AlignRight, 8)
            .col(QStringLiteral("Rozchód"), 62, Qt::AlignRight, 8)
            .col(QStringLiteral("Sprzedaż"), 62, Qt::AlignRight, 8);
        SimpleColumnHead(m_l, k, w);
        // The five summed columns and their decimals.
        static const std::array<std::pair<const char*, int>, 5> summed{
            {{"Ilosc", 3}, {"Wartosc", 2}, {"Przychod", 3}, {"Rozchod", 3}, {"Sprzedaz", 3}}};
        std::vector<TValueFn> values;
        for (const auto& [n, d] : summed)
            values.push_back([n](const TReportContext& c) { return c.field(QLatin1String(n)); });
        // Draws one total line for an order, a client or the whole list. It borrows the columns
        // and the width from lay and is used only within it, while the printed expressions take
        // their sums, index and decimals by value because they run later.
        auto sumRow = [&](TReportBand& b, const TBandSumsPtr& sums, TValueFn caption) {
            b.height(16).font(Bold, 8);
            b.add(HLine().at(k.left(5), 1, w - k.left(5), 0.5).pen(0.5));
            b.add(Expr(std::move(caption)).at(0, 3, k.left(5) - 8, 12));
            for (size_t i = 0; i < summed.size(); ++i) {
                // Entry 0, the quantity, lands in column 5 and entry 4, the sales, in column 9.
                const int col = 5 + int(i);
                const int dec = summed[i].second;
                b.add(Expr([sums, i, dec](const TReportContext&) { return MoneyText(sums->value(i), {}, dec); })
                          .at(k.left(col), 3, k.width(col), 12)
                          .right());
            }
        };

        TDataLevel& m = m_l.Master(QStringLiteral("qZest"), m_rows);
        TGroup& client = m.Group(QStringLiteral("QRGroupKlient"),
                                 [](const TReportContext& c) { return c.text(QStringLiteral("IDOdbiorcy")); });
        client.Header().height(16).font(Bold, 9).add(Expr([](const TReportContext& c) {
                                                         return c.text(QStringLiteral("NazwaO")) + QLatin1Char(' ') +
                                                                c.text(QStringLiteral("AdresO"));
                                                     }).at(0, 2, w, 12));
        // The client is part of the key, so equal order numbers of two neighbouring clients don't
        // run together into one order.
        TGroup& order = m.Group(QStringLiteral("QRGroupZlecenie"), [](const TReportContext& c) {
            return c.text(QStringLiteral("IDOdbiorcy")) + QLatin1Char('|') + c.text(QStringLiteral("NrZlecenia"));
        });
        TReportBand& oh = order.Header();
        oh.height(16).font(Regular, 8);
        // A null date prints as empty text and isn't passed to DateText. The name is kept as a
        // pointer, so it has to be a literal.
        auto date = [](const char* n) {
            return [n](const TReportContext& c) {
                const QVariant v = c.field(QLatin1String(n));
                return v.isNull() ? QString() : DateText(v.toDate());
            };
        };
        const std::vector<std::pair<QString, TValueFn>> head{
            {QStringLiteral("Nr zlecenia: "),
             [](const TReportContext& c) { return c.text(QStringLiteral("NrZlecenia")); }},
            {QStringLiteral("Nr kontraktu: "),
             [](const TReportContext& c) { return c.text(QStringLiteral("NrKontraktu")); }},
            {QStringLiteral("Nazwa  zlecenia: "),
             [](const TReportContext& c) { return c.text(QStringLiteral("Nazwa")); }},
            {QStringLiteral("Waluta: "), [](const TReportContext& c) { return c.text(QStringLiteral("Waluta")); }},
            {QStringLiteral("Data rozp.: "), date("DataRozpoczecia")},
            {QStringLiteral("Data zakończ.: "), date("DataZakonczenia")},
            {QStringLiteral("Data realizacji: "), date("DataRealizacji")}};
        // The list is captured by value because it is local to lay. A label prints even when its
        // value is empty, which keeps the line's wording the same for all orders.
        oh.add(Expr([head](const TReportContext& c) {
                   QStringList parts;
                   for (const auto& [label, value] : head)
                       parts << label + value(c).toString();
                   return parts.join(QStringLiteral("   "));
               })
                   .at(0, 2, w, 12)
                   .font(Bold, 8));

        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        auto money = [](const char* n, int dec) {
            return Expr([n, dec](const TReportContext& c) { return MoneyText(c.field(QLatin1String(n)), {}, dec); });
        };
        // NazwaI is the item's name; Nazwa in the same row is the order's name and belongs to the
        // header above.
        d.row(k,
              {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("NazwaI")).stretch(),
               Field(QStringLiteral("Jm")), money("Cena", 2), money("Ilosc", 3), money("Wartosc", 2),
               money("Przychod", 3), money("Rozchod", 3), money("Sprzedaz", 3)},
              0, 12);

        TReportBand& of = order.Footer(QStringLiteral("QR_Zlecenie"));
        // GroupSums ties these sums to the order group and the detail band, while the client sums
        // and the grand total further down are wired by hand.
        auto orderSums = GroupSums(order, {&d}, values);
        sumRow(of, orderSums, [](const TReportContext&) { return QStringLiteral("Razem "); });
        // A gap after each order's total, hung under the footer that was created just above.
        order.footer->child().height(6);
        // Three sets of sums run over the same detail lines: one per order, one per client and one
        // for the whole list. This one starts again with each client and so spans all of that
        // client's orders.
        auto clientSums = std::make_shared<TBandSums>(values);
        client.onStart([clientSums](const TReportContext&) { clientSums->reset(); });
        d.afterPrint([clientSums](TBandEvent& e) { clientSums->add(e.ctx); });
        sumRow(client.Footer(QStringLiteral("QR_Klient")), clientSums, [](const TReportContext& c) {
            return QStringLiteral("Razem: ") + c.text(QStringLiteral("IDOdbiorcy"));
        });
        // Has no reset, so it gathers the lines of all clients for the summary band.
        auto total = std::make_shared<TBandSums>(values);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        sumRow(m_l.Summary(), total, [](const TReportContext&) { return QStringLiteral("Razem zestawienie"); });
    }

    TReportTable m_rows;
    TReportLayout m_l;
};

// "Wykaz pozycji na trasie": a reading sheet of the route's clients and their standing items whose state is kept.
class TR_TrasaPozycje : public TStatement {
public:
    explicit TR_TrasaPozycje(TMyReport& r) : TStatement(r) {
        QString trasa;
        readParams([&](TStatementParams& p) { trasa = p.text(QStringLiteral("Trasa")); },
                   QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_65")));
        TTypedArgs a;
        // The route is the routine's only argument; an entry that is no number is refused before
        // the query.
        const QVariant idTrasy = a.number(trasa, QStringLiteral("Numer trasy"));
        if (!a.error().isEmpty())
            refuse(a.error());
        run([&] { m_rows = RunRoutine(conn(), QStringLiteral("wi_IndeksyStaleWGTrasy"), {idTrasy}); });
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void lay() {
        const double w = RouteSheet(m_l, m_version);
        TColumns k;
        k.col(QStringLiteral("ID"), 30, Qt::AlignRight, 12)
            .col(QStringLiteral("Nazwisko i adres"), 190, Qt::AlignLeft, 12)
            .col(QStringLiteral("Numer pomocniczy"), 120, Qt::AlignLeft, 12)
            .col(QStringLiteral("Stan poprzedni"), 94, Qt::AlignRight, 12)
            .col(QStringLiteral("Data stanu"), 70, Qt::AlignLeft, 12)
            .col(QStringLiteral("Stan bieżący"), 80, Qt::AlignLeft, 8);
        TReportBand& h = m_l.PageHeader();
        h.height(84).font(Regular, 9);
        h.add(Label(QStringLiteral("Wykaz pozycji")).at(0, 0, w, 16).center().font(Bold, 12));
        h.add(Label(QStringLiteral("z numerem pomocniczymi")).at(0, 16, w, 12).center());
        // The first page is headed before its first row is read: it names the first route.
        const QString first = m_rows.rowCount() ? m_rows.value(0, QStringLiteral("NazwaTrasy")).toString() : QString();
        // Once rows are being read, the current row's route is used, so later pages are headed
        // with their own route. The first route stands in only while the text is empty.
        h.add(Expr([first](const TReportContext& c) {
                  const QString t = c.text(QStringLiteral("NazwaTrasy"));
                  return QStringLiteral("Trasa: ") + (t.isEmpty() ? first : t);
              }).at(0, 32, w / 2, 12));
        h.add(Label(QStringLiteral("data odczytu stanu . . . . . . . . . . . . . . . . . . "))
                  .at(w / 2, 32, w / 2, 12)
                  .right());
        h.row(k, k.titles(), 64, 12);
        h.add(HLine().at(0, 80, w, 0.5).pen(0.5));

        TDataLevel& m = m_l.Master(QStringLiteral("qZest"), m_rows);
        // Route outside, client inside; the client group is kept in a variable because its header
        // is needed further down to know where a client begins.
        RouteGroup(m, w);
        TGroup& client = RouteClientGroup(m);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(26).font(Regular, 8);
        // Six cells for six columns. The last is an empty label that keeps the place of the
        // current reading, to be written in by hand.
        d.row(k,
              {Field(QStringLiteral("NrNaTrasie")),
               Field(QStringLiteral("Nazwa_Firmy")).named(QStringLiteral("qrNazwa")), Field(QStringLiteral("NumerPom")),
               Expr([](const TReportContext& c) {
                   // A missing reading stays blank instead of being printed as a zero, which would
                   // look like a real state.
                   const QVariant v = c.field(QStringLiteral("Stan"));
                   return v.isNull() ? TPrintedNumber() : MoneyText(v, {}, 3);
               }),
               Expr([](const TReportContext& c) {
                   // The same for the date: no previous reading, no date.
                   const QVariant v = c.field(QStringLiteral("DataStanu"));
                   return v.isNull() ? QString() : DateText(v.toDate());
               }),
               Label(QString())},
              0, 12);
        d.add(Expr([](const TReportContext& c) {
                  // Named, as the name cell is, so that the rule at the end can find both and
                  // leave them out on a client's later lines.
                  return c.text(QStringLiteral("Ulica")) + QStringLiteral(", ") + c.text(QStringLiteral("Miasto"));
              })
                  .named(QStringLiteral("qrAdres"))
                  .at(k.left(1), 12, k.width(1), 12));
        // The item's name goes under its auxiliary number on the second line; it isn't in the
        // first-line list, so it prints for each item.
        d.add(Field(QStringLiteral("Nazwa")).at(k.left(2), 12, k.width(2), 12));
        // A client's name and address on its first line only.
        FirstLineOnly(d, {QStringLiteral("qrNazwa"), QStringLiteral("qrAdres")}, {client.header.get()});
    }

    TReportTable m_rows;
    TReportLayout m_l;
};

// "Wykaz indeksów cyklicznych i stałych": each client's standing items with their cycle and validity.
class TR_WykazIndCykl : public TTableStatement {
public:
    explicit TR_WykazIndCykl(TMyReport& r) : TTableStatement(r) {
        // The type stays -1 when the parameters are falling back or hold none, and is passed to
        // the routine as it stands.
        int typ = -1;
        readParams([&](TStatementParams& p) { typ = p.fallingBack() ? -1 : p.integer(QStringLiteral("TypCykl"), -1); });
        run([&] {
            // The helper takes the warehouse as text, hence the conversion of the current number.
            firmAndWarehouse(QString::number(G().CurrentMag));
            m_rows = RunRoutine(conn(), QStringLiteral("rp_WykazIndCykl"), {typ});
        });
        // The layout below needs the rows, so a failed statement ends here with none built.
        if (Failed())
            return;
        TTableLayout t;
        t.title = QStringLiteral("Wykaz indeksów cyklicznych");
        t.landscape = false;
        // A column with two more entries prints a second line: the second value under the first
        // and the second caption under the title. The index is followed by its cycle name, and
        // quantity and price by the dates the item is valid from and to.
        t.columns = {{QStringLiteral("WK"), 20, Qt::AlignLeft, TextOf("WK")},
                     {QStringLiteral("Indeks"), CodeWidth, Qt::AlignLeft, TextOf("Indeks"), TextOf("NazwaCykl"),
                      QStringLiteral("Nazwa cyklu")},
                     {QStringLiteral("Nazwa"), 150, Qt::AlignLeft, TextOf("Nazwa")},
                     {QStringLiteral("Jm"), 24, Qt::AlignLeft, TextOf("Jm")},
                     {QStringLiteral("Ilość"), 94, Qt::AlignRight, NumberOf("Ilosc", 3), DateOf("DataOd"),
                      QStringLiteral("Ważne od dnia")},
                     {QStringLiteral("Cena"), 94, Qt::AlignRight, NumberOf("Cena", 2), DateOf("DataDo"),
                      QStringLiteral("Ważne do dnia")},
                     {QStringLiteral("Numer pom."), 70, Qt::AlignLeft, TextOf("NumerPom")}};
        // Grouping uses the client's number, not the name, so two clients with the same name stay
        // apart.
        t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("IDODbiorcy")); };
        t.groupLines = {[](const TReportContext& c) {
            return c.text(QStringLiteral("IDODbiorcy")) + QStringLiteral(" - ") + c.text(QStringLiteral("NazwaK"));
        }};
        layTable(t);
    }
};

} // namespace

// The classes sit in an unnamed namespace, so other files reach them only through the names
// registered here. Each entry holds a factory that makes a new statement for the report it is
// given; a new list needs its own entry, under the exact name by which it will be asked for.
void RegisterOtherLists() {
    RegisterReportForm(QStringLiteral("TR_StrukturaIndeksu"),
                       [](TMyReport& r) { return std::make_unique<TR_StrukturaIndeksu>(r); });
    RegisterReportForm(QStringLiteral("TR_Zlecenia"), [](TMyReport& r) { return std::make_unique<TR_Zlecenia>(r); });
    RegisterReportForm(QStringLiteral("TR_TrasaDokumenty"),
                       [](TMyReport& r) { return std::make_unique<TR_TrasaDokumenty>(r); });
    RegisterReportForm(QStringLiteral("TR_TrasaPozycje"),
                       [](TMyReport& r) { return std::make_unique<TR_TrasaPozycje>(r); });
    RegisterReportForm(QStringLiteral("TR_WykazIndCykl"),
                       [](TMyReport& r) { return std::make_unique<TR_WykazIndCykl>(r); });
}

} // namespace kalvero::statements
