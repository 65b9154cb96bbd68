/*
 * Prints the stock documents, such as issues, transfers, receipts and quantity sheets, through one
 * form class driven by a table of variants. RegisterStockDocumentPrintouts ties each class name to
 * its table entry. Creating the form reads the parameters, loads header, lines and VAT rows, and
 * builds the layout, in that order, because the layout depends on flags the loading sets. While
 * the report prints, band events number the lines, choose quantity masks and count the lines of an
 * item. They also share m_headerPending, which keeps the continuation texts off a document's first
 * and last page.
 */
#include "RU_DokMag.h"

#include "U_DisplayMask.h"
#include "U_DokumentyDb.h"
#include "U_FirmaWydruku.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"

#include <algorithm>

namespace kalvero {

using namespace report;

namespace {

// Chooses the address blocks that buildHeader prints. FromTo and Customer give two blocks side by
// side, the others one. SupplierNoCountry differs from Supplier only in leaving the country out of
// the address.
enum class TParties { Recipient, Unit, FromTo, Supplier, SupplierNoCountry, SourceWarehouse, Customer, RecipientOnly };
// Chooses the columns in lineCols. Customer2, Customer4 and Spec are the sets customerCodes()
// recognises, and they carry no price columns. A new set of that kind must be added there too, or
// sumsBand would look for a net value column that is not in the list.
enum class TLineSet { Full, NoGross, Internal, Receipt, ReceiptNoGross, Customer2, Customer4, Spec };
// Chooses the columns of the VAT table. Full and Receipt show the same figures under different
// headings. None leaves the table out, so such a variant needs closingOnLines to get its
// signatures.
enum class TVatPart { None, Full, NetAndVat, NetOnly, Receipt };

// What tells the stock-document printouts apart; everything else is the one design.
struct TStockMember {
    const char* formClass;
    // Passed to the header, lines and VAT queries alike, so that all three read the same kind of
    // document.
    TStockViews views;
    bool receipt; // reads KodDokP, else KodDokR
    const char* sortParam;
    std::array<TStockOrder, 4> orders; // the line order by the sort parameter's value
    // Must not exceed 4, the size of `orders`. With 2, the values 0 and 1 pick their own order,
    // while 2, 3 and negative values fall back to orders[0].
    int sortChoices;                   // how many of the values choose their order; the others keep the first
    bool dotyczyFa, extraDetails, barcodes, priceBasis, napisOrg, zgodnieZam;
    TParties parties;
    TLineSet lines;
    bool netQuantity; // the net quantity under the gross one when the code's footer names "IloscNetto"
    bool grossSum;    // "RAZEM:" also sums the gross values
    // Takes effect only with a line set that has a gross value column, since sumsBand puts the
    // figure under it.
    bool deviation;   // "ODCHYLENIE:"
    TVatPart vat;
    // Goes against `vat`: the entries set it exactly when `vat` is None. With both parts the
    // signatures would print twice. With neither they would be missing, and m_headerPending would
    // stay false after the document.
    bool closingOnLines; // the signatures close the lines (no VAT part)
    bool continuationText;
    // The texts run from left to right across the page. The list must not be empty, because
    // signatures() divides the page width by its length. As part of a static table, its backing
    // array lives as long as the program.
    std::initializer_list<const char*> signatures;
};

using O = TStockOrder;
// The entries are positional: a new field has to be inserted at the same place in each of them,
// and a shifted run of flags would still compile. The registered factories keep references to
// these elements, so the table must stay static.
const TStockMember kMembers[] = {
    {"TR_DokSprzedazy_1",
     TStockViews::Sprzedazy,
     false,
     "DokSprz1_SposobSort",
     {O::Indeks, O::Nazwa, O::Regal, O::Aktualizacja},
     4,
     true,
     true,
     true,
     true,
     true,
     false,
     TParties::Recipient,
     TLineSet::Full,
     false,
     true,
     true,
     TVatPart::Full,
     false,
     true,
     {"Wystawił", "Wydał", "Odebrał", "Zatwierdził"}},
    {"TR_DokSprzedazy_3",
     TStockViews::Sprzedazy,
     false,
     "DokSprz1_SposobSort",
     {O::Indeks, O::Nazwa, O::Regal, O::Aktualizacja},
     4,
     true,
     true,
     true,
     true,
     true,
     false,
     TParties::Recipient,
     TLineSet::NoGross,
     false,
     false,
     false,
     TVatPart::NetAndVat,
     false,
     true,
     {"Wystawił", "Wydał", "Odebrał", "Zatwierdził"}},
    {"TR_DokumentRW_1",
     TStockViews::RW,
     false,
     "DokSprz1_SposobSort",
     {O::Indeks, O::Regal, O::LP, O::Aktualizacja},
     1,
     false,
     true,
     true,
     true,
     false,
     false,
     TParties::Unit,
     TLineSet::Internal,
     true,
     false,
     false,
     TVatPart::None,
     true,
     true,
     {"Wystawił", "Wydał", "Odebrał", "Zatwierdził"}},
    {"TR_DokumentMM_1",
     TStockViews::MM,
     false,
     "DokSprz1_SposobSort",
     {O::Indeks, O::Nazwa, O::LP, O::Aktualizacja},
     4,
     false,
     true,
     true,
     true,
     false,
     false,
     TParties::FromTo,
     TLineSet::Full,
     false,
     true,
     false,
     TVatPart::Full,
     false,
     true,
     {"Wystawił", "Odebrał"}},
    {"TR_DokZakupu_1",
     TStockViews::Zakupu,
     true,
     "DokZak1_SposobSort",
     {O::Indeks, O::LP, O::LP, O::LP},
     1,
     true,
     true,
     false,
     true,
     true,
     false,
     TParties::Supplier,
     TLineSet::Receipt,
     true,
     true,
     true,
     TVatPart::Receipt,
     false,
     false,
     {"Wystawił", "Przyjął"}},
    {"TR_DokZakupu_2",
     TStockViews::Zakupu,
     true,
     "DokZak1_SposobSort",
     {O::Indeks, O::LP, O::LP, O::LP},
     1,
     true,
     true,
     false,
     false,
     true,
     false,
     TParties::SupplierNoCountry,
     TLineSet::ReceiptNoGross,
     true,
     false,
     false,
     TVatPart::NetOnly,
     false,
     false,
     {"Wystawił", "Przyjął"}},
    {"TR_DokumentPMM_1",
     TStockViews::PMM,
     true,
     "DokZak1_SposobSort",
     {O::Indeks, O::Nazwa, O::LP, O::Aktualizacja},
     1,
     false,
     true,
     false,
     false,
     false,
     false,
     TParties::SourceWarehouse,
     TLineSet::Receipt,
     true,
     true,
     false,
     TVatPart::Receipt,
     false,
     false,
     {"Wystawił", "Przyjął"}},
    {"TR_DokumentPW_1",
     TStockViews::PW,
     true,
     "DokZak1_SposobSort",
     {O::Indeks, O::Nazwa, O::LP, O::Aktualizacja},
     4,
     false,
     true,
     false,
     false,
     false,
     false,
     TParties::Unit,
     TLineSet::ReceiptNoGross,
     true,
     false,
     false,
     TVatPart::None,
     true,
     false,
     {"Wystawił", "Przyjął"}},
    {"TR_DokSprzedazy_2",
     TStockViews::WgObcych,
     false,
     "DokSprz2_SposobSort",
     {O::Indeks, O::ObcyIndeks, O::Aktualizacja, O::Aktualizacja},
     3,
     true,
     false,
     false,
     false,
     false,
     true,
     TParties::Customer,
     TLineSet::Customer2,
     false,
     false,
     false,
     TVatPart::None,
     true,
     true,
     {"Wystawił", "Wydał", "Odebrał", "Zatwierdził"}},
    {"TR_DokSprzedazy_4",
     TStockViews::WgObcych,
     false,
     "DokSprz2_SposobSort",
     {O::Indeks, O::ObcyIndeks, O::Aktualizacja, O::Aktualizacja},
     3,
     true,
     false,
     false,
     false,
     true,
     true,
     TParties::Customer,
     TLineSet::Customer4,
     false,
     false,
     false,
     TVatPart::None,
     true,
     true,
     {"Wystawił", "Wydał", "Odebrał", "Zatwierdził"}},
    // The quantity sheets: the quantities of an issue in the client's own units.
    {"TR_SpecRozchodWZ_1",
     TStockViews::WgObcych,
     false,
     "DokSprz2_SposobSort",
     {O::Indeks, O::ObcyIndeks, O::Indeks, O::Indeks},
     2,
     true,
     false,
     false,
     false,
     true,
     true,
     TParties::RecipientOnly,
     TLineSet::Spec,
     false,
     false,
     false,
     TVatPart::None,
     true,
     true,
     {"Wystawił", "Zatwierdził", "Osoba upoważniona do odbioru"}},
    {"TR_SpecRozchodRW_1",
     TStockViews::SpecRW,
     false,
     "DokSprz1_SposobSort",
     {O::Indeks, O::Indeks, O::Indeks, O::Indeks},
     1,
     false,
     false,
     false,
     false,
     true,
     false,
     TParties::Unit,
     TLineSet::Spec,
     false,
     false,
     false,
     TVatPart::None,
     true,
     true,
     {"Wystawił", "Zatwierdził", "Osoba upoważniona do odbioru"}},
};

// Shared by the prices, the sums and the VAT figures, so that they agree on two decimals.
const QString kMoney = QStringLiteral("#,##0.00");

// A precision below 0 takes the first mask and one past the end takes the last, so an odd value in
// the data cannot index outside the list. FormatyPrecyzji must return at least one mask, as clamp
// needs an upper bound that is not below 0.
QString maskForPrecision(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    return masks[std::clamp(precision, 0, int(masks.size()) - 1)];
}

// A value that cannot be read as an amount becomes a default Currency, so the subtractions for the
// VAT and the deviation need no check of their own.
Currency moneyOf(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency());
}

// One column of a line: its heading, width, alignment and what it shows.
struct TLineCol {
    QString title;
    double width;
    Qt::Alignment align;
    QString key; // a column of the lines view, or one of the form's own values ("Lp", "CenaN", ...)
};

// One form serves all variants; m_m holds the differences and is consulted while the layout is
// built and again while it prints. The callbacks given to the bands capture `this`, so the form
// has to stay alive and in place until printing has ended.
class TR_DokMag : public TGraphicReportForm {
public:
    // The order matters: openData needs the document key, the line order and the price basis from
    // readParams, and layout needs m_netQty and m_cenyBrutto from openData. After bad parameters
    // or a reported database error the later steps still run, and the layout is built from the
    // default values.
    TR_DokMag(TMyReport& report, const TStockMember& member) : m_report(report), m_m(member) {
        readParams();
        openData();
        layout();
    }

