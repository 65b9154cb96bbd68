#pragma once

// The set-up most benchmarks' scratch databases start from, as script text put in front of their own: the
// dictionaries of one warehouse and a thousand clients. Each part is the same statements the benchmarks ran before.
#include "U_DbConnection.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace kalvero::bench {

// The unit "szt" bare, as whole numbers, or named "sztuka" as whole numbers (the window benchmarks' one).
inline constexpr const char* kJednostka = "(JM) VALUES ('szt')";
inline constexpr const char* kJednostkaCala = "(JM, Precyzja) VALUES ('szt', 0)";
inline constexpr const char* kJednostkaSztuka = "(JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0)";
// Warehouse 1 issuing FIFO in Łódź: "Magazyn", or "Główny" (the window benchmarks' one).
inline constexpr const char* kMagazyn = "(1, 'Magazyn', 'Łódź', 1)";
inline constexpr const char* kMagazynGlowny = "(1, 'Główny', 'Łódź', 1)";
inline constexpr const char* kVat23 = "('23')";
inline constexpr const char* kVat23i8 = "('23'), ('8')";

// Card file 1 "Towary", the unit, the VAT rates and the warehouses (rows of Nr_Mag, Nazwa, Miasto, MetodaRozchodu).
inline QString Slowniki(const char* vat = kVat23, const char* magazyny = kMagazyn, const char* jednostka = kJednostka) {
    return QStringLiteral("\nINSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);\n"
                          "INSERT INTO tslJednostkaMiary %1;\n"
                          "INSERT INTO tslVAT (VAT) VALUES %2;\n"
                          "INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES %3;\n")
        .arg(QString::fromUtf8(jednostka), QString::fromUtf8(vat), QString::fromUtf8(magazyny));
}

// The dictionaries of the window benchmarks: the named unit, VAT 23 and warehouse "Główny".
inline QString SlownikiOkien() {
    return Slowniki(kVat23, kMagazynGlowny, kJednostkaSztuka);
}

// Clients 1 to 1,000 named "Klient <n>".
inline QString TysiacKlientow() {
    return QStringLiteral("\nINSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) SELECT i, 'Klient ' || i FROM "
                          "generate_series(1, 1000) i;\n");
}

// Document codes of warehouse 1 (rows of Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok).
inline constexpr const char* kKodPZ = "(1, 101, 'PZ', 'Zakup', 1, 1)";
inline constexpr const char* kKodPW = "(1, 114, 'PW', 'Przychód', 1, 14)";
inline constexpr const char* kKodWZ = "(1, 201, 'WZ', 'Sprzedaż', 2, 2)";
inline constexpr const char* kKodRW = "(1, 213, 'RW', 'Rozchód', 2, 13)";
inline QString KodyDok(std::initializer_list<const char*> kody) {
    QStringList rows;
    for (const char* k : kody)
        rows << QString::fromUtf8(k);
    return QStringLiteral("\nINSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES %1;\n")
        .arg(rows.join(QStringLiteral(", ")));
}

// Turns the user triggers of the tables off, to load a history straight into them as a migration would, or on again.
inline QString Wyzwalacze(bool wlaczone, std::initializer_list<const char*> tabele) {
    QString out = QStringLiteral("\n");
    for (const char* t : tabele)
        out += QStringLiteral("ALTER TABLE %1 %2 TRIGGER USER;\n")
                   .arg(QString::fromUtf8(t), wlaczone ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"));
    return out;
}

// A receipt '{PZ}' (code 101, 2 January 2026, client 1) of `ilosc` of each card-file item whose index matches
// `wzorzec` (a LIKE pattern) at 2.00 net, booked by the engine in one transaction.
inline void PrzyjecieTowarow(DbConnection& db, int ilosc, const QString& wzorzec = QStringLiteral("%")) {
    DbTransaction tx(db);
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES ('{PZ}', 1, 101, 0, '2026-01-02', 1, 'ZŁ')"));
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                           "SELECT '{PZ}', 1, Indeks, ?, 2, 2.46, '23' FROM tblKartOp WHERE Indeks LIKE ?"),
            {ilosc, wzorzec});
    tx.commit();
}

} // namespace kalvero::bench
