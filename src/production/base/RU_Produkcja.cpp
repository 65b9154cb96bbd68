/*
 * Lays out the production printouts: an order in graphic and in text mode, the lines proposed for
 * issue, a recipe and a cost calculation. Each form does its work in its constructor: it takes
 * keys or ready rows from the report's Params, reads the rest from the database and sets up the
 * bands, so Params must be filled before a form is created. Three graphic forms share a base that
 * first finds the firm and warehouse, then builds the page header from them, then the rows and the
 * summary. What depends on a row or a page is left to functions that run while the layout prints.
 */
#include "RU_Produkcja.h"

#include "U_Currency.h"
#include "U_DateText.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_ProdukcjaDb.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"

#include <QMap>

namespace kalvero {

using namespace report;

namespace {

// The printable width: A4 is 210 mm wide and both page() calls in this file set side margins of 10
// mm, so a change of margins must be matched here.
const double kWidth = Mm(190);
const QString kMaska = QStringLiteral("### ### ##0.00");

// "drukowano dn: <date> o godz. <time>", the program's version and the page number, under every page.
void stopka(TReportLayout& l) {
    // The time and the page number are expressions, worked out as the page prints, while the
    // version is a label fixed when the form is built.
    TReportBand& pf = l.PageFooter();
    pf.height(14).font(Italic, 7);
    pf.add(HLine().at(0, 0, kWidth, 0.5).pen(0.5));
    pf.add(Expr([](const TReportContext&) {
               return QStringLiteral("drukowano dn: ") + DateText(Clock::today()) + QStringLiteral(" o godz. ") +
                      Clock::now().time().toString(QStringLiteral("hh:mm"));
           }).at(0, 2, 240, 12));
    pf.add(Label(GetVersionText()).named(QStringLiteral("LVer")).at(240, 2, 240, 12).center());
    pf.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
               .at(kWidth - 80, 2, 80, 12)
               .right());
}

// The firm and warehouse block of the production printouts, and their common page footer and summary.
class TProdukcjaForm : public TGraphicReportForm {
public:
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

protected:
    // Looks up warehouse nrMag and keeps its firm and name for naglowek, which builds the header
    // labels from them. So this call, and any later change to m_firma or m_magazyn, must come
    // before naglowek.
    void firma(TMyReport& report, int nrMag) {
        const TReportTable t = ReadReportRows(report, QStringLiteral("Naglowek magazynu"),
                                              [nrMag](DbConnection& c) { return PrintWarehouse(c, nrMag); });
        // Without such a warehouse the captions given to the members at their declaration stay,
        // and the printout still goes ahead.
        if (t.rowCount() == 0)
            return;
        m_firma = t.value(0, QStringLiteral("NazwaFirmy")).toString().trimmed();
        // The number is padded with zeros to four digits, so warehouse 7 reads "Magazyn nr: 0007.
        // ". The name is joined on after arg(), so a percent sign in it is not taken for a place
        // to fill.
        m_magazyn = QStringLiteral("Magazyn nr: %1. ")
                        .arg(t.value(0, QStringLiteral("Nr_Mag")).toInt(), 4, 10, QLatin1Char('0')) +
                    t.value(0, QStringLiteral("Nazwa")).toString().trimmed();
    }

