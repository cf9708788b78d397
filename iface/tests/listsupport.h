// Shared by the list tests: a source list with every kind of change, and a replayer that rebuilds a
// list from nothing but the signals a view emits.
#ifndef IFACE_TESTS_LISTSUPPORT_H
#define IFACE_TESTS_LISTSUPPORT_H

#include "support.h"

#include "iface/BaseListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"

#include <gtest/gtest.h>

#include <QtCore/QVector>

#include <algorithm>
#include <random>

namespace iface::testing {

template <class T>
using List = ObservableList<T, ObservableListImpl<T>>;

// A stored list that changes the way live data-layer lists do: anywhere, and in bulk with a mapper.
template <class T>
class SourceList : public BaseListImpl<T> {
public:
    using Handle = ObservableList<T, SourceList<T>>;
    static Handle create(const QList<T>& items = {}) {
        auto* l = new SourceList;
        l->m_items = items;
        return Handle(l);
    }

    void insertAt(int i, const T& v) {
        this->m_items.insert(i, v);
        this->notifyItemAdded(i);
    }
    void updateAt(int i, const T& v) {
        this->m_items[i] = v;
        this->notifyItemUpdated(i);
    }
    void reset(const QList<T>& items) {
        this->m_items = items;
        this->notifyItemsChanged({});
    }
    // Drops, shuffles and adds items and tells where each old item went.
    template <class Make>
    void bulk(std::mt19937& rng, Make make) {
        QList<int> table;
        QList<std::pair<int, T>> kept;  // (sort key, item)
        for (int k = 0; k < this->m_items.size(); ++k) {
            if (rng() % 5 == 0) {
                table.append(-1);
            } else {
                table.append(0);
                kept.append({static_cast<int>(rng() % 1000), this->m_items[k]});
            }
        }
        const int added = rng() % 4;
        QList<std::pair<int, int>> order;  // (sort key, -1 - new item or old index)
        int keptIndex = 0;
        for (int k = 0; k < table.size(); ++k)
            if (table[k] == 0) order.append({kept[keptIndex++].first, k});
        for (int a = 0; a < added; ++a) order.append({static_cast<int>(rng() % 1000), -1});
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        QList<T> items;
        for (int p = 0; p < order.size(); ++p) {
            if (order[p].second >= 0) {
                table[order[p].second] = p;
                items.append(this->m_items[order[p].second]);
            } else {
                items.append(make());
            }
        }
        this->m_items = items;
        this->notifyItemsChanged(ObservableListBase::Mapper(new PrecomputedMapper(table)));
    }
    // A mapper that keeps every item while one kept item's content changes.
    void changeKeptSilently(int i, const T& v) {
        this->m_items[i] = v;
        QList<int> identity;
        for (int k = 0; k < this->m_items.size(); ++k) identity.append(k);
        this->notifyItemsChanged(ObservableListBase::Mapper(new PrecomputedMapper(identity)));
    }
    const QList<T>& items() const { return this->m_items; }
};

template <class T>
QList<T> contents(const ObservableListImpl<T>* list) {
    QList<T> out;
    for (int i = 0; i < list->size(); ++i) out.append(list->at(i));
    return out;
}

// Applies the view's signals to a copy; reads the view only for positions the signals name as new.
template <class T>
class Replayer {
public:
    template <class L>
    explicit Replayer(const L& view)
        : m_view(view.data()),
          m_hold(view.data()),
          m_items(contents<T>(m_view)),
          m_adapter(
              m_view, [this](int i) { added(i); }, [this](int i) { updated(i); }, [this](int i) { removed(i); },
              [this](const ObservableListBase::Mapper& m) { changed(m); }) {}

    const QList<T>& items() const { return m_items; }
    int signalCount() const { return m_signals; }
    void resynchronise() { m_items = contents<T>(m_view); }

private:
    void added(int i) {
        ++m_signals;
        ASSERT_TRUE(i >= 0 && i <= m_items.size()) << "itemAdded " << i;
        m_items.insert(i, m_view->at(i));
    }
    void updated(int i) {
        ++m_signals;
        ASSERT_TRUE(i >= 0 && i < m_items.size()) << "itemUpdated " << i;
        m_items[i] = m_view->at(i);
    }
    void removed(int i) {
        ++m_signals;
        ASSERT_TRUE(i >= 0 && i < m_items.size()) << "itemRemoved " << i;
        m_items.removeAt(i);
    }
    void changed(const ObservableListBase::Mapper& m) {
        ++m_signals;
        if (!m) return resynchronise();
        const int n = m_view->size();
        QList<T> next;
        QVector<bool> filled(n, false);
        for (int p = 0; p < n; ++p) next.append(T());
        for (int k = 0; k < m_items.size(); ++k) {
            int p = k;
            if (m->map(p, k) && p >= 0 && p < n) {
                EXPECT_FALSE(filled[p]) << "two old items mapped to " << p;
                next[p] = m_items[k];
                filled[p] = true;
            }
        }
        for (int p = 0; p < n; ++p)
            if (!filled[p]) next[p] = m_view->at(p);
        m_items = next;
    }

    ObservableListImpl<T>* m_view;
    QExplicitlySharedDataPointer<ObservableListImpl<T>> m_hold;
    QList<T> m_items;
    ObservableListImplFunctorAdapter m_adapter;
    int m_signals = 0;
};

// Records every signal of a list as text, e.g. "added 2", "changed", "changed mapper".
class SignalLog {
public:
    explicit SignalLog(ObservableListBase* list)
        : m_adapter(
              list, [this](int i) { lines << QStringLiteral("added %1").arg(i); },
              [this](int i) { lines << QStringLiteral("updated %1").arg(i); },
              [this](int i) { lines << QStringLiteral("removed %1").arg(i); },
              [this](const ObservableListBase::Mapper& m) {
                  lines << (m ? QStringLiteral("changed mapper") : QStringLiteral("changed"));
                  mapper = m;
              }) {}
    QStringList take() {
        QStringList out;
        out.swap(lines);
        return out;
    }
    QStringList lines;
    ObservableListBase::Mapper mapper;

private:
    ObservableListImplFunctorAdapter m_adapter;
};

// New positions of old indices 0..n-1 under a mapper, -1 for false.
inline QList<int> mapped(ObservableListBase::IndexMapper& m, int n) {
    QList<int> out;
    for (int k = 0; k < n; ++k) {
        int p = k;
        out.append(m.map(p, k) ? p : -1);
    }
    return out;
}

// One random single-item or bulk change of a source of ints in [0, 40).
inline void randomChange(SourceList<int>& s, std::mt19937& rng) {
    const int n = s.size();
    const int op = rng() % 10;
    if (op < 3 || n == 0)
        s.insertAt(rng() % (n + 1), rng() % 40);
    else if (op < 5)
        s.removeAt(rng() % n);
    else if (op < 8)
        s.updateAt(rng() % n, rng() % 40);
    else if (op < 9)
        s.bulk(rng, [&] { return static_cast<int>(rng() % 40); });
    else {
        QList<int> items;
        const int m = rng() % 30;
        for (int i = 0; i < m; ++i) items.append(rng() % 40);
        s.reset(items);
    }
}

}  // namespace iface::testing

#endif
