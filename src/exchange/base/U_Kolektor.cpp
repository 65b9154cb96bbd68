/*
 * Books the lines of a collector file into a document or a stock-taking sheet, and writes stock
 * lists as fixed-width or semicolon text. An import runs in one transaction with a savepoint for
 * each line: a refused line goes to a temporary table and the rest go on, while an error that must
 * stop the import undoes everything, including the claim that keeps a file from being booked
 * twice. The file is renamed after the commit. For exports, StanyDoEksportu() must be called with
 * the `csv` flag that suits the writer its rows go to.
 */
#include "U_Kolektor.h"

#include "U_AnsiText.h"
#include "U_BladImportu.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_DbSavepoint.h"
#include "U_SysExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <stdexcept>

namespace kalvero {

// The table belongs to the database session, so a second importer on the same connection wipes the
// protocol of the first, and Bledy() must be given this connection.
TZorv_ImportDokMagKolektorTXT::TZorv_ImportDokMagKolektorTXT(DbConnection& c) : m_c(c) {
    // The protocol of the last import only: each worker starts it again on the session.
    m_c.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.ImportErrors"));
    // The column widths are the lengths AddError() cuts to; change both together, or a long value
    // makes the insert itself fail.
    m_c.exec(QStringLiteral("CREATE TEMP TABLE ImportErrors (ID serial, Nazwa varchar(50), KodKreskowy varchar(18), "
                            "Ilosc varchar(15), Cena varchar(15))"));
}

// The order of the queries is the priority: a code that is both a serial number and a barcode
// gives 3. The result is 3 for a serial number, 2 for a batch, 1 for a barcode, 4 for an item code
// and 0 for no match. The batch query is limited to warehouse `nrMag`; the others look at all
// warehouses. Apart from serial numbers, a match needs a stock row with a positive quantity.
int TZorv_ImportDokMagKolektorTXT::CodeKind(DbConnection& c, const QString& kod, bool partie, int nrMag) {
    if (!c.exec(QStringLiteral("SELECT 1 FROM tblKartSeria WHERE NrSeryjnyWlasny = ? AND UID_DokTrans_R IS NULL "
                               "LIMIT 1"),
                {kod})
             .isEmpty())
        return 3;
    if (partie && !c.exec(QStringLiteral("SELECT 1 FROM tblKartStanB WHERE NrPartii = ? AND (PR + BO) > 0 AND "
                                         "Nr_Mag = ? LIMIT 1"),
                          {kod, nrMag})
                       .isEmpty())
        return 2;
    if (!c.exec(QStringLiteral("SELECT 1 FROM tblKartOp KO JOIN tblKartStanB SB ON SB.WK = KO.WK AND SB.Indeks = "
                               "KO.Indeks WHERE KO.KodKreskowy = ? AND (SB.PR + SB.BO) > 0 LIMIT 1"),
                {kod})
             .isEmpty())
        return 1;
    if (!c.exec(QStringLiteral("SELECT 1 FROM tblKartOp KO JOIN tblKartStanB SB ON SB.WK = KO.WK AND SB.Indeks = "
                               "KO.Indeks WHERE KO.Indeks = ? AND (SB.PR + SB.BO) > 0 LIMIT 1"),
                {kod})
             .isEmpty())
        return 4;
    return 0;
}

DbRows TZorv_ImportDokMagKolektorTXT::Bledy(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Nazwa, KodKreskowy, Ilosc, Cena FROM pg_temp.ImportErrors ORDER BY ID"));
}

// Runs after the savepoint of the refused line is gone, so the entry survives that line's undoing.
// It is still part of the import's transaction and disappears if that is rolled back.
void TZorv_ImportDokMagKolektorTXT::AddError(const TLiniaKolektora& l) {
    // Values longer than the protocol's columns are cut: the protocol shows what it can.
    // A control character (a NUL the server refuses in text) is shown as a blank.
    m_c.exec(QStringLiteral("INSERT INTO pg_temp.ImportErrors (Nazwa, KodKreskowy, Ilosc, Cena) VALUES (?, ?, ?, ?)"),
             {WithoutControls(l.nazwa).left(50), WithoutControls(l.kod).left(18), WithoutControls(l.ilosc).left(15),
              WithoutControls(l.cena).left(15)});
}

// False has two meanings: an unknown code leaves `why` empty, a refusal by the database fills it.
// Ksieguj() puts both in the protocol but shows a reason for the second.
bool TZorv_ImportDokMagKolektorTXT::KsiegujLinie(const TLiniaKolektora& l, QString& why) {
    try {
        // Declared inside the try block so that it is destroyed, and the line undone, before the
        // handler runs; after a failed statement PostgreSQL refuses further commands until such a
        // rollback.
        DbSavepoint linia(m_c);
        const int kind = CodeKind(m_c, l.kod, Cel.prowadzicPartie, Cel.nrMag);
        if (kind == 0) {
            linia.release();
            return false;
        }
        // Mode 1 books against the document `docUid`, with a new identifier for each line; any
        // other mode writes to the sheet given by `inwId`, `arkusz` and `startLp`. The quantity
        // travels as text and is cast by the server, so a text that is no number is refused like
        // any other line.
        if (Cel.mode == 1) {
            m_c.exec(QStringLiteral("SELECT ob_RozchodWgKoduKresk(?, ?, ?, ?, ?::numeric)"),
                     {Cel.docUid, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), l.kod, kind, l.ilosc});
        } else {
            m_c.exec(QStringLiteral("SELECT ob_InwZCzytnika(?, ?, ?, ?, ?, ?::numeric, ?)"),
                     {Cel.inwId, Cel.arkusz, Cel.startLp, l.kod, kind, l.ilosc, Cel.partiaStan ? 1 : 0});
        }
        linia.release();
        return true;
    } catch (const EDatabaseError& e) {
        // Such an error is not the fault of one line: it leaves Ksieguj() before the commit, and
        // the lines already booked are undone with it.
        if (PrzerywaImport(e))
            throw;
        // The line is undone alone (the savepoint); the server's refusal is its reason in the protocol.
        why = DbErrorText(e);
        return false;
    }
}

