/*
 * Keeps the fixed field names and captions of document codes and the plain text and number
 * conversions around them. A stored definition passes through Rozbierz to become a list of names,
 * Pozostale works out which offered names can still be added, and Zloz turns a list back into the
 * stored text. NumerFunkcji reads a function's number from its shown name, and KierunekFunkcji
 * looks up the directions for such a number. The statement functions only return SQL text, which
 * the caller runs and binds. Apart from constant tables built on first use, no state is kept
 * between calls.
 */
#include "U_KodyDok.h"

#include <QHash>

namespace kalvero {

namespace KodyDok {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Opis and NrZlecenia occur in PolaZawartosci too, so a name alone does not tell a
// header field from a line field.
const QStringList& PolaNaglowka() {
    static const QStringList l = {
        QStringLiteral("Nr_Mag"),         QStringLiteral("Prefix"),        QStringLiteral("Suffix"),
        QStringLiteral("IDOdbWew"),       QStringLiteral("Nr_Faktury"),    QStringLiteral("Data_Faktury"),
        QStringLiteral("Termin_Zaplaty"), QStringLiteral("Zamowienie"),    QStringLiteral("ZamowienieNaDzien"),
        QStringLiteral("Opis"),           QStringLiteral("Nr_MagPMM"),     QStringLiteral("Z_UID_DokTrans"),
        QStringLiteral("DokSprz_NrDok"),  QStringLiteral("DataZaladunku"), QStringLiteral("NrZlecenia"),
        QStringLiteral("SymbDysp"),       QStringLiteral("SymbBran"),      QStringLiteral("UID_tblPracownicy")};
    return l;
}

// A name added here or in PolaNaglowka also needs an entry in EtykietaPola, otherwise it is shown
// under its raw field name.
const QStringList& PolaZawartosci() {
    static const QStringList l = {QStringLiteral("IloscNetto"),     QStringLiteral("IndeksKlienta"),
                                  QStringLiteral("ZSLPJmKlienta"),  QStringLiteral("CenaZbytuNetto"),
                                  QStringLiteral("WskaznikZmiany"), QStringLiteral("CenaProducenta"),
                                  QStringLiteral("RabatProcent"),   QStringLiteral("UpustProcent"),
                                  QStringLiteral("IDProducenta"),   QStringLiteral("IDKrajuPochTowaru"),
                                  QStringLiteral("Konto"),          QStringLiteral("NrZlecenia"),
                                  QStringLiteral("Regal"),          QStringLiteral("TerminPrzydDoSpoz"),
                                  QStringLiteral("NrPartiiWpr"),    QStringLiteral("NrZezwSanepidu"),
                                  QStringLiteral("Opis"),           QStringLiteral("Kolor"),
                                  QStringLiteral("ID_OpakDef"),     QStringLiteral("ZSLPNrWagonu")};
    return l;
}

QString EtykietaPola(const QString& pole) {
    // The keys must be written in lower case, because the look-up lowers the name first:
    // "Nr_MagPMM" is searched as "nr_magpmm" and gives "Magazyn docelowy". A key with a capital
    // letter would never be found.
    static const QHash<QString, QString> labels = {
        {QStringLiteral("nr_mag"), QStringLiteral("Magazyn")},
        {QStringLiteral("prefix"), QStringLiteral("Prefiks numeru")},
        {QStringLiteral("suffix"), QStringLiteral("Sufiks numeru")},
        {QStringLiteral("idodbwew"), QStringLiteral("Dział")},
        {QStringLiteral("nr_faktury"), QStringLiteral("Nr faktury")},
        {QStringLiteral("data_faktury"), QStringLiteral("Data faktury")},
        {QStringLiteral("termin_zaplaty"), QStringLiteral("Termin zapłaty")},
        {QStringLiteral("zamowienie"), QStringLiteral("Zamówienie")},
        {QStringLiteral("zamowienienadzien"), QStringLiteral("Zamówienie na dzień")},
        {QStringLiteral("opis"), QStringLiteral("Opis")},
        {QStringLiteral("nr_magpmm"), QStringLiteral("Magazyn docelowy")},
        {QStringLiteral("z_uid_doktrans"), QStringLiteral("Dokument źródłowy")},
        {QStringLiteral("doksprz_nrdok"), QStringLiteral("Nr dok. sprzedaży")},
        {QStringLiteral("datazaladunku"), QStringLiteral("Data załadunku")},
        {QStringLiteral("nrzlecenia"), QStringLiteral("Nr zlecenia")},
        {QStringLiteral("symbdysp"), QStringLiteral("Symbol dyspozytora")},
        {QStringLiteral("symbbran"), QStringLiteral("Symbol branży")},
        {QStringLiteral("uid_tblpracownicy"), QStringLiteral("Pracownik")},
        {QStringLiteral("iloscnetto"), QStringLiteral("Ilość netto")},
        {QStringLiteral("indeksklienta"), QStringLiteral("Indeks klienta")},
        {QStringLiteral("zslpjmklienta"), QStringLiteral("JM klienta")},
        {QStringLiteral("cenazbytunetto"), QStringLiteral("Cena zbytu netto")},
        {QStringLiteral("wskaznikzmiany"), QStringLiteral("Było / winno być")},
        {QStringLiteral("cenaproducenta"), QStringLiteral("Cena producenta")},
        {QStringLiteral("rabatprocent"), QStringLiteral("Rabat %")},
        {QStringLiteral("upustprocent"), QStringLiteral("Upust %")},
        {QStringLiteral("idproducenta"), QStringLiteral("Producent")},
        {QStringLiteral("idkrajupochtowaru"), QStringLiteral("Kraj pochodzenia")},
        {QStringLiteral("konto"), QStringLiteral("Konto")},
        {QStringLiteral("regal"), QStringLiteral("Regał")},
        {QStringLiteral("terminprzyddospoz"), QStringLiteral("Termin przydatności")},
        {QStringLiteral("nrpartiiwpr"), QStringLiteral("Nr partii")},
        {QStringLiteral("nrzezwsanepidu"), QStringLiteral("Nr zezwolenia sanepidu")},
        {QStringLiteral("kolor"), QStringLiteral("Kolor")},
        {QStringLiteral("id_opakdef"), QStringLiteral("Opakowanie")},
        {QStringLiteral("zslpnrwagonu"), QStringLiteral("Nr wagonu")},
    };
    // A field without a caption comes back exactly as passed in, not lowered.
    return labels.value(pole.toLower(), pole);
}

// The result follows the order of the definition, not that of `available`, and a name repeated in
// the definition is repeated in the result. With Opis and Nr_Faktury available, "opis,
// Kolor,NR_FAKTURY," gives Opis, Nr_Faktury: Kolor is dropped and the empty part after the last
// comma is skipped.
QStringList Rozbierz(const QString& definicja, const QStringList& available) {
    QStringList out;
    for (const QString& raw : definicja.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        for (const QString& a : available)
            if (a.compare(name, Qt::CaseInsensitive) == 0) {
                // The spelling of `available` is taken rather than the typed one, so later users
                // get the name as the field list has it. The break keeps one definition entry from
                // matching twice.
                out << a;
                break;
            }
    }
    return out;
}

// The names are written without escaping, so a name containing a comma would be read back by
// Rozbierz as two names.
QString Zloz(const QStringList& pola) {
    QString out;
    for (const QString& p : pola)
        out += p + QLatin1Char(',');
    return out;
}

// Both conditions are checked by full passes over the short lists. For offered Prefix, Opis,
// Nr_Mag, chosen "opis" and available Nr_Mag, Opis the result is Nr_Mag: Prefix is not available
// and Opis is already chosen.
QStringList Pozostale(const QStringList& oferowane, const QStringList& wybrane, const QStringList& available) {
    QStringList out;
    for (const QString& o : oferowane) {
        bool chosen = false;
        for (const QString& w : wybrane)
            chosen = chosen || w.compare(o, Qt::CaseInsensitive) == 0;
        bool has = false;
        for (const QString& a : available)
            has = has || a.compare(o, Qt::CaseInsensitive) == 0;
        if (!chosen && has)
            out << o;
    }
    return out;
}

// The pairs stand in the order of the function numbers, so a row must not be moved or removed.
// Number 1 reads {1, 0}, receipts only, and number 4 reads {1, 1}, both directions.
bool KierunekFunkcji(int kod, bool& p, bool& r) {
    // Kod 1..16: receipts (first), issues (second).
    static const bool table[16][2] = {{1, 0}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {1, 0}, {0, 1}, {1, 0},
                                      {1, 1}, {1, 0}, {1, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}};
    // This guard keeps the index below within 0..15. On false p and r are left untouched, so the
    // caller must test the result before using them.
    if (kod < 1 || kod > 16)
        return false;
    p = table[kod - 1][0];
    r = table[kod - 1][1];
    return true;
}

// Without a dot the whole text is read, so "7" gives 7. Blanks around the number are ignored, and
// a leading zero does not change the base: "08. X" gives 8.
int NumerFunkcji(const QString& nazwa) {
    const int dot = nazwa.indexOf(QLatin1Char('.'));
    bool ok = false;
    const int n = (dot < 0 ? nazwa : nazwa.left(dot)).trimmed().toInt(&ok);
    // Empty text and text such as "abc." fail the conversion and give -1, a number that
    // KierunekFunkcji rejects.
    return ok ? n : -1;
}

// The first number of each pair is the value of the type, the second the text shown for it.
QList<QPair<int, QString>> Typy() {
    return {{0, QStringLiteral("nie wybrane")},
            {1, QStringLiteral("zaliczki")},
            {2, QStringLiteral("rozliczenie zaliczek")}};
}

QString FunkcjeSql() {
    return QStringLiteral("SELECT Kod, Nazwa, P, R FROM tslFunkcjeDok ORDER BY Kod");
}

QString KierunkiSql() {
    return QStringLiteral("SELECT Kod, Nazwa FROM tslKierunkiRozchodu ORDER BY Nazwa");
}

// No order is requested here, so the rows may come in any sequence.
QString KartotekiZaliczekSql() {
    return QStringLiteral("SELECT * FROM tslKartMag WHERE TypKartoteki = 2");
}

QString TypyDokSprzedazySql() {
    return QStringLiteral("select * from toolSysVars where VAR_Group = 'DokSp' order by VAR_ValueI");
}

// Kolejnosc decides the order first; VAT only settles rows that share the same Kolejnosc.
QString StawkiVatSql() {
    return QStringLiteral("SELECT VAT FROM tslVAT ORDER BY Kolejnosc, VAT");
}

// Both variants take the same two parameters in the same order, Nr_Mag and then Rodzaj, so a
// caller can switch between them without binding differently.
QString KodyMagazynuSql(bool wycofane) {
    // A code whose Wycofany is NULL counts as in use. Comparing with false alone would leave such
    // codes out of both lists.
    return wycofane ? QStringLiteral("SELECT * FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = ? AND "
                                     "Wycofany = true ORDER BY KodDok ASC")
                    : QStringLiteral("SELECT * FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = ? AND "
                                     "(Wycofany = false OR Wycofany IS NULL) ORDER BY KodDok ASC");
}

} // namespace KodyDok

} // namespace kalvero
