// The lines page's options menu and price-list button of the quick sale: the stock-document pickers open on the
// stock document of the chosen list row and, once they have written, re-read this window's lines.
#include "FU_Cennik.h"
#include "FU_DBNav.h"
#include "FU_SelectPozycje.h"
#include "FU_SzybkaFaktura.h"
#include "U_NavButtons.h"
#include "U_WinManager.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace kalvero {

void TF_SzybkaFaktura::buildOpcje(QBoxLayout* row) {
    m_btnCennik = new QPushButton(QStringLiteral("Cennik"));
    m_btnCennik->setObjectName(QStringLiteral("btnCennik"));
    row->addWidget(m_btnCennik);
    m_btnOpcje = new QPushButton(QStringLiteral("&Opcje"));
    m_btnOpcje->setObjectName(QStringLiteral("btnDTSZOptions"));
    auto* menu = new QMenu(m_btnOpcje);
    menu->setObjectName(QStringLiteral("pmDTSZOptions"));
    const auto dodaj = [this, menu](const char* name, const QString& text, void (TF_SzybkaFaktura::*fn)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
    };
    dodaj("miStaleIndeksy", QStringLiteral("&1. Stałe indeksy"), &TF_SzybkaFaktura::miStaleIndeksyClick);
    dodaj("miPozycjeDoKorekty", QStringLiteral("&2. Pozycje do korekty"), &TF_SzybkaFaktura::miPozycjeDoKorektyClick);
    dodaj("miOpakowaniaDoRozliczenia", QStringLiteral("&3. Opakowania do rozliczenia"),
          &TF_SzybkaFaktura::miOpakowaniaDoRozliczeniaClick);
    m_btnOpcje->setMenu(menu);
    row->addWidget(m_btnOpcje);
    connect(m_btnCennik, &QPushButton::clicked, this, [this] { Guarded([this] { btnCennikClick(); }); });
}

// A picker writes into the stock document, so a line half-typed is dropped first (without the navigator's own
// steps, which would ask about it).
bool TF_SzybkaFaktura::opcjeDostepne(bool zListy) {
    if (m_pages->currentIndex() != 1)
        return false;
    if (!zListy)
        return true;
    if (!m_maDokument || m_dokTransUID.isEmpty())
        return false;
    if (edytowana(m_poz))
        m_navPoz->DefaultAction(navbCANCEL);
    return true;
}

void TF_SzybkaFaktura::miStaleIndeksyClick() {
    if (opcjeDostepne(true))
        OtworzStaleIndeksy(m_dokTransUID);
}

void TF_SzybkaFaktura::miPozycjeDoKorektyClick() {
    if (korekta() && opcjeDostepne(true))
        OtworzPozycjeDoKorekty(m_dokTransUID);
}

void TF_SzybkaFaktura::miOpakowaniaDoRozliczeniaClick() {
    if (opcjeDostepne(false) && !m_dokTransUID.isEmpty())
        OtworzOpakowania(m_dokTransUID, false);
}

void TF_SzybkaFaktura::btnCennikClick() {
    if (!m_poz->active() || (m_poz->isEmpty() && !m_poz->isEditing()))
        return;
    const int wk = int(m_poz->fieldByName(QStringLiteral("WK")).asInteger());
    const QString indeks = m_poz->fieldByName(QStringLiteral("Indeks")).asString();
    if (auto* cennik = qobject_cast<TF_Cennik*>(ShowMyForm(QStringLiteral("TF_Cennik"))))
        cennik->UstawFiltrIndeksu(wk, indeks);
}

} // namespace kalvero
