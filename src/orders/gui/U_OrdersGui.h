#pragma once

#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace kalvero {

class DbConnection;
class TDataSet;
class TDataWindow;

// What the two order windows build and check alike.
namespace OrdersGui {

inline const QString kZeroUID = QStringLiteral("00000000-0000-0000-0000-000000000000");

DbConnection& Conn();
// A dataset without a current row: closed or empty.
bool Pusty(const TDataSet* ds);
QPushButton* Przycisk(const QString& name, const QString& text);
QLabel* Etykieta(const QString& name, const QString& text = {});
// The grid's popup "Zapisz do CSV", under the name `nazwa` gives at that moment.
void MenuCSV(TDataWindow* window, QTableView* grid, std::function<QString()> nazwa);

// While an order window exists, the mouse wheel moves the current row as the arrow keys do, in the whole program.
class TKolkoNaStrzalki {
public:
    TKolkoNaStrzalki();
    ~TKolkoNaStrzalki();
    TKolkoNaStrzalki(const TKolkoNaStrzalki&) = delete;
    TKolkoNaStrzalki& operator=(const TKolkoNaStrzalki&) = delete;
};

} // namespace OrdersGui
} // namespace kalvero
