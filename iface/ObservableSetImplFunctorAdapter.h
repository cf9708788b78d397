// Hands every difference of one set to a functor, synchronously, from construction to destruction.
#ifndef IFACE_OBSERVABLESETIMPLFUNCTORADAPTER_H
#define IFACE_OBSERVABLESETIMPLFUNCTORADAPTER_H

#include "iface/ObservableSetImplBase.h"

#include <boost/function.hpp>

namespace iface {

class ObservableSetImplFunctorAdapter : public QObject {
    Q_OBJECT
public:
    ObservableSetImplFunctorAdapter(ObservableSetImplBase* set, boost::function<void(SetDiff)> callback,
                                    QObject* parent = nullptr)
        : QObject(parent), m_callback(std::move(callback)) {
        if (set == nullptr) qFatal("set != NULL");
        connect(set, &ObservableSetImplBase::setChanged, this, &ObservableSetImplFunctorAdapter::handleSetChanged);
    }

public slots:
    void handleSetChanged(iface::SetDiff delta) { m_callback(delta); }

private:
    boost::function<void(SetDiff)> m_callback;
};

}  // namespace iface

#endif
