/*
 * Parses XML into a node tree and answers path queries on it. The file and byte loaders both end
 * in LoadFromDevice(), which builds a local tree and moves it to the members after the last check,
 * so a refused input leaves no half-built document. The path queries go through FindElement() and
 * return pointers into that tree, which the next load destroys. With a sink, finished records are
 * handed over and freed while parsing goes on.
 */
#include "U_ImportFromXML.h"

#include "U_Common.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace kalvero {

TZorv_ImportFromXML::TZorv_ImportFromXML() = default;
TZorv_ImportFromXML::~TZorv_ImportFromXML() = default;

int TZorv_ImportFromXML::LoadFromFile(const QString& fileName) {
    m_document.reset();
    m_root = nullptr;
    m_text.clear();
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        return 0;
    if (info.size() > MaxFileSize) {
        fail(QStringLiteral("plik jest większy niż %1 MB").arg(MaxFileSize / (1024 * 1024)));
        return 1;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(FileErrorText(f));
        return 1;
    }
    // Read no further than the limit, whatever the file grew to since it was measured.
    const QByteArray data = f.read(MaxFileSize + 1);
    // A file that grew past the limit arrives here one byte too long, and the size check in
    // LoadFromData() refuses it.
    LoadFromData(data);
    return 1;
}

// Returns false so that a caller can refuse and leave in one statement. The bytes in m_text stay,
// so FileText() still shows a refused input.
bool TZorv_ImportFromXML::fail(const QString& why) {
    m_document.reset();
    m_root = nullptr;
    m_error = why;
    return false;
}

bool TZorv_ImportFromXML::LoadFromData(const QByteArray& data) {
    m_document.reset();
    m_root = nullptr;
    m_error.clear();
    m_text = data;
    if (data.size() > MaxFileSize)
        return fail(QStringLiteral("plik jest większy niż %1 MB").arg(MaxFileSize / (1024 * 1024)));
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    return LoadFromDevice(in, nullptr);
}

// `current` is the innermost open element and `doc` a holder above the root, so comments before
// the root have a parent too. A failure does not take back records the sink has already received.
bool TZorv_ImportFromXML::LoadFromDevice(QIODevice& in, TXmlRecordSink* sink) {
    m_document.reset();
    m_root = nullptr;
    m_error.clear();
    auto doc = std::make_unique<TXmlNode>(TXmlNode::Kind::Other, QString());
    QXmlStreamReader xml(&in);
    TXmlNode* current = doc.get();
    TXmlNode* list = nullptr; // the open list whose records go to the sink
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("plik zawiera deklaracje typu dokumentu lub encji"));
        // The root is depth 1, so level 256 is accepted and level 257 refused. The sink is asked
        // after the element is attached, because it may look at attributes and ancestors. While
        // one list is open no inner element is offered as another.
        case QXmlStreamReader::StartElement: {
            // The tree is walked recursively: a nesting no exchange file needs is refused, not followed.
            if (++depth > MaxDepth)
                return fail(QStringLiteral("elementy są zagnieżdżone zbyt głęboko"));
            auto e = std::make_unique<TXmlNode>(TXmlNode::Kind::Element, xml.qualifiedName().toString());
            // Read as a constant list: a list that is not would be copied before its first attribute is read.
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                e->setAttribute(a.qualifiedName().toString(), a.value().toString());
            current = current->append(std::move(e));
            if (sink && !list && sink->IsRecordList(*current))
                list = current;
            break;
        }
        // With `items` as the list, closing an `item` makes `current` the list: the record goes to
        // the sink and is then freed, so the sink must not keep pointers to it. Elements closing
        // deeper inside a record match neither branch. Closing `items` itself clears `list` first,
        // so a later element can become a list.
        case QXmlStreamReader::EndElement: {
            TXmlNode* closed = current;
            current = current->parent();
            --depth;
            if (!list)
                break;
            if (closed == list) {
                list = nullptr;
                sink->ListEnd(*closed);
            } else if (current == list) {
                sink->Record(*list, *closed);
                list->removeChildren();
            }
            break;
        }
        case QXmlStreamReader::Characters: {
            // Outside the root there are no text nodes, only layout; between records there is only layout too.
            if (current == doc.get() || current == list)
                break;
            // The reader may deliver one text in pieces, as with "a" followed by a CDATA section.
            // Joining them keeps one text node, so child indexes do not depend on the pieces. In
            // an element without children the index is -1 and `last` has to be null.
            TXmlNode* last = current->child(current->childCount() - 1);
            if (last && last->kind() == TXmlNode::Kind::Text)
                last->appendData(xml.text());
            else {
                auto t = std::make_unique<TXmlNode>(TXmlNode::Kind::Text, QStringLiteral("#text"));
                t->setData(xml.text().toString());
                current->append(std::move(t));
            }
            break;
        }
        case QXmlStreamReader::Comment:
            if (current != list)
                current->append(std::make_unique<TXmlNode>(TXmlNode::Kind::Other, QStringLiteral("#comment")));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (current != list)
                current->append(
                    std::make_unique<TXmlNode>(TXmlNode::Kind::Other, xml.processingInstructionTarget().toString()));
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return fail(QStringLiteral("linia %1, kolumna %2: %3")
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber())
                        .arg(xml.errorString()));
    // The root pointer stays valid after the move below, because moving the unique_ptr does not
    // move the nodes.
    m_root = doc->firstChildElement();
    if (!m_root)
        return fail(QStringLiteral("brak elementu głównego"));
    m_document = std::move(doc);
    return true;
}

// There is no backtracking: for "a/b" the first `a` decides, even if a later `a` has a `b`. Empty
// steps are skipped, so "/a//b" equals "a/b".
TXmlElement* TZorv_ImportFromXML::FindElement(const QString& path, TXmlElement* start) const {
    TXmlElement* e = start ? start : m_root;
    if (!e)
        return nullptr;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        e = e->firstElement(step);
        if (!e)
            return nullptr;
    }
    return e;
}

QString TZorv_ImportFromXML::GetElementText(const QString& path, TXmlElement* start) const {
    const TXmlElement* e = FindElement(path, start);
    return e ? e->textContent() : QString();
}

// Layout counts too: an element holding a line break, one child element and another line break
// answers 3. GetChildElement() uses the same numbering.
int TZorv_ImportFromXML::GetChildCount(const QString& path, TXmlElement* start) const {
    const TXmlElement* e = FindElement(path, start);
    return e ? e->childCount() : 0;
}

TXmlElement* TZorv_ImportFromXML::GetChildElement(TXmlElement* element, int index) {
    if (!element)
        return nullptr;
    const TXmlNode* node = element->child(index);
    return node ? node->firstChildElement() : nullptr;
}

// A comment before the root is the first node, so the answer is then "#comment" while Root() still
// gives the element.
QString TZorv_ImportFromXML::GetRootName() const {
    if (!m_document || m_document->childCount() == 0)
        return {};
    return m_document->child(0)->name();
}

} // namespace kalvero
