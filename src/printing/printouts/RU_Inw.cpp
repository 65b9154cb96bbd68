/*
 * Builds the printouts of a stocktaking: its settlement, the list of unsettled lines, the counted
 * sheet, the sheet to count with, and blank sheets for filling in by hand. Three classes serve six
 * registered names, with a flag in the constructor choosing the variant. Each constructor works in
 * the same order: parameters, heading data, rows, and last uloz(), which lays out the bands from
 * what is already in the members. The rows are read before the layout is built, because titles,
 * memo texts and position ranges depend on them. Missing data leaves blanks or dotted
 * placeholders, and the layouts are set to print even without rows.
 */
#include "RU_Inw.h"

#include "U_DisplayMask.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"

namespace kalvero {

using namespace report;

namespace {

// Quantities print with three decimals and values with two; the total rows pick between the two
// masks by column.
const QString kIlosc = QStringLiteral("#,##0.000");
const QString kKwota = QStringLiteral("#,##0.00");

// Joins n dots with single spaces, so the text is 2n - 1 characters long: kropki(3) gives ". . .".
// Zero or a negative n gives an empty string.
QString kropki(int n) {
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral(".");
    return p.join(QLatin1Char(' '));
}

// Three numbered dotted lines where names are written in by hand.
QString osobyWzor() {
    // A single arg() call replaces every %1, so one dotted string fills all three lines.
    return QStringLiteral("1. %1\n2. %1\n3. %1").arg(kropki(38));
}

// %1 takes the warehouse number and %2 the range of positions. There is no space between the two
// markers, so the range text has to bring its own leading blanks.
const QString kOswiadczenie1 = QStringLiteral(
    "Oświadczam, jako osoba odpowiedzialna materialnie, że ujęte składniki majątkowe magazynu nr  %1%2  zostały w "
    "mojej "
    "obecności spisane. Biorę pełna odpowiedzialność za ich dalszą gospodarkę,  nie zgłaszam zastrzeżeń co do "
    "wykazanej w spisie ilości, wagi i jakości składników majątkowych oraz składu osobowego zespołu spisowego.");
const QString kOswiadczenie2 = QStringLiteral(
    "Oświadczam, jako członek komisji spisowej, że spisano wszystkie składniki majątkowe magazynu nr  %1%2");
const QString kZakresPusty = QStringLiteral("  od pozycji  . . . . . . . .  do pozycji  . . . . . . . .");

// Parameters of all the forms in one place; a form fills just the ones it uses. The initial values
// matter, because liczba() leaves a field alone when its parameter cannot be read.
struct TParametry {
    int id = 0;
    int uklad = 0;
    // co1 and co2 are passed on to the stored procedures, and co2 also chooses the settlement's
    // title. co3 stays in this code and decides whether the counted sheet has its descriptions and
    // statements.
    int co1 = 0, co2 = 0, co3 = 0;
    int cennikPokaz = 1;
    // The number of dotted lines on a blank sheet when no usable number is given.
    int ilosc = 15;
    QString nrArk, wk, asort, mag;
};

// What one reads of the stocktaking and its warehouse.
struct TNaglowek {
    bool jest = false;
    QString nrMag, wk, asort, tytul, firma, magazyn;
    QString komisja, odpow, inne, rodzaj, sposob;
    // Kept as variants so that a NULL date can be told from a real one; a sheet to count prints
    // dots for the former.
    QVariant dataRozp, dataZak, dataDok;
    QString kodPrz, nrPrz, kodRoz, nrRoz;
};

// Formats the date part alone and drops any time of day. NULL gives an empty string, so callers
// can append the result without a check.
QString data(const QVariant& v) {
    return v.isNull() ? QString() : FormatValue(QVariant(v.toDate()), QString());
}

// Puts the caption before the date and adds the hour only when the time is not midnight, so 00:00
// is treated as a date without a time. For 10:30 the text ends in "  godz. 10:30". A NULL value
// returns the bare caption.
QString czasSpisu(const QString& napis, const QVariant& v) {
    if (v.isNull())
        return napis;
    const QDateTime t = v.toDateTime();
    QString s = napis + data(v);
    if (t.time().hour() != 0 || t.time().minute() != 0)
        s += QStringLiteral("  godz. ") + QStringLiteral("%1").arg(t.time().hour(), 2) + QLatin1Char(':') +
             QStringLiteral("%1").arg(t.time().minute(), 2);
    return s;
}

// Fills only the firm and warehouse names. Both are cleared first, so a number that does not parse
// or an unknown warehouse leaves blanks and not the names of an earlier call.
void czytajFirme(DbConnection& c, TNaglowek& h, const QString& nrMag) {
    h.firma.clear();
    h.magazyn.clear();
    bool ok = false;
    const int nr = nrMag.trimmed().toInt(&ok);
    if (!ok)
        return;
    const TFirmaWydruku f = FirmaMagazynu(c, nr);
    if (!f.jest)
        return;
    h.firma = f.nazwa;
    h.magazyn = f.magazyn;
}

// Reads the stocktaking row and then the firm of its warehouse. A missing row is no error: the
// heading comes back with a dotted title for handwriting and its other fields empty. Database
// exceptions pass through to the calling constructor, which reports them.
TNaglowek czytajNaglowek(DbConnection& c, int id) {
    TNaglowek h;
    // Set before the query so that the early return for a missing row already carries a printable
    // title.
    h.tytul = QStringLiteral("Inwentaryzacja nr  . . . . . .   z dnia  . . . . . . . ");
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM tblInwWykaz WHERE ID = ?"), {id});
    if (r.isEmpty())
        return h;
    const DbRow& w = r.first();
    h.jest = true;
    h.nrMag = w.str(QStringLiteral("NrMag"));
    // Turns NULL into an empty string and trims, so the later isEmpty() tests on these fields hold
    // for blanks too. It refers to the row by reference and is used only while r is alive.
    const auto tekst = [&w](const char* pole) {
        const QString p = QString::fromLatin1(pole);
        return w.isNull(p) ? QString() : w.str(p).trimmed();
    };
    h.wk = tekst("WK");
    h.asort = tekst("Asortyment");
    h.tytul = QStringLiteral("Inwentaryzacja nr: ") + w.str(QStringLiteral("NrInw")) + QStringLiteral("  z dnia: ") +
              data(w.value(QStringLiteral("DataInw")));
    h.komisja = w.str(QStringLiteral("Komisja"));
    h.odpow = w.str(QStringLiteral("Odpow"));
    h.inne = w.str(QStringLiteral("Inne"));
    h.rodzaj = w.str(QStringLiteral("Rodzaj"));
    h.sposob = w.str(QStringLiteral("Sposob"));
    h.dataRozp = w.value(QStringLiteral("DataRozp"));
    h.dataZak = w.value(QStringLiteral("DataZak"));
    h.dataDok = w.value(QStringLiteral("DataDok"));
    h.kodPrz = tekst("KodDokPrz");
    h.nrPrz = tekst("NrDokPrz");
    h.kodRoz = tekst("KodDokRoz");
    h.nrRoz = tekst("NrDokRoz");
    // Comes after nrMag has been filled, since the firm is found through the warehouse number.
    czytajFirme(c, h, h.nrMag);
    return h;
}

// The message hook is optional; without one the form carries on silently with its fallback values.
void komunikat(TMyReport& r) {
    if (r.Hooks.message)
        r.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
}

// Unlike a plain toInt(), this writes to out only on success. Callers depend on it: a default set
// in TParametry survives a missing or unreadable parameter.
bool liczba(const QVariant& v, int* out) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (ok)
        *out = n;
    return ok;
}

// Runs a stored procedure and copies its result into a table. No connection gives an empty table
// without a report, and a database error is reported under the step name krok and gives an empty
// table too, so the form can still be laid out.
TReportTable czytaj(TMyReport& r, const QString& krok, const QString& proc, const QVariantList& args) {
    if (!r.Conn)
        return {};
    try {
        // Set before the call so that it applies to the procedure about to run.
        SetStoredProcTimeOut(*r.Conn);
        return TReportTable::FromRows(r.Conn->callProc(proc, args));
    } catch (const EDatabaseError& e) {
        ReportDbError(r, krok, e);
    }
    return {};
}

// The page header common to the forms: firm, warehouse, the stocktaking line and the title.
void naglowekStrony(TReportLayout& l, const TNaglowek& h, const QString& tytul, bool landscape, bool datyIStrony) {
    // The width inside 10 mm margins: A4 is 297 mm wide lying down and 210 mm standing, which
    // leaves 277 or 190. The caller must set the same orientation on the page itself.
    const double w = landscape ? Mm(277) : Mm(190);
    TReportBand& ph = l.PageHeader();
    ph.height(70).font(Regular, 8);
    ph.add(Label(h.firma).named(QStringLiteral("lblFirma")).at(0, 0, w * 0.6, 12).font(Bold, 9));
    ph.add(Label(h.magazyn).named(QStringLiteral("lblMagazyn")).at(0, 13, w * 0.6, 12));
    // The blank sheets pass false here and so carry neither print date nor page number. The
    // program version is added just for landscape forms that have the date block.
    if (datyIStrony) {
        ph.add(Expr([](const TReportContext&) {
                   return QStringLiteral("Data wydruku: ") + FormatValue(Clock::today(), QString());
               })
                   .at(w - 160, 0, 160, 12)
                   .right());
        ph.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
                   .at(w - 160, 13, 160, 12)
                   .right());
        if (landscape)
            ph.add(Label(GetVersionText()).at(w - 200, 26, 200, 11).right().font(Italic, 7));
    }
    ph.add(Label(tytul).named(QStringLiteral("lblTytul")).at(0, 32, w, 18).center().font(Bold, 12));
    ph.add(Label(h.tytul).named(QStringLiteral("lblInw")).at(0, 52, w, 14).center().font(Regular, 9));
}

