#pragma once

#include <QString>
#include <functional>

class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTableView;
class QWidget;

namespace kalvero {

class DbConnection;
class TDataSet;
class TDataWindow;
class TZorv_DBNav;

// What the two order windows build and check alike.
namespace OrdersGui {

inline const QString kZeroUID = QStringLiteral("00000000-0000-0000-0000-000000000000");

DbConnection& Conn();
// A dataset without a current row: closed or empty.
bool Pusty(const TDataSet* ds);
QPushButton* Przycisk(const QString& name, const QString& text);
QLabel* Etykieta(const QString& name, const QString& text = {});
// The window's navigator over `ds`, enabling `edit` while a row is edited, with the focus on `editFocus` then and on
// `grid` while browsing.
TZorv_DBNav* Nawigator(TDataWindow* window, TDataSet* ds, const QString& name, QWidget* edit, QWidget* editFocus,
                       QWidget* grid);
// The grid's popup "Zapisz do CSV", under the name `nazwa` gives at that moment.
void MenuCSV(TDataWindow* window, QTableView* grid, std::function<QString()> nazwa);

// The employee of an order from its client: the client's own employee, else the logged-in one; written into the
// header's UID_Pracownika and shown in `pole`.
void UstawPracownika(TDataSet* naglowek, QLineEdit* pole, const QString& pracownikKlienta);
// Delete in the employee box while the header is edited clears the employee; true when the key was taken.
bool UsunPracownika(QObject* o, QEvent* e, TDataSet* naglowek, QLineEdit* pole);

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
