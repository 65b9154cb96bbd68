/*
 * Builds five production statements, each a table laid out from the rows of one database routine,
 * and registers them by name. A constructor does the whole job: it reads the parameters into
 * locals, runs the database work inside run(), stops if Failed() says so, then fills a
 * TTableLayout and hands it to layTable. That order matters, because captions and routine
 * arguments are made from the locals, and some captions and totals are made from m_rows. Routine
 * arguments go by position and result columns by literal name, so a change to a routine has to be
 * matched here.
 */
#include "RU_ZestProdukcja.h"

#include "U_DateText.h"
#include "U_Globals.h"
#include "U_RegPrefs.h"
#include "U_SalesFilter.h"
#include "U_StatementsDb.h"
#include "U_StatementsLists.h"
#include "U_TableStatement.h"

#include <map>

namespace kalvero::statements {

using namespace report;

namespace {

// A null that still carries the type Int, which a plain QVariant() would not. TR_RealizacjaZlecen
// passes it to its routine when no single client is chosen.
QVariant NullInt() {
    return QVariant(QMetaType(QMetaType::Int));
}

// "Możliwości produkcyjne": per order line what the stock of its recipe's components allows.
class TR_Prod_Mozl : public TTableStatement {
public:
    // The parameter uklad picks between two layouts. Zero gives one plain list; any other value,
    // including the default 1, groups the rows by order. It also decides which options the memo
    // shows and is passed on to the routine.
    explicit TR_Prod_Mozl(TMyReport& r) : TTableStatement(r) {
        QDate data;
        QString wk, indeks, odb, nr;
        int uklad = 1;
        // The lambda fills the locals above by reference, so nothing that depends on them may move
        // before this call.
        readParams([&](TStatementParams& p) {
            data = p.date(QStringLiteral("StanWart_Data"), Clock::today());
            wk = p.text(QStringLiteral("SprzInd_WK"));
            indeks = p.text(QStringLiteral("SprzInd_Indeks"));
            odb = p.text(QStringLiteral("AnUpusty_Odbiorca"));
            nr = p.text(QStringLiteral("ProdMozl_NrZlecenia"));
            uklad = p.integer(QStringLiteral("ProdMozl_Uklad"), 1);
        });
        m_period = QStringLiteral("w dniu: ") + DateText(data);
        // One TTypedArgs takes all the conversions and its error is tested once after the last of
        // them, so a new numeric parameter has to be converted before that test. The results are
        // QVariants because a filter may be null, which the memo code below checks with isNull().
        TTypedArgs a;
        const QVariant wkArg = a.number(wk, QStringLiteral("Kartoteka"));
        const QVariant odbArg = a.number(odb, QStringLiteral("Numer odbiorcy"));
        if (!a.error().isEmpty())
            refuse(a.error());
        // Everything that needs conn() stays inside this lambda, including the name lookups for
        // the memo, and Failed() is asked straight afterwards. The table below is laid only when
        // that test passes.
        run([&] {
            if (const auto w = Warehouse(conn(), G().CurrentMag))
                m_firm = w->nazwaFirmy;
            m_memo << QStringLiteral("Wybrane opcje:");
            if (!wkArg.isNull()) {
                const auto n = CardFileName(conn(), wkArg.toInt());
                // With a name found the line shows the name and the typed number, for example
                // "Stal(12)" for a card file 12 named Stal; without one it shows just "12".
                m_memo << QStringLiteral(" - wyróżnik kartoteki: ") +
                              (n ? *n + QStringLiteral("(") + wk + QStringLiteral(")") : wk);
            }
            if (!indeks.isEmpty())
                m_memo << QStringLiteral(" - Indeks: ") + indeks;
            if (!odbArg.isNull()) {
                // The client's name is looked up only for the plain list. In the grouped layout n
                // stays empty and the memo shows the number as typed.
                const auto n = uklad == 0 ? ClientName(conn(), odbArg.toInt()) : std::nullopt;
                m_memo << QStringLiteral(" - kontrahent: ") +
                              (n ? *n + QStringLiteral("(") + odb + QStringLiteral(")") : odb);
            }
            // The order number is mentioned only in the grouped layout, although the routine
            // receives nr in both.
            if (uklad != 0 && !nr.isEmpty())
                m_memo << QStringLiteral(" - zlecenie: ") + nr;
            // The heading was added before it was known whether any option would follow. If it is
            // still the only line, no option was chosen and the memo is emptied, so that a heading
            // does not stand alone.
            if (m_memo.size() == 1)
                m_memo.clear();
            // The argument order is the routine's parameter order. Here indeks goes in as typed,
            // whereas TR_ZleceniaKody turns its own into a pattern with ItemMaskPattern first.
            m_rows = RunRoutine(conn(), QStringLiteral("rp_Prod_Mozl"), {data, wkArg, indeks, odbArg, nr, uklad});
        });
        if (Failed())
            return;
        TTableLayout t;
        t.title = QStringLiteral("Możliwości produkcyjne");
        t.landscape = false;
        t.numbered = true;
        // Ordered less sold, with a field that does not convert counted as a default Currency. An
        // order of 10 with 4 sold gives 6. The last column uses this one function both for its
        // printed text and for its sum, so the total is built from the same differences the rows
        // show.
        auto left = [](const TReportContext& c) {
            return QVariant((Currency::fromVariant(c.field(QStringLiteral("Ilosc"))).value_or(Currency()) -
                             Currency::fromVariant(c.field(QStringLiteral("Sprzedaz"))).value_or(Currency()))
                                .toString());
        };
        // After the title, width and alignment a column takes the text of its first line, the text
        // of its second line, the second line of its caption, the amount to sum and the decimals
        // of that sum. An empty {} holds the place of a part not used, so that the later ones keep
        // their positions.
        t.columns = {
            {QStringLiteral("Lp"), 24, Qt::AlignRight, {}},
            {QStringLiteral("WK"), 22, Qt::AlignLeft, TextOf("WK")},
            {QStringLiteral("Indeks"), 150, Qt::AlignLeft, TextOf("Indeks"), TextOf("NazwaInd"),
             QStringLiteral("Nazwa")},
            {QStringLiteral("Jm"), 24, Qt::AlignLeft, TextOf("JM")},
            {QStringLiteral("Możliwości"),
             66,
             Qt::AlignRight,
             NumberOf("Mozliwe", 3),
             {},
             QStringLiteral("produkcyjne")},
            {QStringLiteral("Ilość"),
             66,
             Qt::AlignRight,
             NumberOf("Ilosc", 3),
             {},
             QStringLiteral("zlecona"),
             AmountOf("Ilosc"),
             3},
            {QStringLiteral("Ilość"),
             72,
             Qt::AlignRight,
             NumberOf("Sprzedaz", 3),
             {},
             QStringLiteral("sprzedana"),
             AmountOf("Sprzedaz"),
             3},
            {QStringLiteral("Zostało"),
             80,
             Qt::AlignRight,
             [left](const TReportContext& c) { return MoneyText(left(c), {}, 3); },
             {},
             QStringLiteral("do realizacji"),
             left,
             3},
        };
        // Grouping by order is switched on only here; with uklad 0 the three group members stay
        // unset and the list runs on without breaks. The constructor does not sort m_rows, so the
        // rows stand in the order the routine returned them.
        if (uklad != 0) {
            t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("NrZlecenia")); };
            t.groupLines = {[](const TReportContext& c) {
                                return c.text(QStringLiteral("NrZlecenia")) + QStringLiteral(" - ") +
                                       c.text(QStringLiteral("Nazwa"));
                            },
                            [](const TReportContext& c) {
                                return c.text(QStringLiteral("NazwaFirmy")) + QStringLiteral("  ( ") +
                                       c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(")");
                            }};
            t.groupFooter = [](const TReportContext&) { return QStringLiteral("Razem zlecenie"); };
        }
        t.summary = QStringLiteral("Razem zestawienie");
        layTable(t);
    }
};

