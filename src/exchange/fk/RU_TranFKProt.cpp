/*
 * Builds the printed protocols of finished transfer runs and payment imports, and the printouts of
 * the posting rules. The data of a run is packed into request parameters by ToParams. The form
 * created through RegisterFkReports unpacks them with FromParams, calls one build function to fill
 * a TFkListReport, and passes that to BuildFkListReport for layout. The build functions hold what
 * differs between the reports (header, labels, columns, rows), and the layout function holds what
 * they share. Columns find their values by field name while rows are added by position, so
 * columns, table fields and addRow values must be changed together.
 */
#include "RU_TranFKProt.h"

#include "U_DateText.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportRows.h"
#include "U_TranFKDb.h"
#include "U_TranFKRun.h"

namespace kalvero {

using namespace report;

namespace {

// Row tables receive dates already turned into text, so date columns carry no mask and print as
// plain fields.
QString dateOf(const QVariant& v) {
    return DateText(v);
}

// The list has three entries in every case, with an empty second one when the warehouse is not
// found. That keeps the title at index 2, which the callers set as boldLine. The number is padded
// to four digits: warehouse 7 prints as "Magazyn nr: 0007. " and then its name.
QStringList headerLines(DbConnection& c, int nrMag, const QString& title) {
    const TFkMagazyn m = MagazynProtokolu(c, nrMag);
    return {m.nazwaFirmy,
            m.found ? QStringLiteral("Magazyn nr: %1. ").arg(m.nrMag, 4, 10, QLatin1Char('0')) + m.nazwa : QString(),
            title};
}

// Zero is a new transfer and any other value a repeat, the same split runReport uses when it picks
// the period.
QString modeText(int tryb) {
    return tryb == 0 ? QStringLiteral("  - NOWA TRANSMISJA") : QStringLiteral("  - POWTÓRZENIE OSTATNIEJ TRANSMISJI");
}

// The frame's lines common to both transfer protocols: firm, warehouse, title, period (a repeat's from the log),
// date and mode, executor, path and postings file.
TFkListReport runReport(DbConnection& c, const TFkProtokolRun& run, const QString& title, bool platnosci) {
    TFkListReport r;
    r.header = headerLines(c, run.nrMag, title);
    r.boldLine = 2;
    QDate okres = run.dataDo;
    // platnosci selects whether the last date of the payment or of the document transfer is looked
    // up. If no valid date comes back, the run's own cut-off date stays as the period.
    if (run.tryb != 0) {
        const QDate last = OstatniaDataDoTransmisji(c, run.nrMag, platnosci);
        if (last.isValid())
            okres = last;
    }
    r.header << QStringLiteral("za okres od początku miesiąca do dnia ") + DateText(okres);
    // The pair with an empty value serves as a subheading for the file lines below it. Callers
    // append their own file labels after this list, so those also end up under that subheading.
    r.labels << qMakePair(QStringLiteral("data wykonania:"), DateText(run.today) + modeText(run.tryb))
             << qMakePair(QStringLiteral("wykonawca:"), WykonawcaTransmisji(c))
             << qMakePair(QStringLiteral("Wyniki transmisji"), QString())
             << qMakePair(QStringLiteral("ścieżka:"), run.sciezka)
             << qMakePair(QStringLiteral("plik księgowań:"), run.alg);
    r.printedOn = run.today;
    r.printedAt = run.now;
    return r;
}

// One protocol or rules' printout: what the window ran comes from the request, the rows from the database. A refusal
// while they are read is told and nothing is printed: a protocol without its rows would say the run sent nothing.
class TFkReportForm : public TGraphicReportForm {
public:
    using Build = std::function<TFkListReport(DbConnection&, const TFkProtokolRun&)>;
    // All the work happens in the constructor, and the outcome is kept for Failed(). Without a
    // connection the form is only marked as failed, with no message from here; a database error is
    // reported under the form's name as well.
    TFkReportForm(TMyReport& report, const QString& formClass, const Build& build) {
        if (!report.Conn) {
            m_failed = true;
            return;
        }
        TFkProtokolRun run = TFkProtokolRun::FromParams(report.Params);
        try {
            // The build call is evaluated before the layout function starts, so an error while the
            // rows are read leaves m_layout untouched.
            BuildFkListReport(m_layout, build(*report.Conn, run));
        } catch (const EDatabaseError& e) {
            ReportDbError(report, formClass + QStringLiteral(".FormCreate"), e);
            m_failed = true;
        }
    }
    bool Failed() const override { return m_failed; }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Layouts() hands out a pointer to this member, so the pointer is valid only while the form
    // lives.
    TReportLayout m_layout;
    bool m_failed = false;
};

// ToParams and FromParams both use these constants, so a name cannot differ between writing and
// reading. A new field needs its constant here and a line in both methods.
const QString pTryb = QStringLiteral("FK_Tryb"), pNrMag = QStringLiteral("FK_NrMag"),
              pDataDo = QStringLiteral("FK_DataDo"), pDzien = QStringLiteral("FK_DataWykonania"),
              pPoprz = QStringLiteral("FK_Poprz"), pSciezka = QStringLiteral("FK_Sciezka"),
              pAlg = QStringLiteral("FK_Alg"), pRej = QStringLiteral("FK_Rej"), pRejZ = QStringLiteral("FK_RejZ"),
              pOdb = QStringLiteral("FK_Odb"), pWW = QStringLiteral("FK_WW"), pPlik = QStringLiteral("FK_Plik"),
              pWplaty = QStringLiteral("FK_Wplaty");

} // namespace

// Fills the bands from top to bottom: title, column heading, detail, summary and page footer. Only
// the title band has a variable height, because the number of header and label lines differs
// between reports.
void BuildFkListReport(TReportLayout& layout, const TFkListReport& r) {
    // The printable width: A4 is 210 mm wide, less a margin of 10 mm on each side.
    const double w = Mm(190);
    layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
    // value() gives an empty title when boldLine is outside the list, as with its default of -1,
    // where indexing would be invalid.
    layout.title = r.header.value(r.boldLine);
    // A run without rows still gets its printout, with the frame and the summary.
    layout.printIfEmpty(true);
    TReportBand& t = layout.Title();
    double y = 0;
    // y is the running top edge. Four header lines with the title at index 2 start at 0, 14, 28
    // and 48 and leave y at 62. Five labels take it to 132, a list title is then placed at 136 and
    // moves y to 152, and the band becomes 154 high.
    for (int i = 0; i < r.header.size(); ++i) {
        const bool title = i == r.boldLine;
        t.add(Label(r.header[i]).at(0, y, w, title ? 18 : 13).font(title ? Bold : Regular, title ? 13 : 9));
        // Centring applies to the control added last, so it has to come directly after the add.
        if (title)
            t.controls.back().center();
        y += title ? 20 : 14;
    }
    for (const auto& [label, value] : r.labels) {
        // The bare 190 is in layout units, unlike Mm(190) above: captions take the first 190 units
        // and values the rest of the width.
        t.add(Label(label).at(0, y, 190, 13).font(Regular, 9));
        t.add(Label(value).at(190, y, w - 190, 13).font(Bold, 9));
        y += 14;
    }
    // Reports without a list title skip this step and lose no space to it.
    if (!r.listTitle.isEmpty()) {
        t.add(Label(r.listTitle).at(0, y + 4, w, 14).center().font(Bold, 10));
        y += 20;
    }
    t.height(y + 2).font(Regular, 9);

    // The same column set places both the headings and the detail cells, which keeps them aligned.
    TColumns k;
    for (const TFkColumn& c : r.columns)
        k.col(c.title, c.width, c.align, 8);
    TReportBand& ch = layout.ColumnHeader();
    ch.height(16).font(Bold, 8);
    ch.row(k, k.titles(), 1, 12);
    ch.add(HLine().at(0, 15, w, 1));

    TDataLevel& rows = layout.Master(QStringLiteral("qTran"), r.rows);
    TReportBand& d = rows.Detail(QStringLiteral("Pozycja"));
    d.height(13).font(Regular, 8);
    std::vector<TReportControl> cells;
    // One cell is pushed per column, in column order, because d.row matches the cells to the
    // columns of k by position.
    for (const TFkColumn& c : r.columns) {
        // "#" is a marker and not a table field: such a column prints the running row number, so
        // the row table needs no value for it.
        if (c.field == QLatin1String("#"))
            cells.push_back(Sys(SysData::DetailNo));
        else if (c.mask.isEmpty())
            cells.push_back(Field(c.field));
        else
            cells.push_back(Field(c.field).mask(c.mask));
        // This acts on the cell just pushed, whichever branch made it, so it must stay after the
        // whole if chain.
        if (c.stretch)
            cells.back().stretch();
    }
    d.row(k, cells, 0, 13);

    TReportBand& s = layout.Summary();
    s.height(20).font(Bold, 9);
    s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
    s.add(Label(r.summary).at(0, 5, w, 13).center());

    TReportBand& pf = layout.PageFooter();
    pf.height(14).font(Italic, 7);
    pf.add(HLine().at(0, 0, w, 0.5).pen(0.5));
    pf.add(Label(QStringLiteral("drukowano dn: ") + DateText(r.printedOn) + QStringLiteral(" o godz. ") +
                 r.printedAt.toString(QStringLiteral("HH:mm")))
               .at(0, 2, 200, 12));
    // The three footer parts share the width without overlap: the print time takes 0 to 200, the
    // version text runs from 200 to w - 80, and the page number has the last 80.
    pf.add(Label(GetVersionText()).at(200, 2, w - 280, 12).center());
    // The page number is known only while pages are produced, so it is an expression read from the
    // context and not a fixed label.
    pf.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
               .at(w - 80, 2, 80, 12)
               .right());
}

