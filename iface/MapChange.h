// What a map change carries: the keys whose values may have changed, or nothing (every key).
#ifndef IFACE_MAPCHANGE_H
#define IFACE_MAPCHANGE_H

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QSharedData>

namespace iface {

class MapChange {
public:
    // The key type is erased in the signal and restored by the receiver, which knows it.
    class MapChangeContentBase : public QSharedData {
    public:
        virtual ~MapChangeContentBase() = default;
    };
    template <class K>
    class MapChangeContent : public MapChangeContentBase {
    public:
        explicit MapChangeContent(const QList<K>& changed) : keys(changed) {}
        QList<K> keys;
    };

    // Any key may have changed.
    MapChange() = default;
    template <class K>
    explicit MapChange(const QList<K>& keys) : m_content(new MapChangeContent<K>(keys)) {}
    template <class K>
    static MapChange ofKey(const K& key) {
        return MapChange(QList<K>{key});
    }

    bool isNull() const { return !m_content; }
    // The changed keys; null for the whole-map change (and for keys of another type, which a
    // receiver must then read as a change of every key).
    template <class K>
    const QList<K>* keys() const {
        const auto* content = dynamic_cast<const MapChangeContent<K>*>(m_content.data());
        return content ? &content->keys : nullptr;
    }
    bool sameContent(const MapChange& other) const { return m_content == other.m_content; }

private:
    QExplicitlySharedDataPointer<const MapChangeContentBase> m_content;
};

}  // namespace iface

Q_DECLARE_METATYPE(iface::MapChange)

#endif
