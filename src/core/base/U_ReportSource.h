#pragma once

#include <QString>
#include <variant>

namespace kalvero {

// The current document of a window that can print, as the print dispatcher reads it. Each window that
// prints fills the one structure of its kind; the dispatcher tells the windows apart by it.

// The sales document bound to the current stock document.
struct TZorv_DokSprzData {
    QString UID;
    int NrMag = -1;
    QString Typ;
    int NrDok = 0;
};

// The stock-documents window.
struct TDokListDocument {
    int ListLevel = -1; // 3 lines, 2 documents, 1 document codes, -1 none
    int CurrRodzaj = 0; // 1 receipt, 2 issue
    int CurrKodDok = -1;
    int CurrNrDok = 0;
    QString CurrTypDokSprz;
    QString CurrNazwaRaportu;
    QString DokUID;             // field UID of its document dataset
    QString DokUIDDokSprzedazy; // field UID_DokSprzedazy
    TZorv_DokSprzData DokSprzData;
};

// The sales-documents window.
struct TDokSprzedazyDocument {
    bool Editing = false; // its document dataset is being edited or inserted
    QString TypDok;       // GetTypDok: the selected kind
    int NrDokumentu = 0;
    QString UID;
    int NrMag = -1;
};

// The quick invoice and receipt window.
struct TSzybkaFakturaDocument {
    int Page = 0; // the active page of its page control
    bool MaFakture = false;
    bool MaDokument = false;
    bool FaEditing = false;
    bool DokEditing = false;
    QString FaTyp;
    int FaNrDok = 0;
    QString FaUID;
    int DokKodDok = -1;
    int DokNrDok = 0;
    QString DokNazwaRaportu;
    QString DokUID; // the stock document's UID, for the template print window
};

// The payments register.
struct TWplatyDocument {
    QString WplUID; // blank when there is no current payment
    bool Editing = false;
    QString Typ; // "K", "O", "W", "C", "D"
    QString UID; // field UID of its dataset
};

struct TInwDocument {
    bool Editing = false;
    int InwID = 0;
};

struct TZamowieniaDocument {
    bool Editing = false;
    QString UID;
};

struct TNryZlecenDocument {
    bool Browsing = true;
    QString ZlecenieUID;
};

struct TZamowieniaWlasneDocument {
    bool Browsing = true;
    QString ZamWlUID;
};

struct TUpustyKlientaDocument {
    bool Browsing = true;
    int IDOdbiorcy = 0;
};

struct TKartOpDocument {
    bool Browsing = true;
    QString KartOpUID;
};

struct TKlienciDocument {
    bool Browsing = true;
    int IDOdbiorcy = 0;
};

// The notes browser: the current note of its list.
struct TPrzegladNotDocument {
    bool HasRows = false;
    int ID = 0;
};

using TReportDocument =
    std::variant<std::monostate, TDokListDocument, TDokSprzedazyDocument, TSzybkaFakturaDocument, TWplatyDocument,
                 TInwDocument, TZamowieniaDocument, TNryZlecenDocument, TZamowieniaWlasneDocument,
                 TUpustyKlientaDocument, TKartOpDocument, TKlienciDocument, TPrzegladNotDocument>;

// What a window offers the print dispatcher. The work windows implement it through their common base, so
// the dispatcher asks the active window without knowing the windows, and the windows answer without
// knowing the report engine.
class IReportSource {
public:
    virtual ~IReportSource() = default;
    // The window's class name as the report registry names report owners ("TF_DokList").
    virtual QString ReportOwnerClass() const = 0;
    // The window's caption, the title of the parameter window.
    virtual QString ReportCaption() const = 0;
    // The current document now; std::monostate when the window hands over nothing.
    virtual TReportDocument CurrentDocument() const = 0;
};

} // namespace kalvero