TFkListReport TranFKProt(DbConnection& c, const TFkProtokolRun& run) {
    TFkListReport r = runReport(c, run, QStringLiteral("Protokół z wykonania transmisji"), false);
    // The register, customer and intra-community files are listed only when the run had poprz set.
    if (run.poprz)
        r.labels << qMakePair(QStringLiteral("plik rejestru sprzedaży:"), run.rej)
                 << qMakePair(QStringLiteral("plik rejestru zakupu:"), run.rejZ)
                 << qMakePair(QStringLiteral("plik kontrahentów:"), run.odb)
                 << qMakePair(QStringLiteral("plik obrotów wewnątrzwspólnotowych:"), run.ww);
    r.listTitle = QStringLiteral("Wykaz dokumentów biorących udział w transmisji");
    r.columns = {{QStringLiteral("Nr faktury"), QStringLiteral("NrFaktury"), 100},
                 {QStringLiteral("Typ"), QStringLiteral("Typ"), 80},
                 {QStringLiteral("Nr dokumentu"), QStringLiteral("NrDokumentu"), 95},
                 {QStringLiteral("Data wyst."), QStringLiteral("DataWystawienia"), 60},
                 {QStringLiteral("Kontrahent"), QStringLiteral("Kontrahent"), 70},
                 {QStringLiteral("Kod dokumentu"), QStringLiteral("Opis"), 120}};
    // The order of these names is the order of the values in addRow below. The columns refer to
    // them by name and could be rearranged on their own.
    r.rows = TReportTable({QStringLiteral("NrFaktury"), QStringLiteral("Typ"), QStringLiteral("NrDokumentu"),
                           QStringLiteral("DataWystawienia"), QStringLiteral("Kontrahent"), QStringLiteral("Opis")});
    // One line per document sent, also when no posting rule gave it a posting line.
    for (const DbRow& p : TransmisjaFKDokumenty(c, run.nrMag)) {
        // The recipient stands first here, with the payer in brackets only if different: recipient
        // 12 and payer 15 print as "12(15)", while 12 for both prints as "12".
        const QString o = p.str(QStringLiteral("SOdbiorcy")), pl = p.str(QStringLiteral("SPlatnika"));
        r.rows.addRow({p.str(QStringLiteral("NrFaktury")), p.str(QStringLiteral("Typ")),
                       p.str(QStringLiteral("NrDokumentu")), dateOf(p.value(QStringLiteral("DataWystawienia"))),
                       o == pl ? o : o + QLatin1Char('(') + pl + QLatin1Char(')'), p.str(QStringLiteral("Opis"))});
    }
    // Counted after the loop, so it equals the lines printed; it replaces the default closing
    // text.
    r.summary = QStringLiteral("Ogółem ilość dokumentów: %1").arg(r.rows.rowCount());
    return r;
}

