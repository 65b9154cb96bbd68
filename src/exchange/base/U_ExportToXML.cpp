/*
 * Builds an XML tree under one root element and turns it into UTF-8 bytes. SetElement and
 * AddElement walk slash-separated paths, create elements as needed and leave the text to
 * SetElementText. GetXmlText puts the declaration in front and lets Serialize descend from the
 * root, escaping text and attribute values through XmlEscape. SaveToFile serialises the tree
 * afresh, so what it writes is the tree as it stands at that call.
 */
#include "U_ExportToXML.h"

#include "U_TextLines.h"

#include <QSaveFile>

namespace kalvero {

namespace {

const char* const Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n";

QStringList Steps(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

QString XmlEscape(QStringView text, bool attribute) {
    QString out;
    out.reserve(text.size());
    // Going by whole code points keeps a surrogate pair together, so IsXmlChar judges the real
    // character and not its halves.
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\t':
        case '\n':
            // An XML reader turns a raw tab or line feed in an attribute value into a space; the
            // references keep them. In element content they survive as they are.
            if (attribute)
                out += c == '\t' ? QLatin1String("&#9;") : QLatin1String("&#10;");
            else
                out += QChar(c);
            break;
        default:
            if (IsXmlChar(c))
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// The root hangs under a holder node of kind Other, which gives SetRoot a parent in which to swap
// it.
TZorv_ExportToXML::TZorv_ExportToXML() : m_document(std::make_unique<TXmlNode>(TXmlNode::Kind::Other, QString())) {
    SetRoot(QStringLiteral("Hestrin"));
}

TZorv_ExportToXML::~TZorv_ExportToXML() = default;

void TZorv_ExportToXML::SetRoot(const QString& name) {
    auto element = std::make_unique<TXmlNode>(TXmlNode::Kind::Element, name);
    TXmlElement* made = element.get();
    if (m_root)
        m_document->replace(m_root, std::move(element));
    else
        m_document->append(std::move(element));
    // Must come before Reset, which works through m_root.
    m_root = made;
    Reset();
}

void TZorv_ExportToXML::Reset() {
    XmlText.clear();
    m_root->removeChildren();
}

TXmlElement* TZorv_ExportToXML::SetElement(TXmlElement* start, const QString& path, const QString& id,
                                           const QString& text) {
    TXmlElement* e = start ? start : m_root;
    for (const QString& step : Steps(path)) {
        TXmlElement* next = e->firstElement(step);
        if (!next)
            next = e->append(std::make_unique<TXmlNode>(TXmlNode::Kind::Element, step));
        e = next;
    }
    // Setting the text drops whatever the reached element held, so a parent has to be set before
    // its children.
    SetElementText(e, text, id);
    return e;
}

TXmlElement* TZorv_ExportToXML::AddElement(const QString& path, const QString& text, const QString& id) {
    const QStringList steps = Steps(path);
    TXmlElement* e = m_root;
    for (const QString& step : steps) {
        TXmlElement* next = e->firstElement(step);
        if (!next) {
            // With only the root present, "items/item" makes "items" here, gives it the text and
            // returns; the second call makes the first "item" inside it, and the third goes past
            // the loop to add another.
            TXmlElement* made = e->append(std::make_unique<TXmlNode>(TXmlNode::Kind::Element, step));
            SetElementText(made, text, id);
            return made;
        }
        e = next;
    }
    if (steps.isEmpty() || !e->parent())
        return nullptr;
    TXmlElement* made = e->parent()->append(std::make_unique<TXmlNode>(TXmlNode::Kind::Element, steps.last()));
    SetElementText(made, text, id);
    return made;
}

bool TZorv_ExportToXML::SetElementText(TXmlElement* element, const QString& text, const QString& id) {
    if (!element)
        return false;
    element->removeChildren();
    if (!id.isEmpty())
        element->setAttribute(QStringLiteral("id"), id);
    // Even an empty text gets its node, so Serialize sees one child and writes <a></a>, not <a/>.
    auto t = std::make_unique<TXmlNode>(TXmlNode::Kind::Text, QStringLiteral("#text"));
    t->setData(text);
    element->append(std::move(t));
    return true;
}

void TZorv_ExportToXML::Serialize(const TXmlNode& node, QByteArray& out) {
    switch (node.kind()) {
    case TXmlNode::Kind::Text:
        out += XmlEscape(node.data(), false).toUtf8();
        return;
    case TXmlNode::Kind::Other:
        return;
    case TXmlNode::Kind::Element:
        break;
    }
    out += '<';
    out += node.name().toUtf8();
    for (const auto& [name, value] : node.attributes()) {
        out += ' ';
        out += name.toUtf8();
        out += "=\"";
        out += XmlEscape(value, true).toUtf8();
        out += '"';
    }
    if (node.childCount() == 0) {
        out += "/>";
        return;
    }
    out += '>';
    for (int i = 0; i < node.childCount(); ++i)
        Serialize(*node.child(i), out);
    out += "</";
    out += node.name().toUtf8();
    out += '>';
}

QByteArray TZorv_ExportToXML::GetXmlText() {
    // The text is rebuilt from the tree on each call, so changes made directly to XmlText are
    // lost.
    XmlText.clear();
    XmlText += Declaration;
    Serialize(*m_root, XmlText);
    return XmlText;
}

bool TZorv_ExportToXML::SaveToFile(const QString& fileName) {
    const QByteArray bytes = GetXmlText();
    // Written beside the target and renamed into place, so a failed write never leaves half a file.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    // A failed write needs no check of its own: QSaveFile remembers the error, and commit then
    // returns false and leaves the target as it was.
    return f.commit();
}

} // namespace kalvero
