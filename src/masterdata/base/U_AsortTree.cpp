/*
 * Turns flat rows, each with a path of ancestor identifiers, into a sorted tree for Qt views.
 * Nodes sit in one array and refer to each other by position, which is also the internal id of a
 * model index; a hash leads from an identifier to its node. Loading maps identifiers to rows, then
 * adds each row's path, then sorts the levels and renumbers their rows. Data pointers handed out
 * hold until the next load or clear.
 */
#include "U_AsortTree.h"

#include <QCollator>
#include <algorithm>

namespace kalvero {

// 26 gives "0000001A"; the cast to unsigned turns -1 into "FFFFFFFF", so the width stays at eight.
QString AsortHex(int id) {
    return QStringLiteral("%1").arg(uint(id), 8, 16, QLatin1Char('0')).toUpper();
}

// Each level takes nine characters, which addNodePath counts on: an empty parent path and
// identifier 26 give "0000001A\".
QString SciezkaPodrzednego(const QString& parentPath, int parentId) {
    return parentPath + AsortHex(parentId) + QLatin1Char('\\');
}

TAsortTreeModel::TAsortTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TAsortTreeModel::clear() {
    beginResetModel();
    m_data.clear();
    m_nodes.clear();
    m_roots.clear();
    m_nodeOfId.clear();
    endResetModel();
}

void TAsortTreeModel::load(const QVector<TNodeData>& rows) {
    beginResetModel();
    m_data = rows;
    m_nodes.clear();
    m_roots.clear();
    m_nodeOfId.clear();
    m_nodes.reserve(rows.size());
    QHash<int, int> entryOfId;
    entryOfId.reserve(rows.size());
    // Filled before any node is made, so an ancestor created early already finds its own row. Of
    // two rows with one identifier the later one wins here, while the node keeps the first text.
    for (int i = 0; i < m_data.size(); ++i)
        entryOfId.insert(m_data[i].Asortyment, i);
    for (int i = 0; i < m_data.size(); ++i)
        addNodePath(i, entryOfId);
    QCollator coll(QLocale(QLocale::Polish, QLocale::Poland));
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    auto sortLevel = [&](QVector<int>& level) {
        // Model indexes are built from `row`, so it has to follow the sorted order; the rows set
        // on insertion are provisional. Equal texts keep their order of insertion.
        std::stable_sort(level.begin(), level.end(),
                         [&](int a, int b) { return coll.compare(m_nodes[a].text, m_nodes[b].text) < 0; });
        for (int r = 0; r < level.size(); ++r)
            m_nodes[level[r]].row = r;
    };
    sortLevel(m_roots);
    for (Node& n : m_nodes)
        if (n.children.size() > 1)
            sortLevel(n.children);
        else if (n.children.size() == 1)
            m_nodes[n.children[0]].row = 0;
    endResetModel();
}

void TAsortTreeModel::addNodePath(int entry, const QHash<int, int>& entryOfId) {
    const TNodeData& d = m_data[entry];
    auto addNode = [&](int id, int parentNode, const QString& text) {
        Node n;
        n.entry = entryOfId.value(id, -1);
        n.parent = parentNode;
        n.text = text;
        const int idx = int(m_nodes.size());
        // Growing the array may move the nodes, so links between them are positions, not pointers.
        m_nodes.append(n);
        m_nodeOfId.insert(id, idx);
        if (parentNode < 0) {
            m_nodes[idx].row = int(m_roots.size());
            m_roots.append(idx);
        } else {
            m_nodes[idx].row = int(m_nodes[parentNode].children.size());
            m_nodes[parentNode].children.append(idx);
        }
        return idx;
    };
    // The usual row in one step: a node not made yet whose parent is in the tree under the same path. Splitting
    // every path level by level cost more than the rest of a tree of ten thousand nodes.
    if (!m_nodeOfId.contains(d.Asortyment)) {
        const QString& path = d.AsortRecPath;
        if (path.isEmpty()) {
            addNode(d.Asortyment, -1, d.Nazwa);
            return;
        }
        bool wellFormed = path.size() % 9 == 0;
        for (qsizetype i = 0; wellFormed && i < path.size(); ++i) {
            const char16_t c = path[i].unicode();
            wellFormed = i % 9 == 8 ? c == u'\\'
                                    : (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
        }
        if (wellFormed) {
            bool ok = false;
            // For an 18-character path this reads characters 9 to 16 counted from 0: the last
            // level, which is the direct parent.
            const int parentId = int(QStringView(path).mid(path.size() - 9, 8).toUInt(&ok, 16));
            const int parentNode = ok ? m_nodeOfId.value(parentId, -1) : -1;
            const int parentEntry = parentNode < 0 ? -1 : m_nodes[parentNode].entry;
            // The parent's own path must be exactly what precedes that last level; otherwise the
            // slower walk below finds or makes the levels one by one.
            if (parentEntry >= 0 && m_data[parentEntry].AsortRecPath.size() == path.size() - 9 &&
                path.startsWith(m_data[parentEntry].AsortRecPath)) {
                addNode(d.Asortyment, parentNode, d.Nazwa);
                return;
            }
        }
    }
    QStringList ids = d.AsortRecPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QStringList names = d.AsortNamePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    ids << AsortHex(d.Asortyment);
    // Names are fitted to the ancestors: with three identifiers and one name, one blank is added;
    // surplus names are cut. The row's own name then closes the list.
    while (names.size() < ids.size() - 1)
        names << QString();
    names = names.mid(0, ids.size() - 1);
    names << d.Nazwa;
    int parentNode = -1;
    for (int i = 0; i < ids.size(); ++i) {
        bool ok = false;
        const int id = int(ids[i].toUInt(&ok, 16));
        if (!ok)
            return; // a damaged path: the row is left out
        auto found = m_nodeOfId.constFind(id);
        // A node made earlier keeps its place and text, even if this path puts it elsewhere.
        if (found != m_nodeOfId.constEnd()) {
            parentNode = *found;
            continue;
        }
        parentNode = addNode(id, parentNode, names[i]);
    }
}

QModelIndex TAsortTreeModel::indexOfId(int id) const {
    const int n = m_nodeOfId.value(id, -1);
    return n < 0 ? QModelIndex() : createIndex(m_nodes[n].row, 0, quintptr(n));
}

const TNodeData* TAsortTreeModel::nodeData(const QModelIndex& index) const {
    const int n = nodeOf(index);
    if (n < 0 || n >= m_nodes.size() || m_nodes[n].entry < 0)
        return nullptr;
    return &m_data[m_nodes[n].entry];
}

QModelIndex TAsortTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const int p = nodeOf(parent);
    const QVector<int>& level = p < 0 ? m_roots : m_nodes[p].children;
    if (row >= level.size())
        return {};
    return createIndex(row, 0, quintptr(level[row]));
}

QModelIndex TAsortTreeModel::parent(const QModelIndex& child) const {
    const int n = nodeOf(child);
    if (n < 0)
        return {};
    const int p = m_nodes[n].parent;
    return p < 0 ? QModelIndex() : createIndex(m_nodes[p].row, 0, quintptr(p));
}

int TAsortTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention children hang under column 0.
    if (parent.column() > 0)
        return 0;
    const int p = nodeOf(parent);
    return int(p < 0 ? m_roots.size() : m_nodes[p].children.size());
}

int TAsortTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TAsortTreeModel::data(const QModelIndex& index, int role) const {
    const int n = nodeOf(index);
    if (n < 0)
        return {};
    const Node& node = m_nodes[n];
    switch (role) {
    case Qt::DisplayRole:
        return node.text;
    case ImageRole: {
        const bool www = node.entry >= 0 && m_data[node.entry].PokazDlaWWW;
        return node.parent < 0 ? (www ? 4 : 2) : (www ? 3 : 1);
    }
    case IdRole:
        return node.entry >= 0 ? QVariant(m_data[node.entry].Asortyment) : QVariant();
    default:
        return {};
    }
}

} // namespace kalvero
