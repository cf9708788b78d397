// The first items of a source, at most a fixed number.
#ifndef IFACE_TRUNCATEDLIST_H
#define IFACE_TRUNCATEDLIST_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"

#include <algorithm>

namespace iface {

template <class T>
class TruncatedList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;

    TruncatedList(const Source& source, int limit) : m_source(source), m_limit(limit) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { onItemAdded(i); },
            [this](int i) {
                if (i < m_limit) this->notifyItemUpdated(i);
            },
            [this](int i) { onItemRemoved(i); },
            [this](const ObservableListBase::Mapper& m) { this->notifyItemsChanged(m); }, this);
    }

    static Source create(const Source& source, int limit) { return Source(new TruncatedList(source, limit)); }

    int size() const override { return std::min(m_source.size(), m_limit); }
    T at(int index) const override { return index >= 0 && index < size() ? m_source.at(index) : T(); }
    QString className() const override { return m_source->className() + QStringLiteral(" -> TruncatedList"); }

private:
    void onItemAdded(int i) {
        if (i >= m_limit) return;
        this->notifyItemAdded(i);
        if (m_source->size() > m_limit) this->notifyItemRemoved(m_limit);
    }

    void onItemRemoved(int i) {
        if (i >= m_limit) return;
        this->notifyItemRemoved(i);
        if (m_source->size() >= m_limit) this->notifyItemAdded(m_limit - 1);
    }

    Source m_source;
    int m_limit;
};

}  // namespace iface

#endif
