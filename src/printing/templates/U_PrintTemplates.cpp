/*
 * Settles which template files, parameters and data belong to a document's printout. Each kind in
 * WydrukItems lists positions in WydrukQueries, and both the parameters offered and the datasets
 * read follow from them. KontekstWydruku turns the window's request into a TPrintContext, from
 * which OpenQueryList takes most query arguments; the rest come from the header row it has just
 * read. ListTemplates finds the files by their extension, in the warehouse's folder or else in the
 * default one, and TemplateVariable and TemplateFunction answer the names a template uses.
 */
#include "U_PrintTemplates.h"

#include "U_Common.h"
#include "U_Currency.h"
#include "U_ReportHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kalvero::templates {

// The numbers are positions in WydrukQueries, so an entry inserted or moved there shifts them
// here: Faktury's 8 to 11 are the four rp_DokSprzedaz queries. The three kinds of letter D are
// told apart by the third field, the last letter of their file extension.
const QList<TWydrukItem>& WydrukItems() {
    static const QList<TWydrukItem> items = {
        {QStringLiteral("Dokumenty"), QLatin1Char('D'), QStringLiteral("d"), {0, 1, 2, 3, 4}},
        {QStringLiteral("Specyfikacje"), QLatin1Char('D'), QStringLiteral("s"), {0, 1, 6, 7}},
        {QStringLiteral("Faktury"), QLatin1Char('F'), QString(), {0, 8, 9, 10, 11}},
        {QStringLiteral("Gwarancje"), QLatin1Char('D'), QStringLiteral("g"), {0, 1, 7, 12}},
        {QStringLiteral("Wpłaty"), QLatin1Char('W'), QString(), {0, 13}},
        {QStringLiteral("Zlecenia"), QLatin1Char('L'), QString(), {0, 14, 15, 16}},
        {QStringLiteral("Zamówienia własne"), QLatin1Char('M'), QString(), {0, 17, 18}},
        {QStringLiteral("Zamówienia klienta"), QLatin1Char('Z'), QString(), {0, 19, 20}},
    };
    return items;
}

// "D" gives three kinds, "F" one. The length is tested first because letter[0] must not be read
// from an empty text.
QList<TWydrukItem> KindsOf(const QString& letter) {
    QList<TWydrukItem> out;
    if (letter.size() != 1 || !DocumentLetters.contains(letter))
        return out;
    for (const TWydrukItem& k : WydrukItems())
        if (k.letter == letter[0])
            out << k;
    return out;
}

// The pointer leads into the static list, so it stays valid and must not be deleted. The name must
// match exactly, case included.
const TWydrukItem* FindKind(const QString& name) {
    for (const TWydrukItem& k : WydrukItems())
        if (k.name == name)
            return &k;
    return nullptr;
}

