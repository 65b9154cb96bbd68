#include "RU_ZestLasy.h"

#include "RU_Naleznosci.h"
#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The lower or upper ends of a range list as an array literal of whole numbers (NULL: open end).
QString rangeEnds(const TRangeList& list, bool lower) {
    QStringList out;
    for (const TRange& r : list) {
        const auto& v = lower ? r.lo : r.hi;
        out << (v ? QString::number(*v) : QStringLiteral("NULL"));
    }
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

class TZestObrotyLasy : public TStatement {
public:
    explicit TZestObrotyLasy(TMyReport& r) : TStatement(r) {
        prepare();
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void prepare() {
        QDate od, do_;
        QString mag, mask, wk, codes;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), QDate(2005, 1, 1));
            do_ = p.date(QStringLiteral("DataDo"), QDate(2005, 12, 31));
            mag = p.textOr(QStringLiteral("NrMag"), QString());
            mask = p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
            wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
            codes = p.textOr(QStringLiteral("KodyDok"), QString());
            m_layout = p.integer(QStringLiteral("UkladZSLP"), 0);
        });
        m_period = PeriodCaption(od, do_);
        m_cardFile = QStringLiteral("Wszystkie kartoteki");
        QVariant nrMag, nrWk;
        QString error;
        if (!ParseOptionalWhole(mag, QStringLiteral("Numer magazynu"), nrMag, &error) ||
            !ParseOptionalWhole(wk, QStringLiteral("Wyróżnik kartoteki"), nrWk, &error))
            return refuse(QStringLiteral("\r\n") + error);
        const auto ranges = ParseRangeList(codes, &error);
        if (!ranges)
            return refuse(QStringLiteral("\r\n") + error);
        const QVariant nullText(QMetaType(QMetaType::QString));
        const QString pattern = ItemMaskPattern(mask.trimmed());
        run([&] {
            firmAndWarehouse(mag);
            if (!nrWk.isNull())
                if (const auto n = CardFileName(conn(), nrWk.toInt()))
                    m_cardFile = QLatin1Char('(') + wk + QLatin1Char(')') + *n;
            if (!pattern.isEmpty())
                m_memo << QStringLiteral(" - maska indeksu: ") + mask;
            if (!ranges->isEmpty())
                m_memo << QStringLiteral(" - kody dokumentów: ") + codes;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestObrotyLasy"),
                                {od, do_, nrMag, nrWk, pattern.isEmpty() ? nullText : QVariant(pattern),
                                 ranges->isEmpty() ? nullText : QVariant(rangeEnds(*ranges, true)),
                                 ranges->isEmpty() ? nullText : QVariant(rangeEnds(*ranges, false)), m_layout});
        });
    }

    void lay() {
        const double w = Mm(190);
        m_l.page(QPageSize::A4, false).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, QStringLiteral("Zestawienie obrotów"));
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        TColumns k;
        k.col(QStringLiteral("WK"), 20)
            .col(QStringLiteral("Indeks"), 60)
            .col(QStringLiteral("Nazwa"), 110)
            .col(QStringLiteral("Jm"), 20)
            .col(QStringLiteral("Cena ewid."), 50, Qt::AlignRight)
            .col(QStringLiteral("M3"), 54, Qt::AlignRight, 6)
            .col(QStringLiteral("MP"), 54, Qt::AlignRight, 6)
            .col(QStringLiteral("z dokumentu"), 62, Qt::AlignRight, 8)
            .col(QStringLiteral("ewidencyjnej"), 62, Qt::AlignRight, 8);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 7);
        ch.add(
            Label(QStringLiteral("I  l  o  ś  ć")).at(k.left(5), 2, k.left(6) + k.width(6) - k.left(5), 11).center());
        ch.add(
            Label(QStringLiteral("Wartość wg ceny")).at(k.left(7), 2, k.left(8) + k.width(8) - k.left(7), 11).center());
        ch.row(k, k.titles(), 14, 11);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));

        const int layout = m_layout;
        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupKod"),
                            [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("Symbol"))); });
        TReportBand& gh = g.Header();
        gh.height(layout == 3 ? 0 : 14).font(Bold, 8);
        if (layout != 3)
            gh.add(Expr([layout](const TReportContext& c) {
                       return layout == 2 ? c.text(QStringLiteral("NazwaS"))
                                          : c.text(QStringLiteral("Symbol")) + QStringLiteral(" - ") +
                                                c.text(QStringLiteral("NazwaS"));
                   }).at(0, 1, w, 12));
        TReportBand& gf = g.Footer();
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(12).font(Regular, 7);
        auto m2 = [](const char* f) {
            return Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f))); });
        };
        auto q3 = [](const char* f) {
            return Expr([f](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), {}, 3); });
        };
        d.row(k,
              {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
               Field(QStringLiteral("Jm")), m2("CenaW"), q3("IloscM3"), q3("IloscMP"), m2("WartoscDok"),
               m2("WartoscZak")},
              0, 11);
        auto f = [](const char* n) { return [n](const TReportContext& c) { return c.field(QLatin1String(n)); }; };
        const std::vector<TValueFn> values{f("IloscM3"), f("IloscMP"), f("WartoscDok"), f("WartoscZak")};
        auto groupSums = GroupSums(g, {&d}, values);
        auto all = std::make_shared<TBandSums>(values);
        d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        auto symbol = std::make_shared<QString>();
        gh.beforePrint([symbol](TBandEvent& e) { *symbol = e.ctx.text(QStringLiteral("Symbol")); });
        auto sums = [&k](TReportBand& b, std::function<QString()> caption, TBandSumsPtr s) {
            b.add(Expr([caption](const TReportContext&) { return caption(); })
                      .named(QStringLiteral("L_kod"))
                      .at(0, 2, k.left(5), 12));
            for (int i = 0; i < 4; ++i)
                b.add(Expr([s, i](const TReportContext&) { return MoneyText(s->value(size_t(i)), {}, i < 2 ? 3 : 2); })
                          .at(k.left(5 + i), 2, k.width(5 + i), 12)
                          .right());
        };
        gf.height(18).font(Bold, 7);
        gf.add(HLine().at(k.left(5), 0, w - k.left(5), 0.5).pen(0.5));
        sums(
            gf,
            [symbol, layout] {
                switch (layout) {
                case 1:
                    return QStringLiteral("Razem nadleśnictwo: ") + *symbol;
                case 2:
                    return QStringLiteral("Razem dokument");
                case 3:
                    return QString();
                case 4:
                    return QStringLiteral("Razem odb/dost: ") + *symbol;
                default:
                    return QStringLiteral("Razem magazyn: ") + *symbol;
                }
            },
            groupSums);
        // Item by item there are no groups to close.
        if (layout == 3)
            gf.beforePrint([groupSums](TBandEvent& e) {
                e.print = false;
                groupSums->reset();
            });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        sums(
            s, [] { return QStringLiteral("O G Ó Ł E M"); }, all);
    }

    TReportLayout m_l;
    TReportTable m_rows;
    QString m_cardFile;
    int m_layout = 0;
};

} // namespace

void RegisterTimberStatements() {
    RegisterReportForm(QStringLiteral("TR_ZestO_Lasy"),
                       [](TMyReport& r) { return std::make_unique<TZestObrotyLasy>(r); });
}

} // namespace kalvero::statements
