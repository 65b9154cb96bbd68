/*
 * Turns a layout of named text bands into pages of lines for a text printer and sends the bytes to
 * a print queue or a file. Bands are set up through the chaining calls, a template may then
 * replace their texts, and rendering walks the levels of data, filling the `{...}` fields of each
 * line. A line is built twice side by side, as plain text for the pages and as encoded bytes with
 * printer codes. Rendering runs two passes over the same layout, so its providers, handlers and
 * functions must stand being called again.
 */
#include "U_TextReport.h"

#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"
#include "U_TextLines.h"

#include <QFile>
#include <QProcess>
#include <algorithm>

namespace kalvero::report {

TTextBand& TTextBand::line(const QString& t) {
    text << t;
    return *this;
}
TTextBand& TTextBand::lines(const QStringList& t) {
    text << t;
    return *this;
}
// Handlers run in the order they were added and share one event, so a later one sees, and may turn
// round, what an earlier one decided about printing.
TTextBand& TTextBand::beforePrint(std::function<void(TTextBandEvent&)> h) {
    before.push_back(std::move(h));
    return *this;
}

TTextLevel::TTextLevel(const QString& ds, TDataLevel::Provider p) : dataset(ds), provider(std::move(p)) {}
// A second call destroys the band made by the first, so a reference kept from it, or a sum tied to
// it, must not be used any more.
TTextBand& TTextLevel::Header(const QString& n) {
    header = std::make_unique<TTextBand>(n);
    return *header;
}
TTextBand& TTextLevel::Detail(const QString& n) {
    detail.name = n;
    return detail;
}
TTextBand& TTextLevel::Footer(const QString& n) {
    footer = std::make_unique<TTextBand>(n);
    return *footer;
}
// Groups nest in the order they are added, the first being the outermost: headers print from the
// first to the last, footers the other way. Both bands are made at once, so rendering and the
// template code use them without a null check.
TTextGroup& TTextLevel::Group(const QString& n, TValueFn key, const QString& h, const QString& f) {
    auto g = std::make_unique<TTextGroup>();
    g->name = n;
    g->key = std::move(key);
    g->header = std::make_unique<TTextBand>(h);
    g->footer = std::make_unique<TTextBand>(f);
    groups.push_back(std::move(g));
    return *groups.back();
}
// The new level is held through its own pointer, so the reference returned stays good when more
// sub-levels are added later.
TTextLevel& TTextLevel::SubDetail(const QString& ds, TDataLevel::Provider p) {
    subDetails.push_back(std::make_unique<TTextLevel>(ds, std::move(p)));
    return *subDetails.back();
}

TTextLayout::TTextLayout() = default;

namespace {
// Made at the first use and returned unchanged afterwards; the name given here is the one a
// template section must carry to reach the band.
TTextBand& ensureText(std::unique_ptr<TTextBand>& b, const char* n) {
    if (!b)
        b = std::make_unique<TTextBand>(QString::fromLatin1(n));
    return *b;
}

// The order of this walk is the order of the sections in a written template, and it decides which
// of two bands with the same name a lookup finds.
void collect(TTextLevel* level, QList<TTextBand*>& out) {
    if (!level)
        return;
    if (level->header)
        out << level->header.get();
    out << &level->detail;
    for (auto& g : level->groups) {
        out << g->header.get() << g->footer.get();
    }
    for (auto& s : level->subDetails)
        collect(s.get(), out);
    if (level->footer)
        out << level->footer.get();
}
} // namespace

TTextBand& TTextLayout::Title() {
    return ensureText(titleBand, "Tytul");
}
TTextBand& TTextLayout::PageHeader() {
    return ensureText(pageHeader, "NaglowekStrony");
}
TTextBand& TTextLayout::PageFooter() {
    return ensureText(pageFooter, "StopkaStrony");
}
TTextBand& TTextLayout::Summary() {
    return ensureText(summary, "Podsumowanie");
}
// Replaces the whole tree of levels, so sums have to be tied to the bands of the new tree, not to
// those of an earlier one.
TTextLevel& TTextLayout::Master(const QString& dataset, TDataLevel::Provider provider) {
    master = std::make_unique<TTextLevel>(dataset, std::move(provider));
    return *master;
}
// The band is kept by address and compared by address while printing, so it must belong to this
// layout and live as long as the sum does.
TTextSum& TTextLayout::Sum(const QString& name, TValueFn of, const TTextBand& on) {
    sums.push_back({name, std::move(of), &on, {}});
    return sums.back();
}

TTextBand* TTextLayout::band(const QString& name) {
    QList<TTextBand*> all;
    for (auto* b : {titleBand.get(), pageHeader.get(), pageFooter.get(), summary.get()})
        if (b)
            all << b;
    collect(master.get(), all);
    for (TTextBand* b : all)
        if (b && b->name.compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// A file that cannot be opened or decoded leaves the layout as it was. Otherwise the bands named
// in the file get new texts and the others keep theirs; lines before the first section, or under a
// name no band has, are skipped.
bool TTextLayout::loadTemplate(const QString& fileName, QString* error) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    // Templates are kept in the program's code page, as the other text files of the program; a user edits them in a
    // text editor, which may put a byte-order mark first.
    QString all;
    try {
        all = DecodeAnsiFile(f.readAll(), fileName);
    } catch (const EPlikUtf8& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    TTextBand* current = nullptr;
    bool inReport = false;
    // Gathered per band and put in place after the loop, so a section that appears twice gives the
    // band the lines of both, one after the other.
    QHash<TTextBand*, QStringList> lines;
    // CR LF, LF or a lone CR (an older system's editor) each end a line: the same lines as every reader takes.
    for (const QString& l : SplitTextLines(all)) {
        // A section line must begin and end with a bracket. A text line that starts with a bracket
        // is written with two: `[[A]` is no section and becomes the text `[A]` below.
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']')) && !l.startsWith(QLatin1String("[["))) {
            const QString name = l.mid(1, l.size() - 2).trimmed();
            inReport = name.compare(QLatin1String("Raport"), Qt::CaseInsensitive) == 0;
            current = inReport ? nullptr : band(name);
            if (current)
                lines[current]; // a band named with no lines is emptied
            continue;
        }
        if (inReport) {
            const qsizetype eq = l.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString key = l.left(eq).trimmed();
            // A value that is not a number reads as 0. For `LiniiNaStronie` that means no division
            // into pages, for `Wysuw` no form feed at the end.
            const int v = l.mid(eq + 1).trimmed().toInt();
            if (key.compare(QLatin1String("LiniiNaStronie"), Qt::CaseInsensitive) == 0)
                linesPerPage = v;
            else if (key.compare(QLatin1String("Szerokosc"), Qt::CaseInsensitive) == 0)
                width = v;
            else if (key.compare(QLatin1String("Wysuw"), Qt::CaseInsensitive) == 0)
                ejectPageAfterPrint = v != 0;
        } else if (current) {
            lines[current] << (l.startsWith(QLatin1String("[[")) ? l.mid(1) : l);
        }
    }
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        QStringList t = it.value();
        // Empty lines at the end of a section only separate it from the next one, so they are not
        // printed. Empty lines between texts stay.
        while (!t.isEmpty() && t.last().isEmpty())
            t.removeLast();
        it.key()->text = t;
    }
    return true;
}

