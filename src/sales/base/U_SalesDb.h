#pragma once

#include "U_BoundSql.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kalvero {

struct DataSetDef;

// The database calls of the sales documents, one typed function each. Typed values travel as bound parameters
// only; the database numbers, binds, values and flags the documents.

// The list statement of the sales-documents window with its bound values: the headers of one warehouse, kind and
// accounting period (all of them with `wszystkie`, else only `uid` when given), with the computed status columns.
TBoundSql ListaDokSprzedazy(bool wszystkie, int nrMag, const QString& typ, const QString& okres, const QString& uid);
// The warehouse's own bank accounts for the document's bank list: ID, name with account number, default mark.
TBoundSql BankiWlasne(int nrMag);
// The advance settlements of a final invoice with a description of each advance invoice, oldest first.
TBoundSql RozliczeniaZaliczek(const QString& uidDokSprz);
// Documents of a warehouse in an accounting period (the status line's count).
int LiczbaDokSprzedazy(DbConnection& c, int nrMag, const QString& okres);

// Lines, totals per VAT rate and the value of a document.
DbRows DokSprzedazySzcz(DbConnection& c, const QString& uid);
DbRows DokSprzedazySuma(DbConnection& c, const QString& uid);
struct TWartoscDokSprz {
    Currency netto, brutto, vat;
};
std::optional<TWartoscDokSprz> DokSprzPodsumowanie(DbConnection& c, const QString& uid);

// Repricing of a saved document's lines. Null values (nullopt, empty text) are left unchanged.
struct TZmianaPozycji {
    QString uid;
    int wk = 0;
    QString indeks; // the firm's own item code of the line
    std::optional<Currency> oldCN, oldCB, oldU;
    QString oldV;
    std::optional<Currency> newCN, newCB, newU;
    QString newV;
    bool allItems = false;
};
int ZmienPozycje(DbConnection& c, const TZmianaPozycji& z);

// Candidate stock documents of a sales document being written (its own list, kept by the database).
struct TKryteriaListy {
    QString uid;         // the sales document's UID
    int nrMag = -1;      // -1: every warehouse
    QString typ;         // kind code
    QString klient;      // client filter, empty for all
    QString klientDok;   // the sales document's client
    QString dni;         // horizon in days, empty for none
    QString numery;      // comma-separated numbers, empty for none
    QString kodDok;      // document code, empty for none
    QString uidDokTrans; // one stock document, empty for none
    bool platnik = false;
};
DbRows ListaDokTrans(DbConnection& c, const TKryteriaListy& k);
DbRows ListaDokTransView(DbConnection& c, const QString& uid);
// Marks or unmarks one candidate; false when the database refuses the change.
bool ZaznaczDokTrans(DbConnection& c, const QString& uid, const QString& uidDokTrans, bool zaznacz,
                     const QString& klient);

// Number proposals.
struct TPrefixSuffix {
    QString prefix, suffix;
};
TPrefixSuffix PodpowiedzPrefixSuffix(DbConnection& c, int nrMag, const QDate& data, const QString& typ);
int NowyNumerDokumentu(DbConnection& c, const QString& okres, int nrMag, const QString& typ);
QString KolejnyNrIdent(DbConnection& c);

// A sales document made from one stock issue document; returns its UID.
struct TAutoDokSprz {
    int nrMag = 0;
    QString typ;
    QString uidDokTrans;
    QDate dataWystawienia, dataSprzedazy, dataZaliczki; // a null date: none given
    QString sposobZaplaty;
    int terminDni = 0;
    QString faktureOdebral, towarOdebral, nrRej;
    int idBanku = 0;
    QString przyczynaKorekty, opis;
    int centrumSprzedazy = 0;
    QString okresVat;
};
QString AutoCreateDokSprz(DbConnection& c, const TAutoDokSprz& a);

// Status indicators: 'Z' approved, 'P' fiscalised, 'D' printed. The statement and its values for the traced-change
// dialog, which runs it together with its log row.
struct TZmianaStatusu {
    QString sql;
    QVariantList args;
};
TZmianaStatusu ZmianaStatusu(const QString& uid, QChar status, bool wartosc);

