// A search key holds the key record; its owner assigns a new value and calls notifyObservers().
#ifndef IFACE_SEARCHKEY_H
#define IFACE_SEARCHKEY_H

#include "iface/SearchKeyImplBase.h"

#include <QtCore/QExplicitlySharedDataPointer>

namespace iface {

template <class T>
class SearchKeyImpl : public SearchKeyImplBase {
public:
    explicit SearchKeyImpl(const T& v = T()) : value(v) {}
    T value;
};

template <class T>
class SearchKey {
public:
    explicit SearchKey(SearchKeyImpl<T>* impl) : m_impl(impl) {}
    virtual ~SearchKey() = default;
    static SearchKey create(const T& value) { return SearchKey(new SearchKeyImpl<T>(value)); }

    SearchKeyImpl<T>* data() const { return m_impl.data(); }
    SearchKeyImpl<T>* operator->() const { return m_impl.data(); }
    // Assigns the value and notifies the key's observers.
    void set(const T& value) const {
        m_impl->value = value;
        m_impl->notifyObservers();
    }

private:
    QExplicitlySharedDataPointer<SearchKeyImpl<T>> m_impl;
};

}  // namespace iface

#endif
