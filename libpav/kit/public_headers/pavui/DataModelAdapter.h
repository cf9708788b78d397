// One observable list as a flat data model: item i is element i. Single changes become the item
// signals one by one, a bulk change one itemsChanged (with the list's mapper when it gave one).
#ifndef PAV_DATAMODELADAPTER_H
#define PAV_DATAMODELADAPTER_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/MetaType.h"
#include "pavui/IndexMapperAdapter.h"
#include "pavui/detail/ModelPaths.h"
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
          m_shown(detail::itemsOf(m_list)) {}

    // The number of items the view has been told about.
    int childCount(const QVariantList& indexPath) override { return indexPath.isEmpty() ? m_shown.size() : 0; }
    // The root has children exactly when the list has elements; items never have any.
    bool hasChildren(const QVariantList& indexPath) override { return indexPath.isEmpty() && !m_shown.isEmpty(); }
    QString itemType(const QVariantList&) override { return QString(); }
    QVariant data(const QVariantList& indexPath) override {
        int i = 0;
        if (indexPath.size() != 1 || !detail::pathIndex(indexPath, 0, m_list->size(), &i)) return QVariant();
        return variantOf(m_list->at(i));
    }

private:
    static QVariantList prv_path(int i) { return QVariantList{i}; }

    void prv_added(int i) {
        if (i < 0 || i > m_shown.size()) return prv_changed({});
        m_shown.insert(i, m_list->at(i));
        emit itemAdded(prv_path(i));
    }
    void prv_updated(int i) {
        if (i < 0 || i >= m_shown.size()) return prv_changed({});
        m_shown[i] = m_list->at(i);
        emit itemUpdated(prv_path(i));
    }
    void prv_removed(int i) {
        if (i < 0 || i >= m_shown.size()) return prv_changed({});
        m_shown.removeAt(i);
        emit itemRemoved(prv_path(i));
    }
    void prv_changed(const iface::ObservableListBase::Mapper& mapper) {
        const QList<T> before = m_shown;
        m_shown = detail::itemsOf(m_list);
        if (!mapper) {
            emit itemsChanged(m_shown.size() == before.size() ? wm::rillwork::DataModelChangeType::Update
                                                              : wm::rillwork::DataModelChangeType::Init,
                              QSharedPointer<wm::rillwork::DataModel::IndexMapper>());
            return;
        }
        emit itemsChanged(wm::rillwork::DataModelChangeType::AddRemove,
                          QSharedPointer<wm::rillwork::DataModel::IndexMapper>(new IndexMapperAdapter(mapper)));
        for (int p : detail::changedKeptItems(before, m_shown, *mapper)) emit itemUpdated(prv_path(p));
    }

    List m_list;
    iface::ObservableListImplFunctorAdapter m_listObserver;
    // What the view was shown: its size is the Part's count; kept items are checked against it.
    QList<T> m_shown;
};

}  // namespace pav

#endif
