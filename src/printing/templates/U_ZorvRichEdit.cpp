/*
 * Reads an RTF template into a QTextDocument and then replaces the placeholders in it with values.
 * The reader goes through the bytes once, keeping a stack of formatting states, one per open
 * brace; text gathers in a paragraph or a table cell and reaches the document when the paragraph
 * or row ends. LoadTemplate has to come before FillFields and FillParams, since it empties the
 * document the other two edit in place.
 */
#include "U_ZorvRichEdit.h"
#include "U_AnsiText.h"
#include "U_DateText.h"

#include <QDate>
#include <QFile>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextTable>
#include <vector>

namespace kalvero {

namespace {

// The settings in force inside one group. "{" copies them and "}" returns to the outer copy, so
// whatever a group changes, skipping included, ends with it.
struct State {
    QTextCharFormat chr;
    Qt::Alignment align = Qt::AlignLeft;
    bool skip = false; // inside a destination that prints nothing
    int uc = 1;        // characters that stand in for the last \u
    bool fontTable = false;
    int fontNo = -1;
};

// A cell's text runs, each with its format, kept until the row ends, because the table's width is
// known only then.
struct Cell {
    std::vector<std::pair<QString, QTextCharFormat>> parts;
    Qt::Alignment align = Qt::AlignLeft;
};

class RtfReader {
public:
    // A template saved by a text editor may start with a byte-order mark before its "{\rtf".
    RtfReader(const QByteArray& rtf, QTextDocument& doc) : m_in(WithoutByteOrderMark(rtf)), m_doc(doc), m_cur(&doc) {}

    bool run() {
        // Checked before the document is cleared, so input that is not RTF leaves it unchanged.
        if (!m_in.trimmed().startsWith("{\\rtf"))
            return false;
        m_doc.clear();
        m_cur = QTextCursor(&m_doc);
        m_stack.push_back(State());
        // RTF text starts at 12 points until \fs says otherwise; \plain returns to the same size.
        m_stack.back().chr.setFontPointSize(12);
        QStringDecoder dec("windows-1250");
        for (qsizetype i = 0; i < m_in.size(); ++i) {
            const char c = m_in[i];
            // Taken anew for each byte, since a push may move the stack's memory and leave the
            // reference dangling.
            State& s = m_stack.back();
            if (c == '{') {
                m_stack.push_back(s);
                continue;
            }
            if (c == '}') {
                // The end of a font entry: in "{\f0\fswiss Arial;}" the number 0 was kept by \f
                // and "Arial" was gathered as text. The brace that closes the whole font table
                // finds the name empty and stores nothing.
                if (m_stack.back().fontTable && !m_fontName.isEmpty()) {
                    m_fonts[m_stack.back().fontNo] = m_fontName.trimmed();
                    m_fontName.clear();
                }
                // The outermost state stays, so a surplus "}" can't empty the stack.
                if (m_stack.size() > 1)
                    m_stack.pop_back();
                continue;
            }
            // Line breaks in the file only wrap the source; paragraphs come from \par.
            if (c == '\r' || c == '\n')
                continue;
            if (c != '\\') {
                text(QString(QChar::fromLatin1(c)));
                continue;
            }
            // A control symbol or word.
            if (i + 1 >= m_in.size())
                break;
            const char n = m_in[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                text(QString(QChar::fromLatin1(n)));
                ++i;
                continue;
            }
            if (n == '\'') {
                // Two hex digits give one byte in windows-1250: \'b3 is "ł". Digits that can't be
                // read add nothing.
                const QByteArray hex = m_in.mid(i + 2, 2);
                bool ok = false;
                const char byte = char(hex.toInt(&ok, 16));
                if (ok)
                    text(dec.decode(QByteArray(1, byte)));
                // With the loop's own step this passes the four bytes of the escape.
                i += 3;
                continue;
            }
            if (n == '*') {
                s.skip = true;
                ++i;
                continue;
            }
            if (n == '~') {
                text(QStringLiteral("\u00a0"));
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < m_in.size() && std::isalpha(uchar(m_in[j])))
                ++j;
            const QByteArray word = m_in.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < m_in.size() && (m_in[k] == '-' || std::isdigit(uchar(m_in[k])))) {
                ++k;
                while (k < m_in.size() && std::isdigit(uchar(m_in[k])))
                    ++k;
            }
            const QByteArray numText = m_in.mid(j, k - j);
            const bool hasNum = !numText.isEmpty();
            const int num = hasNum ? numText.toInt() : 0;
            if (k < m_in.size() && m_in[k] == ' ')
                ++k; // the delimiter belongs to the word
            // Rests on the last byte of the word, as the loop adds one.
            i = k - 1;
            if (word == "u" && hasNum) {
                // The number is a signed 16-bit one, so codes above 32767 are written as negative:
                // -3913 stands for 61623.
                text(QString(QChar(char16_t(num < 0 ? num + 65536 : num))));
                i = skipFallback(i, s.uc);
                continue;
            }
            control(word, hasNum, num);
        }
        flushParagraph(true);
        return true;
    }

private:
    qsizetype skipFallback(qsizetype i, int count) {
        while (count > 0 && i + 1 < m_in.size()) {
            if (m_in[i + 1] == '\\' && i + 2 < m_in.size() && m_in[i + 2] == '\'') {
                i += 4;
            } else {
                ++i;
            }
            --count;
        }
        return i;
    }

