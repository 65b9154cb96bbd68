/*
 * Imports two kinds of text files of ';'-ended fields into the database. ReadFkFile yields the
 * lines; ImportNaleznosciFK and ImportWplatyFK each walk such lines inside one transaction and
 * turn them into records through ParseNalezFK and ParseWplataFK, which cut with FkField and
 * convert with FkFileDate and FkFileAmount. A field that cannot be converted throws through the
 * parser and the import before the commit, so nothing of the file is kept. The first import
 * replaces its table, while the second adds to what is booked and so has to compare with it first.
 */
#include "U_FkImport.h"

#include "U_AnsiText.h"
#include "U_DateText.h"
#include "U_SysExceptions.h"
#include "U_TextLines.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

namespace kalvero {

namespace {

// Being [[noreturn]], it lets callers use a value right after the check that refused it, as
// ParseWplataFK does with `*d`.
[[noreturn]] void refuse(const QString& text) {
    throw EConvertError(text.toStdString());
}

// A missing date is bound as a null that still has the QDate type, not as an untyped value.
QVariant dateOrNull(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

// Skips n-1 semicolons, then needs one more to close the field. In "a;b;c" field 2 starts at 2 and
// ends at 3, giving "b"; field 3 is empty because no ';' follows the "c". Callers cannot tell a
// missing field from an empty one.
QString FkField(const QString& line, int n) {
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype semi = line.indexOf(QLatin1Char(';'), start);
        if (semi < 0)
            return QString();
        start = semi + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char(';'), start);
    return end < 0 ? QString() : line.mid(start, end - start);
}

// The length is tested on the text as given, so callers trim first. An empty field and
// "2024-01-05" (10 characters) both give nullopt, while "20240230" has 8 digits but is no calendar
// day and throws.
std::optional<QDate> FkFileDate(const QString& text) {
    if (text.size() != 8)
        return std::nullopt;
    // The pattern comes before toInt, which would take a sign as part of a number and let a text
    // like "2024+1+2" through.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    const QDate d = digits.match(text).hasMatch()
                        ? QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt())
                        : QDate();
    if (!d.isValid())
        refuse(QStringLiteral("Nieprawidłowa data: %1").arg(text));
    return d;
}

// "1234,50" becomes "1234.50". With a thousands separator "1.234,50" becomes "1.234.50", which the
// pattern refuses, so such an amount stops the import instead of being read as 1.234.
Currency FkFileAmount(const QString& text) {
    QString t = text.trimmed();
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    const auto v = Currency::tryParse(t);
    // The amount must be all number: nothing may follow its digits.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?$|^[+-]?\\.[0-9]+$"));
    // Both tests have to pass: tryParse makes the value, the pattern limits how it may be written.
    // "12.", ".5" and "-3" fit the pattern; an empty text and a lone "." do not.
    if (!v || !form.match(t).hasMatch())
        refuse(QStringLiteral("Nieprawidłowa kwota: %1").arg(text));
    return *v;
}

// The list is emptied first, so every false return leaves it empty. `utf8` is written in the UTF-8
// case alone; a false with `utf8` untouched means the file could not be read or is too big.
bool ReadFkFile(const QString& path, QStringList& lines, QString* utf8) {
    lines.clear();
    const QFileInfo fi(path);
    QFile f(path);
    if (!fi.isFile() || fi.size() > FkMaxFileSize || !f.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than the limit: a file that grew after the size check then shows up
    // as too long and is refused, not cut off unnoticed.
    const QByteArray bytes = f.read(FkMaxFileSize + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > FkMaxFileSize)
        return false;
    // EPlikUtf8 is the one exception turned into a false return; others pass on to the caller.
    try {
        lines = SplitTextLines(DecodeAnsiFile(bytes, path));
    } catch (const EPlikUtf8& e) {
        if (utf8)
            *utf8 = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// The numbers are 1-based positions in the line. Text fields and dates may be missing, but an
// empty days field or amount is refused, so a line that ends before its ninth ';' throws.
TNalezFK ParseNalezFK(const QString& line) {
    TNalezFK n;
    auto f = [&line](int i) { return FkField(line, i).trimmed(); };
    n.nip = f(1);
    n.platnikFK = f(2);
    n.konto = f(3);
    n.nrLaczacy = f(4);
    n.nrFaktury = f(5);
    n.dataFakt = FkFileDate(f(6));
    // The days are read as they stand: blanks before the number are taken, blanks after it are not.
    static const QRegularExpression days(QStringLiteral("^ *[+-]?[0-9]{1,9}$"));
    // At most nine digits are accepted, so the largest value, 999999999, fits an int and toInt
    // cannot overflow.
    const QString d = FkField(line, 7);
    if (!days.match(d).hasMatch())
        refuse(QStringLiteral("Nieprawidłowa liczba dni: %1").arg(d));
    n.dniDoZapl = d.trimmed().toInt();
    n.dataZaplaty = FkFileDate(f(8));
    n.kwota = FkFileAmount(f(9));
    n.strona = f(10);
    n.nrDowodu = f(11);
    // This field is stored with its blanks, unlike the other texts of the line.
    n.nrPaczki = FkField(line, 12);
    n.typ = f(13);
    n.wska = f(14);
    n.nz = f(15);
    return n;
}

int ImportNaleznosciFK(DbConnection& c, const QStringList& lines, const TFkImportStatus& status) {
    auto say = [&status](const QString& t) {
        if (status)
            status(t);
    };
    // Opened before the lock, because PostgreSQL holds a table lock until its transaction ends. An
    // exception further down undoes the DELETE as well, and the old rows remain.
    DbTransaction tr(c);
    say(QStringLiteral("Usuwanie dotychczasowych danych z tabeli należności"));
    // The table is replaced whole: a second user reading the file at the same moment waits here for this one's
    // commit and then deletes what it stored, so the table holds one file once. Readers go on reading the old rows.
    c.exec(QStringLiteral("LOCK TABLE tblNaleznosciFK IN EXCLUSIVE MODE"));
    c.exec(QStringLiteral("DELETE FROM tblNaleznosciFK"));
    // A client without a tax number matches no line: an empty tax number is no number.
    QSet<QString> nips;
    // Read once into a set, so that checking a line needs no query of its own.
    for (const DbRow& r : c.exec(QStringLiteral("SELECT NIP_BEZ FROM tblKlienci WHERE btrim(NIP_BEZ) <> ''")))
        nips.insert(r.str(QStringLiteral("NIP_BEZ")));
    const int n = int(lines.size());
    int stored = 0;
    for (int i = 0; i < n; ++i) {
        // Skipped lines still count in `i`, so the positions reported are those of the file.
        if (lines[i].trimmed().isEmpty())
            continue;
        // The tax number is checked before the line is parsed: a bad date or amount in a line that
        // is rejected anyway does not stop the import.
        const QString nip = FkField(lines[i], 1).trimmed();
        if (nip.isEmpty() || !nips.contains(nip)) {
            say(QStringLiteral("!!!   Odrzucenie pozycji:  %1  z  %2").arg(i + 1).arg(n));
            continue;
        }
        say(QStringLiteral("Zapisywanie pozycji:  %1  z  %2").arg(i + 1).arg(n));
        const TNalezFK x = ParseNalezFK(lines[i]);
        c.exec(QStringLiteral("INSERT INTO tblNaleznosciFK (NIP, PlatnikFK, Konto, NrLaczacy, NrFaktury, DataFakt, "
                              "DniDoZapl, DataZaplaty, Kwota, Strona, NrDowodu, NrPaczki, Typ, WSKA, NZ) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?::numeric, ?, ?, ?, ?, ?, ?)"),
               {x.nip, x.platnikFK, x.konto, x.nrLaczacy, x.nrFaktury, dateOrNull(x.dataFakt), x.dniDoZapl,
                dateOrNull(x.dataZaplaty), x.kwota.toFixed(4), x.strona, x.nrDowodu, x.nrPaczki, x.typ, x.wska, x.nz});
        ++stored;
    }
    tr.commit();
    return stored;
}

// Fields 1 and 5 are not read. Unlike the receivables, a payment must have a date, so the nullopt
// of a date with the wrong length is an error here.
TWplataFK ParseWplataFK(const QString& line) {
    TWplataFK w;
    auto f = [&line](int i) { return FkField(line, i).trimmed(); };
    // For the optional amounts (in currency, and the rate) an empty field is 0; the payment's own
    // amount is checked separately below and may not be empty.
    auto amount = [](const QString& t) { return t.isEmpty() ? Currency() : FkFileAmount(t); };
    w.nrDow = f(2);
    const auto d = FkFileDate(f(3));
    if (!d)
        refuse(QStringLiteral("Nieprawidłowa data wpłaty: %1").arg(f(3)));
    w.data = *d;
    w.nip = f(4);
    w.nrFakt = f(6);
    if (f(7).isEmpty())
        refuse(QStringLiteral("Brak kwoty wpłaty"));
    w.kwota = FkFileAmount(f(7));
    w.kwotaWaluty = amount(f(8));
    w.waluta = f(9);
    w.kurs = amount(f(10));
    w.sposob = f(11);
    return w;
}

// Each line is parsed, matched to an invoice, compared with what is already booked, then stored
// under a header and added to the protocol. A line whose invoice is not found goes into neither
// list of the result.
TWplatyFK ImportWplatyFK(DbConnection& c, const QStringList& lines, int nrMag, int idBanku,
                         const TFkImportStatus& status) {
    auto say = [&status](const QString& t) {
        if (status)
            status(t);
    };
    TWplatyFK wynik;
    DbRows& protocol = wynik.protokol;
    // Per kind of line (document, date, invoice, amount): how many the database held booked before this reading,
    // and how many lines of that kind the file has had so far.
    QHash<QString, int> booked, seen;
    DbTransaction tr(c);
    const int n = int(lines.size());
    QString header, headerNr;
    // Needed for a first line with an empty document number: it would equal the empty `headerNr`
    // and get no header.
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // A blank line (a file ending in an empty line, say) holds no payment.
        if (lines[i].trimmed().isEmpty())
            continue;
        const TWplataFK w = ParseWplataFK(lines[i]);
        say(QStringLiteral("Faktura: %1 (%2/%3)").arg(w.nrFakt).arg(i + 1).arg(n));
        const DbRows found = c.exec(QStringLiteral("SELECT * FROM fk_ZaplNalWyc_UIDf(?::varchar, ?::varchar, "
                                                   "?::varchar, ?::integer, ?::numeric)"),
                                    {w.nrFakt, w.nip, w.nrDow, nrMag, w.kwota.toFixed(4)});
        const QString uid = found.isEmpty() ? QString() : found[0].str(QStringLiteral("UID"));
        if (uid.isEmpty())
            continue;
        // The zero character keeps neighbouring parts apart, so "1" with "23" differs from "12"
        // with "3". Upper case and four decimals make different spellings of one id or amount the
        // same kind. Warehouse and bank are fixed for the call and need no place in the key.
        const QString kind =
            QStringList{w.nrDow, w.data.toString(Qt::ISODate), uid.toUpper(), w.kwota.toFixed(4)}.join(QChar(0));
        // Asked at the first line of a kind, before this run has stored any of that kind; a later
        // count would include the run's own rows.
        if (!booked.contains(kind))
            booked.insert(kind, c.scalar(QStringLiteral("SELECT fk_WplatyFKZaksiegowane(?::integer, ?::integer, "
                                                        "?::varchar, ?::date, ?::varchar, ?::numeric)"),
                                         {nrMag, idBanku, w.nrDow, w.data, uid, w.kwota.toFixed(4)})
                                    .toInt());
        // With 1 booked and 3 equal lines in the file, the first (0 < 1) is listed and the other
        // two are booked. Reading that file again finds 3 booked and lists all three.
        if (seen[kind]++ < booked.value(kind)) {
            wynik.juzZaksiegowane << QStringLiteral("wiersz %1: faktura %2, kwota %3, dokument %4 z dnia %5")
                                         .arg(i + 1)
                                         .arg(w.nrFakt, w.kwota.toFixed(2), w.nrDow, DateText(w.data));
            continue;
        }
        // Lines of one payment document that follow each other are one payment.
        if (!any || w.nrDow != headerNr) {
            // The returned UID ties the following lines to this header until the document number
            // changes: lines of documents A, A, B, A make three headers.
            header =
                c.scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, ID, NR) VALUES ('W', ?, ?, ?, ?) "
                                        "RETURNING UID"),
                         {nrMag, w.data, idBanku, w.nrDow})
                    .toString();
            headerNr = w.nrDow;
            any = true;
        }
        // With no amount in currency the rate, currency and payment method are left out of the
        // insert.
        if (w.kwotaWaluty.isZero())
            c.exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                                  "VALUES (?, ?, ?::numeric)"),
                   {header, uid, w.kwota.toFixed(4)});
        else
            c.exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono, KwotaWaluty, "
                                  "Kurs, Waluta, SposobZaplaty) VALUES (?, ?, ?::numeric, ?::numeric, ?::numeric, "
                                  "nullif(?, ''), nullif(?, ''))"),
                   {header, uid, w.kwota.toFixed(4), w.kwotaWaluty.toFixed(4), w.kurs.toFixed(4), w.waluta, w.sposob});
        // The protocol row is built by hand as a record, so that it can be read by column name
        // like a row from a query.
        QSqlRecord rec;
        const QVariant idpl = found[0].value(QStringLiteral("IDpl"));
        for (const auto& [name, value] :
             {std::pair{QStringLiteral("Lp"), QVariant(i)}, std::pair{QStringLiteral("NrFakt"), QVariant(w.nrFakt)},
              std::pair{QStringLiteral("SPlatnika"), idpl}, std::pair{QStringLiteral("NIP"), QVariant(w.nip)},
              std::pair{QStringLiteral("Kwota"), QVariant(w.kwota.toFixed(2))}}) {
            QSqlField fld(name, value.metaType());
            fld.setValue(value);
            rec.append(fld);
        }
        protocol << DbRow(rec);
    }
    tr.commit();
    return wynik;
}

// The total is the lines listed plus the lines booked now: 2 listed and 3 booked read "2 z 5". The
// joined list is put in by the last arg(), so a "%1" inside an invoice number is not taken for a
// placeholder.
QString KomunikatJuzZaksiegowanych(const TWplatyFK& wynik) {
    if (wynik.juzZaksiegowane.isEmpty())
        return QString();
    return QStringLiteral("Plik był już wczytany: %1 z %2 znalezionych pozycji zaksięgowano wcześniej i nie "
                          "zaksięgowano ich ponownie.\n\n%3")
        .arg(wynik.juzZaksiegowane.size())
        .arg(wynik.juzZaksiegowane.size() + wynik.protokol.size())
        .arg(wynik.juzZaksiegowane.join(QLatin1Char('\n')));
}

DbRows BankiWlasneFK(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT ID, NrMag, Nazwa, Konto FROM tslBankiWlasne WHERE NrMag = ? ORDER BY Nazwa"),
                  {nrMag});
}

} // namespace kalvero
