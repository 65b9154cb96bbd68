#pragma once

#include "U_KursyPobieranie.h"

#include <QStringList>

class QPainter;
class QSize;

namespace kalvero {

// A window that shows the download's progress and is re-read after it (the rates window).
class IKursyWidok {
public:
    virtual ~IKursyWidok() = default;
    virtual void EtykietaPobierania(const QString& tekst) = 0;
    virtual void PoPobraniu() = 0;
};

// The program's downloader: its last table is what the desktop paints.
TZorv_KursyWalut& KW();
// The codes whose rates a download stores and the desktop paints (the setting "WalDoPob"/"wybrane").
QStringList& WybraneWaluty();

// Downloads the current table and stores the rates of the chosen currencies, all or none, with a progress
// window whose "Przerwij" stops it. Returns false at once while a run is under way; false when the download or
// the storing failed (the user has been told why).
bool AktualizujKursyWalut_pobierz();
// Tells the user why a download failed (nothing for a successful one), followed by `skutek` when given: what the
// failure means where it happened.
void PokazBladPobierania(const TZorv_KursyWalut& kw, QWidget* owner = nullptr, const QString& skutek = {});
// Paints the last downloaded table's chosen rates at the top left of the desktop.
void RysujKursyWalut(QPainter& p, const QSize& area);
// Opens the currency choice.
void PokazWybierzWaluty();

} // namespace kalvero
