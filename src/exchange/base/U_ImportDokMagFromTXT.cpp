#include "U_ImportDokMagFromTXT.h"

#include "U_AnsiText.h"
#include "U_Currency.h"
#include "U_SysExceptions.h"
#include "U_TextLines.h"

#include <QCryptographicHash>
#include <QHash>
#include <QUuid>
#include <limits>
#include <optional>

namespace kalvero {

namespace {

constexpr int Pola = 23;

// Fields cut to their columns, counted from 1 as they stand in the line.
int Dlugosc(int pole) {
    switch (pole) {
    case 2:
        return 30;
    case 4:
    case 5:
    case 16:
        return 18;
    case 6:
        return 50;
    case 7:
        return 4;
    case 11:
        return 2;
    case 14:
        return 10;
    case 15:
        return 500;
    case 21:
        return 9;
    default:
        return -1;
    }
}

// A number of the file: what a price or quantity column can hold.
bool Liczba(const QString& s) {
    const std::optional<Currency> v = Currency::tryParse(s);
    return v && v->raw() < Currency::fromUnits(1000000000000LL).raw() &&
           v->raw() > -Currency::fromUnits(1000000000000LL).raw();
}

bool Calkowita(const QString& s) {
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

// What must be a number is checked before anything is written; the reason names the field.
QString SprawdzLiczby(const QStringList& f) {
    if (!Calkowita(f[0]))
        return QStringLiteral("pole 1 (kartoteka) \"%1\" nie jest liczbą całkowitą").arg(f[0]);
    if (!f[2].isEmpty() && !Calkowita(f[2]))
        return QStringLiteral("pole 3 (typ kartoteki) \"%1\" nie jest liczbą całkowitą").arg(f[2]);
    for (int p : {8, 9, 12, 13, 17, 18, 19, 20, 22})
        if (!f[p - 1].isEmpty() && !Liczba(f[p - 1]))
            return QStringLiteral("pole %1 \"%2\" nie jest liczbą").arg(p).arg(f[p - 1]);
    if (f[3].isEmpty())
        return QStringLiteral("pole 4 (indeks) jest puste");
    return {};
}

QVariant LiczbaLubNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QString NowyUid() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// numerator / denominator rounded to a whole number, halves to the even one; none past what an amount can hold.
std::optional<qint64> DzielDoParzystej(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q % 2 != 0)))
        ++q;
    constexpr __int128 limit = std::numeric_limits<qint64>::max() / Currency::Scale;
    if (q > limit || q < -limit)
        return std::nullopt;
    return qint64(q);
}

