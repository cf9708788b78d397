// The adapter of the core's list "location": keyed by "id"; a place goes out without its id.
#ifndef PAV_LOCATIONJSONADAPTER_H
#define PAV_LOCATIONJSONADAPTER_H

#include "pav/Location.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class LocationJsonAdapter : public detail::RecordJsonAdapter<Location> {
public:
    LocationJsonAdapter() : RecordJsonAdapter("id") {}
    static QSharedPointer<JsonAdapter<Location, QString>> create() {
        return QSharedPointer<JsonAdapter<Location, QString>>(new LocationJsonAdapter);
    }
};

}  // namespace pav

#endif
