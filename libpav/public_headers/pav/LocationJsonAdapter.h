// The adapter of the core's list "location": keyed by "id"; a place goes out without its id.
#ifndef PAV_LOCATIONJSONADAPTER_H
#define PAV_LOCATIONJSONADAPTER_H

#include "pav/Location.h"
#include "pav/detail/TextKeyAdapter.h"

namespace pav {

class LocationJsonAdapter : public detail::TextKeyAdapter<Location> {
public:
    LocationJsonAdapter() : TextKeyAdapter("id", AsSent, &Location::id, &Location::writeSharedPlace) {}
    static QSharedPointer<JsonAdapter<Location, QString>> create() {
        return QSharedPointer<JsonAdapter<Location, QString>>(new LocationJsonAdapter);
    }
};

}  // namespace pav

#endif