void TZorv_ImportDokMagKolektorTXT::Run(const QByteArray& data) {
    Run(CzytajPlikKolektora(data));
}

// The empty function means no claim is made, so this call does not ask whether the file was booked
// before; RunRaz() does.
void TZorv_ImportDokMagKolektorTXT::Run(const TPlikKolektora& plik) {
    Ksieguj(plik, {});
}

// The claim runs inside the transaction of the bookings, so both are kept or both undone, and a
// file whose import failed can be tried again. False means it was booked earlier, with the details
// in `poprzednio` when given. A file without lines returns true and is not claimed.
bool TZorv_ImportDokMagKolektorTXT::RunRaz(const TPlikKolektora& plik, const QString& nazwa,
                                           TZaksiegowanyPlik* poprzednio) {
    return Ksieguj(plik, [&] {
        // The target is either a document or a sheet: in mode 1 the document is filled and the
        // sheet's two values are typed nulls, otherwise the reverse. A missing byte digest is
        // passed as null too.
        const DbRows r = m_c.exec(
            QStringLiteral("SELECT Zajety, Kiedy, Kto, Plik FROM sp_ZajmijPlikKolektora(?, ?, ?, ?, ?, ?)"),
            {plik.skrot, Cel.mode == 1 ? QVariant(Cel.docUid) : QVariant(QMetaType::fromType<QString>()),
             Cel.mode == 1 ? QVariant(QMetaType::fromType<int>()) : QVariant(Cel.inwId),
             Cel.mode == 1 ? QVariant(QMetaType::fromType<QString>()) : QVariant(Cel.arkusz), nazwa,
             plik.skrotBajtow.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(plik.skrotBajtow)});
        if (r.isEmpty())
            throw std::runtime_error("sp_ZajmijPlikKolektora: brak wyniku");
        // True here means that this call got the file, the opposite sense of `zajety` in
        // ZaksiegujPlikKolektora().
        if (r[0].boolean(QStringLiteral("Zajety")))
            return true;
        if (poprzednio)
            *poprzednio = {r[0].value(QStringLiteral("Kiedy")).toDateTime(), r[0].str(QStringLiteral("Kto")),
                           r[0].str(QStringLiteral("Plik"))};
        return false;
    });
}

