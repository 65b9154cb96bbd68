#include "ZorvGrids.h"

#include "FU_Dialog.h"
#include "ZorvEditors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace kalvero {

namespace {

// Top left corner of a w by h item in the cell. Alignment 1 is right or bottom, 2 the centre, and
// other values left or top; centring ignores the margin. A 13-pixel box in a cell with left 0 and
// width 100 gets x = 50 - 6 = 44 when centred, and 99 - 1 - 13 = 85 when right-aligned with margin
// 1.
QPoint Place(const QRect& cell, int w, int h, int hAlign, int vAlign, int hMargin, int vMargin) {
    int x = cell.left() + hMargin, y = cell.top() + vMargin;
    if (hAlign == 1)
        x = cell.right() - hMargin - w;
    else if (hAlign == 2)
        x = cell.left() + cell.width() / 2 - w / 2;
    if (vAlign == 1)
        y = cell.bottom() - vMargin - h;
    else if (vAlign == 2)
        y = cell.top() + cell.height() / 2 - h / 2;
    return {x, y};
}

// Pixels of the tick in a 13 x 13 box.
const QPoint kTick[] = {{9, 3}, {8, 4}, {9, 4}, {3, 5}, {7, 5}, {8, 5}, {9, 5}, {3, 6}, {4, 6}, {6, 6}, {7, 6},
                        {8, 6}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {4, 8}, {5, 8}, {6, 8}, {5, 9}};

// A colour number whose lowest byte is red, then green, then blue.
std::optional<QColor> HexColour(const QString& s) {
    bool ok = false;
    const uint v = s.trimmed().toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // "0000FF" gives (255, 0, 0) and "FF8000" gives (0, 128, 255). Bits above the third byte are
    // dropped.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

// ----------------------------------------------------------------------------------- check-box grid

class TQM_CheckBoxGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TQM_CheckBoxGrid* g) : QAbstractTableModel(g), m_g(g) {}
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : m_g->m_rows; }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : m_g->m_cols; }
    // No role carries data, so Qt's standard drawing would show blank cells; Delegate paints the
    // content from Lines.
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void reset() {
        // A full reset makes the view ask for rows and columns again; it also drops the current
        // cell and the selection.
        beginResetModel();
        endResetModel();
    }

private:
    TQM_CheckBoxGrid* m_g;
};

