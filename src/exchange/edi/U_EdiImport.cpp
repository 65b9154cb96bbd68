/*
 * Turns a partner's XML order file into an order in the database. ImportOrderFile drives the path:
 * ParseOrder copies the texts of the loaded file into a TEdiOrder and the log, then SaveOrder
 * checks dates and numbers and writes header and lines in one transaction. Values stay raw text
 * until SaveOrder, so a bad date or price surfaces there and not while parsing. Questions and skip
 * notices reach the user through the callbacks of TOrderImportContext, which may be unset.
 * MoveToDone is a separate step for the caller, since ImportOrderFile leaves the file in place.
 */
#include "U_EdiImport.h"

#include "U_Globals.h"
#include "U_ImportFromXML.h"
#include "U_Languages.h"
#include "U_SysExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace kalvero {

namespace {

// ParseOrder appends these names to "Order-Lines/Line/Line-Item/" to find their labels, so they
// must match the line entries of OrderImportPaths; an unmatched name is logged with an empty
// label.
const QStringList LineFields{"LineNumber",      "EAN",
                             "BuyerItemCode",   "SupplierItemCode",
                             "ItemDescription", "ItemType",
                             "OrderedQuantity", "OrderedUnitPacksize",
                             "UnitOfMeasure",   "OrderedUnitNetPrice"};

// Only ever clears the flag, so one flag can collect the outcome of several calls; the caller
// starts it as true.
int part(const QString& s, bool* ok) {
    bool good = false;
    const int v = s.toInt(&good);
    if (!good)
        *ok = false;
    return v;
}

// The decimal without trailing zeros ("2.500" -> "2.5", "3.000" -> "3").
QString plain(QString v) {
    // Without a decimal point the zeros are significant: "100" must not shrink to "1".
    if (v.contains(QLatin1Char('.'))) {
        while (v.endsWith(QLatin1Char('0')))
            v.chop(1);
        if (v.endsWith(QLatin1Char('.')))
            v.chop(1);
    }
    return v;
}

// Judged on the text after plain(): "2.000" is whole, "2.500" is not.
bool whole(const QString& v) {
    return !plain(v).contains(QLatin1Char('.'));
}

QString msg(const char* key) {
    return GetMsg(QString::fromLatin1(key));
}

} // namespace

const QList<TF_DocToImportItem>& OrderImportPaths() {
    static const QList<TF_DocToImportItem> t{
        {0, "Order-Header/OrderNumber", "nr zamówienia"},
        {0, "Order-Header/OrderDate", "data zamówienia"},
        {0, "Order-Header/ExpectedDeliveryDate", "żądana data dostawy"},
        {0, "Order-Header/ExpectedDeliveryTime", "żądany czas dostawy"},
        {0, "Order-Header/PromotionReference", "kod transakcji promocyjnej"},
        {0, "Order-Header/DocumentFunctionCode", "typ dokumentu"},
        {0, "Order-Parties/Buyer/ILN", "GLN kupującego"},
        {0, "Order-Parties/Seller/ILN", "GLN sprzedającego"},
        {0, "Order-Parties/DeliveryPoint/ILN", "GLN miejsca dostawy"},
        {0, "Order-Parties/ShipFrom/ILN", "GLN punktu wysyłki"},
        {0, "Order-Summary/TotalLines", "ilość linii"},
        {0, "Order-Summary/TotalOrderedAmount", "suma ilości"},
        {1, "Order-Lines/Line/Line-Item/LineNumber", "nr linii"},
        {1, "Order-Lines/Line/Line-Item/EAN", "EAN produktu"},
        {1, "Order-Lines/Line/Line-Item/BuyerItemCode", "kod produktu u kupującego"},
        {1, "Order-Lines/Line/Line-Item/SupplierItemCode", "kod produktu u sprzedawcy"},
        {1, "Order-Lines/Line/Line-Item/ItemDescription", "nazwa produktu"},
        {1, "Order-Lines/Line/Line-Item/ItemType", "ID opakowania zwrotnego"},
        {1, "Order-Lines/Line/Line-Item/OrderedQuantity", "zamawiana ilość"},
        {1, "Order-Lines/Line/Line-Item/OrderedUnitPacksize", "ilość sztuk w opakowaniu"},
        {1, "Order-Lines/Line/Line-Item/UnitOfMeasure", "jednostka miary"},
        {1, "Order-Lines/Line/Line-Item/OrderedUnitNetPrice", "cena netto"},
    };
    return t;
}

