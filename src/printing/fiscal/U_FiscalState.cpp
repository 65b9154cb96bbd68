/*
 * Turns the fiscal printer's status word and clock into Polish texts and message boxes, and lists
 * the serial ports. The functions that judge a state or a date work on the values passed to them,
 * so one reading of the printer can be given to several of them. GetPrinterStateText does the
 * reading itself and hands back the word it described. ListComPorts splits the CR LF text that
 * EnumSerialPorts joins, so both must keep the same separator.
 */
#include "U_FiscalState.h"

#include "DravoltPorts.h"
#include "U_Dravolt.h"
#include "U_Globals.h"
#include "U_SysExceptions.h"

#include <exception>

namespace kalvero {

QString PrinterStateToText(uint16_t state, const QString& prefix) {
    static const struct {
        uint16_t bit;
        const char* set;
        const char* clear;
    } table[] = {
        {DF::ONL, "on-line (ONL)", nullptr},
        {DF::PE, "brak papieru (PE)", nullptr},
        {DF::ERR, "błąd mechanizmu/sterownika (ERR)", nullptr},
        {DF::FSK, "drukarka jest w trybie fiskalnym (FSK)", "drukarka jest w trybie szkoleniowym (nie-FSK)"},
        {DF::CMD, "ostatni rozkaz został wykonany poprawnie (CMD)", nullptr},
        {DF::PAR, "drukarka jest w trybie transakcji (PAR)", nullptr},
        {DF::TRF, "ostatnia transakcja została zakończona poprawnie (TRF)", nullptr},
    };
    QString text;
    for (const auto& row : table) {
        // A null text gives no line. State 0 therefore still yields one line, the training-mode
        // text of FSK, the one entry with a text for a clear bit.
        const char* line = StateHas(state, row.bit) ? row.set : row.clear;
        if (line)
            text += prefix + QString::fromUtf8(line) + QStringLiteral("\r\n");
    }
    return text;
}

std::optional<FiscalMessage> ReadinessProblem(uint16_t state) {
    if (StateHas(state, DF::ONL) && StateHas(state, DF::PAR))
        return std::nullopt;
    if (StateHas(state, DF::PE))
        return FiscalMessage{QStringLiteral("Zabrakło papieru, proszę uzupełnić"), FiscalIcon::Warning};
    if (StateHas(state, DF::ERR))
        return FiscalMessage{QStringLiteral("Wystąpił błąd mechanizmu/sterownika"), FiscalIcon::Error};
    if (!StateHas(state, DF::ONL))
        return FiscalMessage{QStringLiteral("Drukarka nie jest w trybie ON-LINE"), FiscalIcon::Information};
    // ONL is set here, since the test above returns without it, so the bit that made the first
    // test fail must be PAR.
    return FiscalMessage{QStringLiteral("Drukarka nie jest w trybie transakcji"), FiscalIcon::Warning};
}

QList<FiscalMessage> TransactionEndProblems(uint16_t state) {
    QList<FiscalMessage> boxes;
    if (StateHas(state, DF::TRF))
        return boxes;
    // With TRF clear and CMD set only the transaction box appears; with both clear the command box
    // comes first.
    if (!StateHas(state, DF::CMD))
        boxes.append({QStringLiteral("Komenda nie została poprawnie wykonana !"), FiscalIcon::Warning});
    boxes.append({QStringLiteral("Transakcja nie została zakończona !"), FiscalIcon::Error});
    return boxes;
}

std::optional<FiscalMessage> ClockProblem(const QDateTime& printerTime, const QDate& today) {
    if (!printerTime.isValid())
        return FiscalMessage{QStringLiteral("Błąd pobrania czasu zegara drukarki fiskalnej"), FiscalIcon::Error};
    if (printerTime.date() == today)
        return std::nullopt;
    return FiscalMessage{QStringLiteral("Data zegara drukarki (%1) jest niezgodna z datą zegara komputera (%2).")
                                 .arg(FormatShortDate(printerTime.date()), FormatShortDate(today)) +
                             QStringLiteral("\r\nProszę zsynchronizować zegary obu urządzeń wg czasu rzeczywistego"),
                         FiscalIcon::Warning};
}

QString EnumSerialPorts() {
    QStringList names;
    for (const dravolt::ComPort& p : dravolt::ComPorts())
        names << p.name;
    return names.join(QStringLiteral("\r\n"));
}

bool ListComPorts(QStringList& list) {
    try {
        const QString ports = EnumSerialPorts();
        // Splitting an empty text would give a list with one empty name, so the case of no ports
        // has to be turned into an empty list here.
        list = ports.isEmpty() ? QStringList() : ports.split(QStringLiteral("\r\n"));
        return true;
    } catch (const std::exception& e) {
        // The listing only fills the settings window's port list: a failure leaves the list as it was.
        SysExceptions().LogLocalError(QStringLiteral("ListComPorts"), TSysExceptions::ErrorClassName(e),
                                      QString::fromLocal8Bit(e.what()));
        return false;
    }
}

uint16_t GetPrinterStateText(const QString& prefix, QString& text) {
    // The word is read once, then described and returned, so the text and the return value belong
    // to the same reading.
    const uint16_t state = df::GetState();
    text = PrinterStateToText(state, prefix);
    return state;
}

} // namespace kalvero
