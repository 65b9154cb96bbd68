/*
 * Reads and changes the two territorial trees through one set of functions, steered by a TGminyDef
 * row that names the table and the procedures to call. A caller finds the row by window class with
 * FindGminyDef and passes it to each read or change. The gminy flag in that row decides whether
 * visibility and division are read and sent. The last functions turn a node into its text and back
 * and work out parents from symbols alone, without the database.
 */
#include "U_Gminy.h"

namespace kalvero {

const QVector<TGminyDef>& GminyDefs() {
    static const QVector<TGminyDef> defs = {
        {"TfGminy", "Podział terytorialny (gminy)", "tslGminy", "miTB_Gminy", "fk_Gmina_Ins", "fk_Gmina_UPD",
         "fk_Gmina_Del", "fk_Gmina_Poziom", true},
        {"TfGmTerytoria", "Dodatkowy podział terytorialny", "tslGminyTerytoria", "miTB_Terytoria", "fk_GminaT_Ins",
         "fk_GminaT_UPD", "fk_GminaT_Del", "fk_GminaT_Poziom", false},
    };
    return defs;
}

// The pointer leads into the static table, so it stays valid while the program runs and must not
// be deleted; an unknown class gives nullptr.
const TGminyDef* FindGminyDef(const QString& klasa) {
    for (const TGminyDef& d : GminyDefs())
        if (klasa.compare(QLatin1String(d.klasa), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

namespace {
// For the additional division the two extra fields are not read and keep their defaults: visible,
// no division.
TGmina fromRow(const DbRow& r, bool gminy) {
    TGmina g;
    g.Symbol = r.str(QStringLiteral("Symbol")).trimmed();
    g.Nazwa = r.str(QStringLiteral("Nazwa"));
    if (gminy) {
        g.Widoczny = r.boolean(QStringLiteral("Widoczny"));
        g.Podzial = r.str(QStringLiteral("Podzial")).trimmed();
    }
    return g;
}
} // namespace

// The table names come from the fixed table above, never from input.
QList<TGmina> WczytajGminy(DbConnection& c, const TGminyDef& d) {
    QList<TGmina> out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Symbol").arg(QLatin1String(d.tabela))))
        out.append(fromRow(r, d.gminy));
    return out;
}

std::optional<TGmina> WczytajGmine(DbConnection& c, const TGminyDef& d, const QString& symbol) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT * FROM %1 WHERE Symbol = ?").arg(QLatin1String(d.tabela)), {symbol.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return fromRow(rows.first(), d.gminy);
}

// The number of arguments depends on the tree: four for communes, two for the additional division.
void GminaDodaj(DbConnection& c, const TGminyDef& d, const TGmina& g) {
    if (d.gminy)
        c.callProc(QLatin1String(d.procIns), {g.Symbol.trimmed(), g.Nazwa, g.Widoczny, g.Podzial});
    else
        c.callProc(QLatin1String(d.procIns), {g.Symbol.trimmed(), g.Nazwa});
}

// The old symbol goes first, ahead of the new values, because the symbol itself may be among the
// changes.
void GminaPopraw(DbConnection& c, const TGminyDef& d, const QString& starySymbol, const TGmina& g) {
    if (d.gminy)
        c.callProc(QLatin1String(d.procUpd),
                   {starySymbol.trimmed(), g.Symbol.trimmed(), g.Nazwa, g.Widoczny, g.Podzial});
    else
        c.callProc(QLatin1String(d.procUpd), {starySymbol.trimmed(), g.Symbol.trimmed(), g.Nazwa});
}

void GminaUsun(DbConnection& c, const TGminyDef& d, const QString& symbol) {
    c.callProc(QLatin1String(d.procDel), {symbol.trimmed()});
}

void GminaPoziomy(DbConnection& c, const TGminyDef& d) {
    c.callProc(QLatin1String(d.procPoz));
}

QList<TPodzial> ListaPodzialow(DbConnection& c) {
    QList<TPodzial> out;
    // A missing level counts as 0 and gives no indent; level 2 puts four blanks before the name.
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Symbol, Nazwa, repeat(' ', 2 * COALESCE(Poziom, 0)) || Nazwa "
                                                "AS NazwaP FROM tslGminyTerytoria ORDER BY Symbol")))
        out.append(TPodzial{r.str(QStringLiteral("Symbol")).trimmed(), r.str(QStringLiteral("Nazwa")),
                            r.str(QStringLiteral("NazwaP"))});
    return out;
}

QString TekstWezla(const TGmina& g, bool gminy) {
    QString t = g.Symbol.trimmed() + QStringLiteral(" - ") + g.Nazwa;
    if (gminy && !g.Podzial.trimmed().isEmpty())
        t += QStringLiteral(" (") + g.Podzial.trimmed() + QLatin1Char(')');
    return t;
}

QString SymbolWezla(const QString& tekst) {
    // The first separator counts, so a name may contain " - ", but a symbol must not, or it would
    // come back shortened. Text without a separator is returned whole.
    const qsizetype i = tekst.indexOf(QStringLiteral(" - "));
    return i < 0 ? tekst : tekst.left(i);
}

// The list must be in symbol order. For "01", "0101", "0102", "02" the result is -1, 0, 0, -1:
// "0102" drops "0101" from the chain and finds "01", while "02" empties the chain and is a root.
QVector<int> Rodzice(const QStringList& symbole) {
    QVector<int> out(symbole.size(), -1);
    // The chain of open ancestors of the row before: in symbol order a row's parent is on that chain.
    QVector<int> chain;
    for (int i = 0; i < symbole.size(); ++i) {
        const QString& s = symbole.at(i);
        while (!chain.isEmpty()) {
            const QString& p = symbole.at(chain.last());
            // The longer length is required, so two equal symbols become siblings and not parent
            // and child.
            if (s.size() > p.size() && s.startsWith(p))
                break;
            chain.removeLast();
        }
        out[i] = chain.isEmpty() ? -1 : chain.last();
        chain.append(i);
    }
    return out;
}

} // namespace kalvero
