#pragma once

#include "U_XmlNode.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace kalvero {

// What a reader that streams a file does with its records: the children of the elements it names as lists are
// handed over one by one as each is complete and freed afterwards, so a file of any length is read in the memory of
// one record. Text and comments directly inside a list are dropped.
class TXmlRecordSink {
public:
    virtual ~TXmlRecordSink() = default;
    // Whether the children of `element` (just opened: its attributes and its ancestors in place) are records.
    virtual bool IsRecordList(const TXmlElement& element) = 0;
    // One complete record of `list`.
    virtual void Record(const TXmlElement& list, const TXmlElement& record) = 0;
    // `list` is closed: every record of it was handed over.
    virtual void ListEnd(const TXmlElement& list) = 0;
};

// Reads an XML file into a small document tree and answers path queries on it ("items/item": each step the first
// child element of that name, from the root unless another start is given). A file that is not well-formed, that
// declares a document type or entities, that is larger than MaxFileSize or nested deeper than MaxDepth gives no
// document: queries then answer none, empty text or 0, and the root name is empty.
class TZorv_ImportFromXML {
public:
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    static constexpr int MaxDepth = 256;

    TZorv_ImportFromXML();
    virtual ~TZorv_ImportFromXML();
    TZorv_ImportFromXML(const TZorv_ImportFromXML&) = delete;
    TZorv_ImportFromXML& operator=(const TZorv_ImportFromXML&) = delete;

    // 0 when the file does not exist, else 1; whether it gave a document tells Parsed (and ParseError why not).
    int LoadFromFile(const QString& fileName);
    // Parses the bytes as a file's content; false when they give no document.
    bool LoadFromData(const QByteArray& data);
    bool Parsed() const { return m_root != nullptr; }
    const QString& ParseError() const { return m_error; }
    // The whole text of the last loaded file, as read.
    const QByteArray& FileText() const { return m_text; }

    // The element reached by `path` from `start` (the root when null); `start` itself for an empty path.
    TXmlElement* FindElement(const QString& path, TXmlElement* start = nullptr) const;
    // The text of every text node below the element reached; empty when there is none.
    QString GetElementText(const QString& path, TXmlElement* start = nullptr) const;
    // The number of child nodes of every kind of the element reached; 0 when there is none.
    int GetChildCount(const QString& path, TXmlElement* start = nullptr) const;
    // The first child element of the element's child node at `index`; null when there is none.
    static TXmlElement* GetChildElement(TXmlElement* element, int index);
    // The name of the document's first node; empty when there is no document.
    QString GetRootName() const;
    TXmlElement* Root() const { return m_root; }

protected:
    // Parses what `in` delivers as LoadFromData does, handing the records of the lists `sink` names to it instead of
    // keeping them (every element when `sink` is null); the file is not kept. False when it gives no document.
    bool LoadFromDevice(QIODevice& in, TXmlRecordSink* sink);
    bool fail(const QString& why);

private:
    std::unique_ptr<TXmlNode> m_document;
    TXmlElement* m_root = nullptr;
    QByteArray m_text;
    QString m_error;
};

} // namespace kalvero
