/*
 * Prints an Intrastat declaration as a paper form of captioned frames and character boxes. prepare
 * reads the parameters and lets ReadIntrastatData fill the firm's data, the totals and the
 * positions; lay then builds the page header, a detail block for a position and the page footer,
 * and is skipped when prepare failed. Texts of the header and footer are fixed while laying,
 * whereas position cells read the current row at print time. Controls get names so that handlers
 * can find them later and switch them on or off.
 */
#include "RU_Intrastat.h"

#include "RU_Naleznosci.h"
#include "U_Globals.h"
#include "U_IntrastatXml.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

// The result has exactly width entries: with width 3, "7" gives two blanks and "7", and "12345" is
// cut to "1", "2", "3".
QStringList RightAlignedBoxes(const QString& text, int width) {
    const QString t = text.trimmed().left(width).rightJustified(width, QLatin1Char(' '));
    QStringList out;
    for (const QChar ch : t)
        out << QString(ch);
    return out;
}

QStringList LeftBoxes(const QString& text, int width) {
    // Unlike RightAlignedBoxes this does not trim, so a leading blank takes a box. "123" over 6
    // boxes gives the three digits and three blanks; an empty text gives a row of empty boxes.
    const QString t = text.left(width).leftJustified(width, QLatin1Char(' '));
    QStringList out;
    for (const QChar ch : t)
        out << QString(ch);
    return out;
}

