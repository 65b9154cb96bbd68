#pragma once

#include "U_DbConnection.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace kalvero {

// The two territorial trees: communes and the additional division. One window class edits both; this table
// tells them apart.
struct TGminyDef {
    const char* klasa;   // window class
    const char* tytul;   // caption
    const char* tabela;  // table
    const char* menu;    // menu item whose right guards the changes
    const char* procIns; // new node
    const char* procUpd; // changed node
    const char* procDel; // node with its descendants
    const char* procPoz; // levels
    bool gminy;          // communes: visibility and division besides symbol and name
};
const QVector<TGminyDef>& GminyDefs();
const TGminyDef* FindGminyDef(const QString& klasa);

// One node of a tree.
struct TGmina {
    QString Symbol;
    QString Nazwa;
    bool Widoczny = true;
    QString Podzial; // empty: none
};

// The tree's rows in symbol order.
QList<TGmina> WczytajGminy(DbConnection& c, const TGminyDef& d);
std::optional<TGmina> WczytajGmine(DbConnection& c, const TGminyDef& d, const QString& symbol);
// Through the database's routines; a refusal raises EDatabaseError.
void GminaDodaj(DbConnection& c, const TGminyDef& d, const TGmina& g);
void GminaPopraw(DbConnection& c, const TGminyDef& d, const QString& starySymbol, const TGmina& g);
void GminaUsun(DbConnection& c, const TGminyDef& d, const QString& symbol);
void GminaPoziomy(DbConnection& c, const TGminyDef& d);

// The additional division as the communes window lists it: deeper rows indented by two blanks a level.
struct TPodzial {
    QString Symbol;
    QString Nazwa;
    QString NazwaP;
};
QList<TPodzial> ListaPodzialow(DbConnection& c);

// A node's text: "symbol - name", for a commune with a division followed by " (division)".
QString TekstWezla(const TGmina& g, bool gminy);
// The symbol of a node: its text up to the first " - ".
QString SymbolWezla(const QString& tekst);
// The parent of each row of a symbol-ordered list: the nearest row before it whose symbol is a proper prefix of
// its own; -1 for a root.
QVector<int> Rodzice(const QStringList& symbole);

} // namespace kalvero
