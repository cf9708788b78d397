// A flat model over a QList<T> (T = Image, QString …); no Q_OBJECT of its own.
#ifndef WM_RILLWORK_QLISTDATAMODEL_H
#define WM_RILLWORK_QLISTDATAMODEL_H

#include "platform/rillwork/DataModel.h"

#include <QList>

namespace wm::rillwork {

template <class T>
class QListDataModel : public DataModel {
public:
    explicit QListDataModel(QObject* parent = nullptr) : DataModel(parent) {}

    int childCount(QVariantList const& indexPath) override { return indexPath.isEmpty() ? m_items.size() : 0; }
    bool hasChildren(QVariantList const& indexPath) override { return indexPath.isEmpty(); }
    QVariant data(QVariantList const& indexPath) override {
        int i = indexPath.size() == 1 ? indexPath[0].toInt() : -1;
        return i >= 0 && i < m_items.size() ? QVariant::fromValue(m_items[i]) : QVariant();
    }

    void append(T const& value) {
        m_items.append(value);
        emit itemAdded(QVariantList{m_items.size() - 1});
    }
    void clear() {
        m_items.clear();
        emit itemsChanged(DataModelChangeType::Init);
    }
    T value(int i) const { return m_items.value(i); }
    int size() const { return m_items.size(); }

private:
    QList<T> m_items;
};

}  // namespace wm::rillwork

#endif
