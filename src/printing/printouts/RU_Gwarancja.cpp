/*
 * Builds two printed forms, a warranty document with its goods lines and a list of invoices tied
 * to one periodic invoice. Each form reads its parameters in the constructor, takes the firm's
 * details from the warehouse, and only then describes its layout. The rows of the layouts are
 * fetched later through callbacks, so the report object and the form must both stay alive while
 * printing runs. In the warranty form, band events share a flag and a line counter, which makes
 * the order in which bands print significant. The forms become available once the registration
 * function at the end has run.
 */
#include "RU_Gwarancja.h"

#include "U_Common.h"
#include "U_DisplayMask.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_ReportRows.h"
#include "U_SysVars.h"

namespace kalvero {

using namespace report;

namespace {

// The firm's block of a printout, from the warehouse's row; the design captions stay without one.
struct FirmBlock {
    // These captions are what gets printed when there is no connection or no firm is found,
    // because read() then returns before touching them.
    QString name = QStringLiteral("Nazwa firmy");
    QString address = QStringLiteral("Adres firmy");
    QString warehouse = QStringLiteral("Nazwa magazynu");
    QString nip = QStringLiteral("NIP");
    // Replaces all four texts or none. The tax number gets its "NIP: " prefix here, so the layouts
    // print it as it stands.
    void read(DbConnection* c, int nrMag) {
        if (!c)
            return;
        const TFirmaWydruku f = FirmaMagazynu(*c, nrMag);
        if (!f.jest)
            return;
        name = f.nazwa;
        address = f.adres;
        warehouse = f.magazyn;
        nip = QStringLiteral("NIP: ") + f.nip;
    }
};

// Parses a whole number from a parameter, ignoring blanks around it. On failure out does not keep
// its old value: toInt gives 0 and that is stored, so callers must look at the result to tell a
// real 0 from a missing parameter.
bool readInt(TMyReport& r, const char* name, int& out) {
    bool ok = false;
    out = r.Params.GetValue(QString::fromLatin1(name)).toString().trimmed().toInt(&ok);
    return ok;
}

// Master and detail form: ADOQ1 supplies the document heading and ADOQ2 the goods lines of that
// heading. m_headerPending is true outside a document and false between its heading and its
// closing band, which is how the page bands know whether a page break falls inside a document.
class TR_Gwarancja : public TGraphicReportForm {
public:
    // The layout captures m_order and m_original by value when it is built, so both must be read
    // before layout() is called.
    explicit TR_Gwarancja(TMyReport& report) : m_report(report) {
        // The chain stops at the first parameter that fails, leaving later ones unread. That is
        // why all three numbers are reset together afterwards: a half-filled key must not reach
        // the query.
        if (!readInt(report, "NrMag", m_nrMag) || !readInt(report, "KodDokR", m_kodDok) ||
            !readInt(report, "NrDok", m_nrDok)) {
            // This form's own wording of the message.
            if (report.Hooks.message)
                report.Hooks.message(1, QStringLiteral("\r\nParametry wydruku nie zosta-y poprawnie ustalone !"),
                                     QStringLiteral("0"));
            m_nrMag = m_kodDok = m_nrDok = 0;
        }
        // Only the exact text "Tak" switches these options on; a missing parameter or another
        // spelling counts as no.
        m_order =
            report.Params.GetValue(QStringLiteral("DokSprz2_ZgodnieZam")).toString().trimmed() == QLatin1String("Tak");
        m_original = report.Params.GetValue(QStringLiteral("NapisOrg")).toString().trimmed() == QLatin1String("Tak");
        m_firm.read(report.Conn, m_nrMag);
        layout();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Describes the bands once. Lambdas that capture this are evaluated during printing and see
    // the members as they are then, while a plain Label or show() takes its value now.
    void layout() {
        // A4 is 210 mm wide and the two side margins take 10 mm each, which leaves 190 mm for the
        // bands.
        const double w = Mm(190);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(QStringLiteral("Gwarancja"));
        // One set of columns places the page header titles, the titles under the heading and the
        // goods lines, so a changed width moves all three together.
        TColumns k;
        k.col(QStringLiteral("Lp"), 24, Qt::AlignRight, 6)
            .col(QStringLiteral("Wk"), 24)
            .col(QStringLiteral("Indeks/Nazwa"), 250)
            .col(QStringLiteral("Nr seryjny własny"), 110)
            .col(QStringLiteral("Nr seryjny producenta"), 110)
            .col(QStringLiteral("Gwarancja (mc)/Informacje"), 180);
        TReportBand& ph = m_layout.PageHeader();
        ph.height(30).font(Italic, 8);
        ph.add(Label(QStringLiteral("Kontynuacja dokumentu...")).at(0, 0, w, 13));
        ph.row(k, k.titles(), 14, 14);
        // For a document on two pages the flag is true at the top of page 1, so no continuation
        // text prints. The heading clears it, so the footer of page 1 and the header of page 2 do
        // print. The closing band sets it again and the footer of page 2 stays out.
        ph.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });
        TReportBand& pf = m_layout.PageFooter();
        pf.height(14).font(Italic, 8);
        pf.add(Label(QStringLiteral("Dokończenie dokumentu na następnej stronie...")).at(0, 0, w, 13));
        pf.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });

        // The heading query runs when the layout asks for data, not in the constructor. The period
        // symbol is taken at that moment and is empty when SysVars is not set.
        TDataLevel& head = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) {
            const QString period = SysVars ? SysVars->OkresSpraw.Symbol : QString();
            return ReadReportRows(m_report, QStringLiteral("Gwarancja.Naglowek"), [&](DbConnection& db) {
                return db.exec(QStringLiteral("SELECT * FROM wi_GwarancjaNagl(?, ?, ?, ?)"),
                               {m_nrMag, m_kodDok, m_nrDok, period});
            });
        });
        TReportBand& hb = head.Detail(QStringLiteral("QRBNaglowek"));
        hb.height(150).font(Regular, 9);
        hb.add(Expr([this](const TReportContext&) { return m_firm.name; })
                   .named(QStringLiteral("QRLNazwaFirmy"))
                   .at(0, 0, 360, 14)
                   .font(Bold));
        hb.add(Expr([this](const TReportContext&) { return m_firm.address; })
                   .named(QStringLiteral("QRLAdresFirmy"))
                   .at(0, 14, 360, 14));
        // The firm's texts go through expressions that read m_firm at print time, so they follow
        // whatever read() left there, captions included.
        hb.add(Expr([this](const TReportContext&) { return m_firm.warehouse; })
                   .named(QStringLiteral("QRLNazwaMagazynu"))
                   .at(0, 28, 360, 14));
        hb.add(Label(QStringLiteral("Oryginał / Kopia"))
                   .named(QStringLiteral("qrlOryginal"))
                   .at(w - 200, 0, 200, 14)
                   .right()
                   .show(m_original));
        hb.add(Label(QStringLiteral("Dokument gwarancyjny")).at(0, 48, w, 20).center().font(Bold, 13));
        // A sample result is "na podstawie dokumentu: WZ (20) nr: 15/A z dnia: ..." for Symbol WZ,
        // KODDok 20, Nr_Dokum 15 and Suffix "/A". Number and suffix are joined without a
        // separator.
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("na podstawie dokumentu: ") + c.text(QStringLiteral("Symbol")) +
                          QStringLiteral(" (") + c.text(QStringLiteral("KODDok")) + QStringLiteral(") nr: ") +
                          c.text(QStringLiteral("Nr_Dokum")) + c.text(QStringLiteral("Suffix")) +
                          QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("Data_Wystawienia")));
               })
                   .at(0, 68, w, 14)
                   .center());
        hb.add(Label(QStringLiteral("ODBIORCA:")).at(0, 88, 100, 14).font(Bold));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("(") + c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(") ") +
                          c.text(QStringLiteral("Nazwa_Firmy"));
               }).at(100, 88, 400, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return AdresFirmy(c.text(QStringLiteral("Kod_Pocztowy")), c.text(QStringLiteral("Miasto")),
                                     c.text(QStringLiteral("Ulica")));
               }).at(100, 102, 400, 14));
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("NIP: ") + c.text(QStringLiteral("NIP"));
               }).at(100, 116, 300, 14));
        // Without a customer identifier the whole text is empty, so the prefix does not stand
        // alone on the page.
        hb.add(Expr([](const TReportContext& c) {
                   const QString id = c.text(QStringLiteral("ID_UKlienta"));
                   return id.isEmpty() ? QString() : QStringLiteral("Nasz ID: ") + id;
               })
                   .named(QStringLiteral("QRLNaszID"))
                   .at(w - 200, 88, 200, 14)
                   .right());
        // Whether the order line appears is settled by the print parameter alone; the order fields
        // themselves are not checked for content.
        hb.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("(Zgodnie z zamówieniem: ") + c.text(QStringLiteral("ZAMOWIENIE")) +
                          QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("ZamowienieNaDzien"))) +
                          QLatin1Char(')');
               })
                   .named(QStringLiteral("QREZamowienie"))
                   .at(0, 132, w, 14)
                   .show(m_order));
        // Numbering restarts with each heading, so a second document would again begin at 1.
        hb.beforePrint([this](TBandEvent&) { m_lineNo = 0; });
        // From here until the closing band a page break counts as falling inside the document,
        // which lets the continuation texts print.
        hb.afterPrint([this](TBandEvent&) { m_headerPending = false; });
        TReportBand& titles = hb.child(QStringLiteral("QRCBKolumny"));
        titles.height(16).font(Bold, 8);
        titles.row(k, k.titles(), 0, 14);

        // The lines belong to the current heading row: its UID is the only argument, named with
        // its dataset because this query works one level below ADOQ1.
        TDataLevel& lines = head.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext& c) {
            return ReadReportRows(m_report, QStringLiteral("Gwarancja.Pozycje"), [&](DbConnection& db) {
                return db.exec(QStringLiteral("SELECT * FROM wi_GwarancjaSzcz(?)"),
                               {c.field(QStringLiteral("ADOQ1"), QStringLiteral("UID"))});
            });
        });
        TReportBand& ld = lines.Detail(QStringLiteral("QRBPozycja"));
        ld.height(30).font(Regular, 8);
        // Cells are matched to columns by position, so the six entries must stay in the order of
        // the six columns above. The number shown is m_lineNo + 1 because the counter is raised
        // only after the band has printed: the first line sees 0 and prints 1.
        ld.row(k,
               {Expr([this](const TReportContext&) { return QString::number(m_lineNo + 1); }),
                Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("NrSeryjnyWlasny")),
                Field(QStringLiteral("NrSeryjnyDostawcy")), Field(QStringLiteral("IloscMiesGwarancji"))},
               0, 13);
        // The second text row of a line: the name goes under the index and the extra description
        // under the warranty months, both allowed to grow with long text.
        ld.add(Field(QStringLiteral("Nazwa")).at(k.left(2), 14, k.width(2), 13).stretch());
        ld.add(Field(QStringLiteral("OpisDodatkowy")).at(k.left(5), 14, k.width(5), 13).stretch());
        ld.add(HLine().at(0, 29, w, 1));
        ld.afterPrint([this](TBandEvent&) { ++m_lineNo; });
        TReportBand& f = lines.Footer(QStringLiteral("QRBZamkniecie"));
        f.height(60).font(Regular, 9);
        f.add(Label(QStringLiteral("Wystawił")).at(0, 20, 200, 14).center());
        // The closing band sits on the ADOQ2 level, so the user's name has to be asked for from
        // ADOQ1 explicitly.
        f.add(Expr([](const TReportContext& c) {
                  return c.field(QStringLiteral("ADOQ1"), QStringLiteral("UserName")).toString().trimmed();
              })
                  .at(0, 36, 200, 14)
                  .center());
        f.add(Label(QStringLiteral("Podpis klienta")).at(w - 200, 20, 200, 14).center());
        // Ends the document for the page bands, so the footer of its last page does not promise a
        // continuation.
        f.afterPrint([this](TBandEvent&) { m_headerPending = true; });
        // A document without lines still needs its closing band, which carries the signatures and
        // sets m_headerPending again.
        lines.printIfEmpty(true);
    }

    // Held by reference and used by the row callbacks, so the report must outlive the form.
    TMyReport& m_report;
    int m_nrMag = 0, m_kodDok = 0, m_nrDok = 0;
    bool m_order = false, m_original = false;
    FirmBlock m_firm;
    // Starts true because page 1 opens before a heading has printed.
    bool m_headerPending = true;
    int m_lineNo = 0;
    TReportLayout m_layout;
};