namespace {

// One cell of the check-box grid: its background, picture, check box and caption. A fixed cell (the title
// line) keeps the grid's fixed colour and is never drawn as selected.
void PaintCheckBoxGridCell(const TQM_CheckBoxGrid* g, QPainter* p, const QRect& rect, const TQM_CheckBoxGridCell& c,
                           bool fixed, bool selected) {
    // When plain, a selected cell keeps its own colour. Otherwise it takes SelectedColor with
    // focus and the button colour without. The disabled test comes last because it overrides both.
    const bool plain = !g->DrawSelection || g->ReadOnly;
    const QColor face = g->palette().color(QPalette::Button);
    QColor bg = fixed ? face : c.Color;
    if (!fixed && !plain && selected)
        bg = g->hasFocus() ? g->SelectedColor : face;
    if (!g->isEnabled())
        bg = face;
    p->fillRect(rect, bg);
    if (g->ShowImages && c.Image.ImageIndex >= 0 && c.Image.ImageIndex < g->ImageList.size()) {
        const QImage& img = g->ImageList[c.Image.ImageIndex];
        p->drawImage(
            Place(rect, img.width(), img.height(), c.Image.HAlign, c.Image.VAlign, c.Image.HMargin, c.Image.VMargin),
            img);
    }
    if (g->ShowCheckBoxes && c.CheckBox.State >= 1 && c.CheckBox.State <= 3) {
        const QColor gray(128, 128, 128), silver(192, 192, 192);
        const int state = c.CheckBox.State;
        const bool locked = !g->isEnabled() || g->ReadOnly;
        QColor mark = c.CheckBox.MarkColor, box = c.CheckBox.BoxColor, frame = c.CheckBox.FrameColor;
        // A locked tick is drawn gray: state 1 in every case, state 2 while the grid is disabled
        // or read-only. State 3 sets the tick to the box colour, so the tick pixels below are
        // drawn but cannot be seen.
        if (state == 1 || (state == 2 && locked)) {
            mark = gray;
            box = Qt::white;
            frame = silver;
        } else if (state == 3) {
            mark = box;
            if (locked)
                frame = silver;
        }
        const QPoint o =
            Place(rect, 13, 13, c.CheckBox.HAlign, c.CheckBox.VAlign, c.CheckBox.HMargin, c.CheckBox.VMargin);
        p->fillRect(QRect(o, QSize(13, 13)), box);
        p->setPen(QPen(frame, 2));
        p->drawRect(QRect(o, QPoint(o.x() + 12, o.y() + 12)));
        p->setPen(mark);
        for (const QPoint& t : kTick)
            p->drawPoint(o.x() + t.x() - 1, o.y() + t.y() - 1);
    }
    if (g->ShowCaptions && !c.Caption.Text.isEmpty()) {
        QFont f = g->font();
        f.setBold(c.Caption.Bold);
        f.setItalic(c.Caption.Italic);
        f.setUnderline(c.Caption.Underline);
        p->setFont(f);
        QColor fc = c.Caption.FontColor;
        if (!fixed && !plain && selected && g->hasFocus())
            fc = Qt::white;
        if (!g->isEnabled())
            fc = Qt::black;
        p->setPen(fc);
        const QFontMetrics fm(f);
        const QPoint pos = Place(rect, fm.horizontalAdvance(c.Caption.Text), fm.height(), c.Caption.HAlign,
                                 c.Caption.VAlign, c.Caption.HMargin, c.Caption.VMargin);
        // The clip keeps a long caption inside its cell; restoring the painter afterwards lifts it
        // for the frame and for the cells painted next with the same painter.
        p->save();
        p->setClipRect(rect);
        p->drawText(QRect(pos, QSize(fm.horizontalAdvance(c.Caption.Text) + 1, fm.height())), c.Caption.Text);
        p->restore();
    }
    if (!fixed && g->DrawSelectionFrame && selected) {
        p->setPen(QPen(g->SelectedColor, g->hasFocus() ? 2 : 1));
        p->drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

} // namespace

class TQM_CheckBoxGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TQM_CheckBoxGrid* g) : QStyledItemDelegate(g), m_g(g) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        // Grid row r shows line r + 1: line 0 is the title line, drawn in the header.
        const int line = index.row() + 1, col = index.column();
        if (line >= int(m_g->Lines.size()) || col >= TQM_CheckBoxGrid::MaxCols)
            return;
        PaintCheckBoxGridCell(m_g, p, opt.rect, m_g->Lines[size_t(line)][size_t(col)], false,
                              opt.state & QStyle::State_Selected);
    }

private:
    TQM_CheckBoxGrid* m_g;
};

// The grid's fixed title row: line 0 of the cell store, drawn like the other lines in the fixed colour.
class TQM_CheckBoxGrid::Header : public QHeaderView {
public:
    explicit Header(TQM_CheckBoxGrid* g) : QHeaderView(Qt::Horizontal, g), m_g(g) {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int col) const override {
        if (!rect.isValid() || m_g->Lines.empty() || col < 0 || col >= TQM_CheckBoxGrid::MaxCols)
            return;
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        PaintCheckBoxGridCell(m_g, p, cell, m_g->Lines[0][size_t(col)], true, false);
        // The grid's own lines below and right of the title cell.
        p->setPen(m_g->palette().color(QPalette::Mid));
        p->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        p->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    }

private:
    TQM_CheckBoxGrid* m_g;
};

