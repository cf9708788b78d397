// A record's row as named properties: one cached column map per name, read in name order.
#ifndef IFACE_QVARIANTAGGREGATOR_H
#define IFACE_QVARIANTAGGREGATOR_H

#include "iface/CachedMap.h"

#include <QtCore/QMap>
#include <QtCore/QVariant>

namespace iface {

template <class T>
class QVariantAggregator : public ObservableMapImpl<T, QVariantMap> {
public:
    static constexpr int st_columnCache = 150;

    QVariantAggregator() : m_adapter([this](const MapChange& c) { this->notifyMapChanged(c); }) {}

    // Replaces a column of the same name; every row may have changed.
    void addColumn(const QString& name, const ObservableMap<T, QVariant>& map) {
        if (m_columns.contains(name)) m_adapter.stopListening(m_columns.value(name).data());
        const ObservableMap<T, QVariant> cached = CachedMap<T, QVariant>::create(map, st_columnCache);
        m_columns.insert(name, cached);
        m_adapter.startListening(cached.data());
        this->notifyMapChanged(MapChange());
    }

    QVariantMap get(const T& key) override {
        QVariantMap row;
        for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) row.insert(it.key(), it.value().get(key));
        return row;
    }
    bool valuesEqual(const QVariantMap& a, const QVariantMap& b) const override {
        if (a.size() != b.size()) return false;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            auto other = b.constFind(it.key());
            if (other == b.cend()) return false;
            auto column = m_columns.constFind(it.key());
            const bool equal = column != m_columns.cend() ? column.value()->valuesEqual(it.value(), other.value())
                                                          : it.value() == other.value();
            if (!equal) return false;
        }
        return true;
    }
    QString className() const override {
        QString name = QStringLiteral("QVariantAggregator{");
        for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it)
            name += it.key() + QLatin1Char(':') + it.value()->className();
        return name + QLatin1Char('}');
    }

private:
    ObservableMapImplFunctorAdapter m_adapter;
    QMap<QString, ObservableMap<T, QVariant>> m_columns;
};

}  // namespace iface

#endif