    // Page header: firm, warehouse, the title and the printout's own lines; column titles under them.
    void naglowek(const QString& tytul, const QStringList& linie, const TColumns& k) {
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(tytul);
        // An order or a recipe without lines still gives a page with its header.
        m_layout.printIfEmpty(true);
        TReportBand& ph = m_layout.PageHeader();
        // The header grows with the number of lines, which start at 54 and step by 14. Three lines
        // stand at 54, 68 and 82, the column titles at 98 and the rule at 113, and the band is 116
        // high.
        const double top = 56 + 14 * linie.size();
        ph.height(top + 18).font(Regular, 8);
        ph.add(Label(m_firma).named(QStringLiteral("LNazwaFirmy")).at(0, 0, kWidth, 14).font(Bold | Italic, 10));
        ph.add(Label(m_magazyn).named(QStringLiteral("LNazwaMagazynu")).at(0, 15, kWidth, 12));
        ph.add(Label(tytul).at(0, 30, kWidth, 20).center().font(Bold, 13));
        for (int i = 0; i < linie.size(); ++i)
            ph.add(Label(linie[i]).at(0, 54 + 14 * i, kWidth, 13).font(Bold, 9));
        ph.row(k, k.titles(), top, 13);
        // Picks out the column titles by their top edge, the same value that was passed to row().
        // The last text line stands 16 higher and the rule is added after the loop, so neither is
        // changed.
        for (TReportControl& c : ph.controls)
            if (c.rect.top() == top)
                c.font(Bold, 8);
        ph.add(HLine().at(0, top + 15, kWidth, 1));
        stopka(m_layout);
        // The title band shows nothing. It is there to set the row counter back to 0 at the start
        // of a run, so that a second run of the same layout does not add its rows to those of the
        // first.
        m_layout.Title().height(0).beforePrint([this](TBandEvent& e) {
            m_ile = 0;
            e.print = false;
        });
    }

    // The detail rows, counted as they print, an empty 4-point group on "Asortyment", and the summary.
    TReportBand& wiersze(const QString& zbior, const TReportTable& t, const TColumns& k,
                         std::vector<TReportControl> pola, const QString& dopisek = {}) {
        // The controls in pola are matched to the columns of k by position, so both lists must
        // keep the same order and length.
        TDataLevel& rows = m_layout.Master(zbior, t);
        rows.Group(QStringLiteral("QRGroup1"),
                   [](const TReportContext& c) { return c.field(QStringLiteral("Asortyment")); })
            .Header()
            .height(4);
        TReportBand& d = rows.Detail(QStringLiteral("QRBDetail"));
        d.height(13).font(Regular, 8);
        d.row(k, std::move(pola));
        d.afterPrint([this](TBandEvent&) { ++m_ile; });
        TReportBand& s = m_layout.Summary();
        s.height(18).font(Bold, 9);
        s.add(HLine().at(0, 1, kWidth, 1));
        // An expression, because m_ile has its final value only after the rows have printed; a
        // label would keep the 0 it holds while the form is being built.
        s.add(Expr([this](const TReportContext&) { return QStringLiteral("Razem pozycji: %1").arg(m_ile); })
                  .named(QStringLiteral("lRazem"))
                  .at(0, 4, 200, 13));
        // dopisek is a finished text, set under the last column and aligned right like the amounts
        // above it. When it is empty, the summary holds only the count.
        if (!dopisek.isEmpty())
            s.add(Label(dopisek).at(k.left(k.count() - 1), 4, k.width(k.count() - 1), 13).right());
        return d;
    }