// Writes the form loadTemplate() reads back: the empty line put before a section is dropped there,
// and the bracket doubled at the start of a text is made single again.
QString TTextLayout::templateText() const {
    QStringList out;
    out << QStringLiteral("[Raport]") << QStringLiteral("LiniiNaStronie=%1").arg(linesPerPage)
        << QStringLiteral("Szerokosc=%1").arg(width) << QStringLiteral("Wysuw=%1").arg(ejectPageAfterPrint ? 1 : 0);
    QList<TTextBand*> all;
    for (auto* b : {titleBand.get(), pageHeader.get(), pageFooter.get(), summary.get()})
        if (b)
            all << b;
    collect(master.get(), all);
    for (TTextBand* b : all) {
        out << QString() << QLatin1Char('[') + b->name + QLatin1Char(']');
        for (const QString& l : b->text)
            out << (l.startsWith(QLatin1Char('[')) ? QLatin1Char('[') + l : l);
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The widest field a template may ask for, in characters.
constexpr int MaxFieldWidth = 1000;

// Walks the data like the graphic renderer and writes lines of text.
class TTextRenderer {
public:
    // The context points into the layout, so a variable changed by a handler is seen by the fields
    // printed next. The sum lookup captures this object, which therefore must not be copied or
    // moved while in use.
    TTextRenderer(TTextLayout& l, int pageCount) : m_l(l), m_pageCount(pageCount), m_codePage(l.encoding.toLatin1()) {
        m_ctx.m_title = &l.title;
        m_ctx.m_vars = &l.vars;
        m_ctx.m_agg = [this](const QString& n) { return QVariant(m_sums.value(n.toLower()).toString()); };
    }

    // Good for one run per object, as pages, sums and bytes are only added to. Title and summary
    // are printed even when the master level has no rows.
    TTextOutput run() {
        startPage();
        printBand(m_l.titleBand.get());
        if (m_l.master)
            level(*m_l.master);
        printBand(m_l.summary.get());
        endPage(true);
        TTextOutput out;
        out.pages = m_pages;
        out.bytes = m_bytes;
        return out;
    }

private:
    int footerLines() const { return m_l.pageFooter ? int(m_l.pageFooter->text.size()) : 0; }

    void startPage() {
        m_pages << QString();
        // Set before the header prints, so that `{#PAGE}` in it already shows the new page.
        m_ctx.m_page = int(m_pages.size());
        m_line = 0;
        // While this is set printBand() does not break the page; without it a header or footer
        // that does not fit could start pages from within a page change.
        m_inPageBand = true;
        printBand(m_l.pageHeader.get());
        m_inPageBand = false;
    }

    void endPage(bool last) {
        if (m_l.pageFooter && m_l.linesPerPage > 0) {
            while (m_line < m_l.linesPerPage - footerLines())
                emitLine(QString(), QByteArray());
        }
        m_inPageBand = true;
        printBand(m_l.pageFooter.get());
        m_inPageBand = false;
        // Pages are parted by a form feed in any case; the setting decides just about the one
        // after the last page.
        if (!last || m_l.ejectPageAfterPrint)
            m_bytes += Epson::FormFeed;
    }

    void emitLine(const QString& plain, const QByteArray& bytes) {
        // The line break goes before a line, so a page does not end with one. The line counter is
        // asked too, because a page whose first line is empty still has empty text when the second
        // line comes.
        if (!m_pages.last().isEmpty() || m_line > 0)
            m_pages.last() += QLatin1Char('\n');
        m_pages.last() += plain;
        m_bytes += bytes;
        m_bytes += "\r\n";
        ++m_line;
    }

    // A text cut into lines of at most `width` characters, at blanks where it can be.
    static QStringList wrapped(const QString& text, int width) {
        // The width must be above 0, or the loop cutting long words would never end. With width 5,
        // `ab abcdefgh` gives `ab`, `abcde` and `fgh`: a long word starts on a line of its own and
        // its tail may be joined by the next word.
        QStringList out;
        QString line;
        for (QString word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            while (word.size() > width) {
                if (!line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                out << word.left(width);
                word = word.mid(width);
            }
            if (line.isEmpty())
                line = word;
            else if (line.size() + 1 + word.size() <= width)
                line += QLatin1Char(' ') + word;
            else {
                out << line;
                line = word;
            }
        }
        // A text of blanks alone gives one empty line, so the caller can take the first line
        // without checking.
        if (!line.isEmpty() || out.isEmpty())
            out << line;
        return out;
    }

    QString token(const QString& body, QStringList* rest = nullptr) const {
        // body: name[,width[,Z]][:mask]; Z: a longer value goes on in its column on the next lines
        QString name = body, mask;
        // The mask is cut off first, since it may hold commas of its own: `Cena,10:#,##0.00` gives
        // the name part `Cena,10` and the mask `#,##0.00`.
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            mask = name.mid(colon + 1);
            name = name.left(colon);
        }
        int width = 0;
        bool wrap = false;
        if (name.section(QLatin1Char(','), 2, 2).trimmed().compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
            wrap = true;
            name = name.section(QLatin1Char(','), 0, 1);
        }
        const qsizetype comma = name.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            // A template is outside input: a field is never wider than a line of any text printer.
            width = qBound(-MaxFieldWidth, name.mid(comma + 1).trimmed().toInt(), MaxFieldWidth);
            name = name.left(comma);
        }
        name = name.trimmed();
        QString value;
        if (name.startsWith(QLatin1Char('='))) {
            value = FormatValue(m_sums.value(name.mid(1).toLower()).toString(), mask);
        } else if (name.startsWith(QLatin1Char('#'))) {
            // An unknown name after `#` prints as an empty value. In the counting pass `{#PAGES}`
            // reads 0.
            const QString sys = name.mid(1).toUpper();
            if (sys == QLatin1String("PAGE"))
                value = QString::number(m_ctx.m_page);
            else if (sys == QLatin1String("PAGES"))
                value = QString::number(m_pageCount);
            else if (sys == QLatin1String("NO"))
                value = QString::number(m_ctx.detailNo());
            else if (sys == QLatin1String("TITLE"))
                value = m_l.title;
            else if (sys == QLatin1String("DATE"))
                value = FormatValue(Clock::today(), mask);
        } else if (name.startsWith(QLatin1Char('@'))) {
            value = FormatValue(variable(name.mid(1)), mask);
        } else if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('('))) {
            // The name ends at the first bracket and the argument runs to the closing one. With no
            // function set, or when it returns false, the field stays empty but still takes its
            // width.
            const qsizetype open = name.indexOf(QLatin1Char('('));
            QVariant result;
            if (m_l.function &&
                m_l.function(name.left(open).trimmed(), argument(name.mid(open + 1).chopped(1)), result))
                value = FormatValue(result, mask);
        } else {
            value = FormatValue(m_ctx.field(name), mask);
        }
        // A value is data: its control characters would reach the printer as commands.
        value = WithoutControls(value);
        // Only the first line goes into the field itself; the others are handed back through
        // `rest` for renderLine() to place below.
        if (wrap && width != 0 && value.size() > std::abs(width)) {
            QStringList lines = wrapped(value, std::abs(width));
            value = lines.takeFirst();
            if (rest)
                *rest = lines;
        }
        // A positive width sets the value to the right, a negative one to the left, and both keep
        // just the first characters of a longer value: `abc` gives two blanks and `abc` for 5,
        // `abc` and two blanks for -5. Width 0, also the result of an unreadable number, leaves
        // the value as it is.
        if (width > 0)
            value = value.left(width).rightJustified(width, QLatin1Char(' '));
        else if (width < 0)
            value = value.left(-width).leftJustified(-width, QLatin1Char(' '));
        return value;
    }

    // The argument of a function token: a sum, a variable, a number or a column of the current rows.
    QVariant argument(const QString& text) const {
        // The order of the tries matters: a text that parses as a number is taken before a dot is
        // read as dataset and column, and a column hides a variable of the same name.
        const QString a = text.trimmed();
        if (a.startsWith(QLatin1Char('=')))
            return m_sums.value(a.mid(1).toLower()).toString();
        if (a.startsWith(QLatin1Char('@')))
            return variable(a.mid(1));
        if (const auto n = Currency::tryParse(a))
            return n->toString();
        const qsizetype dot = a.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QVariant v = m_ctx.field(a.left(dot), a.mid(dot + 1));
            if (v.isValid())
                return v;
        }
        const QVariant v = m_ctx.field(a);
        return v.isValid() ? v : variable(a);
    }

    // A variable of the layout; names compared ignoring case (the database gives column names in lower case).
    QVariant variable(const QString& name) const {
        // The exact spelling is tried first, so it wins over a name that differs only in case.
        const auto it = m_l.vars.constFind(name);
        if (it != m_l.vars.constEnd())
            return it.value();
        for (auto i = m_l.vars.constBegin(); i != m_l.vars.constEnd(); ++i)
            if (i.key().compare(name, Qt::CaseInsensitive) == 0)
                return i.value();
        return QVariant();
    }

    using TLines = std::vector<std::pair<QString, QByteArray>>;

    // What a wrapping field still has to print, under its column on the next lines.
    struct TContinued {
        qsizetype column;
        int width;
        QStringList lines;
        QByteArray on, off; // the print modes in force where the field stands
    };

    void renderLine(const QString& tmpl, TLines& out) {
        QString plain;
        QByteArray bytes;
        std::vector<TContinued> continued;
        bool bold = false, wide = false, condensed = false;
        qsizetype i = 0;
        // Printed text goes through here, so that plain text and bytes stay in step; printer codes
        // are added to the bytes alone and take no column.
        auto text = [&](const QString& t) {
            plain += t;
            bytes += EncodePlain(t, m_codePage);
        };
        while (i < tmpl.size()) {
            const QChar c = tmpl[i];
            // Doubled braces print a single one and are looked at before fields: `{{x}}` prints
            // `{x}`.
            if (c == QLatin1Char('{') && i + 1 < tmpl.size() && tmpl[i + 1] == QLatin1Char('{')) {
                text(QStringLiteral("{"));
                i += 2;
                continue;
            }
            if (c == QLatin1Char('}') && i + 1 < tmpl.size() && tmpl[i + 1] == QLatin1Char('}')) {
                text(QStringLiteral("}"));
                i += 2;
                continue;
            }
            if (c == QLatin1Char('{')) {
                const qsizetype end = tmpl.indexOf(QLatin1Char('}'), i);
                // A brace that is never closed is no field; the rest of the line is printed as it
                // stands.
                if (end < 0) {
                    text(tmpl.mid(i));
                    break;
                }
                const QString body = tmpl.mid(i + 1, end - i - 1);
                const QString code = body.toUpper();
                if (code == QLatin1String("B")) {
                    bytes += Epson::BoldOn;
                    bold = true;
                } else if (code == QLatin1String("/B")) {
                    bytes += Epson::BoldOff;
                    bold = false;
                } else if (code == QLatin1String("W")) {
                    bytes += Epson::WideOn;
                    wide = true;
                } else if (code == QLatin1String("/W")) {
                    bytes += Epson::WideOff;
                    wide = false;
                } else if (code == QLatin1String("C")) {
                    bytes += Epson::CondensedOn;
                    condensed = true;
                } else if (code == QLatin1String("/C")) {
                    bytes += Epson::CondensedOff;
                    condensed = false;
                } else {
                    QStringList rest;
                    // Taken before the value is added, as the lines that go on below must start at
                    // this same column.
                    const qsizetype column = plain.size();
                    const QString value = token(body, &rest);
                    text(value);
                    if (!rest.isEmpty()) {
                        // The modes in force are noted now, because by the time the next lines are
                        // built the template may have switched them. Each part is then wrapped in
                        // its own on and off codes.
                        TContinued c{column, int(value.size()), rest, {}, {}};
                        if (bold) {
                            c.on += Epson::BoldOn;
                            c.off += Epson::BoldOff;
                        }
                        if (wide) {
                            c.on += Epson::WideOn;
                            c.off += Epson::WideOff;
                        }
                        if (condensed) {
                            c.on += Epson::CondensedOn;
                            c.off += Epson::CondensedOff;
                        }
                        continued.push_back(c);
                    }
                }
                i = end + 1;
                continue;
            }
            text(QString(c));
            ++i;
        }
        auto trimmed = [](QString& p, QByteArray& b) {
            // Blanks are cut only while both forms end with one. Where a printer code follows the
            // blanks, the cutting stops, so the code stays whole and both keep the same text.
            while (p.endsWith(QLatin1Char(' ')) && b.endsWith(' ')) {
                p.chop(1);
                b.chop(1);
            }
        };
        trimmed(plain, bytes);
        out.emplace_back(plain, bytes);
        // The rest of the wrapping fields, each in its own column, the other columns blank.
        for (;;) {
            // Gaps are filled from left to right, so the columns must be in rising order. Each
            // round takes one line from every field that still has some: fields with 3 and 1 lines
            // left give three more lines.
            std::sort(continued.begin(), continued.end(),
                      [](const TContinued& a, const TContinued& b) { return a.column < b.column; });
            bool any = false;
            QString p;
            QByteArray b;
            for (TContinued& c : continued) {
                if (c.lines.isEmpty())
                    continue;
                any = true;
                if (p.size() < c.column) {
                    const QString gap(c.column - p.size(), QLatin1Char(' '));
                    p += gap;
                    b += EncodePlain(gap, m_codePage);
                }
                // The next column's gap puts it in place; no padding, so the line ends with its text.
                const QString part = c.lines.takeFirst();
                p += part;
                b += c.on + EncodePlain(part, m_codePage) + c.off;
            }
            if (!any)
                break;
            trimmed(p, b);
            out.emplace_back(p, b);
        }
    }

    void printBand(TTextBand* band) {
        if (!band)
            return;
        // A band stopped by a handler is left out altogether: it takes no lines, adds nothing to
        // the sums and resets none.
        TTextBandEvent ev{*band, m_ctx, true};
        for (auto& h : band->before)
            h(ev);
        if (!ev.print)
            return;
        // Laid out first: a wrapping field makes a band longer than its template.
        TLines lines;
        for (const QString& l : band->text)
            renderLine(l, lines);
        // A band is not split: with 60 lines on a page, a footer of 2 and 57 lines used, a band of
        // 2 would reach 59, past 58, and moves to the next page. It must have something besides
        // the header above it, or a band longer than a page would only leave an empty page behind.
        if (!m_inPageBand && m_l.linesPerPage > 0 && m_line + int(lines.size()) > m_l.linesPerPage - footerLines() &&
            m_line > headerLines()) {
            endPage(false);
            startPage();
            // Laid out again because `{#PAGE}` has changed with the new page; the handlers are not
            // run a second time.
            lines.clear();
            for (const QString& l : band->text)
                renderLine(l, lines);
        }
        for (const auto& [plain, bytes] : lines)
            emitLine(plain, bytes);
        // Added after the lines are out, so a sum shown in the band it is tied to does not yet
        // include the current row. A value that does not parse as a number adds nothing.
        for (TTextSum& s : m_l.sums)
            if (s.on == band) {
                const QVariant v = s.of ? s.of(m_ctx) : QVariant();
                const auto m = Currency::tryParse(v.toString().trimmed());
                m_sums[s.name.toLower()] += m.value_or(Currency());
            }
        // Resetting comes last: a group footer first prints its total and then clears it for the
        // next group.
        for (TTextSum& s : m_l.sums)
            for (const TTextBand* b : s.resetAfter)
                if (b == band)
                    m_sums.remove(s.name.toLower());
    }

    int headerLines() const { return m_l.pageHeader ? int(m_l.pageHeader->text.size()) : 0; }

    void level(TTextLevel& lv) {
        // Called before this level joins the context, so the provider sees the current rows of the
        // outer levels and can pick the rows that belong to them.
        const TReportTable table = lv.provider ? lv.provider(m_ctx) : TReportTable();
        const int rows = table.rowCount();
        if (rows == 0)
            return;
        // The context holds a pointer to the local table, so the entry must be removed before this
        // method returns. It starts at row 0, which lets the header show fields of the first row.
        m_ctx.m_levels.push_back({lv.dataset, &table, 0});
        printBand(lv.header.get());
        const size_t ng = lv.groups.size();
        std::vector<TValueFn> fns;
        for (auto& g : lv.groups)
            fns.push_back(g->key);
        std::vector<QVariant> keys(ng);
        for (int r = 0; r < rows; ++r) {
            // The last entry is this level's own again here, since each sub-level removes its
            // entry before it returns.
            m_ctx.m_levels.back().row = r;
            const size_t from = m_ctx.groupsStarting(fns, keys, r == 0);
            // A group that starts anew restarts the groups inside it: with three groups and `from`
            // 1, the headers of 1 and 2 print.
            for (size_t g = from; g < ng; ++g)
                printBand(lv.groups[g]->header.get());
            printBand(&lv.detail);
            for (auto& sub : lv.subDetails)
                level(*sub);
            const size_t to = m_ctx.groupsEnding(fns, keys, r, rows);
            // Footers close from the innermost group outwards, with three groups and `to` 1 first
            // 2, then 1. The row has not moved on, so they show fields of the row just printed.
            for (size_t g = ng; g-- > to;)
                printBand(lv.groups[g]->footer.get());
        }
        printBand(lv.footer.get());
        m_ctx.m_levels.pop_back();
    }

    TTextLayout& m_l;
    int m_pageCount;
    QByteArray m_codePage;
    TReportContext m_ctx;
    QStringList m_pages;
    QByteArray m_bytes;
    QHash<QString, Currency> m_sums;
    int m_line = 0;
    bool m_inPageBand = false;
};