// Accepted and rejected lines are merged and sorted by line number, so that accepted 1 and 3 and
// rejected 2 are handled as 1, 2, 3 and the protocol follows the file.
bool TZorv_ImportDokMagKolektorTXT::Ksieguj(const TPlikKolektora& plik, const std::function<bool()>& zajmij) {
    QList<TLiniaKolektora> linie = plik.linie + plik.odrzucone;
    std::sort(linie.begin(), linie.end(), [](const auto& a, const auto& b) { return a.nr < b.nr; });
    const int razem = int(linie.size());
    if (razem == 0)
        return true;
    // The public results are emptied here and filled after the commit, with local copies counting
    // in between. If the import throws, the caller reads 0 booked lines rather than lines that
    // were undone.
    Zaksiegowane = 0;
    ZaksiegowaneLinie.clear();
    int zaksiegowane = 0;
    QStringList zaksiegowaneLinie;
    // Must be open before the claim and before SET CONSTRAINTS, whose effect lasts until the end
    // of the transaction. A file already claimed leaves here without a commit.
    DbTransaction tx(m_c);
    if (zajmij && !zajmij())
        return false;
    // Each line is booked as it is written, behind its savepoint, so that a line the stock refuses is refused alone
    // (the engine would otherwise book them all at the commit, and one line short of stock would refuse the file).
    m_c.exec(QStringLiteral("SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE"));
    if (Postep)
        Postep(0, razem, QStringLiteral("Do przetworzenia %1 pozycji").arg(razem));
    for (const TLiniaKolektora& l : linie) {
        QString tekst =
            QStringLiteral("Przetworzono %1 z %2 pozycji, dodano 0 nowych indeksów").arg(Przetworzone + 1).arg(razem);
        QString why;
        // A line the file reader rejected is never sent to the database; it goes straight to the
        // protocol.
        if (!l.blad.isEmpty() || !KsiegujLinie(l, why)) {
            AddError(l);
        } else {
            ++zaksiegowane;
            // The number is put in first and the three texts together in one call, so a "%2"
            // inside an item name is not taken for a placeholder.
            zaksiegowaneLinie << QStringLiteral("linia %1: %2 %3, ilość %4").arg(l.nr).arg(l.nazwa, l.kod, l.ilosc);
        }
        if (!why.isEmpty())
            tekst =
                QStringLiteral("Nastąpił problem z indeksem: %1 %2, ilość: %3\n%4").arg(l.nazwa, l.kod, l.ilosc, why);
        ++Przetworzone;
        if (Postep)
            Postep(Przetworzone, razem, tekst);
    }
    tx.commit();
    Zaksiegowane = zaksiegowane;
    ZaksiegowaneLinie = zaksiegowaneLinie;
    return true;
}

// Tries path + suffix, then the same with ".2" up to ".999": "a.txt" becomes
// "a.txt.zaimportowany", or "a.txt.zaimportowany.2" if that is taken. The rename itself reports a
// taken name, so no other program can slip in between a check and the move. After a failure `cel`
// holds the last name tried.
bool PrzeniesPodWolnaNazwe(const QString& path, const QString& suffix, QString& cel, QString& why, bool* zniknal) {
    if (zniknal)
        *zniknal = false;
    for (int n = 1; n < 1000; ++n) {
        cel = path + suffix + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        bool zajeta = false;
        if (RenameFileNoReplace(path, cel, &why, &zajeta))
            return true;
        // Another name would not help against any other failure, so the search ends. A symbolic
        // link whose target is missing counts as not existing, hence the second test before the
        // source is reported as gone.
        if (!zajeta) {
            if (zniknal)
                *zniknal = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
            return false;
        }
    }
    why = QStringLiteral("zajęte są wszystkie nazwy %1%2.N").arg(path, suffix);
    return false;
}