    // The pointer refers to a member, so it is valid only as long as the form exists.
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // The value has to be exactly "Tak" after trimming. Other text, including an empty one or
    // "tak" in lower case, counts as off.
    static bool yes(const QVariant& v) { return v.toString().trimmed() == QLatin1String("Tak"); }

    void readParams() {
        const TMyVarItems& p = m_report.Params;
        // Each number has its own flag because all three together name the document. One missing
        // or non-numeric value ends the reading before any of them is stored, so the queries never
        // get a half-filled key.
        bool ok1 = false, ok2 = false, ok3 = false;
        const int mag = p.GetValue(QStringLiteral("NrMag")).toString().trimmed().toInt(&ok1);
        const int kod = p.GetValue(m_m.receipt ? QStringLiteral("KodDokP") : QStringLiteral("KodDokR"))
                            .toString()
                            .trimmed()
                            .toInt(&ok2);
        const int nr = p.GetValue(QStringLiteral("NrDok")).toString().trimmed().toInt(&ok3);
        if (!ok1 || !ok2 || !ok3) {
            if (m_report.Hooks.message)
                m_report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            return; // every value stays 0 / off
        }
        m_nrMag = mag;
        m_kod = kod;
        m_nr = nr;
        // Here toInt is called without a success flag and gives 0 for empty or non-numeric text. A
        // missing option therefore acts as 0: the first line order, no bar codes, and purchase
        // prices where priceBasis is set.
        auto integer = [&](const char* name) { return p.GetValue(QLatin1String(name)).toString().trimmed().toInt(); };
        const int sort = integer(m_m.sortParam);
        m_order = sort >= 0 && sort < m_m.sortChoices ? m_m.orders[size_t(sort)] : m_m.orders[0];
        // The item group joins only neighbouring lines, so its subtotals make sense only when the
        // lines arrive sorted by index. The group footer tests this flag.
        m_byItem = m_order == TStockOrder::Indeks;
        m_dotyczyFa = m_m.dotyczyFa && yes(p.GetValue(QStringLiteral("DokSprz1_DotyczyFa")));
        m_extra = m_m.extraDetails && yes(p.GetValue(QStringLiteral("DokSprz1_DodatkoweSzcz")));
        // Clamped because the value later indexes the five entries of `kinds` in
        // buildExtraDetails. With 0 the code is printed as plain text.
        m_barcode = m_m.barcodes ? std::clamp(integer("DokSprz1_RodzKoduKresk"), 0, 4) : 0;
        m_purchase = m_m.priceBasis && integer("DokSprz1_RodzWydruku") == 0;
        m_napisOrg = m_m.napisOrg && yes(p.GetValue(QStringLiteral("NapisOrg")));
        m_zgodnieZam = m_m.zgodnieZam && yes(p.GetValue(QStringLiteral("DokSprz2_ZgodnieZam")));
    }

    void openData() {
        // Without a connection the three tables stay empty and the placeholder firm texts remain.
        if (!m_report.Conn)
            return;
        DbConnection& c = *m_report.Conn;
        try {
            const TFirmaWydruku f = FirmaMagazynu(c, m_nrMag);
            if (f.jest) {
                m_firm = f.nazwa;
                m_address = f.adres;
                m_warehouse = f.magazyn;
            }
            const QString period = SysVars ? SysVars->OkresSpraw.Symbol : QString();
            // The header is read first because its UID is the key for the lines and the VAT rows.
            // With no header row both of those tables stay empty and the flags set further down
            // keep their defaults. Only the UID of row 0 is used.
            m_header = TReportTable::FromRows(StockDocumentHeader(c, m_m.views, m_nrMag, m_kod, m_nr, period));
            if (m_header.rowCount() == 0)
                return;
            const QString uid = m_header.value(0, QStringLiteral("UID")).toString();
            m_lines = TReportTable::FromRows(StockDocumentLines(c, m_m.views, uid, m_order));
            m_vat = TReportTable::FromRows(StockDocumentVat(c, m_m.views, uid));
            // A receipt's issue states the receipt's gross values: there is no deviation to print at its prices.
            m_cenyBrutto = m_header.value(0, QStringLiteral("CenyBrutto")).toBool();
            // This has to be known before layout() runs, since it changes the quantity heading,
            // adds a control to the line and raises the line's height.
            m_netQty =
                m_m.netQuantity &&
                m_header.value(0, QStringLiteral("DefDokFoot")).toString().contains(QStringLiteral("IloscNetto"));
            // MetodaRozchodu changes only this label. The figures come from the same purchase
            // columns with either text.
            if (m_purchase)
                m_priceLabel = m_header.value(0, QStringLiteral("MetodaRozchodu")).toInt() == 4
                                   ? QStringLiteral("Wydruk wg cen ewidencyjnych")
                                   : QStringLiteral("Wydruk wg cen zakupu");
        } catch (const EDatabaseError& e) {
            // The error is reported and not passed on, so the constructor goes on to layout().
            // Tables filled before the failure keep their rows: when the VAT query fails, the
            // header and the lines are still there, but the flags set after it keep their
            // defaults.
            ReportDbError(m_report, QStringLiteral("TR_DokMag.FormCreate"), e);
        }
    }