// "Rozliczenie zleceń produkcyjnych": per order and item what its documents moved, code by code.
class TR_ZleceniaKody : public TTableStatement {
public:
    explicit TR_ZleceniaKody(TMyReport& r) : TTableStatement(r) {
        QDate od, do_;
        QString zlec, mag, wk, indeks, kody, odb;
        // These texts are read with textOr and an explicit empty default, and the code below
        // treats an empty text as no filter. Both dates default to today.
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), Clock::today());
            do_ = p.date(QStringLiteral("DataDo"), Clock::today());
            zlec = p.textOr(QStringLiteral("ProdMozl_NrZlecenia"), QString());
            mag = p.textOr(QStringLiteral("NrMag"), QString());
            wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
            indeks = p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
            kody = p.textOr(QStringLiteral("KodyDok"), QString());
            odb = p.textOr(QStringLiteral("AnUpusty_Odbiorca"), QString());
        });
        m_period = PeriodCaption(od, do_);
        TTypedArgs a;
        const QVariant magArg = a.number(mag, QStringLiteral("Numer magazynu"));
        const QVariant wkArg = a.number(wk, QStringLiteral("Kartoteka"));
        const QVariant odbArg = a.number(odb, QStringLiteral("Numer odbiorcy"));
        const TRangeList codes = a.ranges(kody);
        if (!a.error().isEmpty())
            refuse(a.error());
        // These two memo lines repeat the typed text and need no lookup, so they can be written
        // before run(). The card file line needs the connection and is therefore made inside it.
        if (!zlec.isEmpty())
            m_memo << QStringLiteral("Tylko zlecenia: ") + zlec;
        if (!indeks.isEmpty())
            m_memo << QStringLiteral("Tylko indeksy: ") + indeks;
        // Declared outside the lambda because it is filled inside run() and used afterwards as a
        // header line of the table.
        QString wkLine;
        run([&] {
            firmAndWarehouse(mag);
            wkLine = CardFileLine(conn(), wkArg, wk);
            // An empty order or item filter is sent as a null QString and is not put through
            // ItemMaskPattern, so an absent filter stays distinct from a pattern made out of empty
            // text.
            QVariantList args{od,
                              do_,
                              zlec.isEmpty() ? QString() : ItemMaskPattern(zlec),
                              magArg,
                              indeks.isEmpty() ? QString() : ItemMaskPattern(indeks),
                              wkArg};
            // AppendRanges adds the code ranges at the end of the list as it stands, so it must
            // come after wkArg and before odbArg. Moving either line would shift the later
            // arguments to other parameters of the routine.
            AppendRanges(args, codes);
            args << odbArg;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_Zlecenia_Kody"), args);
        });
        if (Failed())
            return;
        TTableLayout t;
        t.title = QStringLiteral("Rozliczenie zleceń produkcyjnych");
        t.headerLines = {wkLine};
        t.numbered = true;
        t.columns = {{QStringLiteral("Lp"), 18, Qt::AlignRight, {}},
                     {QStringLiteral("Zlecenie"), 56, Qt::AlignLeft, TextOf("NrZlecenia")},
                     {QStringLiteral("Nazwa"), 70, Qt::AlignLeft, TextOf("Nazwa")},
                     {QStringLiteral("WK"), 24, Qt::AlignLeft, TextOf("WK")},
                     {QStringLiteral("Indeks"), CodeWidth, Qt::AlignLeft, TextOf("Indeks")},
                     {QStringLiteral("Jm"), 20, Qt::AlignLeft, TextOf("Jm")}};
        static const std::array<const char*, 9> iCols{"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "I9"};
        static const std::array<const char*, 9> wCols{"W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9"};
        static const std::array<const char*, 7> nCols{"N3", "N4", "N5", "N6", "N7", "N8", "N9"};
        // Nine columns, each with an amount from I1 to I9 above one from W1 to W9. The first two
        // have fixed captions; the other seven take theirs from the data, and nCols starts at N3,
        // hence the offset of two. For i = 2 the caption is N3 over I3 and W3, and for i = 8 it is
        // N9 over I9 and W9. The captions are read from the first row only, and an empty result
        // gives empty captions instead of reading a row that is not there.
        for (size_t i = 0; i < 9; ++i) {
            QString title = i == 0              ? QStringLiteral("Przychód")
                            : i == 1            ? QStringLiteral("Rozchód")
                            : m_rows.rowCount() ? m_rows.value(0, QLatin1String(nCols[i - 2])).toString()
                                                : QString();
            TTableColumn c{title, 70, Qt::AlignRight, TextOf(iCols[i]), NumberOf(wCols[i], 2, QStringLiteral("-"))};
            c.sum = AmountOf(iCols[i]);
            c.sumDecimals = 3;
            c.sum2 = AmountOf(wCols[i]);
            c.sumZero = QStringLiteral("-");
            t.columns.push_back(c);
        }
        t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("NrZlecenia")); };
        t.groupFooter = [](const TReportContext& c) {
            return QStringLiteral("Razem zlecenie: ") + c.text(QStringLiteral("NrZlecenia"));
        };
        t.summary = QStringLiteral("OGÓŁEM");
        layTable(t);
    }
};

