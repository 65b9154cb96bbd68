#pragma once

#include <QObject>

namespace kalvero {

// While it exists, every turn of the mouse wheel anywhere in the program becomes a press of the Up arrow (turned
// forward) or the Down arrow (backward) in the focused control, so a list moves row by row instead of scrolling away
// from its current record. Windows that work this way own one for their lifetime.
class TWheelAsArrows : public QObject {
public:
    explicit TWheelAsArrows(QObject* owner);
    ~TWheelAsArrows() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kalvero