    void control(const QByteArray& w, bool hasNum, int num) {
        State& s = m_stack.back();
        static const QList<QByteArray> destinations = {
            "fonttbl", "colortbl",  "stylesheet",        "info",      "pict",     "header", "footer",
            "object",  "listtable", "listoverridetable", "generator", "themedata"};
        // A group opened by one of these words holds no body text, so its characters are dropped
        // up to its closing brace; the font table alone is read, for the names.
        if (destinations.contains(w)) {
            if (w == "fonttbl")
                s.fontTable = true;
            else
                s.skip = true;
            return;
        }
        // Inside the font table only \f counts; handling the other words would change the
        // formatting of the body.
        if (s.fontTable) {
            if (w == "f") {
                s.fontNo = num;
                m_fontName.clear();
            }
            return;
        }
        // A switch without a number turns on: \b and \b1 start bold, \b0 ends it.
        const bool on = !hasNum || num != 0;
        if (w == "par") {
            flushParagraph(false);
        } else if (w == "line") {
            text(QStringLiteral("\u2028"));
        } else if (w == "tab") {
            text(QStringLiteral("\t"));
        } else if (w == "pard") {
            s.align = Qt::AlignLeft;
            m_inTable = false;
        } else if (w == "plain") {
            const double size = 12;
            s.chr = QTextCharFormat();
            s.chr.setFontPointSize(size);
        } else if (w == "b") {
            s.chr.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (w == "i") {
            s.chr.setFontItalic(on);
        } else if (w == "ul") {
            s.chr.setFontUnderline(on);
        } else if (w == "ulnone") {
            s.chr.setFontUnderline(false);
        } else if (w == "fs" && hasNum && num > 0) {
            // The size is given in half points, so \fs24 is 12 points.
            s.chr.setFontPointSize(num / 2.0);
        } else if (w == "f" && hasNum) {
            if (m_fonts.contains(num))
                s.chr.setFontFamilies({m_fonts.value(num)});
        } else if (w == "qc") {
            s.align = Qt::AlignHCenter;
        } else if (w == "qr") {
            s.align = Qt::AlignRight;
        } else if (w == "qj") {
            s.align = Qt::AlignJustify;
        } else if (w == "ql") {
            s.align = Qt::AlignLeft;
        } else if (w == "uc" && hasNum) {
            s.uc = qMax(0, num);
        } else if (w == "trowd") {
            m_rowCells.clear();
            m_cellCount = 0;
        } else if (w == "cellx") {
            ++m_cellCount;
        } else if (w == "intbl") {
            m_inTable = true;
        } else if (w == "cell") {
            m_cell.align = s.align;
            m_rowCells.push_back(std::move(m_cell));
            m_cell = Cell();
        } else if (w == "row") {
            flushRow();
        }
    }

    void text(const QString& t) {
        State& s = m_stack.back();
        if (s.skip)
            return;
        if (s.fontTable) {
            // The semicolon only ends a name in the font table.
            m_fontName += t == QLatin1String(";") ? QString() : t;
            return;
        }
        if (m_inTable) {
            m_cell.parts.push_back({t, s.chr});
            return;
        }
        if (m_table)
            leaveTable();
        m_para.push_back({t, s.chr});
        // Kept at the time of the text, because the group that set the alignment may be closed
        // before \par arrives.
        m_paraAlign = s.align;
    }

    void leaveTable() {
        m_cur.movePosition(QTextCursor::End);
        m_table = nullptr;
    }

    // Writes the gathered runs as one paragraph. `last` marks the call at the end of the input,
    // which adds nothing when no text is waiting, so a file ending in \par gets no extra empty
    // line.
    void flushParagraph(bool last) {
        if (m_inTable) {
            // A paragraph end inside a cell is a line break of that cell.
            m_cell.parts.push_back({QStringLiteral("\u2028"), m_stack.back().chr});
            return;
        }
        if (m_table)
            leaveTable();
        if (last && m_para.empty())
            return;
        // An empty document already has one block, which the first paragraph uses instead of
        // starting below it.
        if (!m_first)
            m_cur.insertBlock();
        m_first = false;
        QTextBlockFormat bf;
        bf.setAlignment(m_para.empty() ? m_stack.back().align : m_paraAlign);
        m_cur.setBlockFormat(bf);
        for (const auto& [t, f] : m_para)
            m_cur.insertText(t, f);
        m_para.clear();
    }

    // Adds the gathered cells as one row, to the open table when the width matches or else to a
    // new one.
    void flushRow() {
        // A row has at most as many cells as a word processor can make; more only come from a damaged file, and
        // a table thousands of cells wide would take the printout minutes to lay out.
        constexpr size_t MaxColumns = 63;
        // The larger of the declared and filled cells, from 1 to 63: three \cellx with two filled
        // cells give 3 columns, the last one empty.
        const int cols = int(qMin(MaxColumns, qMax<size_t>(m_rowCells.size(), size_t(qMax(m_cellCount, 1)))));
        if (!m_table || m_table->columns() != cols) {
            // A row of another width starts a table of its own after the previous one, not inside its cell.
            if (m_table)
                leaveTable();
            if (!m_first)
                m_cur.insertBlock();
            m_first = false;
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(2);
            tf.setCellSpacing(0);
            tf.setBorderCollapse(true);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            m_table = m_cur.insertTable(1, cols, tf);
        } else {
            m_table->appendRows(1);
        }
        const int row = m_table->rows() - 1;
        // Cells beyond the column limit are dropped.
        for (int c = 0; c < int(m_rowCells.size()) && c < cols; ++c) {
            QTextCursor cc = m_table->cellAt(row, c).firstCursorPosition();
            QTextBlockFormat bf;
            bf.setAlignment(m_rowCells[size_t(c)].align);
            cc.setBlockFormat(bf);
            for (const auto& [t, f] : m_rowCells[size_t(c)].parts)
                cc.insertText(t, f);
        }
        m_rowCells.clear();
        // Each row declares its own cells: a row that declares none has as many as it fills.
        m_cellCount = 0;
        m_inTable = false;
    }

    QByteArray m_in;
    QTextDocument& m_doc;
    QTextCursor m_cur;
    std::vector<State> m_stack;
    QHash<int, QString> m_fonts;
    QString m_fontName;
    std::vector<std::pair<QString, QTextCharFormat>> m_para;
    Qt::Alignment m_paraAlign = Qt::AlignLeft;
    bool m_first = true;
    bool m_inTable = false;
    int m_cellCount = 0;
    Cell m_cell;
    std::vector<Cell> m_rowCells;
    // The table that further rows may join; null once other text has followed it.
    QTextTable* m_table = nullptr;
};

} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& doc) {
    return RtfReader(rtf, doc).run();
}