// The bookings are committed before the rename, so a failed rename does not undo them: `oznaczony`
// is then not set and `dlaczego` has the reason. On the next run the claim finds the file already
// booked, nothing is booked again and just the rename is retried.
void ZaksiegujPlikKolektora(TZorv_ImportDokMagKolektorTXT& imp, const QString& path, const TPlikKolektora& plik,
                            TKsiegowanieKolektora& wynik) {
    wynik = TKsiegowanieKolektora();
    wynik.zajety = !imp.RunRaz(plik, path, &wynik.poprzednio);
    // Booked now or before, the file is marked as imported; a booking that failed left it as it was.
    if (PrzeniesPodWolnaNazwe(path, QStringLiteral(".zaimportowany"), wynik.cel, wynik.dlaczego, &wynik.zniknal))
        wynik.oznaczony = wynik.cel;
}

// The size is checked before reading, which also bounds the reserved memory, and again after each
// 64 KB block. `postep` can report more bytes than the total if the file grows meanwhile.
TPlikKolektora WczytajPlikKolektora(const QString& path, qint64 limit,
                                    const std::function<void(qint64, qint64)>& postep) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, FileErrorText(f)).toStdString());
    const qint64 rozmiar = f.size();
    if (rozmiar > limit)
        throw std::runtime_error(QStringLiteral("Plik kolektora %1 ma %2 bajtów, więcej niż dopuszczalne %3.")
                                     .arg(path)
                                     .arg(rozmiar)
                                     .arg(limit)
                                     .toStdString());
    QByteArray data;
    data.reserve(rozmiar);
    while (!f.atEnd()) {
        const QByteArray kawalek = f.read(64 * 1024);
        // An empty block before the end means a read error or a file that shrank; the error check
        // after the loop tells them apart.
        if (kawalek.isEmpty())
            break;
        data += kawalek;
        // A file still growing while it is read is held to the same limit.
        if (data.size() > limit)
            throw std::runtime_error(QStringLiteral("Plik kolektora %1 jest większy niż dopuszczalne %2 bajtów.")
                                         .arg(path)
                                         .arg(limit)
                                         .toStdString());
        if (postep)
            postep(data.size(), rozmiar);
    }
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, FileErrorText(f)).toStdString());
    return CzytajPlikKolektora(data, path);
}

DbRows DaneMagazynu(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT NazwaFirmy, Nr_Mag, Nazwa FROM tslMagazyn WHERE Nr_Mag = ?"), {nrMag});
}

// ------------------------------------------------------------------------------------------------ exports

