#include "ZorvDBEditListBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>

namespace kalvero {

void TZorv_PaintButton::paintEvent(QPaintEvent* e) {
    QToolButton::paintEvent(e);
    if (OnAfterPaint) {
        QPainter p(this);
        OnAfterPaint(p);
    }
}

TZorv_PopupDataList::TZorv_PopupDataList(QWidget* parent) : QTableView(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Wciśnij ENTER,ESC lub prawy klawisz myszy aby zamknąć listę"));
    setCursor(Qt::PointingHandCursor);
    verticalHeader()->hide();
    hide();
}

void TZorv_PopupDataList::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        const QModelIndex i = indexAt(e->pos());
        if (i.isValid() && OnRowClicked)
            OnRowClicked(i.row());
    } else if (e->button() == Qt::RightButton && OnRightClick) {
        OnRightClick();
    }
}

TZorv_DBEditListBox::TZorv_DBEditListBox(QWidget* parent)
    : QWidget(parent), m_edit(new TZorv_DBEdit(this)), m_button(new TZorv_PaintButton(this)),
      m_grid(new TZorv_PopupDataList(nullptr)) {
    setFocusPolicy(Qt::NoFocus);
    m_edit->UCase1stLetter = false;
    m_edit->setToolTip(QStringLiteral("Wpisz wartość dla pola, lub wciśnij kursor DÓŁ aby otworzyć listę"));
    m_edit->installEventFilter(this);
    m_button->setFixedWidth(19);
    m_button->setAutoRaise(true);
    m_button->OnAfterPaint = [this](QPainter& p) {
        const int ox = m_button->width() / 2 - 8, oy = m_button->height() / 2 - 8;
        static const QPoint up[] = {{6, 12}, {9, 12}, {9, 7}, {12, 7}, {8, 3}, {7, 3}, {3, 7}, {6, 7}, {6, 12}};
        static const QPoint down[] = {{6, 3}, {9, 3}, {9, 8}, {12, 8}, {8, 12}, {7, 12}, {3, 8}, {6, 8}, {6, 3}};
        QPainterPath path;
        const QPoint* pts = m_listOpen ? up : down;
        path.moveTo(pts[0] + QPoint(ox, oy));
        for (int i = 1; i < 9; ++i)
            path.lineTo(pts[i] + QPoint(ox, oy));
        p.fillPath(path, m_listOpen ? QColor(0, 255, 0) : QColor(255, 255, 0));
        p.setPen(m_listOpen ? QColor(0, 128, 0) : QColor(255, 0, 0));
        p.drawPath(path);
    };
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnButtonClick)
            OnButtonClick(this);
        ShowList(!m_listOpen);
    });
    m_grid->OnRowClicked = [this](int row) {
        if (TDataSet* l = listDs())
            l->setRecNo(row + 1);
        SelectListRow(0);
    };
    m_grid->OnRightClick = [this] { ShowList(false); };
    resize(120, 21);
}

TZorv_DBEditListBox::~TZorv_DBEditListBox() {
    delete m_grid;
}

void TZorv_DBEditListBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = std::max(width(), m_button->width());
    m_edit->setGeometry(0, 0, w - m_button->width(), height());
    m_button->setGeometry(w - m_button->width(), 0, m_button->width(), height());
}

void TZorv_DBEditListBox::setDataSource(TDataSource* ds) {
    m_edit->setDataSource(ds);
}
void TZorv_DBEditListBox::setDataField(const QString& f) {
    m_edit->setDataField(f);
}

void TZorv_DBEditListBox::setListSource(TDataSource* list) {
    m_list = list;
    delete m_model;
    m_model = list ? new TDataSetModel(list, this) : nullptr;
    m_grid->setModel(m_model);
}

void TZorv_DBEditListBox::setReadOnly(bool on) {
    m_readOnly = on;
    m_edit->setReadOnly(on);
}

void TZorv_DBEditListBox::setListSelectOnly(bool on) {
    m_listSelectOnly = on;
    setReadOnly(on);
}

QString TZorv_DBEditListBox::GetText() const {
    return m_edit->text();
}
void TZorv_DBEditListBox::SetText(const QString& t) {
    m_edit->setText(t);
}

QVariant TZorv_DBEditListBox::GetKeyValue() const {
    TDataSet* l = listDs();
    if (!l || KeyField.isEmpty() || !l->active())
        return QVariant();
    TField* f = l->findField(KeyField);
    return f ? f->value() : QVariant();
}

void TZorv_DBEditListBox::SelectListRow(int move) {
    TDataSet* l = listDs();
    if (!m_list)
        return;
    if (l && l->active()) {
        switch (move) {
        case 1:
            l->first();
            break;
        case 2:
            l->last();
            break;
        case 3:
            l->prior();
            break;
        case 4:
            l->next();
            break;
        default:
            break;
        }
        if (m_listOpen && l->recNo() > 0)
            m_grid->selectRow(l->recNo() - 1);
    }
    TDataSet* ds = m_edit->Link()->dataSet();
    TField* target = m_edit->Link()->field();
    if (ds && (!m_readOnly || m_listSelectOnly) && target && l && l->findField(KeyField)) {
        if (!ds->isEditing())
            ds->edit();
        if (WriteKeyValue)
            target->setValue(GetKeyValue());
        if (OnDataChange)
            OnDataChange(this, ds, l);
    }
}