// Uses the common frame with the payment flag set. It names the customer file whatever poprz says,
// sets no list title and keeps the default closing line.
TFkListReport TranFKWycProt(DbConnection& c, const TFkProtokolRun& run) {
    TFkListReport r = runReport(c, run, QStringLiteral("Protokół z wykonania transmisji zapłat"), true);
    r.labels << qMakePair(QStringLiteral("plik kontrahentów:"), run.odb);
    r.columns = {{QStringLiteral("Lp"), QStringLiteral("#"), 20, Qt::AlignRight},
                 {QStringLiteral("T"), QStringLiteral("ZS"), 10},
                 {QStringLiteral("Data wyc."), QStringLiteral("DataWyciagu"), 52},
                 {QStringLiteral("Nr wyciągu"), QStringLiteral("NrWyciagu"), 55},
                 {QStringLiteral("Nr faktury"), QStringLiteral("NrFaktury"), 70},
                 {QStringLiteral("Data wyst."), QStringLiteral("DataWystawienia"), 52},
                 {QStringLiteral("Termin zapł."), QStringLiteral("TerminZaplaty"), 52},
                 {QStringLiteral("Kwota zapłaty"), QStringLiteral("KwotaZaplaty"), 60, Qt::AlignRight,
                  QStringLiteral("### ### ##0.00")},
                 {QStringLiteral("Kontrahent"), QStringLiteral("Kontrahent"), 95}};
    r.rows =
        TReportTable({QStringLiteral("ZS"), QStringLiteral("DataWyciagu"), QStringLiteral("NrWyciagu"),
                      QStringLiteral("NrFaktury"), QStringLiteral("DataWystawienia"), QStringLiteral("TerminZaplaty"),
                      QStringLiteral("KwotaZaplaty"), QStringLiteral("Kontrahent")});
    for (const DbRow& p : TransmisjaAlgFKWycProt(c, run.nrMag)) {
        // The payer comes first here, the reverse of the document protocol: payer 15 and recipient
        // 12 print as "15(12) - " and the payer's name.
        const QString o = p.str(QStringLiteral("SOdbiorcy")), pl = p.str(QStringLiteral("SPlatnika"));
        // The amount is passed as a raw value, so that the column's mask can format it.
        r.rows.addRow({p.str(QStringLiteral("ZS")), dateOf(p.value(QStringLiteral("DataWyciagu"))),
                       p.str(QStringLiteral("NrWyciagu")), p.str(QStringLiteral("NrFaktury")),
                       dateOf(p.value(QStringLiteral("DataWystawienia"))),
                       dateOf(p.value(QStringLiteral("TerminZaplaty"))), p.value(QStringLiteral("KwotaZaplaty")),
                       (o == pl ? o : pl + QLatin1Char('(') + o + QLatin1Char(')')) + QStringLiteral(" - ") +
                           p.str(QStringLiteral("NazwaPL"))});
    }
    return r;
}