DbRows StanyDoEksportu(DbConnection& c, bool csv, int nrMag, bool partie, int metoda, bool kodyPartii,
                       bool indeksBezEan) {
    // Used by the query for batch codes. The coalesce calls let an item without a price-list row
    // through, with a null price. The last query tests the type and start date directly, so there
    // an item needs a valid central price. That query also drops totals of zero or less unless
    // `metoda` is 3.
    const QString cennik = QStringLiteral("coalesce(CE.Typ, 'Centralny') = 'Centralny' AND coalesce(CE.WazneOd, "
                                          "localtimestamp) <= localtimestamp AND coalesce(CE.WazneDo, localtimestamp) "
                                          ">= localtimestamp");
    // The code is the batch number, else the barcode, else the item code. For the collector the
    // net price is cut to whole hundredths, 12.345 giving 1234, and commas in names become blanks
    // because the comma separates its fields.
    if (partie && kodyPartii) {
        return c.exec(
            QStringLiteral("SELECT %1 %5 AS Nazwa, %2 CASE WHEN coalesce(SB.NrPartii, '') = "
                           "'' THEN CASE WHEN coalesce(KO.KodKreskowy, '') = '' THEN SB.Indeks::text ELSE "
                           "KO.KodKreskowy END ELSE SB.NrPartii END AS KodKreskowy, %3 AS Cena, sum(SB.BO + SB.PR) AS "
                           "Stan FROM tblKartStanB SB JOIN tblKartOp KO ON KO.Indeks = SB.Indeks AND KO.WK = SB.WK "
                           "LEFT JOIN tblCennik CE ON CE.WK = KO.WK AND CE.Indeks = KO.Indeks WHERE SB.Nr_Mag = ? AND "
                           "(SB.BO + SB.PR) > 0 AND %4 GROUP BY SB.WK, SB.Indeks, KO.Nazwa, KO.JM, KO.KodKreskowy, "
                           "SB.NrPartii, CE.CenaZbytuNetto ORDER BY SB.NrPartii NULLS FIRST, SB.Indeks")
                .arg(csv ? QStringLiteral("SB.WK, SB.Indeks,") : QString(), csv ? QStringLiteral("KO.JM,") : QString(),
                     csv ? QStringLiteral("CE.CenaZbytuNetto") : QStringLiteral("trunc(CE.CenaZbytuNetto * 100)"),
                     cennik, csv ? QStringLiteral("KO.Nazwa") : QStringLiteral("replace(KO.Nazwa, ',', ' ')")),
            {nrMag});
    }
    // Here `Stan` counts stock rows instead of adding quantities: two rows of 5 pieces give 2. The
    // price is the purchase price and part of the grouping, so a batch bought at two prices gives
    // two rows. Item names are joined in for CSV alone; the collector gets "NR_" and the batch
    // number.
    if (partie) {
        return c.exec(
            QStringLiteral("SELECT %1 %2 AS Nazwa, %3 SB.NrPartii AS KodKreskowy, %4 AS Cena, count(SB.UID_MainTab) AS "
                           "Stan FROM tblKartStanB SB %5 WHERE SB.Nr_Mag = ? AND SB.NrPartii IS NOT NULL AND "
                           "(SB.BO + SB.PR) > 0 GROUP BY SB.WK, SB.Indeks, %6 SB.NrPartii, SB.CenaZakupu "
                           "ORDER BY SB.NrPartii, SB.Indeks")
                .arg(csv ? QStringLiteral("SB.WK, SB.Indeks,") : QString(),
                     csv ? QStringLiteral("KO.Nazwa") : QStringLiteral("'NR_' || SB.NrPartii"),
                     csv ? QStringLiteral("KO.JM,") : QString(),
                     csv ? QStringLiteral("SB.CenaZakupu") : QStringLiteral("trunc(SB.CenaZakupu * 100)"),
                     csv ? QStringLiteral("JOIN tblKartOp KO ON KO.WK = SB.WK AND KO.Indeks = SB.Indeks") : QString(),
                     csv ? QStringLiteral("KO.Nazwa, KO.JM,") : QString()),
            {nrMag});
    }
    // Without batches an item without barcode goes under its item code only when asked.
    return c.exec(
        QStringLiteral("SELECT %1 %2 AS Nazwa, %3 coalesce(KO.KodKreskowy, CASE WHEN ? THEN KO.Indeks::text ELSE '' "
                       "END) AS KodKreskowy, %4 AS Cena, sum(SB.BO + SB.PR) AS Stan FROM tblKartOp KO "
                       "JOIN tblKartStanB SB ON SB.WK = KO.WK AND SB.Indeks = KO.Indeks LEFT JOIN tblCennik CE ON "
                       "CE.WK = KO.WK AND CE.Indeks = KO.Indeks WHERE coalesce(KO.KodKreskowy, CASE WHEN ? THEN "
                       "KO.Indeks::text ELSE '' END) <> '' AND SB.Nr_Mag = ? AND CE.Typ = 'Centralny' AND "
                       "CE.WazneOd <= localtimestamp AND coalesce(CE.WazneDo, localtimestamp) >= localtimestamp "
                       "GROUP BY KO.WK, KO.Nazwa, KO.JM, KO.KodKreskowy, KO.Indeks, CE.CenaZbytuNetto, "
                       "CE.CenaZbytuBrutto %5 ORDER BY KO.WK, KO.Indeks")
            .arg(csv ? QStringLiteral("KO.WK, KO.Indeks,") : QString(),
                 csv ? QStringLiteral("KO.Nazwa") : QStringLiteral("replace(KO.Nazwa, ',', ' ')"),
                 csv ? QStringLiteral("KO.JM,") : QString(),
                 csv ? QStringLiteral("CE.CenaZbytuNetto") : QStringLiteral("trunc(CE.CenaZbytuNetto * 100)"),
                 metoda == 3 ? QString() : QStringLiteral("HAVING sum(SB.BO + SB.PR) > 0")),
        {indeksBezEan, indeksBezEan, nrMag});
}

