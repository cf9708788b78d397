// Base of every observable list: the four change signals, each followed by observableChanged().
#ifndef IFACE_OBSERVABLELISTBASE_H
#define IFACE_OBSERVABLELISTBASE_H

#include "iface/ObservableImpl.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {

class ObservableListBase : public ObservableImpl {
    Q_OBJECT
public:
    // Where each item of the list as it was before a bulk change went. Callers preset newIndex to
    // oldIndex; false means the item did not survive (newIndex may then name its replacement).
    class IndexMapper {
    public:
        virtual ~IndexMapper() = default;
        virtual bool map(int& newIndex, int oldIndex) = 0;
    };
    using Mapper = QSharedPointer<ObservableListBase::IndexMapper>;

    virtual int size() const { return 0; }
    virtual QString className() const { return QStringLiteral("ObservableListBase"); }

    // Called by a list after its own state has changed. Each holds a reference on the list and
    // suspends read tracking while the receivers run.
    void notifyItemAdded(int index);
    void notifyItemUpdated(int index);
    void notifyItemRemoved(int index);
    void notifyItemsChanged(const QSharedPointer<ObservableListBase::IndexMapper>& indexMapper);

signals:
    void itemAdded(int index);
    void itemUpdated(int index);
    void itemRemoved(int index);
    void itemsChanged(QSharedPointer<ObservableListBase::IndexMapper> indexMapper =
                          QSharedPointer<ObservableListBase::IndexMapper>());
};

// Table-driven mapper: entry i is the new index of old index i, or -1.
class PrecomputedMapper : public ObservableListBase::IndexMapper {
public:
    explicit PrecomputedMapper(const QList<int>& table) : m_table(table) {}
    bool map(int& newIndex, int oldIndex) override;

private:
    QList<int> m_table;
};

// One item moved from `from` to `to`; the moved item itself answers false with `to`.
class ItemMovedMapper : public ObservableListBase::IndexMapper {
public:
    ItemMovedMapper(int from, int to) : m_from(from), m_to(to) {}
    bool map(int& newIndex, int oldIndex) override;

private:
    int m_from;
    int m_to;
};

struct IndexMapper {
    // From a table of new positions by old position to the n old positions by new position (-1
    // where no old index lands).
    static QList<int> invert(const QList<int>& newByOld, int n);
    // The entries of the table that name a position (0 or more), in order.
    static QList<int> validIndices(const QList<int>& indices);
    // The new position of every old index under a mapper, -1 for an item that did not survive.
    static QList<int> table(ObservableListBase::IndexMapper& mapper, int oldCount);
};

}  // namespace iface

#endif
