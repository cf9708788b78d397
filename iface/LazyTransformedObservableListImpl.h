// A list of keys seen through a map: element i is the map's value of the key at i, computed when
// first read and kept (by position, at most 150) until the map names its key. Updates are passed
// on only for positions read since their last report; past 150 live entries the list stops
// caching values. Uncached, it still knows the keys of the positions read since their last report,
// so a map change naming one of them is that position's update; any other map change is a full
// reset that caches again. A key added or removed at either end of the source moves what the list
// knows in the same time however much it knows (a chat at its cap takes a text so); one anywhere
// else renumbers it.
#ifndef IFACE_LAZYTRANSFORMEDOBSERVABLELISTIMPL_H
#define IFACE_LAZYTRANSFORMEDOBSERVABLELISTIMPL_H

#include "iface/Log.h"
#include "iface/MapUtil.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableMapImplFunctorAdapter.h"

#include <QtCore/QMap>

#include <boost/unordered_map.hpp>

#include <algorithm>

namespace iface {

template <class S, class T, class EqS = iEqual<S>, class HashS = boost::hash<S>>
class LazyTransformedObservableListImpl : public ObservableListImpl<T> {
public:
    using Source = ObservableList<S, ObservableListImpl<S>>;
    using Map = ObservableMap<S, T>;
    static constexpr int st_cacheLimit = 150;

    LazyTransformedObservableListImpl(const Source& source, const Map& map)
        : m_source(source), m_map(map), m_mapListener([this](const MapChange& c) { mapChanged(c); }), m_keyIndex(11) {
        m_keyIndex.max_load_factor(1.0f);
        m_cachedSize = m_source.size();
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { sourceAdded(i); }, [this](int i) { sourceUpdated(i); },
            [this](int i) { sourceRemoved(i); }, [this](const ObservableListBase::Mapper& m) { sourceChanged(m); },
            this);
        m_mapListener.startListening(m_map.data());
    }

    static ObservableList<T, ObservableListImpl<T>> create(const Source& source, const Map& map) {
        return ObservableList<T, ObservableListImpl<T>>(new LazyTransformedObservableListImpl(source, map));
    }

    int size() const override { return m_cachedSize; }
    QString className() const override {
        return m_source->className() + QStringLiteral(" -> LazyTransformedObservableList(") + m_map->className() +
               QStringLiteral(")");
    }
    T at(int i) const override {
        if (i < 0 || i >= m_cachedSize) {
            Log::write("LazyTransformedObservableList", 120, 2,
                       QStringLiteral("Index out of bounds accessing LazyTransformedObservableList!"));
            return T();
        }
        auto it = m_cache.find(i - m_shift);
        if (it != m_cache.end()) {
            it->accessed = true;
            return it->value;
        }
        if (m_cache.size() >= st_cacheLimit) {
            for (auto e = m_cache.begin(); e != m_cache.end();) e = e->accessed ? std::next(e) : m_cache.erase(e);
            if (m_cache.size() >= st_cacheLimit) {
                for (auto e = m_cache.cbegin(); e != m_cache.cend(); ++e) noteUncachedRead(e.key() + m_shift, e->key);
                m_keyIndex.clear();
                m_cache.clear();
                m_suspended = true;
            }
        }
        const S key = m_source.at(i);
        const T value = m_map.get(key);
        if (m_suspended)
            noteUncachedRead(i, key);
        else
            m_cache.insert(i - m_shift, Entry{key, value, true});
        return value;
    }

    bool cachingSuspended() const { return m_suspended; }
    int cachedCount() const { return m_cache.size(); }

private:
    struct Entry {
        S key;
        T value;
        bool accessed;
    };