// The first braces name the values bound to the '?' marks, in their order; the second name
// parameters that are offered but not bound, such as pmDuplikat. A "qf" name is a column of the
// header row. Dataset names repeat because each kind picks its own; two queries of one kind with
// the same dataset would leave only the later result.
const QList<TWydrukQuery>& WydrukQueries() {
    const QString uid = QStringLiteral("UID");
    static const QList<TWydrukQuery> q = {
        {QStringLiteral("qFirma"), QStringLiteral("SELECT * FROM tblKlienci WHERE IDOdbiorcy = 1"), {}, {}},
        {QStringLiteral("qNaglowek"), QStringLiteral("SELECT * FROM sp_DokMag_nagl(?)"), {uid}, {}},
        {QStringLiteral("qDane1"),
         QStringLiteral("SELECT * FROM sp_DokMag_szcz(?, ?::boolean, ?::boolean)"),
         {uid, QStringLiteral("pmWaluta"), QStringLiteral("pmWgCenEw")},
         {}},
        {QStringLiteral("qDane2"),
         QStringLiteral("SELECT * FROM sp_DokMag_vat(?, ?::boolean, ?::boolean)"),
         {uid, QStringLiteral("pmWaluta"), QStringLiteral("pmWgCenEw")},
         {}},
        {QStringLiteral("qDane3"), QStringLiteral("SELECT * FROM sp_DokMag_Fundusz(?)"), {uid}, {}},
        {QStringLiteral("qNaglowek"), QStringLiteral("SELECT * FROM sp_SpecIlosc_Nagl(?)"), {uid}, {}},
        {QStringLiteral("qDane1"), QStringLiteral("SELECT * FROM sp_SpecIlosc_szcz(?)"), {uid}, {}},
        {QStringLiteral("qDane2"), QStringLiteral("SELECT * FROM sp_SpecIlosc_Opak(?)"), {uid}, {}},
        {QStringLiteral("qNaglowek"),
         QStringLiteral("SELECT * FROM rp_DokSprzedazyWzorzec_nagl(?)"),
         {uid},
         {QStringLiteral("pmDuplikat")}},
        {QStringLiteral("qDane1"),
         QStringLiteral("SELECT * FROM rp_DokSprzedazyWzorzec_szcz(?, ?::boolean, ?::boolean)"),
         {uid, QStringLiteral("qfParagon"), QStringLiteral("qfSprzedazOpakowan")},
         {}},
        {QStringLiteral("qDane2"),
         QStringLiteral("SELECT * FROM rp_DokSprzedazyWzorzec_vat(?, ?::boolean, ?::boolean)"),
         {uid, QStringLiteral("qfParagon"), QStringLiteral("qfSprzedazOpakowan")},
         {}},
        {QStringLiteral("qDane3"), QStringLiteral("SELECT * FROM rp_DokSprzedazy_KorOkr(?)"), {uid}, {}},
        {QStringLiteral("qDane1"), QStringLiteral("SELECT * FROM wi_GwarancjaSzcz(?)"), {uid}, {}},
        {QStringLiteral("qDane1"), QStringLiteral("SELECT * FROM rp_Wplata(?)"), {uid}, {}},
        {QStringLiteral("qNaglowek"), QStringLiteral("SELECT * FROM rp_ZleceniaProd(?)"), {uid}, {}},
        {QStringLiteral("qDane1"), QStringLiteral("SELECT * FROM rp_ZleceniaProd_Szcz(?)"), {uid}, {}},
        {QStringLiteral("qDane2"), QStringLiteral("SELECT * FROM rp_ZleceniaProd_Rec(?)"), {uid}, {}},
        {QStringLiteral("qNaglowek"), QStringLiteral("SELECT * FROM rp_ZamWlasne(?)"), {uid}, {}},
        {QStringLiteral("qDane1"), QStringLiteral("SELECT * FROM rp_ZamWlasne_Szcz(?)"), {uid}, {}},
        {QStringLiteral("qNaglowek"), QStringLiteral("SELECT * FROM rp_Zamowienia(?)"), {uid}, {}},
        {QStringLiteral("qDane1"), QStringLiteral("SELECT * FROM rp_Zamowienia_Szcz(?)"), {uid}, {}},
    };
    return q;
}

// OfferedParams keeps this order. A ListDB entry adds its query, two column names and the names of
// the query's arguments; the two document code lists differ only in Rodzaj, 1 or 2.
const QList<TParamDef>& ParamDefs() {
    static const QList<TParamDef> defs = {
        {QStringLiteral("pmWaluta"), TParamType::Check, QStringLiteral("W walucie"), {}, {}, {}, {}},
        {QStringLiteral("pmWgCenEw"), TParamType::Check, QStringLiteral("Według cen ew."), {}, {}, {}, {}},
        {QStringLiteral("pmData"), TParamType::Date, QStringLiteral("Data"), {}, {}, {}, {}},
        {QStringLiteral("pmMagazyn"),
         TParamType::ListDB,
         QStringLiteral("Magazyn"),
         QStringLiteral("SELECT * FROM tslMagazyn ORDER BY Nr_Mag"),
         QStringLiteral("Nr_mag"),
         QStringLiteral("Nazwa"),
         {}},
        {QStringLiteral("pmKodDokP"),
         TParamType::ListDB,
         QStringLiteral("Kod przychodu"),
         QStringLiteral("SELECT * FROM tslKodyDok WHERE Nr_Mag = ?::smallint AND Rodzaj = 1 ORDER BY KodDok"),
         QStringLiteral("KodDok"),
         QStringLiteral("Nazwa"),
         {QStringLiteral("pmMagazyn_noq")}},
        {QStringLiteral("pmKodDokR"),
         TParamType::ListDB,
         QStringLiteral("Kod rozchodu"),
         QStringLiteral("SELECT * FROM tslKodyDok WHERE Nr_Mag = ?::smallint AND Rodzaj = 2 ORDER BY KodDok"),
         QStringLiteral("KodDok"),
         QStringLiteral("Nazwa"),
         {QStringLiteral("pmMagazyn_noq")}},
        {QStringLiteral("pmDuplikat"), TParamType::Check, QStringLiteral("Duplikat"), {}, {}, {}, {}},
    };
    return defs;
}

