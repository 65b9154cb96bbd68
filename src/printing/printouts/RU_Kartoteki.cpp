/*
 * Builds the printouts of master records: discounts per client, a descriptive card for one item or
 * one client, and a list of clients. A form does its reading in the constructor, parameters and
 * database look-ups first, and then calls layout(), which turns the results into bands. Some of
 * the lambdas hung on those bands run only during printing and reach the form through this, so the
 * form must outlive the use of its layout. Database reads go through guarded(), which turns a
 * refused query into an empty result so that the rest still prints. The two cards share one class
 * driven by a table of lines, and the function at the end ties form names to factories.
 */
#include "RU_Kartoteki.h"

#include "U_DisplayMask.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"
#include "U_WydrukiDb.h"

namespace kalvero {

using namespace report;

namespace {

// Printable width of an A4 page, 210 mm less the two 10 mm side margins each layout here sets.
// Titles, rules and right-aligned fields are measured from it, so a change of margins has to be
// made here too.
const double kWidth = Mm(190);

// The message hook is optional: without one the complaint is dropped silently and the caller
// carries on the same way.
void complain(TMyReport& report, const QString& text = ParamsErrorText) {
    if (report.Hooks.message)
        report.Hooks.message(1, text, QStringLiteral("0"));
}

// Runs one look-up of a printout that is not a table of rows; a refusal is told as every printout tells it, and
// the printout goes on without it.
template <typename T> T guarded(TMyReport& report, const QString& step, const std::function<T(DbConnection&)>& f) {
    // Without a connection the look-up is skipped with no message, and the caller gets the same
    // default value as after a refusal.
    if (!report.Conn)
        return T();
    // The call happens here, before guarded() returns, so callers may pass lambdas that capture
    // their locals by reference. They name T explicitly because it cannot be deduced from a
    // lambda.
    try {
        return f(*report.Conn);
    } catch (const EDatabaseError& e) {
        // Only database errors are absorbed; any other exception leaves the function and stops the
        // construction of the form.
        ReportDbError(report, step, e);
    }
    // A default T means "nothing found" as well as "failed", so callers test for emptiness and
    // cannot tell the two apart.
    return T();
}

// "drukowano dn: <date> o godz. <time>", the program's version and the page number, under every page.
void printedFooter(TReportLayout& l) {
    TReportBand& pf = l.PageFooter();
    pf.height(14).font(Italic, 7);
    pf.add(HLine().at(0, 0, kWidth, 0.5).pen(0.5));
    // Date and time are expressions, evaluated while the page is printed, whereas the version
    // below is a label fixed when the layout is built.
    pf.add(Expr([](const TReportContext&) {
               return QStringLiteral("drukowano dn: ") + FormatValue(Clock::today(), QString()) +
                      QStringLiteral(" o godz. ") + FormatValue(Clock::now().time(), QStringLiteral("hh:nn"));
           }).at(0, 2, 240, 12));
    pf.add(Label(GetVersionText()).at(240, 2, 240, 12).center());
    pf.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
               .at(kWidth - 80, 2, 80, 12)
               .right());
}

// The firm of the current warehouse as the master printouts head their pages; the design captions stay without it.
struct TWarehouseHead {
    // These captions are what gets printed when no firm is found, so read() must run before a
    // layout copies the fields into labels.
    QString firm = QStringLiteral("Nazwa firmy");
    QString address = QStringLiteral("Adres firmy");
    QString warehouse = QStringLiteral("Nazwa magazynu");
    void read(TMyReport& report) {
        const int nrMag = G().CurrentMag;
        const TFirmaWydruku f = guarded<TFirmaWydruku>(report, QStringLiteral("Naglowek magazynu"),
                                                       [nrMag](DbConnection& c) { return FirmaMagazynu(c, nrMag); });
        // All three fields are replaced together or not at all, so a heading never mixes real data
        // with design captions.
        if (!f.jest)
            return;
        firm = f.nazwa;
        address = f.adres;
        warehouse = f.magazyn;
    }
};

// A null parameter and one holding only blanks both come back empty, which lets callers use
// isEmpty() as their single test for "not given".
QString paramText(TMyReport& report, const char* name) {
    const QVariant v = report.Params.GetValue(QString::fromLatin1(name));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Keeps "not a number" apart from zero: "0" gives 0 and " 12 " gives 12, while "12a" and an empty
// text give nullopt.
std::optional<int> number(const QString& s) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// ---- client discounts ----

class TR_UpustyKlienta : public TGraphicReportForm {
public:
    explicit TR_UpustyKlienta(TMyReport& report) : m_report(report) {
        // The parameters come first because both the query and restrictions() use them, and
        // layout() comes last because it copies the firm name and sizes the title band by the
        // memo. Each look-up is guarded on its own, so a failed firm name still leaves the
        // discount rows.
        m_klient = paramText(report, "AnUpusty_Odbiorca");
        m_wk = paramText(report, "SprzInd_WK");
        m_indeks = paramText(report, "SprzInd_Indeks");
        m_as = paramText(report, "StanWart_Asort");
        m_rows = TReportTable::FromRows(
            guarded<DbRows>(report, QStringLiteral("TR_UpustyKlienta.FormCreate"),
                            [this](DbConnection& c) { return ClientDiscounts(c, m_klient, m_wk, m_indeks, m_as); }));
        m_firm = guarded<QString>(report, QStringLiteral("TR_UpustyKlienta.Firma"),
                                  [](DbConnection& c) { return OwnFirmName(c); });
        m_memo = restrictions();
        layout();
    }
    // The pointer leads to a member, so the form keeps ownership of the layout.
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // What the printout was restricted to, one line each; empty without restrictions.
    QString restrictions() {
        // The heading is always put in first; the size test at the end discards it when no
        // restriction followed.
        QStringList memo{QStringLiteral("Wybrane opcje:")};
        if (!m_klient.isEmpty())
            memo << QStringLiteral(" - odbiorca: ") + m_klient;
        // Stays empty when the text is not a whole number. The name look-up is then skipped, and
        // the line shows the text as it was given.
        const std::optional<int> wk = number(m_wk);
        // Guards each name look-up separately: a refused one yields an empty name, and the memo
        // falls back to the bare number.
        auto look = [this](const std::function<QString(DbConnection&)>& f) {
            return guarded<QString>(m_report, QStringLiteral("TR_UpustyKlienta.Opcje"), f);
        };
        // The number and the index share one line, so the three branches cover number only, both,
        // and index only. For example, number "5" with a card file named "Metale" gives " - WK : 5
        // - Metale", and without a name " - WK: 5".
        if (!m_wk.isEmpty() && m_indeks.isEmpty()) {
            const QString name = wk ? look([&](DbConnection& c) { return CardFileName(c, *wk); }) : QString();
            memo << (name.isEmpty() ? QStringLiteral(" - WK: ") + m_wk
                                    : QStringLiteral(" - WK : ") + m_wk + QStringLiteral(" - ") + name);
        } else if (!m_wk.isEmpty()) {
            const QString name = wk ? look([&](DbConnection& c) { return ItemName(c, *wk, m_indeks); }) : QString();
            memo << (name.isEmpty() ? QStringLiteral(" - WK: ") + m_wk + QStringLiteral(", Indeks: ") + m_indeks
                                    : QStringLiteral(" - WK Indeks: ") + m_wk + QLatin1Char(' ') + m_indeks +
                                          QStringLiteral(" - ") + name);
        } else if (!m_indeks.isEmpty()) {
            memo << QStringLiteral(" - Indeks: ") + m_indeks;
        }
        // Independent of the branches above, so an assortment line can follow any of them.
        if (!m_as.isEmpty()) {
            const std::optional<int> as = number(m_as);
            const QString name = as ? look([&](DbConnection& c) { return AssortmentName(c, *as); }) : QString();
            memo << (name.isEmpty() ? QStringLiteral("Asortyment: ") + m_as
                                    : QStringLiteral("Asortyment: (") + m_as + QLatin1Char(')') + name);
        }
        return memo.size() > 1 ? memo.join(QLatin1Char('\n')) : QString();
    }

    void layout() {
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(QStringLiteral("Upusty"));
        m_layout.printIfEmpty(true);
        TColumns k;
        k.col(QStringLiteral("Nazwa asortymentu / Indeks - nazwa / Nazwa WK"), 380, Qt::AlignLeft, 8)
            .col(QStringLiteral("Upust (%)"), 60, Qt::AlignRight, 16)
            .col(QStringLiteral("As"), 50, Qt::AlignRight, 16)
            .col(QStringLiteral("WK"), 30, Qt::AlignRight, 0);

        TReportBand& ph = m_layout.PageHeader();
        ph.height(58).font(Regular, 8);
        ph.add(Label(m_firm).at(0, 0, kWidth, 14).font(Bold | Italic, 10));
        ph.add(Label(QStringLiteral("Upusty dla klientów")).at(0, 16, kWidth, 20).center().font(Bold, 13));
        ph.row(k, k.titles(), 42, 13);
        // Finds the column captions by their vertical position, the same 42 that was passed to
        // row() above. Both numbers must change together, or the captions lose their bold type.
        // The rule is added after the loop and is not touched by it.
        for (TReportControl& c : ph.controls)
            if (c.rect.top() == 42)
                c.font(Bold, 8);
        ph.add(HLine().at(0, 56, kWidth, 1));
        printedFooter(m_layout);

        TReportBand& title = m_layout.Title();
        // Without restrictions the band has no height and is also suppressed before printing. With
        // them it starts at one line and the memo stretches for the rest, at most four lines:
        // heading, client, item and assortment.
        title.height(m_memo.isEmpty() ? 0 : 14).font(Regular, 8);
        title.add(Memo(m_memo).named(QStringLiteral("QRMOpcje")).at(0, 0, kWidth, 12).stretch());
        title.beforePrint([this](TBandEvent& e) { e.print = !m_memo.isEmpty(); });

        TDataLevel& rows = m_layout.Master(QStringLiteral("rp_UpustyKlienta"), m_rows);
        // Grouped by the client's number and not the name, so neighbouring clients with the same
        // name still get separate headings.
        TGroup& g = rows.Group(QStringLiteral("QRGOdbiorca"),
                               [](const TReportContext& c) { return c.field(QStringLiteral("IDOdbiorcy")); });
        TReportBand& gh = g.Header();
        gh.height(24).font(Bold, 9);
        gh.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("(") + c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(") ") +
                          c.text(QStringLiteral("NazwaOdb"));
               })
                   .at(0, 6, kWidth, 14)
                   .font(Bold, 9));
        g.Footer().height(4).add(HLine().at(0, 1, kWidth, 0.5).pen(0.5));
        TReportBand& d = rows.Detail(QStringLiteral("QRBUpust"));
        d.height(13).font(Regular, 8);
        d.row(k, {Field(QStringLiteral("Napis")).stretch(),
                  Field(QStringLiteral("UpustProcent")).mask(QStringLiteral("##0.00")),
                  Field(QStringLiteral("Asortyment")), Field(QStringLiteral("WK"))});
    }

    TMyReport& m_report;
    QString m_klient, m_wk, m_indeks, m_as, m_firm, m_memo;
    TReportTable m_rows;
    TReportLayout m_layout;
};

