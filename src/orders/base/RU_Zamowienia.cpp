#include "RU_Zamowienia.h"

#include "U_Currency.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportEngine.h"
#include "U_SysExceptions.h"
#include "U_ZamowieniaDb.h"

namespace kalvero {

using namespace report;

namespace {

const double kWidth = Mm(190);
const QString kMaska = QStringLiteral("### ### ##0.00");
const QString kMaskaIl = QStringLiteral("#0.000");

TReportTable wiersze(TMyReport& report, const QString& step, const std::function<DbRows(DbConnection&)>& f) {
    if (!report.Conn)
        return {};
    try {
        return TReportTable::FromRows(f(*report.Conn));
    } catch (const EDatabaseError& e) {
        LogCaughtError(step, std::current_exception());
        if (report.Hooks.message)
            report.Hooks.message(1, e.message(), QStringLiteral("0"));
    }
    return {};
}

// The order confirmation: the seller (the warehouse's firm, with its default own bank when it has one), the client,
// the realisation date, the weights and totals of the order, and its lines.
class TR_Zamowienie : public TGraphicReportForm {
public:
    explicit TR_Zamowienie(TMyReport& report) {
        const int nrMag = report.Params.GetValue(QStringLiteral("NrMag")).toInt();
        const QString uid = report.Params.GetValue(QStringLiteral("UID")).toString().trimmed();
        const TReportTable s = wiersze(report, QStringLiteral("TR_Zamowienie.Sprzedawca"),
                                       [&](DbConnection& c) { return ZamowieniaDb::Sprzedawca(c, nrMag); });
        QStringList sprzedawca{QStringLiteral("Nazwa firmy"), QStringLiteral("Adres firmy"), QStringLiteral("NIP"),
                               QStringLiteral("Bank")};
        if (s.rowCount() > 0) {
            sprzedawca[0] = s.value(0, QStringLiteral("NazwaFirmy")).toString();
            sprzedawca[1] = s.value(0, QStringLiteral("Kod_Pocztowy")).toString() + QLatin1Char(' ') +
                            s.value(0, QStringLiteral("Miasto")).toString() + QStringLiteral(", ul. ") +
                            s.value(0, QStringLiteral("Ulica")).toString();
            sprzedawca[2] = QStringLiteral("NIP: ") + s.value(0, QStringLiteral("NIP")).toString();
            sprzedawca[3] = s.value(0, QStringLiteral("Konto")).isNull()
                                ? QString()
                                : QStringLiteral("Bank: ") + s.value(0, QStringLiteral("NazwaBanku")).toString() +
                                      QStringLiteral(", konto: ") + s.value(0, QStringLiteral("Konto")).toString();
        }
        QStringList naglowek;
        QString tytul = QStringLiteral("Zamówienie");
        TReportTable linie;
        ZamowieniaDb::TPodsumowanieZam sumy;
        if (!uid.isEmpty()) {
            const TReportTable h = wiersze(report, QStringLiteral("TR_Zamowienie.ADOQ1"),
                                           [&](DbConnection& c) { return ZamowieniaDb::Naglowek(c, uid); });
            if (h.rowCount() > 0) {
                const auto d = [&](const char* pole) {
                    return h.value(0, QString::fromLatin1(pole)).toDate().toString(QStringLiteral("dd-MM-yyyy"));
                };
                tytul = QStringLiteral("Zamówienie Nr %1 z dnia %2")
                            .arg(h.value(0, QStringLiteral("Nr")).toString(), d("Data"));
                naglowek << QStringLiteral("ODBIORCA: (%1) %2")
                                .arg(h.value(0, QStringLiteral("IDOdbiorcy")).toString(),
                                     h.value(0, QStringLiteral("NazwaFirmy")).toString())
                         << QStringLiteral("Ul. ") + h.value(0, QStringLiteral("Ulica")).toString() +
                                QStringLiteral(", ") + h.value(0, QStringLiteral("KodPocztowy")).toString() +
                                QLatin1Char(' ') + h.value(0, QStringLiteral("Miasto")).toString()
                         << QStringLiteral("Termin realizacji do: ") + d("DataRealizacji");
                linie = wiersze(report, QStringLiteral("TR_Zamowienie.ADOQ2"),
                                [&](DbConnection& c) { return ZamowieniaDb::PozycjeWydruku(c, uid); });
                if (report.Conn)
                    sumy = ZamowieniaDb::Podsumowanie(*report.Conn, uid);
                naglowek << QStringLiteral("Waga netto: %1   Waga brutto: %2").arg(sumy.waga, sumy.wagaBrutto);
            }
        }
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(tytul);
        m_layout.printIfEmpty(true);
        TColumns k;
        k.col(QStringLiteral("Lp"), 30, Qt::AlignRight)
            .col(QStringLiteral("Indeks"), 90)
            .col(QStringLiteral("Nazwa"), 190)
            .col(QStringLiteral("Ilość"), 70, Qt::AlignRight)
            .col(QStringLiteral("JM"), 30)
            .col(QStringLiteral("Wartość netto"), 80, Qt::AlignRight)
            .col(QStringLiteral("Wartość brutto"), 80, Qt::AlignRight);
        TReportBand& ph = m_layout.PageHeader();
        const double top = 4 * 13 + 34 + 14 * naglowek.size();
        ph.height(top + 18).font(Regular, 8);
        for (int i = 0; i < sprzedawca.size(); ++i)
            ph.add(Label(sprzedawca[i])
                       .named(QStringList{QStringLiteral("QRLNazwaFirmy"), QStringLiteral("QRLAdresFirmy"),
                                          QStringLiteral("QRLNIP"), QStringLiteral("QRLBank")}[i])
                       .at(0, 13 * i, kWidth, 12)
                       .font(i == 0 ? Bold : Regular, i == 0 ? 10 : 8));
        ph.add(Label(tytul).at(0, 4 * 13 + 4, kWidth, 20).center().font(Bold, 13));
        for (int i = 0; i < naglowek.size(); ++i)
            ph.add(Label(naglowek[i]).at(0, 4 * 13 + 30 + 14 * i, kWidth, 13).font(Bold, 9));
        ph.row(k, k.titles(), top, 13);
        ph.add(HLine().at(0, top + 15, kWidth, 1));
        TDataLevel& rows = m_layout.Master(QStringLiteral("ADOQ2"), linie);
        TReportBand& d = rows.Detail(QStringLiteral("QRBDetail"));
        d.height(13).font(Regular, 8);
        d.row(k, {Field(QStringLiteral("Lp")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
                  Field(QStringLiteral("Ilosc")).mask(kMaskaIl), Field(QStringLiteral("JM")),
                  Field(QStringLiteral("WartoscNetto")).mask(kMaska),
                  Field(QStringLiteral("WartoscBrutto")).mask(kMaska)});
        TReportBand& sb = m_layout.Summary();
        sb.height(32).font(Bold, 9);
        sb.add(HLine().at(0, 1, kWidth, 1));
        sb.add(Label(QStringLiteral("RAZEM: netto %1   VAT %2   brutto %3").arg(sumy.netto, sumy.vat, sumy.brutto))
                   .named(QStringLiteral("lRazem"))
                   .at(0, 4, kWidth, 13));
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    TReportLayout m_layout;
};

} // namespace

void RegisterOrdersPrintouts() {
    RegisterReportForm(QStringLiteral("TR_Zamowienie"),
                       [](TMyReport& r) { return std::make_unique<TR_Zamowienie>(r); });
}

} // namespace kalvero