    // The figures of a line at the chosen prices.
    QString netPriceCol() const {
        // The purchase basis is tested before the receipt flag, so a receipt printed on that basis
        // reads CenaZakupu and not CenaTowaruNetto.
        if (m_purchase)
            return QStringLiteral("CenaZakupu");
        return m_m.receipt ? QStringLiteral("CenaTowaruNetto") : QStringLiteral("Cena");
    }
    QString grossPriceCol() const {
        if (m_purchase)
            return QStringLiteral("CenaZakupuBrutto");
        return m_m.receipt ? QStringLiteral("CenaTowaruBrutto") : QStringLiteral("CenaBrutto");
    }
    // Receipts and issues share their value columns, unlike the unit prices above, so only the
    // price basis matters here.
    QString netValueCol() const {
        return m_purchase ? QStringLiteral("WartoscZakupuNetto") : QStringLiteral("WartoscTowaruNetto");
    }
    QString grossValueCol() const {
        return m_purchase ? QStringLiteral("WartoscZakupuBrutto") : QStringLiteral("WartoscTowaruBrutto");
    }
    // This column's sum is subtracted from the gross sum to give "ODCHYLENIE:". It must follow the
    // same price basis as grossValueCol, or the difference would mix two kinds of prices.
    QString deviationCol() const {
        return m_purchase ? QStringLiteral("WartoscZakupuBruttoOdch") : QStringLiteral("WartoscTowaruBruttoOdch");
    }

    // The keys tie the form together: cellFor turns them into controls, colOf finds columns by
    // them, and the print events look controls up under the same names. A renamed key must be
    // changed in all these places. The widths of Full add up to 662 before the spacing between
    // columns.
    std::vector<TLineCol> lineCols() const {
        const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight;
        const QString qty = m_netQty ? QStringLiteral("Il. b/n") : QStringLiteral("Ilość");
        const QString index = m_m.receipt ? QStringLiteral("Indeks/KWiU") : QStringLiteral("Indeks/PKWiU");
        const QString netPrice = m_m.receipt ? QStringLiteral("Cena ne.") : QStringLiteral("Cena net.");
        std::vector<TLineCol> head{{QStringLiteral("Lp"), 18, R, QStringLiteral("Lp")},
                                   {QStringLiteral("WK"), 18, L, QStringLiteral("WK")},
                                   {index, 80, L, QStringLiteral("Indeks")}};
        // Puts the name and then the given columns after Lp, WK and Indeks. In the sets built this
        // way the index is therefore column 2 and the name column 3, which is where the extra
        // details start.
        auto with = [&](double nameWidth, std::vector<TLineCol> rest) {
            head.push_back({QStringLiteral("Nazwa"), nameWidth, L, QStringLiteral("Nazwa")});
            head.insert(head.end(), rest.begin(), rest.end());
            return head;
        };
        const TLineCol q{qty, 54, R, QStringLiteral("Ilosc")}, jm{QStringLiteral("JM"), 24, L, QStringLiteral("JM")},
            vat{QStringLiteral("VAT"), 26, R, QStringLiteral("VAT")}, cn{netPrice, 58, R, QStringLiteral("CenaN")},
            wn{QStringLiteral("Wartość net."), 68, R, QStringLiteral("WartN")},
            cb{QStringLiteral("Cena br."), 58, R, QStringLiteral("CenaB")},
            wb{QStringLiteral("Wartość br."), 68, R, QStringLiteral("WartB")};
        switch (m_m.lines) {
        case TLineSet::Full:
            return with(190, {q, jm, cn, wn, vat, cb, wb});
        case TLineSet::NoGross:
            return with(238, {q, jm, {QStringLiteral("Up %"), 36, R, QStringLiteral("UpustProcent")}, vat, cn, wn});
        case TLineSet::Internal:
            return with(300, {q, jm, cn, vat, wn});
        // The same columns as Full. What differs on a receipt, such as the index heading and the
        // price columns read, comes from the receipt flag.
        case TLineSet::Receipt:
            return with(190, {q, jm, cn, wn, vat, cb, wb});
        case TLineSet::ReceiptNoGross:
            return with(300, {q, jm, vat, cn, wn});
        // headings() counts on these positions: columns 1 to 4 hold the customer's code, name,
        // unit and quantity, and columns 5 to 8 the supplier's. Moving a column means changing the
        // spans there too.
        case TLineSet::Customer2:
            return {{QStringLiteral("Lp"), 18, R, QStringLiteral("Lp")},
                    {QStringLiteral("Indeks"), 74, L, QStringLiteral("ObcyIndeks")},
                    {QStringLiteral("Nazwa"), 210, L, QStringLiteral("NazwaTowaruObca")},
                    {QStringLiteral("JM"), 28, L, QStringLiteral("JednostkaObca")},
                    {QStringLiteral("Ilość"), 58, R, QStringLiteral("IloscKlienta")},
                    {QStringLiteral("WK"), 22, L, QStringLiteral("WK")},
                    {QStringLiteral("Indeks"), 110, L, QStringLiteral("Indeks")},
                    {QStringLiteral("JM"), 28, L, QStringLiteral("JM")},
                    {QStringLiteral("Ilość"), 58, R, QStringLiteral("Ilosc")}};
        case TLineSet::Spec:
            return {{QStringLiteral("Lp"), 18, R, QStringLiteral("Lp")},
                    {QStringLiteral("Indeks"), 100, L, QStringLiteral("Indeks")},
                    {QStringLiteral("Nazwa"), 310, L, QStringLiteral("NazwaTowaruObca")},
                    {QStringLiteral("Data ważności"), 90, L, QStringLiteral("TerminPrzydDoSpoz")},
                    {QStringLiteral("JM"), 40, L, QStringLiteral("JednostkaObca")},
                    {QStringLiteral("Ilość"), 90, R, QStringLiteral("IloscKlienta")}};
        case TLineSet::Customer4:
            return {{QStringLiteral("Lp"), 18, R, QStringLiteral("Lp")},
                    {QStringLiteral("Indeks"), 90, L, QStringLiteral("ObcyIndeks")},
                    {QStringLiteral("Nazwa"), 330, L, QStringLiteral("NazwaTowaruObca")},
                    {QString(), 64, L, QStringLiteral("TerminPrzydDoSpoz")},
                    {QStringLiteral("JM"), 34, L, QStringLiteral("JednostkaObca")},
                    {QStringLiteral("Ilość"), 70, R, QStringLiteral("IloscKlienta")}};
        }
        return head;
    }

    // The lines in the client's own codes and units: no prices, sums of the client's quantities.
    bool customerCodes() const {
        // Each set named here must have an IloscKlienta column, because the line event asks for
        // that control without testing for it.
        return m_m.lines == TLineSet::Customer2 || m_m.lines == TLineSet::Customer4 || m_m.lines == TLineSet::Spec;
    }

