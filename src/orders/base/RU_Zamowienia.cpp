/*
 * Builds the printouts of customer and own orders, as two graphic forms and one text form that
 * serves both kinds of order. A form reads its data and describes its layout in its constructor:
 * it takes the report's parameters, fetches rows through ZamowieniaDb inside ReadReportRows, then
 * sets up bands over those rows. The reading has to come first, because titles, totals and label
 * texts are fixed while the layout is being built. Expressions and beforePrint handlers run later,
 * during printing, and some use the form's members, so the form must outlive the printing. Forms
 * are reached by name once RegisterOrdersPrintouts has run.
 */
#include "RU_Zamowienia.h"
#include "U_FirmaWydruku.h"

#include "U_Currency.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportEngine.h"
#include "U_ReportHelpers.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"
#include "U_TextReport.h"
#include "U_ZamowieniaDb.h"

namespace kalvero {

using namespace report;

namespace {

// The printable width: A4 is 210 mm wide and both graphic forms set margins of 10 mm, so 210 - 2 *
// 10 = 190. A change of margins or paper has to be matched here.
const double kWidth = Mm(190);
const QString kMaska = QStringLiteral("### ### ##0.00");
const QString kMaskaIl = QStringLiteral("#0.000");

// An exact amount with `miejsca` decimals as the printouts show numbers ("1234,50").
QString liczba(const Currency& c, int miejsca) {
    return ZamowieniaDb::ZPrzecinkiem(c.toFixed(miejsca));
}

// A value that gives no Currency counts as zero, so a gap in one row does not stop the sums below.
Currency kwota(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency());
}

// The two graphic order forms: the parameters, the seller (the warehouse's firm, with its default own bank when it
// has one), the order's header, lines and VAT summary.
class TZamowienieForm : public TGraphicReportForm {
public:
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

protected:
    // Fills the members in steps and stops at the first gap. Without NrMag it reports the
    // parameter error and still looks up a seller for warehouse 0, while the empty UID keeps the
    // order from being read. Without a header row, lines and VAT stay empty. The derived
    // constructors call it once, before any layout work: the totals are added to, not reset.
    void czytaj(TMyReport& report, const QString& nazwa, bool wgIndeksu = false) {
        const QVariant mag = report.Params.GetValue(QStringLiteral("NrMag"));
        if (mag.isNull()) {
            if (report.Hooks.message)
                report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
        } else {
            m_nrMag = mag.toInt();
            m_napisOrg = report.Params.GetValue(QStringLiteral("NapisOrg")).toString() == QLatin1String("Tak");
            m_uid = report.Params.GetValue(QStringLiteral("UID")).toString().trimmed();
        }
        // Read before the order is checked, so the heading can name the firm even when there is no
        // order to print.
        const TReportTable s = ReadReportRows(report, nazwa + QStringLiteral(".Sprzedawca"),
                                              [&](DbConnection& c) { return ZamowieniaDb::Sprzedawca(c, m_nrMag); });
        if (s.rowCount() > 0) {
            m_sprzedawca[0] = s.value(0, QStringLiteral("NazwaFirmy")).toString();
            m_sprzedawca[1] = AdresFirmy(s.value(0, QStringLiteral("Kod_Pocztowy")).toString(),
                                         s.value(0, QStringLiteral("Miasto")).toString(),
                                         s.value(0, QStringLiteral("Ulica")).toString());
            m_sprzedawca[2] = QStringLiteral("NIP: ") + s.value(0, QStringLiteral("NIP")).toString();
            // Without a default own bank the bank line stays empty.
            m_sprzedawca[3] = s.value(0, QStringLiteral("Konto")).isNull()
                                  ? QString()
                                  : QStringLiteral("Bank: ") + s.value(0, QStringLiteral("NazwaBanku")).toString() +
                                        QStringLiteral(", konto: ") + s.value(0, QStringLiteral("Konto")).toString();
        }
        if (m_uid.isEmpty())
            return;
        m_naglowek = ReadReportRows(report, nazwa + QStringLiteral(".ADOQ1"),
                                    [&](DbConnection& c) { return ZamowieniaDb::Naglowek(c, m_uid); });
        if (m_naglowek.rowCount() == 0)
            return;
        m_linie = ReadReportRows(report, nazwa + QStringLiteral(".ADOQ2"),
                                 [&](DbConnection& c) { return ZamowieniaDb::PozycjeWydruku(c, m_uid, wgIndeksu); });
        m_vat = ReadReportRows(report, nazwa + QStringLiteral(".ADOQ3"),
                               [&](DbConnection& c) { return ZamowieniaDb::VatWydruku(c, m_uid); });
        // The totals come from the VAT rows and not from the lines, so they agree with the summary
        // by rate. Rows of 100.00 + 23.00 = 123.00 and 50.00 + 4.00 = 54.00 give net 150.00, VAT
        // 27.00 and gross 177.00.
        for (int r = 0; r < m_vat.rowCount(); ++r) {
            m_netto += kwota(m_vat.value(r, QStringLiteral("Netto")));
            m_podatek += kwota(m_vat.value(r, QStringLiteral("WartoscVAT")));
            m_brutto += kwota(m_vat.value(r, QStringLiteral("Brutto")));
        }
    }
    // Gives an empty string when no order was read; the pro-forma's summary relies on this, as it
    // asks for fields without testing for a header row.
    QString h(const char* pole) const {
        return m_naglowek.rowCount() ? m_naglowek.value(0, QString::fromLatin1(pole)).toString() : QString();
    }
    // The seller block, the title and the order's own lines from the top of the first page; returns the height.
    double naglowek(TReportBand& b, const QString& tytul, const QStringList& linie) {
        // Pairs with m_sprzedawca by index, so both need four entries. The seller's lines stand at
        // 0, 13, 26 and 39, the title at 4 * 13 + 4 = 56 and the order's lines from 4 * 13 + 30 =
        // 82, 14 apart. Four of them bring `top` to 138, and 142 is returned.
        static const char* const nazwy[] = {"QRLNazwaFirmy", "QRLAdresFirmy", "QRLNIP", "QRLBank"};
        for (int i = 0; i < 4; ++i)
            b.add(Label(m_sprzedawca[i])
                      .named(QString::fromLatin1(nazwy[i]))
                      .at(0, 13 * i, kWidth, 12)
                      .font(i == 0 ? Bold : Regular, i == 0 ? 10 : 8));
        if (m_napisOrg)
            b.add(Label(QStringLiteral("Oryginał / Kopia"))
                      .named(QStringLiteral("qrlOryginal"))
                      .at(kWidth - 120, 0, 120, 12)
                      .right());
        b.add(Label(tytul).named(QStringLiteral("qrlTytul")).at(0, 4 * 13 + 4, kWidth, 20).center().font(Bold, 13));
        double top = 4 * 13 + 30;
        for (const QString& l : linie) {
            b.add(Label(l).at(0, top, kWidth, 13).font(Bold, 9));
            top += 14;
        }
        return top + 4;
    }

