#include "iface/ObservableListImplFunctorAdapter.h"

namespace iface {

ObservableListImplFunctorAdapter::ObservableListImplFunctorAdapter(ObservableListBase* list, IndexFunctor onItemAdded,
                                                                   IndexFunctor onItemUpdated,
                                                                   IndexFunctor onItemRemoved,
                                                                   MapperFunctor onItemsChanged, QObject* parent)
    : QObject(parent),
      m_onItemAdded(std::move(onItemAdded)),
      m_onItemUpdated(std::move(onItemUpdated)),
      m_onItemRemoved(std::move(onItemRemoved)),
      m_onItemsChanged(std::move(onItemsChanged)),
      m_listModel(list) {
    if (!m_listModel) qFatal("m_listModel != NULL");
    connectList();
}

void ObservableListImplFunctorAdapter::connectList() {
    connect(m_listModel, &ObservableListBase::itemAdded, this, &ObservableListImplFunctorAdapter::itemAdded);
    connect(m_listModel, &ObservableListBase::itemUpdated, this, &ObservableListImplFunctorAdapter::itemUpdated);
    connect(m_listModel, &ObservableListBase::itemRemoved, this, &ObservableListImplFunctorAdapter::itemRemoved);
    connect(m_listModel, &ObservableListBase::itemsChanged, this, &ObservableListImplFunctorAdapter::itemsChanged);
}

void ObservableListImplFunctorAdapter::detach() {
    if (m_listModel) disconnect(m_listModel, nullptr, this, nullptr);
}

void ObservableListImplFunctorAdapter::setDataModel(ObservableListBase* list) {
    if (!list) qFatal("listModel != NULL");
    detach();
    m_listModel = list;
    connectList();
}

void ObservableListImplFunctorAdapter::itemAdded(int index) {
    if (m_onItemAdded) m_onItemAdded(index);
}

void ObservableListImplFunctorAdapter::itemUpdated(int index) {
    if (m_onItemUpdated) m_onItemUpdated(index);
}

void ObservableListImplFunctorAdapter::itemRemoved(int index) {
    if (m_onItemRemoved) m_onItemRemoved(index);
}

void ObservableListImplFunctorAdapter::itemsChanged(QSharedPointer<ObservableListBase::IndexMapper> indexMapper) {
    if (m_onItemsChanged) m_onItemsChanged(indexMapper);
}

}  // namespace iface
