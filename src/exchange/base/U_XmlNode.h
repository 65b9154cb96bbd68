#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace kalvero {

// One node of the small document tree the XML writer builds and the reader fills: an element with its attributes
// and children, a text node, or another node (a comment or processing instruction) that only counts as a child.
class TXmlNode {
public:
    enum class Kind { Element, Text, Other };

    TXmlNode(Kind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    Kind kind() const { return m_kind; }
    bool isElement() const { return m_kind == Kind::Element; }
    // An element's tag, "#text" for text, "#comment" or a processing instruction's target.
    const QString& name() const { return m_name; }
    // A text node's characters.
    const QString& data() const { return m_data; }
    void setData(const QString& data) { m_data = data; }
    void appendData(QStringView more) { m_data += more; }

    TXmlNode* parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    TXmlNode* child(int i) const { return i >= 0 && i < childCount() ? m_children[size_t(i)].get() : nullptr; }
    // The first child element of that name; null when none.
    TXmlNode* firstElement(const QString& name) const;
    // The first child that is an element; null when none.
    TXmlNode* firstChildElement() const;
    // The child elements in order (text, comments and the rest left out).
    QList<TXmlNode*> elements() const;

    TXmlNode* append(std::unique_ptr<TXmlNode> node);
    void removeChildren() { m_children.clear(); }
    // Replaces the child `old` by `node`; false when `old` is not a child.
    bool replace(TXmlNode* old, std::unique_ptr<TXmlNode> node);

    // Attributes keep the order they were first set in.
    void setAttribute(const QString& name, const QString& value);
    QString attribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    const QList<std::pair<QString, QString>>& attributes() const { return m_attributes; }

    // The text of every text node below, in document order (comments and instructions left out).
    QString textContent() const;

private:
    void collectText(QString& out) const;

    Kind m_kind;
    QString m_name;
    QString m_data;
    TXmlNode* m_parent = nullptr;
    std::vector<std::unique_ptr<TXmlNode>> m_children;
    QList<std::pair<QString, QString>> m_attributes;
};

using TXmlElement = TXmlNode;

} // namespace kalvero
