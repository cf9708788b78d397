// Maps that turn keys into the data layer's current records, following the records' changes.
#ifndef PAV_MAPTRANSFORMATIONFACTORY_H
#define PAV_MAPTRANSFORMATIONFACTORY_H

#include "iface/ObservableMapImpl.h"
#include "pav/Contact.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class ContactManager;

class MapTransformationFactory {
public:
    // User URI to the contact manager's contact of it, read under tracking; class "ComputedMap".
    static iface::ObservableMap<QString, Contact> uriToContactMap(QSharedPointer<ContactManager> contacts);
};

}  // namespace pav

#endif