// The sales document of a stock document (for printing), or nullopt.
struct TDaneDokSprz {
    QString uid;
    int nrMag = -1;
    QString typ;
    int nrDok = 0;
};
std::optional<TDaneDokSprz> DaneDokSprz(DbConnection& c, const QString& uid);
// The sales document a stock document is bound to; empty when none.
QString DokSprzedazyDokumentu(DbConnection& c, const QString& uidDokTrans);

// The client facts the windows fill in from.
struct TKlientSprz {
    QString nazwa, sposobZaplaty, ulica, kodPocztowy, miasto, nip;
    int dniDoZaplaty = 0;
    QDate dataOswiadczenia;
    int bankWlasny = 0;
    int platnik = 0;
};
std::optional<TKlientSprz> KlientSprz(DbConnection& c, int idOdbiorcy);
// What the seller's block of a printed invoice still lacks in the firm's own record (client 1), named as the client
// window names the fields; empty when nothing is missing.
QStringList BrakiDanychFirmy(DbConnection& c);
// The sentence that tells the user what to fill in and where; empty when nothing is missing.
QString KomunikatBrakowDanychFirmy(const QStringList& braki);
QStringList OsobyUprawnione(DbConnection& c, int idOdbiorcy, QChar rodzaj = QChar());
QStringList PojazdyUprawnione(DbConnection& c, int idOdbiorcy);
bool MaUpustyKlienta(DbConnection& c, int idOdbiorcy);
// The head of a sales document's preview: Typ, Prefix, NrDokumentu, Suffix, DataWystawienia and its client's
// Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto; no rows for an unknown document.
DbRows NaglowekPodgladuFaktury(DbConnection& c, const QString& uid);
// A stock document as the sales-document issue reads it: its head (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia,
// IDOdbiorcy, Waluta, UID_DokSprzedazy, DokSprz_Typ, DokSprz_NrDok, TypKorekty, DokSprz_DataSprz) and its code's
// Rodzaj, FnDok, Detal, Zal (the code takes advances) and Symbol; no rows for an unknown document.
DbRows DokTransDoWystawienia(DbConnection& c, const QString& dokTransUid);
// The VAT rates' symbols, in order.
QStringList StawkiVAT(DbConnection& c);
// The warehouse's default own bank (its ID), or an invalid value when it has none.
QVariant DomyslnyBankWlasny(DbConnection& c, int nrMag);
// The sales document kind a document code of the warehouse issues by default; empty when none.
QString TypDokSprzKodu(DbConnection& c, int nrMag, const QVariant& kodDok);

// Correcting notes.
struct TDokDoNoty {
    QString nazwaFirmy, adres, nip, nrFa, platnosc;
};
// The corrected document through its client's payer; nullopt when there is no such document.
std::optional<TDokDoNoty> DokumentDoNoty(DbConnection& c, const QString& uid);
int DodajNote(DbConnection& c, const QDate& data, int idOdbiorcy, const QString& uidFa, const QString& trescPrzed,
              const QString& trescPo);

// The note copy: the client's 20 most recently changed documents (Info, UID) and a document's note.
DbRows DokumentyKlienta(DbConnection& c, int idOdbiorcy);
std::optional<QString> NotatkaDokumentu(DbConnection& c, const QString& uid);

// The client's declared discounts and their application to a document.
struct TUpustKlienta {
    int idUpustu = 0;
    QString nazwa;
    Currency procent, limit;
};
QList<TUpustKlienta> UpustyKlienta(DbConnection& c, int idOdbiorcy);
Currency WartoscFaktury(DbConnection& c, const QString& uid);
struct TUdzielonyUpust {
    int idUpustu = 0;
    Currency procent, kwota;
};
void ZastosujUpustyKlienta(DbConnection& c, const QString& uid, int idOdbiorcy, const QList<TUdzielonyUpust>& upusty);

// Advance settlements.
QString DokSprzedazyInfo(DbConnection& c, const QString& uid);

// The dataset of the advance settlements window (q_RozliczenieZaliczek), opened by the window on its statements.
QList<DataSetDef> ZbioryRozliczenZaliczek();

} // namespace kalvero
