// The delivery state of a chat message; its names travel in JSON.
#ifndef PAV_MESSAGESTATUS_H
#define PAV_MESSAGESTATUS_H

#include <QtCore/QObject>

namespace pav {

class MessageStatus : public QObject {
    Q_OBJECT
public:
    enum Type { Failed = 0, Sending = 1, Sent = 2, Delivered = 3, Read = 4, Pending = 5, NotSupported = 6 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
