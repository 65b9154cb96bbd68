/*
 * Searches and edits one node's direct children and its attributes; textContent alone goes deeper,
 * through the recursive collectText. A node owns its children, so a pointer handed out here stays
 * valid until that child is replaced or removed, or its parent is destroyed.
 */
#include "U_XmlNode.h"

namespace kalvero {

TXmlNode* TXmlNode::firstElement(const QString& name) const {
    for (const auto& c : m_children)
        if (c->isElement() && c->m_name == name)
            return c.get();
    return nullptr;
}

TXmlNode* TXmlNode::firstChildElement() const {
    for (const auto& c : m_children)
        if (c->isElement())
            return c.get();
    return nullptr;
}

QList<TXmlNode*> TXmlNode::elements() const {
    QList<TXmlNode*> out;
    for (const auto& c : m_children)
        if (c->isElement())
            out << c.get();
    return out;
}

TXmlNode* TXmlNode::append(std::unique_ptr<TXmlNode> node) {
    // `node` must not be null. The parent link is set here and in replace, so a child has to come
    // in through one of them.
    node->m_parent = this;
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

bool TXmlNode::replace(TXmlNode* old, std::unique_ptr<TXmlNode> node) {
    for (auto& c : m_children)
        if (c.get() == old) {
            node->m_parent = this;
            // The assignment destroys the old child with its whole subtree: `old` must not be used
            // after a true result.
            c = std::move(node);
            return true;
        }
    return false;
}

void TXmlNode::setAttribute(const QString& name, const QString& value) {
    for (auto& a : m_attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    m_attributes.append({name, value});
}

QString TXmlNode::attribute(const QString& name) const {
    for (const auto& a : m_attributes)
        if (a.first == name)
            return a.second;
    // A missing attribute reads like an empty one; hasAttribute tells them apart.
    return {};
}

bool TXmlNode::hasAttribute(const QString& name) const {
    for (const auto& a : m_attributes)
        if (a.first == name)
            return true;
    return false;
}

QString TXmlNode::textContent() const {
    QString out;
    collectText(out);
    return out;
}

void TXmlNode::collectText(QString& out) const {
    if (m_kind == Kind::Text) {
        out += m_data;
        return;
    }
    for (const auto& c : m_children)
        c->collectText(out);
}

} // namespace kalvero
