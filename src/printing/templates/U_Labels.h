#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kalvero {
// A label job that the print queue did not take.
class ERAWPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
} // namespace kalvero

namespace kalvero::labels {

// The label printers' command languages, in the order of the window's "Emulacja" list.
enum class TEmulation { ZPL = 0, EPL = 1, SPL2 = 2 };
// How Polish letters reach the printer, in the order of the window's "kodowanie" list.
enum class TCoding { CP1250 = 0, ASCII = 1, HEX = 2 };

// The template files' extension of a language, without the dot ("zpl", "epl", "spl2").
QString TemplateExtension(TEmulation e);

// The ordered Name=Value list a label is filled from. Setting a name that exists replaces its value.
class TLabelValues {
public:
    void Set(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    bool Has(const QString& name) const;
    const QList<QPair<QString, QString>>& Items() const { return m_items; }
    QStringList Lines() const;

private:
    QList<QPair<QString, QString>> m_items;
};

// A value made safe for a field of that language: control characters are dropped, and the characters that
// would start a command (ZPL "^" and "~") are dropped or the quote that would end a quoted field (EPL, SPL2) is
// escaped, so a value can never add printer commands of its own.
QString SafeValue(const QString& value, TEmulation e);

// Fills the template in one pass: every "<name>" of the list becomes its (safe) value. Text that comes from a
// value is never searched again, and a "<" that starts no known name stays as it is.
QString FillTemplate(const QString& text, const TLabelValues& values, TEmulation e);

// The EPL text directive "<str|x|y|font|width|[alignment|]text>" as EPL "A" commands, one per wrapped line;
// an empty text when the directive is malformed.
QString TekstEPL(const QString& line);
// For EPL: every line holding "<str|" replaced by TekstEPL of it.
QString ExpandEPL(const QString& text);

// The job's bytes in code page 1250; ASCII folds the Polish letters to plain ones, HEX writes each of them as
// "_" and its two hexadecimal digits in code page 1250 (ZPL's hexadecimal field escape).
QByteArray Koduj(const QString& text, TCoding coding);

// The SSCC of a pallet without and with its check digit: prefix + the number in seven digits.
struct TSscc {
    QString sscc;
    QString withCheckDigit;
};
TSscc MakeSscc(const QString& prefix, int number);

// The quantity per pallet: exact decimal division, rounded half up to `precision` decimals (0 to 3).
QString QuantityPerPallet(const QString& quantity, int pallets, int precision);

// The values typed in the label window.
struct TLabelInputs {
    QString expiry;      // as shown, "dd-MM-yyyy"; not a date when blank or unfinished
    QString packages;    // "Ilość opakowań na palecie"
    int digits = 3;      // "Uzupełniaj zerami do"
    QString packageCode; // "Kod opakowania zbiorczego"
    QString netMass;     // "Masa netto"
    QString copiesText;  // "ilość kopii" as typed
    QString freeText;    // "Informacja dowolna"
    int pallets = 1;     // "Ilość palet"
    int startNumber = 1; // "Drukuj od numeru"
};

// Sets the window's own values of one print, before the pallets (the expiry-date family, packages, quantity).
void SetWindowValues(TLabelValues& values, const TLabelInputs& in);

// What one print needs from outside: a pallet number from the log (numbering on), giving a number back when its
// label could not be sent, and sending one job (throws with the reason when it fails).
struct TLabelServices {
    std::function<int(int from)> takeNumber;
    std::function<void(int number)> releaseNumber;
    std::function<void(const QByteArray& job)> send;
};

struct TLabelPrint {
    QString templateText;
    TEmulation emulation = TEmulation::ZPL;
    TCoding coding = TCoding::CP1250;
    int copies = 1;         // ZPL sends each label this many times; EPL and SPL2 once
    bool numbering = false; // pallet numbers from the log
    QString ssccPrefix;     // NrJednKodujacej of the record
};

// Prints one label per pallet; returns the pallet numbers printed. A failing send gives its number back and
// throws on, so no number is kept for a label that was not printed.
QList<int> PrintLabels(TLabelValues& values, const TLabelInputs& in, const TLabelPrint& p, const TLabelServices& s);

} // namespace kalvero::labels
