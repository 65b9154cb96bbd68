#pragma once

#include "U_SalesDb.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kalvero {

// The database calls of the sales tools: the batch tools (invoice and stock-document copies, recurring invoices,
// real issues for virtual invoices), the sales, duplicate and note browsers, the client analysis and the purchase
// register. Typed values travel as bound parameters only.

// --- lists the tools choose from ---
DbRows ListaOkresowSpraw(DbConnection& c);          // Symbol, DataOd, DataDo
DbRows ListaMagazynow(DbConnection& c);             // Nr_Mag, Nazwa
DbRows KodyDokRozchodu(DbConnection& c, int nrMag); // KodDok, NazwaKodu: the sale issue codes
DbRows KodyDokMagazynu(DbConnection& c, int nrMag); // KodDok, Nazwa
DbRows ListaTras(DbConnection& c);                  // Nr, Nazwa

// A document made by one of the batch tools: its number as listed and its UID.
struct TNowyDokument {
    QString nr, uid;
};

// Recurring invoices: the clients due on the sale date (IDODbiorcy, TypDok, TypInd) and one client's invoice.
DbRows ListaOdbDoFaktCykl(DbConnection& c, const QDate& dataSprzedazy, const QString& typ, bool indeksyWydane,
                          std::optional<int> trasa);
struct TFakturaCykliczna {
    int nrMag = 0;
    int idOdbiorcy = 0;
    QString typDok;
    int kodDok = 0;
    QDate dataWystawienia, dataSprzedazy;
    QString sposobZaplaty;
    int terminDni = 0;
    QString typPozycji; // "C", "W" or "CW"
};
std::optional<TNowyDokument> TworzFaktureCykliczna(DbConnection& c, const TFakturaCykliczna& f);
// "C" for 1, "W" for 2, "CW" for 3, else empty.
QString TypPozycjiCyklicznej(int typInd);

// Invoice copies: the invoices of a kind, warehouse, number range and period (UID, NrDok, IDODbiorcy) and one copy.
DbRows ListaFakturDoKopii(DbConnection& c, const QString& typ, int nrMag, int nrOd, int nrDo, const QDate& od,
                          const QDate& doDnia);
std::optional<TNowyDokument> KopiujFakture(DbConnection& c, const QString& uid, const QDate& dataWystawienia,
                                           const QDate& dataSprzedazy, int nrMag, int centrumSprzedazy);
// Stock-document copies: the documents of a code, warehouse, number range and period and one copy.
DbRows ListaDokDoKopii(DbConnection& c, int kodDok, int nrMag, int nrOd, int nrDo, const QDate& od,
                       const QDate& doDnia);
std::optional<TNowyDokument> KopiujDokument(DbConnection& c, const QString& uid, const QDate& data, int nrMag);

// Real issues for virtual invoices: the invoices of a period (UID, NrDok, IDODbiorcy, FaZatw; an empty date is
// open), the stock check, the shortages (WK, Indeks, Nazwa, Potrzeba, Stan, Brak) and the issue itself, which
// approves the invoice's lines in the same transaction when asked and a document was made. Returns the number of
// documents made or remade.
DbRows ListaFakturWirt(DbConnection& c, int nrMag, const QDate& od, const QDate& doDnia);
bool BrakStanuWzWirt(DbConnection& c, const QString& uid, int nrMag, int wirtDlaMag);
DbRows BrakiWzWirt(DbConnection& c, const QString& uid, int nrMag, int wirtDlaMag);
int TworzWzZWirt(DbConnection& c, const QString& uid, int nrMag, int wirtDlaMag, bool zatwierdz);

// --- the sales browser ---
// Kind letter "F" or "P"; payment filter nullopt all, 0 unpaid, 1 paid, 2 unpaid past due.
DbRows PrzegladSprzedazy(DbConnection& c, int nrMag, const QString& litera, std::optional<int> klient,
                         const QString& okres, std::optional<int> co);
struct TPodsumowanieFaktury {
    Currency brutto, zaplacono, pozostalo, nieZaksFK;
    bool zatwierdzone = false;
};
std::optional<TPodsumowanieFaktury> PodsumowanieFaktury(DbConnection& c, const QString& uid);
// The numbers of the stock documents correcting a sales document, found by the document's own key.
QStringList KorektyDokumentu(DbConnection& c, const QString& uid);
DbRows WplatyFaktury(DbConnection& c, int nrMag, const QString& uid); // Kwota, Data, Dokument

// --- duplicates and notes ---
DbRows ListaDuplikatow(DbConnection& c, int nrMag, const QString& okres, std::optional<int> klient);
DbRows ListaNot(DbConnection& c, int nrMag, const QString& okres, std::optional<int> klient,
                std::optional<int> nrFaktury);
// The delete statements for the traced-change dialog.
TZmianaStatusu UsunieDuplikatu(const QString& uid);
TZmianaStatusu UsuniecieNoty(int id);

// --- the client analysis ---
struct TKlientInfo {
    QString nazwa, nip, ulica, kodPocztowy, miasto, waluta;
};
std::optional<TKlientInfo> KlientInfo(DbConnection& c, int idOdbiorcy);
DbRows NaleznosciOdbiorcy(DbConnection& c, int idOdbiorcy);
DbRows ZamowieniaOdbiorcy(DbConnection& c, int nrMag, int idOdbiorcy);
DbRows ZleceniaOdbiorcy(DbConnection& c, int nrMag, int idOdbiorcy);
// "NIP: x. Adres: street. code city", parts only when not empty.
QString DaneFirmy(const TKlientInfo& k);

// --- the purchase register ---
// Payment filter: 1 unpaid, 2 paid, anything else all; client 0 is every supplier.
TBoundSql ListaRejZakupu(int nrMag, int idOdbiorcy, int filtrZaplaty);
// The lines and the payments of one purchase-register entry, in the order they were entered and paid.
TBoundSql PozycjeRejZakupu(const QString& uid);
TBoundSql WplatyRejZakupu(const QString& uid);
// The VAT of a line: net × rate / 100 to the grosz, half away from zero; a rate that is no number is 0.
Currency PodatekVAT(Currency netto, const QString& vat);
// Net plus VAT of an invoice's lines, and its payments; nullopt when there are none.
std::optional<Currency> SumaSzczegolowRejZakupu(DbConnection& c, const QString& uid);
std::optional<Currency> SumaWplatRejZakupu(DbConnection& c, const QString& uid);
// The mismatch text of the lines' total against the amount due; empty when they agree to the grosz.
QString NiezgodnoscRejZakupu(Currency sumaSzczegolow, Currency kwota);
DbRows GrupyPodatkowe(DbConnection& c, const QString& waluta); // Name, Value
bool KlientIstnieje(DbConnection& c, int idOdbiorcy);

// A whole number typed into a filter: nullopt for empty text, a text that is no whole number gives `ok` false.
std::optional<int> LiczbaZFiltra(const QString& text, bool* ok);

// The purchase register's datasets (q_RejZakupu, q_RejZakupuSzcz, q_RejZakupuWplaty), opened by its window.
QList<DataSetDef> ZbioryRejestruZakupu();

} // namespace kalvero