// "Realizacja zleceń": each client's orders against its receivables and invoices.
class TR_RealizacjaZlecen : public TTableStatement {
public:
    explicit TR_RealizacjaZlecen(TMyReport& r) : TTableStatement(r) {
        // The FK unit of this user; a setting that is no whole number counts as none, as a missing one does.
        const int jk = ReadRegInteger(QStringLiteral("Config"), QStringLiteral("JednFK"), 0);
        QDate data;
        int mag = 0, odb = 0;
        readParams([&](TStatementParams& p) {
            data = p.date(QStringLiteral("StanWart_Data"), Clock::today());
            // While p.fallingBack() is true NrMag is not read and the warehouse is 0.
            // TR_ProdukcjaWT and TR_Prod_Meld use the current warehouse in that case, so the three
            // lines are not interchangeable.
            mag = p.fallingBack() ? 0 : p.integer(QStringLiteral("NrMag"), G().CurrentMag);
            odb = p.integer(QStringLiteral("SprzAsort_IDDostawcy"), 0);
        });
        m_period = QStringLiteral("na dnień: ") + DateText(data);
        run([&] {
            // firmAndWarehouse takes the warehouse number as text, as TR_ZleceniaKody passes it
            // straight from its parameter, so a number read as an integer is converted back here.
            firmAndWarehouse(QString::number(mag));
            // Only a positive client number limits the report to one client. Zero, the default,
            // and negative numbers become a typed null.
            m_rows = RunRoutine(conn(), QStringLiteral("rp_RealizacjaZlecen"),
                                {mag, data, jk, odb > 0 ? QVariant(odb) : NullInt()});
        });
        if (Failed())
            return;
        TTableLayout t;
        t.title = QStringLiteral("Realizacja zleceń");
        const QString blank = QStringLiteral(" ");
        const QString dash = QStringLiteral("-");
        // A column with an empty caption continues the heading on its left: the spaced-out heading
        // for receivables stands over both the total and the overdue amount. No column has a sum
        // and no summary caption is set.
        t.columns = {
            {QStringLiteral("Zlecenie"), 70, Qt::AlignLeft, TextOf("NrZlecenia"), {}, QStringLiteral("Kontrahent")},
            {QStringLiteral("Obiekt"), 70, Qt::AlignLeft, TextOf("Obiekt")},
            {QStringLiteral("Nazwa"), 110, Qt::AlignLeft, TextOf("Nazwa")},
            {QStringLiteral("Ubezp."), 62, Qt::AlignRight, NumberOf("Ubezp", 2, blank)},
            {QStringLiteral("N a l e ż n o ś c i"),
             62,
             Qt::AlignRight,
             NumberOf("Naleznosci", 2, blank),
             {},
             QStringLiteral("ogółem")},
            {QString(), 62, Qt::AlignRight, NumberOf("NaleznosciP", 2, blank), {}, QStringLiteral("przeterm.")},
            {QStringLiteral("Zlecenia"), 66, Qt::AlignRight, NumberOf("Zlecenia", 2, dash)},
            {QStringLiteral("Faktury"), 66, Qt::AlignRight, NumberOf("Faktury", 2, dash)},
            {QStringLiteral("Z o s t a ł o"),
             66,
             Qt::AlignRight,
             NumberOf("Zostalo", 2, dash),
             {},
             QStringLiteral("Kwota")},
            {QString(), 44, Qt::AlignRight, NumberOf("ProcZost", 2, dash), {}, QStringLiteral(" %   ")},
        };
        // The group key is the client's number alone; the name and address are only printed in the
        // group line, so clients who share a name stay apart.
        t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("IDOdbiorcy")); };
        t.groupLines = {[](const TReportContext& c) {
            return c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(" - ") + c.text(QStringLiteral("NazwaOdb")) +
                   QStringLiteral(", ") + c.text(QStringLiteral("Adres"));
        }};
        layTable(t);
    }
};

