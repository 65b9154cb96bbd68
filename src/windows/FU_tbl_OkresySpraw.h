#pragma once

#include "U_DataWindow.h"

namespace kalvero {

// The accounting periods ("ROK OBROTOWY"): a read-only grid and an editing panel driven by the navigator.
class TF_tbl_OkresySpraw : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_OkresySpraw(QWidget* parent = nullptr);
    TZorv_DBNav* navigator() const { return Navigator(); }
    TDataSet* table() const { return MainDataSet(); }

private:
    QWidget* m_panel = nullptr;
};

} // namespace kalvero
