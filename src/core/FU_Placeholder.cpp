/*
 * Builds a top-level window that only tells the user, in Polish, that the window called className
 * is not yet available, keeping globalName as its object name.
 */
#include "FU_Placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kalvero {

TF_Placeholder::TF_Placeholder(const QString& globalName, const QString& className, QWidget* parent)
    : QWidget(parent, Qt::Window), m_className(className) {
    setObjectName(globalName);
    setWindowTitle(className);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Okno %1 nie jest jeszcze dostępne w tej wersji programu.").arg(className),
                              this));
}

} // namespace kalvero
