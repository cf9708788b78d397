// A single observable value of T.
#ifndef IFACE_OBSERVABLEVALUEIMPL_H
#define IFACE_OBSERVABLEVALUEIMPL_H

#include "iface/ObservableImpl.h"

#include <QtCore/QString>

namespace iface {

template <class T>
class ObservableValueImpl : public ObservableImpl {
public:
    ObservableValueImpl() : m_value() {}
    explicit ObservableValueImpl(const T& value) : m_value(value) {}

    virtual T get() const { return m_value; }
    virtual QString className() const { return QStringLiteral("ObservableValueImpl"); }

    // Stores the value and notifies only when it differs (a handle: a different object).
    void set(const T& value) {
        if (m_value == value) return;
        m_value = value;
        this->notifyObservers();
    }
    void setValue(const T& value) { set(value); }

protected:
    T m_value;
};

}  // namespace iface

#endif
