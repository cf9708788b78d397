// Typed observable sets: the interface, the handle and the stored hash set.
#ifndef IFACE_OBSERVABLESETIMPL_H
#define IFACE_OBSERVABLESETIMPL_H

#include "iface/ObservableSetImplBase.h"
#include "iface/ObservableTracker.h"
#include "iface/iEqual.h"

#include <QtCore/QString>

#include <boost/unordered_set.hpp>

namespace iface {

template <class T>
class ObservableSetImpl : public ObservableSetImplBase {
public:
    // Records the read.
    virtual QList<T> values() {
        ObservableTracker::noteRead(this);
        return elements();
    }
    virtual int size() const { return 0; }
    virtual bool contains(const T& element) {
        Q_UNUSED(element);
        return false;
    }
    virtual QString className() const { return QStringLiteral("ObservableSetImpl"); }
    virtual QList<T> elements() { return {}; }
};

template <class T, class Impl = ObservableSetImpl<T>>
class ObservableSet {
public:
    ObservableSet() : m_impl(new Impl) {}
    explicit ObservableSet(Impl* impl) : m_impl(impl) {}
    template <class Other>
    ObservableSet(const ObservableSet<T, Other>& other) : m_impl(other.data()) {}
    virtual ~ObservableSet() = default;

    QList<T> values() const { return m_impl->values(); }
    bool contains(const T& element) const { return m_impl->contains(element); }
    int size() const {
        ObservableTracker::noteRead(m_impl.data());
        return m_impl->size();
    }
    Impl* data() const { return m_impl.data(); }
    Impl* operator->() const { return m_impl.data(); }
    bool operator==(const ObservableSet& other) const { return m_impl == other.m_impl; }
    bool operator!=(const ObservableSet& other) const { return m_impl != other.m_impl; }

private:
    QExplicitlySharedDataPointer<Impl> m_impl;
};

namespace detail {
template <class T, class Eq, class Hash>
using Storage = boost::unordered_set<T, Hash, Eq>;

template <class T, class Eq, class Hash>
Storage<T, Eq, Hash> makeStorage() {
    Storage<T, Eq, Hash> s(11);
    s.max_load_factor(1.0f);
    return s;
}

// removed: in old, not in new (old's order); added: in new, not in old (new's order).
template <class T, class Eq, class Hash>
SetDiff difference(const Storage<T, Eq, Hash>& oldSet, const Storage<T, Eq, Hash>& newSet) {
    QList<T> added, removed;
    for (const T& e : oldSet)
        if (newSet.find(e) == newSet.end()) removed.append(e);
    for (const T& e : newSet)
        if (oldSet.find(e) == oldSet.end()) added.append(e);
    return SetDiff(added, removed);
}
}  // namespace detail

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class BaseSet : public ObservableSetImpl<T> {
public:
    int size() const override { return static_cast<int>(m_storage.size()); }
    bool contains(const T& element) override {
        ObservableTracker::noteRead(this);
        return !m_storage.empty() && m_storage.find(element) != m_storage.end();
    }
    QList<T> elements() override { return QList<T>(m_storage.begin(), m_storage.end()); }

protected:
    // Inserts the added elements, then erases the removed ones, then announces the diff.
    void apply(const SetDiff& diff) {
        if (const auto* c = diff.content<T>()) {
            for (const T& e : c->added) m_storage.insert(e);
            for (const T& e : c->removed) m_storage.erase(e);
        }
        this->notifySetChanged(diff);
    }
    void replaceWith(const detail::Storage<T, Eq, Hash>& next) {
        apply(detail::difference<T, Eq, Hash>(m_storage, next));
    }

    detail::Storage<T, Eq, Hash> m_storage = detail::makeStorage<T, Eq, Hash>();
};

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class WritableSet : public BaseSet<T, Eq, Hash> {
public:
    using Handle = ObservableSet<T, WritableSet>;
    static Handle create() { return Handle(new WritableSet); }

    void insert(const T& element) {
        if (!this->m_storage.count(element)) this->apply(SetDiff(QList<T>{element}));
    }
    void remove(const T& element) {
        if (this->m_storage.count(element)) this->apply(SetDiff(QList<T>(), QList<T>{element}));
    }
    // The set becomes exactly these elements.
    void assign(const QList<T>& elements) {
        auto next = detail::makeStorage<T, Eq, Hash>();
        next.insert(elements.begin(), elements.end());
        this->replaceWith(next);
    }
    QString className() const override { return QStringLiteral("WritableSet"); }
};

}  // namespace iface

#endif