// "Magazyn nr: 0007. " and the name, or the number 0000 and no name for a warehouse without a row.
QString WarehouseOrZero(DbConnection& c, int nrMag, const QString& prefix, QString* firm = nullptr) {
    // The number printed comes from the row found, not from the argument, so asking for a missing
    // warehouse 12 prints "0000. ". The field is padded with zeros to four digits, 7 becoming
    // 0007, and longer numbers are not cut. When firm is given it is always written, and is
    // emptied if there is no row.
    const auto w = Warehouse(c, nrMag);
    if (firm)
        *firm = w ? w->nazwaFirmy : QString();
    return prefix + QStringLiteral("%1. ").arg(w ? w->nrMag : 0, 4, 10, QLatin1Char('0')) + (w ? w->nazwa : QString());
}

// "Produkcja w toku": per finished product the raw materials its recipes plan against those issued.
class TR_ProdukcjaWT : public TTableStatement {
public:
    explicit TR_ProdukcjaWT(TMyReport& r) : TTableStatement(r) {
        QDate od, do_;
        // magW is the warehouse of the finished products and can be chosen by a parameter. The
        // materials' side always uses G().CurrentMag, and the routine receives both numbers.
        int magW = G().CurrentMag, typ = 0;
        QString kodyS, kodyW;
        readParams([&](TStatementParams& p) {
            // Both dates default to the same FarDate, so without parameters they are equal and the
            // title below takes its single-day form.
            od = p.date(QStringLiteral("DataOd"), FarDate);
            do_ = p.date(QStringLiteral("DataDo"), FarDate);
            magW = p.fallingBack() ? G().CurrentMag : p.integer(QStringLiteral("NrMag"), G().CurrentMag);
            kodyS = p.text(QStringLiteral("KodyDok"));
            kodyW = p.text(QStringLiteral("KodyDokWyr"));
            typ = p.integer(QStringLiteral("ProdMozl_Uklad"), 0);
        });
        const QString title = od != do_ ? QStringLiteral("Produkcja w toku w okresie: ") + DateText(od) +
                                              QStringLiteral("  -  ") + DateText(do_)
                                        : QStringLiteral("Produkcja w toku w dniu: ") + DateText(od);
        TTypedArgs a;
        const TRangeList s = a.ranges(kodyS);
        const TRangeList w = a.ranges(kodyW);
        if (!a.error().isEmpty())
            refuse(a.error());
        QString magWLine;
        run([&] {
            // Only the current warehouse's call passes m_firm, so the firm's name comes from that
            // warehouse. The second call leaves the pointer out and cannot overwrite it.
            m_warehouse = WarehouseOrZero(conn(), G().CurrentMag, QStringLiteral("Magazyn nr: "), &m_firm);
            magWLine = WarehouseOrZero(conn(), magW, QStringLiteral("Magazyn wyrobów gotowych: "));
            QVariantList args{od, do_, G().CurrentMag, magW};
            // The order is fixed: the ranges from kodyS, then those from kodyW, then typ. Both
            // lists are TRangeList, so the compiler would not notice if they were swapped.
            AppendRanges(args, s);
            AppendRanges(args, w);
            args << typ;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_RozliczenieProdukcjiR"), args);
        });
        if (Failed())
            return;
        // Each product's quantity and value once, however many materials it has.
        std::map<QString, std::pair<Currency, Currency>> products;
        // A product's quantity and value are repeated on each of its material rows, so adding up
        // the rows would count them several times. Assigning by key keeps one pair per product:
        // three material rows of a product with quantity 100 leave 100, not 300. If the rows
        // differed, the last would win. The bar in the key keeps "1" with "23" apart from "12"
        // with "3". The group key below is built the same way, and the two should change together.
        for (int i = 0; i < m_rows.rowCount(); ++i)
            products[m_rows.value(i, QStringLiteral("WKW")).toString() + QLatin1Char('|') +
                     m_rows.value(i, QStringLiteral("IndeksW")).toString()] = {
                Currency::fromVariant(m_rows.value(i, QStringLiteral("IloscW"))).value_or(Currency()),
                Currency::fromVariant(m_rows.value(i, QStringLiteral("WartoscW"))).value_or(Currency())};
        Currency il, wart;
        for (const auto& [key, v] : products) {
            il = il + v.first;
            wart = wart + v.second;
        }
        const QString dash = QStringLiteral("-");
        TTableLayout t;
        t.title = title;
        t.headerLines = {magWLine};
        // Makes one numeric column whose printed text and total come from the same field with the
        // same decimals. Its parameter title hides the report title of the same name, so inside
        // the lambda title means the column caption.
        auto col = [&](const QString& title, const char* c, int dec, const QString& t2) {
            TTableColumn x{title, 92, Qt::AlignRight, NumberOf(c, dec, dash), {}, t2, AmountOf(c), dec};
            x.sumZero = dash;
            return x;
        };
        t.columns = {{QStringLiteral("WK"), 20, Qt::AlignLeft, TextOf("WK")},
                     {QStringLiteral("Indeks"), CodeWidth, Qt::AlignLeft, TextOf("Indeks")},
                     {QStringLiteral("Nazwa"),
                      130,
                      Qt::AlignLeft,
                      TextOf("NazwaI"),
                      {},
                      QStringLiteral("Wyroby gotowe / Surowce")},
                     {QStringLiteral("Jm"), 22, Qt::AlignLeft, TextOf("JmI")},
                     col(QStringLiteral("Planowane"), "IloscR", 3, QStringLiteral("ilość")),
                     col(QStringLiteral("wg receptur"), "WartoscR", 2, QStringLiteral("wartość")),
                     col(QStringLiteral("Wydane"), "IloscS", 3, QStringLiteral("ilość")),
                     col(QStringLiteral("surowce"), "WartoscS", 2, QStringLiteral("wartość")),
                     col(QStringLiteral("Różnica (plan."), "RoznicaI", 3, QStringLiteral("ilość")),
                     col(QStringLiteral("- wydane)"), "RoznicaW", 2, QStringLiteral("wartość"))};
        t.groupKey = [](const TReportContext& c) {
            return c.text(QStringLiteral("WKW")) + QLatin1Char('|') + c.text(QStringLiteral("IndeksW"));
        };
        // The dash is captured by value, so the stored function does not depend on a local of this
        // constructor. The product's own figures are printed here, once per group, because the
        // columns below hold only the materials' amounts.
        t.groupLines = {[dash](const TReportContext& c) {
            return c.text(QStringLiteral("WKW")) + QStringLiteral("  ") + c.text(QStringLiteral("IndeksW")) +
                   QStringLiteral("  ") + c.text(QStringLiteral("Nazwa")) + QStringLiteral("  ") +
                   c.text(QStringLiteral("Jm")) + QStringLiteral("   Ilość wyrobu: ") +
                   MoneyText(c.field(QStringLiteral("IloscW")), dash, 2) +
                   QStringLiteral("   Wartość wyrobu (ceny ewid.): ") +
                   MoneyText(c.field(QStringLiteral("WartoscW")), dash, 2);
        }};
        t.groupFooter = [](const TReportContext&) { return QString(); };
        t.summary = QStringLiteral("Razem surowce");
        layTable(t);
        // The products' totals on a line of their own above the materials'.
        TReportBand& sb = m_l.Summary();
        // layTable must already have run, since this moves the controls it put in the summary
        // band. They go down before the new ones are added, otherwise the new line would move with
        // them. The band grows by the same 14, so the space below the old controls stays as it
        // was.
        for (TReportControl& c : sb.controls)
            c.rect.translate(0, 14);
        sb.height(sb.bandHeight + 14);
        // Captions and totals are fields of their own, so an export keeps the totals numbers.
        sb.add(Label(QStringLiteral("Razem wyroby gotowe   ilość:")).at(0, 3, 160, 12).font(Bold, 8));
        // The four fields share one line and must not overlap: the quantity's caption takes 0 to
        // 160 and its value 160 to 270, the value's caption 285 to 335 and its amount 335 to 445.
        // Widening one means moving those to its right.
        sb.add(Label(MoneyText(il.toString(), {}, 3)).at(160, 3, 110, 12).font(Bold, 8).right());
        sb.add(Label(QStringLiteral("wartość:")).at(285, 3, 50, 12).font(Bold, 8));
        sb.add(Label(MoneyText(wart.toString(), {}, 2)).at(335, 3, 110, 12).font(Bold, 8).right());
    }
};