    // The functions given to the bands keep a pointer to this form, so the form must stay where it
    // is for as long as the layout can print. A copied or moved form would go on counting in the
    // old object.
    TReportLayout m_layout;
    QString m_firma = QStringLiteral("Nazwa firmy");
    QString m_magazyn = QStringLiteral("Nazwa magazynu");
    int m_ile = 0;
};

// ---- the production order ----

class TR_Zlecenie : public TProdukcjaForm {
public:
    // Prints the order whose ZlecenieUID is in Params. With no UID, or one that finds no header
    // row, the general captions set below stay, the table of lines is empty and the query for the
    // lines is not run.
    explicit TR_Zlecenie(TMyReport& report) {
        firma(report, G().CurrentMag);
        const QString uid = report.Params.GetString(QStringLiteral("ZlecenieUID"), QString()).trimmed();
        QString nr = QStringLiteral("Zlecenie"), nazwa = QStringLiteral("Nazwa zlecenia"), firmaKlienta = QString(),
                adres = QStringLiteral("Adres");
        TReportTable pozycje;
        if (!uid.isEmpty()) {
            const TReportTable h = ReadReportRows(report, QStringLiteral("TR_Zlecenie.FormCreate"),
                                                  [&](DbConnection& c) { return ProdukcjaDb::ZleceniaProd(c, uid); });
            if (h.rowCount() > 0) {
                nr = QStringLiteral("Zlecenie nr %1 na dzień %2")
                         .arg(h.value(0, QStringLiteral("NrZlecenia")).toString(),
                              DateText(h.value(0, QStringLiteral("DataRozpoczecia"))));
                nazwa = h.value(0, QStringLiteral("Nazwa")).toString();
                firmaKlienta = h.value(0, QStringLiteral("Nazwa_Firmy")).toString();
                // City and street go into one arg() call, which fills both places in a single
                // pass. With two chained calls a "%2" inside the city's name would be replaced by
                // the street.
                adres = QStringLiteral("%1, %2").arg(h.value(0, QStringLiteral("Miasto")).toString(),
                                                     h.value(0, QStringLiteral("Ulica")).toString());
                pozycje = ReadReportRows(report, QStringLiteral("TR_Zlecenie.Pozycje"),
                                         [&](DbConnection& c) { return ProdukcjaDb::ZleceniaProd_Szcz(c, uid); });
            }
        }
        // The total weight is summed before the layout is built, because it goes into the summary
        // as a finished text. A weight that cannot be read as an amount counts as zero: 1.50, an
        // empty one and 2.25 give 3.75.
        Currency waga;
        for (int i = 0; i < pozycje.rowCount(); ++i)
            waga = waga + Currency::fromVariant(pozycje.value(i, QStringLiteral("Waga"))).value_or(Currency());
        TColumns k;
        k.col(QStringLiteral("WK"), 30, Qt::AlignRight, 6)
            .col(QStringLiteral("Indeks"), 90)
            .col(QStringLiteral("Nazwa"), 200)
            .col(QStringLiteral("Ilość"), 70, Qt::AlignRight)
            .col(QStringLiteral("JM"), 30)
            .col(QStringLiteral("Waga"), 80, Qt::AlignRight);
        naglowek(nr, {nazwa, QStringLiteral("Dla: ") + firmaKlienta, adres}, k);
        wiersze(QStringLiteral("qDane1"), pozycje, k,
                {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
                 Field(QStringLiteral("Ilosc")).mask(kMaska), Field(QStringLiteral("JM")),
                 Field(QStringLiteral("Waga")).mask(kMaska)},
                FormatValue(QVariant(waga.toFixed(2)), kMaska));
    }
};

// ---- the production order in text mode ----

class TR_PR_Zlecenia : public TTextReportForm {
public:
    // Reads all four tables at once and keeps them in members, from which the levels of the layout
    // take their rows later, while printing.
    explicit TR_PR_Zlecenia(TMyReport& report) {
        m_layout.title = QStringLiteral("Zlecenie");
        m_layout.width = 96;
        const QVariant uid = report.Params.GetValue(QStringLiteral("ZlecenieUID"));
        if (uid.isNull() || uid.toString().trimmed().isEmpty()) {
            // Without an order the user is told through the hook, if one is set. The tables then
            // stay empty, but the layout below is still built, with an empty title line.
            if (report.Hooks.message)
                report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
        } else {
            const QString u = uid.toString().trimmed();
            m_firma = ReadReportRows(report, QStringLiteral("TR_PR_Zlecenia.ADOQ0"),
                                     [](DbConnection& c) { return ProdukcjaDb::WlasnaFirma(c); });
            m_naglowek = ReadReportRows(report, QStringLiteral("TR_PR_Zlecenia.ADOQ1"),
                                        [&](DbConnection& c) { return ProdukcjaDb::ZleceniaProd(c, u); });
            m_pozycje = ReadReportRows(report, QStringLiteral("TR_PR_Zlecenia.ADOQ2"),
                                       [&](DbConnection& c) { return ProdukcjaDb::ZleceniaProd_Szcz(c, u); });
            m_receptury = ReadReportRows(report, QStringLiteral("TR_PR_Zlecenia.ADOQ3"),
                                         [&](DbConnection& c) { return ProdukcjaDb::ZleceniaProd_Rec(c, u); });
        }
        // The built-in bands: the user's template replaces their lines by the bands' names.
        m_layout.Title().line(m_firma.rowCount() ? m_firma.value(0, QStringLiteral("Nazwa_Firmy")).toString()
                                                 : QString());
        TTextLevel& h = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_naglowek; });
        h.Detail(QStringLiteral("Naglowek"))
            .line(QStringLiteral("{B}Zlecenie nr {NrZlecenia}{/B}  z dnia {DataRozpoczecia:dd-mm-yyyy}"))
            .line(QStringLiteral("{Nazwa}"))
            .line(QStringLiteral("Dla: {Nazwa_Firmy}, {Miasto}, {Ulica}"))
            .line(QString());
        // This level and the recipes below return their whole table whatever the master row is,
        // which works because both queries were already narrowed to the one order.
        TTextLevel& p = h.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_pozycje; });
        // The titles are spaced by hand to the widths in "Pozycja": WK takes 4 characters and a
        // space, so Indeks starts in column 6. A changed width there needs a changed heading here.
        p.Header(QStringLiteral("NaglowekPozycji"))
            .line(QStringLiteral("WK   Indeks             Nazwa                                        Ilość JM"));
        p.Detail(QStringLiteral("Pozycja"))
            .line(QStringLiteral("{WK,-4} {Indeks,-18} {Nazwa,-40} {Ilosc,10:### ##0.000} {JM,-4}"));
        TTextLevel& r = h.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_receptury; });
        r.Header(QStringLiteral("NaglowekReceptur")).line(QString()).line(QStringLiteral("Receptury:"));
        // The widest line of the printout: 18 + 18 + 36 + 10 + 4 characters and four spaces make
        // 90, which fits the layout's width of 96.
        r.Detail(QStringLiteral("Receptura"))
            .line(QStringLiteral("{IndeksWyrobu,-18} {Indeks,-18} {Nazwa,-36} {Ilosc,10:### ##0.000} {JM,-4}"));
    }
    TTextLayout& Layout() override { return m_layout; }

