// A place as a channel carries it: street, city, country and the coordinates as text.
#ifndef PAV_LOCATION_H
#define PAV_LOCATION_H

#include <QtCore/QString>

namespace pav {

class Location {
public:
    QString street;
    QString city;
    QString country;
    QString latitude;
    QString longitude;

    bool operator==(const Location& other) const {
        return street == other.street && city == other.city && country == other.country && latitude == other.latitude &&
               longitude == other.longitude;
    }
    bool operator!=(const Location& other) const { return !(*this == other); }
};

}  // namespace pav

#endif