TQM_CheckBoxGrid::TQM_CheckBoxGrid(QWidget* parent) : QTableView(parent), m_model(new Model(this)) {
    setHorizontalHeader(new Header(this));
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setEditTriggers(NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->hide();
    horizontalHeader()->setFixedHeight(17);
    setGridRows(1);
}

void TQM_CheckBoxGrid::setGridRows(int n) {
    m_rows = std::max(0, n);
    Lines.resize(size_t(m_rows + 8), std::vector<TQM_CheckBoxGridCell>(size_t(MaxCols)));
    m_model->reset();
}

// Lines are created with MaxCols cells, so changing the column count touches no cell: columns
// hidden by a smaller count come back with their contents. A negative count becomes 0.
void TQM_CheckBoxGrid::setGridCols(int n) {
    if (n > MaxCols) {
        ShowInformation(QStringLiteral("Można dodać maksymalnie %1 kolumn").arg(MaxCols));
        return;
    }
    m_cols = std::max(0, n);
    m_model->reset();
}

void TQM_CheckBoxGrid::ClearCells() {
    // The range includes m_rows, which covers the title plus the shown rows. Spare lines beyond it
    // keep what they hold.
    for (int l = 0; l <= m_rows && l < int(Lines.size()); ++l)
        for (auto& c : Lines[size_t(l)])
            c = DefaultCell;
    LineCounter = 0;
    Repaint();
}

// Covers the title line as well, and does not repaint. col must be from 0 to MaxCols - 1.
void TQM_CheckBoxGrid::SetColumnDefault(int col) {
    for (int l = 0; l <= m_rows && l < int(Lines.size()); ++l)
        Lines[size_t(l)][size_t(col)] = DefaultCell;
}

// After ClearCells the first call fills the title and the second fills view row 0. Only the texts
// change, and cells past the end of the list keep theirs. The store does not grow here: once
// LineCounter reaches its size, further calls do nothing, so call setGridRows first.
void TQM_CheckBoxGrid::AddLine(const QStringList& captions) {
    if (LineCounter >= int(Lines.size()))
        return;
    for (int c = 0; c < captions.size() && c < MaxCols; ++c)
        Lines[size_t(LineCounter)][size_t(c)].Caption.Text = captions[c];
    ++LineCounter;
    Repaint();
}

void TQM_CheckBoxGrid::Repaint() {
    // The title line is painted by the header, which has a viewport of its own, so both must be
    // updated.
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void TQM_CheckBoxGrid::ToggleCurrent() {
    const QModelIndex i = currentIndex();
    if (ReadOnly || !i.isValid())
        return;
    TQM_CheckBoxGridCell& c = Lines[size_t(i.row() + 1)][size_t(i.column())];
    if (c.CheckBox.State == 0 || c.CheckBox.State == 1)
        return;
    bool allow = true;
    // The handler gets the state before the change and can veto it by clearing allow; with no
    // handler the change goes ahead.
    if (BeforeCheckBoxChange)
        BeforeCheckBoxChange(this, i.row() + 1, i.column(), c.CheckBox.State, allow);
    if (!allow)
        return;
    c.CheckBox.State = c.CheckBox.State == 3 ? 2 : 3;
    if (AfterCheckBoxChange)
        AfterCheckBoxChange(this, i.row() + 1, i.column(), c.CheckBox.State);
    Repaint();
}

void TQM_CheckBoxGrid::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space)
        ToggleCurrent();
    QTableView::keyPressEvent(e);
}

void TQM_CheckBoxGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    ToggleCurrent();
    QTableView::mouseDoubleClickEvent(e);
}

// -------------------------------------------------------------------------------------- result grid

