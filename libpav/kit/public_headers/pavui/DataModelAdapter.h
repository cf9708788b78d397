// One observable list as a flat data model: item i is element i. Single changes become the item
// signals one by one, a bulk change one itemsChanged (with the list's mapper when it gave one).
// Only the elements the view reads are read: a long list is read as far as it is shown.
#ifndef PAV_DATAMODELADAPTER_H
#define PAV_DATAMODELADAPTER_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/MetaType.h"
#include "pavui/IndexMapperAdapter.h"
#include "pavui/detail/ModelPaths.h"
#include "pavui/detail/ShownItems.h"

#include <algorithm>
#include "platform/rillwork/DataModel.h"

namespace pav {

template <class T>
class DataModelAdapter : public wm::rillwork::DataModel {
public:
    using List = iface::ObservableList<T, iface::ObservableListImpl<T>>;

    explicit DataModelAdapter(const List& list, QObject* parent = nullptr)
        : wm::rillwork::DataModel(parent),
          m_list(list),
          m_listObserver(
              list.data(), [this](int i) { prv_added(i); }, [this](int i) { prv_updated(i); },
              [this](int i) { prv_removed(i); },
              [this](const iface::ObservableListBase::Mapper& mapper) { prv_changed(mapper); }),
          m_shown(list->size()) {}

    // The number of items the view has been told about.
    int childCount(const QVariantList& indexPath) override { return indexPath.isEmpty() ? m_shown.size() : 0; }
    // The root has children exactly when the list has elements; items never have any.
    bool hasChildren(const QVariantList& indexPath) override { return indexPath.isEmpty() && !m_shown.isEmpty(); }
    QString itemType(const QVariantList&) override { return QString(); }
    QVariant data(const QVariantList& indexPath) override {
        int i = 0;
        if (indexPath.size() != 1 || !detail::pathIndex(indexPath, 0, std::min(m_list->size(), m_shown.size()), &i))
            return QVariant();
        return variantOf(m_shown.note(i, m_list->at(i)));
    }

private:
    static QVariantList prv_path(int i) { return QVariantList{i}; }

    void prv_added(int i) {
        if (i < 0 || i > m_shown.size()) return prv_changed({});
        m_shown.insert(i);
        emit itemAdded(prv_path(i));
    }
    void prv_updated(int i) {
        if (i < 0 || i >= m_shown.size()) return prv_changed({});
        m_shown.forget(i);
        emit itemUpdated(prv_path(i));
    }
    void prv_removed(int i) {
        if (i < 0 || i >= m_shown.size()) return prv_changed({});
        m_shown.remove(i);
        emit itemRemoved(prv_path(i));
    }
    void prv_changed(const iface::ObservableListBase::Mapper& mapper) {
        const int before = m_shown.size();
        const QList<int> changed =
            m_shown.remap(m_list->size(), mapper.data(), [this](int p) { return T(m_list->at(p)); });
        if (!mapper) {
            emit itemsChanged(m_shown.size() == before ? wm::rillwork::DataModelChangeType::Update
                                                       : wm::rillwork::DataModelChangeType::Init,
                              QSharedPointer<wm::rillwork::DataModel::IndexMapper>());
            return;
        }
        emit itemsChanged(wm::rillwork::DataModelChangeType::AddRemove,
                          QSharedPointer<wm::rillwork::DataModel::IndexMapper>(new IndexMapperAdapter(mapper)));
        for (int p : changed) emit itemUpdated(prv_path(p));
    }

    List m_list;
    iface::ObservableListImplFunctorAdapter m_listObserver;
    // What the view was shown: its size is the view's count; the items it read are checked against
    // the list after a bulk change.
    detail::ShownItems<T> m_shown;
};

}  // namespace pav

#endif
