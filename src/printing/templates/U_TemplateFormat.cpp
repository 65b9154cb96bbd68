/*
 * Keeps a graphic print template in memory as pages of bands of controls, converts it to and from
 * XML, and turns it into layouts for the report engine; a second builder sets up the text engine
 * over the same datasets. Reading and writing meet in kindOf and kindTag, which must agree on the
 * element names. For a print, each visible page becomes one layout: its bands are filled first,
 * the sums met on the way are gathered, and the aggregates are registered once the data levels
 * exist. The layouts hold a pointer to the result sets and read it while they run, so the result
 * sets must outlive them.
 */
#include "U_TemplateFormat.h"

#include "U_Common.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kalvero::templates {

using namespace report;

const QStringList& TplDatasets() {
    static const QStringList d = {QStringLiteral("qFirma"), QStringLiteral("qNaglowek"), QStringLiteral("qDane1"),
                                  QStringLiteral("qDane2"), QStringLiteral("qDane3")};
    return d;
}

// loadFromText refuses a band whose name is not in this list, so taking a name out or changing it
// makes the saved templates that use it unreadable. Empty gives a new page its bands in this
// order.
const QStringList& TplBandNames() {
    static const QStringList n = {
        QStringLiteral("Tytul"),           QStringLiteral("NaglowekStrony"), QStringLiteral("Naglowek"),
        QStringLiteral("qDane1.Naglowek"), QStringLiteral("qDane1"),         QStringLiteral("qDane1.Stopka"),
        QStringLiteral("qDane2.Naglowek"), QStringLiteral("qDane2"),         QStringLiteral("qDane2.Stopka"),
        QStringLiteral("qDane3.Naglowek"), QStringLiteral("qDane3"),         QStringLiteral("qDane3.Stopka"),
        QStringLiteral("Podsumowanie"),    QStringLiteral("StopkaStrony")};
    return n;
}

// The fixed bands have captions of their own; those of a line dataset are put together from the
// name, so "qDane2.Stopka" gives "Stopka qDane2" and plain "qDane2" gives "Wiersze qDane2".
QString TplBandCaption(const QString& name) {
    static const QHash<QString, QString> c = {
        {QStringLiteral("Tytul"), QStringLiteral("Tytuł")},
        {QStringLiteral("NaglowekStrony"), QStringLiteral("Nagłówek strony")},
        {QStringLiteral("Naglowek"), QStringLiteral("Nagłówek dokumentu (qNaglowek)")},
        {QStringLiteral("Podsumowanie"), QStringLiteral("Podsumowanie")},
        {QStringLiteral("StopkaStrony"), QStringLiteral("Stopka strony")},
    };
    if (c.contains(name))
        return c.value(name);
    if (name.endsWith(QLatin1String(".Naglowek")))
        return QStringLiteral("Nagłówek ") + name.section(QLatin1Char('.'), 0, 0);
    if (name.endsWith(QLatin1String(".Stopka")))
        return QStringLiteral("Stopka ") + name.section(QLatin1Char('.'), 0, 0);
    return QStringLiteral("Wiersze ") + name;
}

// Gives the first band of that name, or null when the page has none. The pointer aims into the
// vector, so adding or removing bands may invalidate it.
TTplBand* TTplPage::band(const QString& n) {
    for (TTplBand& b : bands)
        if (b.name == n)
            return &b;
    return nullptr;
}

const TTplBand* TTplPage::band(const QString& n) const {
    for (const TTplBand& b : bands)
        if (b.name == n)
            return &b;
    return nullptr;
}

// The bands start at 8 mm without controls, and BuildGraphicLayouts treats a band without controls
// as absent, so a new template has nothing to print until something is placed in it.
TGraphicTemplate TGraphicTemplate::Empty() {
    TGraphicTemplate t;
    TTplPage p;
    p.name = QStringLiteral("Strona 1");
    for (const QString& n : TplBandNames())
        p.bands.push_back(TTplBand{n, 8, {}});
    t.pages.push_back(std::move(p));
    return t;
}

