#include "platform/rillwork/testing/TreeDataModel.h"

namespace wm::rillwork::testing {

namespace {

// QVariant has no qHash in Qt 5: paths are keyed by their text.
QString prv_key(QVariantList const& path) {
    QString key;
    for (QVariant const& index : path) key += QString::number(index.toInt()) + QLatin1Char('/');
    return key;
}

class IdMapper : public DataModel::IndexMapper {
public:
    IdMapper(QHash<QString, int> oldIds, QHash<int, QVariantList> newPaths)
        : m_oldIds(std::move(oldIds)), m_newPaths(std::move(newPaths)) {}

    bool newIndexPath(QVariantList* newPath, int* replacement, QVariantList const& oldPath) const override {
        auto id = m_oldIds.find(prv_key(oldPath));
        auto to = id == m_oldIds.end() ? m_newPaths.end() : m_newPaths.find(*id);
        if (to == m_newPaths.end()) {
            if (replacement) *replacement = oldPath.isEmpty() ? -1 : oldPath.last().toInt();
            return false;
        }
        if (newPath) *newPath = *to;
        return true;
    }

private:
    QHash<QString, int> m_oldIds;
    QHash<int, QVariantList> m_newPaths;
};

}  // namespace

TreeDataModel::Item* TreeDataModel::prv_item(QVariantList const& path) {
    if (path.isEmpty() || path.size() > 2) return nullptr;
    int i = path[0].toInt();
    if (i < 0 || i >= m_top.size()) return nullptr;
    if (path.size() == 1) return &m_top[i];
    int j = path[1].toInt();
    return j >= 0 && j < m_top[i].children.size() ? &m_top[i].children[j] : nullptr;
}

int TreeDataModel::childCount(QVariantList const& indexPath) {
    if (indexPath.isEmpty()) return m_top.size();
    Item* item = indexPath.size() == 1 ? prv_item(indexPath) : nullptr;
    return item ? item->children.size() : 0;
}

bool TreeDataModel::hasChildren(QVariantList const& indexPath) {
    if (indexPath.isEmpty()) return true;
    Item* item = indexPath.size() == 1 ? prv_item(indexPath) : nullptr;
    return item && item->header;
}

QString TreeDataModel::itemType(QVariantList const& indexPath) {
    Item* item = prv_item(indexPath);
    return item && item->header ? QStringLiteral("header") : QStringLiteral("item");
}

QVariant TreeDataModel::data(QVariantList const& indexPath) {
    Item* item = prv_item(indexPath);
    return item ? item->data : QVariant();
}

void TreeDataModel::insert(QVariantList const& path, QVariant const& data, bool header) {
    Item item{m_nextId++, data, header && path.size() == 1, {}};
    if (path.size() == 1) {
        m_top.insert(qBound(0, path[0].toInt(), m_top.size()), item);
    } else if (path.size() == 2) {
        Item* parent = prv_item(path.mid(0, 1));
        Q_ASSERT(parent && parent->header);
        parent->children.insert(qBound(0, path[1].toInt(), parent->children.size()), item);
    }
    if (!m_batch) emit itemAdded(path);
}

void TreeDataModel::remove(QVariantList const& path) {
    if (path.size() == 1)
        m_top.removeAt(path[0].toInt());
    else
        prv_item(path.mid(0, 1))->children.removeAt(path[1].toInt());
    if (!m_batch) emit itemRemoved(path);
}

void TreeDataModel::update(QVariantList const& path, QVariant const& data) {
    prv_item(path)->data = data;
    if (!m_batch) emit itemUpdated(path);
}

void TreeDataModel::beginBatch() {
    m_batch = true;
    m_oldPaths.clear();
    m_oldData.clear();
    for (int i = 0; i < m_top.size(); ++i) {
        m_oldPaths.insert(m_top[i].id, QVariantList{i});
        m_oldData.insert(m_top[i].id, m_top[i].data);
        for (int j = 0; j < m_top[i].children.size(); ++j) {
            m_oldPaths.insert(m_top[i].children[j].id, QVariantList{i, j});
            m_oldData.insert(m_top[i].children[j].id, m_top[i].children[j].data);
        }
    }
}

void TreeDataModel::endBatch(DataModelChangeType::Type type, bool withMapper) {
    m_batch = false;
    QHash<int, QVariantList> newPaths;
    for (int i = 0; i < m_top.size(); ++i) {
        newPaths.insert(m_top[i].id, QVariantList{i});
        for (int j = 0; j < m_top[i].children.size(); ++j) newPaths.insert(m_top[i].children[j].id, QVariantList{i, j});
    }
    if (type != DataModelChangeType::AddRemove || !withMapper) {
        emit itemsChanged(type);
        return;
    }
    QHash<QString, int> oldIds;
    for (auto it = m_oldPaths.begin(); it != m_oldPaths.end(); ++it) oldIds.insert(prv_key(it.value()), it.key());
    emit itemsChanged(type, QSharedPointer<DataModel::IndexMapper>(new IdMapper(oldIds, newPaths)));
    // Kept rows are not read again: the changed ones are announced here.
    for (auto it = newPaths.begin(); it != newPaths.end(); ++it) {
        auto old = m_oldData.find(it.key());
        if (old != m_oldData.end() && *old != data(it.value())) emit itemUpdated(it.value());
    }
}

}  // namespace wm::rillwork::testing