// Does without runReport: there are no mode, period or label lines, and the imported file's name
// becomes the fourth header line. The database supplies only the heading, while the rows come from
// run.wplaty.
TFkListReport TranWplZFKProt(DbConnection& c, const TFkProtokolRun& run) {
    TFkListReport r;
    r.header = headerLines(c, run.nrMag, QStringLiteral("Protokół z wykonania transmisji"));
    r.boldLine = 2;
    r.header << run.plik;
    r.listTitle = QStringLiteral("Wczytane wpłaty za faktury");
    r.columns = {{QStringLiteral("Nr faktury"), QStringLiteral("NrFakt"), 150},
                 {QStringLiteral("ID płatnika"), QStringLiteral("SPlatnika"), 70, Qt::AlignRight},
                 {QStringLiteral("NIP"), QStringLiteral("NIP"), 120},
                 {QStringLiteral("Kwota wpłaty"), QStringLiteral("Kwota"), 90, Qt::AlignRight,
                  QStringLiteral("### ### ##0.00")}};
    r.rows = TReportTable(
        {QStringLiteral("NrFakt"), QStringLiteral("SPlatnika"), QStringLiteral("NIP"), QStringLiteral("Kwota")});
    // Rows go in unchanged, so each must hold its values in the order of the table fields above,
    // which is how WplatyProtokolu builds them.
    for (const QVariantList& w : run.wplaty)
        r.rows.addRow(w);
    r.printedOn = run.today;
    r.printedAt = run.now;
    return r;
}