// ---- descriptive cards ----

// A line of a card: a section title, a caption with its value, or a caption over a long text.
struct TCardLine {
    // Decides which fields count. Section draws only the caption and leaves value null; Value
    // draws the caption and the value beside it; Text draws only the value. A Value or Text line
    // without a function would throw when the card is laid out.
    enum Kind { Section, Value, Text };
    Kind kind;
    const char* caption;
    std::function<QString(const DbRow&)> value;
};

// What tells the two cards apart: their title, how they find their record and what they show of it.
struct TCardMember {
    // Converted as Latin-1 when the form is registered, while the title and line captions are read
    // as UTF-8 and may hold Polish letters.
    const char* formClass;
    const char* title;
    // Reads the parameters and the record; false (after the message) when the parameters cannot be read.
    std::function<DbRows(TMyReport&)> read;
    // Printed from top to bottom in this order.
    std::vector<TCardLine> lines;
};

// Trims the value, so padding from the database reaches neither the card nor the joined texts.
QString col(const DbRow& r, const char* column) {
    return r.str(QLatin1String(column)).trimmed();
}

// The closure keeps only the pointer, so the column name must be a string literal or live as long
// as the card table.
std::function<QString(const DbRow&)> plain(const char* column) {
    return [column](const DbRow& r) { return col(r, column); };
}