// Going through the definitions, not the collected names, offers a parameter once even if two
// queries use it, and drops names without a definition. Dokumenty gets pmWaluta and pmWgCenEw;
// Faktury gets pmDuplikat alone, as UID and the "qf" names are not defined there.
QList<TParamDef> OfferedParams(const TWydrukItem& kind) {
    QStringList named;
    for (int i : kind.queries) {
        named << WydrukQueries().at(i).args;
        named << WydrukQueries().at(i).mentions;
    }
    QList<TParamDef> out;
    for (const TParamDef& d : ParamDefs())
        if (named.contains(d.name))
            out << d;
    return out;
}

// A replaced value keeps its place, so Lines follows the order in which names were first set.
void TPrintContext::Set(const QString& name, const QString& value) {
    for (auto& item : m_items)
        if (item.first == name) {
            item.second = value;
            return;
        }
    m_items.append({name, value});
}

QString TPrintContext::Value(const QString& name) const {
    for (const auto& item : m_items)
        if (item.first == name)
            return item.second;
    return QString();
}

bool TPrintContext::Has(const QString& name) const {
    for (const auto& item : m_items)
        if (item.first == name)
            return true;
    return false;
}

QStringList TPrintContext::Lines() const {
    QStringList out;
    for (const auto& item : m_items)
        out << item.first + QLatin1Char('=') + item.second;
    return out;
}

// Turns the context's written form back into a value to bind: the text NULL becomes a null and
// quotes are taken off, such as those KontekstWydruku puts around the UID. The length test keeps a
// lone quote, which is both start and end, as plain text. Other values stay text, and casts such
// as ?::boolean convert them in the query.
QVariant TPrintContext::Bound(const QString& name) const {
    const QString v = Value(name);
    if (v == QLatin1String("NULL"))
        return QVariant();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return UnquoteStr(v);
    return v;
}

