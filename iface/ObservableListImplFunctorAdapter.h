// Routes the four change signals of a list to functors, synchronously and in emission order.
#ifndef IFACE_OBSERVABLELISTIMPLFUNCTORADAPTER_H
#define IFACE_OBSERVABLELISTIMPLFUNCTORADAPTER_H

#include "iface/ObservableListBase.h"

#include <boost/function.hpp>

namespace iface {

class ObservableListImplFunctorAdapter : public QObject {
    Q_OBJECT
public:
    using IndexFunctor = boost::function<void(int)>;
    using MapperFunctor = boost::function<void(QSharedPointer<ObservableListBase::IndexMapper>)>;

    // A null list stops the program ("m_listModel != NULL").
    ObservableListImplFunctorAdapter(ObservableListBase* list, IndexFunctor onItemAdded, IndexFunctor onItemUpdated,
                                     IndexFunctor onItemRemoved, MapperFunctor onItemsChanged,
                                     QObject* parent = nullptr);

    // Follows another list with the same functors.
    void setDataModel(ObservableListBase* list);
    // Stops forwarding at once (an owner releasing the adapter from inside its own callback).
    void detach();

private slots:
    void itemAdded(int index);
    void itemUpdated(int index);
    void itemRemoved(int index);
    void itemsChanged(QSharedPointer<ObservableListBase::IndexMapper> indexMapper);

private:
    void connectList();

    IndexFunctor m_onItemAdded;
    IndexFunctor m_onItemUpdated;
    IndexFunctor m_onItemRemoved;
    MapperFunctor m_onItemsChanged;
    ObservableListBase* m_listModel;
};

}  // namespace iface

#endif
