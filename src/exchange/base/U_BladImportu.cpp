#include "U_BladImportu.h"

#include "U_DokMagXml.h"
#include "U_SysExceptions.h"

namespace kalvero {

bool PrzerywaImport(const EDatabaseError& e) {
    const QString state = e.sqlState();
    // Classes 08 (connection), 53 (resources), 57 (operator intervention: cancel, termination, shutdown), 58 and XX
    // (the server's own faults); no state at all is a failure of the driver or the socket.
    return ZatrzymanyPrzezInnego(e) || state.isEmpty() || state.startsWith(QLatin1String("08")) ||
           state.startsWith(QLatin1String("53")) || state.startsWith(QLatin1String("57")) ||
           state.startsWith(QLatin1String("58")) || state.startsWith(QLatin1String("XX"));
}

QString TekstBleduImportu(const std::exception& e) {
    if (dynamic_cast<const EDokMagXmlError*>(&e))
        return QString::fromStdString(e.what());
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e); db && !db->errors().isEmpty()) {
        if (ZatrzymanyPrzezInnego(*db))
            return TekstZatrzymaniaImportu();
        bool found = false;
        QString text;
        TSysExceptions::TranslateADOError(db->errors().first(), found, text);
        if (found)
            return text;
        if (db->sqlState().startsWith(QLatin1String("KV")))
            return db->message();
    }
    return QStringLiteral("Baza danych odrzuciła dane z pliku.");
}

QString TekstNieudanegoKsiegowania(const std::exception& e, const QString& plik) {
    const auto* db = dynamic_cast<const EDatabaseError*>(&e);
    // The text of an import stopped by another user's says already that nothing was written.
    if (db && ZatrzymanyPrzezInnego(*db))
        return TekstZatrzymaniaImportu();
    return TekstBleduImportu(e) +
           QStringLiteral("\nZ pliku %1 nie zaksięgowano żadnej pozycji: plik zachował swoją nazwę i można go "
                          "zaksięgować ponownie.")
               .arg(plik);
}

} // namespace kalvero
