// Where an invitation to a channel stands; its names travel in JSON.
#ifndef PAV_CHANNELINVITATIONSTATUS_H
#define PAV_CHANNELINVITATIONSTATUS_H

#include <QtCore/QObject>

namespace pav {

class ChannelInvitationStatus : public QObject {
    Q_OBJECT
public:
    enum Type { Unknown = 0, Pending = 1, Accepted = 2, Error = 3 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