    // Gives -1 for a key the set does not have. Callers looking for an optional column must test
    // for that before they ask for a position: WartB, for example, is missing from NoGross.
    int colOf(const std::vector<TLineCol>& cols, const QString& key) const {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].key == key)
                return int(i);
        return -1;
    }

    // The price and value keys are resolved to view columns by the price basis when a line prints;
    // a key without a branch of its own is taken as a column name. The control is named after its
    // key and not after its column: the Ilosc cell shows IloscBrutto, yet the events find it as
    // Ilosc.
    TReportControl cellFor(const TLineCol& col) {
        const QString& k = col.key;
        TReportControl c;
        if (k == QLatin1String("Lp"))
            c = Expr([this](const TReportContext&) { return m_lineNo; }).font(Bold);
        else if (k == QLatin1String("CenaN"))
            c = Expr([this](const TReportContext& x) { return x.field(netPriceCol()); }).mask(kMoney);
        else if (k == QLatin1String("CenaB"))
            c = Expr([this](const TReportContext& x) { return x.field(grossPriceCol()); }).mask(kMoney);
        else if (k == QLatin1String("WartN"))
            c = Expr([this](const TReportContext& x) { return x.field(netValueCol()); }).mask(kMoney);
        else if (k == QLatin1String("WartB"))
            c = Expr([this](const TReportContext& x) { return x.field(grossValueCol()); }).mask(kMoney);
        else if (k == QLatin1String("Ilosc"))
            c = Field(QStringLiteral("IloscBrutto"));
        else if (k == QLatin1String("UpustProcent"))
            c = Field(k).mask(QStringLiteral("##0.00"));
        else if (k == QLatin1String("ObcyIndeks"))
            c = Expr([](const TReportContext& x) {
                const QString s = x.text(QStringLiteral("ObcyIndeks"));
                return s.isEmpty() ? QStringLiteral("-") : s;
            });
        else
            c = Field(k);
        if (k == QLatin1String("Nazwa") || k == QLatin1String("NazwaTowaruObca"))
            c.stretch();
        else if (k == QLatin1String("Indeks") || k == QLatin1String("ObcyIndeks"))
            c.clipped(); // a long code stops at its column instead of running into the name
        return c.named(k);
    }

    TColumns columnsOf(const std::vector<TLineCol>& cols) const {
        TColumns k;
        // The spacing value is 8 for the first column, 4 for those between and 0 for the last one,
        // so nothing is added after the right edge.
        for (size_t i = 0; i < cols.size(); ++i)
            k.col(cols[i].title, cols[i].width, cols[i].align, i == 0 ? 8 : i + 1 < cols.size() ? 4 : 0);
        return k;
    }

    // The column headings, with the extra-detail headings under them when those are on.
    void headings(TReportBand& band, const TColumns& k, double top) {
        // Used for the page header of continuation pages and for the header of the lines, so both
        // look alike. `y` runs down the band and its final value gives the height: from top 0 that
        // is 16 for a plain set and 28 with the extra details.
        double y = top;
        if (m_m.lines == TLineSet::Customer2) {
            band.add(Label(QStringLiteral("Symbolika odbiorcy"))
                         .at(k.left(1), y, k.left(5) - k.left(1), 12)
                         .center()
                         .font(Bold | Italic, 8));
            band.add(Label(QStringLiteral("Symbolika dostawcy"))
                         .at(k.left(5), y, k.left(8) + k.width(8) - k.left(5), 12)
                         .center()
                         .font(Bold | Italic, 8));
            y += 12;
        }
        band.row(k, k.titles(), y, 13);
        // The labels just added are found by their top, so the two titles above them in Customer2
        // keep their own font. The comparison works because the row was placed with this very
        // value of y.
        for (TReportControl& c : band.controls)
            if (c.kind == TReportControl::Label && c.rect.top() == y)
                c.font(Bold, 7);
        y += 13;
        if (m_extra) {
            // Starts under the name, column 3 in the priced sets; min keeps the index inside a
            // shorter list. The start and the widths must match those in buildExtraDetails, so
            // that each heading stands over its value.
            const double x = k.left(std::min(3, k.count() - 1));
            const std::pair<const char*, double> heads[] = {{"Sym. koloru:", 70},  {"Data wazn.", 64},
                                                            {"Nr zlecenia", 80},   {"Nr zezw. SANEPID", 100},
                                                            {"Kod kreskowy", 120}, {"Lokalizacja", 70}};
            double xx = x;
            for (const auto& [t, wdt] : heads) {
                // The colour is not printed in NoGross. Skipping it without moving xx closes the
                // gap, so the date heading starts at offset 0 there instead of 74.
                if (!(m_m.lines == TLineSet::NoGross && QLatin1String(t) == QLatin1String("Sym. koloru:"))) {
                    band.add(Label(QString::fromUtf8(t)).at(xx, y, wdt, 12).font(Italic, 7));
                    xx += wdt + 4;
                }
            }
            y += 12;
        }
        band.add(HLine().at(0, y + 1, Mm(190), 1));
        band.height(y + 3 - top + top);
    }

    // Shared by the document header and the page header of later pages. Symbol "WZ", code "12",
    // number "45" and suffix "/A" give "WZ (12) nr: 45/A z dnia: " followed by the date.
    QString titleLine(const TReportContext& c) const {
        return c.text(QStringLiteral("Symbol")) + QStringLiteral(" (") + c.text(QStringLiteral("KODDok")) +
               QStringLiteral(") nr: ") + c.text(QStringLiteral("Nr_Dokum")) + c.text(QStringLiteral("Suffix")) +
               QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("Data_Wystawienia")));
    }

    // Runs once, after the data is loaded. Positions, columns and optional bands are decided here
    // for good, while texts that depend on a row are given as expressions and worked out during
    // printing.
    void layout() {
        const double w = Mm(190);
        const std::vector<TLineCol> cols = lineCols();
        const TColumns k = columnsOf(cols);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_layout.firstPageHeader(true).lastPageFooter(true).printIfEmpty(true);

        TReportBand& ph = m_layout.PageHeader();
        // With the continuation text the title starts at 14 and ends at 29, within 32. Without it
        // the title ends at 15, within 18.
        ph.height(m_m.continuationText ? 32 : 18).font(Regular, 8);
        double y = 0;
        if (m_m.continuationText) {
            ph.add(Label(QStringLiteral("Kontynuacja dokumentu...")).at(0, 0, w, 13).font(Italic));
            y = 14;
        }
        ph.add(Expr([this](const TReportContext& c) { return titleLine(c); }).at(0, y, w, 15).center().font(Bold, 10));
        // The flag is true until the document's own header has printed, so this shorter title
        // stays off the page on which that header stands.
        ph.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });
        TReportBand& phHeadings = ph.child(QStringLiteral("PHCBNaglowekKolumny"));
        headings(phHeadings, k, 0);
        phHeadings.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });

        TReportBand& pf = m_layout.PageFooter();
        pf.height(15).font(Italic, 8);
        pf.add(HLine().at(0, 0, w, 1));
        pf.add(Label(QStringLiteral("Dokończenie dokumentu na następnej stronie...")).at(0, 2, w, 13).right());
        // The closing band sets the flag back to true, so the page on which the document ends
        // carries no note about a next page. On the pages before it the flag is false and the note
        // prints.
        pf.beforePrint([this](TBandEvent& e) { e.print = !m_headerPending; });

        // The callback hands over the rows loaded in the constructor, so printing runs no query.
        // The lines and the VAT rows are attached as sub-details in this order, which puts the VAT
        // table after the lines.
        TDataLevel& doc = m_layout.Master(QStringLiteral("ADOQ1"), [this](const TReportContext&) { return m_header; });
        buildHeader(doc, w);
        buildLines(doc, cols, k, w);
        if (m_m.vat != TVatPart::None)
            buildVat(doc, cols, k, w);
    }

    // Everything is placed from the top down with a running y, so an optional line pushes down
    // what follows. In TR_DokSprzedazy_1 without the invoice line, y reaches 46 + 21 + 17 + 6 =
    // 90, the caption and four recipient rows end at 90 + 12 + 52 = 154, and with the price label
    // the band is 178 high.
    void buildHeader(TDataLevel& doc, double w) {
        TReportBand& head = doc.Detail(QStringLiteral("QRDBNaglowekDokumentu"));
        head.forceNewPage().font(Regular, 8);
        head.add(Expr([this](const TReportContext&) { return m_firm; })
                     .named(QStringLiteral("QRLNazwaFirmy"))
                     .at(0, 0, w * 0.7, 16)
                     .font(Bold | Italic, 11));
        head.add(Expr([this](const TReportContext&) { return m_warehouse; })
                     .named(QStringLiteral("QRLNazwaMagazynu"))
                     .at(0, 17, w * 0.7, 13));
        if (m_napisOrg)
            head.add(Label(QStringLiteral("Oryginał / Kopia"))
                         .named(QStringLiteral("qrlOryginal"))
                         .at(w * 0.7, 0, w * 0.3, 14)
                         .right()
                         .font(Bold, 9));
        head.add(Expr([this](const TReportContext&) { return m_address; })
                     .named(QStringLiteral("QRLAdresFirmy"))
                     .at(0, 30, w * 0.7, 13));
        double y = 46;
        // The test for Unit leaves out TR_SpecRozchodRW_1, whose party is an internal unit and not
        // a customer.
        if (customerCodes() && m_m.parties != TParties::Unit)
            head.add(Expr([](const TReportContext& c) {
                         const QString id = c.text(QStringLiteral("ID_UKlienta"));
                         return id.isEmpty() ? QString() : QStringLiteral("Nasz ID: ") + id;
                     })
                         .at(w * 0.7, 17, w * 0.3, 13)
                         .right());
        head.add(Field(QStringLiteral("Nazwa")).at(0, y, w, 20).center().font(Bold, 14));
        y += 21;
        head.add(
            Expr([this](const TReportContext& c) { return titleLine(c); }).at(0, y, w, 16).center().font(Bold, 12));
        y += 17;
        if (m_dotyczyFa) {
            head.add(Expr([](const TReportContext& c) {
                         return QStringLiteral("(Dotyczy faktury nr: ") + c.text(QStringLiteral("NR_FAKTURY")) +
                                QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("Data_Faktury"))) +
                                QLatin1Char(')');
                     })
                         .at(0, y, w, 13)
                         .center());
            y += 13;
        }
        if (m_zgodnieZam) {
            head.add(Expr([](const TReportContext& c) {
                         return QStringLiteral("(Zgodnie z zamówieniem: ") + c.text(QStringLiteral("ZAMOWIENIE")) +
                                QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("ZamowienieZDnia"))) +
                                QLatin1Char(')');
                     })
                         .at(0, y, w, 13)
                         .center());
            y += 13;
        }
        y += 6;
        // Prints a caption and rows of 13 units and returns the y below the last one: two rows
        // from top 90 end at 90 + 12 + 26 = 128. The row functions are moved into the controls,
        // because they are called during printing, when this list is gone.
        auto block = [&](double x, double top, const QString& caption, std::vector<TValueFn> rows) {
            head.add(Label(caption).at(x, top, 120, 12).font(Bold));
            double yy = top + 12;
            bool first = true;
            for (TValueFn& f : rows) {
                head.add(Expr(std::move(f)).at(x, yy, w / 2 - 10, 13).font(first ? Bold : Regular, first ? 9 : 8));
                first = false;
                yy += 13;
            }
            return yy;
        };
        // The returned function holds a view of the column name and no copy, so it must be given
        // string literals, which last until printing.
        auto text = [](const char* col) {
            return [c = QLatin1String(col)](const TReportContext& x) { return QVariant(x.text(c)); };
        };
        // Each pair is the text put before a value and the column the value comes from. The list
        // is copied into the returned function, which runs during printing, after buildHeader has
        // ended.
        auto joined = [](std::vector<std::pair<const char*, const char*>> parts) {
            return [parts](const TReportContext& x) {
                // A part not filled in (a new firm's address) is left out with the separator before it; the first
                // part written takes no separator.
                QString s;
                for (const auto& [before, col] : parts) {
                    QString b = QString::fromUtf8(before);
                    if (!col) {
                        s += b;
                        continue;
                    }
                    const QString v = x.text(QLatin1String(col)).trimmed();
                    if (v.isEmpty())
                        continue;
                    // Only leading commas and spaces are removed, and a word after them stays.
                    // With no postal code and no city, ", ul. " becomes "ul. " before the street.
                    if (s.isEmpty())
                        while (b.startsWith(QLatin1Char(',')) || b.startsWith(QLatin1Char(' ')))
                            b.remove(0, 1);
                    s = ZUlica(s + b, v);
                }
                return QVariant(s);
            };
        };
        double bottom = y;
        switch (m_m.parties) {
        case TParties::Recipient:
            bottom = block(0, y, QStringLiteral("ODBIORCA:"),
                           {joined({{"(", "IDOdbiorcy"}, {") ", "Nazwa_Firmy"}}), joined({{"Ul. ", "Ulica"}}),
                            joined({{"", "Kod_Pocztowy"}, {" ", "Miasto"}}), joined({{"NIP: ", "NIP"}})});
            break;
        case TParties::Unit:
            bottom = block(0, y, QStringLiteral("JEDNOSTKA:"), {joined({{"(", "IDOdbWew"}, {") ", "NazwaOdbWew"}})});
            break;
        case TParties::FromTo:
            // The returned height is dropped because both blocks have two rows and end at the same
            // y. If one of them gets more rows, `bottom` has to become the larger of the two
            // results.
            block(
                0, y, QStringLiteral("SKĄD:"),
                {text("NazwaMagZr"), joined({{"", "KodPocztMagZr"}, {" ", "MiastoMagZr"}, {", ul. ", "UlicaMagZr"}})});
            bottom = block(w / 2, y, QStringLiteral("DOKĄD:"),
                           {text("NazwaMagDoc"),
                            joined({{"", "KodPocztMagDoc"}, {" ", "MiastoMagDoc"}, {", ul. ", "UlicaMagDoc"}})});
            break;
        case TParties::Supplier:
        case TParties::SupplierNoCountry: {
            // Built as a list so that the country can be added for Supplier alone. An empty
            // country adds nothing, not even its space.
            std::vector<std::pair<const char*, const char*>> city{{"", "Kod_Pocztowy"}, {" ", "Miasto"}};
            if (m_m.parties == TParties::Supplier)
                city.push_back({" ", "NazwaKraju"});
            bottom = block(0, y, QStringLiteral("DOSTAWCA:"),
                           {joined({{"(", "IDOdbiorcy"}, {") ", "Nazwa_Firmy"}}), joined({{"Ul. ", "Ulica"}}),
                            joined(city), joined({{"NIP: ", "NIP"}})});
            // Stands in the right half beside the supplier's first row. It does not count towards
            // `bottom`, which the taller block on the left already sets.
            head.add(Expr([](const TReportContext& c) {
                         return QStringLiteral("Liczono wg kursu: ") + c.text(QStringLiteral("Waluta")) +
                                QStringLiteral(", ") +
                                FormatValue(c.field(QStringLiteral("Kurs")), QStringLiteral("# ##0.000")) +
                                QStringLiteral(", tabela: ") + c.text(QStringLiteral("NrTabeli")) +
                                QStringLiteral(" z dnia: ") + DateText(c.field(QStringLiteral("DzienTabeli")));
                     }).at(w / 2, y + 12, w / 2, 13));
            break;
        }
        case TParties::SourceWarehouse:
            bottom = block(
                0, y, QStringLiteral("DOSTAWCA:"),
                {text("NazwaMagZr"), joined({{"", "KodPocztMagZr"}, {" ", "MiastoMagZr"}, {", ul. ", "UlicaMagZr"}})});
            break;
        case TParties::RecipientOnly:
            bottom = block(0, y, QStringLiteral("ODBIORCA:"),
                           {joined({{"(", "IDOdbiorcy"}, {") ", "Nazwa_Firmy"}}),
                            joined({{"", "Kod_Pocztowy"}, {" ", "Miasto"}, {", ul. ", "Ulica"}}),
                            joined({{"NIP: ", "NIP"}})});
            break;
        case TParties::Customer:
            // As with the transfer, both blocks have the same number of rows, here three, so the
            // right one can set `bottom` for both.
            block(0, y, QStringLiteral("ODBIORCA:"),
                  {joined({{"(", "IDOdbiorcy"}, {") ", "Nazwa_Firmy"}}),
                   joined({{"", "Kod_Pocztowy"}, {" ", "Miasto"}, {", ul. ", "Ulica"}}), joined({{"NIP: ", "NIP"}})});
            bottom = block(w / 2, y, QStringLiteral("PŁATNIK:"),
                           {joined({{"(", "IDPlatnika"}, {") ", "NazwaPlat"}}),
                            joined({{"", "KodPocztPlat"}, {" ", "MiastoPlat"}, {" ", "UlicaPlat"}}),
                            joined({{"NIP: ", "NIPPlat"}})});
            break;
        }
        bottom += 4;
        // The customer-code sets print no prices, so a note on the price basis would have nothing
        // to refer to.
        if (!customerCodes()) {
            head.add(Expr([this](const TReportContext&) {
                         return m_purchase ? m_priceLabel : QStringLiteral("Wydruk wg cen na dokumecie");
                     })
                         .named(QStringLiteral("QRLRodzajWydruku"))
                         .at(0, bottom, w, 14)
                         .center()
                         .font(Bold, 9));
            bottom += 16;
        }
        head.height(bottom + 4);
        // Numbering starts again with the document header, before the first line is counted.
        head.beforePrint([this](TBandEvent&) {
            m_lineNo = 0;
            m_groupLines = 0;
        });
        // Cleared only after the header has printed, since the page header of that same page must
        // still find the flag true.
        head.afterPrint([this](TBandEvent&) { m_headerPending = false; });
    }

    // The sums are registered at the end because they need the finished bands: the line band to
    // add over, and the two footers after which they reset.
    void buildLines(TDataLevel& doc, const std::vector<TLineCol>& cols, const TColumns& k, double w) {
        TDataLevel& lines = doc.SubDetail(QStringLiteral("ADOQ2"), [this](const TReportContext&) { return m_lines; });
        // Asked for because the band after the lines may carry the signatures and the mark that
        // the document has ended, which are needed for a document without lines too.
        lines.printIfEmpty();
        TReportBand& titles = lines.Header(QStringLiteral("GHBKolumnySzczegoly"));
        headings(titles, k, 0);

        TReportBand& line = lines.Detail(QStringLiteral("QRSDSzczegolyDokumentu"));
        line.height(13).font(Regular, 8);
        std::vector<TReportControl> cells;
        for (const TLineCol& c : cols)
            cells.push_back(cellFor(c));
        line.row(k, cells, 0, 13);
        const int ci = colOf(cols, QStringLiteral("Indeks")), cq = colOf(cols, QStringLiteral("Ilosc"));
        // The controls of the second row start at 12 and are 12 high, so they fit only when the
        // event below raises the band from 13 to 25.
        if (!customerCodes() && ci >= 0)
            line.add(Field(QStringLiteral("KWiU")).named(QStringLiteral("KWiU")).at(k.left(ci), 12, k.width(ci), 12));
        if (m_netQty && cq >= 0)
            line.add(Field(QStringLiteral("IloscNetto"))
                         .named(QStringLiteral("IloscNetto"))
                         .at(k.left(cq), 12, k.width(cq), 12)
                         .right());
        // Runs before a line prints: counts it for Lp and for the item subtotal, and sets the
        // quantity masks anew, as the precision may change from line to line. The highest
        // precision met so far is kept for the sums, so lines with precision 0 and 3 lead to a
        // total shown with the mask for 3.
        line.beforePrint([this](TBandEvent& e) {
            ++m_lineNo;
            ++m_groupLines;
            const int prec =
                e.ctx.field(customerCodes() ? QStringLiteral("PrecNasza") : QStringLiteral("Precyzja")).toInt();
            m_maxPrecision = std::max(m_maxPrecision, prec);
            // Finds nothing in Customer4 and Spec, which have no Ilosc control, and then changes
            // nothing.
            for (TReportControl& c : e.band.controls)
                if (c.name == QLatin1String("Ilosc"))
                    c.mask(maskForPrecision(prec));
            // This branch has to return, because the KWiU control asked for below is not added in
            // the customer-code sets.
            if (customerCodes()) {
                const int precObca = e.ctx.field(QStringLiteral("PrecObca")).toInt();
                m_maxPrecObca = std::max(m_maxPrecObca, precObca);
                e.band.control(QStringLiteral("IloscKlienta")).mask(maskForPrecision(precObca));
                return;
            }
            // The PKWiU code and the net quantity print under the index and the quantity.
            const bool kwiu = !e.ctx.text(QStringLiteral("KWiU")).isEmpty();
            const bool twoRows = kwiu || m_netQty;
            e.band.control(QStringLiteral("KWiU")).show(kwiu);
            if (m_netQty)
                e.band.control(QStringLiteral("IloscNetto")).mask(maskForPrecision(prec));
            // Set in both directions: the same band serves all lines, so a line without a second
            // row would otherwise keep the height of the one before.
            e.band.height(twoRows ? 25 : 13);
        });

        if (m_extra)
            buildExtraDetails(line, k);
        if (m_m.lines == TLineSet::Customer2) {
            TReportBand& serial = line.child(QStringLiteral("QRCBNrSerii"));
            serial.height(12).font(Italic, 7);
            serial.add(Expr([](const TReportContext& c) {
                           return QStringLiteral("Nr serii:") + c.text(QStringLiteral("NrSerii"));
                       }).at(k.left(1), 0, 300, 12));
            serial.beforePrint([](TBandEvent& e) { e.print = !e.ctx.text(QStringLiteral("NrSerii")).isEmpty(); });
        }

        // Item subtotals: an item taken from several deliveries, when the lines are in item order.
        TGroup& item = lines.Group(QStringLiteral("QRGPodsumujIndeks_Nagl"), [](const TReportContext& c) {
            // The separator keeps the two parts apart: without it "A" with "BC" and "AB" with "C"
            // would fall into one group. The index is compared in upper case, so "ab-1" and "AB-1"
            // belong together.
            return QVariant(c.text(QStringLiteral("WK")) + QLatin1Char('\x1f') +
                            c.text(QStringLiteral("Indeks")).toUpper());
        });
        TReportBand& gh = item.Header(QStringLiteral("QRGPodsumujIndeks_Nagl"));
        gh.height(2);
        gh.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        TReportBand& gf = item.Footer(QStringLiteral("QRBPodsumujIndeks"));
        // The prefix must match the sums registered at the end of this method: "Gr" leads to
        // GrIlosc here, and "Suma" to SumaIlosc in the totals band.
        sumsBand(gf, cols, k, QStringLiteral("R-M:"), QStringLiteral("Gr"), false);
        gf.beforePrint([this](TBandEvent& e) {
            // The subtotal of a single line would only repeat that line, so two are needed. The
            // counter is cleared after the test, whether or not the band prints, so the next item
            // counts from 0.
            e.print = m_byItem && m_groupLines >= 2;
            m_groupLines = 0;
            setSumMasks(e.band);
        });

        TReportBand& total = lines.Footer(QStringLiteral("GFB_PodsumowanieSzczegolow"));
        sumsBand(total, cols, k, QStringLiteral("RAZEM:"), QStringLiteral("Suma"), true);
        total.beforePrint([this](TBandEvent& e) { setSumMasks(e.band); });
        // Variants without a VAT table end here. The signatures follow the totals as a child band,
        // and once they have printed the page events treat the document as finished.
        if (m_m.closingOnLines) {
            TReportBand& sign = total.child(QStringLiteral("ChildBandPodpisy"));
            signatures(sign, w);
            sign.afterPrint([this](TBandEvent&) { m_headerPending = true; });
        }

        // Each sum has its own accumulator, set to reset after its own footer. Two lines of 5 and
        // 3 give 8 in both GrIlosc and SumaIlosc; after the item footer GrIlosc starts again while
        // SumaIlosc goes on from 8.
        auto sum = [&](const QString& name, TValueFn of, const TReportBand& reset) {
            m_layout.Aggregate(name, AggKind::Sum, std::move(of), line).resetAfter = {&reset};
        };
        for (const auto& [prefix, reset] : {std::pair<QString, const TReportBand*>{QStringLiteral("Gr"), &gf},
                                            std::pair<QString, const TReportBand*>{QStringLiteral("Suma"), &total}}) {
            sum(
                prefix + QStringLiteral("Ilosc"),
                [](const TReportContext& c) { return c.field(QStringLiteral("IloscBrutto")); }, *reset);
            sum(
                prefix + QStringLiteral("IloscKlienta"),
                [](const TReportContext& c) { return c.field(QStringLiteral("IloscKlienta")); }, *reset);
            sum(
                prefix + QStringLiteral("Netto"), [this](const TReportContext& c) { return c.field(netValueCol()); },
                *reset);
            sum(
                prefix + QStringLiteral("Brutto"), [this](const TReportContext& c) { return c.field(grossValueCol()); },
                *reset);
            sum(
                prefix + QStringLiteral("Odch"), [this](const TReportContext& c) { return c.field(deviationCol()); },
                *reset);
        }
    }

    // Uses the highest precisions met among the lines so far, so that a sum does not show fewer
    // decimals than a line above it. It therefore has to be called from the footers' beforePrint,
    // after the lines have been through their own event.
    void setSumMasks(TReportBand& band) {
        for (TReportControl& c : band.controls) {
            if (c.name == QLatin1String("Ilosc"))
                c.mask(maskForPrecision(m_maxPrecision));
            else if (c.name == QLatin1String("IloscKlienta"))
                c.mask(maskForPrecision(m_maxPrecObca));
        }
    }

    // A sums band: the quantity (and the customer's), the net and gross values with the currency before them.
    void sumsBand(TReportBand& band, const std::vector<TLineCol>& cols, const TColumns& k, const QString& caption,
                  const QString& prefix, bool document) {
        const bool rm = !document;
        band.height(15).font(Bold, 8);
        const int cq = colOf(cols, QStringLiteral("Ilosc"));
        const int cqk = colOf(cols, QStringLiteral("IloscKlienta"));
        // Takes the leftmost quantity column. In Customer2 the customer's quantity in column 4
        // comes before Ilosc in column 8, in Full there is only Ilosc in column 4, and in Spec
        // only IloscKlienta in column 5. The rule starts there, and the caption ends 4 units to
        // its left.
        const int firstQ = cqk >= 0 && (cq < 0 || cqk < cq) ? cqk : cq;
        band.add(HLine().at(k.left(firstQ), 0, Mm(190) - k.left(firstQ), rm ? 0.5 : 1).pen(rm ? 0.5 : 1));
        band.add(Label(caption).at(k.left(firstQ) - 84, 2, 80, 12).right());
        if (cq >= 0)
            band.add(Agg(prefix + QStringLiteral("Ilosc"))
                         .named(QStringLiteral("Ilosc"))
                         .at(k.left(cq), 2, k.width(cq), 12)
                         .right());
        if (cqk >= 0)
            band.add(Agg(prefix + QStringLiteral("IloscKlienta"))
                         .named(QStringLiteral("IloscKlienta"))
                         .at(k.left(cqk), 2, k.width(cqk), 12)
                         .right());
        // The customer-code sets have no value columns. The sets that go on from here all have
        // WartN, so its position is used below without a test.
        if (customerCodes())
            return;
        // At purchase prices the amount stands without a currency. The aggregate's name is
        // captured by value because the expression is worked out during printing, after this call
        // has ended.
        auto valued = [this, prefix](const QString& agg) {
            return Expr([this, agg](const TReportContext& c) {
                const QString v = FormatValue(c.agg(agg), kMoney);
                return m_purchase ? v : c.text(QStringLiteral("Waluta")) + QLatin1Char(' ') + v;
            });
        };
        const int cn = colOf(cols, QStringLiteral("WartN")), cb = colOf(cols, QStringLiteral("WartB"));
        // The control begins 30 units before its column to make room for the currency, while its
        // right edge stays in line with the figures above.
        band.add(valued(prefix + QStringLiteral("Netto")).at(k.left(cn) - 30, 2, k.width(cn) + 30, 12).right());
        if (cb >= 0 && (m_m.grossSum || rm))
            band.add(valued(prefix + QStringLiteral("Brutto")).at(k.left(cb) - 30, 2, k.width(cb) + 30, 12).right());
        // Belongs to the document total and not to item subtotals. CenyBrutto suppresses it at
        // document prices only; at purchase prices the flag has no effect. A gross sum of 1230.00
        // with a SumaOdch of 1200.00 prints 30.00.
        if (document && m_m.deviation && cb >= 0 && !(m_cenyBrutto && !m_purchase)) {
            band.height(28);
            band.add(Label(QStringLiteral("ODCHYLENIE:")).at(k.left(firstQ) - 84, 15, 80, 12).right());
            band.add(Expr([this](const TReportContext& c) {
                         const Currency d =
                             moneyOf(c.agg(QStringLiteral("SumaBrutto"))) - moneyOf(c.agg(QStringLiteral("SumaOdch")));
                         const QString v = FormatValue(d.toString(), kMoney);
                         return m_purchase ? v : c.text(QStringLiteral("Waluta")) + QLatin1Char(' ') + v;
                     })
                         .at(k.left(cb) - 30, 15, k.width(cb) + 30, 12)
                         .right());
        }
    }

    // The fields follow the order and widths of the list in headings(), starting at offsets 0, 74,
    // 142, 226, 330 and 454 from the first. A change to one list must be made in the other as
    // well.
    void buildExtraDetails(TReportBand& line, const TColumns& k) {
        TReportBand& extra = line.child(QStringLiteral("QRCBSzczegolyDokumentu"));
        const bool bars = m_barcode > 0;
        extra.height(bars ? 44 : 12).font(Regular, 7);
        double x = k.left(std::min(3, k.count() - 1));
        const std::pair<const char*, double> fields[] = {{"Kolor", 70},        {"TerminPrzydDoSpoz", 64},
                                                         {"NrZLecenia", 80},   {"NrZezwSanepidu", 100},
                                                         {"KodKreskowy", 120}, {"Regal", 70}};
        for (const auto& [col, wdt] : fields) {
            const QString name = QLatin1String(col);
            if (m_m.lines == TLineSet::NoGross && name == QLatin1String("Kolor"))
                continue;
            if (name == QLatin1String("KodKreskowy") && bars) {
                // Indexed by the print option, which is 1 to 4 in this branch. Entry 0 is a filler
                // that lets the option be used as the index directly.
                static const BarcodeKind kinds[] = {BarcodeKind::Ean13, BarcodeKind::Ean13, BarcodeKind::UpcA,
                                                    BarcodeKind::UpcE, BarcodeKind::Interleaved2of5};
                extra.add(BarcodeOf(kinds[m_barcode], [](const TReportContext& c) {
                              return QVariant(c.text(QStringLiteral("KodKreskowy")));
                          }).at(x, 1, wdt, 42));
            } else {
                extra.add(Field(name).at(x, 0, wdt, 12));
            }
            x += wdt + 4;
        }
        extra.beforePrint([this](TBandEvent& e) {
            // The band prints when at least one of its fields is filled. The colour does not count
            // in NoGross, which has no control for it, since a line with nothing but a colour
            // would otherwise get an empty band.
            bool any = false;
            for (const char* col :
                 {"Kolor", "TerminPrzydDoSpoz", "NrZLecenia", "NrZezwSanepidu", "KodKreskowy", "Regal"})
                if (!(m_m.lines == TLineSet::NoGross && QLatin1String(col) == QLatin1String("Kolor")) &&
                    !e.ctx.text(QLatin1String(col)).isEmpty())
                    any = true;
            e.print = any;
            // The bars take the band's height only on a line that has a code.
            if (m_barcode > 0)
                e.band.height(e.ctx.text(QStringLiteral("KodKreskowy")).isEmpty() ? 12 : 44);
        });
    }

    // Splits the width evenly, so four names get a quarter each. The rule and text of
    // "Zatwierdził" sit 16 units lower than the others and are recognised by this exact text; with
    // another spelling they would move up to the common row.
    void signatures(TReportBand& band, double w) {
        band.height(70).font(Regular, 8);
        const auto& names = m_m.signatures;
        const double slot = w / double(names.size());
        int i = 0;
        for (const char* n : names) {
            const double x = slot * i;
            const bool lower = QString::fromUtf8(n) == QStringLiteral("Zatwierdził");
            // The user's name goes above the first rule, so the first text in the list must be
            // that of the person issuing the document.
            if (i == 0)
                band.add(Expr([](const TReportContext& c) { return c.text(QStringLiteral("UserName")); })
                             .named(QStringLiteral("QRDBTUserName"))
                             .at(x, 18, slot, 13)
                             .center());
            band.add(HLine().at(x + 14, lower ? 48 : 32, slot - 28, 0.5).pen(0.5));
            band.add(Label(QString::fromUtf8(n)).at(x, lower ? 50 : 34, slot, 13).center());
            ++i;
        }
    }

    // Adds the VAT table after the lines and closes the document, as its footer carries the
    // signatures for the variants that do not have them under the totals. The column names follow
    // m_purchase, so the table rests on the same price basis as the sums above it.
    void buildVat(TDataLevel& doc, const std::vector<TLineCol>& cols, const TColumns& k, double w) {
        TDataLevel& vat = doc.SubDetail(QStringLiteral("ADOQ3"), [this](const TReportContext&) { return m_vat; });
        // Asked for because the footer is needed even without VAT rows, both for the signatures
        // and for setting m_headerPending.
        vat.printIfEmpty();
        const QString netCol = m_purchase ? QStringLiteral("SumaZakupuNetto") : QStringLiteral("SumaTowaruNetto");
        const QString grossCol = m_purchase ? QStringLiteral("SumaZakupuBrutto") : QStringLiteral("SumaTowaruBrutto");
        // The tax is derived and not read from a column: gross 123.00 less net 100.00 gives 23.00.
        // The two column names are captured by value, since the function is called during
        // printing.
        auto tax = [netCol, grossCol](const TReportContext& c) {
            return QVariant((moneyOf(c.field(grossCol)) - moneyOf(c.field(netCol))).toString());
        };
        // The VAT columns sit under the last value columns.
        const int last = k.count() - 1;
        // Keeps a heading and its cell together, so that the loop below gives both the same place.
        struct VCol {
            QString title;
            TReportControl cell;
        };
        std::vector<VCol> vcols;
        switch (m_m.vat) {
        case TVatPart::Full:
            vcols = {{QStringLiteral("%"), Field(QStringLiteral("VAT"))},
                     {QStringLiteral("Wartość netto"), Field(netCol).mask(kMoney)},
                     {QStringLiteral("VAT"), Expr(tax).mask(kMoney)},
                     {QStringLiteral("Wartość brutto"), Field(grossCol).mask(kMoney)}};
            break;
        case TVatPart::Receipt:
            vcols = {{QStringLiteral("%"), Field(QStringLiteral("VAT"))},
                     {QStringLiteral("Wartość netto"), Field(netCol).mask(kMoney)},
                     {QStringLiteral("Wartość VAT"), Expr(tax).mask(kMoney)},
                     {QStringLiteral("Wartość br."), Field(grossCol).mask(kMoney)}};
            break;
        case TVatPart::NetAndVat:
            vcols = {{QStringLiteral("%"), Field(QStringLiteral("VAT"))},
                     {QStringLiteral("Wartość VAT"), Expr(tax).mask(kMoney)},
                     {QStringLiteral("Wartość netto"), Field(netCol).mask(kMoney)}};
            break;
        case TVatPart::NetOnly:
            vcols = {{QStringLiteral("%"), Field(QStringLiteral("VAT"))},
                     {QStringLiteral("Wartość netto"), Field(netCol).mask(kMoney)}};
            break;
        case TVatPart::None:
            break;
        }
        const double cw = 86;
        // Counted back from the right edge of the last line column: four columns of 86 start 344
        // units before it and two start 172 before it, so the table lines up on the right whatever
        // its number of columns.
        const double x0 = k.left(last) + k.width(last) - cw * double(vcols.size());
        TReportBand& vh = vat.Header(QStringLiteral("GHBVAT_Nagl"));
        vh.height(30).font(Bold, 7);
        vh.add(Label(QStringLiteral("RAZEM w stawkach VAT:")).at(x0 - 150, 16, 146, 13));
        TReportBand& vr = vat.Detail(QStringLiteral("QRSDVAT"));
        vr.height(13).font(Regular, 8);
        for (size_t i = 0; i < vcols.size(); ++i) {
            vh.add(Label(vcols[i].title).at(x0 + cw * double(i), 16, cw - 4, 13).right());
            vr.add(vcols[i].cell.at(x0 + cw * double(i), 0, cw - 4, 13).right());
        }
        vh.add(HLine().at(x0, 29, cw * double(vcols.size()), 1));
        TReportBand& vf = vat.Footer(QStringLiteral("GFBVAT_Stopka"));
        signatures(vf, w);
        // Marks the end of the document for the page events, as the signatures band does in the
        // variants without a VAT table.
        vf.afterPrint([this](TBandEvent&) { m_headerPending = true; });
        Q_UNUSED(cols);
    }

    TMyReport& m_report;
    // Refers to an element of the static table, which outlives the form.
    const TStockMember& m_m;
    int m_nrMag = 0, m_kod = 0, m_nr = 0;
    TStockOrder m_order = TStockOrder::Indeks;
    bool m_byItem = true;
    bool m_dotyczyFa = false, m_extra = false, m_purchase = false, m_napisOrg = false, m_zgodnieZam = false;
    int m_barcode = 0;
    bool m_netQty = false;
    bool m_cenyBrutto = false;
    QString m_priceLabel;
    // This text and the two below it are placeholders, printed when no firm data was read for the
    // warehouse.
    QString m_firm = QStringLiteral("Nazwa firmy");
    QString m_address = QStringLiteral("Adres firmy");
    QString m_warehouse = QStringLiteral("Nazwa magazynu");
    TReportTable m_header, m_lines, m_vat;

    bool m_headerPending = true;
    // The two counters start again with the document header, while the two precisions only grow.
    int m_lineNo = 0, m_groupLines = 0, m_maxPrecision = 0, m_maxPrecObca = 0;
    TReportLayout m_layout;
};

} // namespace

void RegisterStockDocumentPrintouts() {
    // Loops by reference because each factory keeps a reference to its entry. A copy made here
    // would be gone once the loop moves on, while the table's own elements last as long as the
    // program.
    for (const TStockMember& m : kMembers)
        RegisterReportForm(QString::fromLatin1(m.formClass),
                           [&m](TMyReport& r) { return std::make_unique<TR_DokMag>(r, m); });
}

} // namespace kalvero
