#include "iface/ObservableMapImplFunctorAdapter.h"

namespace iface {

ObservableMapImplFunctorAdapter::ObservableMapImplFunctorAdapter(boost::function<void(const MapChange&)> callback,
                                                                 QObject* parent)
    : QObject(parent), m_callback(std::move(callback)) {}

void ObservableMapImplFunctorAdapter::startListening(ObservableMapImplBase* map) {
    if (map == nullptr) qFatal("mapModel != NULL");
    connect(map, &ObservableMapImplBase::mapChanged, this, &ObservableMapImplFunctorAdapter::mapChanged);
}

void ObservableMapImplFunctorAdapter::stopListening(ObservableMapImplBase* map) {
    if (map == nullptr) qFatal("mapModel != NULL");
    disconnect(map, &ObservableMapImplBase::mapChanged, this, &ObservableMapImplFunctorAdapter::mapChanged);
}

void ObservableMapImplFunctorAdapter::mapChanged(iface::MapChange event) { m_callback(event); }

}  // namespace iface