TTextOutput RenderText(TTextLayout& layout) {
    // The first pass counts the pages, so that "{#PAGES}" is known on every page of the second.
    const int pages = TTextRenderer(layout, 0).run().pageCount();
    TTextOutput one = TTextRenderer(layout, pages).run();
    TTextOutput out;
    out.pages = one.pages;
    out.bytes = Epson::Init;
    // The printer is initialised once ahead of the copies, while the pages returned hold a single
    // copy. A count below 1 still prints one.
    for (int i = 0; i < std::max(1, layout.copies); ++i)
        out.bytes += one.bytes;
    return out;
}

// A queue name that is not blank takes precedence over the file. The call blocks until the command
// ends or a wait runs out, and `error` is set only when it returns false.
bool SendRaw(const QByteArray& bytes, const QString& queue, const QString& fileName, QString& error) {
    if (!queue.trimmed().isEmpty()) {
        QProcess lp;
        // Arguments go to the program as a list; no shell ever sees the queue's name.
        lp.start(QStringLiteral("lp"),
                 {QStringLiteral("-d"), queue.trimmed(), QStringLiteral("-o"), QStringLiteral("raw")});
        if (!lp.waitForStarted(5000)) {
            error = QStringLiteral("Nie można uruchomić polecenia drukowania: %1").arg(lp.errorString());
            return false;
        }
        lp.write(bytes);
        // Closing the channel tells the command that the data has ended; without it the command
        // would go on waiting for input and the wait below would run out.
        lp.closeWriteChannel();
        if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
            error = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
            if (error.isEmpty())
                error = QStringLiteral("Drukarka %1 nie przyjęła wydruku.").arg(queue);
            return false;
        }
        return true;
    }
    QFile f(fileName);
    // A write that stores fewer bytes than given counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        error = QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, FileErrorText(f, QIODevice::WriteOnly));
        return false;
    }
    return true;
}

} // namespace kalvero::report