QSize TZorv_DBEditListBox::ListSize() const {
    TDataSet* l = listDs();
    int rows = 0;
    if (l && l->active())
        rows = std::min(l->recordCount(), ShowRows) + (Titles ? 1 : 0);
    const int line = m_grid->showGrid() ? 1 : 0;
    const int rowH = m_grid->verticalHeader()->defaultSectionSize();
    const int h = rows * (rowH + line) + line;
    int w = ListWidth;
    if (ListWidth == 0)
        w = m_edit->width();
    else if (ListWidth == -1) {
        w = 18;
        for (int c = 0; m_model && c < m_model->columnCount(); ++c)
            w += m_grid->columnWidth(c) + line;
    }
    return {w, h};
}

QPoint TZorv_DBEditListBox::ListPosition(const QSize& size, const QRect& screen) const {
    const QPoint tl = mapToGlobal(QPoint(0, 0));
    int y = tl.y() + height();
    if (y + size.height() > screen.height())
        y = tl.y() - size.height();
    return {tl.x() - ListLeftOffset, y};
}

void TZorv_DBEditListBox::ShowList(bool open) {
    if (open) {
        TDataSet* l = listDs();
        if (!l || !l->active()) {
            QApplication::beep();
            return;
        }
        m_grid->horizontalHeader()->setVisible(Titles);
        const QSize s = ListSize();
        m_grid->resize(s);
        const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
        m_grid->move(ListPosition(s, screen));
        m_grid->show();
        if (m_edit->isEnabled())
            m_edit->setFocus();
        m_listOpen = true;
        if (OnListOpen)
            OnListOpen(this);
    } else {
        m_grid->hide();
        if (m_edit->isEnabled() && isVisible())
            m_edit->setFocus();
        m_listOpen = false;
        if (OnListClose)
            OnListClose(this);
    }
    m_button->update();
}

void TZorv_DBEditListBox::DropDown() {
    EditKeyDown(Qt::Key_Down, Qt::NoModifier, this);
}

bool TZorv_DBEditListBox::EditKeyDown(int key, Qt::KeyboardModifiers mods, QObject* sender) {
    if (key == Qt::Key_Down) {
        if (!m_listOpen) {
            ShowList(true);
            if (m_listOpen)
                SelectListRow(1);
        } else {
            SelectListRow(4);
        }
        return true;
    }
    if (m_listOpen && key == Qt::Key_Up) {
        SelectListRow(3);
        return true;
    }
    if (m_listOpen && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        ShowList(false);
        return true;
    }
    int k = key;
    if (OnKeyClick)
        OnKeyClick(sender, k, mods);
    return k == 0;
}

bool TZorv_DBEditListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (EditKeyDown(k->key(), k->modifiers(), m_edit))
                return true;
            // The Enter character never reaches the edit.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut && m_listOpen) {
            ShowList(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------ search menu

TIndeksFindPopUpMenu::TIndeksFindPopUpMenu(QWidget* parent) : QMenu(parent) {
    addAction(QStringLiteral("Szukaj indeksu wg"))->setEnabled(false);
    addSeparator();
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional); // a stored unknown value checks none
    const char* names[] = {"symbolu", "nazwy", "serii", "kodu kr.", "nr partii"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = addAction(QString::fromUtf8(names[i]));
        a->setCheckable(true);
        group->addAction(a);
        m_choices[i] = a;
        connect(a, &QAction::triggered, this, [this, i] { click(i + 1); });
    }
    m_choices[2]->setVisible(false);
    connect(this, &QMenu::aboutToShow, this, &TIndeksFindPopUpMenu::CheckSetup);
}

void TIndeksFindPopUpMenu::Attach(QWidget* form, const QString& prefName) {
    Form = form;
    PrefName = prefName;
    CheckSetup();
}

void TIndeksFindPopUpMenu::CheckSetup() {
    if (PrefName.isEmpty() || !Form)
        throw EPopUpError(
            QStringLiteral("Ustaw właściwości obiektu %1").arg(QStringLiteral("TIndeksFindPopUpMenu")).toStdString());
    LoadChoice();
}

void TIndeksFindPopUpMenu::LoadChoice() {
    QSettings s;
    const QString key = QStringLiteral("WinPrefs/") + Form->objectName() + QLatin1Char('/') + PrefName;
    if (!s.contains(key)) {
        click(1);
        return;
    }
    bool ok = false;
    const int n = s.value(key).toString().toInt(&ok);
    if (ok && n >= 1 && n <= 5)
        click(n);
    else
        for (QAction* a : m_choices)
            a->setChecked(false);
}

void TIndeksFindPopUpMenu::click(int n) {
    m_choices[n - 1]->setChecked(true);
    SaveChoice();
    if (OnChoice)
        OnChoice(m_choices[n - 1]);
}

void TIndeksFindPopUpMenu::SaveChoice() {
    if (!Form)
        return;
    for (int i = 0; i < 5; ++i)
        if (m_choices[i]->isChecked())
            QSettings().setValue(QStringLiteral("WinPrefs/") + Form->objectName() + QLatin1Char('/') + PrefName,
                                 QString::number(i + 1));
}

QString TIndeksFindPopUpMenu::GetValue() const {
    const QString* values[] = {&SymbolValue, &NazwaValue, &SeriaValue, &KodKrValue, &NrPartiiValue};
    for (int i = 0; i < 5; ++i)
        if (m_choices[i]->isChecked())
            return *values[i];
    return QString();
}

void TIndeksFindPopUpMenu::ShowSeria() {
    m_choices[2]->setVisible(true);
}

} // namespace kalvero