namespace {

constexpr double kBox = 13; // a character box

// A caption in small print over a framed field.
void field(TReportBand& b, const QString& caption, double x, double y, double w, double h, TValueFn value,
           const QString& name = QString(), Qt::Alignment align = Qt::AlignLeft) {
    // The frame, the caption and the value are three controls, and just the value carries the
    // name: hiding it by name leaves the empty frame and the caption on paper. The value sits 12
    // above the lower edge, so for h = 26 it takes 14 to 25.
    b.add(Label(QString()).at(x, y, w, h).frame(FrameAll, 0.5));
    b.add(Label(caption).at(x + 2, y + 1, w - 4, 8).font(Regular, 5.5));
    b.add(Expr(std::move(value)).named(name).at(x + 3, y + h - 12, w - 6, 11).align(align).font(Bold, 8));
}

// A row of character boxes, one character each.
void boxes(TReportBand& b, double x, double y, const QStringList& chars, const QString& prefix = QString()) {
    // Names count from 1: prefix "M" over two characters gives M1 and M2. Without a prefix the
    // boxes stay unnamed and cannot be looked up.
    for (int i = 0; i < chars.size(); ++i)
        b.add(Label(chars[i])
                  .named(prefix.isEmpty() ? QString() : prefix + QString::number(i + 1))
                  .at(x + i * kBox, y, kBox, kBox)
                  .frame(FrameAll, 0.5)
                  .center()
                  .font(Bold, 8));
}

class TIntrastat : public TStatement {
public:
    explicit TIntrastat(TMyReport& r) : TStatement(r) {
        prepare();
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void prepare() {
        QDate od, do_;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), FarDate);
            do_ = p.date(QStringLiteral("DataDo"), FarDate);
            m_p.NrMag = p.text(QStringLiteral("NrMag"));
            // An unreadable set of parameters keeps the declaration's default direction, the arrival.
            m_p.TypDekl = p.integer(QStringLiteral("TypDekl"), 1);
            m_p.NrWerDekl = QString::number(p.integer(QStringLiteral("NrWerDekl"), 1));
            m_p.KodOrganuCel = p.text(QStringLiteral("KodOrganuCel"));
            m_p.RodzajDekl = p.integer(QStringLiteral("RodzajDekl"), 0);
            m_p.NrDeklCz = p.text(QStringLiteral("NrDeklCz"));
            m_p.NazwiskoImie = p.text(QStringLiteral("NazwiskoImie"));
            m_p.Miejsce = p.text(QStringLiteral("Miejsce"));
            m_p.Data = p.text(QStringLiteral("Data"));
            m_p.ProgSpecyficzny = p.integer(QStringLiteral("ProgSpecyficzny"), 1);
        });
        m_p.DataOd = DateText(od);
        m_p.DataDo = DateText(do_);
        // The period in the boxes is that of the start date alone; the end date does not touch it.
        // Both parts are padded to two digits because lay puts each digit in its own box: March
        // 2005 gives "03" and "05".
        m_p.Miesiac = QStringLiteral("%1").arg(od.month(), 2, 10, QLatin1Char('0'));
        m_p.Rok = QStringLiteral("%1").arg(od.year() % 100, 2, 10, QLatin1Char('0'));
        run([&] {
            // A false result stops the form with a message before m_rows is filled; the message
            // quotes the warehouse number as it was given.
            if (!ReadIntrastatData(conn(), m_p, G().CurrentMag, m_data))
                return refuse(QStringLiteral("\r\nNumer magazynu nie jest jedną liczbą całkowitą: ") + m_p.NrMag);
            m_rows = TReportTable::FromRows(m_data.pozycje);
        });
    }

    QString firmCol(const char* name) const {
        const QString n = QLatin1String(name);
        // Asks has first, so a firm row lacking the column gives empty text and the field stays
        // blank.
        return m_data.firma.has(n) ? m_data.firma.str(n).trimmed() : QString();
    }
    QString sumCol(const char* name) const {
        const QString n = QLatin1String(name);
        return m_data.suma.has(n) ? m_data.suma.str(n).trimmed() : QString();
    }

    void lay() {
        const double w = Mm(190);
        // Type 1 is the arrival and any other value the dispatch. The choice sets the word and
        // letter at the top, the caption of box 11 and the letter in the footer.
        const bool arrival = m_p.TypDekl == 1;
        // Decides which column supplies the statistical value, in the total and in the positions,
        // and whether the delivery terms and the transport code are shown.
        const bool prog = m_p.ProgSpecyficzny != 0;
        const QString mark = arrival ? QStringLiteral("P") : QStringLiteral("W");
        m_l.page(QPageSize::A4, false).margins(Mm(10), Mm(8), Mm(10), Mm(8));
        m_l.printIfEmpty(true);

        // ---- page header: the declaration's boxes, on every page ----
        TReportBand& h = m_l.PageHeader();
        // The sections start at y = 32, 90, 116, 178 and 222, and the last one is 26 high, so they
        // end at 248 within these 262. A taller section needs this height raised too.
        h.height(262).font(Regular, 7);
        h.add(Label(QStringLiteral("RZECZPOSPOLITA POLSKA")).at(0, 0, 160, 10).font(Bold, 7));
        h.add(Label(QStringLiteral("DEKLARACJA INTRASTAT")).at(0, 10, w, 16).center().font(Bold, 12));
        h.add(Label(QStringLiteral("INTRASTAT")).at(w - 150, 0, 110, 14).right().font(Bold, 12));
        h.add(Label(arrival ? QStringLiteral("PRZYWÓZ") : QStringLiteral("WYWÓZ"))
                  .named(QStringLiteral("z1"))
                  .at(w - 150, 14, 110, 12)
                  .right()
                  .font(Bold, 10));
        boxes(h, w - kBox * 2, 4, {mark}, QStringLiteral("T"));
        // boxes makes a box of 13 and names it T1; here it is found by that name and doubled to
        // 26, which reaches the right edge since it starts at w - 26.
        h.control(QStringLiteral("T1")).rect.setSize(QSizeF(kBox * 2, kBox * 2));

        // 1. the period
        double y = 32;
        h.add(Label(QString()).at(0, y, 300, 54).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("1. Okres sprawozdawczy")).at(3, y + 1, 200, 9).font(Bold, 6.5));
        h.add(Label(QStringLiteral("Miesiąc")).at(6, y + 12, 50, 8).font(Regular, 6));
        boxes(h, 6, y + 22, {m_p.Miesiac.left(1), m_p.Miesiac.mid(1, 1)}, QStringLiteral("M"));
        h.add(Label(QStringLiteral("Rok")).at(48, y + 12, 40, 8).font(Regular, 6));
        boxes(h, 48, y + 22, {m_p.Rok.left(1), m_p.Rok.mid(1, 1)}, QStringLiteral("R"));
        h.add(Label(QStringLiteral("Nr deklaracji częściowej")).at(90, y + 12, 100, 8).font(Regular, 6));
        boxes(h, 100, y + 22, RightAlignedBoxes(m_p.NrDeklCz, 3), QStringLiteral("WC"));
        h.add(Label(QStringLiteral("Nr wersji dekl./Nr korekty")).at(190, y + 12, 108, 8).font(Regular, 6));
        boxes(h, 210, y + 22, RightAlignedBoxes(m_p.NrWerDekl, 3), QStringLiteral("W"));

        // 2. the kind, and the place for the office's notes
        h.add(Label(QString()).at(306, y, 112, 54).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("2. Rodzaj deklaracji")).at(309, y + 1, 108, 9).font(Bold, 6.5));
        // Just 1 marks a correction. The cross then moves from D1 to D2, so exactly one of the two
        // boxes has it.
        const bool korekta = m_p.RodzajDekl == 1;
        boxes(h, 310, y + 12, {korekta ? QStringLiteral(" ") : QStringLiteral("X")}, QStringLiteral("D"));
        h.add(Label(QStringLiteral("Deklaracja")).at(326, y + 14, 90, 9).font(Regular, 6));
        h.add(Label(korekta ? QStringLiteral("X") : QString())
                  .named(QStringLiteral("D2"))
                  .at(310, y + 26, kBox, kBox)
                  .frame(FrameAll, 0.5)
                  .center()
                  .font(Bold, 8));
        h.add(Label(QStringLiteral("Deklaracja korygująca")).at(326, y + 28, 90, 9).font(Regular, 6));
        h.add(Label(QString()).at(310, y + 40, kBox, kBox).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("Korekta deklaracji")).at(326, y + 42, 90, 9).font(Regular, 6));
        h.add(Label(QString()).at(424, y, w - 424, 54).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("Miejsce na andotacje urzędowe")).at(427, y + 1, w - 430, 9).font(Regular, 6));

        // 3. the customs office
        y += 58;
        h.add(Label(QString()).at(0, y, w, 22).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("3.Kod organu celnego, do którego adresowana jest deklaracja Intrastat"))
                  .at(3, y + 6, 300, 9)
                  .font(Bold, 6.5));
        boxes(h, w - 6 * kBox - 8, y + 4, LeftBoxes(m_p.KodOrganuCel, 6), QStringLiteral("C"));

        // 4. the sender, 5. the declarant
        y += 26;
        h.add(Label(QString()).at(0, y, w, 58).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("4. Nadawca")).at(3, y + 1, 100, 9).font(Bold, 6.5));
        // Trimming the post code and town together removes the stray blank when one of them is
        // missing.
        const QString nad = QStringList{firmCol("NazwaFirmy"), firmCol("Ulica"),
                                        (firmCol("Kod_Pocztowy") + QLatin1Char(' ') + firmCol("Miasto")).trimmed()}
                                .join(QStringLiteral(", "))
                                .left(255);
        // Without the firm's data the three empty parts would still join to ", , ", so the line is
        // left empty instead.
        h.add(Label(m_data.firma.has(QStringLiteral("NazwaFirmy")) ? nad : QString())
                  .named(QStringLiteral("Nad"))
                  .at(6, y + 11, w - 12, 11)
                  .font(Bold, 8));
        h.add(Label(QStringLiteral("NIP")).at(6, y + 28, 30, 9).font(Regular, 6));
        // The fixed "PL-" fills three unnamed boxes up to x = 69, where the ten boxes of the
        // number, N1 to N10, follow without a gap.
        QStringList nip{QStringLiteral("P"), QStringLiteral("L"), QStringLiteral("-")};
        boxes(h, 30, y + 26, nip);
        boxes(h, 30 + 3 * kBox, y + 26, LeftBoxes(IntrastatNip(firmCol("NIP")).left(10), 10), QStringLiteral("N"));
        h.add(Label(QStringLiteral("REGON")).at(230, y + 28, 40, 9).font(Regular, 6));
        boxes(h, 262, y + 26, LeftBoxes(firmCol("Regon").left(14), 14), QStringLiteral("E"));
        y += 62;
        h.add(Label(QString()).at(0, y, w, 40).frame(FrameAll, 0.5));
        h.add(Label(QStringLiteral("5. Zgłaszający / Przedstawiciwl")).at(3, y + 1, 200, 9).font(Bold, 6.5));
        h.add(Label(QStringLiteral("NIP")).at(6, y + 22, 30, 9).font(Regular, 6));
        boxes(h, 30, y + 20, LeftBoxes(QString(), 13));
        h.add(Label(QStringLiteral("REGON")).at(230, y + 22, 40, 9).font(Regular, 6));
        boxes(h, 262, y + 20, LeftBoxes(QString(), 14));

        // 6.-8. the totals, on the first page only
        y += 44;
        // The control keeps the name WartoscSo whichever column is chosen, so the page handler
        // below needs no case for it.
        const QString stat = prog ? sumCol("WartoscSo") : sumCol("WartoscP");
        const double tw = w / 3;
        // The totals come from the sums row read in prepare and are copied into the functions
        // here; nothing is added up from the positions while printing.
        field(
            h, QStringLiteral("6. Łączna wartość faktur w PLN"), 0, y, tw, 26,
            [v = sumCol("WartoscFo")](const TReportContext&) { return v; }, QStringLiteral("WartoscFo"),
            Qt::AlignRight);
        field(
            h, QStringLiteral("7. Łączna wartość statystyczna w PLN"), tw, y, tw, 26,
            [v = WholeOrBlank(stat)](const TReportContext&) { return v; }, QStringLiteral("WartoscSo"), Qt::AlignRight);
        field(
            h, QStringLiteral("8. Łączna ilość pozycji"), 2 * tw, y, tw, 26,
            [v = sumCol("Ilosc")](const TReportContext&) { return v; }, QStringLiteral("Ilosc"), Qt::AlignRight);
        TReportBand* header = &h;
        h.beforePrint([header](TBandEvent& e) {
            // Set on each page in both directions: page 1 shows the values again if the layout is
            // printed once more, later pages keep just the frames and captions.
            const bool first = e.ctx.pageNumber() == 1;
            for (const char* n : {"WartoscFo", "WartoscSo", "Ilosc"})
                header->control(QLatin1String(n)).visible = first;
        });

        // ---- one block a position ----
        TDataLevel& m = m_l.Master(QStringLiteral("qZest"), m_rows);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        // Three rows of frames fill the block: 2 to 28, 30 to 58 and 60 to 88.
        d.height(90).font(Regular, 7);
        auto col = [](const char* n) {
            return [n](const TReportContext& c) { return QVariant(c.text(QLatin1String(n))); };
        };
        field(
            d, QStringLiteral("9. Nr pozycji"), 0, 2, 60, 26,
            [](const TReportContext& c) { return QVariant(QString::number(c.detailNo())); }, QStringLiteral("Lp"),
            Qt::AlignCenter);
        field(d, QStringLiteral("10. Opis towaru"), 60, 2, w - 60, 26, col("Opis"), QStringLiteral("Opis"));
        // Columns of the codes' row: 11, 12, 13, the goods code's eight boxes, 15 and 16.
        const double x12 = 110, x13 = x12 + 100, x14 = x13 + 110, x15 = x14 + 8 * kBox + 14, x16 = x15 + 130;
        field(d, arrival ? QStringLiteral("11. Kod kraju wysyłki") : QStringLiteral("11. Kod kraju przeznaczenia"), 0,
              30, x12, 28, col("KodKraju"), QStringLiteral("z3"), Qt::AlignCenter);
        field(d, QStringLiteral("12. Kod warunków dostawy"), x12, 30, x13 - x12, 28, col("KodWarunkowDostaw"),
              QStringLiteral("KodWarunkowDostaw"), Qt::AlignCenter);
        field(d, QStringLiteral("13. Kod rodzaju transakcji"), x13, 30, x14 - x13, 28, col("KodTransakcjiWew"),
              QStringLiteral("KodTransakcjiWew"), Qt::AlignCenter);
        d.add(Label(QString()).at(x14, 30, x15 - x14, 28).frame(FrameAll, 0.5));
        d.add(Label(QStringLiteral("14. Kod towaru")).at(x14 + 2, 31, x15 - x14 - 4, 8).font(Regular, 5.5));
        for (int i = 0; i < 8; ++i) {
            // K1 to K8 serve both as the row's columns, one for each box of the goods code, and as
            // the names of the controls.
            const QString name = QStringLiteral("K%1").arg(i + 1);
            d.add(Expr([name](const TReportContext& c) { return QVariant(c.text(name)); })
                      .named(name)
                      .at(x14 + 7 + i * kBox, 42, kBox, kBox)
                      .frame(FrameAll, 0.5)
                      .center()
                      .font(Bold, 8));
        }
        field(d, QStringLiteral("15. Kod rodzaju transportu"), x15, 30, x16 - x15, 28, col("KodRodzajuTransportu"),
              QStringLiteral("KodRodzajuTransportu"), Qt::AlignCenter);
        field(d, QStringLiteral("16. Kod kraju pochodzenia"), x16, 30, w - x16, 28, col("IDKrajuPochTowaru"),
              QStringLiteral("IDKrajuPochTowaru"), Qt::AlignCenter);
        const double vw = w / 4;
        field(d, QStringLiteral("17. Masa netto (w kg)"), 0, 60, vw, 28, col("IloscKg"), QStringLiteral("IloscKg"),
              Qt::AlignRight);
        field(d, QStringLiteral("18. Ilośc w uzupełniającej jednostce miary"), vw, 60, vw, 28, col("IloscJm"),
              QStringLiteral("IloscJm"), Qt::AlignRight);
        field(d, QStringLiteral("19.Wartość faktury w PLN"), 2 * vw, 60, vw, 28, col("WartoscF"),
              QStringLiteral("WartoscF"), Qt::AlignRight);
        // The same choice as for the total in box 7, so the total and the positions follow one
        // rule.
        const QString statCol = prog ? QStringLiteral("WartoscS") : QStringLiteral("WartoscP");
        field(
            d, QStringLiteral("20.Wartość statystyczna w PLN"), 3 * vw, 60, vw, 28,
            [statCol](const TReportContext& c) { return QVariant(WholeOrBlank(c.text(statCol))); },
            QStringLiteral("WartoscS"), Qt::AlignRight);
        TReportBand* detail = &d;
        // prog is the same for the whole form, but lp changes with the row, so the handler sets
        // the visibility anew for each position; otherwise a number hidden once would stay hidden.
        d.beforePrint([detail, prog](TBandEvent& e) {
            detail->control(QStringLiteral("KodWarunkowDostaw")).visible = prog;
            detail->control(QStringLiteral("KodRodzajuTransportu")).visible = prog;
            // Lines that cannot be declared (lp 1) print without a position number.
            detail->control(QStringLiteral("Lp")).visible = e.ctx.text(QStringLiteral("lp")) != QLatin1String("1");
        });

        // ---- page footer: who filled it in ----
        TReportBand& f = m_l.PageFooter();
        f.height(62).font(Regular, 7);
        f.add(Label(QStringLiteral("21. Wypełniający")).at(0, 0, 200, 9).font(Bold, 6.5));
        // Without a place the date stands alone, with no leading comma.
        const QString place = m_p.Miejsce.trimmed().isEmpty()
                                  ? m_p.Data.trimmed()
                                  : m_p.Miejsce.trimmed() + QStringLiteral(", ") + m_p.Data.trimmed();
        // Keeps 30 units free on the right, where the letter box of 24 stands at w - 24.
        const double fw = (w - 30) / 4;
        // field wants a function; this wraps a text already known while laying, by copy.
        auto fixed = [](const QString& v) { return [v](const TReportContext&) { return QVariant(v); }; };
        field(f, QStringLiteral("Imię i nazwisko wypełniającego"), 0, 10, fw, 24, fixed(m_p.NazwiskoImie.trimmed()),
              QStringLiteral("a1"));
        field(f, QStringLiteral("Telefon"), fw, 10, fw, 24, fixed(firmCol("Telefon")), QStringLiteral("a2"));
        field(f, QStringLiteral("Fax"), 2 * fw, 10, fw, 24, fixed(firmCol("Fax")), QStringLiteral("a3"));
        field(f, QStringLiteral("E-mail"), 3 * fw, 10, fw, 24, fixed(firmCol("EMAIL")), QStringLiteral("a4"));
        field(f, QStringLiteral("Miejscowość, data i podpis"), 0, 36, w - 30, 24, fixed(place), QStringLiteral("a5"));
        f.add(Label(mark)
                  .named(QStringLiteral("T5"))
                  .at(w - 24, 36, 24, 24)
                  .frame(FrameAll, 0.5)
                  .center()
                  .font(Bold, 12));
        // The totals are in the page header, so the closing band takes no space.
        m_l.Summary().height(0);
    }

    // Whole złoty with a blank for nothing ("############;; ").
    static QString WholeOrBlank(const QString& v) {
        // Text that is no number and a zero such as "0.00" both give a blank. Anything else comes
        // back as the text it was, with no rounding here: "1250" stays "1250".
        const auto c = Currency::fromVariant(v);
        if (!c || *c == Currency())
            return QString();
        return v;
    }

    TIntrastatParams m_p;
    TIntrastatData m_data;
    TReportLayout m_l;
    TReportTable m_rows;
};

} // namespace

void RegisterIntrastatPrintout() {
    // Each call builds its own form, which reads the database in its constructor.
    RegisterReportForm(QStringLiteral("TR_Intrastat"), [](TMyReport& r) { return std::make_unique<TIntrastat>(r); });
}

} // namespace kalvero::statements
