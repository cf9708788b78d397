#include "iface/ObserverFunctorAdapter.h"

namespace iface {

ObserverFunctorAdapter::ObserverFunctorAdapter(boost::function<void()> callback, QObject* parent)
    : ObserverImpl(parent), m_callback(std::move(callback)) {}

void ObserverFunctorAdapter::handleObservableChanged() {
    m_lastSender = sender();
    m_callback();
}

}  // namespace iface
