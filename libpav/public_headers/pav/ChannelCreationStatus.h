// Where the creation of a channel stands; its names travel in JSON.
#ifndef PAV_CHANNELCREATIONSTATUS_H
#define PAV_CHANNELCREATIONSTATUS_H

#include <QtCore/QObject>

namespace pav {

class ChannelCreationStatus : public QObject {
    Q_OBJECT
public:
    enum Type { Unknown = 0, Pending = 1, Created = 2, Failed = 3, Remote = 4 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
