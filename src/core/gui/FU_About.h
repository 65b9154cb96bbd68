#pragma once

#include <QDialog>

class QLabel;

namespace kalvero {

// "O programie...": the program's name, its version and the database's version.
class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget* parent = nullptr);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_version;
    QLabel* m_dbVersion;
};

extern TF_About* F_About;

} // namespace kalvero
