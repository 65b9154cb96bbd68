#pragma once

#include <QString>

class QWidget;

namespace kalvero {

// Registers the exchange windows and the stock-document window's exchange commands.
void InstallExchangeWindows();

// The stock-document window's exchange commands on its current document (`window` is that window).
void EksportXML(QWidget* window, const QString& docUid, int mode);
void ImportXML(QWidget* window, const QString& docUid);
void EksportTXT(QWidget* window, const QString& docUid);
// Open the text import and the collector import for the document.
void ImportTXT(QWidget* window, const QString& docUid);
void ImportKolektor(QWidget* window, const QString& docUid);

} // namespace kalvero
