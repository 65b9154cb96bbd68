#pragma once

#include "U_XmlNode.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kalvero {

// Builds an XML document in memory by element paths ("items/item", steps separated by "/", never naming the root)
// and writes it as UTF-8: the declaration with version "1.0", encoding "utf-8" and standalone "yes", a CR LF, then
// the root element with nothing added between elements. Knows no file format: the formats live in its users.
class TZorv_ExportToXML {
public:
    TZorv_ExportToXML();
    virtual ~TZorv_ExportToXML();
    TZorv_ExportToXML(const TZorv_ExportToXML&) = delete;
    TZorv_ExportToXML& operator=(const TZorv_ExportToXML&) = delete;

    // A new root element named `name` in place of the old one (and all under it), then Reset.
    void SetRoot(const QString& name);
    // Forgets the last text and removes everything below the root.
    void Reset();
    TXmlElement* Root() const { return m_root; }

    // Walks `path` from `start` (the root when null), making every missing step as the last child, and sets the
    // text (and the "id" attribute when `id` is not empty) of the element reached.
    TXmlElement* SetElement(TXmlElement* start, const QString& path, const QString& id, const QString& text);
    // Walks `path` from the root. At the first missing step it makes that one element (with the text) and stops;
    // when every step exists it appends one more element named as the last step beside the element reached.
    // So "items/item", once "items" exists, gives one new "item" per call. Null for an empty path.
    TXmlElement* AddElement(const QString& path, const QString& text, const QString& id = QString());
    // Replaces the element's children by one text node (also when empty) and sets "id" when not empty; false for
    // no element.
    static bool SetElementText(TXmlElement* element, const QString& text, const QString& id = QString());

    // The document serialised; kept in XmlText.
    QByteArray GetXmlText();
    QByteArray XmlText;
    // Writes the document to the file, replacing it; false (and nothing written) when it cannot be created.
    bool SaveToFile(const QString& fileName);

    // The serialisation of one element and everything under it.
    static void Serialize(const TXmlNode& node, QByteArray& out);

private:
    std::unique_ptr<TXmlNode> m_document;
    TXmlElement* m_root = nullptr;
};

// Text escaped for element content or (with `attribute`) for a double-quoted attribute value. Characters that
// XML 1.0 cannot carry at all are left out; CR is written as a character reference so that it survives reading.
QString XmlEscape(QStringView text, bool attribute);

} // namespace kalvero
