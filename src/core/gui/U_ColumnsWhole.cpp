#include "U_ColumnsWhole.h"

#include "U_WinPrefs.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace kalvero {

namespace {

// Lives with the grid: watches the window being shown and the grid's rows, and grows the window once after them.
class TColumnsWhole : public QObject {
public:
    TColumnsWhole(QWidget* form, QAbstractItemView* grid) : QObject(grid), m_form(form), m_grid(grid) {
        setObjectName(QStringLiteral("ColumnsWhole"));
        form->installEventFilter(this);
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
        if (watched == m_form && e->type() == QEvent::Show)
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

} // namespace

void ShowColumnsWhole(QWidget* form, QAbstractItemView* grid) {
    if (!form || !grid || grid->findChild<TColumnsWhole*>(QStringLiteral("ColumnsWhole"), Qt::FindDirectChildrenOnly))
        return;
    new TColumnsWhole(form, grid);
}

} // namespace kalvero
