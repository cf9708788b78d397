// The rows of a list of records as QVariantMaps, one entry per named column, for list views.
#ifndef IFACE_TABLEDATAPROVIDER_H
#define IFACE_TABLEDATAPROVIDER_H

#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/QVariantAggregator.h"

namespace iface {

template <class T>
class TableDataProvider : public ObservableListImpl<QVariantMap> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;
    using Handle = ObservableList<QVariantMap, TableDataProvider>;

    explicit TableDataProvider(const Source& source)
        : m_aggregatorImpl(new QVariantAggregator<T>),
          m_aggregator(m_aggregatorImpl, QStringLiteral("")),
          m_rows(LazyTransformedObservableListImpl<T, QVariantMap>::create(source, m_aggregator)),
          m_listAdapter(
              m_rows.data(), [this](int i) { notifyItemAdded(i); }, [this](int i) { notifyItemUpdated(i); },
              [this](int i) { notifyItemRemoved(i); },
              [this](const ObservableListBase::Mapper& m) { notifyItemsChanged(m); }) {}
    static Handle create(const Source& source) { return Handle(new TableDataProvider(source)); }

    TableDataProvider* addColumn(const QString& name, const ObservableMap<T, QVariant>& map) {
        m_aggregatorImpl->addColumn(name, map);
        return this;
    }
    int size() const override { return m_rows->size(); }
    QVariantMap at(int index) const override { return m_rows->at(index); }

    const ObservableMap<T, QVariantMap>& aggregator() const { return m_aggregator; }

private:
    QVariantAggregator<T>* m_aggregatorImpl;
    ObservableMap<T, QVariantMap> m_aggregator;
    ObservableList<QVariantMap, ObservableListImpl<QVariantMap>> m_rows;
    ObservableListImplFunctorAdapter m_listAdapter;
};

}  // namespace iface

#endif
