// An observer that calls a functor on every change and remembers which object notified.
#ifndef IFACE_OBSERVERFUNCTORADAPTER_H
#define IFACE_OBSERVERFUNCTORADAPTER_H

#include "iface/ObserverImpl.h"

#include <boost/function.hpp>

namespace iface {

class ObserverFunctorAdapter : public ObserverImpl {
    Q_OBJECT
public:
    ObserverFunctorAdapter(boost::function<void()> callback, QObject* parent);

    QObject* lastSender() const { return m_lastSender; }

public slots:
    void handleObservableChanged() override;

private:
    boost::function<void()> m_callback;
    QObject* m_lastSender = nullptr;
};

}  // namespace iface

#endif