// A file line known by its content: the hash of its prepared fields.
QString SkrotLinii(const QStringList& pola) {
    return QString::fromLatin1(
        QCryptographicHash::hash(pola.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

Currency CzytajKwote(const QString& s) {
    return Currency::tryParse(QString(s).replace(QLatin1Char(','), QLatin1Char('.')).trimmed()).value_or(Currency());
}

} // namespace

QList<TLiniaIndeksu> CzytajPlikIndeksow(const QByteArray& data, QChar separator, bool naglowek, const QString& plik) {
    QList<TLiniaIndeksu> out;
    const QStringList lines = SplitTextLines(DecodeAnsiFile(data, plik));
    for (int i = naglowek ? 1 : 0; i < lines.size(); ++i) {
        QString line = lines[i];
        int start = 0;
        while (start < line.size() && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
            ++start;
        line = line.mid(start);
        if (line.trimmed().isEmpty())
            continue;
        TLiniaIndeksu l;
        l.nr = int(out.size());
        l.pola = line.split(separator);
        while (l.pola.size() < Pola)
            l.pola << QString();
        for (int p = 1; p <= l.pola.size(); ++p) {
            QString& f = l.pola[p - 1];
            f = f.trimmed();
            if (Dlugosc(p) > 0)
                f = f.left(Dlugosc(p));
            if (p == 8 || p == 9 || p == 12 || p == 13 || (p >= 17 && p <= 20) || p == 22)
                f.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        l.blad = SprawdzLiczby(l.pola);
        out << l;
    }
    return out;
}

DbRows ListaSegmentow(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT SymbolRynku, Nazwa FROM tslSegmenty ORDER BY SymbolRynku"));
}

QString NetToGross(const QString& price, const QString& vat) {
    const Currency netto = CzytajKwote(price);
    const Currency stawka = CzytajKwote(vat);
    // Amounts in ten-thousandths; gross in hundredths = net * (100 + VAT) / 100, to the grosz.
    const std::optional<qint64> grosze =
        DzielDoParzystej(__int128(netto.raw()) * (1000000 + stawka.raw()), __int128(100000000));
    return grosze ? Currency::fromRaw(*grosze * 100).toString() : QStringLiteral("0");
}

QString GrossToNet(const QString& price, const QString& vat) {
    const Currency brutto = CzytajKwote(price);
    const Currency stawka = CzytajKwote(vat);
    if (1000000 + stawka.raw() == 0)
        return QStringLiteral("0");
    const std::optional<qint64> grosze =
        DzielDoParzystej(__int128(brutto.raw()) * 1000000, __int128(1000000 + stawka.raw()) * 100);
    return grosze ? Currency::fromRaw(*grosze * 100).toString() : QStringLiteral("0");
}

QString PoprawStawkeVat(const QString& vat) {
    QString t = QString(vat).replace(QLatin1Char(','), QLatin1Char('.'));
    // A rate cut to two characters may end in its decimal point ("7." of "7.5").
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    const std::optional<Currency> v = Currency::tryParse(t);
    if (!v)
        return vat;
    return QString::number(DzielDoParzystej(v->raw(), Currency::Scale).value_or(0)).left(2);
}

TZorv_ImportDokMagFromTXT::TZorv_ImportDokMagFromTXT(DbConnection& c, const QString& docUid)
    : m_c(c), m_docUid(docUid) {}

void TZorv_ImportDokMagFromTXT::Run(const QByteArray& data, bool hasHeader, bool grossPrices, bool updateNames,
                                    bool importLines) {
    const QList<TLiniaIndeksu> linie = CzytajPlikIndeksow(data, Separator, hasHeader, Plik);
    const int razem = int(linie.size());
    if (razem <= 0)
        return;
    if (Postep)
        Postep(0, razem, QStringLiteral("Do przetworzenia %1 pozycji").arg(razem));
    // How many lines of each content the file has had so far: the second of two alike lines is a line of its own.
    QHash<QString, int> wystapienia;
    for (TLiniaIndeksu l : linie) {
        const QString skrot = SkrotLinii(l.pola);
        const int wystapienie = ++wystapienia[skrot];
        QString blad = l.blad;
        if (blad.isEmpty() && importLines && (l.pola[7].isEmpty() || l.pola[8].isEmpty()))
            blad = QStringLiteral("brak ilości lub ceny pozycji dokumentu");
        if (blad.isEmpty()) {
            const int nowe = Nowe, poprawione = Poprawione;
            try {
                DbTransaction tx(m_c);
                bool juz = false;
                if (ProcessItem(l.pola, updateNames)) {
                    AddPriceListRow(l.pola, grossPrices);
                    if (importLines)
                        juz = !InsertLine(l.pola, grossPrices, skrot, wystapienie);
                }
                tx.commit();
                if (juz)
                    JuzZaimportowane
                        << QStringLiteral("wiersz %1: indeks %2, ilość %3").arg(l.nr + 1).arg(l.pola[3], l.pola[7]);
            } catch (const EDatabaseError& e) {
                // The line is rolled back whole; its counts with it.
                Nowe = nowe;
                Poprawione = poprawione;
                // A line stopped for another user's import is no fault of the file: running it again adds it.
                blad = ZatrzymanyPrzezInnego(e)
                           ? QStringLiteral("Instrukcja została zatrzymana: w tej samej chwili import innego "
                                            "użytkownika zapisywał te same dane. Ten wiersz nie został zapisany; "
                                            "uruchom import ponownie, a doda on wiersze, których brakuje.")
                           : DbErrorText(e);
            }
        }
        if (!blad.isEmpty())
            Protokol << QStringLiteral("Nastąpił błąd przy przetwarzaniu wiersza nr %1: %2\n%3")
                            .arg(l.nr)
                            .arg(blad, l.pola.join(QLatin1Char('\n')));
        ++Przetworzone;
        if (Postep)
            Postep(Przetworzone, razem,
                   QStringLiteral("Przetworzono %1 z %2 pozycji, dodano %3 nowych indeksów, poprawion %4 indeksów")
                       .arg(Przetworzone)
                       .arg(razem)
                       .arg(Nowe)
                       .arg(Poprawione));
    }
}

bool TZorv_ImportDokMagFromTXT::ProcessItem(QStringList& f, bool updateNames) {
    const int wk = f[0].toInt();
    auto istniejaca = [&]() {
        const DbRows karta =
            m_c.exec(QStringLiteral("SELECT Nazwa, Opis FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, f[3]});
        if (karta.isEmpty())
            return false;
        if (updateNames && (karta.first().str(QStringLiteral("Nazwa")) != f[5] ||
                            karta.first().str(QStringLiteral("Opis")) != f[14])) {
            ++Poprawione;
            m_c.exec(QStringLiteral("UPDATE tblKartOp SET Nazwa = ?, Opis = ? WHERE WK = ? AND Indeks = ?"),
                     {f[5], f[14], wk, f[3]});
        }
        return true;
    };
    if (istniejaca())
        return true;
    // Another user importing at the same moment may add the same card: this line waits for that user's line under the
    // card's key (the one the card's save takes itself) and then takes the card it added.
    m_c.exec(
        QStringLiteral("SELECT sp_ZamekZapisu('Indeks', NULL, CAST(? AS integer) || '/' || upper(CAST(? AS text)), "
                       "true)"),
        {wk, f[3]});
    if (istniejaca())
        return true;
    // Likewise the dictionary rows: this line waits for that user's line and takes what it added.
    if (m_c.exec(QStringLiteral("SELECT 1 FROM tslKartMag WHERE WK = ?"), {wk}).isEmpty())
        m_c.exec(QStringLiteral("INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki, Uzytkownik) "
                                "VALUES (?, ?, ?, 'ImportDokTXT') ON CONFLICT DO NOTHING"),
                 {wk, f[1], f[2].isEmpty() ? 1 : f[2].toInt()});
    if (!f[6].isEmpty() && m_c.exec(QStringLiteral("SELECT 1 FROM tslJednostkaMiary WHERE JM = ?"), {f[6]}).isEmpty())
        m_c.exec(QStringLiteral("INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja, Uzytkownik) "
                                "VALUES (?, ?, 0, 'ImportDokTXT') ON CONFLICT DO NOTHING"),
                 {f[6], f[6]});
    if (!f[4].isEmpty() && m_c.exec(QStringLiteral("SELECT 1 FROM tslKWiU WHERE KWiU = ?"), {f[4]}).isEmpty())
        m_c.exec(QStringLiteral("INSERT INTO tslKWiU (KWiU, Nazwa, Uzytkownik) VALUES (?, ?, 'ImportDokTXT') "
                                "ON CONFLICT DO NOTHING"),
                 {f[4], f[4]});
    // The rate is written as the new card's rate for the rest of the line.
    f[10] = PoprawStawkeVat(f[10]);
    if (m_c.exec(QStringLiteral("SELECT 1 FROM tslVAT WHERE VAT = ?"), {f[10]}).isEmpty())
        m_c.exec(QStringLiteral("INSERT INTO tslVAT (VAT, Aktualny, WymaganeKWiU, Uzytkownik) "
                                "VALUES (?, true, false, 'ImportDokTXT') ON CONFLICT DO NOTHING"),
                 {f[10]});
    const bool dodana =
        !m_c.exec(QStringLiteral(
                      "INSERT INTO tblKartOp (WK, Indeks, Nazwa, KWiU, Asortyment, AsortymentNazwa, AsortNamePath, "
                      "JM, VAT, Nr_Katalog, Uzytkownik, Szerokosc, Dlugosc, Wysokosc, IloscWOpakZb, "
                      "JM_Sp_Przelicznik, OpZb_Nazwa) "
                      "VALUES (?, ?, coalesce(?, ''), ?, ?, coalesce(?, ''), coalesce(?, ''), ?, ?, ?, '_ImportTXT_', "
                      "?, ?, ?, ?, ?, ?) ON CONFLICT (WK, Indeks) DO NOTHING RETURNING 1"),
                  {wk, f[3], f[5], f[4].isEmpty() ? QVariant() : QVariant(f[4]), Asortyment, AsortymentNazwa,
                   AsortNamePath, f[6], f[10], f[15].isEmpty() ? QVariant() : QVariant(f[15]), LiczbaLubNull(f[17]),
                   LiczbaLubNull(f[16]), LiczbaLubNull(f[18]), LiczbaLubNull(f[21]), LiczbaLubNull(f[19]),
                   f[20].isEmpty() ? QVariant() : QVariant(f[20])})
             .isEmpty();
    if (dodana) {
        ++Nowe;
        return true;
    }
    return istniejaca();
}

void TZorv_ImportDokMagFromTXT::AddPriceListRow(const QStringList& f, bool grossPrices) {
    if (SymbolRynku.isEmpty() || f[12].isEmpty())
        return;
    const QString netto = grossPrices ? GrossToNet(f[12], f[10]) : f[12];
    const QString brutto = grossPrices ? f[12] : NetToGross(f[12], f[10]);
    // A net price written exactly "0.00" is no price: the item gets no row (a gross 0 gives the net "0" and a row).
    if (netto == QLatin1String("0.00"))
        return;
    // Another user importing the same item at this moment would find no row either and add a second one: the item's
    // price-list rows are asked for one user at a time, until the line's transaction ends, under the engine's lock of
    // the item's price list (which a login with the right to the price lists alone takes).
    m_c.exec(
        QStringLiteral("SELECT sp_ZamekZapisu('Cennik', NULL, CAST(? AS integer) || '/' || upper(CAST(? AS text)), "
                       "true)"),
        {f[0].toInt(), f[3]});
    if (!m_c.exec(QStringLiteral("SELECT 1 FROM tblCennik WHERE Indeks = ? AND WK = ?"), {f[3], f[0].toInt()})
             .isEmpty())
        return;
    m_c.exec(QStringLiteral("INSERT INTO tblCennik (UID, WK, Typ, Indeks, SymbolRynku, WazneOd, CenaZbytuNetto, "
                            "CenaZbytuBrutto, Uzytkownik) VALUES (?, ?, 'Segment rynkowy', ?, ?, current_date, ?, ?, "
                            "'ImportDokTXT')"),
             {NowyUid(), f[0].toInt(), f[3], SymbolRynku, netto, brutto});
}

bool TZorv_ImportDokMagFromTXT::InsertLine(const QStringList& f, bool grossPrices, const QString& skrot,
                                           int wystapienie) {
    const QString uid = NowyUid();
    // The line is claimed first: a user reading the same file at this moment waits here for this line's transaction,
    // and finds the line claimed once it has committed.
    if (m_c.exec(QStringLiteral("SELECT 1 FROM sp_ZajmijLinieImportu(?, ARRAY[CAST(? AS text)], "
                                "ARRAY[CAST(? AS integer)], ARRAY[CAST(? AS text)])"),
                 {m_docUid, skrot, wystapienie, uid})
            .isEmpty())
        return false;
    const QString netto = grossPrices ? GrossToNet(f[11], f[10]) : (f[11].isEmpty() ? QStringLiteral("0") : f[11]);
    const QString brutto = grossPrices ? (f[11].isEmpty() ? QStringLiteral("0") : f[11]) : NetToGross(f[11], f[10]);
    m_c.exec(
        QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, UID, WybranaDostawaUID, WK, Indeks, VAT, "
                       "IloscBrutto, IloscKlienta, Cena, CenaBrutto, CenaZbytuNetto, CenaZbytuBrutto, NrPartiiWpr, "
                       "Uzytkownik) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ImportDokTXT')"),
        {m_docUid, uid, uid, f[0].toInt(), f[3], f[10], f[7], f[7], f[8], NetToGross(f[8], f[10]), netto, brutto,
         f[13].isEmpty() ? QVariant() : QVariant(f[13])});
    return true;
}

QString KomunikatJuzZaimportowanych(int juz, int razem, const QStringList& wiersze) {
    if (juz <= 0)
        return QString();
    QString tekst = QStringLiteral("Plik był już wczytany: %1 z %2 pozycji dodano do dokumentu wcześniej i nie dodano "
                                   "ich ponownie.")
                        .arg(juz)
                        .arg(razem);
    if (!wiersze.isEmpty())
        tekst += QStringLiteral("\n\n") + wiersze.join(QLatin1Char('\n'));
    return tekst;
}

} // namespace kalvero
