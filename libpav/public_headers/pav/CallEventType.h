// How a call of a call event went; its names travel in JSON.
#ifndef PAV_CALLEVENTTYPE_H
#define PAV_CALLEVENTTYPE_H

#include <QtCore/QObject>

namespace pav {

class CallEventType : public QObject {
    Q_OBJECT
public:
    enum Type {
        Ended = 0,
        Disconnected = 1,
        Missed = 2,
        Busy = 3,
        Unavailable = 4,
        Cancelled = 5,
        Declined = 6,
        ConnectionError = 7,
        Unknown = 8
    };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
