/*
 * Builds the small widgets, navigators and CSV popup of an order window, writes or clears the
 * header's employee together with the box that shows the surname, and turns wheel events into
 * arrow keys. Database lookups go through the one connection given by Conn. The wheel filter is a
 * single object installed on the application, and a count of living TKolkoNaStrzalki objects
 * decides when it is active.
 */
#include "U_OrdersGui.h"

#include "FU_DBNav.h"
#include "U_DataWindow.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MyDB.h"
#include "U_ZamowieniaDb.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QWheelEvent>

namespace kalvero::OrdersGui {

namespace {

class TFiltrKolka : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Non-widget receivers such as QWindow pass through, so that Qt can still route the event
        // to the widget under the pointer.
        if (e->type() != QEvent::Wheel || !o->isWidgetType())
            return false;
        const auto* w = static_cast<QWheelEvent*>(e);
        QKeyEvent k(QEvent::KeyPress, w->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(o, &k);
        // Swallowing the event keeps the view from scrolling as well. One wheel event gives one
        // key press whatever its size: deltas of 120 and 240 both move one row.
        return true;
    }
};
TFiltrKolka* g_filtr = nullptr;
int g_okna = 0;

} // namespace

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

bool Pusty(const TDataSet* ds) {
    return !ds->active() || ds->isEmpty();
}

QPushButton* Przycisk(const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

QLabel* Etykieta(const QString& name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

TZorv_DBNav* Nawigator(TDataWindow* window, TDataSet* ds, const QString& name, QWidget* edit, QWidget* editFocus,
                       QWidget* grid) {
    TZorv_DBNav* nav = window->MakeNavigator(ds, name);
    nav->EditEnable = edit;
    nav->EditFocus = editFocus;
    nav->BrowseFocus = grid;
    return nav;
}

void MenuCSV(TDataWindow* window, QTableView* grid, std::function<QString()> nazwa) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the window as context object, the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(grid, &QWidget::customContextMenuRequested, window,
                     [window, grid, nazwa = std::move(nazwa)](const QPoint& p) {
                         QMenu menu(window);
                         QAction* csv = menu.addAction(QStringLiteral("Zapisz do CSV"));
                         // A dismissed menu returns null, so nothing is exported.
                         if (menu.exec(grid->viewport()->mapToGlobal(p)) == csv)
                             window->Guarded([&] { ExportGridToCSV(grid, nazwa(), window); });
                     });
}

void UstawPracownika(TDataSet* naglowek, QLineEdit* pole, const QString& pracownikKlienta) {
    QString prac = pracownikKlienta;
    QString nazwisko;
    if (prac.isEmpty())
        std::tie(prac, nazwisko) = ZamowieniaDb::PracownikZalogowany(Conn(), G().CurrentUser);
    else
        nazwisko = ZamowieniaDb::NazwiskoPracownika(Conn(), prac);
    // With no employee found the field becomes null, not an empty text.
    naglowek->fieldByName(QStringLiteral("UID_Pracownika")).setValue(prac.isEmpty() ? QVariant() : QVariant(prac));
    pole->setText(nazwisko);
}

bool UsunPracownika(QObject* o, QEvent* e, TDataSet* naglowek, QLineEdit* pole) {
    if (o != pole || e->type() != QEvent::KeyPress || !naglowek->isEditing() ||
        static_cast<QKeyEvent*>(e)->key() != Qt::Key_Delete)
        return false;
    naglowek->fieldByName(QStringLiteral("UID_Pracownika")).clear();
    pole->clear();
    return true;
}

TKolkoNaStrzalki::TKolkoNaStrzalki() {
    if (!g_filtr)
        g_filtr = new TFiltrKolka;
    if (g_okna++ == 0)
        qApp->installEventFilter(g_filtr);
}

TKolkoNaStrzalki::~TKolkoNaStrzalki() {
    // With two windows the count goes 2, 1, 0, and only the last step removes the filter.
    if (--g_okna == 0 && g_filtr)
        qApp->removeEventFilter(g_filtr);
}

} // namespace kalvero::OrdersGui