// ---------------------------------------------------------------------------------------------------------------
// The settlement and the list of what it left unsettled: one layout, told apart by this table.
struct TRodzajRozliczenia {
    const char* klasa;
    bool bledy; // the list of unsettled lines
};

// Serves both variants through m_bledy. The unsettled list has no Wk column, no carried sums and a
// different quantity field, so column numbers are counted from q0 and not written out.
class TR_InwRozliczenie : public TGraphicReportForm {
public:
    TR_InwRozliczenie(TMyReport& r, bool bledy) : m_bledy(bledy) {
        // A missing or broken parameter falls back without a message: the stocktaking window calls these directly.
        liczba(r.Params.GetValue(QStringLiteral("Inw_ID")), &m_p.id);
        // The unsettled list takes nothing but the stocktaking's ID; layout and kind matter to the
        // settlement procedure alone.
        if (!bledy) {
            liczba(r.Params.GetValue(QStringLiteral("Inw_Uklad")), &m_p.uklad);
            liczba(r.Params.GetValue(QStringLiteral("Inw_Co2")), &m_p.co2);
        }
        if (r.Conn) {
            try {
                // The heading must come first, as ograniczenia() works from m_h. If the second
                // step fails, the heading already read is kept and printed.
                m_h = czytajNaglowek(*r.Conn, m_p.id);
                m_ograniczenia = ograniczenia(*r.Conn);
            } catch (const EDatabaseError& e) {
                ReportDbError(r, QStringLiteral("TR_Rozl.FormCreate"), e);
            }
        }
        m_rows = bledy ? czytaj(r, QStringLiteral("TR_RozlBledy.FormCreate"), QStringLiteral("rp_Inw_rozlB"), {m_p.id})
                       : czytaj(r, QStringLiteral("TR_Rozl.FormCreate"), QStringLiteral("rp_Inw_rozl"),
                                {m_p.id, m_p.co2, m_p.uklad});
        uloz();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Gives the text above the table. For the unsettled list these are the receipt and issue
    // documents, for the settlement the limits the stocktaking was made with.
    QString ograniczenia(DbConnection& c) {
        if (m_bledy) {
            QStringList m;
            // Three parts joined with two line breaks; the last holds only blanks and leaves a gap
            // before the remark that uloz() appends.
            m << QStringLiteral("Dokument przychodu -> kod: ") + m_h.kodPrz + QStringLiteral("  nr: ") + m_h.nrPrz;
            m << QStringLiteral("Dokument rozchodu  -> kod: ") + m_h.kodRoz + QStringLiteral("  nr: ") + m_h.nrRoz;
            m << QStringLiteral("  ");
            return m.join(QLatin1Char('\n'));
        }
        QString m = QStringLiteral("Ograniczenie inwentaryzacji:");
        // With WK 12 and a found name "Towary" this adds " - kartoteka: (12) Towary"; with no such
        // row it adds the bare number, so the limit is still visible.
        if (!m_h.wk.trimmed().isEmpty()) {
            const DbRows r = c.exec(QStringLiteral("SELECT Nazwa FROM tslKartMag WHERE WK = ?"), {m_h.wk.toInt()});
            m += r.isEmpty() ? QStringLiteral(" - kartoteka: ") + m_h.wk
                             : QStringLiteral(" - kartoteka: (") + m_h.wk + QStringLiteral(") ") +
                                   r.first().str(QStringLiteral("Nazwa"));
        }
        if (!m_h.asort.trimmed().isEmpty()) {
            const DbRows r =
                c.exec(QStringLiteral("SELECT AsortNamePath || Nazwa AS Nazwa FROM tslAsortyment WHERE Asortyment = ?"),
                       {m_h.asort.toInt()});
            m += r.isEmpty() ? QStringLiteral(" - asortyment: ") + m_h.asort
                             : QStringLiteral(" - asortyment: (") + m_h.asort + QStringLiteral(") ") +
                                   r.first().str(QStringLiteral("Nazwa"));
        }
        // If neither limit was added, the text still equals its opening caption. An empty string
        // is returned then, so that the caption does not print alone.
        return m == QLatin1String("Ograniczenie inwentaryzacji:") ? QString() : m;
    }

    // Lays out the bands from finished data. The memo text is completed first because its number
    // of lines sets the height of the title band.
    void uloz() {
        const double w = Mm(277);
        m_layout.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.firstPageHeader(true).printIfEmpty(true);
        // The unsettled list shows the date of the settlement documents. Otherwise co2 decides:
        // any value but 0 gives the settlement title and 0 the title for differences.
        const QString tytul = m_bledy        ? QStringLiteral("Rozliczona dn: ") + data(m_h.dataDok)
                              : m_p.co2 != 0 ? QStringLiteral("Rozlicznie inwentaryzacji")
                                             : QStringLiteral("Różnice inwentaryzacyjne");
        naglowekStrony(m_layout, m_h, tytul, true, true);
        QString memo = m_ograniczenia;
        // The remark depends on the row count, which is known because the rows were read before
        // this method ran.
        if (m_bledy)
            memo += QLatin1Char('\n') + (m_rows.rowCount() == 0
                                             ? QStringLiteral("            *  Nie ma nierozliczonych pozycji  *")
                                             : QStringLiteral("            *  Wykaz nierozliczonych pozycji  *"));
        TReportBand& t = m_layout.Title();
        // Lines are counted as line breaks plus one, at 12 units each. The three document lines
        // and the remark make 4 lines and a band of 4 * 12 + 4 = 52; an empty text gives 0 lines
        // and leaves a band of 4.
        const int linie = memo.isEmpty() ? 0 : int(memo.count(QLatin1Char('\n'))) + 1;
        t.height(linie * 12 + 4).font(Regular, 9);
        t.add(Memo(memo).named(QStringLiteral("MOgraniczenia")).at(0, 0, w, linie * 12 + 2));

        // Column positions shared by heads, lines, carried sums and totals.
        TColumns k;
        k.col(QStringLiteral("Lp"), 34, Qt::AlignRight, 6);
        // This optional column shifts everything to its right by one, which q0 makes up for. The
        // name column is 32 units narrower when it is present.
        if (!m_bledy)
            k.col(QStringLiteral("Wk"), 26, Qt::AlignHCenter, 6);
        k.col(QStringLiteral("Indeks"), 120, Qt::AlignLeft, 4)
            .col(QStringLiteral("Nazwa"), m_bledy ? 290 : 258, Qt::AlignLeft, 4)
            .col(QStringLiteral("Jm"), 34, Qt::AlignHCenter, 4)
            .col(QStringLiteral("stwierdzona"), 106, Qt::AlignRight, 8)
            .col(QStringLiteral("księgowa"), 106, Qt::AlignRight, 8)
            .col(m_bledy ? QStringLiteral("nied(-),nadw(+)") : QStringLiteral("Nadwyżka(+)"), 106, Qt::AlignRight, 8)
            .col(QStringLiteral("ewidencyjna"), 94, Qt::AlignRight, 8)
            .col(m_bledy ? QStringLiteral("nierozliczona") : QStringLiteral("niedob./nadw."), 106, Qt::AlignRight, 0);
        // Counting from 0, "stwierdzona" is column 5 when Wk is there (Lp, Wk, Indeks, Nazwa, Jm
        // come before it) and column 4 when it is not. From q0 on, both variants have the same
        // five columns.
        const int q0 = m_bledy ? 4 : 5; // the first quantity column
        TReportBand& ch = m_layout.ColumnHeader();
        ch.height(m_bledy ? 30 : 44).font(Bold, 8);
        // The heading spans the two quantity columns: from the left edge of q0 to the right edge
        // of q0 + 1.
        ch.add(Label(QStringLiteral("I  l  o  ś  ć"))
                   .at(k.left(q0), 0, k.left(q0 + 1) + k.width(q0 + 1) - k.left(q0), 12)
                   .center());
        ch.add(Label(m_bledy ? QStringLiteral("Nierozliczone") : QStringLiteral("Niedobór(-)"))
                   .at(k.left(q0 + 2), 0, k.width(q0 + 2), 12)
                   .right());
        ch.add(Label(QStringLiteral("Cena")).at(k.left(q0 + 3), 0, k.width(q0 + 3), 12).right());
        ch.add(Label(QStringLiteral("Wartość")).at(k.left(q0 + 4), 0, k.width(q0 + 4), 12).right());
        ch.row(k, k.titles(), 13, 12);
        ch.add(HLine().at(0, 27, w, 1));
        if (!m_bledy) {
            // The sums carried over from the pages before, under the heads of every page but the first.
            ch.add(Label(QStringLiteral("z przeniesienia"))
                       .named(QStringLiteral("zPrzen"))
                       .at(k.left(2), 30, 200, 12)
                       .font(Italic, 8));
            // Names, columns and masks go together by position. Column q0 + 3 is left out because
            // it holds unit prices, which are not summed, and i == 3 is the value column with the
            // money mask.
            const char* sumy[] = {"SIl_f", "SIl_k", "SIl_r", "SWa_r"};
            const int kol[] = {q0, q0 + 1, q0 + 2, q0 + 4};
            for (int i = 0; i < 4; ++i)
                ch.add(Agg(QString::fromLatin1(sumy[i]))
                           .named(QStringLiteral("zPrzen%1").arg(i))
                           .mask(i == 3 ? kKwota : kIlosc)
                           .at(k.left(kol[i]), 30, k.width(kol[i]), 12)
                           .right()
                           .font(Italic, 8));
            // The prefix test catches the caption and the four sums, whose names all begin with
            // "zPrzen", so a new control in this row needs the same prefix. On page 1 nothing has
            // been carried yet, so the row is hidden and the band shrinks from 44 to 30, just
            // below the heads.
            ch.beforePrint([](TBandEvent& e) {
                const bool pokaz = e.ctx.pageNumber() > 1;
                for (TReportControl& c : e.band.controls)
                    if (c.name.startsWith(QLatin1String("zPrzen")))
                        c.visible = pokaz;
                e.band.bandHeight = pokaz ? 44 : 30;
            });
        }
        TDataLevel& rows =
            m_layout.Master(m_bledy ? QStringLiteral("rp_Inw_rozlB") : QStringLiteral("rp_Inw_rozl"), m_rows);
        TReportBand& d = rows.Detail(QStringLiteral("Pozycja"));
        d.height(12).font(Regular, 8);
        // Cells are matched to columns by position, so Wk is pushed under the same condition as
        // its column. Adding a column means adding a cell at the same place.
        std::vector<TReportControl> cells{Sys(SysData::DetailNo)};
        if (!m_bledy)
            cells.push_back(Field(QStringLiteral("WK")));
        cells.push_back(Field(QStringLiteral("Indeks")).clipped());
        cells.push_back(Field(QStringLiteral("Nazwa")).stretch()); // a long name wraps in its column
        cells.push_back(Field(QStringLiteral("Jm")));
        cells.push_back(Field(QStringLiteral("Il_f")).mask(kIlosc));
        cells.push_back(Field(QStringLiteral("Il_k")).mask(kIlosc));
        cells.push_back(Field(m_bledy ? QStringLiteral("Il_d") : QStringLiteral("Il_r")).mask(kIlosc));
        cells.push_back(Field(QStringLiteral("Cena_ewid")).mask(kKwota));
        cells.push_back(Field(QStringLiteral("Wa_r")).mask(kKwota));
        d.row(k, std::move(cells), 0, 12);
        // The same four aggregate names are used by the carried sums, the page footer and the
        // summary; pola gives the row field summed under each name.
        const char* sumy[] = {"SIl_f", "SIl_k", "SIl_r", "SWa_r"};
        const char* pola[] = {"Il_f", "Il_k", m_bledy ? "Il_d" : "Il_r", "Wa_r"};
        for (int i = 0; i < 4; ++i) {
            // Copied into the lambda by value, since the aggregate calls it during printing, long
            // after this loop has ended.
            const QString pole = QString::fromLatin1(pola[i]);
            m_layout.Aggregate(
                QString::fromLatin1(sumy[i]), AggKind::Sum, [pole](const TReportContext& c) { return c.field(pole); },
                d);
        }
        const int kol[] = {q0, q0 + 1, q0 + 2, q0 + 4};
        // Adds a caption and the four sums to a band at the given height. The page footer and the
        // summary share it, so their figures stand under the same columns.
        auto sumyWiersz = [&](TReportBand& b, const QString& napis, double top) {
            b.add(Label(napis).at(k.left(2), top, 250, 12).font(Bold, 8));
            for (int i = 0; i < 4; ++i)
                b.add(Agg(QString::fromLatin1(sumy[i]))
                          .mask(i == 3 ? kKwota : kIlosc)
                          .at(k.left(kol[i]), top, k.width(kol[i]), 12)
                          .right()
                          .font(Bold, 8));
        };
        // The last page goes without this footer, because there the summary gives the final totals
        // and nothing is carried further.
        if (!m_bledy) {
            TReportBand& pf = m_layout.PageFooter();
            pf.height(16).font(Italic, 8);
            pf.add(HLine().at(0, 1, w, 0.5).pen(0.5));
            sumyWiersz(pf, QStringLiteral("do przeniesienia"), 3);
            m_layout.lastPageFooter(false);
        }
        TReportBand& s = m_layout.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 1));
        sumyWiersz(s, m_bledy ? QStringLiteral("Razem nierozliczone") : QStringLiteral("Razem"), 4);
    }

    bool m_bledy;
    TParametry m_p;
    TNaglowek m_h;
    QString m_ograniczenia;
    TReportTable m_rows;
    TReportLayout m_layout;
};

