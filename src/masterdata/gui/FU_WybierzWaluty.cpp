/*
 * Lets the user tick currencies from a freshly downloaded rate table and stores the ticked symbols
 * in the WalDoPob settings group. The first showing queues one download; its rows become checkable
 * lines, ticked where the saved choice already names them. Saving reads the ticks back, writes the
 * settings, reloads the group and replaces the shared list behind WybraneWaluty(). SysVars may be
 * null: the list then opens without a saved choice, and nothing can be saved.
 */
#include "FU_WybierzWaluty.h"

#include "FU_Dialog.h"
#include "U_ColumnsWhole.h"
#include "U_KursyWalutUi.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_WinPrefs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_WybierzWaluty::TF_WybierzWaluty(QWidget* parent)
    : TDataWindow(QStringLiteral("F_WybierzWaluty"), QStringLiteral("Wybierz waluty do dodania"), parent) {
    auto* v = new QVBoxLayout(this);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lstWaluty"));
    m_lista->setRootIsDecorated(false);
    m_lista->setUniformRowHeights(true);
    m_lista->setHeaderLabels({QStringLiteral("Opis"), QStringLiteral("Symbol")});
    // Otherwise the header would stretch the last column and override the fit-to-contents mode of
    // the symbol.
    m_lista->header()->setStretchLastSection(false);
    m_lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lista->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    v->addWidget(m_lista, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_lista);
    auto* b = new QHBoxLayout;
    m_wszystko = new QPushButton(QStringLiteral("&Wybierz wszystko"), this);
    m_wszystko->setObjectName(QStringLiteral("btnWybierzWszystko"));
    m_odwroc = new QPushButton(QStringLiteral("Odwróć"), this);
    m_odwroc->setObjectName(QStringLiteral("btnOdwroc"));
    m_zapisz = new QPushButton(QStringLiteral("&Zapisz"), this);
    m_zapisz->setObjectName(QStringLiteral("btnZapisz"));
    m_anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    m_anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    b->addWidget(m_wszystko);
    b->addWidget(m_odwroc);
    b->addStretch(1);
    b->addWidget(m_zapisz);
    b->addWidget(m_anuluj);
    v->addLayout(b);
    // One loop serves both buttons. Without invert every line ends up checked; with it a checked
    // line becomes unchecked and an unchecked one checked.
    auto setAll = [this](bool invert) {
        for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = m_lista->topLevelItem(i);
            it->setCheckState(0, invert && it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    };
    connect(m_wszystko, &QPushButton::clicked, this, [setAll] { setAll(false); });
    connect(m_odwroc, &QPushButton::clicked, this, [setAll] { setAll(true); });
    // A refused save keeps the window open with its ticks, so the user can correct the choice.
    connect(m_zapisz, &QPushButton::clicked, this, [this] {
        if (Zapisz())
            CloseWindow();
    });
    connect(m_anuluj, &QPushButton::clicked, this, [this] { CloseWindow(); });
    resize(420, 480);
}

void TF_WybierzWaluty::AfterShowData() {
    if (m_pobrane)
        return;
    // Set before the timer fires, so showing the window again cannot queue a second download or
    // overwrite the user's ticks.
    m_pobrane = true;
    // The zero timer puts the download off until control is back in the event loop, after the show
    // handling. With this window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { Guarded([this] { PobierzListeKursow(); }); });
}

void TF_WybierzWaluty::PobierzListeKursow() {
    // Reloaded first so that the ticks reflect the stored choice rather than values read earlier.
    if (SysVars)
        SysVars->ReloadGroup(QStringLiteral("WalDoPob"));
    const QStringList wybrane = WybraneZUstawienia(
        SysVars ? SysVars->GetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane")) : QString());
    m_lista->clear();
    // Without a table (a table without currencies fails the download too) there is nothing to choose: the user is
    // told why and the window closes rather than stand empty.
    if (!m_kw.Pobierz()) {
        PokazBladPobierania(m_kw, this, QStringLiteral("Bez tabeli kursów nie ma walut do wybrania."));
        CloseWindow();
        return;
    }
    for (const TZorv_Waluta& w : m_kw.Dane.Waluty) {
        // Column 1 holds the bare symbol, which Zaznaczone reads back; column 0 is only for
        // reading, such as "EUR - euro". The tree owns the line.
        auto* it = new QTreeWidgetItem(m_lista, {w.Symbol + QStringLiteral(" - ") + w.Nazwa, w.Symbol});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Letter case is ignored, so a saved "eur" still ticks EUR.
        it->setCheckState(0, wybrane.contains(w.Symbol, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TF_WybierzWaluty::Zaznaczone() const {
    QStringList out;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        if (m_lista->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << m_lista->topLevelItem(i)->text(1);
    return out;
}

// Returns false, with nothing written, both when no line is ticked and when SysVars is null; only
// the first case shows a message.
bool TF_WybierzWaluty::Zapisz() {
    const QStringList kody = Zaznaczone();
    if (kody.isEmpty()) {
        ShowDialog(dkBlad, QStringLiteral("\r\nNie wybrano żadnych pozycji"), dbZamknij, nullptr, 1,
                   QStringLiteral("0"), true);
        return false;
    }
    if (!SysVars)
        return false;
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane"), UstawienieZWybranych(kody).trimmed());
    // These two entries of the same group are emptied on every save, so their former contents do
    // not outlive a change of choice.
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("ostatnia_tabela"), QStringLiteral(""));
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("ostatnia_data"), QStringLiteral(""));
    SysVars->ReloadGroup(QStringLiteral("WalDoPob"));
    // Code that reads the shared list sees the new choice without parsing the setting again.
    WybraneWaluty() = kody;
    Delay(1000);
    return true;
}

} // namespace kalvero
