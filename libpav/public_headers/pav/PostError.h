// Why a channel post the user wrote failed; NotSet while it is still on its way. Names travel in JSON.
#ifndef PAV_POSTERROR_H
#define PAV_POSTERROR_H

#include <QtCore/QObject>

namespace pav {

class PostError : public QObject {
    Q_OBJECT
public:
    enum Type {
        NetworkFailure = 0,
        ContentTooLarge = 1,
        ImageTooLarge = 2,
        UnknownChannelId = 3,
        ImageInvalidPath = 4,
        Timeout = 5,
        NotSet = 6,
        // The channel service refused the phone's identity token.
        AuthorizationFailure = 7
    };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
