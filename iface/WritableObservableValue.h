// A stored value that client code sets; an equal value is not a change.
#ifndef IFACE_WRITABLEOBSERVABLEVALUE_H
#define IFACE_WRITABLEOBSERVABLEVALUE_H

#include "iface/ObservableValue.h"

namespace iface {

template <class T>
class WritableObservableValue : public ObservableValueImpl<T> {
public:
    using Handle = ObservableValue<T, WritableObservableValue<T>>;

    WritableObservableValue() = default;
    explicit WritableObservableValue(const T& value) : ObservableValueImpl<T>(value) {}

    static Handle create(const T& initial = T()) { return Handle(new WritableObservableValue(initial)); }

    QString className() const override { return QStringLiteral("WritableObservableValue"); }
};

}  // namespace iface

#endif
