#include "RU_ZestDokKod.h"

#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"

namespace kalvero::statements {

using namespace report;

namespace {

// "Zestawienie wartościowe dokumentami": the documents of a period by code and department, with the stock balance
// of the period under them.
class TR_ZestDokKod : public TStockForm {
public:
    explicit TR_ZestDokKod(TMyReport& r) : TStockForm(r) {
        const QString current = QString::number(G().CurrentMag);
        QString nrMag, wk;
        readParams([&](TStatementParams& p) {
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), current);
            m_ceny = p.integer(QStringLiteral("ZestDokKod_Uklad"), 0);
            m_konto = p.fallingBack() ? 0 : p.integer(QStringLiteral("ZestDokKod_KontoZlec"), 2);
            wk = p.text(QStringLiteral("SprzInd_WK"));
            m_znaki = p.integer(QStringLiteral("IleZnakow"), 0);
        });
        m_period = PeriodCaption(m_od, m_do);
        m_memo << (m_ceny != 0 ? QStringLiteral("wg cen z dokumentów") : QStringLiteral("wg cen ewidencyjnych"));
        run([&] {
            auto number = [](const QString& t, const QString& what) -> QVariant {
                if (t.trimmed().isEmpty())
                    return QVariant(QMetaType(QMetaType::Int));
                bool ok = false;
                const int n = t.trimmed().toInt(&ok);
                if (!ok)
                    throw std::runtime_error(QStringLiteral("%1 nie jest liczbą: %2").arg(what, t).toStdString());
                return n;
            };
            const QVariant mag = number(nrMag, QStringLiteral("Magazyn"));
            firmAndWarehouse(nrMag);
            const QVariant wkId = number(wk, QStringLiteral("Kartoteka"));
            const auto card = wkId.isNull() ? std::nullopt : CardFileName(conn(), wkId.toInt());
            m_memo << (card ? QStringLiteral("(") + wk + QLatin1Char(')') + *card
                            : QStringLiteral("Wszystkie kartoteki"));
            m_rows =
                RunRoutine(conn(), QStringLiteral("rp_ZestDokKod"), {m_od, m_do, mag, m_ceny, m_konto, wkId, m_znaki});
            m_sum = RunRoutine(conn(), QStringLiteral("rp_ZestDokKodSum"), {m_od, m_do, mag, m_ceny, wkId});
        });
        if (!Failed())
            layout();
    }

private:
    Currency sum(const char* column) const {
        return m_sum.rowCount() ? Currency::fromVariant(m_sum.value(0, QLatin1String(column))).value_or(Currency())
                                : Currency();
    }

    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, QStringLiteral("Zestawienie wartościowe dokumentami"), false);
        memoBand(l, w);
        TColumns k;
        k.col(QString(), 14)
            .col(QStringLiteral("Kod dokumentów"), 200)
            .col(QStringLiteral("Ilość"), 70, Qt::AlignRight)
            .col(QStringLiteral("Wartość"), 90, Qt::AlignRight, 8)
            .col(QStringLiteral("Dział"), 40, Qt::AlignLeft, 8)
            .col(m_konto == 0   ? QStringLiteral("Konto")
                 : m_konto == 1 ? QStringLiteral("Zlecenie")
                                : QStringLiteral("WK"),
                 110);
        SimpleColumnHead(l, k, w);
        const std::vector<TValueFn> values{[](const TReportContext& c) { return c.field(QStringLiteral("Ilosc")); },
                                           [](const TReportContext& c) { return c.field(QStringLiteral("Wartosc")); }};
        TDataLevel& m = l.Master(QStringLiteral("SP_ZestDokKod"), m_rows);
        TGroup& gk = m.Group(QStringLiteral("QRGroup1"),
                             [](const TReportContext& c) { return c.field(QStringLiteral("KodDok")); });
        gk.Header().height(0);
        TGroup& gd = m.Group(QStringLiteral("QRGroup2"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("KodDok")) + QLatin1Char('\x1f') +
                            c.text(QStringLiteral("IDOdbWew")));
        });
        gd.Header().height(0);
        TReportBand& d = m.Detail();
        d.height(13).font(Regular, 8);
        d.row(k,
              {Field(QStringLiteral("PR")), Expr([](const TReportContext& c) {
                                                return c.text(QStringLiteral("KodDok")) + QStringLiteral("  ") +
                                                       c.text(QStringLiteral("Nazwa"));
                                            }).named(QStringLiteral("TKod")),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Ilosc")), QString(), 3); }),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Wartosc"))); }),
               Field(QStringLiteral("IDOdbWew")), Field(QStringLiteral("Napis"))},
              0, 12);
        // The code and its name on the code's first line only.
        FirstLineOnly(d, {QStringLiteral("TKod")}, {gk.header.get(), &l.ColumnHeader()});
        auto totals = [&](TReportBand& b, const TBandSumsPtr& s, std::function<QString(const TReportContext&)> cap) {
            b.height(16).font(Bold, 8);
            b.add(HLine().at(k.left(2), 1, k.left(3) + k.width(3) - k.left(2), 0.5).pen(0.5));
            b.add(Expr([cap](const TReportContext& c) { return cap(c); }).at(k.left(1), 3, k.width(1), 12));
            b.add(Expr([s](const TReportContext&) { return MoneyText(s->value(0), QString(), 3); })
                      .at(k.left(2), 3, k.width(2), 12)
                      .right());
            b.add(Expr([s](const TReportContext&) { return MoneyText(s->value(1)); })
                      .at(k.left(3), 3, k.width(3), 12)
                      .right());
        };
        // The footers first: the sums hang on them.
        TReportBand& rDzial = gd.Footer(QStringLiteral("R_Dzial"));
        TReportBand& rKod = gk.Footer(QStringLiteral("R_Kod"));
        totals(rDzial, GroupSums(gd, {&d}, values),
               [](const TReportContext& c) { return c.text(QStringLiteral("NazwaW")); });
        totals(rKod, GroupSums(gk, {&d}, values),
               [](const TReportContext& c) { return QStringLiteral("Razem kod ") + c.text(QStringLiteral("KodDok")); });

        // The period's balance at stock prices.
        TReportBand& s = l.Summary();
        s.height(62).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        const Currency ip = sum("IloscPoczatek"), p = sum("Poczatek"), iprz = sum("IloscPrzychod"),
                       prz = sum("Przychod"), ir = sum("IloscRozchod"), r = sum("Rozchod");
        const std::pair<QString, std::pair<Currency, Currency>> lines[] = {
            {QStringLiteral("Na początek okresu"), {ip, p}},
            {QStringLiteral("Razem przychody(+)"), {iprz, prz}},
            {QStringLiteral("Razem rozchody(-)"), {ir, r}},
            {QStringLiteral("Podsumowanie"), {ip + iprz - ir, p + prz - r}}};
        double y = 4;
        for (const auto& [caption, figures] : lines) {
            s.add(Label(caption).at(k.left(1), y, k.width(1), 12));
            s.add(Label(MoneyText(figures.first.toString(), QString(), 3)).at(k.left(2), y, k.width(2), 12).right());
            s.add(Label(MoneyText(figures.second.toString())).at(k.left(3), y, k.width(3), 12).right());
            y += 14;
        }
    }

    QDate m_od, m_do;
    int m_ceny = 0, m_konto = 2, m_znaki = 0;
    TReportTable m_rows, m_sum;
};

} // namespace

void RegisterValueByCode() {
    RegisterReportForm(QStringLiteral("TR_ZestDokKod"),
                       [](TMyReport& r) { return std::make_unique<TR_ZestDokKod>(r); });
}

} // namespace kalvero::statements