namespace {
// Labels leave the switch and share the final return, which also gives any other value a tag. A
// new kind needs its tag both here and in kindOf, or a saved control is silently dropped at the
// next load.
const char* kindTag(TTplControl::Kind k) {
    switch (k) {
    case TTplControl::Field:
        return "pole";
    case TTplControl::Variable:
        return "zmienna";
    case TTplControl::Function:
        return "funkcja";
    case TTplControl::Sum:
        return "suma";
    case TTplControl::PageNo:
        return "strona_nr";
    case TTplControl::Label:
        break;
    }
    return "etykieta";
}

// Leaves `k` untouched when the tag is unknown, so the caller may read it only after a true
// result.
bool kindOf(QStringView tag, TTplControl::Kind& k) {
    static const QList<QPair<QString, TTplControl::Kind>> tags = {
        {QStringLiteral("etykieta"), TTplControl::Label},   {QStringLiteral("pole"), TTplControl::Field},
        {QStringLiteral("zmienna"), TTplControl::Variable}, {QStringLiteral("funkcja"), TTplControl::Function},
        {QStringLiteral("suma"), TTplControl::Sum},         {QStringLiteral("strona_nr"), TTplControl::PageNo}};
    for (const auto& [t, kind] : tags)
        if (tag == t) {
            k = kind;
            return true;
        }
    return false;
}

// One decimal, with a dot whatever the locale: 12.34 is written as "12.3". Positions and sizes
// therefore come back from a file rounded to a tenth.
QString num(double v) {
    return QString::number(v, 'f', 1);
}

double readNum(const QXmlStreamAttributes& a, const char* name, double def) {
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toString().toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}
} // namespace

// Walks the elements once, with `page` and `band` telling where it is. The old pages go at the
// start and a failed read leaves none, so a caller that wants to keep the former template must
// read into another object.
bool TGraphicTemplate::loadFromText(const QByteArray& xml, QString* error) {
    pages.clear();
    QXmlStreamReader r(xml);
    // Both pointers aim into vectors that may move when they grow, so each is taken again right
    // after its push_back. Null means outside such an element.
    TTplPage* page = nullptr;
    TTplBand* band = nullptr;
    bool root = false;
    while (!r.atEnd()) {
        r.readNext();
        // A document type could declare entities of its own, which a template has no use for.
        // Built-in ones such as &amp; arrive as ordinary characters and are not affected.
        if (r.isDTD() || r.isEntityReference()) {
            r.raiseError(QStringLiteral("Szablon nie może zawierać deklaracji typu dokumentu"));
            break;
        }
        if (r.isEndElement()) {
            // Forgetting the closed band or page makes the reader ignore controls placed between
            // bands and bands placed between pages.
            if (r.name() == QLatin1String("pasmo"))
                band = nullptr;
            else if (r.name() == QLatin1String("strona"))
                page = nullptr;
            continue;
        }
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        TTplControl::Kind kind;
        if (r.name() == QLatin1String("szablon")) {
            root = true;
        } else if (r.name() == QLatin1String("strona") && root) {
            pages.push_back(TTplPage{a.value(QLatin1String("nazwa")).toString(), {}});
            page = &pages.back();
        } else if (r.name() == QLatin1String("pasmo") && page) {
            const QString name = a.value(QLatin1String("nazwa")).toString();
            // An unknown band stops the whole load, while an unknown element inside a band is just
            // passed over.
            if (!TplBandNames().contains(name)) {
                r.raiseError(QStringLiteral("Nieznane pasmo \"%1\"").arg(name));
                break;
            }
            // The height is kept within 0 to 280 mm: a missing one becomes 8, "-5" becomes 0 and
            // "300" becomes 280.
            page->bands.push_back(TTplBand{name, qBound(0.0, readNum(a, "wysokosc", 8), 280.0), {}});
            band = &page->bands.back();
        } else if (band && kindOf(r.name(), kind)) {
            TTplControl c;
            c.kind = kind;
            c.text = a.value(QLatin1String("tekst")).toString();
            c.name = a.value(QLatin1String("nazwa")).toString();
            c.dataset = a.value(QLatin1String("zbior")).toString();
            c.column = a.value(QLatin1String("kolumna")).toString();
            c.x = readNum(a, "x", 0);
            c.y = readNum(a, "y", 0);
            c.w = readNum(a, "szer", 40);
            c.h = readNum(a, "wys", 5);
            // A control without the attribute keeps the default family set in TTplControl.
            if (a.hasAttribute(QLatin1String("czcionka")))
                c.family = a.value(QLatin1String("czcionka")).toString();
            c.size = qBound(4.0, readNum(a, "rozmiar", 9), 72.0);
            // Bits other than these three are dropped, so a stray number in the file can't reach
            // the report engine as an unknown style.
            c.style = int(readNum(a, "styl", 0)) & (Bold | Italic | Underline);
            const QString al = a.value(QLatin1String("wyrownanie")).toString();
            // Any other word, or none, means left; toXml relies on this and writes no attribute
            // for left alignment.
            c.align = al == QLatin1String("prawo")    ? Qt::AlignRight
                      : al == QLatin1String("srodek") ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
            c.mask = a.value(QLatin1String("maska")).toString();
            band->controls.push_back(c);
        }
    }
    // Well-formed XML can still be something else: "<szablon/>" without a page ends up here. An
    // error found earlier is kept, as its message says more.
    if (!r.hasError() && (!root || pages.empty()))
        r.raiseError(QStringLiteral("To nie jest szablon wydruku"));
    if (r.hasError()) {
        if (error)
            *error = r.errorString();
        pages.clear();
        return false;
    }
    return true;
}