// The rules are not tied to one warehouse here: the header has just firm and title, hence boldLine
// = 1, and the warehouse number is a column.
TFkListReport AlgTranFKWydr(DbConnection& c, bool platnosci, const QDate& today, const QTime& now) {
    TFkListReport r;
    r.header = {NazwaFirmyFK(c), platnosci ? QStringLiteral("Algorytmy transmisji zapłat do FK")
                                           : QStringLiteral("Algorytmy transmisji dokumentów do FK")};
    r.boldLine = 1;
    const DbRows rows = AlgorytmyTransmisji(c, platnosci);
    if (platnosci) {
        r.columns = {{QStringLiteral("Mag"), QStringLiteral("NrMag"), 30, Qt::AlignRight},
                     {QStringLiteral("Lp"), QStringLiteral("ID"), 30, Qt::AlignRight},
                     {QStringLiteral("Typ"), QStringLiteral("Typ"), 30},
                     {QStringLiteral("Konto"), QStringLiteral("Konto"), 160},
                     {QStringLiteral("Strona"), QStringLiteral("StronaTxt"), 40}};
        // StronaTxt is made in the loop below from the boolean Strona: true prints "Wn" and false
        // "Ma". The document rules do the same.
        r.rows = TReportTable({QStringLiteral("NrMag"), QStringLiteral("ID"), QStringLiteral("Typ"),
                               QStringLiteral("Konto"), QStringLiteral("StronaTxt")});
        for (const DbRow& x : rows)
            r.rows.addRow({x.value(QStringLiteral("NrMag")), x.value(QStringLiteral("ID")),
                           x.str(QStringLiteral("Typ")), x.str(QStringLiteral("Konto")),
                           x.boolean(QStringLiteral("Strona")) ? QStringLiteral("Wn") : QStringLiteral("Ma")});
    } else {
        r.columns = {{QStringLiteral("Mag"), QStringLiteral("NrMag"), 24, Qt::AlignRight},
                     {QStringLiteral("Kod dok."), QStringLiteral("KodDok"), 34, Qt::AlignRight},
                     {QStringLiteral("Lp"), QStringLiteral("ID"), 22, Qt::AlignRight},
                     {QStringLiteral("Status"), QStringLiteral("StatusKlienta"), 30},
                     {QStringLiteral("WK"), QStringLiteral("WK"), 22, Qt::AlignRight},
                     {QStringLiteral("Asort."), QStringLiteral("Asortyment"), 32, Qt::AlignRight},
                     {QStringLiteral("Sposób zapłaty"), QStringLiteral("SposobZaplaty"), 60},
                     {QStringLiteral("Konto"), QStringLiteral("Konto"), 80},
                     {QStringLiteral("Strona"), QStringLiteral("StronaTxt"), 30},
                     {QStringLiteral("Algorytm"), QStringLiteral("Algorytm"), 115}};
        r.rows = TReportTable({QStringLiteral("NrMag"), QStringLiteral("KodDok"), QStringLiteral("ID"),
                               QStringLiteral("StatusKlienta"), QStringLiteral("WK"), QStringLiteral("Asortyment"),
                               QStringLiteral("SposobZaplaty"), QStringLiteral("Konto"), QStringLiteral("StronaTxt"),
                               QStringLiteral("Algorytm")});
        for (const DbRow& x : rows)
            r.rows.addRow({x.value(QStringLiteral("NrMag")), x.value(QStringLiteral("KodDok")),
                           x.value(QStringLiteral("ID")), x.str(QStringLiteral("StatusKlienta")),
                           x.value(QStringLiteral("WK")), x.value(QStringLiteral("Asortyment")),
                           x.str(QStringLiteral("SposobZaplaty")), x.str(QStringLiteral("Konto")),
                           x.boolean(QStringLiteral("Strona")) ? QStringLiteral("Wn") : QStringLiteral("Ma"),
                           x.str(QStringLiteral("Algorytm"))});
    }
    // Accounts and formulas are printed whole, on further lines when long.
    for (TFkColumn& c : r.columns)
        c.stretch = c.field == QLatin1String("Konto") || c.field == QLatin1String("Algorytm");
    r.printedOn = today;
    r.printedAt = now;
    return r;
}

