#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <QVector>

namespace kalvero {

// One assortment node as the tree keeps it and as the picker hands it back.
struct TNodeData {
    int Asortyment = -1;
    QString Nazwa;
    QString AsortRecPath;
    QString AsortNamePath;
    bool PokazDlaWWW = false;
    int Tag = -1;
};

// A node's identifier as one level of a path: 8 upper-case hexadecimal digits.
QString AsortHex(int id);
// The path of a new sub-node of the node `parentId` whose own path is `parentPath`.
QString SciezkaPodrzednego(const QString& parentPath, int parentId);

// The assortment tree built from the rows of tslAsortyment: every row's ancestors come from its paths, so rows may
// arrive in any order; an ancestor's text is the name the first row reaching it gives for that level. Children
// are sorted by text in Polish order at every level. Image indexes (Qt::UserRole): 2 a main node, 1 a sub-node,
// each 2 higher when the node is shown on the web.
class TAsortTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles { ImageRole = Qt::UserRole, IdRole };
    explicit TAsortTreeModel(QObject* parent = nullptr);

    void load(const QVector<TNodeData>& rows);
    void clear();
    int count() const { return int(m_data.size()); }
    // The node of an identifier, or an invalid index.
    QModelIndex indexOfId(int id) const;
    // The data of a node; null for a level whose identifier has no row.
    const TNodeData* nodeData(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Node {
        int entry = -1; // index into m_data, -1 when the identifier has no row
        int parent = -1;
        int row = 0;
        QString text;
        QVector<int> children;
    };
    int nodeOf(const QModelIndex& index) const { return index.isValid() ? int(index.internalId()) : -1; }
    void addNodePath(int entry, const QHash<int, int>& entryOfId);

    QVector<TNodeData> m_data;
    QVector<Node> m_nodes;
    QVector<int> m_roots;
    QHash<int, int> m_nodeOfId;
};

} // namespace kalvero