TZorv_ResultGrid::RowFormat TZorv_ResultGrid::ParseFormat(const QString& text) {
    RowFormat f;
    for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Keys ignore case and surrounding blanks, and the value is everything after the first
        // equals sign. "color=C0C0C0;fontstyle=BI;line=up" yields background (192, 192, 192),
        // bold, italic and lineUp. A later valid pair overwrites an earlier one with the same key,
        // and unknown keys are skipped.
        const QString key = pair.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const QString value = pair.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("color")) {
            if (auto c = HexColour(value)) {
                f.background = *c;
                f.valid = true;
            }
        } else if (key == QLatin1String("fontcolor")) {
            if (auto c = HexColour(value)) {
                f.font = *c;
                f.valid = true;
            }
        } else if (key == QLatin1String("fontstyle")) {
            f.bold = value.contains(QLatin1Char('B'), Qt::CaseInsensitive);
            f.italic = value.contains(QLatin1Char('I'), Qt::CaseInsensitive);
            f.underline = value.contains(QLatin1Char('U'), Qt::CaseInsensitive);
            f.valid = true;
        } else if (key == QLatin1String("line")) {
            f.lineUp = value.compare(QLatin1String("up"), Qt::CaseInsensitive) == 0;
            f.valid = true;
        }
    }
    return f;
}

class TZorv_ResultGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TZorv_ResultGrid* g) : QStyledItemDelegate(g), m_g(g) {}
    // The row's look goes into the style option here: QStyledItemDelegate::paint initialises its own copy of
    // the option, so colours set on it in paint() alone would be lost.
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(opt, index);
        // The current cell keeps the view's own look, so row colours do not cover its highlight.
        if (index == m_g->currentIndex())
            return;
        if (index.column() == m_g->m_sortCol)
            opt->backgroundBrush = QColor(220, 245, 255);
        // Applied after the sort tint, so a row's own background wins over it.
        const RowFormat fmt = formatOf(index);
        if (fmt.background.isValid())
            opt->backgroundBrush = fmt.background;
        if (fmt.font.isValid())
            opt->palette.setColor(QPalette::Text, fmt.font);
        // Set even when the row has no format, so bold, italic and underline come from the row
        // format alone, whatever font the view has.
        opt->font.setBold(fmt.bold);
        opt->font.setItalic(fmt.italic);
        opt->font.setUnderline(fmt.underline);
    }
    RowFormat formatOf(const QModelIndex& index) const {
        TDataSet* ds = dataSet();
        if (ds && ds->active() && !ds->isEmpty())
            if (TField* f = ds->findField(QStringLiteral("Zorv_Eksporter_FORMAT")))
                return ParseFormat(ds->valueAt(index.row(), f->index()).toString());
        return {};
    }
    TDataSet* dataSet() const {
        return m_g->m_model && m_g->m_model->fieldOfColumn(0) ? &m_g->m_model->fieldOfColumn(0)->dataSet() : nullptr;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        TDataSet* ds = dataSet();
        TField* field = m_g->m_model ? m_g->m_model->fieldOfColumn(index.column()) : nullptr;
        // Column 0 becomes a drawn box only for a Boolean field with CheckBoxes on. As field is
        // then the field of column 0, dataSet() has found the same field and ds is not null.
        if (m_g->CheckBoxes && index.column() == 0 && field && field->Kind == FieldKind::Boolean) {
            p->fillRect(opt.rect, Qt::white);
            const QPoint corner(opt.rect.center().x() - 5, opt.rect.center().y() - 5);
            p->setPen(QColor(88, 160, 220));
            p->drawRect(QRect(corner, QSize(10, 10)));
            const QString key = m_g->keyAt(index.row());
            // A row shows a tick when its field is true or when its key is in CheckedKeys; rows
            // without a key depend on the field alone.
            if (ds->valueAt(index.row(), field->index()).toBool() ||
                (!key.isEmpty() && m_g->CheckedKeys.contains(key))) {
                static const QPoint pts[] = {{1, 3}, {3, 5}, {7, 1}, {7, 3}, {3, 7},
                                             {1, 5}, {1, 3}, {1, 4}, {3, 6}, {7, 2}};
                QPolygon poly;
                for (const QPoint& d : pts)
                    poly << corner + QPoint(1 + d.x(), 1 + d.y());
                p->setPen(QColor(0, 0, 128));
                p->drawPolyline(poly);
            }
        } else {
            QStyledItemDelegate::paint(p, opt, index);
        }
    }

private:
    TZorv_ResultGrid* m_g;
};

