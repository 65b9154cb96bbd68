#pragma once

#include <QWidget>

class QLineEdit;

namespace kalvero {

// Changes the login's own server password: the old one, the new one twice. Closes only on success.
class TF_ChangePswrd : public QWidget {
    Q_OBJECT
public:
    explicit TF_ChangePswrd(QWidget* parent = nullptr);
    // True when the password was changed (the window then closes).
    bool Change();

private:
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_repeat;
};

} // namespace kalvero