// The length of the trimmed text picks the layout, so a date with seconds (19 characters) is
// refused. Layouts without a time give midnight.
std::optional<QDateTime> ParseEdiDate(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty())
        return Clock::now();
    bool ok = true;
    int y = 0, m = 0, d = 0, h = 0, mi = 0;
    // The characters between the parts are skipped unread, which is why "2024-03-15T08:30" and
    // "2024/03/15 08.30" give the same moment.
    if (t.size() == 16) {
        y = part(t.mid(0, 4), &ok);
        m = part(t.mid(5, 2), &ok);
        d = part(t.mid(8, 2), &ok);
        h = part(t.mid(11, 2), &ok);
        mi = part(t.mid(14, 2), &ok);
    } else if (t.size() == 10) {
        y = part(t.mid(0, 4), &ok);
        m = part(t.mid(5, 2), &ok);
        d = part(t.mid(8, 2), &ok);
    } else if (t.size() == 8) {
        y = part(t.mid(0, 4), &ok);
        m = part(t.mid(4, 2), &ok);
        d = part(t.mid(6, 2), &ok);
    } else {
        return std::nullopt;
    }
    const QDate date(y, m, d);
    const QTime time(h, mi);
    // The flag is needed beside the validity checks: an unreadable hour comes back as 0, which is
    // a valid time.
    if (!ok || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// Gives the first match without regard to case; an absent path and an empty value look the same to
// the caller.
QString TEdiOrder::HeaderValue(const QString& path) const {
    for (const auto& [p, v] : header)
        if (p.compare(path, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

QString TEdiOrder::LineValue(int line, const QString& field) const {
    if (line < 0 || line >= lines.size())
        return QString();
    for (const auto& [f, v] : lines[line])
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

QString LabelOfPath(const QString& path) {
    for (const TF_DocToImportItem& i : OrderImportPaths())
        if (i.path.compare(path, Qt::CaseInsensitive) == 0)
            return i.label;
    return QString();
}

// Without an order number it returns before touching order or log. Without lines it also returns
// false, but the header values and log entries are already there.
bool ParseOrder(const TZorv_ImportFromXML& xml, TEdiOrder& order, QStringList& log) {
    const QString number = xml.GetElementText(QStringLiteral("Order-Header/OrderNumber")).trimmed();
    if (number.isEmpty())
        return false;
    order = TEdiOrder();
    log << QStringLiteral("Import zamówienia nr ") + number << QString() << QStringLiteral("Dane zamówienia:");
    // Line entries are skipped here because a path from the root cannot tell one order line from
    // another; they are read below, relative to their own line.
    for (const TF_DocToImportItem& i : OrderImportPaths()) {
        if (i.line != 0)
            continue;
        const QString v = xml.GetElementText(i.path);
        order.header << qMakePair(i.path, v);
        log << QStringLiteral(" - ") + i.label + QStringLiteral(": ") + v;
    }
    log << QString() << QStringLiteral("Pozycje zamówienia:");
    TXmlElement* lines = xml.FindElement(QStringLiteral("Order-Lines"));
    // A file without "Order-Lines" counts as zero lines and so ends in false.
    const int n = lines ? xml.GetChildCount(QString(), lines) : 0;
    for (int i = 0; i < n; ++i) {
        TXmlElement* item = TZorv_ImportFromXML::GetChildElement(lines, i);
        if (!item)
            continue;
        // The number logged is the position in the file, not the LineNumber the partner sent.
        log << QStringLiteral(" - pozycja nr %1:").arg(i + 1);
        QList<QPair<QString, QString>> line;
        for (const QString& f : LineFields) {
            const QString v = xml.GetElementText(f, item);
            line << qMakePair(f, v);
            log << QStringLiteral("      ") + LabelOfPath(QStringLiteral("Order-Lines/Line/Line-Item/") + f) +
                       QStringLiteral(": ") + v;
        }
        order.lines << line;
    }
    log << QString();
    return !order.lines.isEmpty();
}

// Accepts an optional minus, 1 to 15 digits and up to 6 decimals after a dot or comma: "12,50"
// becomes "12.50", while "1 234" and ".5" are refused. The value stays text, so no binary rounding
// creeps in before the database casts it to numeric.
std::optional<QString> EdiNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,15}([.,][0-9]{1,6})?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.'));
}

namespace {

// The quantity to write: as ordered, or rounded to whole packs when the user asks for it.
QString convertQuantity(DbConnection& c, const QString& uid, const QString& indeks, const QString& ilosc,
                        const QString& ean, const TOrderImportContext& ctx) {
    const auto q = EdiNumber(ilosc);
    if (!q) {
        if (ctx.message)
            ctx.message(msg("MSGDLG_64"));
        // The unreadable text goes back unchanged; SaveOrder puts it through the same EdiNumber
        // check and leaves the line out.
        return ilosc;
    }
    // The supplier's code comes first and the EAN stands in when it is blank, the same choice
    // SaveOrder makes when it adds the line.
    const QString code = indeks.trimmed().isEmpty() ? ean.trimmed() : indeks.trimmed();
    // Mode 0 gives the count tested for being whole; modes 1 and -1 give the two quantities
    // offered as rounding up and down.
    const auto packs = [&](int mode) {
        return c
            .scalar(QStringLiteral("SELECT Fn_PrzeliczIloscKlientaDlaZamowienia(?, ?, ?, ?::numeric, ?, 0)::text"),
                    {uid, code, ean.trimmed(), *q, mode})
            .toString();
    };
    const QString count = packs(0);
    // No answer from the function, or a count such as "2.000", keeps the ordered quantity without
    // a question; "2.500" goes on to ask.
    if (count.isEmpty() || whole(count))
        return *q;
    const QString up = plain(packs(1)), down = plain(packs(-1));
    // Without a callback the ordered quantity stands. The user's answer is checked by EdiNumber in
    // SaveOrder, so one that is no number drops the line.
    return ctx.askRounding ? ctx.askRounding(plain(*q), up, down) : *q;
}

} // namespace

// The result starts as Error, and the uid is filled even when nothing gets written, so callers
// must look at kind before using it.
TOrderSaveResult SaveOrder(DbConnection& c, const TEdiOrder& order, const TOrderImportContext& ctx) {
    TOrderSaveResult r;
    // Made here rather than by the database, so that the header, the pack calculation and every
    // line can name the same order.
    r.uid = QUuid::createUuid().toString().toUpper();
    const QString number = order.HeaderValue(QStringLiteral("Order-Header/OrderNumber")).trimmed();
    const QString gln = order.HeaderValue(QStringLiteral("Order-Parties/DeliveryPoint/ILN")).trimmed();
    const QString rawDate = order.HeaderValue(QStringLiteral("Order-Header/OrderDate"));
    const QString rawDelivery = order.HeaderValue(QStringLiteral("Order-Header/ExpectedDeliveryDate"));
    const auto data = ParseEdiDate(rawDate);
    const auto dostawa = ParseEdiDate(rawDelivery);
    // Checked before the transaction opens; when both dates are bad the message quotes the order
    // date.
    if (!data || !dostawa) {
        r.error = QStringLiteral("Nieprawidłowa data w pliku: \"%1\"").arg(!data ? rawDate : rawDelivery);
        return r;
    }
    // Full 24-hour spans, the rest cut off: from 1 March 10:00 to 4 March 00:00 is 223200 s, which
    // gives 2. A delivery before the order date gives a negative or zero term.
    const qint64 termin = data->secsTo(*dostawa) / 86400;
    try {
        DbTransaction tx(c);
        // The header's routine refuses a number already stored for the delivery point, under a lock.
        c.exec(QStringLiteral("SELECT sp_import_ZamDodajNaglowek(?, ?, ?, ?, ?, ?, ?, ?)"),
               {r.uid, number, gln, *data, int(termin), QStringLiteral("Import z pliku XML"), ctx.nrMag, ctx.kodDok});
        for (int i = 0; i < order.lines.size(); ++i) {
            const QString indeks = order.LineValue(i, QStringLiteral("SupplierItemCode")).trimmed();
            const QString ean = order.LineValue(i, QStringLiteral("EAN")).trimmed();
            const QString cena = order.LineValue(i, QStringLiteral("OrderedUnitNetPrice")).trimmed();
            const QString ilosc =
                convertQuantity(c, r.uid, indeks, order.LineValue(i, QStringLiteral("OrderedQuantity")), ean, ctx);
            // Three outcomes are kept apart: an empty string means no price was given, a number is
            // the price, and nothing means the text is unreadable and the line is skipped.
            const auto price = cena.isEmpty() ? std::optional<QString>(QString()) : EdiNumber(cena);
            if (!price) {
                if (ctx.message)
                    ctx.message(msg("MSGDLG_62"));
                continue;
            }
            const auto qty = EdiNumber(ilosc);
            if (!qty) {
                if (ctx.message)
                    ctx.message(msg("MSGDLG_63"));
                continue;
            }
            // A missing price is sent as a typed NULL, because an empty string would fail the cast
            // to numeric.
            c.exec(QStringLiteral("SELECT sp_import_ZamDodajPozycje(?, ?, ?, ?::numeric, ?::numeric)"),
                   {r.uid, indeks.isEmpty() ? ean : indeks, ean,
                    price->isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(*price), *qty});
        }
        // Skipped lines do not hold back the commit: the order is stored with the lines that
        // passed.
        tx.commit();
        r.kind = TOrderSaveResult::Written;
    } catch (const EDatabaseError& e) {
        // The transaction was rolled back: nothing of the order stays.
        if (e.sqlState() == QLatin1String("KV056")) {
            // A repeated order number is an expected outcome, so it is reported by kind alone and
            // not logged as an error.
            r.kind = TOrderSaveResult::Exists;
            return r;
        }
        // The log keeps the server's reason.
        LogCaughtError(QStringLiteral("F_Import"), std::current_exception());
        r.kind = TOrderSaveResult::Error;
        // An over-long order number is told as the routine words it.
        r.error =
            e.sqlState() == QLatin1String("22001") ? DbErrorText(e) : QStringLiteral("Błąd zapisu zamówienia do bazy");
    }
    return r;
}

QString ImportOrderFile(DbConnection& c, const QString& path, const TOrderImportContext& ctx, QStringList& log,
                        QString* uid) {
    TZorv_ImportFromXML xml;
    const int found = xml.LoadFromFile(path);
    log << QStringLiteral("Plik zamówienia: ") << QStringLiteral(" ") + path << QString();
    QString error;
    TEdiOrder order;
    // The order of the tests matters: ParseOrder runs only on a file that loaded and parsed. A
    // failure in any of them gives the same general message.
    if (found == 0 || !xml.Parsed() || !ParseOrder(xml, order, log)) {
        error = QStringLiteral("Błąd importu zamówienia");
    } else {
        const TOrderSaveResult r = SaveOrder(c, order, ctx);
        if (r.kind == TOrderSaveResult::Exists)
            error = QStringLiteral("Zamówienie o takim numerze już istnieje");
        else if (r.kind == TOrderSaveResult::Error)
            error = r.error;
        else if (uid)
            *uid = r.uid;
    }
    log << (error.isEmpty() ? QStringLiteral("Zrobione") : QStringLiteral("Błąd !: ") + error) << QString();
    return error;
}

bool MoveToDone(const QString& path) {
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath() + QStringLiteral("/zrobione");
    QDir().mkpath(folder);
    if (!QDir(folder).exists())
        return false;
    const QString target = folder + QLatin1Char('/') + fi.fileName();
    // Copy first, then drop the source: a failed copy leaves the file where it was.
    const QString temp = target + QStringLiteral(".tmp");
    // QFile::copy refuses to overwrite, so a leftover from an interrupted move would block each
    // later try.
    QFile::remove(temp);
    if (!QFile::copy(path, temp))
        return false;
    // QFile::rename does not overwrite either. The older file is removed only now, when the full
    // copy already lies beside it.
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return false;
    }
    QFile::remove(path);
    // When the source cannot be deleted the answer is false although the copy is in place, so the
    // file may then stand in both folders.
    return !QFile::exists(path);
}

} // namespace kalvero
