// A flat list of QVariants; each change emits the item signal of its one-element path.
#ifndef WM_RILLWORK_ARRAYDATAMODEL_H
#define WM_RILLWORK_ARRAYDATAMODEL_H

#include "platform/rillwork/DataModel.h"

namespace wm::rillwork {

class ArrayDataModel : public DataModel {
    Q_OBJECT
public:
    explicit ArrayDataModel(QObject* parent = nullptr) : DataModel(parent) {}

    int childCount(QVariantList const& indexPath) override { return indexPath.isEmpty() ? m_items.size() : 0; }
    bool hasChildren(QVariantList const& indexPath) override { return indexPath.isEmpty(); }
    QVariant data(QVariantList const& indexPath) override;

    Q_INVOKABLE void append(QVariant const& value);
    // One itemAdded per value.
    Q_INVOKABLE void append(QVariantList const& values);
    // An index out of range appends.
    Q_INVOKABLE void insert(int index, QVariant const& value);
    // Out of range: nothing happens.
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void replace(int index, QVariant const& value);
    // itemsChanged(Init).
    Q_INVOKABLE void clear();
    Q_INVOKABLE QVariant value(int index) const { return m_items.value(index); }
    Q_INVOKABLE int size() const { return m_items.size(); }
    Q_INVOKABLE bool isEmpty() const { return m_items.isEmpty(); }

private:
    QVariantList m_items;
};

}  // namespace wm::rillwork

#endif