// "Meldunek o produkcji wyrobów i zapasach": per product what was made and sold in the period and the year.
class TR_Prod_Meld : public TTableStatement {
public:
    explicit TR_Prod_Meld(TMyReport& r) : TTableStatement(r) {
        QDate od, do_;
        int mag = G().CurrentMag, kodP = 0, kodZ = 0;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), FarDate);
            do_ = p.date(QStringLiteral("DataDo"), FarDate);
            // The warehouse parameter is skipped while falling back, but the two codes below are
            // read either way and become 0 when absent.
            mag = p.fallingBack() ? G().CurrentMag : p.integer(QStringLiteral("NrMag"), G().CurrentMag);
            kodP = p.integer(QStringLiteral("RozlProd_Kod1"), 0);
            kodZ = p.integer(QStringLiteral("RozlProd_Kod2"), 0);
        });
        m_period = PeriodCaption(od, do_);
        run([&] {
            firmAndWarehouse(QString::number(mag));
            m_rows = RunRoutine(conn(), QStringLiteral("rp_Prod_Meld"), {od, do_, mag, kodP, kodZ});
        });
        if (Failed())
            return;
        const QString dash = QStringLiteral("-");
        TTableLayout t;
        t.title = QStringLiteral("Meldunek o produkcji wyrobów i zapasach");
        // Made and sold each take two columns, for the period and for the year, with the shared
        // caption on the first and an empty one on the second. The table has neither groups nor
        // totals.
        t.columns = {
            {QStringLiteral("Nazwa "), 200, Qt::AlignLeft, TextOf("Nazwa")},
            {QStringLiteral("PKWiU"), 60, Qt::AlignLeft, TextOf("KWiU")},
            {QStringLiteral("Jm"), 24, Qt::AlignLeft, TextOf("Jm")},
            {QStringLiteral("Produkcja  wytworzona"),
             78,
             Qt::AlignRight,
             NumberOf("ProdOkr", 3, dash),
             {},
             QStringLiteral("w okresie")},
            {QString(), 78, Qt::AlignRight, NumberOf("ProdRok", 3, dash), {}, QStringLiteral("w roku")},
            {QStringLiteral("Produkcja  sprzedana"),
             78,
             Qt::AlignRight,
             NumberOf("SprzOkr", 3, dash),
             {},
             QStringLiteral("w okresie")},
            {QString(), 78, Qt::AlignRight, NumberOf("SprzRok", 3, dash), {}, QStringLiteral("w roku")},
            {QStringLiteral("Zapas"), 78, Qt::AlignRight, NumberOf("Zapas", 3, dash), {}, QStringLiteral("końcowy")}};
        layTable(t);
    }
};

} // namespace

// The report classes are local to this source, so they can be reached only through the factories
// registered here, and only after this function has been called. Since the constructors do all the
// work, calling a factory already reads the parameters, queries the database and lays the table.
void RegisterProductionStatements() {
    RegisterReportForm(QStringLiteral("TR_Prod_Mozl"), [](TMyReport& r) { return std::make_unique<TR_Prod_Mozl>(r); });
    RegisterReportForm(QStringLiteral("TR_ZleceniaKody"),
                       [](TMyReport& r) { return std::make_unique<TR_ZleceniaKody>(r); });
    RegisterReportForm(QStringLiteral("TR_RealizacjaZlecen"),
                       [](TMyReport& r) { return std::make_unique<TR_RealizacjaZlecen>(r); });
    RegisterReportForm(QStringLiteral("TR_ProdukcjaWT"),
                       [](TMyReport& r) { return std::make_unique<TR_ProdukcjaWT>(r); });
    RegisterReportForm(QStringLiteral("TR_Prod_Meld"), [](TMyReport& r) { return std::make_unique<TR_Prod_Meld>(r); });
}

} // namespace kalvero::statements
