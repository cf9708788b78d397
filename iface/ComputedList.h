// One computed value per source item; an item whose value changes is announced as updated.
#ifndef IFACE_COMPUTEDLIST_H
#define IFACE_COMPUTEDLIST_H

#include "iface/ComputedObservableValue.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"

#include <QtCore/QVariant>

namespace iface {

template <class S, class T>
class ComputedList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<S, ObservableListImpl<S>>;
    using Function = boost::function<T(const S&)>;
    using Cell = typename ComputedObservableValue<T>::Handle;

    ComputedList(const Source& source, Function function) : m_source(source), m_function(std::move(function)) {
        m_cellObserver = new ObserverFunctorAdapter([this] { onCellChanged(); }, this);
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { onItemAdded(i); }, [this](int i) { onItemUpdated(i); },
            [this](int i) { onItemRemoved(i); },
            [this](const ObservableListBase::Mapper& m) { onItemsChanged(m, true); }, this);
        onItemsChanged({}, false);
    }
    ~ComputedList() override {
        for (const Cell& c : m_cells) c->removeObserver(m_cellObserver);
    }

    static ObservableList<T, ObservableListImpl<T>> create(const Source& source, Function function) {
        return ObservableList<T, ObservableListImpl<T>>(new ComputedList(source, std::move(function)));
    }

    int size() const override { return m_source.size(); }
    // Only cells that have been read are followed.
    T at(int index) const override {
        if (index < 0 || index >= m_cells.size()) return T();
        const Cell& cell = m_cells[index];
        cell->removeObserver(m_cellObserver);
        cell->addObserver(m_cellObserver);
        return cell->get();
    }
    QString className() const override { return m_source->className() + QStringLiteral(" -> ComputedList"); }

private:
    Cell makeCell(int i) {
        const S item = m_source.at(i);
        const Function function = m_function;
        Cell cell = ComputedObservableValue<T>::create([function, item] { return function(item); });
        cell->setProperty("id", i);
        return cell;
    }

    void drop(const Cell& cell) { cell->removeObserver(m_cellObserver); }

    void onItemAdded(int i) {
        if (i < 0 || i > m_cells.size()) return onItemsChanged({}, true);
        if (i != m_cells.size()) m_renumber = true;
        m_cells.insert(i, makeCell(i));
        this->notifyItemAdded(i);
    }

    void onItemUpdated(int i) {
        if (i < 0 || i >= m_cells.size()) return onItemsChanged({}, true);
        drop(m_cells[i]);
        m_cells[i] = makeCell(i);
        this->notifyItemUpdated(i);
    }

    void onItemRemoved(int i) {
        if (i < 0 || i >= m_cells.size()) return onItemsChanged({}, true);
        drop(m_cells.takeAt(i));
        if (i != m_cells.size()) m_renumber = true;
        this->notifyItemRemoved(i);
    }

    void onItemsChanged(const ObservableListBase::Mapper& mapper, bool announce) {
        for (const Cell& c : m_cells) drop(c);
        m_cells.clear();
        const int n = m_source->size();
        for (int i = 0; i < n; ++i) m_cells.append(makeCell(i));
        m_renumber = false;
        if (announce) this->notifyItemsChanged(mapper);
    }

    void onCellChanged() {
        if (m_renumber) {
            for (int i = 0; i < m_cells.size(); ++i) m_cells[i]->setProperty("id", i);
            m_renumber = false;
        }
        if (QObject* cell = m_cellObserver->lastSender()) this->notifyItemUpdated(cell->property("id").toInt());
    }

    Source m_source;
    QList<Cell> m_cells;
    Function m_function;
    ObserverFunctorAdapter* m_cellObserver = nullptr;
    bool m_renumber = true;
};

}  // namespace iface

#endif
