// What every observable is: a reference-counted object that observers subscribe to.
#ifndef IFACE_OBSERVABLE_H
#define IFACE_OBSERVABLE_H

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QObject>
#include <QtCore/QSharedData>

namespace iface {

// The count of QSharedData counts the handles that own the object.
class Observable : public QSharedData {
public:
    virtual ~Observable() = default;
    virtual void addObserver(QObject* observer) = 0;
    virtual void removeObserver(QObject* observer) = 0;
};

using ObservableRef = QExplicitlySharedDataPointer<Observable>;

inline uint qHash(const ObservableRef& ref, uint seed = 0) {
    return ::qHash(static_cast<const void*>(ref.data()), seed);
}

}  // namespace iface

Q_DECLARE_INTERFACE(iface::Observable, "Observable")

#endif