    // Entries move by `shift` from position `from` on. From the first on they all move, by the
    // shift of their stored positions; else the read ones are stored anew, the unread ones dropped.
    void renumber(int from, int shift) {
        m_keyIndex.clear();
        if (from == 0) {
            m_shift += shift;
            return;
        }
        QMap<int, Entry> next;
        for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
            const int at = it.key() + m_shift;
            if (it->accessed) next.insert(at >= from ? at + shift : at, *it);
        }
        m_cache = next;
        QMap<int, S> reads;
        for (auto it = m_uncachedReads.cbegin(); it != m_uncachedReads.cend(); ++it) {
            const int at = it.key() + m_shift;
            reads.insert(at >= from ? at + shift : at, *it);
        }
        m_uncachedReads = reads;
        m_shift = 0;
        dropUncachedIndex();
    }
    // Back to caching, with nothing cached.
    void resetCache() {
        m_keyIndex.clear();
        m_cache.clear();
        m_uncachedReads.clear();
        m_shift = 0;
        dropUncachedIndex();
        m_suspended = false;
    }
    bool refreshEntry(int i) {
        if (m_suspended) {
            m_uncachedReads.remove(i - m_shift);
            return true;
        }
        auto it = m_cache.find(i - m_shift);
        if (it == m_cache.end()) return false;
        if (!it->accessed) {
            m_cache.erase(it);
            return false;
        }
        const S key = m_source.at(i);
        const T value = m_map.get(key);
        it = m_cache.find(i - m_shift);  // the reads above may have re-entered this list
        if (it == m_cache.end()) return false;
        it->key = key;
        if (m_map->valuesEqual(value, it->value)) return false;
        it->accessed = false;
        it->value = value;
        return true;
    }
    QList<int> recheckAll() {
        const int n = m_source.size();
        QList<int> changed;
        const QList<int> stored = m_cache.keys();
        for (int k : stored) {
            auto it = m_cache.find(k);
            if (it == m_cache.end()) continue;
            const int i = k + m_shift;
            if (!it->accessed || i >= n) {
                m_cache.erase(it);
                continue;
            }
            const S key = m_source.at(i);
            const T value = m_map.get(key);
            it = m_cache.find(i - m_shift);
            if (it == m_cache.end()) continue;
            it->key = key;
            if (!m_map->valuesEqual(value, it->value)) {
                it->accessed = false;
                it->value = value;
                changed.append(i);
            }
        }
        return changed;
    }
    void fullRefresh() {
        if (m_suspended) {
            resetCache();
            return this->notifyItemsChanged({});
        }
        const QList<int> changed = recheckAll();
        if (changed.size() == 1)
            this->notifyItemUpdated(changed.first());
        else if (changed.size() > 1)
            this->notifyItemsChanged({});
    }

    void sourceAdded(int i) {
        const int oldSize = m_cachedSize++;
        if (i != oldSize) renumber(i, +1);
        this->notifyItemAdded(i);
    }
    void sourceRemoved(int i) {
        --m_cachedSize;
        m_cache.remove(i - m_shift);
        m_uncachedReads.remove(i - m_shift);
        if (i != m_cachedSize) renumber(i, -1);
        this->notifyItemRemoved(i);
    }
    void sourceUpdated(int i) {
        if (refreshEntry(i)) this->notifyItemUpdated(i);
    }
    void sourceChanged(const ObservableListBase::Mapper& mapper) {
        const int oldSize = m_cachedSize;
        m_cachedSize = m_source.size();
        if (!mapper) {
            if (m_cachedSize == oldSize) return fullRefresh();
            resetCache();
            return this->notifyItemsChanged(mapper);
        }
        m_keyIndex.clear();
        QMap<int, Entry> next;
        for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
            int to = it.key() + m_shift;
            if (mapper->map(to, it.key() + m_shift) && to >= 0 && to < m_cachedSize) next.insert(to, *it);
        }
        m_cache = next;
        QMap<int, S> reads;
        for (auto it = m_uncachedReads.cbegin(); it != m_uncachedReads.cend(); ++it) {
            int to = it.key() + m_shift;
            if (mapper->map(to, it.key() + m_shift) && to >= 0 && to < m_cachedSize) reads.insert(to, *it);
        }
        m_uncachedReads = reads;
        m_shift = 0;
        dropUncachedIndex();
        this->notifyItemsChanged(mapper);
    }
    void noteUncachedRead(int i, const S& key) const {
        const int k = i - m_shift;
        auto it = m_uncachedReads.find(k);
        if (it != m_uncachedReads.end() && EqS()(*it, key)) return;
        m_uncachedReads.insert(k, key);
        if (m_uncachedIndexed) m_uncachedIndex[key].append(k);
    }
    // The index of read keys goes stale when stored positions change; it is rebuilt on the next map
    // change.
    void dropUncachedIndex() {
        m_uncachedIndex.clear();
        m_uncachedIndexed = false;
    }
    // Uncached: the read positions holding a named key; one is that position's update. The index
    // may name positions read again since or already reported: each is checked against the reads.
    // Both hold stored positions.
    void uncachedMapChanged(const QList<S>& keys) {
        if (!m_uncachedIndexed) {
            for (auto it = m_uncachedReads.cbegin(); it != m_uncachedReads.cend(); ++it)
                m_uncachedIndex[*it].append(it.key());
            m_uncachedIndexed = true;
        }
        QList<int> hits;
        for (const S& key : keys) {
            auto entry = m_uncachedIndex.find(key);
            if (entry == m_uncachedIndex.end()) continue;
            for (int i : entry->second) {
                auto read = m_uncachedReads.constFind(i);
                if (read != m_uncachedReads.cend() && EqS()(*read, key)) hits.append(i);
            }
            m_uncachedIndex.erase(entry);
        }
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        if (hits.size() > 1) return fullRefresh();
        if (hits.isEmpty()) return;
        m_uncachedReads.remove(hits.first());
        this->notifyItemUpdated(hits.first() + m_shift);
    }
    void mapChanged(const MapChange& change) {
        const QList<S>* keys = change.keys<S>();
        if (!keys) return fullRefresh();
        if (m_suspended) return uncachedMapChanged(*keys);
        int found = -1;
        bool several = false;
        for (const S& key : *keys) {
            if (m_suspended) break;
            // Every position holding the key is refreshed: a list may show one key twice.
            m_keyIndex.clear();
            for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) m_keyIndex[it->key].append(it.key() + m_shift);
            auto hit = m_keyIndex.find(key);
            if (hit == m_keyIndex.end()) continue;
            for (int index : hit->second) {
                if (!refreshEntry(index)) continue;
                if (found == -1)
                    found = index;
                else if (found != index)
                    several = true;
            }
        }
        if (several)
            this->notifyItemsChanged({});
        else if (found != -1)
            this->notifyItemUpdated(found);
    }

    // By stored position: position less the shift.
    mutable QMap<int, Entry> m_cache;
    int m_shift = 0;
    int m_cachedSize = 0;
    Source m_source;
    Map m_map;
    ObservableMapImplFunctorAdapter m_mapListener;
    mutable bool m_suspended = false;
    // Uncached: the key of each position read since its last report, by stored position.
    mutable QMap<int, S> m_uncachedReads;
    mutable boost::unordered_map<S, QList<int>, HashS, EqS> m_uncachedIndex;
    mutable bool m_uncachedIndexed = false;
    mutable boost::unordered_map<S, QList<int>, HashS, EqS> m_keyIndex;
};

// The list of `function(key)` for the source's keys, computed only for the elements read.
template <class S, class T>
ObservableList<T, ObservableListImpl<T>> lazyTransform(const ObservableList<S, ObservableListImpl<S>>& source,
                                                       boost::function<T(const S&)> function) {
    const ObservableMap<S, T> map(
        new MapUtil::BoundMapImpl<S, T, iEqual<S>, boost::hash<S>, iEqual<T>>(std::move(function)), QStringLiteral(""));
    return LazyTransformedObservableListImpl<S, T>::create(source, map);
}

}  // namespace iface

#endif
