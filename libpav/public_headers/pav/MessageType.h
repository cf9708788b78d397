// The kind of a chat message; its names travel in JSON.
#ifndef PAV_MESSAGETYPE_H
#define PAV_MESSAGETYPE_H

#include <QtCore/QObject>

namespace pav {

class MessageType : public QObject {
    Q_OBJECT
public:
    enum Type {
        Text = 0,
        Ping = 1,
        Broadcast = 2,
        System = 3,
        FileTransfer = 4,
        PictureTransfer = 5,
        HighQualityPictureReq = 6,
        ConfIncomingInviteReq = 7,
        ConfOutgoingInviteReq = 8,
        ConfOutgoingInviteReqDenied = 9,
        ConfWeJoined = 10,
        ConfInvited = 11,
        ConfUserJoined = 12,
        ConfUserLeft = 13,
        TpaJoinInvitation = 14,
        Group = 15,
        Location = 16,
        ContactReInvite = 17,
        CallEvent = 18,
        ChannelInvitation = 19,
        Unknown = 20
    };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