private:
    TTextLayout m_layout;
    TReportTable m_firma, m_naglowek, m_pozycje, m_receptury;
};

// ---- the proposed lines of the issue dialog ----

class TR_PozGenRozchodu : public TProdukcjaForm {
public:
    explicit TR_PozGenRozchodu(TMyReport& report) {
        // The rows and settings arrive ready in one struct, so only the firm and warehouse are
        // read from the database. If the parameter is absent or of another type, value() gives a
        // default-built struct.
        const TPozGenRozchoduDane dane = report.Params.GetValue(ParamPozGenRozchodu).value<TPozGenRozchoduDane>();
        if (dane.trybSurowcow) {
            firma(report, dane.magazynZrodlowy);
        } else {
            // Called here for the firm's name. The warehouse line it makes is then replaced by a
            // shorter one, so the two statements must keep this order.
            firma(report, G().CurrentMag);
            m_magazyn = QStringLiteral("Magazyn bieżący ") + QString::number(G().CurrentMag);
        }
        const QString okres =
            dane.okres ? QStringLiteral("za okres od dnia %1 do %2 dnia").arg(DateText(dane.od), DateText(dane.doDnia))
                       : QStringLiteral("Data dokumentu %1").arg(DateText(dane.dataDokumentu));
        const QString kod = dane.kodDok.isEmpty() ? QStringLiteral("Kod dokumentu nie wybrany")
                                                  : QStringLiteral("Kod dokumentu: (") + dane.kodDok +
                                                        QStringLiteral(")") + dane.kodDokOpis;
        TColumns k;
        k.col(QStringLiteral("WK"), 30, Qt::AlignRight, 6)
            .col(QStringLiteral("Indeks"), 100)
            .col(QStringLiteral("Nazwa"), 280)
            .col(QStringLiteral("Sugerowana ilość"), 100, Qt::AlignRight);
        naglowek(QStringLiteral("Wykaz proponowanych pozycji do rozchodu"), {okres, kod}, k);
        wiersze(QStringLiteral("qMainQuery"), dane.pozycje, k,
                {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
                 Field(QStringLiteral("Ilosc")).mask(kMaska)});
    }
};

// ---- the lines of a recipe ----

