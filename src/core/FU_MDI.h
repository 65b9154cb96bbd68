#pragma once

#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace kalvero {

// The main MDI window. It is created disabled and enabled by a successful login.
class TF_MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MDI(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }
    void setStatusText(const QString& text);
    QString statusText() const;

private:
    QMdiArea* m_mdi;
    QLabel* m_status;
};

extern TF_MDI* F_MDI;

} // namespace kalvero
