// Why leaving a channel failed; its names travel in JSON.
#ifndef PAV_UNSUBSCRIBEERROR_H
#define PAV_UNSUBSCRIBEERROR_H

#include <QtCore/QObject>

namespace pav {

class UnsubscribeError : public QObject {
    Q_OBJECT
public:
    enum Type { GeneralFailure = 0, AlreadyUnsubscribed = 1, SubscriptionChanging = 2, Unknown = 3 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
