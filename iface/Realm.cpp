#include "iface/Realm.h"

#include "iface/Log.h"

#include <QtCore/QString>

namespace iface {

namespace {
thread_local QSharedPointer<Realm> t_default;
}

QSharedPointer<Realm> Realm::setDefault(QSharedPointer<Realm> realm) {
    QSharedPointer<Realm> previous = t_default;
    t_default = std::move(realm);
    return previous;
}

QSharedPointer<Realm> Realm::getDefault() {
    if (!t_default)
        Log::write("Realm", 18, 2,
                   QStringLiteral("Default realm is not set! If you see this message, please add this "
                                  "line of code to application startup, after instantiating the "
                                  "Application object: Realm::setDefault(QSharedPointer<Realm>(new "
                                  "QApplicationRealm()));"));
    return t_default;
}

}  // namespace iface