// A file that can't be opened leaves the present pages as they were; one that opens but can't be
// read as a template empties them, because loadFromText clears first.
bool TGraphicTemplate::load(const QString& fileName, QString* error) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    return loadFromText(f.readAll(), error);
}

// Attributes whose value equals what the loader assumes when they are missing are left out: empty
// texts, style 0 and left alignment. A default changed in the loader would thus change the meaning
// of files already saved.
QByteArray TGraphicTemplate::toXml() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("szablon"));
    w.writeAttribute(QStringLiteral("wersja"), QStringLiteral("1"));
    for (const TTplPage& p : pages) {
        w.writeStartElement(QStringLiteral("strona"));
        w.writeAttribute(QStringLiteral("nazwa"), p.name);
        for (const TTplBand& b : p.bands) {
            w.writeStartElement(QStringLiteral("pasmo"));
            w.writeAttribute(QStringLiteral("nazwa"), b.name);
            w.writeAttribute(QStringLiteral("wysokosc"), num(b.height));
            for (const TTplControl& c : b.controls) {
                w.writeStartElement(QString::fromLatin1(kindTag(c.kind)));
                w.writeAttribute(QStringLiteral("x"), num(c.x));
                w.writeAttribute(QStringLiteral("y"), num(c.y));
                w.writeAttribute(QStringLiteral("szer"), num(c.w));
                w.writeAttribute(QStringLiteral("wys"), num(c.h));
                if (!c.text.isEmpty())
                    w.writeAttribute(QStringLiteral("tekst"), c.text);
                if (!c.name.isEmpty())
                    w.writeAttribute(QStringLiteral("nazwa"), c.name);
                if (!c.dataset.isEmpty())
                    w.writeAttribute(QStringLiteral("zbior"), c.dataset);
                if (!c.column.isEmpty())
                    w.writeAttribute(QStringLiteral("kolumna"), c.column);
                // Written even when empty, since a missing attribute would bring the default
                // family back on loading.
                w.writeAttribute(QStringLiteral("czcionka"), c.family);
                w.writeAttribute(QStringLiteral("rozmiar"), num(c.size));
                if (c.style)
                    w.writeAttribute(QStringLiteral("styl"), QString::number(c.style));
                if (c.align & Qt::AlignRight)
                    w.writeAttribute(QStringLiteral("wyrownanie"), QStringLiteral("prawo"));
                else if (c.align & Qt::AlignHCenter)
                    w.writeAttribute(QStringLiteral("wyrownanie"), QStringLiteral("srodek"));
                if (!c.mask.isEmpty())
                    w.writeAttribute(QStringLiteral("maska"), c.mask);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// QSaveFile writes beside the target and replaces it only in commit, which is reached only after
// the open and the write succeeded. A failed save leaves the former template file intact.
bool TGraphicTemplate::save(const QString& fileName, QString* error) const {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit()) {
        if (error)
            *error = FileErrorText(f, QIODevice::WriteOnly);
        return false;
    }
    return true;
}

namespace {
// The row being printed comes first. When the context has no such field, the first row of the
// result set answers, which is how qFirma, a dataset without a level in these layouts, can be
// printed in any band. Without rows the value is invalid.
QVariant fieldValue(const TReportContext& ctx, const TTemplateData& data, const QString& dataset,
                    const QString& column) {
    QVariant v = ctx.field(dataset, column);
    if (v.isValid())
        return v;
    if (data.results) {
        const auto it = data.results->constFind(dataset);
        if (it != data.results->constEnd() && it->rowCount() > 0)
            return it->value(0, column);
    }
    return QVariant();
}

// The expressions run while the report is laid out, not here, so they capture copies of the names
// and of `data`. The copy still shares the `results` pointer.
TReportControl makeControl(const TTplControl& c, const TTemplateData& data, const QString& aggName) {
    TReportControl rc;
    switch (c.kind) {
    case TTplControl::Label:
        rc = Label(c.text);
        break;
    case TTplControl::Field: {
        const QString ds = c.dataset, col = c.column;
        rc = Expr([data, ds, col](const TReportContext& ctx) { return fieldValue(ctx, data, ds, col); });
        break;
    }
    case TTplControl::Variable: {
        const QString n = c.name;
        rc = Expr([data, n](const TReportContext&) { return data.variable ? data.variable(n) : QVariant(); });
        break;
    }
    case TTplControl::Function: {
        const QString n = c.name, ds = c.dataset, col = c.column;
        rc = Expr([data, n, ds, col](const TReportContext& ctx) {
            QVariant r;
            // A missing callback and a function name it does not know both give an invalid value.
            if (data.function && data.function(n, fieldValue(ctx, data, ds, col), r))
                return r;
            return QVariant();
        });
        break;
    }
    case TTplControl::Sum:
        // Only the name is set here; BuildGraphicLayouts registers the aggregate itself after all
        // bands are filled.
        rc = Agg(aggName);
        break;
    case TTplControl::PageNo:
        // A control without text prints the bare "%1"; with "str. %1" the words around it are
        // kept.
        rc = Sys(SysData::PageOfPages, c.text.isEmpty() ? QStringLiteral("%1") : c.text);
        break;
    }
    rc.at(Mm(c.x), Mm(c.y), Mm(c.w), Mm(c.h)).font(c.style, c.size).fontFamily(c.family).align(c.align);
    if (!c.mask.isEmpty())
        rc.mask(c.mask);
    return rc;
}

// Adds the band's controls and collects its sums. `sums` and `sumNames` run across all bands of a
// page and must grow together, as they are later matched by index.
void fillBand(TReportBand& target, const TTplBand& src, const TTemplateData& data, std::vector<TTplControl>& sums,
              QStringList& sumNames) {
    target.height(Mm(src.height));
    for (const TTplControl& c : src.controls) {
        QString agg;
        if (c.kind == TTplControl::Sum) {
            // Numbered by the count before the push, so the first sum of a page is "suma0"
            // whatever band holds it.
            agg = QStringLiteral("suma%1").arg(sums.size());
            sums.push_back(c);
            sumNames << agg;
        }
        target.add(makeControl(c, data, agg));
    }
}
} // namespace

std::vector<std::unique_ptr<TReportLayout>> BuildGraphicLayouts(const TGraphicTemplate& t, const TTemplateData& data,
                                                                const std::vector<bool>& pageVisible) {
    std::vector<std::unique_ptr<TReportLayout>> out;
    for (size_t i = 0; i < t.pages.size(); ++i) {
        // A page beyond the end of the list is shown: with three pages and the list {false}, only
        // the first is left out, and an empty list shows them all.
        if (i < pageVisible.size() && !pageVisible[i])
            continue;
        const TTplPage& page = t.pages[i];
        auto l = std::make_unique<TReportLayout>();
        l->page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(page.name);
        std::vector<TTplControl> sums;
        QStringList sumNames;
        // A band without controls counts as missing, so it is neither created nor given its
        // height, even when the template sets one.
        auto used = [&](const QString& n) {
            const TTplBand* b = page.band(n);
            return b && !b->controls.empty() ? b : nullptr;
        };
        if (const TTplBand* b = used(QStringLiteral("Tytul")))
            fillBand(l->Title(), *b, data, sums, sumNames);
        if (const TTplBand* b = used(QStringLiteral("NaglowekStrony")))
            fillBand(l->PageHeader(), *b, data, sums, sumNames);
        if (const TTplBand* b = used(QStringLiteral("StopkaStrony")))
            fillBand(l->PageFooter(), *b, data, sums, sumNames);
        if (const TTplBand* b = used(QStringLiteral("Podsumowanie")))
            fillBand(l->Summary(), *b, data, sums, sumNames);
        TReportTable head;
        if (data.results && data.results->contains(QStringLiteral("qNaglowek")))
            head = data.results->value(QStringLiteral("qNaglowek"));
        else {
            // Without a header dataset a single dummy row stands in for it, so that the header row
            // and the line datasets under it still run once.
            head = TReportTable({QStringLiteral("_")});
            head.addRow({QVariant()});
        }
        TDataLevel& master = l->Master(QStringLiteral("qNaglowek"), head);
        if (const TTplBand* b = used(QStringLiteral("Naglowek")))
            fillBand(master.Detail(QStringLiteral("Naglowek")), *b, data, sums, sumNames);
        else
            master.detail.height(0);
        // Filled with addresses inside the levels, so it relies on earlier levels staying where
        // they are while later ones are added.
        QHash<QString, const TReportBand*> detailOf;
        for (const QString& ds : {QStringLiteral("qDane1"), QStringLiteral("qDane2"), QStringLiteral("qDane3")}) {
            const TTplBand* hb = used(ds + QStringLiteral(".Naglowek"));
            const TTplBand* db = used(ds);
            const TTplBand* fb = used(ds + QStringLiteral(".Stopka"));
            // A dataset none of whose three bands is used gets no level at all.
            if (!hb && !db && !fb)
                continue;
            const TQueryResults* res = data.results;
            // The table is fetched when the engine runs the level; a dataset missing from the
            // results gives an empty table.
            TDataLevel& lvl = master.SubDetail(ds, [res, ds](const TReportContext&) {
                return res && res->contains(ds) ? res->value(ds) : TReportTable();
            });
            if (hb)
                fillBand(lvl.Header(ds + QStringLiteral(".Naglowek")), *hb, data, sums, sumNames);
            if (db)
                fillBand(lvl.Detail(ds), *db, data, sums, sumNames);
            else
                lvl.detail.height(0);
            if (fb)
                fillBand(lvl.Footer(ds + QStringLiteral(".Stopka")), *fb, data, sums, sumNames);
            detailOf[ds] = &lvl.detail;
        }
        // Comes after the levels because a sum may sit in a band filled before them: one in
        // "Podsumowanie" over qDane1 has to be tied to the rows of qDane1, whose level is made
        // only later.
        for (size_t s = 0; s < sums.size(); ++s) {
            const TTplControl& c = sums[s];
            const TReportBand* on = detailOf.value(c.dataset);
            // A sum over qNaglowek, or over a dataset without a level on this page, is counted on
            // the header row.
            if (!on)
                on = &master.detail;
            const QString ds = c.dataset, col = c.column;
            l->Aggregate(
                sumNames[int(s)], AggKind::Sum, [ds, col](const TReportContext& ctx) { return ctx.field(ds, col); },
                *on);
        }
        out.push_back(std::move(l));
    }
    return out;
}

// Unlike the graphic builder, sets up every band and all three line datasets without looking at
// what a template uses, so each band name can be referred to.
std::unique_ptr<TTextLayout> BuildTextLayout(const TTemplateData& data, const QVariantMap& vars) {
    auto l = std::make_unique<TTextLayout>();
    // These calls come first because the names below are set through the band pointers.
    l->Title();
    l->PageHeader();
    l->PageFooter();
    l->Summary();
    l->titleBand->name = QStringLiteral("Tytul");
    l->pageHeader->name = QStringLiteral("NaglowekStrony");
    l->pageFooter->name = QStringLiteral("StopkaStrony");
    l->summary->name = QStringLiteral("Podsumowanie");
    const TQueryResults* res = data.results;
    TTextLevel& master = l->Master(QStringLiteral("qNaglowek"), [res](const TReportContext&) {
        if (res && res->contains(QStringLiteral("qNaglowek")))
            return res->value(QStringLiteral("qNaglowek"));
        // The same dummy row as in the graphic layout, so the document runs once without a header
        // dataset.
        TReportTable one({QStringLiteral("_")});
        one.addRow({QVariant()});
        return one;
    });
    master.Detail(QStringLiteral("Naglowek"));
    for (const QString& ds : {QStringLiteral("qDane1"), QStringLiteral("qDane2"), QStringLiteral("qDane3")}) {
        TTextLevel& lvl = master.SubDetail(ds, [res, ds](const TReportContext&) {
            return res && res->contains(ds) ? res->value(ds) : TReportTable();
        });
        lvl.Header(ds + QStringLiteral(".Naglowek"));
        lvl.Detail(ds);
        lvl.Footer(ds + QStringLiteral(".Stopka"));
    }
    // Must precede the qFirma values below, which are added to this map and would be lost if it
    // were assigned after them.
    l->vars = vars;
    l->function = data.function;
    // The firm has no level of its own, so the columns of its first row become variables, such as
    // "qFirma.Nazwa_Firmy". They replace variables of the same name in `vars`; without a row none
    // are added.
    if (res && res->contains(QStringLiteral("qFirma"))) {
        const TReportTable& f = res->value(QStringLiteral("qFirma"));
        if (f.rowCount() > 0)
            for (const QString& col : f.columns())
                l->vars.insert(QStringLiteral("qFirma.") + col, f.at(0, f.columnIndex(col)));
    }
    return l;
}

} // namespace kalvero::templates
