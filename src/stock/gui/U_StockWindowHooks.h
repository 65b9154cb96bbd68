#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace kalvero {

// What the stock windows ask of the windows of libraries above them. Each library sets its hooks when it installs
// itself; a hook left unset leaves its command doing nothing (or disabled, where the window says so).

// Makes the sales document of a stock document (the sales library sets it).
std::function<bool(const QString& dokTransUid)>& WystawDokSprzedazyHook();
// Opens the receivables (tryb 1) or liabilities (tryb 2) of a client, `wWalucie` 1 for a foreign-currency document
// (the sales library sets it).
std::function<void(int tryb, int idOdbiorcy, int wWalucie)>& PokazNaleznosciHook();
// Opens the sales-documents window at one document; false when it could not (the sales library sets it).
std::function<bool(const QString& dokSprzUid)>& PokazDokumentSprzedazyHook();
// Opens the purchase register at a receipt's supplier invoice (the sales library sets it).
std::function<void(int idOdbiorcy, const QString& dokTransUid, const QString& nrFaktury)>& PokazRejestrZakupuHook();

// The pallet registrations of a stock-document line, as a widget put on the lines' side panel (the printing
// library sets it). Unset: the page stays empty.
std::function<QWidget*(const QString& dokUid, const QString& pozUid, QWidget* parent)>& RejestracjaPaletHook();
// Opens the label window for a stock-document line (the printing library sets it).
std::function<void(const QString& dokUid, const QString& pozUid)>& EtykietaPozycjiHook();

// Operations of other subsystems offered in the stock-document window's options menu, by the menu item's name
// ("miPozycjeZlecenia", "miRozchodSurowcowDoPW", "miImportDokumentu", "miImportDokumentuTXT", "miImportKolektor")
// and in its period button's menu ("miEksportDokumentu", "miEksportDokumentuBezCenZakupu",
// "miExportDokumentuTXTkomplet"), set by the library that does them. An item without one stays disabled.
QHash<QString, std::function<void(QWidget* window, const QString& dokUid)>>& OperacjeDokumentuZewnetrzne();

// Reloads the quick-sale window's lines after a picker wrote into its document (the sales library sets it when
// that window exists). Unset: nothing to reload.
std::function<void()>& OdswiezPozycjeSzybkiejSprzedazyHook();

// What the stocktaking window asks of the data collector's import: the counts of one sheet, read from the file the
// collector's program writes.
struct TImportKolektoraArkusza {
    int inwId = 0;
    QString nrArkusza;
    int startLp = 0; // the first line number given, 0 when none was
    QString nazwaPliku;
};
// Opens the data collector's import onto a stocktaking sheet; `poImporcie` runs after each import while `odbiorca`
// lives, once however often the import is opened (the exchange library sets it). Unset: not available.
std::function<void(const TImportKolektoraArkusza& arkusz, QObject* odbiorca, std::function<void()> poImporcie)>&
ImportKolektoraArkuszaHook();

} // namespace kalvero
