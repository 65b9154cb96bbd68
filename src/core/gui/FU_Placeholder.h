#pragma once

#include <QWidget>

namespace kalvero {

// Stands for a work window whose own unit is not written yet, so the menu already reaches it.
class TF_WorkPlaceholder : public QWidget {
    Q_OBJECT
public:
    TF_WorkPlaceholder(const QString& className, const QString& caption, QWidget* parent = nullptr);
    QString className() const { return m_className; }

private:
    QString m_className;
};

} // namespace kalvero
