// Why a comment on a channel post failed; its names travel in JSON.
#ifndef PAV_POSTCOMMENTERROR_H
#define PAV_POSTCOMMENTERROR_H

#include <QtCore/QObject>

namespace pav {

class PostCommentError : public QObject {
    Q_OBJECT
public:
    enum Type {
        NetworkFailure = 0,
        PostIdInvalid = 1,
        ChannelIdInvalid = 2,
        CommentsNotAllowed = 3,
        AuthorizationFailure = 4,
        Unknown = 5
    };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
