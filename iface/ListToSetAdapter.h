// The distinct elements of an observable list as a set, following the list. Each element is
// counted, so that a single change of the list costs one lookup rather than a pass over the list.
#ifndef IFACE_LISTTOSETADAPTER_H
#define IFACE_LISTTOSETADAPTER_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableSetImpl.h"

#include <boost/unordered_map.hpp>

namespace iface {

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class ListToSetAdapter : public BaseSet<T, Eq, Hash> {
public:
    using List = ObservableList<T, ObservableListImpl<T>>;

    explicit ListToSetAdapter(const List& list)
        : m_list(list),
          m_listAdapter(
              m_list.data(), [this](int i) { added(i); }, [this](int i) { updated(i); }, [this](int i) { removed(i); },
              [this](const ObservableListBase::Mapper&) { rebuild(); }) {
        this->m_storage = readAll();
    }
    static ObservableSet<T> create(const List& list) { return ObservableSet<T>(new ListToSetAdapter(list)); }

    QString className() const override { return m_list->className() + QStringLiteral(" -> ListToSetAdapter"); }

private:
    // True when the element is new to the set.
    bool count(const T& element) { return ++m_counts[element] == 1; }
    // True when the element's last copy went.
    bool uncount(const T& element) {
        const auto it = m_counts.find(element);
        if (it == m_counts.end() || --it->second > 0) return false;
        m_counts.erase(it);
        return true;
    }

    // The list's elements as a set; the copy and the counts follow them.
    detail::Storage<T, Eq, Hash> readAll() {
        m_items.clear();
        m_counts.clear();
        auto next = detail::makeStorage<T, Eq, Hash>();
        for (int i = 0; i < m_list->size(); ++i) {
            m_items.append(m_list->at(i));
            count(m_items.last());
            next.insert(m_items.last());
        }
        return next;
    }

    void added(int i) {
        if (i < 0 || i > m_items.size()) return rebuild();
        const T element = m_list->at(i);
        m_items.insert(i, element);
        if (count(element)) this->apply(SetDiff(QList<T>{element}));
    }
    void updated(int i) {
        if (i < 0 || i >= m_items.size()) return rebuild();
        const T old = m_items.at(i);
        const T element = m_list->at(i);
        m_items[i] = element;
        // Counted before the old one goes: an equal element stays in the set.
        QList<T> in, out;
        if (count(element)) in.append(element);
        if (uncount(old)) out.append(old);
        this->apply(SetDiff(in, out));
    }
    void removed(int i) {
        if (i < 0 || i >= m_items.size()) return rebuild();
        const T old = m_items.takeAt(i);
        if (uncount(old)) this->apply(SetDiff(QList<T>(), QList<T>{old}));
    }
    void rebuild() { this->replaceWith(readAll()); }

    List m_list;
    // The list's elements as last told, and how often each distinct one occurs.
    QList<T> m_items;
    boost::unordered_map<T, int, Hash, Eq> m_counts;
    ObservableListImplFunctorAdapter m_listAdapter;
};

}  // namespace iface

#endif