// A one-level list whose page header names the seller and the invoice it belongs to. The invoice
// text is worked out in the constructor, while the list rows are fetched when the layout runs.
class TR_Faktura_KorOkr : public TGraphicReportForm {
public:
    explicit TR_Faktura_KorOkr(TMyReport& report) : m_report(report) {
        m_uid = report.Params.GetValue(QStringLiteral("DokSprz_UID")).toString().trimmed();
        // A missing UID also resets the warehouse number. A bad warehouse number alone does not
        // clear the UID, so the list is still read and only the firm's details are looked up with
        // 0.
        if (!readInt(report, "NrMag", m_nrMag) || m_uid.isEmpty()) {
            if (report.Hooks.message)
                report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            m_nrMag = 0;
        }
        m_firm.read(report.Conn, m_nrMag);
        if (!m_uid.isEmpty()) {
            // The coalesce calls matter because joining NULL with || gives NULL: without them an
            // invoice lacking a prefix or suffix would lose its whole number.
            const TReportTable rows =
                ReadReportRows(report, QStringLiteral("Gwarancja.Faktura"), [this](DbConnection& db) {
                    return db.exec(
                        QStringLiteral(
                            "SELECT coalesce(Prefix, '') || NrDokumentu::text || coalesce(Suffix, '') AS NrDokumentu, "
                            "DataWystawienia FROM tblDokSprzedazy WHERE UID = ?"),
                        {m_uid});
                });
            // If the invoice is not found, m_invoice keeps its general caption without number and
            // date. With prefix "F/", number 12 and no suffix the text begins "do faktury numer
            // F/12 z dnia".
            if (rows.rowCount() > 0)
                m_invoice = QStringLiteral("do faktury numer ") +
                            rows.value(0, QStringLiteral("NrDokumentu")).toString() + QStringLiteral(" z dnia ") +
                            DateText(rows.value(0, QStringLiteral("DataWystawienia")));
        }
        layout();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    void layout() {
        const double w = Mm(190);
        // The form prints even with an empty list, so the seller and invoice details still appear
        // on paper.
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).printIfEmpty(true);
        TReportBand& ph = m_layout.PageHeader();
        ph.height(110).font(Regular, 9);
        ph.add(Label(QStringLiteral("Wykaz faktur objętych faktur okresową")).at(0, 0, w, 18).center().font(Bold, 12));
        ph.add(Label(QStringLiteral("SPRZEDAWCA:")).at(0, 24, 120, 14).font(Bold));
        ph.add(Expr([this](const TReportContext&) { return m_firm.name; })
                   .named(QStringLiteral("QRLNazwaFirmy"))
                   .at(0, 38, 360, 14));
        ph.add(Expr([this](const TReportContext&) { return m_firm.address; })
                   .named(QStringLiteral("QRLAdresFirmy"))
                   .at(0, 52, 360, 14));
        ph.add(Expr([this](const TReportContext&) { return m_firm.nip; })
                   .named(QStringLiteral("QRLNIP"))
                   .at(0, 66, 360, 14));
        ph.add(Expr([this](const TReportContext&) { return m_invoice; })
                   .named(QStringLiteral("qrlNumerFaktury"))
                   .at(0, 84, w, 14)
                   .font(Bold));
        TColumns k;
        k.col(QStringLiteral("Numer dokumentu"), 200)
            .col(QStringLiteral("Typ dokumentu"), 140)
            .col(QStringLiteral("Data wystawienia"), 140)
            .col(QStringLiteral("Data sprzedaży"), 140);
        TReportBand& ch = m_layout.ColumnHeader();
        ch.height(16).font(Bold, 9);
        ch.row(k, k.titles(), 0, 14);
        // An empty UID gives an empty table at once, without asking the database.
        TDataLevel& rows = m_layout.Master(QStringLiteral("KorOkr"), [this](const TReportContext&) {
            return m_uid.isEmpty()
                       ? TReportTable()
                       : ReadReportRows(m_report, QStringLiteral("KorektyOkresu"), [this](DbConnection& c) {
                             return c.exec(QStringLiteral("SELECT * FROM rp_DokSprzedazy_KorOkr(?)"), {m_uid});
                         });
        });
        TReportBand& d = rows.Detail(QStringLiteral("QRBWiersz"));
        d.height(14).font(Regular, 9);
        // Here the document number is joined from its three parts in the form, whereas the
        // constructor lets SQL do the same for the main invoice.
        d.row(k, {Expr([](const TReportContext& c) {
                      return c.text(QStringLiteral("Prefix")) + c.text(QStringLiteral("NrDokumentu")) +
                             c.text(QStringLiteral("Suffix"));
                  }),
                  Field(QStringLiteral("Typ")),
                  Expr([](const TReportContext& c) { return DateText(c.field(QStringLiteral("DataWystawienia"))); }),
                  Expr([](const TReportContext& c) { return DateText(c.field(QStringLiteral("DataSprzedazy"))); })});
        TReportBand& pf = m_layout.PageFooter();
        pf.height(16).font(Regular, 7);
        pf.add(Label(QStringLiteral("drukowano dn:")).at(0, 0, 60, 13));
        pf.add(Sys(SysData::Date, QStringLiteral("dd-mm-yyyy")).at(62, 0, 70, 13));
        pf.add(Label(QStringLiteral("o godz.")).at(140, 0, 40, 13));
        pf.add(Sys(SysData::Time, QStringLiteral("hh:nn")).at(182, 0, 50, 13));
        pf.add(Label(GetVersionText()).at(280, 0, 300, 13));
        pf.add(Sys(SysData::PageOfPages, QStringLiteral("str. %1")).at(w - 100, 0, 100, 13).right());
    }

    TMyReport& m_report;
    int m_nrMag = 0;
    QString m_uid;
    FirmBlock m_firm;
    // Printed as it stands until the constructor finds the invoice row.
    QString m_invoice = QStringLiteral("do faktury numer");
    TReportLayout m_layout;
};

} // namespace

// The strings are the names the forms are registered under. Each factory builds a new form on the
// heap, so the this pointer captured by its layout callbacks stays valid for the life of the form.
void RegisterWarrantyPrintouts() {
    RegisterReportForm(QStringLiteral("TR_Gwarancja"), [](TMyReport& r) { return std::make_unique<TR_Gwarancja>(r); });
    RegisterReportForm(QStringLiteral("TR_Faktura_KorOkr"),
                       [](TMyReport& r) { return std::make_unique<TR_Faktura_KorOkr>(r); });
}

} // namespace kalvero