// The time is not written, since FromParams takes it from the clock.
void TFkProtokolRun::ToParams(TMyVarItems& p) const {
    p.SetValue(pTryb, tryb);
    p.SetValue(pNrMag, nrMag);
    p.SetValue(pDataDo, dataDo);
    p.SetValue(pDzien, today);
    p.SetValue(pPoprz, poprz);
    for (const auto& [name, value] :
         {std::pair{pSciezka, sciezka}, std::pair{pAlg, alg}, std::pair{pRej, rej}, std::pair{pRejZ, rejZ},
          std::pair{pOdb, odb}, std::pair{pWW, ww}, std::pair{pPlik, plik}})
        p.SetValue(name, value);
    QVariantList rows;
    // Each row is wrapped in a QVariant to stay one element. Appending the bare list would join
    // its contents to rows: two payments of four values would become eight loose values, and
    // FromParams could not split them again.
    for (const QVariantList& w : wplaty)
        rows << QVariant(w);
    p.SetValue(pWplaty, rows);
}

// Missing mode and warehouse parameters read as 0; the other missing values come out as empty,
// false or invalid.
TFkProtokolRun TFkProtokolRun::FromParams(const TMyVarItems& p) {
    TFkProtokolRun run;
    run.tryb = p.GetInteger(pTryb, 0);
    run.nrMag = p.GetInteger(pNrMag, 0);
    run.dataDo = p.GetValue(pDataDo).toDate();
    run.today = p.GetValue(pDzien).toDate();
    // The builders use this date as the printed day, so a request without one falls back to the
    // current day.
    if (!run.today.isValid())
        run.today = Clock::today();
    run.now = Clock::now().time();
    run.poprz = p.GetValue(pPoprz).toBool();
    // The pairs hold pointers into run, so the assignment in the loop fills its members directly.
    // The names must pair with the same members as in ToParams.
    for (auto [name, value] :
         {std::pair{pSciezka, &run.sciezka}, std::pair{pAlg, &run.alg}, std::pair{pRej, &run.rej},
          std::pair{pRejZ, &run.rejZ}, std::pair{pOdb, &run.odb}, std::pair{pWW, &run.ww}, std::pair{pPlik, &run.plik}})
        *value = p.GetValue(name).toString();
    for (const QVariant& w : p.GetValue(pWplaty).toList())
        run.wplaty << w.toList();
    return run;
}

// Leaves plik and wplaty empty, as they belong to the payment import, and now unset. A file added
// to the parameters must be copied here too, or the protocol prints it blank.
TFkProtokolRun TFkProtokolRun::OfRun(const TTranFKParams& p, const QDate& dataDo) {
    TFkProtokolRun run;
    run.tryb = p.tryb;
    run.nrMag = p.nrMag;
    run.dataDo = dataDo;
    run.today = p.today;
    run.poprz = p.poprz;
    run.sciezka = p.sciezka;
    run.alg = p.alg;
    run.rej = p.rej;
    run.rejZ = p.rejZ;
    run.odb = p.odb;
    run.ww = p.ww;
    return run;
}

// The order of the four values is a contract with TranWplZFKProt, which adds them to its table by
// position.
QList<QVariantList> WplatyProtokolu(const DbRows& protokol) {
    QList<QVariantList> out;
    for (const DbRow& w : protokol)
        out << QVariantList{w.value(QStringLiteral("NrFakt")), w.value(QStringLiteral("SPlatnika")),
                            w.value(QStringLiteral("NIP")), w.value(QStringLiteral("Kwota"))};
    return out;
}

void RegisterFkReports() {
    // Adapts AlgTranFKWydr to the common Build signature: the flag is fixed when the form is
    // registered, and only the day and time are taken from the run.
    auto rules = [](bool platnosci) -> TFkReportForm::Build {
        return [platnosci](DbConnection& c, const TFkProtokolRun& run) {
            return AlgTranFKWydr(c, platnosci, run.today, run.now);
        };
    };
    // These strings are the keys under which the forms are registered, so a print request has to
    // use exactly the same name.
    const std::pair<const char*, TFkReportForm::Build> forms[] = {
        {"TTranFK_Prot", TranFKProt},      {"TTranFK_Wyc_Prot", TranFKWycProt},  {"TTranWplZFK_Prot", TranWplZFKProt},
        {"TAlgTranFK_Wydr", rules(false)}, {"TAlgTranFK_Wyc_Wydr", rules(true)},
    };
    for (const auto& [name, build] : forms) {
        const QString formClass = QString::fromLatin1(name);
        // Name and builder are captured by copy, because the factory is called after this function
        // has returned and its locals are gone. Each call makes a new form, which reads its data
        // afresh.
        RegisterReportForm(formClass, [formClass, build](TMyReport& r) {
            return std::make_unique<TFkReportForm>(r, formClass, build);
        });
    }
}

} // namespace kalvero
