// The items of a source for which a predicate holds, in source order. Follows the source and every
// observable the predicate read.
#ifndef IFACE_FILTEREDLIST_H
#define IFACE_FILTEREDLIST_H

#include "iface/FilterFunctionIndexMapper.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObserverFunctorAdapter.h"
#include "iface/detail/mapping.h"

#include <boost/function.hpp>

#include <algorithm>

namespace iface {

template <class T>
class FilteredList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;
    using Predicate = boost::function<bool(T)>;

    FilteredList(const Source& source, Predicate predicate) : m_source(source), m_predicate(std::move(predicate)) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { onItemAdded(i); }, [this](int i) { onItemUpdated(i); },
            [this](int i) { onItemRemoved(i); }, [this](const ObservableListBase::Mapper& m) { onItemsChanged(m); },
            this);
        m_dependencyObserver = new ObserverFunctorAdapter([this] { onDependencyChanged(); }, this);
        fullEvaluation();
    }
    ~FilteredList() override { dropDependencies(); }

    static Source create(const Source& source, Predicate predicate) {
        return Source(new FilteredList(source, std::move(predicate)));
    }

    int size() const override { return m_passing.size(); }
    T at(int index) const override {
        return index >= 0 && index < m_passing.size() ? m_source.at(m_passing[index]) : T();
    }
    QString className() const override { return m_source->className() + QStringLiteral(" -> FilteredList"); }

private:
    void dropDependencies() {
        for (const ObservableRef& o : m_dependencies) o->removeObserver(m_dependencyObserver);
        m_dependencies.clear();
    }

    void addDependencies(const ReadSet& read) {
        for (const ObservableRef& o : read) {
            if (m_dependencies.contains(o) || o.data() == static_cast<Observable*>(this)) continue;
            m_dependencies.insert(o);
            o->addObserver(m_dependencyObserver);
        }
    }

    bool evaluate(const T& item) {
        bool result = false;
        const QSharedPointer<ReadSet> read = ObservableTracker::track([&] { result = m_predicate(item); });
        addDependencies(*read);
        return result;
    }

    void fullEvaluation() {
        // Held until read again: an input made on first read and kept only by its readers would
        // otherwise be let go and made afresh, losing what it had loaded.
        const ReadSet previous = m_dependencies;
        dropDependencies();
        const QSharedPointer<ReadSet> read = ObservableTracker::track([this] {
            ObservableListImpl<T>* source = m_source.data();
            const int n = source->size();
            m_passing.clear();
            m_view.clear();
            m_view.reserve(n);
            for (int i = 0; i < n; ++i) {
                if (m_predicate(source->at(i))) {
                    m_view.append(m_passing.size());
                    m_passing.append(i);
                } else {
                    m_view.append(-1);
                }
            }
        });
        addDependencies(*read);
    }

    void renumber() {
        m_passing.clear();
        for (int i = 0; i < m_view.size(); ++i)
            if (m_view[i] >= 0) {
                m_view[i] = m_passing.size();
                m_passing.append(i);
            }
    }

    // A source that names a position it does not have: take everything afresh.
    void resynchronise() {
        fullEvaluation();
        this->notifyItemsChanged(ObservableListBase::Mapper());
    }

    void onItemAdded(int i) {
        if (i < 0 || i > m_view.size()) return resynchronise();
        const bool pass = evaluate(m_source.at(i));
        if (i == m_view.size()) {
            m_view.append(pass ? m_passing.size() : -1);
            if (pass) m_passing.append(i);
        } else {
            m_view.insert(i, pass ? 1 : -1);
            renumber();
        }
        if (pass) this->notifyItemAdded(m_view[i]);
    }

    void onItemUpdated(int i) {
        if (i < 0 || i >= m_view.size()) return resynchronise();
        const int old = m_view[i];
        const bool pass = evaluate(m_source.at(i));
        if (old >= 0 && pass) {
            this->notifyItemUpdated(old);
        } else if (old >= 0) {
            m_view[i] = -1;
            m_passing.removeAt(old);
            for (int k = old; k < m_passing.size(); ++k) m_view[m_passing[k]] = k;
            this->notifyItemRemoved(old);
        } else if (pass) {
            const int p = static_cast<int>(std::lower_bound(m_passing.begin(), m_passing.end(), i) - m_passing.begin());
            m_passing.insert(p, i);
            for (int k = p; k < m_passing.size(); ++k) m_view[m_passing[k]] = k;
            this->notifyItemAdded(p);
        }
    }

    void onItemRemoved(int i) {
        if (i < 0 || i >= m_view.size()) return resynchronise();
        const int old = m_view[i];
        m_view.removeAt(i);
        if (i < m_view.size() || old >= 0) renumber();
        if (old != -1) this->notifyItemRemoved(old);
    }

    void onItemsChanged(const ObservableListBase::Mapper& mapper) {
        if (!mapper) return resynchronise();
        const QList<int> oldPassing = m_passing;
        const int oldCount = m_view.size();
        const int newCount = m_source.size();
        const QList<int> newIndex = detail::mapAll(*mapper, oldCount, newCount);
        // Items the mapper keeps are tested again too: their content may have changed.
        m_view.clear();
        for (int i = 0; i < newCount; ++i) m_view.append(evaluate(m_source.at(i)) ? 1 : -1);
        renumber();
        QList<int> table;
        table.reserve(oldPassing.size());
        for (int k = 0; k < oldPassing.size(); ++k) {
            const int s = newIndex[oldPassing[k]];
            table.append(s == -1 ? -1 : m_view[s]);
        }
        if (!detail::isIdentity(table, m_passing.size()))
            this->notifyItemsChanged(ObservableListBase::Mapper(new PrecomputedMapper(table)));
    }

    void onDependencyChanged() {
        const QList<int> before = m_passing;
        fullEvaluation();
        if (before != m_passing)
            this->notifyItemsChanged(ObservableListBase::Mapper(new FilterFunctionIndexMapper<T>(before, m_view)));
    }

    Source m_source;
    Predicate m_predicate;
    QList<int> m_passing;
    QList<int> m_view;
    ObserverFunctorAdapter* m_dependencyObserver = nullptr;
    ReadSet m_dependencies;
};

template <class T>
ObservableList<T, ObservableListImpl<T>> filter(const ObservableList<T, ObservableListImpl<T>>& source,
                                                typename FilteredList<T>::Predicate predicate) {
    return FilteredList<T>::create(source, std::move(predicate));
}

}  // namespace iface

#endif
