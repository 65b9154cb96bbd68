/*
 * Fills a work window with an information icon, the caption in larger bold type and a notice that
 * the window will come in a later program version. Equal stretches above and below keep the three
 * labels vertically centred. The class name is not displayed, just kept for className(). The
 * labels are children of the widget and are deleted with it.
 */
#include "FU_Placeholder.h"

#include <QFont>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kalvero {

TF_WorkPlaceholder::TF_WorkPlaceholder(const QString& className, const QString& caption, QWidget* parent)
    : QWidget(parent), m_className(className) {
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    lay->addStretch();
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    lay->addWidget(icon);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("lblTytul"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    auto* text =
        new QLabel(QStringLiteral("To okno zostanie udostępnione w jednej z kolejnych wersji programu."), this);
    text->setObjectName(QStringLiteral("lblOpis"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    lay->addWidget(text);
    lay->addStretch();
}

} // namespace kalvero