// Empty parts are kept, so the separator always appears: code "00-001" and city "Warszawa" give
// "00-001 Warszawa", and without the city the text is "00-001" with a trailing space. With a mask
// the raw value is formatted; without one the trimmed text is used.
std::function<QString(const DbRow&)> joined(std::initializer_list<const char*> columns, const char* sep,
                                            const char* mask = nullptr) {
    // Copied because the closure outlives the call, whereas the array behind an initializer list
    // does not.
    const std::vector<const char*> cs(columns);
    return [cs, sep, mask](const DbRow& r) {
        QStringList parts;
        for (const char* c : cs)
            parts << (mask ? FormatValue(r.value(QLatin1String(c)), QLatin1String(mask)) : col(r, c));
        return parts.join(QLatin1String(sep));
    };
}

const std::vector<TCardMember>& cardMembers() {
    // Built once, on the first call, and kept until the program ends. Forms and registered
    // factories hold references to its elements, so it must stay static and unchanged.
    static const std::vector<TCardMember> members = {
        {"TR_KartOp",
         "Karta opisowa indeksu",
         [](TMyReport& report) {
             const QString uid = paramText(report, "KartOp_UID");
             // An empty identifier ends here without touching the database, and the empty result
             // makes TR_Karta print the heading alone.
             if (uid.isEmpty()) {
                 // This card's own wording of the message.
                 complain(report, QStringLiteral("\r\nParametry wydruku nie zosta-y poprawnie ustalone !"));
                 return DbRows();
             }
             return guarded<DbRows>(report, QStringLiteral("TR_KartOp.FormCreate"),
                                    [&uid](DbConnection& c) { return ItemCard(c, uid); });
         },
         {{TCardLine::Value, "Symbol:", plain("Indeks")},
          {TCardLine::Value, "Kartoteka:", plain("NazwaKartMag")},
          {TCardLine::Value, "Nazwa / Opis:", plain("Nazwa")},
          {TCardLine::Text, "", plain("Opis")},
          {TCardLine::Value, "JM:", plain("JM")},
          {TCardLine::Value, "Asortyment:", plain("Asort")},
          {TCardLine::Section, "Parametry indeksu", nullptr},
          {TCardLine::Value, "Waga [kg/szt.]:", joined({"JM_SP_Przelicznik", "JM_Ilosc"}, " / ", "# ##0.00")},
          {TCardLine::Value, "Wymiary (d/s/w):", joined({"Dlugosc", "Szerokosc", "Wysokosc"}, " x ", "# ##0.00")},
          {TCardLine::Value, "Tolerancja (+ / -):", joined({"TolerPLUS", "TolerMINUS"}, " / ", "# ##0.00")},
          {TCardLine::Value, "VAT:", plain("VAT")},
          {TCardLine::Section, "Pozostałe dane indeksu", nullptr},
          {TCardLine::Value, "Kod kreskowy:", plain("KodKreskowy")},
          {TCardLine::Value, "Symbol KWiU:", plain("KWiU")},
          {TCardLine::Value, "Symbol CN:", plain("KodPCN")},
          {TCardLine::Value, "Nr katalogowy:", plain("Nr_Katalog")}}},
        {"TR_Klient",
         "Karta opisowa klienta",
         [](TMyReport& report) {
             // Unlike the item card, this one goes on after the message and runs the query with
             // client number 0. Whether lines are printed then depends on the result being empty
             // or not.
             const std::optional<int> id = number(paramText(report, "IDODbiorcy"));
             if (!id)
                 complain(report);
             const int klient = id.value_or(0);
             return guarded<DbRows>(report, QStringLiteral("TR_Klient.FormCreate"),
                                    [klient](DbConnection& c) { return ClientCard(c, klient); });
         },
         {{TCardLine::Value, "Symbol:", plain("IDOdbiorcy")},
          {TCardLine::Value, "Nazwa:", plain("Nazwa_Firmy")},
          {TCardLine::Value, "Adres:", plain("Ulica")},
          {TCardLine::Value, "Kod / Miasto:", joined({"Kod_Pocztowy", "Miasto"}, " ")},
          {TCardLine::Value, "NIP:", plain("NIP")},
          {TCardLine::Value, "Telefon / FAX:", joined({"Telefon", "Fax"}, " ")},
          {TCardLine::Value, "www / email", joined({"WWW", "EMAIL"}, " ")},
          {TCardLine::Section, "Uwagi", nullptr},
          {TCardLine::Text, "", plain("Uwagi")}}},
    };
    return members;
}

