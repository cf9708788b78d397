// Calls a functor with an object that is being destroyed (connect its destroyed(QObject*) here).
#ifndef IFACE_DISPOSEFUNCTORADAPTER_H
#define IFACE_DISPOSEFUNCTORADAPTER_H

#include <QtCore/QObject>

#include <boost/function.hpp>

namespace iface {

class DisposeFunctorAdapter : public QObject {
    Q_OBJECT
public:
    explicit DisposeFunctorAdapter(boost::function<void(QObject*)> callback) : m_callback(std::move(callback)) {}

public slots:
    void handleDestroyed(QObject* object) { m_callback(object); }

private:
    boost::function<void(QObject*)> m_callback;
};

}  // namespace iface

#endif
