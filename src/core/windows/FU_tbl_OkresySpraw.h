#pragma once

#include <QWidget>

class QTableView;

namespace kalvero {

class TDataSet;
class TDataSetModel;
class TZorv_DBNav;

// The accounting periods ("ROK OBROTOWY"): a read-only grid and an editing panel driven by the navigator.
class TF_tbl_OkresySpraw : public QWidget {
    Q_OBJECT
public:
    explicit TF_tbl_OkresySpraw(QWidget* parent = nullptr);
    ~TF_tbl_OkresySpraw() override;
    TZorv_DBNav* navigator() const { return m_nav; }
    TDataSet* table() const { return m_ds; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDataSet* m_ds = nullptr;
    TDataSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_panel = nullptr;
    TZorv_DBNav* m_nav = nullptr;
};

} // namespace kalvero