class TR_Karta : public TGraphicReportForm {
public:
    TR_Karta(TMyReport& report, const TCardMember& member) : m_m(member) {
        // The heading is read before layout() copies it into labels, and apart from the record, so
        // it is printed even when no record turns up.
        m_head.read(report);
        const DbRows rows = member.read(report);
        // Only the first record is used. With none, m_row stays default-built and layout() returns
        // before any line reads it.
        if (!rows.isEmpty())
            m_row = rows.first();
        layout(!rows.isEmpty());
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    void layout(bool found) {
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.printIfEmpty(true);
        TReportBand& t = m_layout.Title();
        t.height(62).font(Regular, 9);
        t.add(Label(m_head.firm).named(QStringLiteral("QRLNazwaFirmy")).at(0, 0, kWidth, 14).font(Bold | Italic, 10));
        t.add(Label(m_head.address).named(QStringLiteral("QRLAdresFirmy")).at(0, 15, kWidth, 13));
        t.add(Label(QString::fromUtf8(m_m.title)).at(0, 34, kWidth, 20).center().font(Bold, 13));
        t.add(HLine().at(0, 58, kWidth, 1));
        // The page then consists of the heading and title only.
        if (!found)
            return;
        const double cap = 150;
        // Each line becomes a child of the band before it, which strings the whole card under the
        // title in table order. If last did not move on, every line would be attached to the title
        // itself.
        TReportBand* last = &t;
        for (const TCardLine& l : m_m.lines) {
            TReportBand& b = last->child();
            last = &b;
            b.font(Regular, 9);
            switch (l.kind) {
            case TCardLine::Section:
                b.height(26);
                b.add(Label(QString::fromUtf8(l.caption)).at(0, 8, kWidth, 14).font(Bold | Underline, 10));
                break;
            case TCardLine::Value:
                b.height(15);
                b.add(Label(QString::fromUtf8(l.caption)).at(0, 1, cap, 13));
                // The value function is called now and its text stored in the label, so nothing
                // reads m_row during printing. It stretches, as long names may need more than one
                // line.
                b.add(Label(l.value(m_row)).at(cap, 1, kWidth - cap, 13).font(Bold).stretch());
                break;
            case TCardLine::Text:
                b.height(15);
                b.add(Memo(l.value(m_row)).at(cap, 1, kWidth - cap, 13).stretch());
                break;
            }
        }
    }

    // Refers to an element of the static table in cardMembers(), not to a copy.
    const TCardMember& m_m;
    TWarehouseHead m_head;
    DbRow m_row;
    TReportLayout m_layout;
};

// ---- client list ----

class TR_Klienci : public TGraphicReportForm {
public:
    explicit TR_Klienci(TMyReport& report) {
        m_head.read(report);
        // The rows come ready from the caller as a list of maps, and no query is run for them. A
        // missing parameter converts to an empty list. The names given here are the ones the
        // detail band reads, so a new field has to be added in both places.
        m_rows =
            TReportTable::FromMaps(report.Params.GetValue(QStringLiteral("Klienci_Lista")).toList(),
                                   {QStringLiteral("IDOdbiorcy"), QStringLiteral("Nazwa_Firmy"),
                                    QStringLiteral("Ulica"), QStringLiteral("Kod_Pocztowy"), QStringLiteral("Miasto")});
        layout();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    void layout() {
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(QStringLiteral("Klienci"));
        m_layout.printIfEmpty(true);
        TColumns k;
        k.col(QStringLiteral("ID"), 50, Qt::AlignRight, 12).col(QStringLiteral("Nazwa / adres"), 470);
        TReportBand& ph = m_layout.PageHeader();
        ph.height(76).font(Regular, 8);
        ph.add(Label(m_head.firm).named(QStringLiteral("QRLNazwaFirmy")).at(0, 0, kWidth, 14).font(Bold | Italic, 10));
        ph.add(Label(m_head.warehouse).named(QStringLiteral("QRLNazwaMagazynu")).at(0, 15, kWidth, 12));
        ph.add(Label(QStringLiteral("Zestawienie klientów")).at(0, 32, kWidth, 20).center().font(Bold, 13));
        ph.row(k, k.titles(), 60, 13);
        // Picks the column captions by the same 60 given to row() above; the two must agree for
        // the captions to be bold.
        for (TReportControl& c : ph.controls)
            if (c.rect.top() == 60)
                c.font(Bold, 8);
        ph.add(HLine().at(0, 74, kWidth, 1));
        printedFooter(m_layout);
        TDataLevel& rows = m_layout.Master(QStringLiteral("q_Klienci"), m_rows);
        TReportBand& d = rows.Detail(QStringLiteral("QRBKlient"));
        // Holds two text lines, 1 to 13 and 13 to 25: the name in bold with the address beneath
        // it.
        d.height(27).font(Regular, 8);
        d.add(Field(QStringLiteral("IDOdbiorcy")).at(k.left(0), 1, k.width(0), 12).right());
        d.add(Field(QStringLiteral("Nazwa_Firmy")).at(k.left(1), 1, k.width(1), 12).font(Bold));
        // The comma and the space are fixed, so a client without a street is shown as ", 00-001
        // Warszawa".
        d.add(Expr([](const TReportContext& c) {
                  return c.text(QStringLiteral("Ulica")) + QStringLiteral(", ") +
                         c.text(QStringLiteral("Kod_Pocztowy")) + QLatin1Char(' ') + c.text(QStringLiteral("Miasto"));
              }).at(k.left(1), 13, k.width(1), 12));
        // Counts the client bands as they are printed; the summary reads the total through an
        // expression because it is not known while the layout is built.
        d.afterPrint([this](TBandEvent&) { ++m_count; });
        TReportBand& s = m_layout.Summary();
        s.height(18).font(Bold, 9);
        s.add(HLine().at(0, 1, kWidth, 1));
        s.add(Expr([this](const TReportContext&) {
                  return QStringLiteral("Razem pozycji: %1").arg(m_count);
              }).at(0, 4, 300, 13));
        // Counted anew for every run of the report (a preview and its print).
        m_layout.Title().height(0).beforePrint([this](TBandEvent& e) {
            m_count = 0;
            e.print = false;
        });
    }

    TWarehouseHead m_head;
    TReportTable m_rows;
    int m_count = 0;
    TReportLayout m_layout;
};

} // namespace

void RegisterMasterRecordPrintouts() {
    // Each factory builds a new form for the report it is given, so parameters and data are read
    // afresh every time.
    RegisterReportForm(QStringLiteral("TR_UpustyKlienta"),
                       [](TMyReport& r) { return std::make_unique<TR_UpustyKlienta>(r); });
    // Capturing m by reference is sound here because it refers to an element of the static table
    // and not to a loop-local copy. A further card needs only an entry in that table.
    for (const TCardMember& m : cardMembers())
        RegisterReportForm(QString::fromLatin1(m.formClass),
                           [&m](TMyReport& r) { return std::make_unique<TR_Karta>(r, m); });
    RegisterReportForm(QStringLiteral("TR_Klienci"), [](TMyReport& r) { return std::make_unique<TR_Klienci>(r); });
}

} // namespace kalvero