// ---------------------------------------------------------------------------------------------------------------
// The counted sheet and the sheet to count: one layout of heads, people, lines and statements.
class TR_InwArkusz : public TGraphicReportForm {
public:
    TR_InwArkusz(TMyReport& r, bool doLiczenia) : m_doLiczenia(doLiczenia) {
        // The reading stands before "&& ok" in the lines below, so each parameter is still read
        // after an earlier one has failed.
        bool ok = liczba(r.Params.GetValue(QStringLiteral("Inw_ID")), &m_p.id);
        if (doLiczenia) {
            ok = liczba(r.Params.GetValue(QStringLiteral("Inw_Uklad")), &m_p.uklad) && ok;
            m_p.wk = r.Params.GetValue(QStringLiteral("SprzInd_WK")).toString();
            m_p.asort = r.Params.GetValue(QStringLiteral("StanWart_Asort")).toString();
        } else {
            ok = liczba(r.Params.GetValue(QStringLiteral("Inw_Co3")), &m_p.co3) && ok;
            ok = liczba(r.Params.GetValue(QStringLiteral("Inw_Co1")), &m_p.co1) && ok;
            m_p.nrArk = r.Params.GetValue(QStringLiteral("Inw_NrArkLista")).toString();
        }
        m_p.cennikPokaz = r.Params.GetInteger(QStringLiteral("Cennik_Pokaz"), 1);
        // One bad number discards all the parameters, texts included, so that values from a broken
        // set are not mixed with defaults. The price setting is then chosen again by variant: 0
        // for the sheet to count and 1 for the counted one.
        if (!ok) {
            komunikat(r);
            m_p = TParametry();
            m_p.cennikPokaz = doLiczenia ? 0 : 1;
        }
        if (r.Conn) {
            try {
                m_h = czytajNaglowek(*r.Conn, m_p.id);
            } catch (const EDatabaseError& e) {
                ReportDbError(r, QStringLiteral("TR_Arkusz.FormCreate"), e);
            }
        }
        // The two procedures take different arguments: layout, file and assortment for the sheet
        // to count, sheet list and kind for the counted one.
        m_rows = doLiczenia ? czytaj(r, QStringLiteral("TR_ArkuszDo.FormCreate"), QStringLiteral("rp_Inw_ark"),
                                     {m_p.id, m_p.uklad, m_p.wk, m_p.asort, m_p.cennikPokaz})
                            : czytaj(r, QStringLiteral("TR_Arkusz.FormCreate"), QStringLiteral("rp_Inw_arkR"),
                                     {m_p.id, m_p.nrArk, m_p.co1, m_p.cennikPokaz});
        uloz();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    void uloz() {
        const double w = Mm(190);
        // The sheet to count always has its descriptions and statements. The counted sheet drops
        // them when co3 is not 0 and is then just the table with its total.
        const bool opisy = m_doLiczenia || m_p.co3 == 0;
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.firstPageHeader(true).printIfEmpty(true);
        const QString tytul = m_doLiczenia ? QStringLiteral("ARKUSZ SPISU Z NATURY NR:  . . . . . .")
                                           : QStringLiteral("ARKUSZ SPISU Z NATURY NR: ") + m_p.nrArk.trimmed();
        naglowekStrony(m_layout, m_h, tytul, false, true);

        // Dots replace an empty text only on the sheet to count. On a counted sheet an empty field
        // stays empty, as nothing more is to be written there.
        auto wartosc = [this](const QString& v, const QString& wzor) { return m_doLiczenia && v.isEmpty() ? wzor : v; };
        const QString komisja = wartosc(m_h.komisja, osobyWzor());
        const QString odpow = wartosc(m_h.odpow, osobyWzor());
        const QString inne = wartosc(m_h.inne, osobyWzor());
        if (opisy) {
            TReportBand& t = m_layout.Title();
            t.height(96).font(Regular, 8);
            t.add(Label(m_doLiczenia && m_h.rodzaj.isEmpty() ? QStringLiteral("Rodzaj inwentaryzacji:  ") + kropki(31)
                                                             : QStringLiteral("Rodzaj inwentaryzacji: ") + m_h.rodzaj)
                      .at(0, 0, w * 0.6, 12));
            t.add(Label(m_doLiczenia && m_h.sposob.isEmpty() ? QStringLiteral("Sposób przeprowadzenia:  ") + kropki(26)
                                                             : QStringLiteral("Sposób przeprowadzenia: ") + m_h.sposob)
                      .at(0, 14, w * 0.6, 12));
            t.add(
                Label(QStringLiteral("Skład komisji (zespołu spisowego):")).at(0, 32, w * 0.6, 12).font(Underline, 8));
            t.add(Memo(komisja).at(8, 45, w * 0.6, 48));
            // A start date already recorded is printed even on the sheet to count; the dots appear
            // only while it is NULL. The end date below follows the same rule.
            const QString rozp = m_doLiczenia && m_h.dataRozp.isNull()
                                     ? QStringLiteral("Spis rozpoczęto:  ") + kropki(23)
                                     : czasSpisu(QStringLiteral("Spis rozpoczęto dn: "), m_h.dataRozp);
            const QString zak = m_doLiczenia && m_h.dataZak.isNull()
                                    ? QStringLiteral("Spis zakończono:  ") + kropki(22)
                                    : czasSpisu(QStringLiteral("Spis zakończono dn: "), m_h.dataZak);
            t.add(Label(rozp).named(QStringLiteral("lblRozp")).at(w * 0.62, 0, w * 0.38, 12));
            t.add(Label(zak).named(QStringLiteral("lblZak")).at(w * 0.62, 14, w * 0.38, 12));
            // A child of the title band, so the people responsible and those present follow
            // directly under the committee and do not repeat on later pages.
            TReportBand& tc = t.child(QStringLiteral("Osoby"));
            tc.height(66).font(Regular, 8);
            tc.add(
                Label(QStringLiteral("Osoby materialnie odpowiedzialne:")).at(0, 0, w / 2 - 4, 12).font(Underline, 8));
            tc.add(Memo(odpow).at(8, 13, w / 2 - 12, 48));
            tc.add(Label(QStringLiteral("Inne osoby obecne przy spisie:")).at(w / 2, 0, w / 2, 12).font(Underline, 8));
            tc.add(Memo(inne).at(w / 2 + 8, 13, w / 2 - 8, 48));
        }

        TColumns k;
        k.col(QStringLiteral("Lp"), 28, Qt::AlignRight, 6);
        if (m_doLiczenia)
            k.col(QStringLiteral("WK"), 24, Qt::AlignHCenter, 6);
        k.col(QStringLiteral("Indeks"), 80, Qt::AlignLeft, 4)
            .col(QStringLiteral("Nr katalogowy"), 90, Qt::AlignLeft, 4)
            .col(QStringLiteral("Nazwa"), m_doLiczenia ? 158 : 188, Qt::AlignLeft, 4)
            .col(QStringLiteral("Jm"), 30, Qt::AlignHCenter, 8)
            .col(QStringLiteral("Cena ewidenc."), 80, Qt::AlignRight, 8)
            .col(QStringLiteral("Ilość spisana"), 90, Qt::AlignRight, 8)
            .col(QStringLiteral("Wartość"), 90, Qt::AlignRight, 0);
        // Index of the price column, counted from 0: 6 with the WK column and 5 without it.
        // Quantity is c0 + 1 and value c0 + 2 in both variants.
        const int c0 = m_doLiczenia ? 6 : 5; // price column
        TReportBand& ch = m_layout.ColumnHeader();
        ch.height(16).font(Bold, 8);
        ch.row(k, k.titles(), 1, 12);
        ch.add(HLine().at(0, 14, w, 1));
        TDataLevel& rows =
            m_layout.Master(m_doLiczenia ? QStringLiteral("rp_Inw_ark") : QStringLiteral("rp_Inw_arkR"), m_rows);
        TReportBand& d = rows.Detail(QStringLiteral("Pozycja"));
        d.font(Regular, 8);
        std::vector<TReportControl> cells;
        if (m_doLiczenia) {
            d.height(16);
            // Nine cells for nine columns. The empty labels hold the places of WK and value;
            // without them the cells after them would slide into the wrong columns.
            cells = {Sys(SysData::DetailNo),
                     Label(QString()),
                     Field(QStringLiteral("Indeks")).clipped(),
                     Field(QStringLiteral("Nr_KATALOG")),
                     Field(QStringLiteral("Nazwa")).stretch(),
                     Field(QStringLiteral("Jm")),
                     Label(kropki(10)),
                     Label(kropki(10)),
                     Label(QString())};
        } else {
            d.height(12);
            // Here the position number comes from the data and not from a counter, so it agrees
            // with the range quoted in the statements.
            cells = {Field(QStringLiteral("Lp")),
                     Field(QStringLiteral("Indeks")).clipped(),
                     Field(QStringLiteral("Nr_Katalog")),
                     Field(QStringLiteral("Nazwa")).stretch(),
                     Field(QStringLiteral("Jm")),
                     Field(QStringLiteral("Cena")).mask(kKwota),
                     Field(QStringLiteral("Ilosc")).mask(kIlosc),
                     Field(QStringLiteral("Wartosc")).mask(kKwota)};
        }
        d.row(k, std::move(cells), m_doLiczenia ? 2 : 0, 12);
        // Registered for the counted sheet alone, the one variant whose summary refers to
        // SWartosc.
        if (!m_doLiczenia)
            m_layout.Aggregate(
                QStringLiteral("SWartosc"), AggKind::Sum,
                [](const TReportContext& c) { return c.field(QStringLiteral("Wartosc")); }, d);

        TReportBand& s = m_layout.Summary();
        s.font(Bold, 8);
        if (m_doLiczenia) {
            s.height(16).font(Regular, 8);
            s.add(Label(kropki(10)).at(k.left(c0), 2, k.width(c0), 12).right());
            s.add(Label(kropki(10)).at(k.left(c0 + 1), 2, k.width(c0 + 1), 12).right());
        } else {
            // The taller band makes room for the closing mark at 18 with height 12. When the
            // statements are printed the mark stands at their end instead, and 18 is enough.
            s.height(m_p.co3 != 0 ? 32 : 18);
            s.add(HLine().at(0, 1, w, 1));
            // The total starts 40 units left of the value column and is 40 units wider, so it has
            // 130 units for a long sum while its right edge still lines up with the column.
            s.add(Agg(QStringLiteral("SWartosc"))
                      .mask(kKwota)
                      .at(k.left(c0 + 2) - 40, 4, k.width(c0 + 2) + 40, 12)
                      .right());
            if (m_p.co3 != 0)
                s.add(Label(QStringLiteral("- Koniec wydruku -")).at(0, 18, w, 12).center().font(Italic, 8));
        }
        if (opisy) {
            // Three cases: dots on the sheet to count, the Lp of the first and last row on a
            // counted sheet, and a range without numbers when a counted sheet has no rows. Rows
            // numbered 1 to 40 give "od pozycji  1  do pozycji  40". The range follows row order,
            // so it relies on the procedure returning rows sorted by Lp.
            QString zakres = kZakresPusty;
            if (!m_doLiczenia && m_rows.rowCount() > 0)
                zakres = QStringLiteral("  od pozycji  ") + m_rows.value(0, QStringLiteral("Lp")).toString() +
                         QStringLiteral("  do pozycji  ") +
                         m_rows.value(m_rows.rowCount() - 1, QStringLiteral("Lp")).toString();
            else if (!m_doLiczenia)
                zakres = QStringLiteral("  od pozycji    do pozycji  ");
            // The two-argument form of arg() fills both markers in one pass, so a percent sign in
            // the first text cannot be taken for a marker.
            const QString st1 = kOswiadczenie1.arg(m_h.nrMag, zakres);
            const QString st2 =
                kOswiadczenie2.arg(m_h.nrMag, zakres) + (m_doLiczenia ? QString() : QStringLiteral("."));
            // The signature lines repeat the names from the title part, or three dotted lines when
            // the sheet to count has none.
            const QString odpPodpisy = m_doLiczenia && m_h.odpow.isEmpty() ? osobyWzor() : m_h.odpow;
            const QString komPodpisy = m_doLiczenia && m_h.komisja.isEmpty() ? osobyWzor() : m_h.komisja;
            // Hung under the summary as a child, so the statements come once, after the total.
            TReportBand& sc = s.child(QStringLiteral("Oswiadczenia"));
            sc.height(250).font(Regular, 8);
            sc.add(Memo(st1).at(0, 8, w, 36));
            sc.add(
                Label(QStringLiteral("Podpisy osób materialnie odpowiedzialnych:")).at(0, 48, w / 2, 12).font(Bold, 8));
            sc.add(Label(QStringLiteral("Data . . . . . . . . . . . . . . . . . . .")).at(w / 2, 48, w / 2, 12));
            sc.add(Memo(odpPodpisy).at(8, 62, w - 8, 48));
            sc.add(Memo(st2).at(0, 116, w, 24));
            sc.add(Label(QStringLiteral("Podpisy członków komisji spisowej")).at(0, 146, w / 2, 12).font(Bold, 8));
            sc.add(Label(QStringLiteral("Data . . . . . . . . . . . . . . . . . . .")).at(w / 2, 146, w / 2, 12));
            sc.add(Memo(komPodpisy).at(8, 160, w - 8, 48));
            sc.add(Label(QStringLiteral("- Koniec wydruku -")).at(0, 220, w, 12).center().font(Italic, 8));
        }
    }

    bool m_doLiczenia;
    TParametry m_p;
    TNaglowek m_h;
    TReportTable m_rows;
    TReportLayout m_layout;
};

// ---------------------------------------------------------------------------------------------------------------
// The blank sheets: 15 dotted rows under the column heads, or a given number of dotted lines.
class TR_InwPusty : public TGraphicReportForm {
public:
    TR_InwPusty(TMyReport& r, bool podanaIlosc) : m_podana(podanaIlosc) {
        const QVariant mag = r.Params.GetValue(QStringLiteral("Inw_CurrMag"));
        // Only the presence of the warehouse parameter is checked. An empty value is accepted
        // without a message and leaves the firm's names blank.
        bool ok = mag.isValid();
        m_p.mag = mag.toString();
        if (podanaIlosc)
            ok = liczba(r.Params.GetValue(QStringLiteral("Inw_Ilosc")), &m_p.ilosc) && ok;
        if (!ok) {
            komunikat(r);
            // Reading the count again keeps a valid number when the warehouse was what failed;
            // otherwise 15 is set.
            if (!liczba(r.Params.GetValue(QStringLiteral("Inw_Ilosc")), &m_p.ilosc))
                m_p.ilosc = 15;
        }
        if (r.Conn && !m_p.mag.trimmed().isEmpty())
            RunOptional(QStringLiteral("TR_ArkuszPusty.Firma"), [&] { czytajFirme(*r.Conn, m_h, m_p.mag); });
        // czytajNaglowek() is not used by this form, so the dotted title it would supply is set
        // here. It has to happen before uloz(), which copies it into a label.
        m_h.tytul = QStringLiteral("Inwentaryzacja nr  . . . . . .   z dnia  . . . . . . . ");
        uloz();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Repeats the arrangement of the sheet to count, but with dots in every place, since there are
    // no recorded names or dates to use.
    void uloz() {
        const double w = Mm(190);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.firstPageHeader(true).printIfEmpty(true);
        naglowekStrony(m_layout, m_h, QStringLiteral("ARKUSZ SPISU Z NATURY NR:  . . . . . ."), false, false);
        TReportBand& t = m_layout.Title();
        t.height(96).font(Regular, 8);
        t.add(Label(QStringLiteral("Rodzaj inwentaryzacji:  ") + kropki(31)).at(0, 0, w * 0.6, 12));
        t.add(Label(QStringLiteral("Sposób przeprowadzenia:  ") + kropki(26)).at(0, 14, w * 0.6, 12));
        t.add(Label(QStringLiteral("Skład komisji (zespołu spisowego):")).at(0, 32, w * 0.6, 12).font(Underline, 8));
        t.add(Memo(osobyWzor()).at(8, 45, w * 0.6, 48));
        t.add(Label(QStringLiteral("Spis rozpoczęto:  ") + kropki(23)).at(w * 0.62, 0, w * 0.38, 12));
        t.add(Label(QStringLiteral("Spis zakończono:  ") + kropki(22)).at(w * 0.62, 14, w * 0.38, 12));
        TReportBand& tc = t.child(QStringLiteral("Osoby"));
        tc.height(66).font(Regular, 8);
        tc.add(Label(QStringLiteral("Osoby materialnie odpowiedzialne:")).at(0, 0, w / 2 - 4, 12).font(Underline, 8));
        tc.add(Memo(osobyWzor()).at(8, 13, w / 2 - 12, 48));
        tc.add(Label(QStringLiteral("Inne osoby obecne przy spisie:")).at(w / 2, 0, w / 2, 12).font(Underline, 8));
        tc.add(Memo(osobyWzor()).at(w / 2 + 8, 13, w / 2 - 8, 48));

        TColumns k;
        k.col(QStringLiteral("Lp"), 28, Qt::AlignRight, 6)
            .col(QStringLiteral("WK"), 24, Qt::AlignHCenter, 6)
            .col(QStringLiteral("Indeks"), 90, Qt::AlignLeft, 4)
            .col(QStringLiteral("Nazwa"), 242, Qt::AlignLeft, 4)
            .col(QStringLiteral("Jm"), 30, Qt::AlignHCenter, 8)
            .col(QStringLiteral("Cena ewid."), 80, Qt::AlignRight, 8)
            .col(QStringLiteral("Ilość spisana"), 90, Qt::AlignRight, 8)
            .col(QStringLiteral("Wartość"), 90, Qt::AlignRight, 0);
        // The lines: every page that continues them repeats the column heads.
        TReportTable linie({QStringLiteral("Nr")});
        // A negative count is treated as 0, which leaves the sheet without lines. The variant
        // without a given number ignores m_p.ilosc.
        const int n = m_podana ? qMax(0, m_p.ilosc) : 15;
        // The rows exist only to make the detail band print n times and break across pages; their
        // number is not shown.
        for (int i = 0; i < n; ++i)
            linie.addRow({i + 1});
        TReportBand& ch = m_layout.ColumnHeader();
        ch.height(16).font(Bold, 8);
        ch.row(k, k.titles(), 1, 12);
        ch.add(HLine().at(0, 14, w, 1));
        TDataLevel& rows = m_layout.Master(QStringLiteral("Kreski"), linie);
        TReportBand& d = rows.Detail(QStringLiteral("Kreska"));
        d.height(18).font(Regular, 8);
        // The given number of lines uses 64 dots, a text of 127 characters, and the standard sheet
        // 112 dots, or 223 characters.
        if (m_podana)
            d.add(Label(kropki(64)).at(0, 4, w, 12));
        else
            d.add(Label(kropki(112)).at(0, 4, w, 12));
        // The summary itself is just a thin gap; the statements and signatures hang under it as a
        // child band.
        TReportBand& s = m_layout.Summary();
        s.height(4);
        TReportBand& sc = s.child(QStringLiteral("Oswiadczenia"));
        sc.height(250).font(Regular, 8);
        sc.add(Memo(QStringLiteral("Oświadczam, jako osoba odpowiedzialna materialnie, że ujęte składniki majątkowe "
                                   "magazynu nr  . . . . . .  od pozycji  . . . . . .   do pozycji  . . . . . .  "
                                   "zostały w mojej obecności spisane. Biorę pełna odpowiedzialność za ich dalszą "
                                   "gospodarkę,  nie zgłaszam zastrzeżeń co do wykazanej w spisie ilości, wagi i "
                                   "jakości składników majątkowych oraz składu osobowego zespołu spisowego."))
                   .at(0, 8, w, 36));
        sc.add(Label(QStringLiteral("Podpisy osób materialnie odpowiedzialnych:")).at(0, 48, w / 2, 12).font(Bold, 8));
        sc.add(Label(QStringLiteral("Data . . . . . . . . . . . . . . . . . . .")).at(w / 2, 48, w / 2, 12));
        sc.add(Memo(osobyWzor()).at(8, 62, w - 8, 48));
        sc.add(Memo(QStringLiteral(
                        "Oświadczam, jako członek komisji spisowej, że spisano wszystkie składniki "
                        "majątkowe magazynu nr  . . . . . .   od pozycji  . . . . . .  do pozycji  . . . . . ."))
                   .at(0, 116, w, 24));
        sc.add(Label(QStringLiteral("Podpisy członków komisji spisowej")).at(0, 146, w / 2, 12).font(Bold, 8));
        sc.add(Label(QStringLiteral("Data . . . . . . . . . . . . . . . . . . .")).at(w / 2, 146, w / 2, 12));
        sc.add(Memo(osobyWzor()).at(8, 160, w - 8, 48));
        sc.add(Label(QStringLiteral("- Koniec wydruku -")).at(0, 220, w, 12).center().font(Italic, 8));
    }

    bool m_podana;
    TParametry m_p;
    TNaglowek m_h;
    TReportLayout m_layout;
};

} // namespace

// The flag passed to each constructor is what separates two names of the same class, so swapping
// true and false would print the other variant under that name.
void RegisterInwPrintouts() {
    // Forms that differ only in what they read share one class; this table says which is which.
    static const struct {
        const char* klasa;
        std::function<std::unique_ptr<TReportForm>(TMyReport&)> make;
    } forms[] = {
        {"TR_Rozl", [](TMyReport& r) { return std::make_unique<TR_InwRozliczenie>(r, false); }},
        {"TR_RozlBledy", [](TMyReport& r) { return std::make_unique<TR_InwRozliczenie>(r, true); }},
        {"TR_Arkusz", [](TMyReport& r) { return std::make_unique<TR_InwArkusz>(r, false); }},
        {"TR_ArkuszDo", [](TMyReport& r) { return std::make_unique<TR_InwArkusz>(r, true); }},
        {"TR_ArkuszPusty", [](TMyReport& r) { return std::make_unique<TR_InwPusty>(r, false); }},
        {"TR_ArkuszPu", [](TMyReport& r) { return std::make_unique<TR_InwPusty>(r, true); }},
    };
    // The factory is handed over with the name and the form is built only when it is called, so
    // registering reads no parameters and no data.
    for (const auto& f : forms)
        RegisterReportForm(QString::fromLatin1(f.klasa), f.make);
}

} // namespace kalvero
