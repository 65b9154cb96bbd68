/*
 * Builds the A4 protocol of a collector import and shows it in the preview. The constructor reads
 * the warehouse and the error rows, then describes the bands from title to page footer; the detail
 * band repeats for each error row and feeds the count in the summary. PokazProtokolKolektora()
 * loads the form by the name RegisterImportKolektorProt() gave it, so the registration has to come
 * first.
 */
#include "RU_ImportKolektor_Prot.h"

#include "U_DateText.h"
#include "U_Globals.h"
#include "U_Kolektor.h"
#include "U_MyDB.h"

namespace kalvero {

using namespace report;

TImportKolektor_Prot::TImportKolektor_Prot(DbConnection& c, int nrMag, const QDateTime& printed) {
    // The 210 mm of an A4 page less the two 10 mm side margins set below; a change of margins must
    // be carried over here.
    const double w = Mm(190);
    m_layout.page(QPageSize::A4)
        .margins(Mm(10), Mm(10), Mm(10), Mm(10))
        .titled(QStringLiteral("Protokół z wykonania transmisji"));
    m_layout.printIfEmpty(true);

    QString firma, magazyn;
    if (const DbRows mag = DaneMagazynu(c, nrMag); !mag.isEmpty()) {
        firma = mag.first().str(QStringLiteral("NazwaFirmy"));
        // The number is padded to four digits: 7 prints as "0007". If the warehouse is not found,
        // both headings stay empty and the protocol is still built.
        magazyn = QStringLiteral("Magazyn nr: %1. ")
                      .arg(mag.first().integer(QStringLiteral("Nr_Mag")), 4, 10, QLatin1Char('0')) +
                  mag.first().str(QStringLiteral("Nazwa"));
    }
    TReportBand& t = m_layout.Title();
    t.height(52).font(Regular, 9);
    t.add(Label(firma).named(QStringLiteral("LNazwaFirmy")).at(0, 0, w, 13));
    t.add(Label(magazyn).named(QStringLiteral("LNazwaMagazynu")).at(0, 14, w, 13));
    t.add(Label(QStringLiteral("Protokół z wykonania transmisji")).at(0, 30, w, 18).center().font(Bold, 13));

    TColumns k;
    // The heading and the detail row share these columns, so the detail's fields must be given in
    // the same order.
    k.col(QStringLiteral("Nazwa"), 266).col(QStringLiteral("KOd"), 140);
    k.col(QStringLiteral("Ilosc"), 60, Qt::AlignRight).col(QStringLiteral("Cena"), 64, Qt::AlignRight);
    TReportBand& ch = m_layout.ColumnHeader();
    ch.height(16).font(Bold, 8);
    ch.row(k, k.titles(), 1, 12);
    ch.add(HLine().at(0, 15, w, 1));

    // The rows as the import stored them, in the order it met them.
    TDataLevel& rows = m_layout.Master(QStringLiteral("ImportErrors"),
                                       TReportTable::FromRows(TZorv_ImportDokMagKolektorTXT::Bledy(c)));
    TReportBand& d = rows.Detail(QStringLiteral("DetailBand1"));
    d.height(13).font(Regular, 8);
    d.row(k,
          {Field(QStringLiteral("Nazwa")), Field(QStringLiteral("KodKreskowy")), Field(QStringLiteral("Ilosc")),
           Field(QStringLiteral("Cena"))},
          0, 13);
    m_layout.Aggregate(
        QStringLiteral("Bledy"), AggKind::Count, [](const TReportContext&) { return 1; }, d);

    TReportBand& s = m_layout.Summary();
    s.height(20).font(Bold, 9);
    s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
    // An expression, since the count is known only once the rows have been printed; a label's text
    // would be fixed now.
    s.add(Expr([](const TReportContext& x) {
              return QStringLiteral("Ogółem ilość pozycji błędnych: ") + x.agg(QStringLiteral("Bledy")).toString();
          })
              .named(QStringLiteral("Lkon"))
              .at(0, 5, w, 13));

    TReportBand& pf = m_layout.PageFooter();
    pf.height(14).font(Italic, 7);
    pf.add(HLine().at(0, 0, w, 0.5).pen(0.5));
    pf.add(Label(QStringLiteral("drukowano dn: ") + DateText(printed.date()) + QStringLiteral(" o godz. ") +
                 printed.time().toString(QStringLiteral("HH:mm")))
               .at(0, 2, 200, 12));
    // Fills the space between the date, which ends at 200, and the page number, which starts at w
    // - 80.
    pf.add(Label(GetVersionText()).named(QStringLiteral("LVer")).at(200, 2, w - 280, 12).center());
    pf.add(Expr([](const TReportContext& x) { return QStringLiteral("str. ") + QString::number(x.pageNumber()); })
               .at(w - 80, 2, 80, 12)
               .right());
}

void RegisterImportKolektorProt() {
    // The connection, warehouse and time are read when the form is made, not at registration, so
    // MyDB must exist by then.
    RegisterReportForm(QStringLiteral("TImportKolektor_Prot"), [](TMyReport&) {
        return std::make_unique<TImportKolektor_Prot>(MyDB->AdoConn1(), G().CurrentMag, Clock::now());
    });
}

void PokazProtokolKolektora() {
    if (!MyReport)
        return;
    MyReport->QR->Load(QStringLiteral("TImportKolektor_Prot"), QStringLiteral("Protokół z wykonania transmisji"), 1);
    MyReport->QR->Preview();
    // Only after the preview has closed, as it shows the loaded form.
    MyReport->QR->Unload();
}

} // namespace kalvero