    TReportLayout m_layout;
    int m_nrMag = 0;
    bool m_napisOrg = false;
    QString m_uid;
    // Printed as they stand when the warehouse has no row. czytaj overwrites them by index, so the
    // order of name, address, tax number and bank must be kept.
    QStringList m_sprzedawca{QStringLiteral("Nazwa firmy"), QStringLiteral("Adres firmy"), QStringLiteral("NIP"),
                             QStringLiteral("Bank")};
    TReportTable m_naglowek, m_linie, m_vat;
    // The order's totals from its VAT summary.
    Currency m_netto, m_podatek, m_brutto;
};

// The order confirmation: the client, the realisation date, the order's weights and pallets, its lines with theirs,
// and the order's sums.
class TR_Zamowienie : public TZamowienieForm {
public:
    explicit TR_Zamowienie(TMyReport& report) {
        czytaj(report, QStringLiteral("TR_Zamowienie"));
        // These are weights and pallets despite the names netto and brutto; the order's money is
        // in m_netto and m_brutto. They are summed before the layout because the heading prints
        // them above the lines.
        Currency netto, brutto, palety;
        for (int r = 0; r < m_linie.rowCount(); ++r) {
            netto += kwota(m_linie.value(r, QStringLiteral("WagaNetto")));
            brutto += kwota(m_linie.value(r, QStringLiteral("WagaBrutto")));
            palety += kwota(m_linie.value(r, QStringLiteral("IloscPalet")));
        }
        QString tytul = QStringLiteral("Zamówienie");
        QStringList linie;
        if (m_naglowek.rowCount()) {
            tytul = QStringLiteral("Zamówienie Nr %1 z dnia %2")
                        .arg(h("Nr"), DateText(m_naglowek.value(0, QStringLiteral("Data"))));
            // An arg call with several strings replaces its markers in one pass, so a client's
            // name that happens to contain "%1" prints as it is. Chained arg calls would
            // substitute inside the name.
            linie << QStringLiteral("ODBIORCA: (%1) %2").arg(h("IDOdbiorcy"), h("NazwaFirmy"))
                  << ZUlica(QStringLiteral("Ul. "), h("Ulica")) + QStringLiteral(", ") + h("KodPocztowy") +
                         QLatin1Char(' ') + h("Miasto")
                  << QStringLiteral("Termin realizacji do: ") +
                         DateText(m_naglowek.value(0, QStringLiteral("DataRealizacji")))
                  << QStringLiteral("Waga netto: %1   Waga brutto: %2   Ilość palet: %3")
                         .arg(liczba(netto, 3), liczba(brutto, 3), liczba(palety, 1));
        }
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(tytul);
        // An order with no lines, or a form run without its parameters, still gives a sheet with
        // the heading and zero sums.
        m_layout.printIfEmpty(true);
        TColumns k;
        k.col(QStringLiteral("Lp"), 30, Qt::AlignRight)
            .col(QStringLiteral("Indeks"), 90)
            .col(QStringLiteral("Nazwa"), 200)
            .col(QStringLiteral("Ilość"), 60, Qt::AlignRight)
            .col(QStringLiteral("JM"), 30)
            .col(QStringLiteral("Waga netto"), 75, Qt::AlignRight)
            .col(QStringLiteral("Waga brutto"), 75, Qt::AlignRight)
            .col(QStringLiteral("Ilość palet"), 70, Qt::AlignRight);
        TReportBand& ph = m_layout.PageHeader();
        ph.font(Regular, 8);
        // The heading's height depends on how many order lines it holds, so titles and rule are
        // placed from the returned value: with four lines, titles at 142, rule at 157 and a band
        // of 160; with no order, 86, 101 and 104.
        const double top = naglowek(ph, tytul, linie);
        ph.height(top + 18);
        ph.row(k, k.titles(), top, 13);
        ph.add(HLine().at(0, top + 15, kWidth, 1));
        TDataLevel& rows = m_layout.Master(QStringLiteral("ADOQ2"), m_linie);
        TReportBand& d = rows.Detail(QStringLiteral("QRBDetail"));
        d.height(13).font(Regular, 8);
        // The controls pair with the columns of `k` by position, so a column added above needs its
        // field here in the same place.
        d.row(k, {Field(QStringLiteral("Lp")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
                  Field(QStringLiteral("Ilosc")).mask(kMaskaIl), Field(QStringLiteral("JM")),
                  Field(QStringLiteral("WagaNetto")).mask(kMaskaIl), Field(QStringLiteral("WagaBrutto")).mask(kMaskaIl),
                  Field(QStringLiteral("IloscPalet")).mask(QStringLiteral("#0.0"))});
        TReportBand& sb = m_layout.Summary();
        sb.height(32).font(Bold, 9);
        sb.add(HLine().at(0, 1, kWidth, 1));
        sb.add(Label(QStringLiteral("RAZEM: netto %1   VAT %2   brutto %3")
                         .arg(liczba(m_netto, 2), liczba(m_podatek, 2), liczba(m_brutto, 2)))
                   .named(QStringLiteral("lRazem"))
                   .at(0, 4, kWidth, 13));
    }
};

// The pro-forma invoice: client and payer, lines with their KWiU codes, discounts, values and subtotals of items
// ordered on several lines, the VAT summary by rate and the amount due in words.
class TR_ProForma_1 : public TZamowienieForm {
public:
    explicit TR_ProForma_1(TMyReport& report) {
        // Asks for the lines sorted by item. The group below follows changes of its key from line
        // to line, so in another order an item's lines could fall into separate groups and lose
        // their subtotal.
        czytaj(report, QStringLiteral("TR_ProForma_1"), true);
        QString tytul = QStringLiteral("Faktura Pro-Forma");
        QStringList linie;
        if (m_naglowek.rowCount()) {
            tytul = QStringLiteral("Faktura Pro-Forma Nr %1 z dnia %2")
                        .arg(h("Nr"), DateText(m_naglowek.value(0, QStringLiteral("Data"))));
            linie << QStringLiteral("ODBIORCA: (%1) %2").arg(h("IDOdbiorcy"), h("NazwaFirmy"))
                  << ZUlica(QStringLiteral("Ul. "), h("Ulica")) << h("KodPocztowy") + QLatin1Char(' ') + h("Miasto")
                  << QStringLiteral("PŁATNIK: (%1) %2").arg(h("IDPlatnika"), h("NazwaPlat"))
                  << ZUlica(QStringLiteral("Ul. "), h("UlicaPlat"))
                  << h("KodPocztPlat") + QLatin1Char(' ') + h("MiastoPlat") << QStringLiteral("NIP:") + h("NipPlat")
                  << QStringLiteral("Termin realizacji do: ") + DateText(m_naglowek.value(0, QStringLiteral("Termin")));
        }
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(tytul);
        // The title band opens the first page, so the continuation header is held back there. The
        // footer announces a next page, so it is held back on the last one.
        m_layout.printIfEmpty(true).firstPageHeader(false).lastPageFooter(false);
        TColumns k;
        // Bands below address these columns by index: 1 for the item code and KWiU, 2 for
        // captions, 3 for quantity, 8 for net, 10 for VAT and 11 for gross. A column inserted
        // among them shifts the subtotals and the RAZEM row unless those indexes move too.
        k.col(QStringLiteral("Lp"), 22, Qt::AlignRight)
            .col(QStringLiteral("Indeks KWiU"), 72)
            .col(QStringLiteral("Nazwa"), 140)
            .col(QStringLiteral("Ilość"), 46, Qt::AlignRight)
            .col(QStringLiteral("JM"), 26)
            .col(QStringLiteral("Cena netto"), 54, Qt::AlignRight)
            .col(QStringLiteral("Up%"), 34, Qt::AlignRight)
            .col(QStringLiteral("Cena real netto"), 62, Qt::AlignRight)
            .col(QStringLiteral("Wartość netto"), 62, Qt::AlignRight)
            .col(QStringLiteral("VAT"), 26, Qt::AlignRight)
            .col(QStringLiteral("Wartość VAT"), 56, Qt::AlignRight)
            .col(QStringLiteral("Wartość brutto"), 62, Qt::AlignRight);
        // The first page's heading; later pages say they continue the document.
        TReportBand& t = m_layout.Title();
        t.font(Regular, 8);
        const double top = naglowek(t, tytul, linie);
        // Titles wider than their column go onto two lines within it rather than into the next one.
        t.height(top + 24);
        std::vector<TReportControl> tytuly = k.titles();
        for (TReportControl& c : tytuly)
            c.font(Bold, 6).stretch();
        t.row(k, tytuly, top, 20);
        t.add(HLine().at(0, top + 21, kWidth, 1));
        TReportBand& ph = m_layout.PageHeader();
        ph.height(54).font(Regular, 7);
        ph.add(Label(QStringLiteral("Kontynuacja dokumentu...")).at(0, 0, kWidth, 12).font(Italic, 8));
        ph.add(Label(tytul).at(0, 13, kWidth, 14).center().font(Bold, 10));
        ph.row(k, tytuly, 30, 20);
        ph.add(HLine().at(0, 51, kWidth, 1));
        TReportBand& pf = m_layout.PageFooter();
        pf.height(14).font(Italic, 8);
        pf.add(Label(QStringLiteral("Dokończenie dokumentu na następnej stronie...")).at(0, 2, kWidth, 12).right());

        TDataLevel& rows = m_layout.Master(QStringLiteral("ADOQ2"), m_linie);
        TReportBand& d = rows.Detail(QStringLiteral("QRBDetail"));
        d.height(13).font(Regular, 7);
        // The number of decimals comes from the line itself, held between 0 and 3: 12.5 with
        // Precyzja 2 prints as 12,50 where the separator is a comma, and a Precyzja of 5 is taken
        // as 3. A missing or non-numeric one gives 0.
        const auto ilosc = [](const TReportContext& c) {
            return liczba(c.money(QStringLiteral("Ilosc")), qBound(0, c.field(QStringLiteral("Precyzja")).toInt(), 3));
        };
        // Numbered as printed: the lines go by item, so that an item's lines stand together.
        std::vector<TReportControl> pola{Expr([](const TReportContext& c) { return c.detailNo(); }),
                                         Field(QStringLiteral("Indeks")),
                                         Field(QStringLiteral("Nazwa")),
                                         Expr(ilosc),
                                         Field(QStringLiteral("JM")),
                                         Field(QStringLiteral("CenaNetto")).mask(kMaska),
                                         Field(QStringLiteral("UpustProcent")).mask(QStringLiteral("##0.00")),
                                         Field(QStringLiteral("CenaRealNetto")).mask(kMaska),
                                         Field(QStringLiteral("WartoscNetto")).mask(kMaska),
                                         Field(QStringLiteral("VAT")),
                                         Field(QStringLiteral("WartoscVAT")).mask(kMaska),
                                         Field(QStringLiteral("WartoscBrutto")).mask(kMaska)};
        // The cells are named d0 to d11 so that beforePrint can find them by prefix; d1 is the
        // item code, which stays at the top. The naming must precede the row call, which takes the
        // controls over by move.
        for (size_t i = 0; i < pola.size(); ++i)
            pola[i].named(QStringLiteral("d%1").arg(i));
        d.row(k, std::move(pola), 0, 12);
        d.add(Field(QStringLiteral("KWiU")).named(QStringLiteral("dKWiU")).at(k.left(1), 13, k.width(1), 12));
        // A line with a KWiU code prints it under the item code, the rest of the line 8 points lower.
        d.beforePrint([this](TBandEvent& e) {
            const bool kwiu = !e.ctx.text(QStringLiteral("KWiU")).isEmpty();
            // The same band serves one line after another, so both cases set height, position and
            // visibility; otherwise a line without a code would keep the look of the one before
            // it. The height of 27 holds the KWiU cell, which ends at 13 + 12 = 25.
            e.band.bandHeight = kwiu ? 27 : 13;
            for (TReportControl& c : e.band.controls)
                if (c.name.startsWith(QLatin1Char('d')) && c.name != QLatin1String("d1") &&
                    c.name != QLatin1String("dKWiU"))
                    c.rect.moveTop(kwiu ? 8 : 0);
            e.band.control(QStringLiteral("dKWiU")).visible = kwiu;
            // Keeps the largest number of decimals met so far: lines with 0, 2 and 1 leave 2.
            // Subtotals and the final quantity read it during printing, after the lines they add
            // up, so they show at least as many decimals as those lines.
            m_precyzja = qMax(m_precyzja, qBound(0, e.ctx.field(QStringLiteral("Precyzja")).toInt(), 3));
        });
        // After each item ordered on two lines or more, its subtotal.
        TGroup& g = rows.Group(QStringLiteral("QRGroupIndeks"), [](const TReportContext& c) {
            return c.text(QStringLiteral("WK")) + QLatin1Char('/') + c.text(QStringLiteral("Indeks"));
        });
        TReportBand& gf = g.Footer(QStringLiteral("QRBRM"));
        gf.height(13).font(Bold, 7);
        // Registers a sum over the detail lines that starts again after the subtotal band, so each
        // item is added up by itself. `pole` is captured by value because the expression runs
        // after this call has returned. The band is kept as an address, so it has to be the
        // layout's own band and not a copy.
        const auto suma = [this](const QString& nazwa, const QString& pole, TReportBand& detal, TReportBand& reset) {
            m_layout
                .Aggregate(
                    nazwa, AggKind::Sum, [pole](const TReportContext& c) { return c.field(pole); }, detal)
                .resetAfter.push_back(&reset);
        };
        suma(QStringLiteral("rmIlosc"), QStringLiteral("Ilosc"), d, gf);
        suma(QStringLiteral("rmNetto"), QStringLiteral("WartoscNetto"), d, gf);
        suma(QStringLiteral("rmBrutto"), QStringLiteral("WartoscBrutto"), d, gf);
        m_layout
            .Aggregate(
                QStringLiteral("rmLinie"), AggKind::Count, [](const TReportContext&) { return 1; }, d)
            .resetAfter.push_back(&gf);
        gf.add(Label(QStringLiteral("R-M:")).at(k.left(2), 1, k.width(2), 12).right());
        gf.add(Expr([this](const TReportContext& c) {
                   return liczba(Currency::fromVariant(c.agg(QStringLiteral("rmIlosc"))).value_or(Currency()),
                                 m_precyzja);
               })
                   .at(k.left(3), 1, k.width(3), 12)
                   .right());
        gf.add(Agg(QStringLiteral("rmNetto")).mask(kMaska).at(k.left(8), 1, k.width(8), 12).right());
        gf.add(Agg(QStringLiteral("rmBrutto")).mask(kMaska).at(k.left(11), 1, k.width(11), 12).right());
        // Two lines of 2 and 3 pieces print a subtotal of 5. A single line would only have its own
        // figures repeated beneath it, so the band is skipped.
        gf.beforePrint([](TBandEvent& e) { e.print = e.ctx.agg(QStringLiteral("rmLinie")).toInt() >= 2; });

        // "RAZEM:", the VAT summary by rate, the issuer, the amount due and the remarks.
        const Currency &netto = m_netto, &vat = m_podatek, &brutto = m_brutto;
        Currency ilosci;
        for (int r = 0; r < m_linie.rowCount(); ++r)
            ilosci += kwota(m_linie.value(r, QStringLiteral("Ilosc")));
        TReportBand& sb = m_layout.Summary();
        sb.font(Regular, 8);
        sb.add(HLine().at(0, 1, kWidth, 1));
        sb.add(Label(QStringLiteral("RAZEM:")).at(k.left(2), 3, k.width(2), 12).right().font(Bold));
        // The quantity is already known, but its decimals are not: m_precyzja is still 0 while the
        // layout is built and grows as lines print. An expression reads it at print time, where a
        // label would fix the sum at no decimals.
        sb.add(Expr([this, ilosci](const TReportContext&) { return liczba(ilosci, m_precyzja); })
                   .at(k.left(3), 3, k.width(3), 12)
                   .right()
                   .font(Bold));
        sb.add(Label(liczba(netto, 2)).named(QStringLiteral("lRazemNetto")).at(k.left(8), 3, k.width(8), 12).right());
        sb.add(Label(liczba(vat, 2)).at(k.left(10), 3, k.width(10), 12).right());
        sb.add(Label(liczba(brutto, 2)).at(k.left(11), 3, k.width(11), 12).right());
        // `y` runs down the summary and ends as its height, so a new row must advance it. With two
        // VAT rates: caption at 22, titles at 36, rates at 50 and 63, their total at 78, issuer at
        // 96, amount due at 112 and remarks at 128. The band is then 144 high, or 128 without
        // remarks.
        double y = 22;
        TColumns v(Mm(95));
        v.col(QStringLiteral("%"), 40, Qt::AlignRight)
            .col(QStringLiteral("Netto"), 70, Qt::AlignRight)
            .col(QStringLiteral("VAT"), 60, Qt::AlignRight)
            .col(QStringLiteral("Brutto"), 70, Qt::AlignRight);
        sb.add(Label(QStringLiteral("Wartość wg stawek VAT")).at(Mm(95), y, Mm(95), 12).font(Bold));
        y += 14;
        sb.row(v, v.titles(), y, 12);
        y += 14;
        for (int r = 0; r < m_vat.rowCount(); ++r, y += 13)
            sb.row(v,
                   {Label(m_vat.value(r, QStringLiteral("VAT")).toString()),
                    Label(liczba(kwota(m_vat.value(r, QStringLiteral("Netto"))), 2)),
                    Label(liczba(kwota(m_vat.value(r, QStringLiteral("WartoscVAT"))), 2)),
                    Label(liczba(kwota(m_vat.value(r, QStringLiteral("Brutto"))), 2))},
                   y, 12);
        sb.row(
            v,
            {Label(QStringLiteral("RAZEM:")), Label(liczba(netto, 2)), Label(liczba(vat, 2)), Label(liczba(brutto, 2))},
            y + 2, 12);
        y += 20;
        sb.add(Label(QStringLiteral("Wystawił ") + G().CurrentUser.trimmed()).at(0, y, Mm(90), 12));
        y += 16;
        sb.add(Label(QStringLiteral("Do zapłaty: %1 %2 (%3)")
                         .arg(liczba(brutto, 2), h("WalutaFaktury"), Digits2Words(true, brutto)))
                   .named(QStringLiteral("qrmDoZaplaty"))
                   .at(0, y, kWidth, 13)
                   .font(Bold, 9));
        y += 16;
        if (!h("Uwagi").trimmed().isEmpty()) {
            sb.add(Memo(h("Uwagi")).named(QStringLiteral("qrRichUwagi")).at(0, y, kWidth, 13).stretch());
            y += 16;
        }
        sb.height(y);
    }

private:
    int m_precyzja = 0;
};

// The text forms of customer and own orders: the firm's own data, the header and the lines for the user's template
// (the built-in lines only stand in when there is none).
class TR_PR_Zamowienia : public TTextReportForm {
public:
    // `wlasne` switches the parameter, the queries for header and lines, and the field names in
    // the templates. Both queries are limited to one order, so the nested level needs no filter by
    // its header row.
    TR_PR_Zamowienia(TMyReport& report, bool wlasne) {
        m_layout.title = QStringLiteral("Faktura");
        m_layout.width = 96;
        const QString parametr = wlasne ? QStringLiteral("ZamWlasneUID") : QStringLiteral("UID");
        const QVariant uid = report.Params.GetValue(parametr);
        const QString nazwa = wlasne ? QStringLiteral("TR_PR_ZamWlasne") : QStringLiteral("TR_PR_Zamowienia");
        // Without an order the tables stay empty but the layout below is still built, so Layout
        // has a complete one to return.
        if (uid.isNull() || uid.toString().trimmed().isEmpty()) {
            if (report.Hooks.message)
                report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
        } else {
            const QString u = uid.toString().trimmed();
            m_firma = ReadReportRows(report, nazwa + QStringLiteral(".ADOQ0"),
                                     [](DbConnection& c) { return ZamowieniaDb::WlasnaFirma(c); });
            m_naglowek = ReadReportRows(report, nazwa + QStringLiteral(".ADOQ1"), [&](DbConnection& c) {
                return wlasne ? ZamowieniaDb::NaglowekZamWlasnego(c, u) : ZamowieniaDb::Naglowek(c, u);
            });
            m_pozycje = ReadReportRows(report, nazwa + QStringLiteral(".ADOQ2"), [&](DbConnection& c) {
                return wlasne ? ZamowieniaDb::PozycjeZamWlasnegoWydruku(c, u) : ZamowieniaDb::PozycjeWydruku(c, u);
            });
        }
        m_layout.Title().line(m_firma.rowCount() ? m_firma.value(0, QStringLiteral("Nazwa_Firmy")).toString()
                                                 : QString());
        // The functions hand over the tables already read, so the printing works on stored rows
        // and does not query again. They capture `this`, which ties the layout to this form
        // object.
        TTextLevel& hl = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_naglowek; });
        TTextLevel* p = nullptr;
        if (wlasne) {
            hl.Detail(QStringLiteral("Naglowek"))
                .line(QStringLiteral("{B}Zamówienie nr {Nr}{/B}  z dnia {DataZam:dd-mm-yyyy}"))
                .line(QStringLiteral("Dostawca: ({IDDostawcy}) {NazwaFirmy}, {KodPocztowy} {Miasto}, {Ulica}"))
                .line(QStringLiteral("Termin dostawy: {DataDost:dd-mm-yyyy}  Zapłata: {SposobZaplaty} do "
                                     "{TerminZaplaty:dd-mm-yyyy}"))
                .line(QString());
            p = &hl.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_pozycje; });
            p->Header(QStringLiteral("NaglowekPozycji"))
                .line(QStringLiteral("Lp  Indeks             Nazwa                               Ilość JM      Cena   "
                                     "Wartość"));
            // The titles above are spaced by hand to these widths: 3 + 1 + 18 + 1 puts Nazwa at
            // column 23, counted from 0, in both. Change a width here and the title line with it.
            // The whole line comes to 90 characters, within the layout's 96.
            p->Detail(QStringLiteral("Pozycja"))
                .line(QStringLiteral("{Lp,3} {Indeks,-18} {Nazwa,-30} {IlZam,10:### ##0.000} {JM,-4} "
                                     "{CenaReal,9:### ##0.00} {Wartosc,10:### ##0.00}"));
        } else {
            hl.Detail(QStringLiteral("Naglowek"))
                .line(QStringLiteral("{B}Zamówienie nr {Nr}{/B}  z dnia {Data:dd-mm-yyyy}"))
                .line(QStringLiteral("Odbiorca: ({IDOdbiorcy}) {NazwaFirmy}, {KodPocztowy} {Miasto}, {Ulica}"))
                .line(QStringLiteral("Termin realizacji do: {DataRealizacji:dd-mm-yyyy}"))
                .line(QString());
            p = &hl.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_pozycje; });
            p->Header(QStringLiteral("NaglowekPozycji"))
                .line(QStringLiteral("Lp  Indeks             Nazwa                               Ilość JM     Netto    "
                                     "Brutto"));
            p->Detail(QStringLiteral("Pozycja"))
                .line(QStringLiteral("{Lp,3} {Indeks,-18} {Nazwa,-30} {Ilosc,10:### ##0.000} {JM,-4} "
                                     "{WartoscNetto,9:### ##0.00} {WartoscBrutto,9:### ##0.00}"));
        }
    }
    TTextLayout& Layout() override { return m_layout; }

private:
    TTextLayout m_layout;
    TReportTable m_firma, m_naglowek, m_pozycje;
};

} // namespace

// Ties the names by which reports are asked for to factories. A factory builds a new form for the
// report it is given, so totals and decimals start from zero on each run. One class stands under
// two names, and the flag tells customer orders from own ones.
void RegisterOrdersPrintouts() {
    RegisterReportForm(QStringLiteral("TR_Zamowienie"),
                       [](TMyReport& r) { return std::make_unique<TR_Zamowienie>(r); });
    RegisterReportForm(QStringLiteral("TR_ProForma_1"),
                       [](TMyReport& r) { return std::make_unique<TR_ProForma_1>(r); });
    RegisterReportForm(QStringLiteral("TR_PR_Zamowienia"),
                       [](TMyReport& r) { return std::make_unique<TR_PR_Zamowienia>(r, false); });
    RegisterReportForm(QStringLiteral("TR_PR_ZamWlasne"),
                       [](TMyReport& r) { return std::make_unique<TR_PR_Zamowienia>(r, true); });
}

} // namespace kalvero
