#pragma once

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace kalvero {

// The bottom row of the transfer and import windows: the status line "P_Uwagi", the run button "btnDo" (disabled
// until the window's fields allow a run) and "btnClose".
struct TFkBottomBar {
    QLabel* status = nullptr;
    QPushButton* run = nullptr;
    QPushButton* close = nullptr;
};
TFkBottomBar AddFkBottomBar(QBoxLayout* layout, QWidget* owner);

} // namespace kalvero