// Returns an empty context when the window has no document to print; a refusal does the same but
// also fills warning, which may be null. Optional parts of the request are set only when present,
// so Has tells an absent value from an empty one.
TPrintContext KontekstWydruku(const QString& windowClass, const TReportRequest& request, int currentMag,
                              const TContextLookup& lookup, QString* warning) {
    const TTemplateDocument& d = request.Template;
    if (d.Dokument.isEmpty())
        return TPrintContext();
    if (!d.Refusal.isEmpty()) {
        if (warning)
            *warning = d.Refusal;
        return TPrintContext();
    }
    TPrintContext c;
    c.Set(QStringLiteral("PrintActiveWindow"), windowClass);
    c.Set(QStringLiteral("Dokument"), d.Dokument);
    if (d.ID)
        c.Set(QStringLiteral("ID"), QString::number(*d.ID));
    // The request only says that the warehouse is wanted; the number comes from currentMag, padded
    // to four digits: 12 gives "0012".
    if (d.CurrentMag)
        c.Set(QStringLiteral("CurrentMag"), QString::number(currentMag).rightJustified(4, QLatin1Char('0')));
    if (d.UID)
        c.Set(QStringLiteral("UID"), AddQuotes(*d.UID));
    if (d.Typ)
        c.Set(QStringLiteral("Typ"), d.TypQuoted ? AddQuotes(*d.Typ) : *d.Typ);
    // The sales type is looked up by document only when the request asks for it and both the
    // lookup and a UID exist; otherwise the request's own value is used.
    if (d.TypFa)
        c.Set(QStringLiteral("TypFa"),
              d.TypFaFromDocument && lookup.salesType && d.UID ? lookup.salesType(*d.UID) : *d.TypFa);
    if (d.KodDokCenZak) {
        // Without a lookup function the answer is "0".
        const bool fills = lookup.fillsPurchasePrices && lookup.fillsPurchasePrices(*d.KodDokCenZak);
        c.Set(QStringLiteral("WgCenEw"), fills ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return c;
}

namespace {
// A path beginning with ":/" lies in the resources built into the program.
QString ShippedFolder() {
    return QStringLiteral(":/wzorce/domyslne");
}
} // namespace

// Returns the folder with a '/' at its end: warehouse 3 leads to "WzorcePR/0003/", and a negative
// number counts as 0. Asking for the default folder also writes to disk, as templates missing
// there are copied in.
QString KatalogWzorcowPR(bool defaultFolder, int warehouse) {
    const QString name = defaultFolder ? QStringLiteral("domyslne")
                                       : QString::number(qMax(warehouse, 0)).rightJustified(4, QLatin1Char('0'));
    const QString sub = QStringLiteral("WzorcePR/") + name;
    const QString inProgram = QDir(ProgramDir()).filePath(sub);
    // A folder beside the program wins if it exists; otherwise the writable one is used.
    const QString dir = QFileInfo(inProgram).isDir() ? QDir::cleanPath(inProgram) : WritableProgramSubDir(sub);
    if (defaultFolder) {
        // The program's own templates, for a firm that has not made its own yet; a file of that name is kept.
        for (const QFileInfo& f : QDir(ShippedFolder()).entryInfoList(QDir::Files)) {
            // Files copied from the resources come out read-only, so the owner is given the right
            // to write; without it the firm could not edit its copy.
            const QString target = dir + QLatin1Char('/') + f.fileName();
            if (!QFileInfo::exists(target) && QFile::copy(f.filePath(), target))
                QFile::setPermissions(target,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    return dir + QLatin1Char('/');
}

// The extension is read letter by letter, ignoring case: document letter, G for graphic or T for
// text, then the kind's own letter. "x.dtd" fits only the text form of Dokumenty, "x.dt" fits all
// three D kinds, and a name without an extension fits everything.
bool PasujeWzorzec(const QString& fileName, const TWydrukItem& kind, bool graphic) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
    if (ext.isEmpty())
        return true;
    if (ext.size() < 2 || ext[0] != kind.letter.toUpper())
        return false;
    if (ext[1] != (graphic ? QLatin1Char('G') : QLatin1Char('T')))
        return false;
    // A third letter is refused for kinds that have none, so "x.ftx" is no Faktury template. The
    // empty test must come first, as [0] needs a character. Letters after the third are not looked
    // at.
    if (ext.size() >= 3)
        return !kind.extLetter.isEmpty() && ext[2] == kind.extLetter.toUpper()[0];
    return true;
}

// Builds the fullest form that PasujeWzorzec accepts, without the dot: "dgs" for a graphic
// Specyfikacje template, "ft" for a text one of Faktury.
QString TemplateExtension(const TWydrukItem& kind, bool graphic) {
    return (QString(kind.letter) + (graphic ? QStringLiteral("G") : QStringLiteral("T")) + kind.extLetter).toLower();
}

// Gives pairs of shown name and absolute path, sorted by name without regard to case. The
// warehouse's folder comes first, and a single fitting file there hides the default folder; the
// two are never mixed.
QList<QPair<QString, QString>> ListTemplates(const TWydrukItem& kind, bool graphic, int warehouse) {
    QList<QPair<QString, QString>> out;
    for (bool def : {false, true}) {
        const QString dir = KatalogWzorcowPR(def, warehouse);
        for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (PasujeWzorzec(f.fileName(), kind, graphic))
                out << qMakePair(f.completeBaseName().trimmed(), f.absoluteFilePath());
        if (!out.isEmpty())
            break;
    }
    return out;
}

// True only for a path directly in one of the two folders; a subfolder does not count. Names
// starting with a dot are refused, and the file need not exist. Both sides go through cleanPath,
// so ".." parts are resolved before the comparison.
bool InTemplateFolders(const QString& path, int warehouse) {
    const QFileInfo f(path);
    if (f.fileName().isEmpty() || f.fileName().startsWith(QLatin1Char('.')))
        return false;
    const QString dir = QDir::cleanPath(f.absolutePath());
    for (bool def : {false, true})
        if (dir == QDir::cleanPath(QFileInfo(KatalogWzorcowPR(def, warehouse)).absoluteFilePath()))
            return true;
    return false;
}

TQueryResults OpenQueryList(DbConnection& c, const TWydrukItem& kind, const TPrintContext& ctx) {
    TQueryResults out;
    QList<int> order = kind.queries;
    // Ascending order runs the header query before those that read "qf" values from it: for
    // Faktury, 8 before 9 and 10. A new query with such arguments must therefore stand after its
    // header in WydrukQueries.
    std::sort(order.begin(), order.end());
    for (int i : order) {
        const TWydrukQuery& q = WydrukQueries().at(i);
        QVariantList args;
        for (const QString& a : q.args) {
            if (a.startsWith(QLatin1String("qf"))) {
                // "qfParagon" reads the column Paragon from the first header row. A header without
                // rows gives a null.
                const report::TReportTable& head = out[QStringLiteral("qNaglowek")];
                QVariant v = head.rowCount() ? head.value(0, a.mid(2)) : QVariant();
                // Booleans are bound as "1" or "0", texts that the ?::boolean casts accept.
                if (v.typeId() == QMetaType::Bool)
                    v = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                args << v;
            } else {
                args << ctx.Bound(a);
            }
        }
        out[q.dataset] = report::TReportTable::FromRows(c.exec(q.sql, args));
    }
    return out;
}

// Names are matched without regard to case. The fixed names are answered first, so pmWaluta and
// pmWgCenEw get their wording even when they are not among the offered parameters. An unknown name
// gives an invalid QVariant, which differs from an offered parameter without a value: that one
// gives an empty text.
QVariant TemplateVariable(const QString& name, const TPrintContext& ctx, const QList<TParamDef>& offered,
                          const QString& copyText, const QString& version) {
    if (name.compare(QLatin1String("COPYTEXT"), Qt::CaseInsensitive) == 0)
        return copyText;
    // When not set this gives "0", while pmWgCenEw below has a sentence for both cases.
    if (name.compare(QLatin1String("pmWaluta"), Qt::CaseInsensitive) == 0)
        return ctx.Value(QStringLiteral("pmWaluta")) == QLatin1String("1")
                   ? QStringLiteral("Wydruk w walucie dokumentu")
                   : QStringLiteral("0");
    if (name.compare(QLatin1String("pmWgCenEw"), Qt::CaseInsensitive) == 0)
        return ctx.Value(QStringLiteral("pmWgCenEw")) == QLatin1String("1")
                   ? QStringLiteral("Wydruk według cen ewidencyjnych")
                   : QStringLiteral("Wydruk według cen z dokumentu");
    if (name.compare(QLatin1String("pmWersja"), Qt::CaseInsensitive) == 0)
        return version;
    for (const TParamDef& d : offered)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return ctx.Value(d.name);
    return QVariant();
}

// Returns false and leaves result untouched for an unknown function name. An argument that cannot
// be read as an amount counts as zero. MyRound gives a text with two decimals, not a number.
bool TemplateFunction(const QString& name, const QVariant& arg, QVariant& result) {
    const Currency amount = Currency::fromVariant(arg).value_or(Currency());
    if (name.compare(QLatin1String("Digits2Words"), Qt::CaseInsensitive) == 0)
        result = Digits2Words(true, amount);
    else if (name.compare(QLatin1String("Digits2WordsEN"), Qt::CaseInsensitive) == 0)
        result = Digits2WordsEN(true, amount);
    else if (name.compare(QLatin1String("MyRound"), Qt::CaseInsensitive) == 0)
        result = RoundCurr(amount).toFixed(2);
    else
        return false;
    return true;
}

} // namespace kalvero::templates
