// A source with chosen positions hidden.
#ifndef IFACE_INDEXFILTEREDOBSERVABLELIST_H
#define IFACE_INDEXFILTEREDOBSERVABLELIST_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"

#include <QtCore/QSet>

#include <algorithm>

namespace iface {

template <class T>
class IndexFilteredObservableList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;

    explicit IndexFilteredObservableList(const Source& source) : m_source(source) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int s) { onItemAdded(s); }, [this](int s) { onItemUpdated(s); },
            [this](int s) { onItemRemoved(s); }, [this](const ObservableListBase::Mapper&) { reset(); }, this);
        rebuild();
    }

    int size() const override { return m_visible.size(); }
    T at(int index) const override {
        return index >= 0 && index < m_visible.size() ? m_source.at(m_visible[index]) : T();
    }
    QString className() const override { return m_source->className() + QStringLiteral(" -> IndexFilteredList"); }

    void hideAll() {
        const int n = m_source->size();
        for (int s = 0; s < n; ++s) m_hidden.insert(s);
        rebuild();
        this->notifyItemsChanged({});
    }

    void showAll() {
        if (m_hidden.size() == 1) {
            const int h = *m_hidden.begin();
            m_hidden.clear();
            rebuild();
            this->notifyItemAdded(h);
            return;
        }
        reset();
    }

    // Hides one visible source position.
    void hide(int s) {
        const int p = visiblePosition(s);
        if (p == -1) return;
        m_hidden.insert(s);
        rebuild();
        this->notifyItemRemoved(p);
    }

private:
    int visiblePosition(int s) const {
        const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), s);
        return it != m_visible.end() && *it == s ? static_cast<int>(it - m_visible.begin()) : -1;
    }

    void rebuild() {
        m_visible.clear();
        const int n = m_source->size();
        for (int s = 0; s < n; ++s)
            if (!m_hidden.contains(s)) m_visible.append(s);
    }

    void reset() {
        m_hidden.clear();
        rebuild();
        this->notifyItemsChanged({});
    }

    QSet<int> shifted(int from, int delta) const {
        QSet<int> result;
        for (int h : m_hidden)
            if (h >= from)
                result.insert(h + delta);
            else
                result.insert(h);
        return result;
    }

    void onItemAdded(int s) {
        m_hidden = shifted(s, 1);
        rebuild();
        this->notifyItemAdded(visiblePosition(s));
    }

    void onItemRemoved(int s) {
        const int p = visiblePosition(s);
        m_hidden.remove(s);
        m_hidden = shifted(s + 1, -1);
        rebuild();
        if (p != -1) this->notifyItemRemoved(p);
    }

    void onItemUpdated(int s) {
        const int p = visiblePosition(s);
        if (p != -1) this->notifyItemUpdated(p);
    }

    Source m_source;
    QList<int> m_visible;
    QSet<int> m_hidden;
};

}  // namespace iface

#endif
