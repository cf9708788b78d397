// Whether a list holds an item satisfying a predicate; re-tests only what changed and postpones a
// full search until the value is read.
#ifndef IFACE_CONTAINSITEM_H
#define IFACE_CONTAINSITEM_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableValue.h"

#include <boost/function.hpp>

namespace iface {

template <class T>
class ContainsItem : public ObservableValueImpl<bool> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;
    using Predicate = boost::function<bool(const T&)>;

    ContainsItem(const Source& source, Predicate predicate)
        : m_source(source),
          m_predicate(std::move(predicate)),
          m_listener(
              m_source.data(), [this](int i) { onItemAdded(i); }, [this](int i) { onItemUpdated(i); },
              [this](int i) { onItemRemoved(i); }, [this](const ObservableListBase::Mapper& m) { onItemsChanged(m); }) {
    }

    static ObservableValue<bool> create(const Source& source, Predicate predicate) {
        return ObservableValue<bool>(new ContainsItem(source, std::move(predicate)));
    }
    // Membership of one item, by T's equality.
    static ObservableValue<bool> create(const Source& source, const T& item) {
        return create(source, [item](const T& other) { return other == item; });
    }

    bool get() const override {
        if (m_state == kStale) m_value = evaluate();
        m_state = kClean;
        return m_value;
    }

    QString className() const override { return m_source->className() + QStringLiteral(" -> ContainsItem"); }

    int hint() const { return m_hint; }

private:
    enum { kClean = 0, kNotified = 1, kStale = 2 };

    bool evaluate() const {
        const int start = m_hint == -1 ? 0 : m_hint;
        const int n = m_source.size();
        const ObservableListImpl<T>* list = m_source.data();
        for (int j = 0; j < n; ++j) {
            const int k = (start + j) % n;
            if (m_predicate(list->at(k))) {
                m_hint = k;
                return true;
            }
        }
        m_hint = -1;
        return false;
    }

    void reevaluate() {
        if (m_state == kStale) return;
        if (m_state == kNotified) {
            m_state = kStale;
            return;
        }
        const bool answer = evaluate();
        if (answer == m_value) return;
        m_value = answer;
        m_state = kNotified;
        notifyObservers();
    }

    void foundMatch(int i) {
        m_value = true;
        m_hint = i;
        if (m_state == kClean) {
            m_state = kNotified;
            notifyObservers();
        } else if (m_state == kNotified) {
            m_state = kStale;
        }
    }

    bool matches(int i) const { return m_predicate(m_source->at(i)); }

    // The hint follows the item it names across insertions and removals.
    void onItemAdded(int i) {
        if (m_hint != -1 && i <= m_hint) ++m_hint;
        if (m_state == kStale || m_value) return;
        if (matches(i)) foundMatch(i);
    }

    void onItemUpdated(int i) {
        if (m_state == kStale) return;
        if (!m_value) {
            if (matches(i)) foundMatch(i);
            return;
        }
        if (m_hint == -1) {
            reevaluate();
        } else if (m_hint == i && !matches(i)) {
            m_hint = -1;
            reevaluate();
        }
    }

    void onItemRemoved(int i) {
        if (m_hint != -1 && i < m_hint) {
            --m_hint;
            return;
        }
        if (m_hint == i) {
            m_hint = -1;
            if (m_state != kStale && m_value) reevaluate();
        }
    }

    void onItemsChanged(const ObservableListBase::Mapper& mapper) {
        if (mapper && m_hint != -1) {
            int n = m_hint;
            m_hint = mapper->map(n, m_hint) ? n : -1;
        }
        reevaluate();
    }

    Source m_source;
    Predicate m_predicate;
    ObservableListImplFunctorAdapter m_listener;
    mutable int m_state = kStale;
    mutable int m_hint = -1;
    mutable bool m_value = false;
};

}  // namespace iface

#endif
