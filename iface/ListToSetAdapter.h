// The distinct elements of an observable list as a set, following the list.
#ifndef IFACE_LISTTOSETADAPTER_H
#define IFACE_LISTTOSETADAPTER_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableSetImpl.h"

namespace iface {

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class ListToSetAdapter : public BaseSet<T, Eq, Hash> {
public:
    using List = ObservableList<T, ObservableListImpl<T>>;

    explicit ListToSetAdapter(const List& list)
        : m_list(list),
          m_listAdapter(
              m_list.data(), [this](int i) { added(i); }, [this](int) { rebuild(); }, [this](int) { rebuild(); },
              [this](const ObservableListBase::Mapper&) { rebuild(); }) {
        for (int i = 0; i < m_list->size(); ++i) this->m_storage.insert(m_list->at(i));
    }
    static ObservableSet<T> create(const List& list) { return ObservableSet<T>(new ListToSetAdapter(list)); }

    QString className() const override { return m_list->className() + QStringLiteral(" -> ListToSetAdapter"); }

private:
    void added(int i) {
        const T element = m_list->at(i);
        if (!this->m_storage.count(element)) this->apply(SetDiff(QList<T>{element}));
    }
    void rebuild() {
        auto next = detail::makeStorage<T, Eq, Hash>();
        for (int i = 0; i < m_list->size(); ++i) next.insert(m_list->at(i));
        this->replaceWith(next);
    }

    List m_list;
    ObservableListImplFunctorAdapter m_listAdapter;
};

}  // namespace iface

#endif