namespace {

// Gives exactly `width` characters: at width 5 "ab" gets three blanks and "1234567" becomes
// "12345". A cut is noted when `obciete` is given and silent otherwise.
QString Pole(const QString& value, int width, const QString& what, QStringList* obciete) {
    if (value.size() > width && obciete)
        *obciete << QStringLiteral("%1 \"%2\" obcięto do \"%3\"").arg(what, value, value.left(width));
    return value.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

// Expects rows queried with `csv` false, where the price is already in hundredths. The fields of
// 16, 13, 5 and 5 characters with three commas make 42 characters before the line end.
QByteArray PlikKolektoraStanow(const DbRows& rows, QStringList* obciete) {
    QByteArray out;
    for (const DbRow& r : rows) {
        qint64 cena = r.isNull(QStringLiteral("Cena")) ? 0 : r.value(QStringLiteral("Cena")).toLongLong();
        // A sixth digit would push the stock field to the right, so prices above 999.99 are
        // written as 99999, without a note in `obciete`.
        cena = std::min<qint64>(cena, 99999);
        const std::optional<Currency> stan = r.money(QStringLiteral("Stan"));
        const QString line =
            Pole(r.str(QStringLiteral("Nazwa")), 16, QStringLiteral("Nazwa"), obciete) + QLatin1Char(',') +
            Pole(r.str(QStringLiteral("KodKreskowy")), 13, QStringLiteral("Kod"), obciete) + QLatin1Char(',') +
            QString::number(cena).leftJustified(5, QLatin1Char(' ')) + QLatin1Char(',') +
            Pole(stan ? stan->toString() : QString(), 5, QStringLiteral("Stan"), obciete);
        out += EncodeAnsi(line) + "\r\n";
    }
    return out;
}

// Expects rows queried with `csv` true, since the other form lacks WK, Indeks and JM. The price
// has two decimals and the stock three; a null price is written as zero. There is no heading line.
QByteArray PlikStanowCsv(const DbRows& rows) {
    QByteArray out;
    for (const DbRow& r : rows) {
        const QStringList f{QString::number(r.integer(QStringLiteral("WK"))),
                            r.str(QStringLiteral("Indeks")),
                            r.str(QStringLiteral("Nazwa")),
                            r.str(QStringLiteral("JM")),
                            r.str(QStringLiteral("KodKreskowy")),
                            r.money(QStringLiteral("Cena")).value_or(Currency()).toFixed(2),
                            r.money(QStringLiteral("Stan")).value_or(Currency()).toFixed(3)};
        out += EncodeAnsi(f.join(QLatin1Char(';'))) + "\r\n";
    }
    return out;
}

} // namespace kalvero
