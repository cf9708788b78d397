// A scripted two-level model for list tests: top-level items (headers have children) that
// tests change one signal at a time, or in a batch announced by itemsChanged with a mapper.
// Items keep an identity across changes; a batch's mapper is built from those identities.
// After itemsChanged(AddRemove) the list does not read kept rows again, so the model itself
// announces kept items whose data changed with itemUpdated (as every model of the app must).
#ifndef WM_RILLWORK_TESTING_TREEDATAMODEL_H
#define WM_RILLWORK_TESTING_TREEDATAMODEL_H

#include "platform/rillwork/DataModel.h"

#include <QHash>
#include <QVector>

namespace wm::rillwork::testing {

class TreeDataModel : public DataModel {
    Q_OBJECT
public:
    explicit TreeDataModel(QObject* parent = nullptr) : DataModel(parent) {}

    int childCount(QVariantList const& indexPath) override;
    bool hasChildren(QVariantList const& indexPath) override;
    // "header" for items with children, else "item".
    QString itemType(QVariantList const& indexPath) override;
    QVariant data(QVariantList const& indexPath) override;

    // Single changes, each followed by its item signal unless inside a batch. Paths are [i]
    // (a top-level item; header=true makes it a header) or [i, j] (a child of header i).
    void insert(QVariantList const& path, QVariant const& data, bool header = false);
    void remove(QVariantList const& path);
    void update(QVariantList const& path, QVariant const& data);

    // Changes between begin and end are silent; end emits itemsChanged(type, mapper) (mapper
    // only for AddRemove, unless withMapper is false) and the itemUpdated of kept changed items.
    void beginBatch();
    void endBatch(DataModelChangeType::Type type, bool withMapper = true);

    int topCount() const { return m_top.size(); }
    int childCountAt(int i) const { return i >= 0 && i < m_top.size() ? m_top[i].children.size() : 0; }
    bool isHeader(int i) const { return i >= 0 && i < m_top.size() && m_top[i].header; }

private:
    struct Item {
        int id;
        QVariant data;
        bool header = false;
        QVector<Item> children;
    };
    Item* prv_item(QVariantList const& path);

    QVector<Item> m_top;
    int m_nextId = 1;
    bool m_batch = false;
    QHash<int, QVariantList> m_oldPaths;
    QHash<int, QVariant> m_oldData;
};

}  // namespace wm::rillwork::testing

#endif
