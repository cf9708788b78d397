// Why the channel-owner profile could not be had; its names travel in JSON.
#ifndef PAV_OWNERPROFILEERROR_H
#define PAV_OWNERPROFILEERROR_H

#include <QtCore/QObject>

namespace pav {

class OwnerProfileError : public QObject {
    Q_OBJECT
public:
    enum Type { NetworkFailure = 0, Unknown = 1 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
