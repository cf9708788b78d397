// Why subscribing to a channel failed; its names travel in JSON.
#ifndef PAV_SUBSCRIPTIONERROR_H
#define PAV_SUBSCRIPTIONERROR_H

#include <QtCore/QObject>

namespace pav {

class SubscriptionError : public QObject {
    Q_OBJECT
public:
    enum Type { GeneralFailure = 0, AlreadySubscribed = 1, SubscriptionChanging = 2, ChannelIsOwned = 3, Unknown = 4 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
