/*
 * Builds an editor page from a table of cells. BuildFormGrid makes each widget through makeCell in
 * table order and puts it straight into the grid, unless it is flagged CellBox; those are
 * collected by row and column and laid out as horizontal rows in a second pass. MakeFormPanel
 * wraps this with a new panel and its grid layout.
 */
#include "U_FormPage.h"

#include "ZorvEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace kalvero {

namespace {

QWidget* makeCell(QWidget* panel, const TFormCell& c, TDataSource* source) {
    const QString name = QString::fromLatin1(c.name ? c.name : "");
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    QWidget* w = nullptr;
    switch (c.kind) {
    case TCell::Caption:
    case TCell::Label: {
        auto* l = new QLabel(text, panel);
        if (c.flags & CellBold)
            l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        w = l;
        break;
    }
    case TCell::Button: {
        auto* b = new QPushButton(text, panel);
        b->setFlat(c.flags & CellFlat);
        w = b;
        break;
    }
    case TCell::DBEdit:
        // The flag is inverted: the first option is on unless the cell asks for CellAsTyped.
        w = MakeDBEdit(panel, name, source, text, DBEditOptions{!(c.flags & CellAsTyped), true});
        break;
    case TCell::DBCheck:
        w = MakeDBCheckBox(panel, name, source, text);
        break;
    case TCell::Combo:
        w = new QComboBox(panel);
        break;
    case TCell::Edit:
        w = new QLineEdit(text, panel);
        break;
    case TCell::Check: {
        auto* b = new QCheckBox(text, panel);
        b->setChecked(c.flags & CellChecked);
        w = b;
        break;
    }
    }
    // A caption gets no object name, so FormWidget cannot find it by the name in its cell.
    if (c.kind != TCell::Caption)
        w->setObjectName(name);
    // The cast covers plain edits and any editor derived from QLineEdit; on other kinds
    // CellReadOnly has no effect.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && (c.flags & CellReadOnly))
        e->setReadOnly(true);
    return w;
}

// With neither flag the empty alignment lets the widget fill its cell; with both, left wins.
Qt::Alignment alignment(unsigned flags) {
    if (flags & CellLeft)
        return Qt::AlignLeft;
    if (flags & CellRight)
        return Qt::AlignRight;
    return {};
}

} // namespace

void BuildFormGrid(QWidget* panel, QGridLayout* grid, std::span<const TFormCell> cells, TDataSource* source,
                   QObject* filter) {
    struct Boxed {
        int pos;
        QWidget* w;
        bool stretch;
    };
    // A row of widgets stands at the place of its first cell, its widgets in their given order.
    QMap<QPair<int, int>, std::vector<Boxed>> boxes;
    QMap<QPair<int, int>, int> boxSpans;
    for (const TFormCell& c : cells) {
        QWidget* w = makeCell(panel, c, source);
        if (filter && (c.flags & CellFilter))
            w->installEventFilter(filter);
        // Boxed cells leave the loop here, so CellLeft and CellRight do not act on them.
        if (c.flags & CellBox) {
            boxes[{c.row, c.col}].push_back({c.boxPos, w, bool(c.flags & CellStretch)});
            // The row of widgets spans as many columns as its widest cell asks: spans 1 and 3 at
            // one place give 3.
            boxSpans[{c.row, c.col}] = std::max(boxSpans.value({c.row, c.col}, 1), c.colSpan);
            continue;
        }
        grid->addWidget(w, c.row, c.col, 1, c.colSpan, alignment(c.flags));
    }
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        // The sort must be stable, so that cells with equal boxPos keep their table order: A, B, C
        // with positions 2, 0, 0 stand as B, C, A. Only the places change, not the order of
        // creation.
        std::stable_sort(it->begin(), it->end(), [](const Boxed& a, const Boxed& b) { return a.pos < b.pos; });
        auto* box = new QHBoxLayout;
        for (const Boxed& b : *it)
            box->addWidget(b.w, b.stretch ? 1 : 0);
        grid->addLayout(box, it.key().first, it.key().second, 1, boxSpans.value(it.key()));
    }
}

// The panel is made without a parent, so the caller must give it one or delete it.
QWidget* MakeFormPanel(const QString& name, std::span<const TFormCell> cells, TDataSource* source, QObject* filter) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    BuildFormGrid(panel, new QGridLayout(panel), cells, source, filter);
    return panel;
}

} // namespace kalvero
