#include "iface/ObservableImpl.h"

#include "iface/ObservableTracker.h"

namespace iface {

ObservableImpl::ObservableImpl() = default;
ObservableImpl::~ObservableImpl() = default;

void ObservableImpl::addObserver(QObject* observer) {
    QObject::connect(this, SIGNAL(observableChanged()), observer, SLOT(handleObservableChanged()));
}

void ObservableImpl::removeObserver(QObject* observer) {
    QObject::disconnect(this, SIGNAL(observableChanged()), observer, SLOT(handleObservableChanged()));
}

void ObservableImpl::notifyObservers() {
    ObservableTracker::runUntracked([this] { emit observableChanged(); });
}

}  // namespace iface