class TR_Receptura : public TProdukcjaForm {
public:
    // Takes the recipe's lines and its type from Params, but its header from the database by
    // Receptura_UID. The lines print as they were handed over, even when no header is found.
    explicit TR_Receptura(TMyReport& report) {
        firma(report, G().CurrentMag);
        const QString uid = report.Params.GetString(QStringLiteral("Receptura_UID"), QString()).trimmed();
        const QString typ = report.Params.GetString(QStringLiteral("Receptura_Typ"), QString());
        // The names listed are the keys looked for in each map, and the fields of the detail row
        // below use the same names, so a renamed key must be changed in both places.
        const TReportTable pozycje =
            TReportTable::FromMaps(report.Params.GetValue(QStringLiteral("Receptura_Pozycje")).toList(),
                                   {QStringLiteral("WK"), QStringLiteral("Indeks"), QStringLiteral("NazwaIndeksu"),
                                    QStringLiteral("Ilosc"), QStringLiteral("JM"), QStringLiteral("Wydajnosc")});
        // Captions without values, used when the header is not found. There are four, as in the
        // filled list, so the page header keeps the same height.
        QStringList linie{QStringLiteral("Receptura"), QStringLiteral("Wyrób"),
                          QStringLiteral("Receptura obliczona na"), QStringLiteral("Typ receptury")};
        const TReportTable h =
            uid.isEmpty() ? TReportTable()
                          : ReadReportRows(report, QStringLiteral("TR_Receptura.FormCreate"),
                                           [&](DbConnection& c) { return ProdukcjaDb::RecepturaNaglowek(c, uid); });
        if (h.rowCount() > 0) {
            auto v = [&](const char* col) { return h.value(0, QLatin1String(col)); };
            // Any TypJM other than 0 means that the quantity is stated in kg instead of the
            // product's own unit.
            const bool kg = v("TypJM").toInt() != 0;
            // One arg() call fills all three places at once, so a percent sign followed by a digit
            // in the recipe's name prints as it stands.
            linie = {QStringLiteral("Receptura nr %1 z dnia %2 - %3")
                         .arg(v("Nr").toString(), DateText(v("DataZalozenia")), v("NazwaReceptury").toString()),
                     QStringLiteral("Wyrób: %1 %2").arg(v("Indeks").toString(), v("NazwaWyrobu").toString()),
                     QStringLiteral("Receptura obliczona na: %1 %2 wyrobu")
                         .arg(Currency::fromVariant(v("NaIlosc"))
                                  .value_or(Currency())
                                  .toFixed(2)
                                  .replace(QLatin1Char('.'), QLatin1Char(',')),
                              kg ? QStringLiteral("kg") : v("JM").toString()),
                     QStringLiteral("Typ receptury: ") + typ};
        }
        TColumns k;
        k.col(QStringLiteral("WK"), 30, Qt::AlignRight, 6)
            .col(QStringLiteral("Indeks"), 90)
            .col(QStringLiteral("Nazwa"), 220)
            .col(QStringLiteral("Ilość"), 70, Qt::AlignRight)
            .col(QStringLiteral("JM"), 30)
            .col(QStringLiteral("Wyd %"), 40, Qt::AlignRight);
        naglowek(QStringLiteral("Pozycje receptury"), linie, k);
        wiersze(QStringLiteral("q_RecepturySzcz"), pozycje, k,
                {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("NazwaIndeksu")),
                 Field(QStringLiteral("Ilosc")).mask(kMaska), Field(QStringLiteral("JM")),
                 Field(QStringLiteral("Wydajnosc"))});
    }
};

// ---- one cost calculation ----