TZorv_RichEdit::TZorv_RichEdit() : m_doc(std::make_unique<QTextDocument>()) {}

// There is no result to check: when the template can't be loaded, the document holds the error
// text in its place and is printed or shown like any other.
void TZorv_RichEdit::LoadTemplate(const QString& fileName) {
    m_doc->clear();
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly) || !ReadRtf(f.readAll(), *m_doc))
        m_doc->setPlainText(QStringLiteral("Błąd!  Plik ") + fileName + QStringLiteral(" nie istnieje"));
    QTextCursor c(m_doc.get());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
}

// Replaces each "<name>" with that column's value in the current row. An unknown column or a row
// out of range gives an empty text, so the placeholder disappears; a "<" with no ">" after it ends
// the work.
void TZorv_RichEdit::FillFields() {
    if (!DataSet)
        return;
    int from = 0;
    for (;;) {
        const QTextCursor open = m_doc->find(QStringLiteral("<"), from, QTextDocument::FindCaseSensitively);
        if (open.isNull())
            return;
        const QTextCursor close =
            m_doc->find(QStringLiteral(">"), open.selectionStart(), QTextDocument::FindCaseSensitively);
        if (close.isNull())
            return;
        QTextCursor sel(m_doc.get());
        sel.setPosition(open.selectionStart());
        sel.setPosition(close.selectionEnd(), QTextCursor::KeepAnchor);
        QString name = sel.selectedText();
        name = name.mid(1, name.size() - 2).toUpper();
        // The name is looked up in upper case: "<nr_dokum>" asks for "NR_DOKUM".
        const int col = DataSet->columnIndex(name);
        QString value;
        if (col >= 0 && Row >= 0 && Row < DataSet->rowCount()) {
            const QVariant v = DataSet->at(Row, col);
            value = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ? DateText(v.toDate())
                                                                                         : v.toString();
        }
        // Read before the replacement so that the value takes the look of the "<".
        const QTextCharFormat fmt = open.charFormat();
        sel.insertText(value, fmt);
        // Continues behind the value, so a "<" inside the data is not taken for a placeholder.
        from = sel.position();
    }
}

// Each line "key=value" replaces the key throughout the document, whatever its letter case, before
// the next line is handled. Order therefore matters: a later key is also sought in the values
// already inserted.
void TZorv_RichEdit::FillParams() {
    for (const QString& line : Params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Without "=" the whole line is the key and its value is empty, which removes the key from
        // the document.
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        if (key.isEmpty())
            continue;
        const QString value = (eq < 0 ? QString() : line.mid(eq + 1)).trimmed().left(1024);
        int from = 0;
        for (;;) {
            QTextCursor found = m_doc->find(key, from);
            if (found.isNull())
                break;
            const QTextCharFormat fmt = found.charFormat();
            found.insertText(value, fmt);
            // Going on behind the inserted text keeps a value that contains its own key from being
            // replaced endlessly.
            from = found.position();
        }
    }
}

} // namespace kalvero
