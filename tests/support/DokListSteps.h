#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace kalvero::test {

// In the stock-documents window at its list of codes, the user's way to a code's documents: the direction's button
// (issues or receipts), the code typed into the search and Enter, then the button that opens its documents.
inline void OpenDocumentsOfCode(QWidget* dokList, bool rozchod, int kod) {
    QTest::mouseClick(dokList->findChild<QToolButton*>(rozchod ? "btnR" : "btnP"), Qt::LeftButton);
    auto* find = dokList->findChild<QLineEdit*>("edFind");
    find->setText(QString::number(kod));
    QTest::keyClick(find, Qt::Key_Return);
    QTest::mouseClick(dokList->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
}

} // namespace kalvero::test