class TR_KalkC1 : public TGraphicReportForm {
public:
    // The tables and the sums by type must be ready before layout() runs, because it reads the
    // header at once and turns its amounts into fixed labels.
    explicit TR_KalkC1(TMyReport& report) {
        const int nr = report.Params.GetInteger(QStringLiteral("Kalkulacja_Nr"), 0);
        const int rodzaj = report.Params.GetInteger(QStringLiteral("Kalkulacja_Rodzaj"), 0);
        m_h = ReadReportRows(report, QStringLiteral("TR_KalkC1.qZest1"),
                             [nr](DbConnection& c) { return ProdukcjaDb::KalkulacjaNaglowek(c, nr); });
        m_linie = ReadReportRows(report, QStringLiteral("TR_KalkC1.qZest"),
                                 [nr](DbConnection& c) { return ProdukcjaDb::KalkulacjaLinie(c, nr); });
        const TReportTable f = ReadReportRows(report, QStringLiteral("TR_KalkC1.Firma"),
                                              [](DbConnection& c) { return PrintWarehouse(c, G().CurrentMag); });
        if (f.rowCount()) {
            m_firma = f.value(0, QStringLiteral("NazwaFirmy")).toString().trimmed();
            m_magazyn = QStringLiteral("Magazyn nr: %1. ")
                            .arg(f.value(0, QStringLiteral("Nr_Mag")).toInt(), 4, 10, QLatin1Char('0')) +
                        f.value(0, QStringLiteral("Nazwa")).toString().trimmed();
        }
        // Adds up the costs by type ahead of printing, for the group footers and for nastepnyTyp.
        // Costs of 10.00 and 5.50 in type 1 and 2.00 in type 5 give 15.50 under key 1 and 2.00
        // under key 5.
        for (int i = 0; i < m_linie.rowCount(); ++i) {
            const int typ = m_linie.value(i, QStringLiteral("Typ")).toInt();
            m_sumy[typ] = m_sumy.value(typ) +
                          Currency::fromVariant(m_linie.value(i, QStringLiteral("Koszt"))).value_or(Currency());
        }
        layout(nr, rodzaj);
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Gives an empty value when the calculation was not found, so layout() can ask for any column
    // without checking for a row first.
    QVariant h(const char* col) const { return m_h.rowCount() ? m_h.value(0, QLatin1String(col)) : QVariant(); }
    // A missing amount is printed as zero rather than left blank.
    QString kwota(const QVariant& v) const { return FormatValue(v.isNull() ? QVariant(0) : v, kMaska); }
    // Returns the next higher type that has lines, or -1 after the last. QMap runs through its
    // keys in ascending order, so the first greater key is the nearest: with types 1, 5 and 9,
    // type 5 gives 9 and type 9 gives -1.
    int nastepnyTyp(int typ) const {
        for (auto it = m_sumy.constBegin(); it != m_sumy.constEnd(); ++it)
            if (it.key() > typ)
                return it.key();
        return -1;
    }

    void layout(int nr, int rodzaj) {
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(QStringLiteral("Kalkulacja"));
        m_layout.printIfEmpty(true);
        const bool kg = h("TypK").toInt() == 1;
        // With rodzaj 0 both columns of unit costs are shown; otherwise TypK picks one, 0 the
        // product's unit and any other value Kg. At least one of them is therefore shown.
        const bool kolKg = rodzaj == 0 || h("TypK").toInt() != 0;
        const bool kolJm = rodzaj == 0 || h("TypK").toInt() == 0;
        const QString tytul = m_h.rowCount() ? QStringLiteral("Kalkulacja cenowa wyrobu gotowego z dnia: ") +
                                                   DateText(h("DataK")) + QStringLiteral("  (") + QString::number(nr) +
                                                   QStringLiteral(")")
                                             : QStringLiteral("Kalkulacja kosztowa wyrobu gotowego  z dnia (nr)");
        TReportBand& ph = m_layout.PageHeader();
        ph.height(116).font(Regular, 8);
        ph.add(Label(m_firma).named(QStringLiteral("LNazwaFirmy")).at(0, 0, kWidth, 14).font(Bold | Italic, 10));
        ph.add(Label(m_magazyn).named(QStringLiteral("LNazwaMagazynu")).at(0, 15, kWidth, 12));
        ph.add(Label(tytul).named(QStringLiteral("lNaz")).at(0, 30, kWidth, 20).center().font(Bold, 12));
        ph.add(Label(h("WK").toString() + QStringLiteral("  ") + h("Indeks").toString() + QStringLiteral("  ") +
                     h("Nazwa").toString())
                   .at(0, 54, kWidth, 13)
                   .font(Bold, 9));
        if (rodzaj == 0)
            ph.add(Label(QStringLiteral("Gramatura (Kg/") + h("Jm").toString() + QStringLiteral("): ") +
                         FormatValue(h("Gramatura"), QStringLiteral("0.0000")))
                       .at(0, 70, 200, 13));
        // The captions stand once, left of the columns, and each column holds its two amounts on their rows: the
        // long caption repeated in each column ran into the next column's amounts.
        if (kolKg || kolJm) {
            ph.add(Label(QStringLiteral("TKW:")).at(160, 84, 190, 13).right());
            ph.add(Label(QStringLiteral("Całkowity koszt jednostkowy:")).at(160, 98, 190, 13).right());
        }
        // The captions end at 350 and the first column starts at 360. When both columns are shown,
        // Kg stands at 360 and the product's unit at 460; a single column stands at 360.
        double x = 360;
        if (kolKg) {
            ph.add(Label(QStringLiteral("Kg")).at(x, 70, 90, 13).right().font(Bold));
            ph.add(Label(kwota(h("TKW_k"))).at(x, 84, 90, 13).right());
            ph.add(Label(kwota(h("Cena_k"))).at(x, 98, 90, 13).right());
            x += 100;
        }
        if (kolJm) {
            const double xm = kolKg ? x : 360;
            ph.add(Label(h("Jm").toString()).at(xm, 70, 90, 13).right().font(Bold));
            ph.add(Label(kwota(h("TKW_m"))).at(xm, 84, 90, 13).right());
            ph.add(Label(kwota(h("Cena_m"))).at(xm, 98, 90, 13).right());
        }
        ph.add(HLine().at(0, 114, kWidth, 1));
        TColumns k;
        k.col(QStringLiteral("Lp"), 30, Qt::AlignRight, 6)
            .col(QStringLiteral("Nazwa"), 230)
            .col(QStringLiteral("Ilość"), 90, Qt::AlignRight, 6)
            .col(QStringLiteral("Jm"), 30)
            .col(QStringLiteral("Cena"), 82, Qt::AlignRight)
            .col(QStringLiteral("Koszt"), 80, Qt::AlignRight);
        TReportBand& ch = m_layout.ColumnHeader();
        ch.height(16).font(Bold, 8);
        ch.row(k, k.titles(), 1, 13);
        TDataLevel& rows = m_layout.Master(QStringLiteral("qZest"), m_linie);
        // A group is a run of rows with the same Typ, while its footer prints the sum of the whole
        // type. The lines must therefore come ordered by Typ, or a type split into two groups
        // would show its full sum twice.
        TGroup& g = rows.Group(QStringLiteral("QRGroup1"),
                               [](const TReportContext& c) { return c.field(QStringLiteral("Typ")); });
        g.Header().height(18).font(Bold, 9).add(Field(QStringLiteral("NTyp")).at(0, 3, kWidth, 13));
        TReportBand& d = rows.Detail(QStringLiteral("QRBDetail"));
        d.height(13).font(Regular, 8);
        d.row(k, {Field(QStringLiteral("Lp")), Field(QStringLiteral("Nazwa")),
                  Field(QStringLiteral("Ilosc")).mask(kMaska), Field(QStringLiteral("Jm")),
                  Field(QStringLiteral("Cena")).mask(kMaska), Field(QStringLiteral("Koszt")).mask(kMaska)});
        d.beforePrint([](TBandEvent& e) {
            // Quantity and price belong to raw materials only.
            const bool surowiec = e.ctx.field(QStringLiteral("Typ")).toInt() == 1;
            // These are positions in the row above, 2 for Ilosc and 4 for Cena, and must follow
            // any change of the columns. The controls serve every row, so they are shown or hidden
            // anew each time.
            for (int i : {2, 4})
                e.band.controls[size_t(i)].show(surowiec);
        });
        TReportBand& gf = g.Footer();
        gf.height(16).font(Bold, 8);
        gf.add(Expr([this](const TReportContext& c) {
                   return kwota(QVariant(m_sumy.value(c.field(QStringLiteral("Typ")).toInt()).toFixed(2)));
               })
                   .at(k.left(5), 1, k.width(5), 13)
                   .right());
        gf.add(HLine().at(k.left(5), 0, k.width(5), 0.5).pen(0.5));
        // The total variable cost after the last variable group, the technical cost after the last group of TKW.
        TReportBand& sumy = gf.child(QStringLiteral("bSumy"));
        sumy.height(32).font(Bold, 9);
        sumy.add(Label(QStringLiteral("Koszty zmienne całkowite")).named(QStringLiteral("lKZ")).at(0, 1, 300, 13));
        // This amount and the technical cost below come from the calculation's header, not from
        // the sums of the printed lines.
        sumy.add(Label(kwota(h("KZ"))).named(QStringLiteral("qKZ")).at(k.left(5), 1, k.width(5), 13).right());
        sumy.add(
            Label(QStringLiteral("Techniczny koszt wytworzenia")).named(QStringLiteral("lTKW")).at(0, 17, 300, 13));
        sumy.add(Label(kwota(kg ? h("TKW_k") : h("TKW_m")))
                     .named(QStringLiteral("qTKW"))
                     .at(k.left(5), 17, k.width(5), 13)
                     .right());
        // Decides after each group which totals follow it, from its type t and the next type
        // present n. With types 1, 5, 7 and 9 nothing follows 1, the variable cost follows 5, the
        // technical cost follows 7 and nothing follows 9. With only 1 and 9, type 1 is followed by
        // both, since 9 is above 5 and is also the next type.
        sumy.beforePrint([this](TBandEvent& e) {
            const int t = e.ctx.field(QStringLiteral("Typ")).toInt();
            const int n = nastepnyTyp(t);
            const bool kz = t == 5 || (t == 1 && (n < 0 || n > 5));
            const bool tkw = t == 7 || (t <= 6 && (n < 0 || n == 9));
            e.print = kz || tkw;
            // One total takes 16 and two take 32. The height is set on each pass because the same
            // band serves every group.
            e.band.height(kz && tkw ? 32 : 16);
            for (const char* c : {"lKZ", "qKZ"})
                e.band.control(QString::fromLatin1(c)).show(kz);
            for (const char* c : {"lTKW", "qTKW"}) {
                TReportControl& x = e.band.control(QString::fromLatin1(c));
                x.show(tkw);
                // The technical cost stands second, at 17, only when the variable cost is printed
                // above it; alone it moves up to 1. moveTop shifts the control without changing
                // its height.
                x.rect.moveTop(kz ? 17 : 1);
            }
        });
        TReportBand& s = m_layout.Summary();
        s.height(20).font(Bold, 10);
        s.add(HLine().at(0, 1, kWidth, 1));
        s.add(Label(QStringLiteral("Całkowity koszt jednostkowy")).at(0, 4, 300, 14));
        // Uses the same choice between the Kg and the unit figure as the technical cost above, so
        // the two amounts refer to the same unit.
        s.add(Label(kwota(kg ? h("Cena_k") : h("Cena_m"))).at(k.left(5), 4, k.width(5), 14).right());
        stopka(m_layout);
    }

    TReportTable m_h, m_linie;
    QMap<int, Currency> m_sumy;
    QString m_firma = QStringLiteral("Nazwa firmy"), m_magazyn;
    TReportLayout m_layout;
};

} // namespace

// Ties each form's class name to a function that creates it. A form reads Params in its
// constructor, so whoever loads one by name must fill them first, as DoPreviewForm does before its
// Load call.
void RegisterProductionPrintouts() {
    RegisterReportForm(QStringLiteral("TR_Zlecenie"), [](TMyReport& r) { return std::make_unique<TR_Zlecenie>(r); });
    RegisterReportForm(QStringLiteral("TR_PR_Zlecenia"),
                       [](TMyReport& r) { return std::make_unique<TR_PR_Zlecenia>(r); });
    RegisterReportForm(QStringLiteral("TR_PozGenRozchodu"),
                       [](TMyReport& r) { return std::make_unique<TR_PozGenRozchodu>(r); });
    RegisterReportForm(QStringLiteral("TR_Receptura"), [](TMyReport& r) { return std::make_unique<TR_Receptura>(r); });
    RegisterReportForm(QStringLiteral("TR_KalkC1"), [](TMyReport& r) { return std::make_unique<TR_KalkC1>(r); });
}

} // namespace kalvero
