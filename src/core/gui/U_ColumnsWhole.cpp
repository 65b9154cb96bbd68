#include "U_ColumnsWhole.h"

#include "U_WinPrefs.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

namespace kalvero {

namespace {

// Lives with the grid: watches the window being shown and the grid's rows, and grows the window once after them.
class TColumnsWhole : public QObject {
public:
    TColumnsWhole(QWidget* form, QAbstractItemView* grid) : QObject(grid), m_form(form), m_grid(grid) {
        setObjectName(QStringLiteral("ColumnsWhole"));
        form->installEventFilter(this);
        // A list on a page not shown yet is measured when its page is shown.
        grid->installEventFilter(this);
        if (QAbstractItemModel* m = grid->model()) {
            const auto queue = [this] { queueGrowth(); };
            connect(m, &QAbstractItemModel::modelReset, this, queue);
            connect(m, &QAbstractItemModel::rowsInserted, this, queue);
            connect(m, &QAbstractItemModel::columnsInserted, this, queue);
            connect(m, &QAbstractItemModel::layoutChanged, this, queue);
        }
        if (form->isVisible())
            queueGrowth();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((watched == m_form || watched == m_grid) && e->type() == QEvent::Show)
            queueGrowth();
        return QObject::eventFilter(watched, e);
    }

private:
    void queueGrowth() {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            m_queued = false;
            if (m_form && m_grid && m_form->isVisible() && m_grid->isVisibleTo(m_form))
                GrowToShowColumns(m_form, m_grid);
        });
    }

    QPointer<QWidget> m_form;
    QPointer<QAbstractItemView> m_grid;
    bool m_queued = false;
};

// Lives with a list box: widens it to its widest entry whenever entries come or change. Entries added one by one are
// measured one by one: a long list is filled in one pass.
class TEntriesWhole : public QObject {
public:
    explicit TEntriesWhole(QComboBox* box) : QObject(box), m_box(box) {
        setObjectName(QStringLiteral("EntriesWhole"));
        QAbstractItemModel* m = box->model();
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { measure(first, last); });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) { measure(from.row(), to.row()); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { measure(0, m_box->count() - 1); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { measure(0, m_box->count() - 1); });
        measure(0, box->count() - 1);
    }

private:
    void measure(int first, int last) {
        for (int i = std::max(first, 0); i <= last && i < m_box->count(); ++i)
            m_widest = std::max(m_widest, m_box->fontMetrics().horizontalAdvance(m_box->itemText(i)) +
                                              (m_box->itemIcon(i).isNull() ? 0 : m_box->iconSize().width() + 4));
        if (m_widest == 0)
            return;
        // As the box reckons its own width when it fits its contents: the widest entry in the style's frame, arrow
        // and margins.
        QStyleOptionComboBox opt;
        opt.initFrom(m_box);
        opt.editable = m_box->isEditable();
        const int needed =
            m_box->style()
                ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(m_widest, m_box->fontMetrics().height()), m_box)
                .width();
        if (m_box->maximumWidth() < needed)
            m_box->setMaximumWidth(needed);
        if (m_box->minimumWidth() < needed)
            m_box->setMinimumWidth(needed);
    }

    QComboBox* m_box;
    int m_widest = 0;
};

} // namespace

void ShowEntriesWhole(QComboBox* box) {
    if (!box || box->findChild<TEntriesWhole*>(QStringLiteral("EntriesWhole"), Qt::FindDirectChildrenOnly))
        return;
    new TEntriesWhole(box);
}

void ShowColumnsWhole(QWidget* form, QAbstractItemView* grid) {
    if (!form || !grid || grid->findChild<TColumnsWhole*>(QStringLiteral("ColumnsWhole"), Qt::FindDirectChildrenOnly))
        return;
    new TColumnsWhole(form, grid);
}

} // namespace kalvero