TZorv_ResultGrid::TZorv_ResultGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new Delegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        m_titleClicked = true;
        const QString title = model() ? model()->headerData(col, Qt::Horizontal).toString() : QString();
        // Room for the title, the sort picture (16 pixels if there is none) and 10 more: a
        // 40-pixel title without pictures needs 66. A column is widened to that but never
        // narrowed.
        const int need =
            fontMetrics().horizontalAdvance(title) + (SortImages.isEmpty() ? 16 : SortImages[0].width()) + 10;
        if (columnWidth(col) <= need)
            setColumnWidth(col, need);
    });
}

void TZorv_ResultGrid::setDataSource(TDataSource* src) {
    // The view lets go of a destroyed model by itself, and gets the replacement or null below. The
    // sort column and CheckedKeys are not reset here.
    delete m_model;
    m_model = src ? new TDataSetModel(src, this) : nullptr;
    setModel(m_model);
    FollowCurrentRow(this, m_model);
}

// Marks the column by arrow and tint without sorting; ApplySort orders the data. A negative col
// removes both marks.
void TZorv_ResultGrid::SetSortColumn(int col, bool ascending) {
    m_sortCol = col;
    m_sortAsc = ascending;
    horizontalHeader()->setSortIndicatorShown(col >= 0);
    if (col >= 0)
        horizontalHeader()->setSortIndicator(col, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    viewport()->update();
}

void TZorv_ResultGrid::ApplySort() {
    if (!m_model || m_sortCol < 0)
        return;
    TField* f = m_model->fieldOfColumn(m_sortCol);
    if (!f)
        return;
    f->dataSet().setFiltered(true);
    f->dataSet().setSort(f->FieldName + (m_sortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
}

void TZorv_ResultGrid::SortByField(const QString& fieldName, bool ascending) {
    if (!m_model)
        return;
    const int col = m_model->columnOfField(fieldName);
    if (col < 0)
        return;
    SetSortColumn(col, ascending);
    ApplySort();
}

// Takes the key from the given row, as painting needs, while GetKeyValue reads the current record.
// Both return an empty string when the model or key field is missing.
QString TZorv_ResultGrid::keyAt(int row) const {
    TField* f0 = m_model ? m_model->fieldOfColumn(0) : nullptr;
    if (!f0)
        return QString();
    TField* k = f0->dataSet().findField(KeyField);
    return k ? f0->dataSet().valueAt(row, k->index()).toString() : QString();
}

QString TZorv_ResultGrid::GetKeyValue() const {
    TField* f0 = m_model ? m_model->fieldOfColumn(0) : nullptr;
    if (!f0)
        return QString();
    TField* k = f0->dataSet().findField(KeyField);
    return k ? k->asString() : QString();
}

// Changes the set only: the repaint and the OnCheckItem call are made by ToggleCheck. An empty key
// is ignored, because rows without a key could not be told apart.
void TZorv_ResultGrid::SetChecked(const QString& key, bool on) {
    if (key.isEmpty())
        return;
    if (on)
        CheckedKeys.insert(key);
    else
        CheckedKeys.remove(key);
}

void TZorv_ResultGrid::ToggleCheck() {
    if (!CheckBoxes || !m_model)
        return;
    const QModelIndex i = currentIndex();
    TField* f = m_model->fieldOfColumn(i.column());
    if (!f || f->Kind != FieldKind::Boolean || f->index() != 0)
        return;
    // Record numbers start at 1 and rows at 0, so row 4 is record 5. The move must come before
    // GetKeyValue, which reads the current record.
    if (f->dataSet().recNo() != i.row() + 1)
        f->dataSet().setRecNo(i.row() + 1);
    const QString key = GetKeyValue();
    if (key.isEmpty())
        return;
    const bool now = !CheckedKeys.contains(key);
    SetChecked(key, now);
    viewport()->update();
    if (OnCheckItem)
        OnCheckItem(this, key, now);
}

void TZorv_ResultGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    if (!m_model || m_model->rowCount() == 0)
        return;
    // The navy line above a row marked "line=up" lies on the grid line between the rows, which the view
    // draws after the cells: it is drawn last, over it.
    const auto* d = static_cast<const Delegate*>(itemDelegate());
    const int firstRow = std::max(0, rowAt(0));
    int lastRow = rowAt(viewport()->height() - 1);
    // rowAt and columnAt return -1 where there is nothing, for instance below the last row, so the
    // range then runs to the end.
    if (lastRow < 0)
        lastRow = m_model->rowCount() - 1;
    const int firstCol = std::max(0, columnAt(0));
    int lastCol = columnAt(viewport()->width() - 1);
    if (lastCol < 0)
        lastCol = m_model->columnCount() - 1;
    // Opened after the base class has finished painting, since a viewport takes one active painter
    // at a time.
    QPainter p(viewport());
    p.setPen(QColor(0, 0, 128));
    for (int r = firstRow; r <= lastRow; ++r) {
        if (!d->formatOf(m_model->index(r, 0)).lineUp)
            continue;
        for (int c = firstCol; c <= lastCol; ++c) {
            const QModelIndex i = m_model->index(r, c);
            if (isColumnHidden(c) || i == currentIndex())
                continue;
            const QRect cell = visualRect(i);
            p.drawLine(cell.left(), cell.top() - 1, cell.right(), cell.top() - 1);
        }
    }
}

void TZorv_ResultGrid::keyReleaseEvent(QKeyEvent* e) {
    QTableView::keyReleaseEvent(e);
    // A held key can send repeated releases; ignoring them gives one toggle per press.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat())
        ToggleCheck();
    horizontalHeader()->viewport()->update();
}

void TZorv_ResultGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    if (m_titleClicked) {
        m_titleClicked = false;
        return;
    }
    ToggleCheck();
}

bool SortujWgTytulu(QTableView* grid, TDataSet* ds, int kolumna) {
    if (!ds || !ds->active() || ds->isEmpty()) {
        ShowDialog(2, QStringLiteral("Nie ma żadnych rekordów do sortowania!"), 2, nullptr, 6,
                   QStringLiteral("NO BEEP"), true);
        return false;
    }
    // A grid with another kind of model ends at the pole test, so model is not null further down.
    auto* model = qobject_cast<TDataSetModel*>(grid->model());
    const TField* pole = model ? model->fieldOfColumn(kolumna) : nullptr;
    if (!pole)
        return false;
    // The same field exactly (a field whose name begins another's is another field), already ascending.
    const bool malejaco = ds->sort().compare(pole->FieldName + QStringLiteral(" ASC"), Qt::CaseInsensitive) == 0;
    // With "NAME ASC" in force the result is "NAME DESC"; a descending sort, another field or no
    // sort at all gives "NAME ASC".
    ds->setSort(pole->FieldName + (malejaco ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    QHeaderView* naglowek = grid->horizontalHeader();
    naglowek->setSortIndicatorShown(true);
    naglowek->setSortIndicator(kolumna, malejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The sorted column stands out in the tooltip colour; the one sorted before gets the window colour back.
    const char* const kPoprzednia = "kalveroKolumnaSortu";
    const QString poprzednia = grid->property(kPoprzednia).toString();
    if (!poprzednia.isEmpty() && poprzednia.compare(pole->FieldName, Qt::CaseInsensitive) != 0)
        model->setColumnBackground(poprzednia, QVariant());
    model->setColumnBackground(pole->FieldName, QBrush(grid->palette().color(QPalette::ToolTipBase)));
    // The name is kept as a property of the grid, because this free function has no state of its
    // own between clicks.
    grid->setProperty(kPoprzednia, pole->FieldName);
    // Wide enough for its title and the sort mark.
    const QString tytul = model->headerData(kolumna, Qt::Horizontal, Qt::DisplayRole).toString();
    const int potrzeba = naglowek->fontMetrics().horizontalAdvance(tytul) +
                         naglowek->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, naglowek) + 8;
    if (grid->columnWidth(kolumna) < potrzeba)
        grid->setColumnWidth(kolumna, potrzeba);
    return true;
}

} // namespace kalvero
