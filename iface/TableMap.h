// A key's row of typed column values (a boost::fusion::vector), each column a cached map.
#ifndef IFACE_TABLEMAP_H
#define IFACE_TABLEMAP_H

#include "iface/CachedMap.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <boost/fusion/include/at_c.hpp>
#include <boost/fusion/include/comparison.hpp>
#include <boost/fusion/include/value_at.hpp>
#include <boost/fusion/include/vector.hpp>

namespace iface {

template <class K, class Row>
class TableMap : public BaseMap<K, Row, iEqual<Row>> {
public:
    static constexpr int st_columnCache = 150;

    class ColumnRecBase {
    public:
        virtual void fill(Row& row, const K& key) = 0;
        virtual QString className() const = 0;
        virtual ~ColumnRecBase() = default;
    };
    template <int N>
    class ColumnIndex : public ColumnRecBase {
    public:
        using Value = typename boost::fusion::result_of::value_at_c<Row, N>::type;
        explicit ColumnIndex(const ObservableMap<K, Value>& map) : m_map(map) {}
        void fill(Row& row, const K& key) override { boost::fusion::at_c<N>(row) = m_map.get(key); }
        QString className() const override { return QString::number(N) + QStringLiteral(": ") + m_map->className(); }

    private:
        ObservableMap<K, Value> m_map;
    };

    using Handle = ObservableMap<K, Row, TableMap>;

    TableMap() : m_adapter([this](const MapChange& c) { this->notifyMapChanged(c); }) {}
    static Handle create() { return Handle(new TableMap, QStringLiteral("")); }

    // Notifies nothing: the table is being built.
    template <int N>
    TableMap* addColumn(const ObservableMap<K, typename ColumnIndex<N>::Value>& map) {
        const auto cached = CachedMap<K, typename ColumnIndex<N>::Value>::create(map, st_columnCache);
        m_columns.append(QSharedPointer<ColumnRecBase>(new ColumnIndex<N>(cached)));
        m_adapter.startListening(cached.data());
        return this;
    }

    Row value(const K& key) override {
        Row row;
        for (const auto& column : m_columns) column->fill(row, key);
        return row;
    }
    QString className() const override {
        QStringList parts;
        for (const auto& column : m_columns) parts << column->className();
        return QStringLiteral("TableMap{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }

private:
    QList<QSharedPointer<ColumnRecBase>> m_columns;
    ObservableMapImplFunctorAdapter m_adapter;
};

}  // namespace iface

#endif
